/*
 * Builds the stock and inventory report layouts on the shared report frame, each over a SQL
 * statement held in the report's own query. A constructor sets the statement, adds any calculated
 * TVOL column, lays out the frame and column titles with buildFrame, points data at the query,
 * then adds groups, detail fields and summary totals through the local helpers. Detail items are
 * named after their data column, so later steps and the set-up functions find them by that name.
 * The stock-code and audit reports take a statement with no WHERE or ORDER BY; a set-up function
 * must append those lines, and any warehouse filter, and then open the query.
 */
#include "reports/stock/StockReports.h"

#include "core/globals/TransactionTypes.h"
#include "reports/frame/ReportFrame.h"

namespace quarvo::reports {

namespace {

// The statements, as the reports run them (commands may append lines).
const QString kStockCodesSql = QStringLiteral(
    R"sql(SELECT STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEGROUP, LINKTOSTONEDESC, LINKTOSTOCKTYPE,
                 (SELECT STOCKTYPE FROM TBLSTOCKTYPE
                     WHERE TBLSTOCKTYPE.STOCKTYPEIND=TBLSTOCKCODE.LINKTOSTOCKTYPE) AS LUSTOCKTYPE,
                 (SELECT STONEDESC FROM TBLSTONEDESC
                     WHERE TBLSTONEDESC.STONEDESCIND=TBLSTOCKCODE.LINKTOSTONEDESC) AS LUSTONEDESC,
                 (SELECT STONEGROUP FROM TBLSTONEGROUP
                     WHERE TBLSTONEGROUP.STONEGROUPIND=TBLSTOCKCODE.LINKTOSTONEGROUP) AS LUSTONEGROUP
          FROM TBLSTOCKCODE
          WHERE MIMSPRICE>0
          order by 9, 8, 7)sql");

// Blocks still in stock (STAGATT 'N'), by block number. Sizes are in millimetres, so dividing each
// by 1000 gives cubic metres: 3000 × 2000 × 1500 gives VOLUME 9.000, and GROSSMASS is that times
// 2.5, which is 22.500. The R columns give the residual size the same way, and RFID keeps five
// characters from the twelfth on, or an empty string when the tag is null.
const QString kBlocksSql = QStringLiteral(
    R"sql(SELECT BLOCKIND, BARCODENO, BLOCKNO, LINKTOSTOCKCODE,
                 (SELECT STOCKCODENO FROM TBLSTOCKCODE
                     WHERE TBLSTOCKCODE.STOCKCODEIND=TBLBLOCK.LINKTOSTOCKCODE) AS STOCKCODENO, "LENGTH", WIDTH,
                 HEIGHT, CAST(F_FIXEDPOINT("LENGTH"/1000*WIDTH/1000*HEIGHT/1000,3) AS DECIMAL(18,3))AS VOLUME,
                 CAST(F_FIXEDPOINT("LENGTH"/1000*WIDTH/1000*HEIGHT/1000*2.5,3) AS DECIMAL(18,3))AS GROSSMASS,
                 CAST(F_FIXEDPOINT(RLENGTH/1000*RWIDTH/1000*RHEIGHT/1000,3) AS DECIMAL(18,3))AS RVOLUME,
                 CAST(F_FIXEDPOINT(RLENGTH/1000*RWIDTH/1000*RHEIGHT/1000*2.5,3) AS DECIMAL(18,3))AS RGROSSMASS,
                 LINKTOAREA, (SELECT AREA FROM TBLAREA WHERE TBLAREA.AREAIND=TBLBLOCK.LINKTOAREA) AS AREA,
                 (SELECT W.WAREHOUSE FROM TBLWAREHOUSE W JOIN TBLAREA A ON A.LINKTOWAREHOUSE=W.WAREHOUSEIND
                     WHERE A.AREAIND=TBLBLOCK.LINKTOAREA) AS WAREHOUSE, OLENGTH, OHEIGHT, OWIDTH, LIFT, COMMENTS,
                 PARTIALVOL, STAGATT, LOCROW, LOCPOS, LOCHT, BLOCKCREATE, BLOCKUPDATE, BLOCKACTIVE, USERCREATE,
                 USERUPDATE, LOGACTIVE, RLENGTH, RWIDTH, RHEIGHT, TRANINDB, TRANINDS,
                 SUBSTRING(CAST(COALESCE(RFID,'')AS VARCHAR(25)) FROM 12 FOR 5) AS RFID
          FROM TBLBLOCK
          WHERE STAGATT='N'
          ORDER BY BLOCKNO)sql");

// The same block columns plus DISPLAYFIELD, the code, stone description, group and stock type
// joined by commas from STOCKCODE, which the group header prints. The statement ends at FROM, so
// setUpStockCodeInventory or setUpStockCodeAuditSummary must append the WHERE and ORDER BY; ORDER
// BY 5 there is STOCKCODENO, the column the groups break on.
const QString kBlocksStockCodeSql = QStringLiteral(
    R"sql(SELECT BLOCKIND, BARCODENO, BLOCKNO, LINKTOSTOCKCODE,
                 (SELECT STOCKCODENO FROM TBLSTOCKCODE
                     WHERE TBLSTOCKCODE.STOCKCODEIND=TBLBLOCK.LINKTOSTOCKCODE) AS STOCKCODENO,
                 (SELECT STOCKCODENO||', '||LUSTONEDESC||', '||LUSTONEGROUP||', '||LUSTOCKTYPE FROM STOCKCODE
                     WHERE TBLBLOCK.LINKTOSTOCKCODE=STOCKCODE.STOCKCODEIND) AS DISPLAYFIELD, "LENGTH", WIDTH, HEIGHT,
                 CAST(F_FIXEDPOINT("LENGTH"/1000*WIDTH/1000*HEIGHT/1000,3) AS DECIMAL(18,3))AS VOLUME,
                 CAST(F_FIXEDPOINT("LENGTH"/1000*WIDTH/1000*HEIGHT/1000*2.5,3) AS DECIMAL(18,3))AS GROSSMASS,
                 CAST(F_FIXEDPOINT(RLENGTH/1000*RWIDTH/1000*RHEIGHT/1000,3) AS DECIMAL(18,3))AS RVOLUME,
                 CAST(F_FIXEDPOINT(RLENGTH/1000*RWIDTH/1000*RHEIGHT/1000*2.5,3) AS DECIMAL(18,3))AS RGROSSMASS,
                 LINKTOAREA, (SELECT AREA FROM TBLAREA WHERE TBLAREA.AREAIND=TBLBLOCK.LINKTOAREA) AS AREA,
                 (SELECT W.WAREHOUSE FROM TBLWAREHOUSE W JOIN TBLAREA A ON A.LINKTOWAREHOUSE=W.WAREHOUSEIND
                     WHERE A.AREAIND=TBLBLOCK.LINKTOAREA) AS WAREHOUSE, OLENGTH, OHEIGHT, OWIDTH, LIFT, COMMENTS,
                 PARTIALVOL, STAGATT, LOCROW, LOCPOS, LOCHT, BLOCKCREATE, BLOCKUPDATE, BLOCKACTIVE, USERCREATE,
                 USERUPDATE, LOGACTIVE, RLENGTH, RWIDTH, RHEIGHT, TRANINDB, TRANINDS,
                 SUBSTRING(CAST(COALESCE(RFID,'')AS VARCHAR(25)) FROM 12 FOR 5) RFID
          FROM TBLBLOCK)sql");

// The blocks of one batch from TBLADDPSTONE, bound to :LINKTOREFDOC, with the batch reference and
// date for the page header. It has no residual sizes or PARTIALVOL, so its report neither swaps
// sizes nor lets TVOL use a residual volume, and RFID is the whole tag. Column 7 in the ORDER BY
// is LINKTOSTOCKCODE, which keeps each stock code's rows together for its group.
const QString kBlocksAddSStockCodeSql = QStringLiteral(
    R"sql(SELECT ID, LINKTOREFDOC,
                 (SELECT REFDOCREF FROM TBLADDPSREFDOC
                     WHERE TBLADDPSTONE.LINKTOREFDOC=TBLADDPSREFDOC.REFDOCIND) AS REFDOCREF,
                 (SELECT REFDOCDATE FROM TBLADDPSREFDOC
                     WHERE TBLADDPSTONE.LINKTOREFDOC=TBLADDPSREFDOC.REFDOCIND) AS REFDOCDATE, BARCODENO, BLOCKNO,
                 LINKTOSTOCKCODE,
                 (SELECT STOCKCODENO FROM TBLSTOCKCODE
                     WHERE TBLSTOCKCODE.STOCKCODEIND=TBLADDPSTONE.LINKTOSTOCKCODE) AS STOCKCODENO,
                 (SELECT STOCKCODENO||', '||LUSTONEDESC||', '||LUSTONEGROUP||', '||LUSTOCKTYPE FROM STOCKCODE
                     WHERE TBLADDPSTONE.LINKTOSTOCKCODE=STOCKCODE.STOCKCODEIND) AS DISPLAYFIELD, "LENGTH", WIDTH,
                 HEIGHT, CAST(F_FIXEDPOINT("LENGTH"/1000*WIDTH/1000*HEIGHT/1000,3) AS DECIMAL(18,3))AS VOLUME,
                 CAST(F_FIXEDPOINT("LENGTH"/1000*WIDTH/1000*HEIGHT/1000*2.5,3) AS DECIMAL(18,3))AS GROSSMASS,
                 LINKTOAREA, (SELECT AREA FROM TBLAREA WHERE TBLAREA.AREAIND=TBLADDPSTONE.LINKTOAREA) AS AREA,
                 (SELECT W.WAREHOUSE FROM TBLWAREHOUSE W JOIN TBLAREA A ON A.LINKTOWAREHOUSE=W.WAREHOUSEIND
                     WHERE A.AREAIND=TBLADDPSTONE.LINKTOAREA) AS WAREHOUSE, OLENGTH, OHEIGHT, OWIDTH, LIFT, COMMENTS,
                 LOCROW, LOCPOS, LOCHT, PSTONECREATE, PSTONEUPDATE, USERCREATE, USERUPDATE, RFID
          FROM TBLADDPSTONE
          WHERE LINKTOREFDOC=:LINKTOREFDOC
          ORDER BY 7, BARCODENO)sql");

// The audit statement adds the original and residual sizes with their volumes, AUDIT and SCANDATE,
// a count of the block's slabs and MAXTRANS, the highest TYPENO among its transactions. Like
// kBlocksStockCodeSql it ends at FROM; setUpAuditAnomalies or setUpAuditOutstanding appends the
// rest, and its column 5 is also STOCKCODENO.
const QString kBlocksAuditStockCodeSql = QStringLiteral(
    R"sql(SELECT BLOCKIND, BARCODENO, BLOCKNO, LINKTOSTOCKCODE,
                 (SELECT STOCKCODENO FROM TBLSTOCKCODE
                     WHERE TBLSTOCKCODE.STOCKCODEIND=TBLBLOCK.LINKTOSTOCKCODE) AS STOCKCODENO,
                 (SELECT LINKTOSTONEDESC FROM TBLSTOCKCODE
                     WHERE TBLSTOCKCODE.STOCKCODEIND=TBLBLOCK.LINKTOSTOCKCODE) AS STONEDESCIND,
                 (SELECT STOCKCODENO||', '||LUSTONEDESC||', '||LUSTONEGROUP||', '||LUSTOCKTYPE FROM STOCKCODE
                     WHERE TBLBLOCK.LINKTOSTOCKCODE=STOCKCODE.STOCKCODEIND) AS DISPLAYFIELD, "LENGTH", WIDTH, HEIGHT,
                 CAST(F_FIXEDPOINT("LENGTH"/1000*WIDTH/1000*HEIGHT/1000,3)AS DECIMAL(18,3))AS VOLUME,
                 CAST(F_FIXEDPOINT("LENGTH"/1000*WIDTH/1000*HEIGHT/1000*2.5,3)AS DECIMAL(18,3))AS GROSSMASS,
                 LINKTOAREA, (SELECT AREA FROM TBLAREA WHERE TBLAREA.AREAIND=TBLBLOCK.LINKTOAREA) AS AREA,
                 (SELECT W.WAREHOUSE FROM TBLWAREHOUSE W JOIN TBLAREA A ON A.LINKTOWAREHOUSE=W.WAREHOUSEIND
                     WHERE A.AREAIND=TBLBLOCK.LINKTOAREA) AS WAREHOUSE, OLENGTH, OHEIGHT, OWIDTH,
                 CAST(F_FIXEDPOINT(OLENGTH/1000*OWIDTH/1000*OHEIGHT/1000,3)AS DECIMAL(18,3))AS OVOLUME,
                 CAST(F_FIXEDPOINT(OLENGTH/1000*OWIDTH/1000*OHEIGHT/1000*2.5,3)AS DECIMAL(18,3))AS OGROSSMASS,
                 RLENGTH, RHEIGHT, RWIDTH,
                 CAST(F_FIXEDPOINT(RLENGTH/1000*RWIDTH/1000*RHEIGHT/1000,3)AS DECIMAL(18,3))AS RVOLUME,
                 CAST(F_FIXEDPOINT(RLENGTH/1000*RWIDTH/1000*RHEIGHT/1000*2.5,3)AS DECIMAL(18,3))AS RGROSSMASS, LIFT,
                 COMMENTS, PARTIALVOL, STAGATT, LOCROW, LOCPOS, LOCHT, BLOCKCREATE, BLOCKUPDATE, USERCREATE,
                 USERUPDATE, BLOCKACTIVE, LOGACTIVE, SCANDATE, AUDIT,
                 (SELECT COUNT(*) FROM TBLSLAB WHERE TBLSLAB.linktoblock=tblblock.blockind) SLABS,
                 (SELECT MAX(TYPENO) FROM TBLTRANSACTIONTYPE, TBLTRANSACTIONBLOCK
                     WHERE TBLTRANSACTIONBLOCK.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND
                     AND TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCK.BLOCKIND) MAXTRANS,
                 SUBSTRING(CAST(COALESCE(RFID,'')AS VARCHAR(25)) FROM 12 FOR 5) RFID
          FROM TBLBLOCK)sql");

// Stock slabs (STOCKSLAB 'Y') by slab number, with the same volume and mass arithmetic as the
// blocks.
const QString kOrphSlabsSql = QStringLiteral(
    R"sql(SELECT SLABIND, SLABNO, SMALLSLABNO, LINKTOSTOCKCODE,
                 (SELECT STOCKCODENO FROM TBLSTOCKCODE
                     WHERE TBLSTOCKCODE.STOCKCODEIND=TBLSLAB.LINKTOSTOCKCODE) AS STOCKCODENO, "LENGTH", HEIGHT, WIDTH,
                 CAST(F_FIXEDPOINT("LENGTH"/1000*WIDTH/1000*HEIGHT/1000,3) AS DECIMAL(18,3))AS VOLUME,
                 CAST(F_FIXEDPOINT("LENGTH"/1000*WIDTH/1000*HEIGHT/1000*2.5,3) AS DECIMAL(18,3))AS GROSSMASS, COMMENT,
                 LINKTOAREA, (SELECT AREA FROM TBLAREA WHERE TBLAREA.AREAIND=TBLSLAB.LINKTOAREA) AS AREA,
                 (SELECT W.WAREHOUSE FROM TBLWAREHOUSE W JOIN TBLAREA A ON A.LINKTOWAREHOUSE=W.WAREHOUSEIND
                     WHERE A.AREAIND=TBLSLAB.LINKTOAREA) AS WAREHOUSE, LINKTOBLOCK, LINKTOWO, LINKTOJOBSCHED,
                 LINKTOPREVSLAB, PARTIALVOL, STAGATT, LOCROW, LOCPOS, LOCHT, SLABCREATE, SLABUPDATE, STOCKSLAB,
                 SLABACTIVE, LOGACTIVE, USERCREATE, USERUPDATE, TRANINDB, TRANINDS, TRANINDI
          FROM TBLSLAB
          WHERE STOCKSLAB='Y'
          ORDER BY SLABNO)sql");

// Stock items (STOCKITEM 'Y') by item number, the rows the offcuts report lists.
const QString kOffcutsSql = QStringLiteral(
    R"sql(SELECT ITEMIND, BARCODENO, ITEMNO, SMALLITEMNO, LINKTOSTOCKCODE,
                 (SELECT STOCKCODENO FROM TBLSTOCKCODE
                     WHERE TBLSTOCKCODE.STOCKCODEIND=TBLITEM.LINKTOSTOCKCODE) AS STOCKCODENO, "LENGTH", HEIGHT, WIDTH,
                 CAST(F_FIXEDPOINT("LENGTH"/1000*WIDTH/1000*HEIGHT/1000,3) AS DECIMAL(18,3))AS VOLUME,
                 CAST(F_FIXEDPOINT("LENGTH"/1000*WIDTH/1000*HEIGHT/1000*2.5,3) AS DECIMAL(18,3))AS GROSSMASS,
                 LINKTOAREA, (SELECT AREA FROM TBLAREA WHERE TBLAREA.AREAIND=TBLITEM.LINKTOAREA) AS AREA,
                 (SELECT W.WAREHOUSE FROM TBLWAREHOUSE W JOIN TBLAREA A ON A.LINKTOWAREHOUSE=W.WAREHOUSEIND
                     WHERE A.AREAIND=TBLITEM.LINKTOAREA) AS WAREHOUSE, LINKTOSLAB, LINKTOWO, LINKTOJOBSCHED, UNITNAME,
                 TEMPLINK, ITEMCREATE, ITEMUPDATE, ITEMACTIVE, STOCKITEM, USERCREATE, USERUPDATE, TRANINDS, TRANINDI
          FROM TBLITEM
          WHERE STOCKITEM='Y'
          ORDER BY ITEMNO)sql");

// Notes handed to buildFrame; note 2 matches the grey background residualRule puts on part-block
// sizes.
const QString kNote1 = QStringLiteral("1. Dimensions in millimetres, Volume in cubic metres.");
const QString kNote2 = QStringLiteral("2. Dimensions in grey relate to residual blocks");
// The audit report passes this twice, as notes 3 and 4, and the set-up functions and
// appendWarehouse then replace their text.
const QString kWarehouseNote = QStringLiteral("3. Warehouse Filter");
// The same subquery as the MAXTRANS column, repeated so the appended WHERE lines can compare a
// block's highest transaction type with core::PROCESSED_TYPENO.
const QString kProcessed =
    QStringLiteral("(SELECT MAX(TYPENO) FROM TBLTRANSACTIONTYPE, TBLTRANSACTIONBLOCK WHERE "
                   "TBLTRANSACTIONBLOCK.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND "
                   "TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCK.BLOCKIND)");

// Height of one printed row, used for every field, label and aggregate rectangle and as the base
// of the band heights.
constexpr double kRow = 4.5;
constexpr double kFontSize = 7.5;

// A column of a listing: title, data column, place, alignment and mask.
struct Column {
    Column(QString title, QString column, double left, double width, bool right = false, QString mask = {})
        : title(std::move(title)), column(std::move(column)), left(left), width(width), right(right), mask(std::move(mask))
    {
    }
    QString title;
    QString column;
    // Horizontal position and width of the cell, in the units of the band rectangles; titles and
    // fields share them so they line up.
    double left;
    double width;
    // True aligns both the title and the field to the right, as the size and volume columns do.
    bool right;
    // Format mask handed to Band::field; empty for the text columns.
    QString mask;
};

// Turns the columns into the frame's title row, keeping each column's left, width and alignment so
// titles sit over the detail fields.
QVector<FrameColumn> titles(const QVector<Column>& columns)
{
    QVector<FrameColumn> list;
    for (const Column& c : columns)
        list.append({c.title, c.left, c.width, c.right ? Qt::AlignRight : Qt::AlignLeft});
    return list;
}

// Adds a data field for a column in the band, kRow high at offset top. The name is set to the
// column so Band::item and Report::item find it later, as residualRule and the constructors do by
// LENGTH, RFID or LUSTOCKTYPE.
report::ReportItem& field(report::Band& band, const Column& c, double top = 0)
{
    report::ReportItem& item = band.field(c.column, QRectF(c.left, top, c.width, kRow), c.mask);
    item.name = c.column;
    item.font = reportFont(kFontSize);
    item.alignment = (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    return item;
}

// Adds a fixed label one row high; bold and right set weight and alignment, and top shifts it down
// inside the band.
report::ReportItem& label(report::Band& band, const QString& text, double left, double width, bool bold = false,
                          bool right = false, double top = 0)
{
    report::ReportItem& item = band.label(text, QRectF(left, top, width, kRow));
    item.font = reportFont(kFontSize, bold);
    item.alignment = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    return item;
}

// Adds a bold, right-aligned aggregate of one column. Group footers pass resetAfterPrint true so
// each stock code starts its count and sum from zero; the summary passes false so it totals the
// whole report.
report::ReportItem& aggregate(report::Band& band, report::AggregateKind kind, const QString& column, double left,
                              double width, const QString& mask, bool resetAfterPrint)
{
    report::ReportItem item;
    item.kind = report::ItemKind::Aggregate;
    item.aggregate = kind;
    item.column = column;
    item.rect = QRectF(left, 0, width, kRow);
    item.mask = mask;
    item.font = reportFont(kFontSize, true);
    item.alignment = Qt::AlignRight | Qt::AlignVCenter;
    item.resetAfterPrint = resetAfterPrint;
    return band.add(std::move(item));
}

// Draws a thin horizontal line at the top of the band, from the left edge to width, above the
// totals that follow.
void ruleOnTop(report::Band& band, double width)
{
    report::ReportItem rule;
    rule.kind = report::ItemKind::Shape;
    rule.shape = report::ShapeKind::HorizontalLine;
    rule.rect = QRectF(0, 0, width, 0.4);
    band.add(std::move(rule));
}

// Masses print with three decimals, as the volumes beside them do.
const QString kMassMask = QStringLiteral("0.000");

// The block listing's columns; the stock-code column only in the detail report.
QVector<Column> blockColumns(bool withStockCode)
{
    // Vol prints with mask 0.#00 and mass with kMassMask; the stock-code column at 168 is added
    // only for the ungrouped detail report, as the grouped reports show the code in their headers.
    QVector<Column> c{
        {QStringLiteral("No"), QStringLiteral("BLOCKNO"), 0, 16},
        {QStringLiteral("RFID"), QStringLiteral("RFID"), 17, 14},
        {QStringLiteral("Len"), QStringLiteral("LENGTH"), 31, 13, true},
        {QStringLiteral("Width"), QStringLiteral("WIDTH"), 45, 13, true},
        {QStringLiteral("Hght"), QStringLiteral("HEIGHT"), 59, 13, true},
        {QStringLiteral("Vol"), QStringLiteral("VOLUME"), 73, 15, true, QStringLiteral("0.#00")},
        {QStringLiteral("Mass"), QStringLiteral("GROSSMASS"), 89, 15, true, kMassMask},
        {QStringLiteral("Warehouse"), QStringLiteral("WAREHOUSE"), 108, 34},
        {QStringLiteral("Area"), QStringLiteral("AREA"), 143, 24},
    };
    if (withStockCode)
        c.append({QStringLiteral("Stockcode"), QStringLiteral("STOCKCODENO"), 168, 22});
    return c;
}

// The residual rule on the five size columns of a block listing.
void residualRule(report::Report& r, report::ReportQuery& q)
{
    // The two lists pair by index, whole[i] being swapped for residual[i], so both must keep the
    // same order.
    static const QStringList whole{QStringLiteral("LENGTH"), QStringLiteral("WIDTH"), QStringLiteral("HEIGHT"),
                                   QStringLiteral("VOLUME"), QStringLiteral("GROSSMASS")};
    static const QStringList residual{QStringLiteral("RLENGTH"), QStringLiteral("RWIDTH"), QStringLiteral("RHEIGHT"),
                                      QStringLiteral("RVOLUME"), QStringLiteral("RGROSSMASS")};
    // The pointers are looked up once here, so detailRows must already have added fields named
    // after these five columns.
    QVector<report::ReportItem*> sizes;
    for (const QString& name : whole)
        sizes.append(r.detail.item(name));
    // Runs before each detail row prints and reads PARTIALVOL from the current row of q, which is
    // captured by reference and so must outlive the report's printing. For PARTIALVOL 3 the five
    // fields switch to RLENGTH through RGROSSMASS on silver; for 1 or null they go back to the
    // whole sizes on white, which is needed because the same items serve every row and would
    // otherwise keep the previous row's setting.
    r.detail.beforePrint = [sizes, &q] {
        const bool part = isPartBlock(q.value(QStringLiteral("PARTIALVOL")));
        for (int i = 0; i < sizes.size(); ++i) {
            sizes[i]->column = part ? residual[i] : whole[i];
            sizes[i]->background = part ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white);
        }
        return true;
    };
}

// TVOL: the volume the totals add up.
void totalVolume(report::ReportQuery& q, bool residualCounts)
{
    // Adds TVOL per row: RVOLUME for a part block when residualCounts is set, otherwise VOLUME, as
    // a double. With PARTIALVOL 2, VOLUME 9.000 and RVOLUME 4.500, TVOL is 4.5 with residualCounts
    // and 9.0 without. The group footers and summaries sum TVOL.
    q.addCalculated(QStringLiteral("TVOL"), [residualCounts](const report::ReportQuery& row) {
        const bool part = residualCounts && isPartBlock(row.value(QStringLiteral("PARTIALVOL")));
        return QVariant(row.value(part ? QStringLiteral("RVOLUME") : QStringLiteral("VOLUME")).toDouble());
    });
}

// Names the detail band and gives it one field per column, all on a single row.
void detailRows(report::Report& r, const QVector<Column>& columns)
{
    r.detail.name = QStringLiteral("QRBandDetail");
    r.detail.height = kRow;
    for (const Column& c : columns)
        field(r.detail, c);
}

// Group per stock code: DISPLAYFIELD above, count and volume with DISPLAYFIELD below.
void stockCodeGroups(report::Report& r, double width)
{
    // Groups on STOCKCODENO, so the statement must be ordered by stock code, or a code would open
    // a new group each time it reappears.
    report::Group& g = r.addGroup(QStringLiteral("STOCKCODENO"));
    g.name = QStringLiteral("QRGroupStockCode");
    g.header.name = QStringLiteral("QRGroupHeader");
    g.header.height = kRow + 1.5;
    // The header label becomes a data field on DISPLAYFIELD through items().back(), the label just
    // added; it sits 1 below the band top.
    label(g.header, QString(), 0, width, true, false, 1).kind = report::ItemKind::DataField;
    g.header.items().back()->column = QStringLiteral("DISPLAYFIELD");
    g.header.items().back()->name = QStringLiteral("QRDBTextDisplay");
    g.footer.name = QStringLiteral("QRGroupFooter");
    g.footer.height = kRow + 2;
    // The footer rule spans 104, over the columns from number to mass.
    ruleOnTop(g.footer, 104);
    // Count of rows in the group, reset after each footer prints.
    aggregate(g.footer, report::AggregateKind::Count, QString(), 0, 16, QStringLiteral("###,###,##0"), true).name =
        QStringLiteral("QRExprGroupCount");
    label(g.footer, QStringLiteral("In No"), 17, 14);
    label(g.footer, QStringLiteral("Volume"), 45, 27, false, true);
    // Sum of TVOL for the group, so residual volumes count wherever totalVolume allowed them.
    aggregate(g.footer, report::AggregateKind::Sum, QStringLiteral("TVOL"), 73, 15, QStringLiteral("###,###,##0.000"),
              true)
        .name = QStringLiteral("QRExprGroupVolume");
    label(g.footer, QStringLiteral("m3"), 89, 8);
    // DISPLAYFIELD again at the right of the footer, from 108 to the body width; named QRDBText1
    // so setUpStockCodeAuditSummary can hide it.
    report::ReportItem& again = label(g.footer, QString(), 108, width - 108);
    again.kind = report::ItemKind::DataField;
    again.column = QStringLiteral("DISPLAYFIELD");
    again.name = QStringLiteral("QRDBText1");
}

// The summary: count, "In No", the caption, the volume and "m3".
void volumeSummary(report::Report& r, const QString& caption, const QString& column, bool withCount)
{
    // The summary is laid out like the group footer but never resets; withCount adds the count and
    // In No at the left.
    r.summary.name = QStringLiteral("QRBandSummary");
    r.summary.height = kRow + 2;
    ruleOnTop(r.summary, 104);
    if (withCount) {
        aggregate(r.summary, report::AggregateKind::Count, QString(), 0, 16, QStringLiteral("###,###,##0"), false).name =
            QStringLiteral("QRExprCount");
        label(r.summary, QStringLiteral("In No"), 17, 14, true);
    }
    label(r.summary, caption, 31, 41, true, true);
    aggregate(r.summary, report::AggregateKind::Sum, column, 73, 15, QStringLiteral("###,###,##0.000"), false).name =
        QStringLiteral("QRExprVolume");
    label(r.summary, QStringLiteral("m3"), 89, 8, true);
}

void appendWarehouse(report::ReportQuery& q, report::Report& r, bool filterWarehouse, int warehouse)
{
    // QRLabel19 is the name TRptBlocksAuditStockCode gives its fourth note, so this serves that
    // report. The AND line extends a WHERE the caller has already appended and must come before
    // the ORDER BY line.
    report::ReportItem* note = r.item(QStringLiteral("QRLabel19"));
    if (filterWarehouse) {
        q.addLine(QStringLiteral("AND LINKTOAREA IN (SELECT AREAIND FROM TBLAREA WHERE TBLAREA.LINKTOWAREHOUSE=:LINKTOWAREHOUSE)"));
        q.setParam(QStringLiteral("LINKTOWAREHOUSE"), warehouse);
        // With the filter off the note is emptied, so the repeated Warehouse Filter text does not
        // print.
        note->text = QStringLiteral("4. Warehouse Filter is ON");
    } else {
        note->text.clear();
    }
}

}  // namespace

// Null counts as whole; otherwise toInt of 2 or more marks a part block, so 0 and 1 are whole and
// 2 or 3 are part.
bool isPartBlock(const QVariant& partialVol)
{
    return !partialVol.isNull() && partialVol.toInt() >= 2;
}

// The query member is built with the run before the body, so the statement can be set on it and
// data pointed at it.
TRptStockCodes::TRptStockCodes(report::ReportRun& run) : Report(run), IBOQuery2(QStringLiteral("IBOQuery2"), run)
{
    name = QStringLiteral("TRptStockCodes");
    IBOQuery2.setSql(kStockCodesSql);
    // The first two columns have no title; the price uses a mask with thousands separators.
    const QVector<Column> columns{
        {QString(), QStringLiteral("STOCKCODENO"), 0, 20},
        {QString(), QStringLiteral("LUSTONEGROUP"), 21, 45},
        {QStringLiteral("Description"), QStringLiteral("LUSTONEDESC"), 67, 70},
        {QStringLiteral("Stock Type"), QStringLiteral("LUSTOCKTYPE"), 138, 40},
        {QStringLiteral("Quarvo Price"), QStringLiteral("MIMSPRICE"), 179, 28, true, QStringLiteral("###,###,###")},
    };
    // Landscape, with an extra Notes title at 212 after the five columns.
    FrameSpec spec{QStringLiteral("Stock Codes and Pricing"), QStringLiteral("Stockcode Listing"), QStringLiteral("06"),
                   QPageLayout::Landscape, {}, titles(columns), 5, QStringLiteral("Grouped by stone group/description")};
    spec.columns.append({QStringLiteral("Notes"), 212, 65, Qt::AlignLeft});
    buildFrame(*this, spec);
    data = &IBOQuery2;
    // bodyWidth is read after buildFrame has set up the page.
    const double width = bodyWidth(*this);

    // Two nested groups, stone group then stone description, kept in order by ORDER BY 9, 8, 7 in
    // kStockCodesSql (LUSTONEGROUP, LUSTONEDESC, LUSTOCKTYPE); the description group only adds a
    // 1.5 gap.
    report::Group& group = addGroup(QStringLiteral("LUSTONEGROUP"));
    group.name = QStringLiteral("QRGroupStoneGroup");
    group.header.height = kRow + 2;
    label(group.header, QStringLiteral("Stock Group:"), 0, 25, true, false, 1);
    report::ReportItem& groupName = label(group.header, QString(), 26, 80, true, false, 1);
    groupName.kind = report::ItemKind::DataField;
    groupName.column = QStringLiteral("LUSTONEGROUP");
    group.footer.height = 3;
    ruleOnTop(group.footer, width);
    report::Group& desc = addGroup(QStringLiteral("LUSTONEDESC"));
    desc.name = QStringLiteral("QRGroupStoneDesc");
    desc.header.height = 1.5;

    detailRows(*this, columns);
    detail.item(QStringLiteral("LUSTOCKTYPE"))->onPrint = report::blankWhen({QStringLiteral("N/A")});
    report::ReportItem notes;
    notes.kind = report::ItemKind::Shape;
    notes.shape = report::ShapeKind::HorizontalLine;
    notes.rect = QRectF(212, kRow - 0.5, width - 212, 0.2);
    notes.color = Qt::gray;
    detail.add(std::move(notes));
}

TRptBlocks::TRptBlocks(report::ReportRun& run) : Report(run), IBOQEstimate(QStringLiteral("IBOQEstimate"), run)
{
    name = QStringLiteral("TRptBlocks");
    IBOQEstimate.setSql(kBlocksSql);
    // True lets a part block's residual volume into the totals, matching the residual sizes
    // residualRule prints.
    totalVolume(IBOQEstimate, true);
    const QVector<Column> columns = blockColumns(true);
    buildFrame(*this, {QStringLiteral("Blocks in Stock Detail"), QStringLiteral("Blocks in Stock"), QStringLiteral("18"),
                       QPageLayout::Portrait, {kNote1, kNote2}, titles(columns), 5, {}});
    data = &IBOQEstimate;
    detailRows(*this, columns);
    residualRule(*this, IBOQEstimate);
    volumeSummary(*this, QStringLiteral("Total Volume in Stock"), QStringLiteral("TVOL"), true);
}

TRptBlocksStockCode::TRptBlocksStockCode(report::ReportRun& run)
    : Report(run), IBOQEstimate(QStringLiteral("IBOQEstimate"), run)
{
    name = QStringLiteral("TRptBlocksStockCode");
    IBOQEstimate.setSql(kBlocksStockCodeSql);
    totalVolume(IBOQEstimate, true);
    const QVector<Column> columns = blockColumns(false);
    buildFrame(*this, {QStringLiteral("Blocks in Stock Summary"), QStringLiteral("Blocks in Stock Summary"),
                       QStringLiteral("19"), QPageLayout::Portrait, {kNote1, kNote2}, titles(columns), 5, {}});
    data = &IBOQEstimate;
    // The groups get the body width for their header and footer labels.
    stockCodeGroups(*this, bodyWidth(*this));
    detailRows(*this, columns);
    residualRule(*this, IBOQEstimate);
    volumeSummary(*this, QStringLiteral("Total Volume"), QStringLiteral("TVOL"), true);
}

TRptBlocksAddSStockCode::TRptBlocksAddSStockCode(report::ReportRun& run)
    : Report(run), IBOQEstimate(QStringLiteral("IBOQEstimate"), run)
{
    name = QStringLiteral("TRptBlocksAddSStockCode");
    IBOQEstimate.setSql(kBlocksAddSStockCodeSql);
    // False because this statement has no PARTIALVOL or RVOLUME; no residualRule is set up here
    // for the same reason.
    totalVolume(IBOQEstimate, false);
    const QVector<Column> columns = blockColumns(false);
    // The return value is kept as below so the items at and under it can be moved down.
    const double below = buildFrame(*this, {QStringLiteral("Add Stone Batch Report"), QStringLiteral("Add New Stone Batch"),
                                            QStringLiteral("31"), QPageLayout::Portrait, {kNote1}, titles(columns), 5, {}});
    data = &IBOQEstimate;
    // The batch number and reference beside the heading, the date under the reference.
    report::ReportItem* heading = item(QStringLiteral("QRLabel7"));
    // Narrowing the heading to 62 leaves room for the batch field at 63 and the reference at 84.
    heading->rect.setWidth(62);
    report::ReportItem& batch = pageHeader.field(QStringLiteral("LINKTOREFDOC"), QRectF(63, 0, 20, 8));
    batch.name = QStringLiteral("LINKTOREFDOC");
    batch.font = reportFont(14, true);
    batch.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    report::ReportItem& ref = pageHeader.field(QStringLiteral("REFDOCREF"), QRectF(84, 0, 40, 8));
    ref.name = QStringLiteral("REFDOCREF");
    ref.font = reportFont(14, true);
    ref.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    report::ReportItem& date = pageHeader.field(QStringLiteral("REFDOCDATE"), QRectF(84, 8, 40, 4), QStringLiteral("dd.mm.yyyy"));
    date.name = QStringLiteral("REFDOCDATE");
    date.font = reportFont(8);
    date.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The column titles move down under the date.
    for (const auto& i : pageHeader.items())
        if (i->rect.top() >= below - 1e-6)
            i->rect.translate(0, 3.5);
    // The band grows by the same 3.5 the items moved, so the titles stay inside it; the 1e-6 in
    // the test allows for rounding in the stored tops.
    pageHeader.height += 3.5;
    stockCodeGroups(*this, bodyWidth(*this));
    detailRows(*this, columns);
    // The full tag on a second line under the block number.
    detail.height = 2 * kRow;
    // Placed at top kRow, the second row, 60 wide for the whole tag. It is named QRDBTextRFIDFull
    // rather than after its column, so detail.item of RFID below still finds the short first-row
    // field.
    report::ReportItem& tag = detail.field(QStringLiteral("RFID"), QRectF(0, kRow, 60, kRow));
    tag.name = QStringLiteral("QRDBTextRFIDFull");
    tag.font = reportFont(6.5);
    tag.color = Qt::darkGray;
    // Disabling the first-row field leaves its column blank, so the tag prints only once, in full
    // underneath.
    detail.item(QStringLiteral("RFID"))->enabled = false;
    volumeSummary(*this, QStringLiteral("Total Volume"), QStringLiteral("TVOL"), true);
}

TRptBlocksAuditStockCode::TRptBlocksAuditStockCode(report::ReportRun& run)
    : Report(run), IBOQEstimate(QStringLiteral("IBOQEstimate"), run)
{
    name = QStringLiteral("TRptBlocksAuditStockCode");
    IBOQEstimate.setSql(kBlocksAuditStockCodeSql);
    // False, so totals use the whole VOLUME even where residualRule prints residual sizes for a
    // part block.
    totalVolume(IBOQEstimate, false);
    const QVector<Column> columns = blockColumns(false);
    buildFrame(*this, {QStringLiteral("Outstanding Inventory"), QStringLiteral("Outstanding Inventory"), QStringLiteral("32"),
                       QPageLayout::Portrait, {kNote1, kNote2, kWarehouseNote, kWarehouseNote}, titles(columns), 5, {}});
    item(QStringLiteral("QRLabelNote3"))->name = QStringLiteral("QRLabel18");
    item(QStringLiteral("QRLabelNote4"))->name = QStringLiteral("QRLabel19");
    data = &IBOQEstimate;
    stockCodeGroups(*this, bodyWidth(*this));
    detailRows(*this, columns);
    residualRule(*this, IBOQEstimate);
    volumeSummary(*this, QStringLiteral("Total Volume"), QStringLiteral("TVOL"), true);
}

namespace {

// Stock slabs and stock billets share their layout; only the number column differs.
void pieceListing(report::Report& r, report::ReportQuery& q, const QString& numberColumn, const QString& title,
                  const QString& number)
{
    // Numbers are 22 wide here against 16 for blocks, and the other columns shift to suit; there
    // is no RFID column.
    const QVector<Column> columns{
        {QStringLiteral("No"), numberColumn, 0, 22},
        {QStringLiteral("Len"), QStringLiteral("LENGTH"), 23, 13, true},
        {QStringLiteral("Width"), QStringLiteral("WIDTH"), 37, 13, true},
        {QStringLiteral("Hght"), QStringLiteral("HEIGHT"), 51, 13, true},
        {QStringLiteral("Vol"), QStringLiteral("VOLUME"), 65, 15, true, QStringLiteral("0.#00")},
        {QStringLiteral("Mass"), QStringLiteral("GROSSMASS"), 81, 15, true, kMassMask},
        {QStringLiteral("Warehouse"), QStringLiteral("WAREHOUSE"), 100, 38},
        {QStringLiteral("Area"), QStringLiteral("AREA"), 139, 28},
        {QStringLiteral("Stockcode"), QStringLiteral("STOCKCODENO"), 168, 22},
    };
    // Title and heading are the same text; the summary below sums VOLUME directly, as these
    // queries have no TVOL.
    buildFrame(r, {title, title, number, QPageLayout::Portrait, {kNote1, kNote2}, titles(columns), 5, {}});
    r.data = &q;
    detailRows(r, columns);
    r.summary.name = QStringLiteral("QRBandSummary");
    r.summary.height = kRow + 2;
    // Rule width 96 covers number through mass in this layout.
    ruleOnTop(r.summary, 96);
    label(r.summary, QStringLiteral("Total Volume in Stock"), 23, 41, true, true);
    aggregate(r.summary, report::AggregateKind::Sum, QStringLiteral("VOLUME"), 65, 15, QStringLiteral("###,###,##0.000"),
              false)
        .name = QStringLiteral("QRExprVolume");
    label(r.summary, QStringLiteral("m3"), 81, 8, true);
}

}  // namespace

TRptOrphSlabs::TRptOrphSlabs(report::ReportRun& run) : Report(run), IBOQEstimate(QStringLiteral("IBOQEstimate"), run)
{
    name = QStringLiteral("TRptOrphSlabs");
    IBOQEstimate.setSql(kOrphSlabsSql);
    pieceListing(*this, IBOQEstimate, QStringLiteral("SLABNO"), QStringLiteral("Orphan Slabs"), QStringLiteral("21"));
    description = QStringLiteral("Orphan Slabs are those not allocated to a Work Order");
    // Only the slab report turns pdfExport off.
    pdfExport = false;
}

TRptOffcuts::TRptOffcuts(report::ReportRun& run) : Report(run), IBOQEstimate(QStringLiteral("IBOQEstimate"), run)
{
    name = QStringLiteral("TRptOffcuts");
    IBOQEstimate.setSql(kOffcutsSql);
    // Same layout keyed by ITEMNO; it sets no description and leaves pdfExport as it is.
    pieceListing(*this, IBOQEstimate, QStringLiteral("ITEMNO"), QStringLiteral("Offcuts"), QStringLiteral("22"));
}

void setUpStockCodeInventory(TRptBlocksStockCode& r)
{
    // kBlocksStockCodeSql ends at FROM, so this supplies its only WHERE; running the set-up twice
    // would add a second WHERE. ORDER BY 5 is STOCKCODENO, keeping each group together, with
    // blocks by number inside it. The query opens last, after every line is in.
    r.IBOQEstimate.addLine(QStringLiteral("WHERE STAGATT='N'"));
    r.IBOQEstimate.addLine(QStringLiteral("ORDER BY 5, BLOCKNO"));
    r.IBOQEstimate.open();
}

void setUpStockCodeAuditSummary(TRptBlocksStockCode& r)
{
    // With the detail band off each stock code prints as its header line and a footer with count
    // and volume; the footer's repeat of DISPLAYFIELD is hidden since the header already shows it.
    r.detail.enabled = false;
    r.item(QStringLiteral("QRDBText1"))->enabled = false;
    r.item(QStringLiteral("QRLabel7"))->text = QStringLiteral("StockCode Audit Summary");
    // Only audited blocks still in stock, by stock code then barcode.
    r.IBOQEstimate.addLine(QStringLiteral("WHERE STAGATT='N' AND AUDIT='Y'"));
    r.IBOQEstimate.addLine(QStringLiteral("ORDER BY 5, BARCODENO"));
    r.IBOQEstimate.open();
}

void setUpAuditAnomalies(TRptBlocksAuditStockCode& r, bool filterWarehouse, int warehouse)
{
    r.item(QStringLiteral("QRLabel7"))->text = QStringLiteral("Audit Anomolies");
    r.item(QStringLiteral("QRLabel18"))->text = QStringLiteral("3. Audited & Tag Retrieved or Transaction completed");
    // The parenthesis opened here closes at the end of the next line, so the test reads AUDIT='Y'
    // AND (STAGATT='Y' OR highest type > PROCESSED_TYPENO). A block with no transactions has a
    // null maximum, which fails the comparison, so it qualifies only through STAGATT.
    r.IBOQEstimate.addLine(QStringLiteral("WHERE AUDIT='Y' AND ( STAGATT='Y' "));
    r.IBOQEstimate.addLine(QStringLiteral("OR ") + kProcessed + QStringLiteral(" >") +
                           QString::number(core::PROCESSED_TYPENO) + QStringLiteral(")"));
    // The warehouse AND line goes after the full WHERE and before ORDER BY; 5 is STOCKCODENO for
    // the groups, then the short tag within each.
    appendWarehouse(r.IBOQEstimate, r, filterWarehouse, warehouse);
    r.IBOQEstimate.addLine(QStringLiteral("ORDER BY 5, RFID"));
    r.IBOQEstimate.open();
}

void setUpAuditOutstanding(TRptBlocksAuditStockCode& r, bool filterWarehouse, int warehouse)
{
    r.item(QStringLiteral("QRLabel18"))->text = QStringLiteral("3. Blocks not audited, no tag retrieved.");
    // Unaudited blocks still in stock whose highest transaction type is at most PROCESSED_TYPENO;
    // a block with no transactions has a null maximum, so this comparison leaves it out. The
    // heading stays Outstanding Inventory, as built.
    r.IBOQEstimate.addLine(QStringLiteral("WHERE AUDIT='N' AND STAGATT='N' AND ") + kProcessed + QStringLiteral("<=") +
                           QString::number(core::PROCESSED_TYPENO));
    appendWarehouse(r.IBOQEstimate, r, filterWarehouse, warehouse);
    r.IBOQEstimate.addLine(QStringLiteral("ORDER BY 5, RFID"));
    r.IBOQEstimate.open();
}

}  // namespace quarvo::reports
