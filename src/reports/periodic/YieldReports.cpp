/*
 * Builds a yield report in four forms: block or slab, each monthly or year-to-date. It does this
 * as three SQL queries plus a banded layout. The constructor picks each query's text from the
 * builders below. The detail query drives the groups and lines, and two one-row queries sum the
 * period's input and output volumes. It then lays out a period frame, one group per block or slab,
 * detail lines with tick boxes, a group footer with that group's yield and a summary with the
 * period's yield and stock count. setUpYield must run next: it binds the month key or date range
 * to all three queries and opens them, and the band callbacks read their current values while
 * printing.
 */
#include "core/globals/TransactionTypes.h"
#include "platform/dataui/FormatFloat.h"
#include "reports/periodic/PeriodicLayout.h"
#include "reports/periodic/PeriodicReports.h"
#include "reports/periodic/PeriodicSql.h"
#include "reports/periods/ReportPeriods.h"

namespace quarvo::reports {

using namespace periodic;

namespace {

// MDATE is compared as text with the month key: month 3 pads to '03', and the year follows it.
const QString kMonth = QStringLiteral("MP.MDATE=:MDATE");
// BDATE is inclusive and EDATE exclusive, so a row dated exactly EDATE falls outside the period.
const QString kYear = QStringLiteral("MP.TDATE>=:BDATE AND MP.TDATE<:EDATE");
// The same periods on the event table T itself: the month key as the view and the month-key
// index compute it, or the date range.
const QString kEventMonth =
    QStringLiteral("LPAD(EXTRACT(MONTH FROM T.\"DATE\"), 2, '0') || EXTRACT(YEAR FROM T.\"DATE\")=:MDATE");
const QString kEventYear = QStringLiteral("T.\"DATE\">=:BDATE AND T.\"DATE\"<:EDATE");

// The stone description of the row's stock code, as the view STOCKCODE gives it (empty when the
// stock code has none, null when there is no such stock code), read from the two tables it comes
// from rather than through the view's four.
QString stoneDescOf(const QString& stockCode)
{
    // The caller's text is pasted in as SQL, so it must be a column reference. The result ends in
    // a comma and newline so it drops into a select list between two columns.
    return QStringLiteral(
               "    ( SELECT COALESCE(SD.STONEDESC, '') FROM TBLSTOCKCODE SC LEFT JOIN TBLSTONEDESC SD ON "
               "SD.STONEDESCIND=SC.LINKTOSTONEDESC WHERE SC.STOCKCODEIND=%1 ) AS LUSTONEDESC,\n")
        .arg(stockCode);
}

// The condition on the processing view's rows: the record was fully processed within `period`.
QString fullyProcessedIn(const QString& period)
{
    // The fully-processed code is written into the SQL as a number, and `period` follows the AND
    // verbatim. It must therefore be a bare condition without its own WHERE; callers append any
    // ORDER BY after it.
    return QStringLiteral("WHERE MP.TRANTYPE=%1 AND ").arg(core::TRAN_FULLY_PROCESSED) + period;
}

// The same on the event table T.
QString eventFullyProcessedIn(const QString& eventPeriod)
{
    return QStringLiteral("WHERE T.TRANTYPE=%1 AND ").arg(core::TRAN_FULLY_PROCESSED) + eventPeriod;
}


// The slabs of the blocks fully processed within the event period, with the columns of the view
// MONTHPROCESSING the report reads, taken from the event, block and stock-code tables directly:
// the block's height is the joined block's own, and no view joins are laid over the tables.
QString blockMain(const QString& eventPeriod)
{
    // Both volumes come from volumeM3Sql on their alias. RFID keeps five characters starting at
    // the twelfth, or an empty string when the block has none. Ordering by block number, then
    // small slab number, keeps each block's slabs next to each other.
    return QStringLiteral(
               "SELECT B.BLOCKNO,\n"
               "    B.BLOCKIND,\n"
               "    B.HEIGHT AS BHEIGHT,\n"
               "    B.BARCODENO,\n"
               "    T.\"DATE\" AS TDATE,\n"
               "    T.TRANTYPE,\n"
               "    B.LINKTOSTOCKCODE,\n"
               "%1"
               "    C.LINKTOSTONEDESC,\n"
               "    LPAD(EXTRACT(MONTH FROM T.\"DATE\"), 2, '0') || EXTRACT(YEAR FROM T.\"DATE\") AS MDATE,\n"
               "    %2 AS BVOL,\n"
               "    S.SLABIND,\n"
               "    S.SLABNO,\n"
               "    S.\"LENGTH\",\n"
               "    S.HEIGHT,\n"
               "    S.WIDTH,\n"
               "    %3 SVOLUME,\n"
               "    S.STOCKSLAB,\n"
               "    S.SLABACTIVE,\n"
               "    S.LOGACTIVE,\n"
               "    S.USERCREATE,\n"
               "    S.USERUPDATE,\n"
               "    S.TRANINDB,\n"
               "    S.TRANINDI,\n"
               "    SUBSTRING(COALESCE(B.RFID, '') FROM 12 FOR 5) AS RFID\n"
               "FROM TBLTRANSACTIONBLOCK T\n"
               "JOIN TBLBLOCK B ON B.BLOCKIND=T.LINKTOBLOCK\n"
               "LEFT JOIN TBLSTOCKCODE C ON C.STOCKCODEIND=B.LINKTOSTOCKCODE\n"
               "JOIN TBLSLAB S ON S.LINKTOBLOCK=B.BLOCKIND\n")
               .arg(stoneDescOf(QStringLiteral("B.LINKTOSTOCKCODE")), volumeM3Sql(QStringLiteral("B")),
                    volumeM3Sql(QStringLiteral("S"))) +
           eventFullyProcessedIn(eventPeriod) + QStringLiteral("\nORDER BY B.BLOCKNO, S.SMALLSLABNO");
}

// The purchased volume of the period's blocks: each block once, read by its key (a join on the
// distinct keys rather than an IN list, which the server would test for every block). The two
// sums read the block events and the blocks themselves: the rows of the view MONTHPROCESSING
// with their condition, without the stock code it joins to each of them.
QString blockInput(const QString& eventPeriod)
{
    return QStringLiteral(
               "SELECT \n"
               "    SUM(%1) TTHICKNESS\n"
               "FROM (SELECT DISTINCT T.LINKTOBLOCK AS BLOCKIND\n"
               "FROM TBLTRANSACTIONBLOCK T\n")
               .arg(volumeM3Sql(QStringLiteral("B"))) +
           eventFullyProcessedIn(eventPeriod) + QStringLiteral(") X\nJOIN TBLBLOCK B ON B.BLOCKIND=X.BLOCKIND");
}

// The block report's output: ACTUALYIELD sums slab volumes over every event, block and slab row
// that the joins produce for fully processed events in the period.
QString blockOutput(const QString& eventPeriod)
{
    return QStringLiteral(
               "SELECT \n"
               "    SUM(%1) ACTUALYIELD\n"
               "FROM TBLTRANSACTIONBLOCK T\n"
               "JOIN TBLBLOCK B ON B.BLOCKIND=T.LINKTOBLOCK\n"
               "JOIN TBLSLAB S ON S.LINKTOBLOCK=B.BLOCKIND\n")
               .arg(volumeM3Sql(QStringLiteral("S"))) +
           eventFullyProcessedIn(eventPeriod);
}

// The slab report's detail rows: each fully processed slab of the view MONTHSECPROCESSING, joined
// to its items. Each row carries the view's slab volume SVOL and the item volume IVOL, ordered by
// slab number then small item number. It filters on the view's MP columns, so it takes the view
// period, not the event one.
QString slabMain(const QString& period)
{
    return QStringLiteral(
               "SELECT MP.SLABNO,\n"
               "    MP.SLABIND,\n"
               "    MP.TDATE,\n"
               "    MP.TRANTYPE,\n"
               "    MP.LINKTOSTOCKCODE,\n"
               "%1"
               "    MP.LINKTOSTONEDESC,\n"
               "    MP.MDATE,\n"
               "    MP.SVOL,\n"
               "    I.ITEMIND,\n"
               "    I.ITEMNO,\n"
               "    I.\"LENGTH\",\n"
               "    I.HEIGHT,\n"
               "    I.WIDTH,\n"
               "    %2 IVOL,\n"
               "    I.STOCKITEM,\n"
               "    I.ITEMACTIVE,\n"
               "    I.USERCREATE,\n"
               "    I.USERUPDATE,\n"
               "    I.TRANINDS,\n"
               "    I.TRANINDI\n"
               "FROM MONTHSECPROCESSING MP\n"
               "JOIN TBLITEM I ON I.LINKTOSLAB=MP.SLABIND\n")
               .arg(stoneDescOf(QStringLiteral("MP.LINKTOSTOCKCODE")), volumeM3Sql(QStringLiteral("I"))) +
           fullyProcessedIn(period) + QStringLiteral("\nORDER BY MP.SLABNO, I.SMALLITEMNO");
}

// The same for slabs: the rows of the view MONTHSECPROCESSING read from the slab events and the
// slabs.
QString slabInput(const QString& eventPeriod)
{
    // As for blocks, each slab key is taken once and its volume summed into SVOL, which the
    // summary shows as the slab report's input.
    return QStringLiteral(
               "SELECT SUM(%1) SVOL\n"
               "FROM (SELECT DISTINCT T.LINKTOSLAB AS SLABIND\n"
               "FROM TBLTRANSACTIONSLAB T\n")
               .arg(volumeM3Sql(QStringLiteral("S"))) +
           eventFullyProcessedIn(eventPeriod) + QStringLiteral(") X\nJOIN TBLSLAB S ON S.SLABIND=X.SLABIND");
}

// The slab report's output: item volumes of the slabs with a fully processed slab event in the
// period, summed into ACTUALYIELD.
QString slabOutput(const QString& eventPeriod)
{
    return QStringLiteral(
               "SELECT \n"
               "SUM(%1) ACTUALYIELD\n"
               "FROM TBLTRANSACTIONSLAB T\n"
               "JOIN TBLSLAB S ON S.SLABIND=T.LINKTOSLAB\n"
               "JOIN TBLITEM I ON I.LINKTOSLAB=S.SLABIND\n")
               .arg(volumeM3Sql(QStringLiteral("I"))) +
           eventFullyProcessedIn(eventPeriod);
}

// Used for both the group yield and the summary yield, with the same whole-number pattern.
QString yieldText(double percent) { return dataui::formatFloat(QStringLiteral("###,###,##0"), percent); }

// A box with a tick shown when `ticked` says so.
report::ReportItem& tickBox(report::Band& band, const QString& name, double left)
{
    // The box is a 3.3 square set 0.6 below the band top, and the tick is a text item 0.2 in from
    // its left. Only the tick is returned, so callers switch its enabled flag per row; the box
    // itself is not toggled here.
    report::ReportItem box;
    box.kind = report::ItemKind::Shape;
    box.shape = report::ShapeKind::Rectangle;
    box.name = name + QStringLiteral("Box");
    box.rect = QRectF(left, 0.6, 3.3, 3.3);
    band.add(std::move(box));
    report::ReportItem& tick = text(band, name, QString(QChar(0x2713)), left + 0.2, 3.3);
    tick.alignment = Qt::AlignCenter;
    return tick;
}

}  // namespace

double yieldPercent(double output, double input)
{
    // An input of zero or below divides by 1 instead, so the result is the output times 100.
    // Output 1.8 with input 2.4 gives 75; output 0.5 with input 0 gives 50.
    return output / (input > 0 ? input : 1.0) * 100.0;
}

YieldReport::YieldReport(report::ReportRun& run, bool slabReport, bool ytd)
    : Report(run), slabs(slabReport), yearToDate(ytd), IBOQSchedule(QStringLiteral("IBOQSchedule"), run),
      IBOQSchedItems(QStringLiteral("IBOQSchedItems"), run), IBOQuery3(QStringLiteral("IBOQuery3"), run)
{
    // Only the slab detail query reads the view and takes `period`; every other query reads the
    // event tables and takes `eventPeriod`. Both choices use the same parameter names, so
    // setUpYield binds by yearToDate alone.
    const QString period = ytd ? kYear : kMonth;
    const QString eventPeriod = ytd ? kEventYear : kEventMonth;
    IBOQSchedule.setSql(slabs ? slabMain(period) : blockMain(eventPeriod));
    IBOQSchedItems.setSql(slabs ? slabInput(eventPeriod) : blockInput(eventPeriod));
    IBOQuery3.setSql(slabs ? slabOutput(eventPeriod) : blockOutput(eventPeriod));
    IBOQSchedItems.backgroundFetch = IBOQuery3.backgroundFetch = false;  // one row each
    const QString stockFlag = slabs ? QStringLiteral("STOCKITEM") : QStringLiteral("STOCKSLAB");
    // ORPHAN is 1 when the row's stock flag is exactly 'Y' and 0 otherwise, so summing it counts
    // stock pieces. Slab reports read the item flag and block reports the slab flag.
    IBOQSchedule.addCalculated(QStringLiteral("ORPHAN"), [stockFlag](const report::ReportQuery& q) {
        return QVariant(q.value(stockFlag).toString() == QLatin1String("Y") ? 1 : 0);
    });

    struct Names {
        const char* cls;
        const char* title;
        const char* heading;
        const char* yieldCaption;
        const char* countCaption;
        const char* number;
    };
    // Indexed [slab report][year-to-date]. cls becomes the report name; the other entries are the
    // frame's title, heading and number, then the summary's yield and count captions.
    static const Names names[2][2] = {
        {{"TRptBlckYield", "Monthly Block Yield", "Monthly Primary Yield", "Yield this Month:", "Orphan Slabs this Month:", "15"},
         {"TRptBlckYieldYTD", "Block Yield YTD", "Primary Yield Year-to-Date", "Yield this Year:", "Orphan Slabs this Year:", "28"}},
        {{"TRptSlbYield", "Monthly Slab Yield", "Monthly Secondary Yield", "Yield this Month:", "Offcuts this Month:", "16"},
         {"TRptSlbYieldYTD", "Slab Yield YTD", "Secondary Yield YTD", "Yield this Year:", "Offcuts this Year:", "29"}},
    };
    const Names& n = names[slabs ? 1 : 0][ytd ? 1 : 0];
    name = QString::fromLatin1(n.cls);

    // These are the left edges of the detail columns, and the footer and summary align their sums
    // on the same values. The tick boxes sit at kBox1 and kBox2, with their headings starting a
    // little to the left.
    constexpr double kNo = 0, kLen = 45, kWid = 67, kHgt = 89, kVol = 111, kBox1 = 152, kBox2 = 180;
    QVector<FrameColumn> columns{{QStringLiteral("Slab No"), kNo, 40},
                                 {QStringLiteral("Length"), kLen, 20, Qt::AlignRight},
                                 {QStringLiteral("Width"), kWid, 20, Qt::AlignRight},
                                 {QStringLiteral("Height"), kHgt, 20, Qt::AlignRight},
                                 {QStringLiteral("Volume"), kVol, 22, Qt::AlignRight}};
    // The slab report has one tick column and the block report two, matching the tick boxes added
    // to the detail band below.
    if (slabs) {
        columns.append({QStringLiteral("Offcut"), kBox1 - 4, 20});
    } else {
        columns.append({QStringLiteral("BS Log Active"), kBox1 - 8, 26});
        columns.append({QStringLiteral("Orphan"), kBox2 - 4, 20});
    }
    QStringList notes{QStringLiteral("1. Dimensions in millimetres, Volume in cubic metres."),
                      QStringLiteral("2. Mass in tonnes.")};
    if (!slabs)
        notes.append(QStringLiteral("3. Yield based on volumes."));
    // QRLabel17 is the label that setUpYield later finds by name to write the period text, so the
    // two names must stay in step.
    periodFrame(*this, QString::fromLatin1(n.title), QString::fromLatin1(n.heading), QString::fromLatin1(n.number),
                QStringLiteral("QRLabel17"), notes, columns);
    // The main query is the row source for groups and detail lines. The two one-row queries are
    // read only by the purchased field and the summary callback.
    data = &IBOQSchedule;

    // One group per block (slab).
    report::Group& g = addGroup(slabs ? QStringLiteral("SLABIND") : QStringLiteral("BLOCKIND"));
    g.name = QStringLiteral("QRGroup1");
    g.header.name = QStringLiteral("QRGroupHeader1");
    // The header holds two text lines, at gap and at gap plus kRow, with one unit to spare.
    g.header.height = 2 * kRow + 1;
    const double gap = 1;
    if (slabs) {
        text(g.header, {}, QStringLiteral("Slab Number:"), 0, 24, gap, true);
        field(g.header, QStringLiteral("SLABNO"), 25, 40, gap);
        text(g.header, {}, QStringLiteral("Stone Description:"), 70, 32, gap, true);
        field(g.header, QStringLiteral("LUSTONEDESC"), 103, 80, gap);
        text(g.header, {}, QStringLiteral("Processed:"), 0, 24, gap + kRow, true);
        field(g.header, QStringLiteral("TDATE"), 25, 40, gap + kRow, QStringLiteral("dd.mm.yyyy"));
        text(g.header, {}, QStringLiteral("Slab Volume:"), 70, 32, gap + kRow, true);
        field(g.header, QStringLiteral("SVOL"), 103, 20, gap + kRow, QStringLiteral("###,###,##0.000"), true);
        text(g.header, {}, QStringLiteral("m3"), 124, 8, gap + kRow);
    } else {
        text(g.header, {}, QStringLiteral("Block Number:"), 0, 24, gap, true);
        field(g.header, QStringLiteral("BLOCKNO"), 25, 40, gap);
        text(g.header, {}, QStringLiteral("Stone Description:"), 70, 32, gap, true);
        field(g.header, QStringLiteral("LUSTONEDESC"), 103, 80, gap);
        text(g.header, {}, QStringLiteral("Barcode Number:"), 190, 28, gap, true);
        field(g.header, QStringLiteral("RFID"), 219, 30, gap);
        text(g.header, {}, QStringLiteral("Processed:"), 0, 24, gap + kRow, true);
        field(g.header, QStringLiteral("TDATE"), 25, 40, gap + kRow, QStringLiteral("dd.mm.yyyy"));
        text(g.header, {}, QStringLiteral("Thickness:"), 70, 32, gap + kRow, true);
        field(g.header, QStringLiteral("BHEIGHT"), 103, 20, gap + kRow, QStringLiteral("#########"), true);
        text(g.header, {}, QStringLiteral("mm"), 124, 8, gap + kRow);
        text(g.header, {}, QStringLiteral("Block Volume:"), 190, 28, gap + kRow, true);
        field(g.header, QStringLiteral("BVOL"), 219, 20, gap + kRow, QStringLiteral("###,##0.000"), true);
        text(g.header, {}, QStringLiteral("m3"), 240, 8, gap + kRow);
    }

    // Detail line with its tick boxes.
    detail.name = QStringLiteral("QRBandDetail");
    detail.height = kRow;
    const QString volume = slabs ? QStringLiteral("IVOL") : QStringLiteral("SVOLUME");
    field(detail, slabs ? QStringLiteral("ITEMNO") : QStringLiteral("SLABNO"), kNo, 40);
    field(detail, QStringLiteral("LENGTH"), kLen, 20, 0, {}, true);
    field(detail, QStringLiteral("WIDTH"), kWid, 20, 0, {}, true);
    field(detail, QStringLiteral("HEIGHT"), kHgt, 20, 0, {}, true);
    // Volumes of the lines print with three decimals, as their sums below do.
    field(detail, volume, kVol, 22, 0, QStringLiteral("0.000"), true);
    if (slabs) {
        report::ReportItem& offcut = tickBox(detail, QStringLiteral("QRImageOffcut"), kBox1);
        // The Offcut tick is shown only when the current main-query row has STOCKITEM exactly 'Y'.
        detail.beforePrint = [this, &offcut] {
            offcut.enabled = IBOQSchedule.value(QStringLiteral("STOCKITEM")).toString() == QLatin1String("Y");
            return true;
        };
    } else {
        report::ReportItem& log = tickBox(detail, QStringLiteral("QRImageLogActive"), kBox1);
        report::ReportItem& orphan = tickBox(detail, QStringLiteral("QRImageOrphan"), kBox2);
        // Both ticks follow the current main-query row: LOGACTIVE must equal -1 and STOCKSLAB must
        // be exactly 'Y', and any other value hides the tick.
        detail.beforePrint = [this, &log, &orphan] {
            log.enabled = IBOQSchedule.value(QStringLiteral("LOGACTIVE")).toInt() == -1;
            orphan.enabled = IBOQSchedule.value(QStringLiteral("STOCKSLAB")).toString() == QLatin1String("Y");
            return true;
        };
    }

    // Group footer: the sums and the yield of the block (slab).
    g.footer.name = QStringLiteral("QRGroupFooter1");
    g.footer.height = kRow + 2;
    // The rule spans the height and volume columns: it starts at 89 and is 111 + 22 - 89 = 44
    // wide, ending at the volume column's right edge.
    rule(g.footer, kHgt, kVol + 22 - kHgt);
    // Kept as a pointer so the footer callback can read the group's running volume total.
    report::ReportItem* groupVolume = nullptr;
    if (slabs) {
        groupVolume = &sum(g.footer, QStringLiteral("QRExprGroupVolume"), volume, kVol, 22, QStringLiteral("###,###,##0.000"), 0.5);
    } else {
        sum(g.footer, QStringLiteral("QRExprGroupHeight"), QStringLiteral("HEIGHT"), kHgt, 20, QStringLiteral("#########"), 0.5);
        groupVolume = &sum(g.footer, QStringLiteral("QRExprGroupVolume"), volume, kVol, 22, QStringLiteral("########0.##0"), 0.5);
    }
    text(g.footer, {}, slabs ? QStringLiteral("Slab Yield:") : QStringLiteral("Block Yield:"), kBox1 - 8, 24, 0.5, true);
    report::ReportItem& groupYield = text(g.footer, QStringLiteral("QRLabelGroupYield"), QString(), kBox2, 18, 0.5, true, true);
    text(g.footer, {}, QStringLiteral("%"), kBox2 + 19, 5, 0.5, true);
    const QString input = slabs ? QStringLiteral("SVOL") : QStringLiteral("BVOL");
    // The group yield is the group's summed line volume over BVOL (SVOL for slabs), read from the
    // main query's current row. Slabs of 0.8 and 0.7 m3 cut from a 2.0 m3 block give 1.5 / 2.0 *
    // 100 = 75.
    g.footer.beforePrint = [this, groupVolume, &groupYield, input] {
        groupYield.text = yieldText(yieldPercent(groupVolume->total, IBOQSchedule.value(input).toDouble()));
        return true;
    };

    // Summary: the period's output, input, yield and count of stock pieces.
    summary.name = QStringLiteral("QRBandSummary");
    summary.height = 3 * kRow + 3;
    rule(summary, 0, bodyWidth(*this));
    text(summary, {}, QStringLiteral("Actual Yield:"), 60, 40, 1, true, true);
    // The m3 figure sums the detail volume column over the whole period. The percentage beside it
    // comes from the one-row output query instead.
    report::ReportItem& actual = sum(summary, QStringLiteral("QRExprActual"), volume, kVol, 22,
                                     slabs ? QStringLiteral("###,###,##0.000") : QStringLiteral("###,###,##0.##0"), 1);
    actual.resetAfterPrint = false;
    text(summary, {}, QStringLiteral("m3"), kVol + 23, 8, 1);
    text(summary, {}, QStringLiteral("Puchased Yield:"), 60, 40, 1 + kRow, true, true);
    // The last argument binds this field to the input query rather than the main one. The column
    // names match the sums that slabInput and blockInput return.
    report::ReportItem& purchased =
        field(summary, slabs ? QStringLiteral("SVOL") : QStringLiteral("TTHICKNESS"), kVol, 22, 1 + kRow,
              slabs ? QStringLiteral("###,###,##0") : QStringLiteral("###,###,##0.##0"), true, &IBOQSchedItems);
    purchased.name = QStringLiteral("QRDBTextPurchased");
    text(summary, {}, QStringLiteral("m3"), kVol + 23, 8, 1 + kRow);
    text(summary, {}, QString::fromLatin1(n.yieldCaption), kBox1 - 8, 30, 1, true);
    report::ReportItem& yield = text(summary, QStringLiteral("QRLabel16"), QString(), kBox2 + 10, 18, 1, true, true);
    text(summary, {}, QStringLiteral("%"), kBox2 + 29, 5, 1, true);
    text(summary, {}, QString::fromLatin1(n.countCaption), kBox1 - 8, 40, 1 + kRow, true);
    // Sums the calculated ORPHAN flag over every detail row, giving the count of stock pieces the
    // caption names.
    sum(summary, QStringLiteral("QRExprCount"), QStringLiteral("ORPHAN"), kBox2 + 10, 18, QStringLiteral("###,###,##0"),
        1 + kRow)
        .resetAfterPrint = false;
    // The period yield divides the output query's sum by the input query's sum, with a zero input
    // divided by 1. ACTUALYIELD 30 over an input of 40 prints 75.
    summary.beforePrint = [this, &yield, input] {
        const double out = IBOQuery3.value(QStringLiteral("ACTUALYIELD")).toDouble();
        const QString inColumn = slabs ? QStringLiteral("SVOL") : QStringLiteral("TTHICKNESS");
        const double in = IBOQSchedItems.value(inColumn).toDouble();
        yield.text = yieldText(out / (in == 0 ? 1.0 : in) * 100.0);
        return true;
    };
}

void setUpYield(YieldReport& r, const PeriodInputs& in)
{
    // The same parameters fit all three queries because the constructor gave every builder the
    // same kind of period. They must be bound before the queries are opened below.
    QVector<report::ReportQuery*> queries{&r.IBOQSchedule, &r.IBOQSchedItems, &r.IBOQuery3};
    if (r.yearToDate) {
        // The header text and the date range both come from the chosen year period and year.
        r.item(QStringLiteral("QRLabel17"))->text = yearHeader(in.ytdPeriod, in.ytdYear);
        const DateRange range = yearRange(in.ytdPeriod, in.ytdYear);
        for (report::ReportQuery* q : queries) {
            q->setParam(QStringLiteral("BDATE"), range.begin);
            q->setParam(QStringLiteral("EDATE"), range.end);
        }
    } else {
        // The key is compared as text with the SQL month key, the zero-padded month followed by
        // the year, so it must take that form.
        const QString key = monthKey(in.today, in.reportMonth, in.dayMonthCutoff, in.today.year());
        r.item(QStringLiteral("QRLabel17"))->text = monthlyHeader(QStringLiteral("Monthly Usage - "), key);
        // Every row of the main query carries this key, so the two summaries read it once.
        for (report::ReportQuery* q : queries)
            q->setParam(QStringLiteral("MDATE"), key);
    }
    // Each query is opened only after all its parameters are bound, so the band callbacks read
    // rows for the chosen period.
    for (report::ReportQuery* q : queries)
        q->open();
}

}  // namespace quarvo::reports
