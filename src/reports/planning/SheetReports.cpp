/*
 * Builds the stone schedule's shop-floor sheets and two project reports from the shared planning
 * layout helpers. buildSheet lays out both billet processing sheets on a ScheduleReport in a fixed
 * order: the frame, then a column header with the schedule's project, work order, stone and notes,
 * then a detail band that puts each item on its own page, then a loop band of sketches and
 * sign-off lines. The portrait flag changes positions, the item columns, the sketch count and the
 * number of sign-off blocks. TRptFullStoneSchedule owns a schedule items report and a landscape
 * sheet and opens both with one schedule key. TRptProjProg and TRptProjSheet each own one query,
 * give it SQL and make it the report's data before laying out their bands.
 */
#include "reports/planning/SheetReports.h"

#include "reports/planning/PlanningLayout.h"

namespace quarvo::reports {

using namespace planning;

namespace {

// Lists every item of every schedule of the project bound to :PROJIND. VOLUME is NOOFITEMS times
// length, width and height each divided by 1000, and MASS is that times 2.5, both cast to
// DECIMAL(9,3); e.g. 2 items of 1000 × 500 × 200 give 2 × 1 × 0.5 × 0.2 = 0.200 and 0.500. BCOUNT
// counts the TBLITEM rows whose TEMPLINK is the item. The inner joins leave out any item without a
// matching work order, or whose schedule has no matching stone or project. Ordering by JSNO first
// keeps each schedule's rows together for the JSNO group.
const QString kProgressSql = QStringLiteral(
    R"sql(SELECT TBLPROJECT.PROJNAME, TBLPROJECT.PROJNO, TBLJOBSCHEDULE.JSTITLE, TBLJOBSCHEDULE.NOTES,
                 TBLJOBSCHEDULE.JSVERNO, TBLJOBSCHEDULE.JSPROG, TBLJOBSCHEDULE.JSSTATUS,
                 TBLJOBSCHEDULE.JSSCHEDCOMPDATE, TBLJOBSCHEDULE.JSNO, TBLJOBSCHEDULE.JSSTONECOST, TBLWORKORDER.WONO,
                 TBLWORKORDER.WODESC, TBLJSITEM.JSITEMCOMP, TBLJSITEM."LENGTH", TBLJSITEM.WIDTH, TBLJSITEM.HEIGHT,
                 TBLJSITEM.NOOFITEMS, TBLJSITEM.JSITEMCOMPDATE, TBLJSITEM.JSGOUT, TBLJSITEM.JSDOUT, TBLJSITEM.ITEMID,
                 TBLJSITEM.ITEMNO, TBLJSITEM.JSITEMIND, TBLJSITEM.LINKTOJS, TBLSTONEDESC.STONEDESC,
                 (SELECT SHORTID FROM TBLPRODUCTS WHERE TBLPRODUCTS.PRODIND=TBLJSITEM.LINKTOPROD) AS LUPRODTYPE,
                 CAST(F_FIXEDPOINT(TBLJSITEM.NOOFITEMS*(TBLJSITEM."LENGTH"/1000*TBLJSITEM.WIDTH/1000*TBLJSITEM.HEIGHT/1000),3) AS DECIMAL(9,3)) VOLUME,
                 CAST(F_FIXEDPOINT(TBLJSITEM.NOOFITEMS*(TBLJSITEM."LENGTH"/1000*TBLJSITEM.WIDTH/1000*TBLJSITEM.HEIGHT/1000)*2.5,3) AS DECIMAL(9,3)) MASS,
                 (SELECT COUNT(*) FROM TBLITEM WHERE TBLITEM.TEMPLINK=TBLJSITEM.JSITEMIND) AS BCOUNT
          FROM TBLSTONEDESC
          INNER JOIN TBLJOBSCHEDULE ON (TBLSTONEDESC.STONEDESCIND = TBLJOBSCHEDULE.LINKTOSTONEDESC)
          INNER JOIN TBLJSITEM ON (TBLJOBSCHEDULE.JOBIND = TBLJSITEM.LINKTOJS)
          INNER JOIN TBLWORKORDER ON (TBLJSITEM.LINKTOWO = TBLWORKORDER.WOIND)
          INNER JOIN TBLPROJECT ON (TBLJOBSCHEDULE.LINKTOPROJ = TBLPROJECT.PROJIND)
          WHERE TBLPROJECT.PROJIND=:PROJIND
          ORDER BY TBLJOBSCHEDULE.JSNO, TBLWORKORDER.WONO, TBLJSITEM.JSITEMIND, TBLJSITEM.LINKTOJS)sql");

// The join gives one row per work order of the project, with the project columns repeated on each
// row, and no rows at all for a project without work orders.
const QString kCoverSheetSql = QStringLiteral(
    R"sql(SELECT TBLPROJECT.PROJIND, TBLPROJECT.PROJNO, TBLPROJECT.PROJNAME, TBLPROJECT.PROJDESC, TBLPROJECT.PROJTYPE,
                 TBLPROJECT.PROJPARENT, TBLPROJECT.PROJ2010WO, TBLPROJECT.PROJ2010WONO, TBLPROJECT.PROJ2010PO,
                 TBLPROJECT.PROJGROUPTYPE, TBLPROJECT.PROJPROG, TBLPROJECT.PROJECTCREATE, TBLPROJECT.PROJECTUPDATE,
                 TBLPROJECT.PROJECTACTIVE, TBLPROJECT.USERCREATE, TBLPROJECT.USERUPDATE, TBLWORKORDER.WONO,
                 TBLWORKORDER.WODESC
          FROM TBLPROJECT
          JOIN TBLWORKORDER ON TBLPROJECT.PROJIND=TBLWORKORDER.LINKTOPROJ
          WHERE TBLPROJECT.PROJIND=:PROJIND)sql");

// The item columns of the sheets; the portrait sheet stops at the billet id.
QVector<Column> sheetColumns(bool portrait)
{
    // Portrait leaves out TEMPLATE and COMMENT, which buildSheet prints on a second detail row
    // instead. In portrait, Product ends at 102 + 20 = 122, exactly where Total Mass starts.
    if (portrait)
        return {
            {QString(), QStringLiteral("ITEMNO"), 0, 8},
            {QStringLiteral("Qty"), QStringLiteral("NOOFITEMS"), 9, 10, true},
            {QStringLiteral("Length"), QStringLiteral("LENGTH"), 20, 14, true},
            {QStringLiteral("Width"), QStringLiteral("WIDTH"), 35, 14, true},
            {QStringLiteral("Height"), QStringLiteral("HEIGHT"), 50, 14, true},
            {QStringLiteral("Vol"), QStringLiteral("VOLUME"), 65, 15, true, kVolume},
            {QStringLiteral("WO"), QStringLiteral("LUWONO"), 83, 18},
            {QStringLiteral("Product"), QStringLiteral("LUPRODTYPE"), 102, 20},
            {QStringLiteral("Total Mass"), QStringLiteral("MASS"), 122, 20, true, kMass},
            {QStringLiteral("Billet ID"), QStringLiteral("ITEMID"), 145, 45},
        };
    // Landscape widens Qty and Vol by one and shifts the columns after them. COMMENT is the only
    // growing column, so a long comment makes the detail row taller instead of being cut off.
    return {
        {QString(), QStringLiteral("ITEMNO"), 0, 8},
        {QStringLiteral("Qty"), QStringLiteral("NOOFITEMS"), 9, 11, true},
        {QStringLiteral("Length"), QStringLiteral("LENGTH"), 21, 14, true},
        {QStringLiteral("Width"), QStringLiteral("WIDTH"), 36, 14, true},
        {QStringLiteral("Height"), QStringLiteral("HEIGHT"), 51, 14, true},
        {QStringLiteral("Vol"), QStringLiteral("VOLUME"), 66, 16, true, kVolume},
        {QStringLiteral("WO"), QStringLiteral("LUWONO"), 85, 18},
        {QStringLiteral("Product"), QStringLiteral("LUPRODTYPE"), 104, 18},
        {QStringLiteral("Total Mass"), QStringLiteral("MASS"), 122, 20, true, kMass},
        {QStringLiteral("Billet ID"), QStringLiteral("ITEMID"), 145, 28},
        {QStringLiteral("Template No"), QStringLiteral("TEMPLATE"), 176, 22},
        {QStringLiteral("Comments"), QStringLiteral("COMMENT"), 200, 77, false, {}, true},
    };
}

// A sketch frame: the picture stretched to fill it, nothing when the item has none.
void sketch(report::Band& band, const QString& column, const QRectF& rect)
{
    // The frame takes the column name plus "Frame", so SKETCH1 and SKETCH2 get distinct item names
    // in the same band.
    box(band, column + QStringLiteral("Frame"), rect);
    report::ReportItem picture;
    picture.kind = report::ItemKind::DataImage;
    picture.name = column;
    picture.column = column;
    // The picture is inset by 0.5 on every side so it stays inside the frame's outline; a 76 high
    // frame holds a 75 high picture.
    picture.rect = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    picture.stretchImage = true;
    band.add(std::move(picture));
}

// Sign-off blocks side by side, each of four captioned lines to write on.
double signOff(report::Band& band, int blocks, double top, double width)
{
    const double gap = 6;
    // The blocks share the width minus a gap of 6 between neighbours. E.g. width 190 with 3 blocks
    // gives (190 − 12) / 3 ≈ 59.33 each, starting at 0, 65.33 and 130.67.
    const double blockWidth = (width - gap * (blocks - 1)) / blocks;
    const QStringList lines{QStringLiteral("Name:"), QStringLiteral("Date:"), QStringLiteral("Start Time:"),
                            QStringLiteral("Finish Time:")};
    for (int b = 0; b < blocks; ++b) {
        const double left = b * (blockWidth + gap);
        for (int i = 0; i < lines.size(); ++i) {
            // Rows are 6.5 apart. Each caption takes the first 20 of its block and the rule fills
            // the rest, 4.5 down, near the bottom of the 5 high caption box.
            const double y = top + 6.5 * i;
            text(band, lines[i], QRectF(left, y, 20, 5));
            line(band, QRectF(left + 20, y + 4.5, blockWidth - 20, 0.4));
        }
    }
    // The result does not depend on the block count: four rows always end at top + 26.
    return top + 6.5 * lines.size();
}

// The billet processing sheet: the schedule's project, work order, stone and notes on every
// page, then one item per page with its column titles, sketches and sign-off blocks.
void buildSheet(ScheduleReport& r, bool portrait)
{
    // Header fields name this query explicitly, while the detail fields read the report's own
    // rows, which are the items.
    report::ReportQuery& head = r.IBOQSchedule;
    FrameSpec spec;
    spec.title = QStringLiteral("Billet Processing Sheet");
    spec.heading = spec.title;
    spec.number = portrait ? QStringLiteral("26") : QStringLiteral("10");
    spec.orientation = portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    // The portrait sheet uses a shorter sizes note than kNoteSizes; both orientations share the
    // mass note.
    spec.notes = portrait ? QStringList{QStringLiteral("1. Dimensions in mm, Volume in m3."), kNoteMass}
                          : QStringList{kNoteSizes, kNoteMass};
    // jobNumber moves the frame's "Printed on: " item, and bodyWidth measures the laid-out body,
    // so both come after buildFrame.
    buildFrame(r, spec);
    const double width = bodyWidth(r);
    jobNumber(r, head, QStringLiteral("JSNO"), QStringLiteral("JSVERNO"), QStringLiteral("JSTITLE"));
    auditBlock(r, head, QStringLiteral("JOBSCHEDULECREATE"), QStringLiteral("JOBSCHEDULEUPDATE"), portrait ? 62 : 100);

    // Column header, on every page; the notes grow, so they come last.
    report::Band& ch = r.columnHeader;
    ch.name = QStringLiteral("QRBandColumnHeader");
    // y tracks the next free row. Portrait puts WODESC beside WONO, so the notes start at 19 and
    // the band is 24.5 high. Landscape puts WODESC on its own row under WONO, so the notes start
    // at 23.5 and the band is 29 high.
    double y = 1;
    text(ch, QStringLiteral("Project:"), QRectF(0, y, 22, kRow), true);
    field(ch, QStringLiteral("PROJNO"), QRectF(23, y, 25, kRow), &head);
    field(ch, QStringLiteral("PROJNAME"), QRectF(49, y, portrait ? width - 49 : 120, kRow), &head);
    if (portrait) {
        field(ch, QStringLiteral("PROJDESC"), QRectF(49, y + kRow, width - 49, kRow), &head);
        y += 2 * kRow;
        text(ch, QStringLiteral("Work Order:"), QRectF(0, y, 22, kRow), true);
        field(ch, QStringLiteral("WONO"), QRectF(23, y, 25, kRow), &head);
        field(ch, QStringLiteral("WODESC"), QRectF(49, y, width - 49, kRow), &head);
        y += kRow;
    } else {
        field(ch, QStringLiteral("PROJDESC"), QRectF(49, y + kRow, 150, kRow), &head);
        y += 2 * kRow;
        text(ch, QStringLiteral("Work Order:"), QRectF(0, y, 22, kRow), true);
        field(ch, QStringLiteral("WONO"), QRectF(23, y, 25, kRow), &head);
        field(ch, QStringLiteral("WODESC"), QRectF(23, y + kRow, 150, kRow), &head);
        y += 2 * kRow;
    }
    text(ch, QStringLiteral("Stone:"), QRectF(0, y, 22, kRow), true);
    field(ch, QStringLiteral("STONEDESC"), QRectF(23, y, 120, kRow), &head);
    y += kRow;
    text(ch, QStringLiteral("Notes:"), QRectF(0, y, 22, kRow), true);
    report::ReportItem& notes = field(ch, QStringLiteral("NOTES"), QRectF(23, y, width - 23, kRow), &head);
    notes.autoStretch = true;
    // The height allows one notes row plus 1; autoStretch lets the band grow beyond that.
    ch.height = y + kRow + 1;

    // The item, on a page of its own, under its column titles (the titles print with it, so
    // that they stay below the notes however far those grow).
    const QVector<Column> columns = sheetColumns(portrait);
    r.detail.name = QStringLiteral("QRBandDetail");
    r.detail.forceNewPage = true;
    // titleRow returns the y below its rule, and the data fields start there, so the item row sits
    // directly under its titles.
    const double rowTop = titleRow(r.detail, columns, 0, width);
    fieldRow(r.detail, columns, rowTop);
    r.detail.height = rowTop + kRow;
    if (portrait) {
        // Portrait adds a second row under the first: the template from 9 and a stretching comment
        // from 97 to the right edge. The band then ends at rowTop + 9, before the 1 added below.
        const double second = rowTop + kRow;
        text(r.detail, QStringLiteral("Template No:"), QRectF(9, second, 24, kRow), true);
        field(r.detail, QStringLiteral("TEMPLATE"), QRectF(34, second, 40, kRow));
        text(r.detail, QStringLiteral("Comments:"), QRectF(76, second, 20, kRow), true);
        report::ReportItem& comment = field(r.detail, QStringLiteral("COMMENT"), QRectF(97, second, width - 97, kRow));
        comment.autoStretch = true;
        r.detail.height = second + kRow;
    }
    // Both orientations get one more unit of space under the last row.
    r.detail.height += 1;

    // Sketches and sign-off under the item.
    report::LoopBand& below = r.addLoop(1);
    // The loop band is added with a count of 1; its band holds the sketches and the sign-off
    // lines.
    below.name = QStringLiteral("QRLoopSketches");
    below.band.name = QStringLiteral("QRBandSketches");
    // Portrait gives SKETCH1 the full width at 140 high. Landscape splits the width into two
    // halves with a gap of 6; e.g. width 250 gives halves of 122 at 0 and 128.
    const double sketchHeight = portrait ? 140 : 76;
    if (portrait) {
        sketch(below.band, QStringLiteral("SKETCH1"), QRectF(0, 2, width, sketchHeight));
    } else {
        const double half = (width - 6) / 2;
        sketch(below.band, QStringLiteral("SKETCH1"), QRectF(0, 2, half, sketchHeight));
        sketch(below.band, QStringLiteral("SKETCH2"), QRectF(half + 6, 2, half, sketchHeight));
    }
    // The sketches start at 2, so sign-off at sketchHeight + 6 leaves 4 between them. The band is
    // signOff's end plus 2: 140 + 6 + 26 + 2 = 174 in portrait and 76 + 6 + 26 + 2 = 110 in
    // landscape.
    below.band.height = signOff(below.band, portrait ? 3 : 4, sketchHeight + 6, width) + 2;
}

}  // namespace

TRptBProc::TRptBProc(report::ReportRun& run) : ScheduleReport(run)
{
    name = QStringLiteral("TRptBProc");
    buildSheet(*this, false);
}

TRptBProcP::TRptBProcP(report::ReportRun& run) : ScheduleReport(run)
{
    name = QStringLiteral("TRptBProcP");
    buildSheet(*this, true);
}

// own takes each new report and returns a reference, which is cast back to the concrete type. Both
// members are references into the composite's own reports, so they are valid only while it lives.
TRptFullStoneSchedule::TRptFullStoneSchedule(report::ReportRun& run)
    : CompositeReport(run),
      RptScheduleItems(static_cast<TRptScheduleItems&>(own(std::make_unique<TRptScheduleItems>(run)))),
      RptBProc(static_cast<TRptBProc&>(own(std::make_unique<TRptBProc>(run))))
{
    title = QStringLiteral("Full Stone Schedule");
    // The composite copies its preview setting from the schedule items report.
    preview = RptScheduleItems.preview;
}

void TRptFullStoneSchedule::open(const QVariant& jobInd)
{
    // Both reports open with the same schedule key, the schedule items first.
    RptScheduleItems.open(jobInd);
    RptBProc.open(jobInd);
}

TRptProjProg::TRptProjProg(report::ReportRun& run) : Report(run), IBOQSchedule(QStringLiteral("IBOQSchedule"), run)
{
    name = QStringLiteral("TRptProjProg");
    IBOQSchedule.setSql(kProgressSql);
    // The detail and group bands read IBOQSchedule as the report's own rows.
    data = &IBOQSchedule;
    const QString dates = QStringLiteral("dd.mm.yy");
    // This one list feeds both the frame's page-header titles, through frameTitles, and the detail
    // fields, so each title and its field share the same left and width.
    const QVector<Column> columns{
        {QString(), QStringLiteral("ITEMNO"), 0, 8},
        {QStringLiteral("Qty"), QStringLiteral("NOOFITEMS"), 9, 11, true},
        {QStringLiteral("Length"), QStringLiteral("LENGTH"), 21, 14, true},
        {QStringLiteral("Width"), QStringLiteral("WIDTH"), 36, 14, true},
        {QStringLiteral("Height"), QStringLiteral("HEIGHT"), 51, 14, true},
        {QStringLiteral("Vol"), QStringLiteral("VOLUME"), 66, 16, true, kVolume},
        {QStringLiteral("WO"), QStringLiteral("WONO"), 85, 20},
        {QStringLiteral("Product"), QStringLiteral("LUPRODTYPE"), 106, 20},
        {QStringLiteral("Total Mass"), QStringLiteral("MASS"), 126, 20, true, QStringLiteral("###,##0.000")},
        {QStringLiteral("Billet ID"), QStringLiteral("ITEMID"), 149, 34},
        {QStringLiteral("Billet Qty"), QStringLiteral("BCOUNT"), 184, 18, true},
        {QStringLiteral("Complete"), QStringLiteral("JSITEMCOMPDATE"), 208, 20, false, dates},
        {QStringLiteral("Outward"), QStringLiteral("JSDOUT"), 230, 20, false, dates},
    };
    FrameSpec spec;
    spec.title = QStringLiteral("Project Progress");
    spec.heading = QStringLiteral("Project Progress Report");
    spec.number = QStringLiteral("12");
    spec.orientation = QPageLayout::Landscape;
    spec.notes = {kNoteSizes, kNoteMass};
    spec.columns = frameTitles(columns);
    buildFrame(*this, spec);
    const double width = bodyWidth(*this);
    // There is no suffix column here, and the project name stands where a job title would go.
    jobNumber(*this, IBOQSchedule, QStringLiteral("PROJNO"), QString(), QStringLiteral("PROJNAME"));

    // One group per schedule number; its header shows the group's first row.
    report::Group& schedule = addGroup(QStringLiteral("JSNO"));
    schedule.name = QStringLiteral("QRGroupSchedule");
    schedule.header.name = QStringLiteral("QRGroupScheduleHeader");
    schedule.footer.name = QStringLiteral("QRGroupScheduleFooter");
    report::Band& gh = schedule.header;
    text(gh, QStringLiteral("Schedule:"), QRectF(0, 1, 22, kRow), true);
    field(gh, QStringLiteral("JSNO"), QRectF(23, 1, 20, kRow), nullptr, {}, true);
    field(gh, QStringLiteral("JSVERNO"), QRectF(44, 1, 8, kRow), nullptr, {}, true);
    field(gh, QStringLiteral("JSTITLE"), QRectF(53, 1, 120, kRow), nullptr, {}, true);
    // The caption ends at width − 6, just left of the tick box at width − 4.5.
    text(gh, QStringLiteral("Program Stone"), QRectF(width - 42, 1, 36, kRow), false, kFont, Qt::AlignRight);
    report::ReportQuery& rows = IBOQSchedule;
    // The lambda reads JSPROG from whatever row the query is on when the header prints. It holds a
    // reference to the member query.
    tick(gh, QStringLiteral("QRImageProgram"), QRectF(width - 4.5, 1.5, 3.5, 3.5),
         [&rows] { return isYes(rows.value(QStringLiteral("JSPROG"))); });
    // The notes start at 1 + 4.5 + 9 + 4.5 = 19, so the header is 24.5 high before the notes
    // stretch.
    double y = 1 + kRow;
    text(gh, QStringLiteral("Work Order:"), QRectF(0, y, 22, kRow), true);
    field(gh, QStringLiteral("WONO"), QRectF(23, y, 25, kRow));
    field(gh, QStringLiteral("WODESC"), QRectF(23, y + kRow, 150, kRow));
    y += 2 * kRow;
    text(gh, QStringLiteral("Stone:"), QRectF(0, y, 22, kRow), true);
    field(gh, QStringLiteral("STONEDESC"), QRectF(23, y, 120, kRow));
    y += kRow;
    text(gh, QStringLiteral("Notes:"), QRectF(0, y, 22, kRow), true);
    report::ReportItem& notes = field(gh, QStringLiteral("NOTES"), QRectF(23, y, width - 23, kRow));
    notes.autoStretch = true;
    gh.height = y + kRow + 1;

    detail.name = QStringLiteral("QRBandDetail");
    // Only the fields go in the detail, one row per item; the titles come from the frame's page
    // header.
    detail.height = kRow;
    fieldRow(detail, columns);

    // The same four sums per schedule (started afresh for each) and for the whole project.
    const auto sums = [](report::Band& band, const QString& prefix, bool perGroup, double width) {
        // perGroup is passed as sum's resetAfterPrint. The schedule footer's sums start again
        // after each schedule, while the summary's sums keep adding up over the project. Each sum
        // ends where its column ends: 20, 82, 146 and 202.
        band.height = kRow + 3;
        line(band, QRectF(0, 0.5, width, 0.4));
        sum(band, prefix + QStringLiteral("Qty"), QStringLiteral("NOOFITEMS"), QRectF(5, 1, 15, kRow), QStringLiteral("##0"),
            perGroup);
        sum(band, prefix + QStringLiteral("Volume"), QStringLiteral("VOLUME"), QRectF(60, 1, 22, kRow),
            QStringLiteral("##0.000"), perGroup);
        sum(band, prefix + QStringLiteral("Mass"), QStringLiteral("MASS"), QRectF(120, 1, 26, kRow), kMass, perGroup);
        sum(band, prefix + QStringLiteral("Billets"), QStringLiteral("BCOUNT"), QRectF(184, 1, 18, kRow),
            QStringLiteral("##0"), perGroup);
    };
    // The QRExprGroup and QRExprTotal prefixes keep the two bands' sum names distinct.
    sums(schedule.footer, QStringLiteral("QRExprGroup"), true, width);
    summary.name = QStringLiteral("QRBandSummary");
    sums(summary, QStringLiteral("QRExprTotal"), false, width);
}

TRptProjSheet::TRptProjSheet(report::ReportRun& run) : Report(run), IBOQEstimate(QStringLiteral("IBOQEstimate"), run)
{
    name = QStringLiteral("TRptProjSheet");
    IBOQEstimate.setSql(kCoverSheetSql);
    data = &IBOQEstimate;
    FrameSpec spec;
    spec.title = QStringLiteral("Project Cover Sheet");
    spec.heading = QStringLiteral("Project Cover Sheet");
    spec.number = QStringLiteral("20");
    spec.orientation = QPageLayout::Portrait;
    // The frame titles at 0, 26 and 87 line up with the project fields in the group header and the
    // work-order fields in the detail.
    spec.columns = {{QStringLiteral("No"), 0, 25}, {QStringLiteral("Name"), 26, 60}, {QStringLiteral("Description"), 87, 103}};
    buildFrame(*this, spec);

    // The once group prints the project's number, name and description a single time, from the
    // first row, even though the join repeats them on every row.
    report::Group& project = onceGroup(*this, QStringLiteral("QRGroupProject"));
    field(project.header, QStringLiteral("PROJNO"), QRectF(0, 1, 25, kRow), nullptr, {}, true, 9);
    report::ReportItem& projectName = field(project.header, QStringLiteral("PROJNAME"), QRectF(26, 1, 60, kRow), nullptr, {}, true, 9);
    projectName.autoStretch = true;
    report::ReportItem& projectDesc = field(project.header, QStringLiteral("PROJDESC"), QRectF(87, 1, 103, kRow));
    projectDesc.autoStretch = true;
    // kRow + 3 covers one line; the name and description stretch past it.
    project.header.height = kRow + 3;

    detail.name = QStringLiteral("QRBandDetail");
    detail.height = kRow;
    // Each work order's number and description print under the Name and Description titles, and
    // both grow to fit their text.
    fieldRow(detail, {{QStringLiteral("Name"), QStringLiteral("WONO"), 26, 60, false, {}, true},
                      {QStringLiteral("Description"), QStringLiteral("WODESC"), 87, 103, false, {}, true}});
}

}  // namespace quarvo::reports
