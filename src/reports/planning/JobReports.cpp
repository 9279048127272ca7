/*
 * Builds the job-related landscape reports: estimate details, the product price breakup, the
 * production and priced schedules, the goods outward dockets and the active schedule list. Most
 * constructors set the SQL of a header query and an item query, add a calculated TOTALCOST or
 * ITEMCOST column, and point `data` at the item query so the detail band repeats once per item.
 * Each report then lays out its frame, a once-only job group header, the item row and the footer
 * totals. jobItemCost and productItemCost hold the cost rules those calculated columns call.
 * openJob opens the header query before the items so the items can take their key from it.
 */
#include "reports/planning/JobReports.h"

#include "reports/planning/PlanningLayout.h"

namespace quarvo::reports {

using namespace planning;

namespace {

// One estimate row for :JOBIND, with the stone description looked up from TBLSTONEDESC. Its
// JSSTONECOST decides in addJobItemCost whether material is added to each item's cost.
const QString kEstimateSql = QStringLiteral(
    R"sql(SELECT JOBIND, LINKTOPROJ, JSTITLE, JSNO, JSSCHEDDATE, JSSCHEDCOMPDATE, JSDATE, JSCOMPDATE, JSSTATUS,
                 (SELECT STONEDESC FROM TBLSTONEDESC
                     WHERE TBLESTIMATE.LINKTOSTONEDESC=TBLSTONEDESC.STONEDESCIND) AS STONEDESC, LINKTOSTONEDESC,
                 LINKTOBSAWWO, JSVERNO, JSSTONECOST, LINKTOSTOCKCODE, ESTIMATEECREATE, ESTIMATEUPDATE, ESTIMATEACTIVE,
                 USERCREATE, USERUPDATE, NOTES
          FROM TBLESTIMATE
          WHERE JOBIND=:JOBIND)sql");

// The estimate's items. VOLUME is the item count times the three dimensions each divided by 1000,
// passed through F_FIXEDPOINT with 3 and cast to three decimals: 2 items of 1000 x 500 x 200 give
// 0.200. CALPROCCOST is the product's BASECOST times that volume. CALSTONECOST is the price of the
// estimate's stock code times it. These two are the fallbacks in jobItemCost.
const QString kEstItemsSql = QStringLiteral(
    R"sql(SELECT JSITEMIND, LINKTOJS, LINKTOWO, LINKTOITEM, LINKTOPROD,
                 (SELECT SHORTID FROM TBLPRODUCTS WHERE TBLPRODUCTS.PRODIND=TBLESTITEM.LINKTOPROD) AS LUPRODTYPE,
                 "LENGTH", WIDTH, HEIGHT, ITEMNO, ITEMID, COMMENT, NOOFITEMS,
                 CAST(F_FIXEDPOINT(NOOFITEMS*("LENGTH"/1000*WIDTH/1000*HEIGHT/1000),3) AS DECIMAL(9,3)) VOLUME,
                 TEMPLATE, JSITEMCOMP, JSITEMCOMPDATE, ITEMCOST,
                 (SELECT BASECOST*cast(F_FIXEDPOINT(TBLESTITEM.NOOFITEMS*(TBLESTITEM."LENGTH"/1000*TBLESTITEM.WIDTH/1000*TBLESTITEM.HEIGHT/1000),3) as numeric(15,3))
                     FROM TBLPRODUCTS WHERE TBLESTITEM.LINKTOPROD=TBLPRODUCTS.PRODIND) AS CALPROCCOST, STONECOST,
                 ((SELECT FIRST 1 S.MIMSPRICE FROM TBLSTOCKCODE S
                     where S.stockcodeind= (SELECT FIRST 1 E.linktostockcode FROM TBLESTIMATE E
                     WHERE E.JOBIND=TBLESTITEM.linktojs))*CAST(F_FIXEDPOINT(NOOFITEMS*("LENGTH"/1000*WIDTH/1000*HEIGHT/1000),3) AS NUMERIC(15,3))) AS CALSTONECOST,
                 ESTITEMCREATE, ESTITEMUPDATE, ESTITEMACTIVE, USERCREATE, USERUPDATE
          FROM TBLESTITEM
          WHERE LINKTOJS=:JOBIND)sql");

// One product row for :PRODIND, the header of the product price breakup.
const QString kProductSql = QStringLiteral(
    R"sql(SELECT PRODIND, SHORTID, FULLID, BASECOST, PRODUCTSCREATE, PRODUCTSUPDATE, PRODUCTSACTIVE, COMMENTS,
                 USERCREATE, USERUPDATE
          FROM TBLPRODUCTS
          WHERE PRODIND=:PRODIND)sql");

// The product's lines. ADJUST, QTY and RATE feed productItemCost, and BASIS drives the tick in the
// detail row.
const QString kProductItemsSql = QStringLiteral(
    R"sql(SELECT PRODITEMIND, LINKTOPRODUCT, RGRP, QGRP, COMMENT, QTY, BASIS, UNIT, RATE, ADJUST, SMALLPRODIND,
                 USERCREATE, USERUPDATE, PRODITEMCREATE, PRODITEMUPDATE, PRODITEMACTIVE
          FROM TBLPRODUCTITEMS
          WHERE LINKTOPRODUCT=:PRODIND)sql");

// One schedule row for :JOBIND. The project and work-order columns come from one sub-select each,
// which projectLines and workOrderLines then print.
const QString kScheduleSql = QStringLiteral(
    R"sql(SELECT JOBIND, LINKTOPROJ,
                 (SELECT PROJNO FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=TBLJOBSCHEDULE.LINKTOPROJ) AS PROJNO,
                 (SELECT PROJNAME FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=TBLJOBSCHEDULE.LINKTOPROJ) AS PROJNAME,
                 (SELECT PROJDESC FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=TBLJOBSCHEDULE.LINKTOPROJ) AS PROJDESC,
                 JSTITLE, NOTES, JSNO, JSSCHEDDATE, JSSCHEDCOMPDATE, JSDATE, JSCOMPDATE, JSSTATUS, LINKTOSTONEDESC,
                 (SELECT STONEDESC FROM TBLSTONEDESC
                     WHERE TBLJOBSCHEDULE.LINKTOSTONEDESC=TBLSTONEDESC.STONEDESCIND) AS STONEDESC, LINKTOBSAWWO,
                 (SELECT WONO FROM TBLWORKORDER WHERE TBLJOBSCHEDULE.LINKTOBSAWWO=TBLWORKORDER.WOIND) AS WONO,
                 (SELECT WODESC FROM TBLWORKORDER WHERE TBLJOBSCHEDULE.LINKTOBSAWWO=TBLWORKORDER.WOIND) AS WODESC,
                 JSVERNO, JSSTONECOST, LINKTOSTOCKCODE, JSPROG, JOBSCHEDULECREATE, JOBSCHEDULEUPDATE,
                 JOBSCHEDULEACTIVE, USERCREATE, USERUPDATE
          FROM TBLJOBSCHEDULE
          WHERE JOBIND=:JOBIND)sql");

// The schedule's items. MASS is the same volume times 2.5, so 0.200 gives 0.500. Unlike the
// estimate items, CALPROCCOST and CALSTONECOST are read as stored columns of TBLJSITEM rather than
// computed here.
const QString kSchedItemsSql = QStringLiteral(
    R"sql(SELECT JSITEMIND, LINKTOJS, LINKTOWO,
                 (SELECT WODESC FROM TBLWORKORDER WHERE TBLWORKORDER.WOIND=TBLJSITEM.LINKTOWO) AS LUWORKORDER,
                 (SELECT WONO FROM TBLWORKORDER WHERE TBLWORKORDER.WOIND=TBLJSITEM.LINKTOWO) AS LUWONO, LINKTOITEM,
                 LINKTOPROD,
                 (SELECT SHORTID FROM TBLPRODUCTS WHERE TBLPRODUCTS.PRODIND=TBLJSITEM.LINKTOPROD) AS LUPRODTYPE,
                 "LENGTH", WIDTH, HEIGHT,
                 CAST(F_FIXEDPOINT(NOOFITEMS*("LENGTH"/1000*WIDTH/1000*HEIGHT/1000),3) AS DECIMAL(9,3)) VOLUME,
                 CAST(F_FIXEDPOINT(NOOFITEMS*("LENGTH"/1000*WIDTH/1000*HEIGHT/1000)*2.5,3) AS DECIMAL(9,3)) MASS,
                 ITEMNO, ITEMID, COMMENT, NOOFITEMS, TEMPLATE, JSITEMCOMP, JSITEMCOMPDATE, JSITEMPIC1, JSITEMPIC2,
                 SKETCH1, SKETCH2, JSGOUT, JSDOUT, PROGRAM, ITEMCOST, CALPROCCOST, STONECOST, CALSTONECOST,
                 JSITEMCREATE, JSITEMUPDATE, JSITEMACTIVE, USERCREATE, USERUPDATE
          FROM TBLJSITEM
          WHERE LINKTOJS=:JOBIND)sql");

// The schedule items sent out on the server's current date (no work-order number column).
const QString kOutwardItemsSql = QStringLiteral(
    R"sql(SELECT JSITEMIND, LINKTOJS, LINKTOWO,
                 (SELECT WODESC FROM TBLWORKORDER WHERE TBLWORKORDER.WOIND=TBLJSITEM.LINKTOWO) AS LUWORKORDER,
                 LINKTOITEM, LINKTOPROD,
                 (SELECT SHORTID FROM TBLPRODUCTS WHERE TBLPRODUCTS.PRODIND=TBLJSITEM.LINKTOPROD) AS LUPRODTYPE,
                 "LENGTH", WIDTH, HEIGHT,
                 CAST(F_FIXEDPOINT(NOOFITEMS*("LENGTH"/1000*WIDTH/1000*HEIGHT/1000),3) AS DECIMAL(9,3)) VOLUME,
                 CAST(F_FIXEDPOINT(NOOFITEMS*("LENGTH"/1000*WIDTH/1000*HEIGHT/1000)*2.5,3) AS DECIMAL(9,3)) MASS,
                 ITEMNO, ITEMID, COMMENT, NOOFITEMS, TEMPLATE, JSITEMCOMP, JSITEMCOMPDATE, JSITEMPIC1, JSITEMPIC2,
                 SKETCH1, SKETCH2, JSGOUT, JSDOUT, PROGRAM, ITEMCOST, CALPROCCOST, STONECOST, CALSTONECOST,
                 JSITEMCREATE, JSITEMUPDATE, JSITEMACTIVE, USERCREATE, USERUPDATE
          FROM TBLJSITEM
          WHERE LINKTOJS=:JOBIND AND cast(JSDOUT as date)=cast('NOW' as date))sql");

// Takes no parameter: every schedule with JOBSCHEDULEACTIVE 'Y', ordered by planned completion.
// ITEMSACTIVE counts each schedule's items whose JSITEMCOMP is 'N'.
const QString kScheduleRevsSql = QStringLiteral(
    R"sql(SELECT JOBIND, LINKTOPROJ,
                 (SELECT PROJNO FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=TBLJOBSCHEDULE.LINKTOPROJ) AS PROJNO,
                 (SELECT PROJNAME FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=TBLJOBSCHEDULE.LINKTOPROJ) AS PROJNAME,
                 JSTITLE, NOTES, JSNO, JSSCHEDDATE, JSSCHEDCOMPDATE, JSDATE, JSCOMPDATE, JSSTATUS, LINKTOSTONEDESC,
                 (SELECT STONEDESC FROM TBLSTONEDESC
                     WHERE TBLJOBSCHEDULE.LINKTOSTONEDESC=TBLSTONEDESC.STONEDESCIND) AS STONEDESC, LINKTOBSAWWO,
                 JSVERNO, JSSTONECOST, LINKTOSTOCKCODE, JSPROG, JOBSCHEDULECREATE, JOBSCHEDULEUPDATE,
                 JOBSCHEDULEACTIVE, USERCREATE, USERUPDATE,
                 (SELECT COUNT(*) FROM tbljsitem WHERE TBLJSITEM.linktojs=TBLJOBSCHEDULE.jobind
                     AND tbljsitem.jsitemcomp='N') ITEMSACTIVE
          FROM TBLJOBSCHEDULE
          WHERE JOBSCHEDULEACTIVE='Y'
          ORDER BY JSSCHEDCOMPDATE)sql");

// Used as the second frame note by the estimate, product, outward and revision-list reports.
const QString kNoteDollars = QStringLiteral("2. Total Cost in whole dollars.");
// Whole-number mask for the TOTALCOST columns of the estimate and the priced schedule.
const QString kWholeDollars = QStringLiteral("###,###,###");

// Without columns the frame gets no column titles, which buildSchedule relies on because it draws
// its titles in a group header of its own.
FrameSpec landscape(const QString& title, const QString& heading, const QString& number, const QStringList& notes,
                    const QVector<Column>& columns = {})
{
    FrameSpec spec;
    spec.title = title;
    spec.heading = heading;
    spec.number = number;
    spec.orientation = QPageLayout::Landscape;
    spec.notes = notes;
    spec.columns = frameTitles(columns);
    return spec;
}

// The detail band is printed once per row of r.data, with one field per column, kRow high.
void itemRows(report::Report& r, const QVector<Column>& columns)
{
    r.detail.name = QStringLiteral("QRBandDetail");
    r.detail.height = kRow;
    fieldRow(r.detail, columns);
}

// "Stone:" and "Notes:" of the job at `top`; the notes grow, so they come last.
double stoneAndNotes(report::Band& band, report::ReportData& header, double top, double width)
{
    // Labels take x 0 to 22 and values start at 23; the other header helpers below use the same
    // split.
    text(band, QStringLiteral("Stone:"), QRectF(0, top, 22, kRow), true);
    field(band, QStringLiteral("STONEDESC"), QRectF(23, top, 120, kRow), &header);
    top += kRow;
    text(band, QStringLiteral("Notes:"), QRectF(0, top, 22, kRow), true);
    report::ReportItem& notes = field(band, QStringLiteral("NOTES"), QRectF(23, top, width - 70, kRow), &header);
    // autoStretch lets the notes field grow downwards with its text, which is why callers place
    // nothing under it.
    notes.autoStretch = true;
    // Returns the y just under the notes' first row; callers add 1 to get the band height.
    return top + kRow;
}

// "Project:" with number and name and the description under the name, at `top`.
double projectLines(report::Band& band, report::ReportData& header, double top)
{
    text(band, QStringLiteral("Project:"), QRectF(0, top, 22, kRow), true);
    field(band, QStringLiteral("PROJNO"), QRectF(23, top, 25, kRow), &header);
    field(band, QStringLiteral("PROJNAME"), QRectF(49, top, 120, kRow), &header);
    // The description shares x 49 with the name, so it sits directly under the name one row lower;
    // the function therefore advances by two rows.
    field(band, QStringLiteral("PROJDESC"), QRectF(49, top + kRow, 150, kRow), &header);
    return top + 2 * kRow;
}

// "Work Order:" with the schedule's work order number and its description under it.
double workOrderLines(report::Band& band, report::ReportData& header, double top)
{
    text(band, QStringLiteral("Work Order:"), QRectF(0, top, 22, kRow), true);
    field(band, QStringLiteral("WONO"), QRectF(23, top, 25, kRow), &header);
    // Here the description is aligned under the number at x 23, not under a name.
    field(band, QStringLiteral("WODESC"), QRectF(23, top + kRow, 150, kRow), &header);
    return top + 2 * kRow;
}

// The short and long boxes for a hand entry after a caption.
void entryBoxes(report::Band& band, const QString& caption, double left, double top)
{
    // Each entry takes 117 units (caption 24, then boxes at +25 and +47), so a second entry at
    // left 140 stays clear of the first.
    text(band, caption, QRectF(left, top, 24, 6), true);
    box(band, QString(), QRectF(left + 25, top, 20, 6));
    box(band, QString(), QRectF(left + 47, top, 70, 6));
}

// Columns are laid out left to right to 277. The priced variant puts TOTALCOST in the slot the
// template number uses, and Comments always runs from 200 to 277.
QVector<Column> scheduleColumns(bool priced)
{
    QVector<Column> c{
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
    };
    if (priced)
        c.append({QStringLiteral("Total Cost"), QStringLiteral("TOTALCOST"), 174, 22, true, kWholeDollars});
    else
        c.append({QStringLiteral("Template No"), QStringLiteral("TEMPLATE"), 176, 22});
    c.append({QStringLiteral("Comments"), QStringLiteral("COMMENT"), 200, 77, false, {}, true});
    return c;
}

// The production and priced schedules: job details once, the column titles once under them,
// one row per item, the totals once after the last item.
void buildSchedule(ScheduleReport& r, bool priced)
{
    // `head` is the schedule header query; the items were already made the data set in the
    // ScheduleReport constructor.
    report::ReportQuery& head = r.IBOQSchedule;
    r.data = &r.IBOQSchedItems;
    const QString title = priced ? QStringLiteral("Stone Schedule") : QStringLiteral("Production Schedule");
    // Only the title and the number differ between the two; the heading stays "Production
    // Schedule" for both.
    buildFrame(r, landscape(title, QStringLiteral("Production Schedule"), priced ? QStringLiteral("25") : QStringLiteral("03"),
                            {kNoteSizes, kNoteMass}));
    const double width = bodyWidth(r);
    jobNumber(r, head, QStringLiteral("JSNO"), QStringLiteral("JSVERNO"), QStringLiteral("JSTITLE"));
    auditBlock(r, head, QStringLiteral("JOBSCHEDULECREATE"), QStringLiteral("JOBSCHEDULEUPDATE"), 100);

    report::Group& job = onceGroup(r, QStringLiteral("QRGroupJob"));
    // The production schedule first adds two rows of hand-entry boxes, so y goes 1, 8, 16 before
    // the shared header lines; the priced one starts them at 1.
    double y = 1;
    if (!priced) {
        entryBoxes(job.header, QStringLiteral("Gang Saw:"), 0, y);
        entryBoxes(job.header, QStringLiteral("Bridge Saw:"), 140, y);
        y += 7;
        entryBoxes(job.header, QStringLiteral("Profile:"), 0, y);
        entryBoxes(job.header, QStringLiteral("Banker Shop:"), 140, y);
        y += 8;
    }
    // The material tick is placed at y but does not move it, so the project lines start on the
    // same row.
    materialTick(job.header, head, width, y);
    y = projectLines(job.header, head, y);
    y = workOrderLines(job.header, head, y);
    y = stoneAndNotes(job.header, head, y, width);
    job.header.height = y + 1;

    // The column titles go in a once-only group header under the job details, not in the page
    // frame, because landscape() was called here without columns.
    const QVector<Column> columns = scheduleColumns(priced);
    report::Group& titles = onceGroup(r, QStringLiteral("QRGroupTitles"));
    // titleRow returns the height it used, and that becomes the band height.
    titles.header.height = titleRow(titles.header, columns, 0, width);
    itemRows(r, columns);
    if (!priced) {
        // Only the production schedule blanks zeros. Counts and dimensions are matched as "0",
        // while VOLUME and MASS, which carry three decimals, are matched as "0.000".
        for (const char* name : {"NOOFITEMS", "LENGTH", "WIDTH", "HEIGHT"})
            r.detail.item(QString::fromLatin1(name))->onPrint = report::blankWhen({QStringLiteral("0")});
        for (const char* name : {"VOLUME", "MASS"})
            r.detail.item(QString::fromLatin1(name))->onPrint = report::blankWhen({QStringLiteral("0.000")});
    }

    // One row plus margin: the rule at 0.5 and the totals from 1.
    job.footer.height = kRow + 2;
    line(job.footer, QRectF(0, 0.5, width, 0.4));
    // Each total ends where its column ends: volume 60+22 = 66+16 = 82, mass 120+22 = 122+20 =
    // 142, cost 170+26 = 174+22 = 196.
    sum(job.footer, QStringLiteral("QRExprVolume"), QStringLiteral("VOLUME"), QRectF(60, 1, 22, kRow),
        QStringLiteral("##0.000"));
    sum(job.footer, QStringLiteral("QRExprMass"), QStringLiteral("MASS"), QRectF(120, 1, 22, kRow), kMass);
    if (priced)
        sum(job.footer, QStringLiteral("QRExprCost"), QStringLiteral("TOTALCOST"), QRectF(170, 1, 26, kRow),
            QStringLiteral("$###,###,##0"));
}

}  // namespace

// Labour is the item's own cost when it is above zero, otherwise the standard. Material follows
// the same rule and is added only when the job includes it. For example, item cost 0, standard
// labour 120, stone cost 0, standard material 80, with material included, gives 200. A null value
// reads as 0 and so falls back to the standard.
double jobItemCost(const QVariant& itemCost, const QVariant& standardLabour, const QVariant& stoneCost,
                   const QVariant& standardMaterial, bool materialIncluded)
{
    const double labour = itemCost.toDouble() > 0 ? itemCost.toDouble() : standardLabour.toDouble();
    if (!materialIncluded)
        return labour;
    const double material = stoneCost.toDouble() > 0 ? stoneCost.toDouble() : standardMaterial.toDouble();
    return labour + material;
}

// A positive adjustment replaces the computed cost: adjust 0, qty 3, rate 12.5 gives 37.5, and
// adjust 50 gives 50 whatever qty and rate are.
double productItemCost(const QVariant& adjust, const QVariant& qty, const QVariant& rate)
{
    if (adjust.toDouble() > 0)
        return adjust.toDouble();
    return qty.toDouble() * rate.toDouble();
}

// Hands out the schedule header SQL for callers outside this file.
QString scheduleSql()
{
    return kScheduleSql;
}

// Hands out the schedule items SQL for callers outside this file.
QString scheduleItemsSql()
{
    return kSchedItemsSql;
}

// The lambda keeps a reference to `header` and reads its JSSTONECOST each time a row is evaluated.
// The header query must therefore outlive `items` and be positioned on the job before the items
// are read.
void addJobItemCost(report::ReportQuery& items, const report::ReportQuery& header)
{
    items.addCalculated(QStringLiteral("TOTALCOST"), [&header](const report::ReportQuery& row) {
        return QVariant(jobItemCost(row.value(QStringLiteral("ITEMCOST")), row.value(QStringLiteral("CALPROCCOST")),
                                    row.value(QStringLiteral("STONECOST")), row.value(QStringLiteral("CALSTONECOST")),
                                    isYes(header.value(QStringLiteral("JSSTONECOST")))));
    });
}

// The items are keyed on the value the header returned for the same parameter, not on `key`
// itself, so the header must be opened first.
void openJob(report::ReportQuery& header, report::ReportQuery& items, const QString& param, const QVariant& key)
{
    header.setParam(param, key);
    header.open();
    items.setParam(param, header.value(param));
    items.open();
}

// Passing the columns to landscape puts their titles in the page frame, unlike the schedules.
TRptEstimateItems::TRptEstimateItems(report::ReportRun& run)
    : Report(run), IBOQEstimate(QStringLiteral("IBOQEstimate"), run), IBOQEstItems(QStringLiteral("IBOQEstItems"), run)
{
    name = QStringLiteral("TRptEstimateItems");
    IBOQEstimate.setSql(kEstimateSql);
    IBOQEstItems.setSql(kEstItemsSql);
    addJobItemCost(IBOQEstItems, IBOQEstimate);
    data = &IBOQEstItems;
    const QVector<Column> columns{
        {QString(), QStringLiteral("ITEMNO"), 0, 8},
        {QStringLiteral("Qty"), QStringLiteral("NOOFITEMS"), 9, 12, true},
        {QStringLiteral("Length"), QStringLiteral("LENGTH"), 22, 16, true},
        {QStringLiteral("Width"), QStringLiteral("WIDTH"), 39, 16, true},
        {QStringLiteral("Height"), QStringLiteral("HEIGHT"), 56, 16, true},
        {QStringLiteral("Vol"), QStringLiteral("VOLUME"), 73, 17, true, kVolume},
        {QStringLiteral("Product"), QStringLiteral("LUPRODTYPE"), 93, 22},
        {QStringLiteral("Total Cost"), QStringLiteral("TOTALCOST"), 116, 24, true, kWholeDollars},
        {QStringLiteral("Item ID"), QStringLiteral("ITEMID"), 143, 30},
        {QStringLiteral("Comments"), QStringLiteral("COMMENT"), 175, 102, false, {}, true},
    };
    buildFrame(*this, landscape(QStringLiteral("Estimate Details"), QStringLiteral("Estimate Details"), QStringLiteral("01"),
                                {kNoteSizes, kNoteDollars}, columns));
    const double width = bodyWidth(*this);
    jobNumber(*this, IBOQEstimate, QStringLiteral("JSNO"), QString(), QStringLiteral("JSTITLE"));
    auditBlock(*this, IBOQEstimate, QStringLiteral("ESTIMATEECREATE"), QStringLiteral("ESTIMATEUPDATE"), 100);

    report::Group& job = onceGroup(*this, QStringLiteral("QRGroupJob"));
    // Material tick and stone/notes both start at y 1; the band height is one unit under the notes
    // row.
    materialTick(job.header, IBOQEstimate, width, 1);
    job.header.height = stoneAndNotes(job.header, IBOQEstimate, 1, width) + 1;
    itemRows(*this, columns);
    // Only the volume is blanked at zero here.
    detail.item(QStringLiteral("VOLUME"))->onPrint = report::blankWhen({QStringLiteral("0.000")});

    job.footer.height = kRow + 2;
    line(job.footer, QRectF(0, 0.5, width, 0.4));
    // The volume total ends at 68+22 = 90 and the cost total at 112+28 = 140, the right edges of
    // the Vol and Total Cost columns.
    sum(job.footer, QStringLiteral("QRExprVolume"), QStringLiteral("VOLUME"), QRectF(68, 1, 22, kRow),
        QStringLiteral("##0.000"));
    sum(job.footer, QStringLiteral("QRExprCost"), QStringLiteral("TOTALCOST"), QRectF(112, 1, 28, kRow),
        QStringLiteral("$###,###,###"));
}

// The members keep the estimate names, but both run product SQL: the product as header and its
// lines as items.
TRptProductItems::TRptProductItems(report::ReportRun& run)
    : Report(run), IBOQEstimate(QStringLiteral("IBOQEstimate"), run), IBOQEstItems(QStringLiteral("IBOQEstItems"), run)
{
    name = QStringLiteral("TRptProductItems");
    IBOQEstimate.setSql(kProductSql);
    IBOQEstItems.setSql(kProductItemsSql);
    // ITEMCOST is not in kProductItemsSql; it is computed per line by productItemCost.
    IBOQEstItems.addCalculated(QStringLiteral("ITEMCOST"), [](const report::ReportQuery& row) {
        return QVariant(productItemCost(row.value(QStringLiteral("ADJUST")), row.value(QStringLiteral("QTY")),
                                        row.value(QStringLiteral("RATE"))));
    });
    data = &IBOQEstItems;
    const QString money = QStringLiteral("###,###,##0.00");
    const QVector<Column> columns{
        {QString(), QStringLiteral("SMALLPRODIND"), 0, 8},
        {QStringLiteral("RGrp"), QStringLiteral("RGRP"), 9, 14},
        {QStringLiteral("QGrp"), QStringLiteral("QGRP"), 24, 14},
        {QStringLiteral("Description"), QStringLiteral("COMMENT"), 39, 100, false, {}, true},
        {QStringLiteral("Qty"), QStringLiteral("QTY"), 140, 22, true, money},
        {QStringLiteral("Unit"), QStringLiteral("UNIT"), 165, 16},
        {QStringLiteral("Rate"), QStringLiteral("RATE"), 182, 24, true, money},
        {QStringLiteral("Total Cost"), QStringLiteral("ITEMCOST"), 208, 28, true, money},
    };
    buildFrame(*this, landscape(QStringLiteral("Product Price Breakup"), QStringLiteral("Product Details"),
                                QStringLiteral("30"), {kNoteSizes, kNoteDollars}, columns));
    const double width = bodyWidth(*this);
    // The product's SHORTID stands where a job number would, with FULLID as the title and no
    // version field.
    jobNumber(*this, IBOQEstimate, QStringLiteral("SHORTID"), QString(), QStringLiteral("FULLID"));
    auditBlock(*this, IBOQEstimate, QStringLiteral("PRODUCTSCREATE"), QStringLiteral("PRODUCTSUPDATE"), 100);

    report::Group& job = onceGroup(*this, QStringLiteral("QRGroupJob"));
    text(job.header, QStringLiteral("Basecost:"), QRectF(0, 1, 22, kRow), true);
    field(job.header, QStringLiteral("BASECOST"), QRectF(23, 1, 30, kRow), &IBOQEstimate, QStringLiteral("$###,###,###"));
    text(job.header, QStringLiteral("Notes:"), QRectF(0, 1 + kRow, 22, kRow), true);
    report::ReportItem& notes =
        field(job.header, QStringLiteral("COMMENTS"), QRectF(23, 1 + kRow, width - 70, kRow), &IBOQEstimate);
    notes.autoStretch = true;
    // Covers the Basecost row at 1 and the Notes row at 1 + kRow, plus margin.
    job.header.height = 2 + 2 * kRow;

    itemRows(*this, columns);
    detail.item(QStringLiteral("ITEMCOST"))->onPrint = report::blankWhen({QStringLiteral("0.00")});
    report::ReportQuery& items = IBOQEstItems;
    // The BASIS tick sits at 240, just right of the Total Cost column (208 + 28 = 236), and reads
    // the current line as it prints.
    tick(detail, QStringLiteral("QRImageBasis"), QRectF(240, 0.5, 3.5, 3.5),
         [&items] { return isYes(items.value(QStringLiteral("BASIS"))); });

    job.footer.height = kRow + 2;
    line(job.footer, QRectF(0, 0.5, width, 0.4));
    // This total ends at 236, matching the Total Cost column.
    sum(job.footer, QStringLiteral("QRExprCost"), QStringLiteral("ITEMCOST"), QRectF(204, 1, 32, kRow),
        QStringLiteral("$###,###,###"));
}

// Shared by the production, priced and outward schedules. It sets both SQL texts and attaches
// TOTALCOST to the items query, while each subclass sets its name and layout.
ScheduleReport::ScheduleReport(report::ReportRun& run)
    : Report(run), IBOQSchedule(QStringLiteral("IBOQSchedule"), run),
      IBOQSchedItems(QStringLiteral("IBOQSchedItems"), run)
{
    IBOQSchedule.setSql(kScheduleSql);
    IBOQSchedItems.setSql(kSchedItemsSql);
    addJobItemCost(IBOQSchedItems, IBOQSchedule);
    data = &IBOQSchedItems;
}

TRptScheduleItems::TRptScheduleItems(report::ReportRun& run) : ScheduleReport(run)
{
    name = QStringLiteral("TRptScheduleItems");
    buildSchedule(*this, false);
}

TRptScheduleItemsPriced::TRptScheduleItemsPriced(report::ReportRun& run) : ScheduleReport(run)
{
    name = QStringLiteral("TRptScheduleItemsPriced");
    buildSchedule(*this, true);
}

TRptScheduleItemsOutward::TRptScheduleItemsOutward(report::ReportRun& run, bool priced)
    : ScheduleReport(run)
{
    name = QStringLiteral("TRptScheduleItemsOutward");
    // Replacing the SQL keeps the TOTALCOST calculation, which is attached to the query object.
    // The outward query adds the condition that JSDOUT falls on the server's current date.
    IBOQSchedItems.setSql(kOutwardItemsSql);
    QVector<Column> columns{
        {QString(), QStringLiteral("ITEMNO"), 0, 8},
        {QStringLiteral("Qty"), QStringLiteral("NOOFITEMS"), 9, 11, true},
        {QStringLiteral("Length"), QStringLiteral("LENGTH"), 21, 14, true},
        {QStringLiteral("Width"), QStringLiteral("WIDTH"), 36, 14, true},
        {QStringLiteral("Height"), QStringLiteral("HEIGHT"), 51, 14, true},
        {QStringLiteral("Vol"), QStringLiteral("VOLUME"), 66, 16, true, kVolume},
        {QStringLiteral("Product"), QStringLiteral("LUPRODTYPE"), 85, 20},
        {QStringLiteral("WorkOrder"), QStringLiteral("LUWORKORDER"), 106, 45},
        {QStringLiteral("Item ID"), QStringLiteral("ITEMID"), 152, 28},
    };
    if (priced)
        columns.append({QStringLiteral("Total Cost"), QStringLiteral("TOTALCOST"), 181, 24, true,
                        QStringLiteral("###,###,###.#0")});
    // Comments fill the rest of the width to 277: 69 wide when priced, 95 otherwise.
    const double commentsAt = priced ? 208 : 182;
    columns.append({QStringLiteral("Comments"), QStringLiteral("COMMENT"), commentsAt, 277 - commentsAt, false, {}, true});
    buildFrame(*this, landscape(QStringLiteral("Goods Outward Docket"), QStringLiteral("Goods Outward Docket"),
                                priced ? QStringLiteral("33") : QStringLiteral("04"), {kNoteSizes, kNoteDollars}, columns));
    const double width = bodyWidth(*this);
    jobNumber(*this, IBOQSchedule, QStringLiteral("JSNO"), QStringLiteral("JSVERNO"), QStringLiteral("JSTITLE"));

    report::Group& job = onceGroup(*this, QStringLiteral("QRGroupJob"));
    materialTick(job.header, IBOQSchedule, width, 1);
    // The docket shows project lines but no work-order lines, then stone and notes.
    double y = projectLines(job.header, IBOQSchedule, 1);
    job.header.height = stoneAndNotes(job.header, IBOQSchedule, y, width) + 1;
    itemRows(*this, columns);

    report::Band& foot = job.footer;
    line(foot, QRectF(0, 0.5, width, 0.4));
    // Volume and mass are stacked at x 60 with their units beside them at 83.
    sum(foot, QStringLiteral("QRExprVolume"), QStringLiteral("VOLUME"), QRectF(60, 1, 22, kRow), QStringLiteral("##0.000"));
    text(foot, QStringLiteral("m3"), QRectF(83, 1, 8, kRow), true);
    sum(foot, QStringLiteral("QRExprMass"), QStringLiteral("MASS"), QRectF(60, 1 + kRow, 22, kRow), QStringLiteral("##0.000"));
    text(foot, QStringLiteral("t"), QRectF(83, 1 + kRow, 8, kRow), true);
    // Where the signatures start when there are two total rows.
    y = 3 + 2 * kRow;
    if (priced) {
        // Sub-total of the items' costs, the tax at 10 % of it and the total with tax.
        const QString dollars = QStringLiteral("$###,###,###.#0");
        report::ReportItem& subTotal =
            sum(foot, QStringLiteral("QRExprSubTotal"), QStringLiteral("TOTALCOST"), QRectF(175, 1, 30, kRow), dollars, false);
        text(foot, QStringLiteral("Sub-Total"), QRectF(150, 1, 24, kRow), true, kFont, Qt::AlignRight);
        text(foot, QStringLiteral("GST"), QRectF(150, 1 + kRow, 24, kRow), true, kFont, Qt::AlignRight);
        text(foot, QStringLiteral("TOTAL"), QRectF(150, 1 + 2 * kRow, 24, kRow), true, kFont, Qt::AlignRight);
        const auto amount = [&foot, &dollars](const QString& itemName, double top, std::function<QVariant()> value) {
            report::ReportItem item;
            item.kind = report::ItemKind::Expression;
            item.name = itemName;
            item.rect = QRectF(175, top, 30, kRow);
            item.mask = dollars;
            item.font = reportFont(kFont, true);
            item.alignment = Qt::AlignRight | Qt::AlignVCenter;
            item.expression = std::move(value);
            foot.add(std::move(item));
        };
        // GST and TOTAL read the sub-total's running total when they print: a sub-total of 1000
        // gives 100 and 1100.
        const report::ReportItem* subTotalItem = &subTotal;
        amount(QStringLiteral("QRExprGST"), 1 + kRow, [subTotalItem] { return QVariant(subTotalItem->total * 0.10); });
        amount(QStringLiteral("QRExprTotal"), 1 + 2 * kRow, [subTotalItem] { return QVariant(subTotalItem->total * 1.10); });
        // The priced docket has a third amount row, so the signatures move down one row.
        y = 3 + 3 * kRow;
    }
    signatureBlock(foot, QStringLiteral("Dispatch/Checked (name)"), 0, y, 80);
    signatureBlock(foot, QStringLiteral("Taken by (name)"), 110, y, 80);
    // Leaves 22 units under y for the signature blocks.
    foot.height = y + 22;
}

TRptScheduleItemsOutwardPriced::TRptScheduleItemsOutwardPriced(report::ReportRun& run)
    : TRptScheduleItemsOutward(run, true)
{
    name = QStringLiteral("TRptScheduleItemsOutwardPriced");
}

// A single query that is both header and data, so each active schedule is one detail row.
TRptScheduleRevs::TRptScheduleRevs(report::ReportRun& run)
    : Report(run), IBOQSchedule(QStringLiteral("IBOQSchedule"), run)
{
    name = QStringLiteral("TRptScheduleRevs");
    IBOQSchedule.setSql(kScheduleRevsSql);
    data = &IBOQSchedule;
    const QVector<Column> columns{
        {QStringLiteral("No/Rev"), QStringLiteral("JSNO"), 0, 20},
        {QString(), QStringLiteral("JSVERNO"), 21, 8},
        {QStringLiteral("Title"), QStringLiteral("JSTITLE"), 30, 56},
        {QStringLiteral("Stone Description"), QStringLiteral("STONEDESC"), 87, 40},
        {QStringLiteral("Project"), QStringLiteral("PROJNAME"), 128, 44},
        {QStringLiteral("Planned Start"), QStringLiteral("JSSCHEDDATE"), 173, 22},
        {QStringLiteral("Planned Complete"), QStringLiteral("JSSCHEDCOMPDATE"), 196, 27},
        {QStringLiteral("Active Items"), QStringLiteral("ITEMSACTIVE"), 224, 18, true},
    };
    FrameSpec spec = landscape(QStringLiteral("Schedule Revision List"), QStringLiteral("Active Schedules"),
                               QStringLiteral("05"), {kNoteSizes, kNoteDollars}, columns);
    // Two titles without data fields over the tick columns. Each tick is centred in its span: 244
    // + (17 - 3.5) / 2 = 250.75 and 261 + (16 - 3.5) / 2 = 267.25.
    spec.columns.append({QStringLiteral("Material Cost"), 244, 17, Qt::AlignHCenter});
    spec.columns.append({QStringLiteral("Program Stone"), 261, 16, Qt::AlignHCenter});
    // A taller title row gives room for the wrapped titles.
    spec.columnTitleHeight = 8;
    buildFrame(*this, spec);
    // Titles wider than their column wrap onto a second line.
    for (const auto& i : pageHeader.items())
        if (i->kind == report::ItemKind::Label && i->rect.top() > 8)
            i->wordWrap = true;
    itemRows(*this, columns);
    report::ReportQuery& rows = IBOQSchedule;
    tick(detail, QStringLiteral("QRImageMaterial"), QRectF(250.75, 0.5, 3.5, 3.5),
         [&rows] { return isYes(rows.value(QStringLiteral("JSSTONECOST"))); });
    tick(detail, QStringLiteral("QRImageProgram"), QRectF(267.25, 0.5, 3.5, 3.5),
         [&rows] { return isYes(rows.value(QStringLiteral("JSPROG"))); });
    // The summary prints once after the last schedule. Its total of active items ends at 218 + 24
    // = 242, the right edge of the Active Items column.
    summary.name = QStringLiteral("QRBandSummary");
    summary.height = kRow + 2;
    line(summary, QRectF(0, 0.5, bodyWidth(*this), 0.4));
    sum(summary, QStringLiteral("QRExprItemsActive"), QStringLiteral("ITEMSACTIVE"), QRectF(218, 1, 24, kRow),
        QStringLiteral("##0"), false);
}

}  // namespace quarvo::reports
