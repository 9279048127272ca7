/*
 * Builds two landscape report sheets, a gang/wire saw request form and a block movement picking
 * slip, from SQL queries. Each sheet's constructor sets its query text, draws the shared page
 * frame through setupFrame, and lays out its page header, one whole-sheet group, detail band and
 * footers with the text, field and box helpers, positions in millimetres. The factory functions
 * construct a sheet on a ReportRun, bind the query parameters and open the datasets in a fixed
 * order. The print functions pass those factories to launchReport under the sheet's class name,
 * with options from sheetOptions.
 */
#include "reports/sheets/MovementSheets.h"

#include "reports/frame/ReportFrame.h"

namespace quarvo::reports {

namespace {

using report::Band;
using report::ReportItem;
using reports::reportFont;

// Header of one request, chosen by :GSREQIND. Project number and name come from subselects on
// LINKTOPROJ; LUWORKORDER and LUSCHEDULE are joined as "number - description" strings.
const QString kRequestSql = QStringLiteral(
    "SELECT GSREQIND, GSREQNO, JOBNAME, LINKTOPROJ, LINKTOWO, GSWS, STATUS, GSREQUESTCREATE, GSREQUESTUPDATE, "
    "GSREQUESTACTIVE, (SELECT PROJNO FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=TBLGSREQUEST.LINKTOPROJ) PROJNO, "
    "(SELECT PROJNAME FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=TBLGSREQUEST.LINKTOPROJ) PROJNAME, "
    "(SELECT WONO||' - '||WODESC FROM TBLWORKORDER WHERE TBLWORKORDER.WOIND=TBLGSREQUEST.LINKTOWO) LUWORKORDER, "
    "(SELECT JSNO||' - '||JSTITLE FROM TBLJOBSCHEDULE WHERE TBLJOBSCHEDULE.JOBIND=TBLGSREQUEST.LINKTOJS) LUSCHEDULE, "
    "USERCREATE, USERUPDATE FROM TBLGSREQUEST WHERE GSREQIND=:GSREQIND");

// Lines of the request bound to :GSREQIND, in GSRITEMIND order so the item number column counts
// down the page. DATE is quoted so it is read as a column name.
const QString kRequestItemsSql = QStringLiteral(
    "SELECT GSRITEMIND, LINKTOGSREQ, LINKTOSTONEDESC, (SELECT STONEDESC FROM TBLSTONEDESC WHERE "
    "TBLSTONEDESC.STONEDESCIND=TBLGSREQITEM.LINKTOSTONEDESC) LUSTONEDESC, NOOFSLABS, THICKNESS, REQBY, ISSTO, "
    "\"DATE\", CUTDIR, GSREQITEMCREATE, GSREQITEMUPDATE, GSREQITEMACTIVE FROM TBLGSREQITEM WHERE "
    "LINKTOGSREQ=:GSREQIND ORDER BY GSRITEMIND");

// One row per block on the slip :BPSRHEADIND. VOLUME is length/1000 × width/1000 × height/1000, so
// 3000 × 2000 × 1500 mm gives 9.000; GROSSMASS is that times 2.5, here 22.500. RFID keeps 5
// characters from position 12, and a null RFID becomes empty. ORDER BY 14 sorts by the 14th
// selected column, BLOCKNO.
const QString kPickSlipSql = QStringLiteral(
    "SELECT BPSRIND, LINKTOBPSRHEAD, (SELECT BPSRHEADDESC FROM TBLBLOCKPSRHEAD WHERE "
    "TBLBLOCKPSRHEAD.BPSRHEADIND=TBLBLOCKPSR.LINKTOBPSRHEAD) HEADDESC, (SELECT PROJNO FROM TBLPROJECT WHERE "
    "TBLPROJECT.PROJIND=(SELECT BPSRHEADLINKTOPROJ FROM TBLBLOCKPSRHEAD WHERE "
    "TBLBLOCKPSRHEAD.BPSRHEADIND=TBLBLOCKPSR.LINKTOBPSRHEAD)) PROJNO, (SELECT PROJNAME FROM TBLPROJECT WHERE "
    "TBLPROJECT.PROJIND=(SELECT BPSRHEADLINKTOPROJ FROM TBLBLOCKPSRHEAD WHERE "
    "TBLBLOCKPSRHEAD.BPSRHEADIND=TBLBLOCKPSR.LINKTOBPSRHEAD)) PROJNAME, LINKTOBLOCK, (SELECT STAGATT FROM TBLBLOCK "
    "WHERE TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) STAGATT, (SELECT LOGACTIVE FROM TBLBLOCK WHERE "
    "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) LOGACTIVE, (SELECT BLOCKACTIVE FROM TBLBLOCK WHERE "
    "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) BLOCKACTIVE, (SELECT PARTIALVOL FROM TBLBLOCK WHERE "
    "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) PARTIALVOL, (SELECT MAX(TYPENO) FROM TBLTRANSACTIONTYPE, "
    "TBLTRANSACTIONBLOCK WHERE TBLTRANSACTIONBLOCK.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND "
    "TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCKPSR.LINKTOBLOCK) MAXTRANS, (SELECT W.WAREHOUSE||', '||A.AREA FROM "
    "TBLAREA A JOIN TBLWAREHOUSE W ON A.LINKTOWAREHOUSE=W.WAREHOUSEIND JOIN TBLBLOCK ON "
    "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK WHERE A.AREAIND=TBLBLOCK.LINKTOAREA) BFROM, (SELECT "
    "W.WAREHOUSE||', '||A.AREA FROM TBLAREA A JOIN TBLWAREHOUSE W ON A.LINKTOWAREHOUSE=W.WAREHOUSEIND JOIN "
    "TBLBLOCKPSRHEAD ON TBLBLOCKPSRHEAD.BPSRHEADIND=TBLBLOCKPSR.LINKTOBPSRHEAD WHERE "
    "A.AREAIND=TBLBLOCKPSRHEAD.LINKTOAREA) BTO, (SELECT BLOCKNO FROM TBLBLOCK WHERE "
    "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) BLOCKNO, (SELECT BARCODENO FROM TBLBLOCK WHERE "
    "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) BARCODENO, (SELECT SUBSTRING(CAST(COALESCE(RFID,'')AS VARCHAR(25)) "
    "FROM 12 FOR 5) FROM TBLBLOCK WHERE TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) RFID, (SELECT \"LENGTH\" FROM "
    "TBLBLOCK WHERE TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) BLENGTH, (SELECT WIDTH FROM TBLBLOCK WHERE "
    "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) WIDTH, (SELECT HEIGHT FROM TBLBLOCK WHERE "
    "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) HEIGHT, (SELECT CAST(F_FIXEDPOINT(TBLBLOCK.\"LENGTH\"/1000*"
    "TBLBLOCK.WIDTH/1000*TBLBLOCK.HEIGHT/1000,3) AS DECIMAL(9,3)) FROM TBLBLOCK WHERE "
    "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) VOLUME, (SELECT CAST(F_FIXEDPOINT(TBLBLOCK.\"LENGTH\"/1000*"
    "TBLBLOCK.WIDTH/1000*TBLBLOCK.HEIGHT/1000*2.5,3) AS DECIMAL(9,3)) FROM TBLBLOCK WHERE "
    "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) GROSSMASS, LINKTOWO, (SELECT WONO FROM TBLWORKORDER WHERE "
    "TBLWORKORDER.WOIND=TBLBLOCKPSR.LINKTOWO) WONO, (SELECT WODESC FROM TBLWORKORDER WHERE "
    "TBLWORKORDER.WOIND=TBLBLOCKPSR.LINKTOWO) WODESC, (SELECT S.LUSTONEDESC FROM STOCKCODE S JOIN TBLBLOCK B ON "
    "B.LINKTOSTOCKCODE=S.STOCKCODEIND WHERE B.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) STONEDESC, (SELECT S.STOCKCODENO "
    "FROM STOCKCODE S JOIN TBLBLOCK B ON B.LINKTOSTOCKCODE=S.STOCKCODEIND WHERE B.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) "
    "STOCKCODENO, BLCKPSRCREATE, BLOCKPSRUPDATE, BLOCKPSRACTIVE FROM TBLBLOCKPSR WHERE "
    "TBLBLOCKPSR.LINKTOBPSRHEAD=:BPSRHEADIND ORDER BY 14");

// Adds a fixed label to the band. The caller's horizontal alignment is always combined with
// vertical centring, and the returned reference lets callers rename or hook the item.
ReportItem& text(Band& band, const QString& value, const QRectF& rect, double size = 8, bool bold = false,
                 Qt::Alignment align = Qt::AlignLeft)
{
    ReportItem& item = band.label(value, rect);
    item.font = reportFont(size, bold);
    item.alignment = align | Qt::AlignVCenter;
    return item;
}

// Adds a data-bound item for the column. It is named "QRDBText" plus the column, so PROJNO becomes
// QRDBTextPROJNO and can be found by name. The data pointer is stored as given, null included.
ReportItem& field(Band& band, const QString& column, report::ReportData* data, const QRectF& rect, double size = 8,
                  bool bold = false, const QString& mask = {}, Qt::Alignment align = Qt::AlignLeft)
{
    ReportItem& item = band.field(column, rect, mask);
    item.name = QStringLiteral("QRDBText") + column;
    item.data = data;
    item.font = reportFont(size, bold);
    item.alignment = align | Qt::AlignVCenter;
    return item;
}

// Adds an empty rectangle. It is used for the tick boxes, the completion cells and the block table
// grid, and returns the item as stored in the band.
ReportItem& box(Band& band, const QRectF& rect, const QString& name = {})
{
    ReportItem item;
    item.kind = report::ItemKind::Shape;
    item.shape = report::ShapeKind::Rectangle;
    item.rect = rect;
    item.name = name;
    return band.add(std::move(item));
}

// One group over the whole sheet: its header prints before the first row, its footer after
// the last.
report::Group& once(report::Report& sheet)
{
    // The expression returns the same value for every row, so the group never breaks between rows.
    report::Group& group = sheet.addGroup(QString());
    group.name = QStringLiteral("QRGroup1");
    group.expression = [] { return QVariant(1); };
    return group;
}

// The heading serves as both frame title and heading, and every sheet here is landscape. The two
// frame labels are looked up by name after buildFrame and are restyled only when the frame created
// them.
void setupFrame(report::Report& sheet, const QString& heading, const QString& number, const QStringList& notes)
{
    reports::FrameSpec frame;
    frame.title = heading;
    frame.heading = heading;
    frame.number = number;
    frame.orientation = QPageLayout::Landscape;
    frame.notes = notes;
    reports::buildFrame(sheet, frame);
    if (ReportItem* main = sheet.item(QStringLiteral("QRLabelMainText")))
        main->font = reportFont(10, true);
    if (ReportItem* second = sheet.item(QStringLiteral("QRLabelSecondText")))
        second->font = reportFont(9, true);
}

// Both sheets launch with the same two options switched off.
reports::LaunchOptions sheetOptions()
{
    reports::LaunchOptions options;
    options.reportTransaction = false;
    options.stretchLogo = false;
    return options;
}

}  // namespace

// The detail band runs over IBOQReqItems, one band per request line. Fields bound to IBOQRequest
// show the single request row in the headers and the page footer.
SawRequestSheet::SawRequestSheet(report::ReportRun& run)
    : Report(run), IBOQRequest(QStringLiteral("IBOQRequest"), run),
      IBOQReqItems(QStringLiteral("IBOQReqItems"), run)
{
    IBOQRequest.setSql(kRequestSql);
    IBOQReqItems.setSql(kRequestItemsSql);
    name = kSawRequestClass;
    data = &IBOQReqItems;
    setupFrame(*this, QStringLiteral("Gang/Wire Saw Request Form"), QStringLiteral("07"),
               {QStringLiteral("1. Dimensions in millimetres, Volume in cubic metres.")});
    // Every position below is measured from this body width. The last column starts at 240, so it
    // only has room when the body is wider than that.
    const double width = reports::bodyWidth(*this);

    // The request's project at the right of the page header.
    field(pageHeader, QStringLiteral("PROJNO"), &IBOQRequest, QRectF(width - 165, 0, 30, 9), 14, true);
    // Starts where PROJNO ends (width-165+30) and stops 43 mm short of the right edge.
    field(pageHeader, QStringLiteral("PROJNAME"), &IBOQRequest, QRectF(width - 135, 0, 92, 9), 14, true);

    // Columns: left edge and width in millimetres.
    struct Col { double left, width; };
    // Each left edge is the previous left plus its width: 0+75=75, 75+20=95, …, 195+45=240. The
    // last column takes whatever is left.
    const Col cols[7] = {{0, 75}, {75, 20}, {95, 25}, {120, 50}, {170, 25}, {195, 45}, {240, width - 240}};

    report::Group& group = once(*this);
    Band& head = group.header;
    head.name = QStringLiteral("GroupHeaderBand1");
    const QString titles[4] = {QStringLiteral("Request:"), QStringLiteral("Title:"), QStringLiteral("Schedule:"),
                               QStringLiteral("Work Order:")};
    const QString columns[4] = {QStringLiteral("GSREQIND"), QStringLiteral("JOBNAME"), QStringLiteral("LUSCHEDULE"),
                                QStringLiteral("LUWORKORDER")};
    // Four caption/value rows, 6 mm apart, at tops 1, 7, 13 and 19.
    for (int i = 0; i < 4; ++i) {
        text(head, titles[i], QRectF(0, 1 + 6 * i, 22, 6));
        field(head, columns[i], &IBOQRequest, QRectF(22, 1 + 6 * i, 150, 6), 9, true);
    }
    // The saw boxes, each ticked for its own saw only.
    const QString saws[2] = {QStringLiteral("Wire Saw"), QStringLiteral("Gang Saw")};
    const QString ticks[2] = {QStringLiteral("QRImageWire"), QStringLiteral("QRImageGang")};
    // The boxes sit at x+23, that is 213 and 258. The bold "X" is drawn over its own box, and the
    // beforePrint hook below finds it by the name from ticks.
    for (int i = 0; i < 2; ++i) {
        const double x = 190 + 45 * i;
        text(head, saws[i], QRectF(x, 3, 22, 8), 9, true);
        box(head, QRectF(x + 23, 2, 10, 10));
        ReportItem& tick = text(head, QStringLiteral("X"), QRectF(x + 23, 2, 10, 10), 16, true, Qt::AlignHCenter);
        tick.name = ticks[i];
    }
    const QString captions[7] = {QStringLiteral("Stone Type"), QStringLiteral("Qty"), QStringLiteral("Thickness"),
                                 QStringLiteral("Issued to"), QStringLiteral("Date"), QStringLiteral("Cut Direction"),
                                 QStringLiteral("Completion Date")};
    // The first caption is moved 12 mm right to clear the item-number column that the detail band
    // prints at 0–11. Only "Issued to" (c == 3) is bold, matching the bold ISSTO field.
    for (int c = 0; c < 7; ++c)
        text(head, captions[c], QRectF(cols[c].left + (c == 0 ? 12 : 0), 26, cols[c].width, 6), 8, c == 3);
    // Covers the caption row, which runs from 26 to 32.
    head.height = 33;
    // GSWS 1 shows the gang-saw tick and 2 the wire-saw tick; any other value shows neither. It
    // relies on the names given in the tick loop above, and returning true lets the band print.
    head.beforePrint = [this] {
        const int saw = IBOQRequest.value(QStringLiteral("GSWS")).toInt();
        item(QStringLiteral("QRImageGang"))->enabled = saw == 1;
        item(QStringLiteral("QRImageWire"))->enabled = saw == 2;
        return true;
    };

    // One band per line; "Completion Date" is left for the shop to fill in.
    detail.name = QStringLiteral("DetailBand1");
    // The item number takes 0–11 in a smaller font; the stone description starts at 12, under its
    // moved caption.
    field(detail, QStringLiteral("GSRITEMIND"), nullptr, QRectF(0, 0, 11, 6), 7);
    field(detail, QStringLiteral("LUSTONEDESC"), nullptr, QRectF(12, 0, cols[0].width - 12, 6));
    field(detail, QStringLiteral("NOOFSLABS"), nullptr, QRectF(cols[1].left, 0, cols[1].width, 6));
    field(detail, QStringLiteral("THICKNESS"), nullptr, QRectF(cols[2].left, 0, cols[2].width, 6)).onPrint =
        report::blankWhen({QStringLiteral("N/A")});
    field(detail, QStringLiteral("ISSTO"), nullptr, QRectF(cols[3].left, 0, cols[3].width, 6), 8, true);
    field(detail, QStringLiteral("DATE"), nullptr, QRectF(cols[4].left, 0, cols[4].width, 6), 8, false,
          QStringLiteral("dd.mm.yyyy"));
    field(detail, QStringLiteral("CUTDIR"), nullptr, QRectF(cols[5].left, 0, cols[5].width, 6), 8, true);
    // An empty cell, inset 0.5 mm in the 6 mm band, for writing the completion date by hand.
    box(detail, QRectF(cols[6].left, 0.5, cols[6].width, 5));
    detail.height = 6;

    // Two empty tables for the blocks the shop used.
    Band& foot = group.footer;
    foot.name = QStringLiteral("GroupFooterBand1");
    const QString heads[4] = {QStringLiteral("Block Number"), QStringLiteral("Length"), QStringLiteral("Width"),
                              QStringLiteral("Height")};
    for (int t = 0; t < 2; ++t) {
        // The two tables split the body with a 6 mm gap. With width 267, w = 129.5: the first
        // spans 0–129.5, the second 135.5–265, and the columns are 51.8, 25.9, 25.9 and 25.9 mm.
        const double x0 = t * (width / 2 + 2);
        const double w = width / 2 - 4;
        const double cw[4] = {w * 0.4, w * 0.2, w * 0.2, w * 0.2};
        double x = x0;
        for (int c = 0; c < 4; ++c) {
            // Five 5.5 mm rows from top 4. The titles below are drawn into the first row, which
            // leaves four empty rows per table.
            for (int r = 0; r < 5; ++r)
                box(foot, QRectF(x, 4 + 5.5 * r, cw[c], 5.5));
            text(foot, heads[c], QRectF(x + 1, 4, cw[c] - 2, 5.5), 8, true, Qt::AlignHCenter);
            x += cw[c];
        }
    }
    // Five rows plus the 4 mm top and 2 mm below: 33.5 mm.
    foot.height = 4 + 5.5 * 5 + 2;

    // The audit lines in the page footer.
    const double auditTop = pageFooter.height;
    // The audit line is placed under whatever height the frame already gave the page footer, and
    // the last line of the constructor grows the footer to hold it.
    text(pageFooter, QStringLiteral("Audit:"), QRectF(0, auditTop, 14, 4), 7, true);
    text(pageFooter, QStringLiteral("Created:"), QRectF(15, auditTop, 14, 4), 7);
    field(pageFooter, QStringLiteral("GSREQUESTCREATE"), &IBOQRequest, QRectF(29, auditTop, 32, 4), 7, false,
          QStringLiteral("dd.mm.yyyy hh:nn"));
    field(pageFooter, QStringLiteral("USERCREATE"), &IBOQRequest, QRectF(61, auditTop, 30, 4), 7);
    text(pageFooter, QStringLiteral("Updated:"), QRectF(95, auditTop, 14, 4), 7);
    field(pageFooter, QStringLiteral("GSREQUESTUPDATE"), &IBOQRequest, QRectF(109, auditTop, 32, 4), 7, false,
          QStringLiteral("dd.mm.yyyy hh:nn"));
    field(pageFooter, QStringLiteral("USERUPDATE"), &IBOQRequest, QRectF(141, auditTop, 30, 4), 7);
    pageFooter.height = auditTop + 4.5;
}

// One dataset feeds the page header, the group header and the detail band. Fields with a null data
// pointer take no dataset of their own.
PickSlipSheet::PickSlipSheet(report::ReportRun& run)
    : Report(run), IBOQSchedule(QStringLiteral("IBOQSchedule"), run)
{
    IBOQSchedule.setSql(kPickSlipSql);
    name = kPickSlipClass;
    data = &IBOQSchedule;
    setupFrame(*this, QStringLiteral("Block Movement Picking Slip"), QStringLiteral("13"),
               {QStringLiteral("1. Dimensions in millimetres, Volume in cubic metres."),
                QStringLiteral("2. Mass in tonnes.")});
    const double width = reports::bodyWidth(*this);

    // The slip's number and title at the right of the page header.
    field(pageHeader, QStringLiteral("LINKTOBPSRHEAD"), nullptr, QRectF(width - 160, 0, 20, 9), 14, true, {},
          Qt::AlignRight);
    field(pageHeader, QStringLiteral("HEADDESC"), nullptr, QRectF(width - 138, 0, 95, 9), 14, true);

    report::Group& group = once(*this);
    Band& head = group.header;
    head.name = QStringLiteral("GroupHeaderBand1");
    // The project and destination come from the current row. Every row of the slip shares the same
    // head, so any row gives the same values.
    text(head, QStringLiteral("Project:"), QRectF(0, 1, 18, 6));
    field(head, QStringLiteral("PROJNO"), nullptr, QRectF(18, 1, 25, 6), 9, true);
    field(head, QStringLiteral("PROJNAME"), nullptr, QRectF(43, 1, 100, 6), 9, true);
    text(head, QStringLiteral("To:"), QRectF(150, 1, 10, 6));
    field(head, QStringLiteral("BTO"), nullptr, QRectF(160, 1, width - 160, 6), 10, true);
    head.height = 8;

    // Columns: title, column, left, width, bold, mask, right-aligned.
    struct Col {
        const char* title;
        const char* column;
        double left, width;
        bool bold;
        const char* mask;
        bool right;
    };
    // Left edges leave gaps of about 1 mm between most columns. RFID takes what remains past 259,
    // so the body must be wider than that.
    const Col cols[11] = {{"BlockNo", "BLOCKNO", 0, 20, true, "", false},
                          {"Length", "BLENGTH", 20, 16, false, "", true},
                          {"Width", "WIDTH", 37, 16, false, "", true},
                          {"Height", "HEIGHT", 54, 16, false, "", true},
                          {"Vol", "VOLUME", 71, 16, true, "0.#00", true},
                          {"WO", "WONO", 90, 18, false, "", false},
                          {"Total Mass", "GROSSMASS", 108, 20, true, "0.000", true},
                          {"Stone Description", "STONEDESC", 131, 45, false, "", false},
                          {"StockCode", "STOCKCODENO", 177, 20, false, "", false},
                          {"From", "BFROM", 198, 60, false, "", false},
                          {"RFID", "RFID", 259, width - 259, false, "", false}};
    // The column titles follow the project line on the first page (under the group heading)
    // and head every later page.
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    // The titles are drawn twice: in the column header at top 0, and in the group header under the
    // project line at top 8. Only the Vol and Total Mass titles are bold.
    for (Band* band : {&columnHeader, &head}) {
        const double top = band == &head ? head.height : 0;
        for (const Col& c : cols)
            text(*band, QLatin1String(c.title), QRectF(c.left, top, c.width, 5), 8,
                 QByteArray(c.column) == "VOLUME" || QByteArray(c.column) == "GROSSMASS",
                 c.right ? Qt::AlignRight : Qt::AlignLeft);
    }
    // The group header grows from 8 to 13.5 to hold its titles. Keeping the column header off the
    // first page stops the titles from printing twice there.
    columnHeader.height = 5.5;
    head.height += columnHeader.height;
    columnHeaderOnFirstPage = false;

    detail.name = QStringLiteral("DetailBand1");
    for (const Col& c : cols) {
        ReportItem& item = field(detail, QLatin1String(c.column), nullptr, QRectF(c.left, 0, c.width, 5), 8, c.bold,
                                 QLatin1String(c.mask), c.right ? Qt::AlignRight : Qt::AlignLeft);
        // Only the source location may grow taller for long text.
        if (QByteArray(c.column) == "BFROM")
            item.autoStretch = true;
    }
    detail.height = 5;

    // Sums under the volume and mass columns.
    Band& foot = group.footer;
    foot.name = QStringLiteral("GroupFooterBand1");
    // Each sum totals its column over the whole sheet under its own column, in bold and
    // right-aligned, and is reset once printed.
    const auto sum = [&foot](const QString& column, const QRectF& rect, const QString& mask) {
        ReportItem item;
        item.kind = report::ItemKind::Aggregate;
        item.name = QStringLiteral("QRExprSum") + column;
        item.column = column;
        item.aggregate = report::AggregateKind::Sum;
        item.rect = rect;
        item.mask = mask;
        item.font = reportFont(8, true);
        item.alignment = Qt::AlignRight | Qt::AlignVCenter;
        item.resetAfterPrint = true;
        foot.add(std::move(item));
    };
    ReportItem rule;
    rule.kind = report::ItemKind::Shape;
    rule.shape = report::ShapeKind::HorizontalLine;
    // The rule runs from 71 to 128, over the Vol column through the end of Total Mass (108+20).
    rule.rect = QRectF(71, 0.5, 57, 0.3);
    foot.add(std::move(rule));
    // cols[4] is VOLUME and cols[6] is GROSSMASS, so each total lines up with its column.
    sum(QStringLiteral("VOLUME"), QRectF(cols[4].left, 1, cols[4].width, 5), QStringLiteral("##0.000"));
    sum(QStringLiteral("GROSSMASS"), QRectF(cols[6].left, 1, cols[6].width, 5), QStringLiteral("###,###,##0.000"));
    foot.height = 7;
}

// The request is opened first. The lines are then bound to the GSREQIND read from that row, not to
// the caller's value, so both datasets always refer to the same request.
std::unique_ptr<SawRequestSheet> sawRequestSheet(report::ReportRun& run, const QVariant& request)
{
    auto sheet = std::make_unique<SawRequestSheet>(run);
    sheet->IBOQRequest.setParam(QStringLiteral("GSREQIND"), request);
    sheet->IBOQRequest.open();
    // The lines follow the request that was read.
    sheet->IBOQReqItems.setParam(QStringLiteral("GSREQIND"), sheet->IBOQRequest.value(QStringLiteral("GSREQIND")));
    sheet->IBOQReqItems.open();
    return sheet;
}

// Binds the slip header to the single dataset and opens it, so the rows are ready before launch.
std::unique_ptr<PickSlipSheet> pickSlipSheet(report::ReportRun& run, const QVariant& slip)
{
    auto sheet = std::make_unique<PickSlipSheet>(run);
    sheet->IBOQSchedule.setParam(QStringLiteral("BPSRHEADIND"), slip);
    sheet->IBOQSchedule.open();
    return sheet;
}

// launchReport receives a factory that builds and opens the sheet on the run it provides, along
// with the shared sheet options and the owner window.
reports::LaunchResult printSawRequestForm(data::Transaction& transaction, const QVariant& request, QWidget* owner)
{
    return reports::launchReport(
        kSawRequestClass, transaction, [&](report::ReportRun& run) { return sawRequestSheet(run, request); }, {},
        sheetOptions(), owner);
}

// Same launch path as the request form, using the picking-slip class and factory.
reports::LaunchResult printPickingSlip(data::Transaction& transaction, const QVariant& slip, QWidget* owner)
{
    return reports::launchReport(
        kPickSlipClass, transaction, [&](report::ReportRun& run) { return pickSlipSheet(run, slip); }, {},
        sheetOptions(), owner);
}

}  // namespace quarvo::reports
