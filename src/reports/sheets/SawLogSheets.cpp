/*
 * Builds the gang/wire and bridge saw-log sheets and previews them. The constructor lays out a
 * landscape frame, then fills the report's bands: a page header bound to the block (slab) and
 * schedule queries, a detail band per record, a loop band of empty rows, a summary and a page
 * footer. The factory functions run after construction. They bind and open the queries, then find
 * items by the names the constructor gave them to rebind columns or switch visibility. The print
 * functions pass those factories to the report launcher under a fixed class name.
 */
#include "reports/sheets/SawLogSheets.h"

#include "reports/frame/ReportFrame.h"

namespace quarvo::reports {

namespace {

using report::Band;
using report::ReportItem;
using reports::reportFont;

// Each volume divides every millimetre dimension by 1000 and rounds to three places with
// F_FIXEDPOINT, giving cubic metres: 3000 x 1500 x 1200 gives 3 * 1.5 * 1.2 = 5.400. The sheet
// binds BLOCKNO, RFID, STONEDESC and the size columns. gangSawLogSheet reads PARTIALVOL and the
// R-prefixed residual columns.
const QString kBlockSql = QStringLiteral(
    "SELECT BLOCKIND, BARCODENO, BLOCKNO, LINKTOSTOCKCODE, (SELECT STONEDESC FROM TBLSTONEDESC WHERE STONEDESCIND IN "
    "(SELECT LINKTOSTONEDESC FROM TBLSTOCKCODE WHERE STOCKCODEIND=TBLBLOCK.LINKTOSTOCKCODE)) STONEDESC, \"LENGTH\", "
    "WIDTH, HEIGHT, F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000,3) VOLUME, "
    "F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000*2.5,3) GROSSMASS, LINKTOAREA, OLENGTH, OHEIGHT, OWIDTH, "
    "RLENGTH, RHEIGHT, RWIDTH, F_FIXEDPOINT(RLENGTH/1000*RWIDTH/1000*RHEIGHT/1000,3) RVOLUME, LIFT, COMMENTS, "
    "PARTIALVOL, STAGATT, LOCROW, LOCPOS, LOCHT, BLOCKCREATE, BLOCKUPDATE, BLOCKACTIVE, (SELECT COUNT(*) FROM TBLSLAB "
    "WHERE TBLSLAB.linktoblock=tblblock.blockind) SLABS, (SELECT MAX(TYPENO) FROM TBLTRANSACTIONTYPE, "
    "TBLTRANSACTIONBLOCK WHERE TBLTRANSACTIONBLOCK.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND "
    "TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCK.BLOCKIND) MAXTRAN, RFID FROM TBLBLOCK WHERE BLOCKIND=:BLOCKIND");

// Built like the block query but for one slab by :SLABIND. It gives SLABNO instead of BLOCKNO and
// has no RFID or residual columns, so the bridge log leaves out the RFID field and never swaps to
// residual sizes.
const QString kSlabSql = QStringLiteral(
    "SELECT SLABIND, BARCODENO, SLABNO, SMALLSLABNO, LINKTOSTOCKCODE, (SELECT STONEDESC FROM TBLSTONEDESC WHERE "
    "STONEDESCIND IN (SELECT LINKTOSTONEDESC FROM TBLSTOCKCODE WHERE STOCKCODEIND=TBLSLAB.LINKTOSTOCKCODE)) STONEDESC, "
    "\"LENGTH\", HEIGHT, WIDTH, COMMENT, F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000,3) VOLUME, "
    "F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000*2.5,3) GROSSMASS, LINKTOAREA, LINKTOBLOCK, LINKTOWO, "
    "LINKTOPREVSLAB, PARTIALVOL, STAGATT, LOCROW, LOCPOS, LOCHT, SLABCREATE, SLABUPDATE, STOCKSLAB, SLABACTIVE, "
    "LOGACTIVE, (SELECT COUNT(*) FROM TBLITEM WHERE TBLITEM.linktoslab=TBLSLAB.SLABIND) ITEMS, (SELECT MAX(TYPENO) "
    "FROM TBLTRANSACTIONTYPE, TBLTRANSACTIONSLAB WHERE TBLTRANSACTIONSLAB.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND "
    "TBLTRANSACTIONSLAB.LINKTOSLAB=TBLSLAB.SLABIND) MAXTRANS FROM TBLSLAB WHERE SLABIND=:SLABIND");

// One schedule by :JOBIND. PROJNO and PROJNAME come from the linked project through subqueries;
// the page header binds these with JSNO and JSTITLE.
const QString kScheduleSql = QStringLiteral(
    "SELECT JOBIND, LINKTOPROJ, (SELECT PROJNO FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=TBLJOBSCHEDULE.LINKTOPROJ) "
    "PROJNO, (SELECT PROJNAME FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=TBLJOBSCHEDULE.LINKTOPROJ) PROJNAME, JSTITLE, "
    "NOTES, JSNO, JSSCHEDDATE, JSSCHEDCOMPDATE, JSDATE, JSCOMPDATE, JSSTATUS, LINKTOSTONEDESC, LINKTOBSAWWO, JSVERNO, "
    "JSSTONECOST, LINKTOSTOCKCODE, JSPROG, JOBSCHEDULECREATE, JOBSCHEDULEUPDATE, JOBSCHEDULEACTIVE, USERCREATE, "
    "USERUPDATE FROM TBLJOBSCHEDULE WHERE JOBIND=:JOBIND");

// Millimetres per row; the 18 rows take 18 * 5.5 = 99 mm.
constexpr double kRowHeight = 5.5;
constexpr int kRows = 18;

// Vertical centring is always OR'd onto the given alignment, so callers pass only the horizontal
// flag.
ReportItem& text(Band& band, const QString& value, const QRectF& rect, double size = 8, bool bold = false,
                 Qt::Alignment align = Qt::AlignLeft)
{
    ReportItem& item = band.label(value, rect);
    item.font = reportFont(size, bold);
    item.alignment = align | Qt::AlignVCenter;
    return item;
}

// The name is set so the factories can look the item up later. In this file, fields read from the
// schedule pass &IBOQSchedule, and fields read from the block (slab) pass nullptr.
ReportItem& field(Band& band, const QString& name, const QString& column, report::ReportData* data,
                  const QRectF& rect, double size = 9, bool bold = true, const QString& mask = {})
{
    ReportItem& item = band.field(column, rect, mask);
    item.name = name;
    item.data = data;
    item.font = reportFont(size, bold);
    item.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return item;
}

// Only named boxes are looked up later (QRShape12 to QRShape14); the rest stay anonymous.
ReportItem& box(Band& band, const QRectF& rect, const QString& name = {})
{
    ReportItem item;
    item.kind = report::ItemKind::Shape;
    item.shape = report::ShapeKind::Rectangle;
    item.rect = rect;
    item.name = name;
    return band.add(std::move(item));
}

// The seven columns of the rows: left edge and width in millimetres.
struct Column {
    double left, width;
};
// Each left edge is the previous left plus width, so the columns abut. The last column ends at 230
// + 47 = 277 mm. The first three span 0 to 90 mm, which is the "Processed Stone" caption's width.
const Column kColumns[7] = {{0, 30}, {30, 30}, {60, 30}, {90, 35}, {125, 35}, {160, 70}, {230, 47}};

}  // namespace

// The bridge flag picks the SQL, class name, heading, frame number, the number field's column, the
// RFID field and one caption.
SawLogSheet::SawLogSheet(bool isBridge, report::ReportRun& run)
    : Report(run), IBOQBlock(QStringLiteral("IBOQBlock"), run),
      IBOQSchedule(QStringLiteral("IBOQSchedule"), run),
      bridge(isBridge)
{
    IBOQBlock.setSql(bridge ? kSlabSql : kBlockSql);
    IBOQSchedule.setSql(kScheduleSql);
    name = bridge ? kBridgeSawLogClass : kGangSawLogClass;
    // blankBridgeSawLogSheet clears this pointer again so the sheet prints without a record.
    data = &IBOQBlock;

    const QString heading = bridge ? QStringLiteral("Bridge Saw Log") : QStringLiteral("Gang/Wire Saw Log");
    reports::FrameSpec frame;
    frame.title = heading;
    frame.heading = heading;
    frame.number = bridge ? QStringLiteral("09") : QStringLiteral("08");
    frame.orientation = QPageLayout::Landscape;
    frame.notes = {QStringLiteral("1. Dimensions in millimetres, Volume in cubic metres.")};
    reports::buildFrame(*this, frame);
    // The lookups are guarded because these items exist only if buildFrame created them.
    if (ReportItem* main = item(QStringLiteral("QRLabelMainText")))
        main->font = reportFont(10, true);
    if (ReportItem* second = item(QStringLiteral("QRLabelSecondText")))
        second->font = reportFont(9, true);
    // The project fields are placed from the right edge. PROJNO takes width-110 to width-80, and
    // PROJNAME takes the last 80 mm.
    const double width = reports::bodyWidth(*this);

    // Page header: the schedule's project at the right; block (slab), tag and schedule.
    Band& head = pageHeader;
    field(head, QStringLiteral("QRDBTextSchoolID"), QStringLiteral("PROJNO"), &IBOQSchedule,
          QRectF(width - 110, 0, 30, 9), 14);
    field(head, QStringLiteral("QRDBTextSchoolName"), QStringLiteral("PROJNAME"), &IBOQSchedule,
          QRectF(width - 80, 0, 80, 9), 14);
    // The row starts 1 mm below whatever height the frame left in the page header.
    double y = head.height + 1;
    text(head, bridge ? QStringLiteral("Slab:") : QStringLiteral("Block:"), QRectF(0, y, 14, 6));
    field(head, QStringLiteral("QRDBText1"), bridge ? QStringLiteral("SLABNO") : QStringLiteral("BLOCKNO"), nullptr,
          QRectF(14, y, 40, 6), 11);
    // Only blocks carry an RFID; the slab query has no such column.
    if (!bridge) {
        text(head, QStringLiteral("RFID:"), QRectF(60, y, 12, 6));
        field(head, QStringLiteral("QRDBTextRFID"), QStringLiteral("RFID"), nullptr, QRectF(72, y, 60, 6));
    }
    text(head, QStringLiteral("Schedule:"), QRectF(140, y, 18, 6));
    field(head, QStringLiteral("QRDBText14"), QStringLiteral("JSNO"), &IBOQSchedule, QRectF(158, y, 25, 6));
    field(head, QStringLiteral("QRDBText3"), QStringLiteral("JSTITLE"), &IBOQSchedule, QRectF(183, y, width - 183, 6));
    // Shown only on the blank log: the project, stone type and "P" to fill in by hand.
    y += 7;
    const QString blankLabels[3] = {QStringLiteral("P"), QStringLiteral("Project:"), QStringLiteral("Stone Type:")};
    const QRectF blankLabelRects[3] = {QRectF(0, y, 6, 6), QRectF(60, y, 18, 6), QRectF(140, y, 22, 6)};
    const QRectF blankBoxes[3] = {QRectF(6, y, 40, 6), QRectF(78, y, 58, 6), QRectF(162, y, 70, 6)};
    // These are named QRLabel27 to QRLabel29 and QRShape12 to QRShape14 and start disabled.
    // blankBridgeSawLogSheet enables exactly these numbers, so the two ranges must stay in step.
    for (int i = 0; i < 3; ++i) {
        ReportItem& label = text(head, blankLabels[i], blankLabelRects[i]);
        label.name = QStringLiteral("QRLabel%1").arg(27 + i);
        label.enabled = false;
        box(head, blankBoxes[i], QStringLiteral("QRShape%1").arg(12 + i)).enabled = false;
    }
    // For a gang log the header ends where the blank row begins. For a bridge log it extends 7 mm
    // to cover that row, since only the bridge log has a blank variant.
    head.height = y + (bridge ? 7 : 0);

    // Once per block (slab): stone, size and the column captions.
    Band& top = detail;
    top.name = QStringLiteral("GroupHeaderBand1");
    field(top, QStringLiteral("QRDBText5"), QStringLiteral("STONEDESC"), nullptr, QRectF(0, 1, 90, 6), 11);
    const QString sizeTitles[4] = {QStringLiteral("Length:"), QStringLiteral("Width:"), QStringLiteral("Height:"),
                                   QStringLiteral("Volume:")};
    const QString sizeColumns[4] = {QStringLiteral("LENGTH"), QStringLiteral("WIDTH"), QStringLiteral("HEIGHT"),
                                    QStringLiteral("VOLUME")};
    const QString sizeNames[4] = {QStringLiteral("QRDBText12"), QStringLiteral("QRDBText13"),
                                  QStringLiteral("QRDBText4"), QStringLiteral("QRDBText2")};
    // The pairs step 45 mm: titles at 95, 140, 185 and 230, values 15 mm to their right. The
    // fourth value (VOLUME) gets the mask "0.000" to show three decimals. The names QRDBText12,
    // 13, 4 and 2 are the ones the factories rebind or blank.
    for (int i = 0; i < 4; ++i) {
        text(top, sizeTitles[i], QRectF(95 + 45 * i, 1, 15, 6));
        field(top, sizeNames[i], sizeColumns[i], nullptr, QRectF(110 + 45 * i, 1, 28, 6), 9, true,
              i == 3 ? QStringLiteral("0.000") : QString());
    }
    const double captionTop = 9;
    text(top, QStringLiteral("Processed Stone"), QRectF(0, captionTop, 90, 5), 8, true, Qt::AlignHCenter);
    const QString captions[7] = {QStringLiteral("Length"),
                                 QStringLiteral("Width"),
                                 QStringLiteral("Height"),
                                 QStringLiteral("Volume m3 Processed Slab"),
                                 QStringLiteral("Process Time"),
                                 bridge ? QStringLiteral("Project") : QStringLiteral("Job Name"),
                                 QStringLiteral("Work Order")};
    for (int c = 0; c < 7; ++c) {
        // The first three columns sit under "Processed Stone", so their cells start 5 mm lower and
        // are 5 mm tall. The other four span the full 10 mm. All end at captionTop + 10 = 19, the
        // band height.
        const QRectF cell(kColumns[c].left, c < 3 ? captionTop + 5 : captionTop, kColumns[c].width, c < 3 ? 5 : 10);
        box(top, cell);
        text(top, captions[c], cell.adjusted(1, 0, -1, 0), 7, true, Qt::AlignHCenter).wordWrap = true;
    }
    top.height = captionTop + 10;

    // Eighteen numbered rows of empty boxes.
    report::LoopBand& rows = addLoop(kRows);
    rows.name = QStringLiteral("LoopBand1");
    rows.band.height = kRowHeight;
    for (const Column& c : kColumns)
        box(rows.band, QRectF(c.left, 0, c.width, kRowHeight));
    ReportItem number;
    number.kind = report::ItemKind::Expression;
    number.name = QStringLiteral("QRLabelRowNo");
    number.rect = QRectF(1, 0, 8, kRowHeight);
    number.font = reportFont(6);
    // The lambda keeps a pointer to the loop band and reads its counter when evaluated. The
    // counter is used plus one, so the rows are numbered 1 to 18.
    report::LoopBand* loop = &rows;
    number.expression = [loop] { return loop->counter + 1; };
    rows.band.add(std::move(number));

    // Totals and sign-off.
    Band& foot = summary;
    foot.name = QStringLiteral("GroupFooterBand1");
    // The TOTAL and WASTAGE boxes sit in column 3 (volume, 90 to 125 mm) on two rows. Their
    // right-aligned labels end 2 mm short of column 2's right edge.
    box(foot, QRectF(kColumns[3].left, 0, kColumns[3].width, kRowHeight));
    text(foot, QStringLiteral("TOTAL"), QRectF(kColumns[2].left, 0, kColumns[2].width - 2, kRowHeight), 8, true,
         Qt::AlignRight);
    box(foot, QRectF(kColumns[3].left, kRowHeight, kColumns[3].width, kRowHeight));
    text(foot, QStringLiteral("WASTAGE"), QRectF(kColumns[2].left, kRowHeight, kColumns[2].width - 2, kRowHeight), 8,
         true, Qt::AlignRight);
    // signTop = 2 * 5.5 + 2 = 13. The two sign-off blocks start at 0 and half the body width. Each
    // has Name and Date boxes 88 to 118 mm in, and the band height of 27 covers the Date box,
    // which ends at 26.
    const double signTop = 2 * kRowHeight + 2;
    const QString signers[2] = {QStringLiteral("Quarvo processed labour & equipment hour:"),
                                QStringLiteral("Database processed:")};
    for (int i = 0; i < 2; ++i) {
        const double x = i == 0 ? 0 : width / 2;
        text(foot, signers[i], QRectF(x, signTop, 75, 6), 8, true);
        text(foot, QStringLiteral("Name:"), QRectF(x + 76, signTop, 12, 6));
        box(foot, QRectF(x + 88, signTop, 30, 6));
        text(foot, QStringLiteral("Date:"), QRectF(x + 76, signTop + 7, 12, 6));
        box(foot, QRectF(x + 88, signTop + 7, 30, 6));
    }
    foot.height = signTop + 14;

    // The operator signs the page.
    const double operatorLeft = width * 0.3;
    text(pageFooter, QStringLiteral("Operator:"), QRectF(operatorLeft, 2, 18, 6));
    box(pageFooter, QRectF(operatorLeft + 18, 2, 40, 6));
    text(pageFooter, QStringLiteral("Date:"), QRectF(operatorLeft, 9, 18, 6));
    box(pageFooter, QRectF(operatorLeft + 18, 9, 40, 6));
}

// Parameters are set before each open. The residual check runs after the block query is open and
// only when it returned a row.
std::unique_ptr<SawLogSheet> gangSawLogSheet(report::ReportRun& run, const QVariant& blockInd, const QVariant& jobInd)
{
    auto sheet = std::make_unique<SawLogSheet>(false, run);
    sheet->IBOQBlock.setParam(QStringLiteral("BLOCKIND"), blockInd);
    sheet->IBOQBlock.open();
    sheet->IBOQSchedule.setParam(QStringLiteral("JOBIND"), jobInd);
    sheet->IBOQSchedule.open();
    // A part block is sawn from its residual size.
    if (sheet->IBOQBlock.rowCount() > 0 && sheet->IBOQBlock.value(QStringLiteral("PARTIALVOL")).toInt() == 2) {
        // These are the constructor's size-field names. A part block (PARTIALVOL 2) rebinds them
        // to the residual size and volume.
        const std::pair<const char*, const char*> residual[] = {
            {"QRDBText12", "RLENGTH"}, {"QRDBText13", "RWIDTH"}, {"QRDBText4", "RHEIGHT"}, {"QRDBText2", "RVOLUME"}};
        for (const auto& [item, column] : residual)
            sheet->item(QLatin1String(item))->column = QLatin1String(column);
    }
    return sheet;
}

std::unique_ptr<SawLogSheet> bridgeSawLogSheet(report::ReportRun& run, const QVariant& slabInd, const QVariant& jobInd)
{
    auto sheet = std::make_unique<SawLogSheet>(true, run);
    sheet->IBOQBlock.setParam(QStringLiteral("SLABIND"), slabInd);
    sheet->IBOQBlock.open();
    sheet->IBOQSchedule.setParam(QStringLiteral("JOBIND"), jobInd);
    sheet->IBOQSchedule.open();
    return sheet;
}

// The slab query is never bound or opened here.
std::unique_ptr<SawLogSheet> blankBridgeSawLogSheet(report::ReportRun& run, const QVariant& jobInd)
{
    auto sheet = std::make_unique<SawLogSheet>(true, run);
    // No slab at all: the detail prints once, whatever slabs the database holds.
    sheet->data = nullptr;
    sheet->printIfEmpty = true;
    sheet->IBOQSchedule.setParam(QStringLiteral("JOBIND"), jobInd);
    sheet->IBOQSchedule.open();
    // The ten data fields become labels with no column and no text, so every bound value prints
    // empty. This includes the schedule fields, even though the schedule query is opened.
    for (const char* name : {"QRDBText12", "QRDBText13", "QRDBText4", "QRDBText2", "QRDBTextSchoolName",
                             "QRDBTextSchoolID", "QRDBText1", "QRDBText14", "QRDBText3", "QRDBText5"}) {
        ReportItem* item = sheet->item(QLatin1String(name));
        item->kind = report::ItemKind::Label;
        item->column.clear();
        item->text.clear();
    }
    for (int n = 27; n <= 29; ++n)
        sheet->item(QStringLiteral("QRLabel%1").arg(n))->enabled = true;
    for (int n = 12; n <= 14; ++n)
        sheet->item(QStringLiteral("QRShape%1").arg(n))->enabled = true;
    return sheet;
}

// This is used only by the wizard prints; printBlankBridgeSawLog passes default-constructed
// options instead.
reports::LaunchOptions wizardSheetOptions(bool optionsDialog)
{
    reports::LaunchOptions options;
    options.optionsDialog = optionsDialog;
    options.reportTransaction = false;
    options.stretchLogo = false;
    return options;
}

reports::LaunchResult printGangSawLog(data::Transaction& transaction, const QVariant& blockInd,
                                      const QVariant& jobInd, bool optionsDialog, QWidget* owner)
{
    // The factory lambda captures the arguments by reference; it reads them during the
    // launchReport call.
    return reports::launchReport(
        kGangSawLogClass, transaction,
        [&](report::ReportRun& run) { return gangSawLogSheet(run, blockInd, jobInd); }, {},
        wizardSheetOptions(optionsDialog), owner);
}

reports::LaunchResult printBridgeSawLog(data::Transaction& transaction, const QVariant& slabInd,
                                        const QVariant& jobInd, bool optionsDialog, QWidget* owner)
{
    return reports::launchReport(
        kBridgeSawLogClass, transaction,
        [&](report::ReportRun& run) { return bridgeSawLogSheet(run, slabInd, jobInd); }, {},
        wizardSheetOptions(optionsDialog), owner);
}

reports::LaunchResult printBlankBridgeSawLog(data::Transaction& reportTransaction, const QVariant& jobInd,
                                             QWidget* owner)
{
    return reports::launchReport(
        kBridgeSawLogClass, reportTransaction,
        [&](report::ReportRun& run) { return blankBridgeSawLogSheet(run, jobInd); }, {}, {}, owner);
}

}  // namespace quarvo::reports
