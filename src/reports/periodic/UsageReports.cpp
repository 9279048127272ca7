#include "core/globals/ProcessValues.h"
#include "core/globals/TransactionTypes.h"
#include "core/settings/Settings.h"
#include "platform/dataui/FormatFloat.h"
#include "reports/periodic/PeriodicLayout.h"
#include "reports/periodic/PeriodicReports.h"
#include "reports/periodic/PeriodicSql.h"
#include "reports/periods/ReportPeriods.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>

namespace quarvo::reports {

using namespace periodic;

PeriodInputs PeriodInputs::current()
{
    PeriodInputs in;
    in.today = QDate::currentDate();
    in.reportMonth = core::ReportMonth >= 1 && core::ReportMonth <= 12 ? core::ReportMonth : in.today.month();
    in.dayMonthCutoff = core::DayMonthCutoff;
    in.ytdPeriod = core::YTDPeriod;
    in.ytdYear = core::YTDYear;
    return in;
}

QDate monthStart(const QString& key)
{
    return QDate(key.mid(2, 4).toInt(), key.left(2).toInt(), 1);
}

namespace {

// The usage report's main query: one row for each slab created (type 2) in the period
// [:BDATE, :EDATE), the rows of the view SLABPROCESSING read from its tables, with the columns
// the report prints, groups by or links its detail by. The period is a date range, the same
// events as comparing the month key of the event's date, and the type-and-date index serves it.
// The work order's number, the stock code's number and its stone group come from look-up
// tables read once (kUsageStockCodes, kUsageWorkOrders) instead of being joined for every row,
// and the rows, in block order here, are put in the order of their stock code's place there.
// Each block is one group: its slabs follow one another whatever their dates.
const QString kUsageSelect = QStringLiteral(
    "SELECT S.SLABNO\n"
    "     , S.SMALLSLABNO\n"
    "     , T.\"DATE\" AS TDATE\n"
    "     , S.LINKTOSTOCKCODE\n"
    "     , S.STOCKSLAB\n"
    "     , %1 AS SVOL\n"
    "     , S.LINKTOWO\n"
    "     , B.BLOCKIND\n"
    "     , B.BLOCKNO\n"
    "     , %2 AS BVOL\n"
    "     , SUBSTRING(COALESCE(B.RFID, '') FROM 12 FOR 5) AS RFID\n"
    "FROM TBLTRANSACTIONSLAB T\n"
    "JOIN TBLSLAB S ON S.SLABIND = T.LINKTOSLAB\n"
    "JOIN TBLBLOCK B ON B.BLOCKIND = S.LINKTOBLOCK\n"
    "WHERE T.TRANTYPE = %3 AND T.\"DATE\" >= :BDATE AND T.\"DATE\" < :EDATE\n"
    "ORDER BY BLOCKNO, TDATE, SMALLSLABNO")
    .arg(volumeM3Sql(QStringLiteral("S")), volumeM3Sql(QStringLiteral("B")), QString::number(core::TRAN_CREATED));

// Every stock code with its number, its stone group's name and its place in the report's order
// of stone group, then stock code number (ranked by the server, so that its comparison of the
// names holds; equal pairs share a place). A slab whose stock code is missing here has neither
// and comes first, as both nulls sort first.
const QString kUsageStockCodes = QStringLiteral(
    "SELECT C.STOCKCODEIND, C.STOCKCODENO, G.STONEGROUP\n"
    "     , DENSE_RANK() OVER (ORDER BY G.STONEGROUP, C.STOCKCODENO) AS PLACE\n"
    "FROM TBLSTOCKCODE C\n"
    "LEFT JOIN TBLSTONEGROUP G ON G.STONEGROUPIND = C.LINKTOSTONEGROUP");

const QString kUsageWorkOrders = QStringLiteral("SELECT WOIND, WONO FROM TBLWORKORDER");

// The processing events that make up the state of the blocks in the report's month: part
// processing (type 4) up to the month's end and full processing (type 5) in the month, one row
// for each with what it adds to its block's counts of part and full processing in the month and
// of part processing before the month's first day ("previous"). The report adds them up by block;
// a block without such events counts 0 everywhere. (A block has hardly more of these events than
// it would have grouped rows, and the server's sort for grouping them costs more than the sums.)
// Full processing before the month counts for nothing, so it is not read. The month is a date
// range, the same events as comparing the month key of the event's date; the type-and-date index
// serves both conditions.
const QString kUsageBlockState = QStringLiteral(
    "SELECT TB.LINKTOBLOCK AS BLOCKIND\n"
    "     , IIF(TB.TRANTYPE=%1 AND TB.\"DATE\">=:MSTART, 1, 0) AS BPPROC\n"
    "     , IIF(TB.TRANTYPE=%2, 1, 0) AS BFPROC\n"
    "     , IIF(TB.TRANTYPE=%1 AND TB.\"DATE\"<:MSTART, 1, 0) AS BPPPROC\n"
    "FROM TBLTRANSACTIONBLOCK TB\n"
    "WHERE (TB.TRANTYPE=%1 AND TB.\"DATE\"<:MEND)\n"
    "   OR (TB.TRANTYPE=%2 AND TB.\"DATE\">=:MSTART AND TB.\"DATE\"<:MEND)")
    .arg(QString::number(core::TRAN_PART_PROCESSED), QString::number(core::TRAN_FULLY_PROCESSED));

// The volume of each block's slabs created (type 2) before the month's first day, a slab counted
// once for each such event; a block without one has no row (its volume is null). Only the
// events outside the main statement's date range are read here, [:BEFORE is the earlier of the
// range's start and the month's first day, :AFTER the range's end): the report adds those
// inside the range from the main statement's own rows, which carry the same volume.
const QString kUsagePrevious = QStringLiteral(
    "SELECT S.LINKTOBLOCK AS BLOCKIND\n"
    "     , SUM(%1) AS TSVOL\n"
    "FROM TBLTRANSACTIONSLAB TS JOIN TBLSLAB S ON S.SLABIND=TS.LINKTOSLAB\n"
    "WHERE TS.TRANTYPE=%2 AND (TS.\"DATE\"<:BEFORE OR (TS.\"DATE\">=:AFTER AND TS.\"DATE\"<:MSTART))\n"
    "GROUP BY S.LINKTOBLOCK")
    .arg(volumeM3Sql(QStringLiteral("S")), QString::number(core::TRAN_CREATED));

const QString kStockCodeLine = QStringLiteral(
    "SELECT \nSTOCKCODENO,\nSTOCKCODENO||', '||LUSTONEDESC||', '||LUSTONEGROUP||', '||LUSTOCKTYPE DISPLAYFIELD\n"
    "FROM STOCKCODE\nWHERE STOCKCODEIND=:LINKTOSTOCKCODE");

const QString kSalesSelect = QStringLiteral(
    "SELECT B.BLOCKIND\n"
    ",  B.BARCODENO\n"
    ",  B.BLOCKNO\n"
    ",  B.LINKTOSTOCKCODE\n"
    ",  (SELECT STOCKCODENO FROM TBLSTOCKCODE WHERE TBLSTOCKCODE.STOCKCODEIND=B.LINKTOSTOCKCODE) AS STOCKCODE\n"
    ",  CAST(F_FIXEDPOINT(B.\"LENGTH\"/1000*B.WIDTH/1000*B.HEIGHT/1000,3) AS DECIMAL(9,3)) BVOL\n"
    ",  T.TRANIND\n"
    ",  T.COMMENT\n"
    ",  T.TRANTYPE\n"
    ",  T.\"DATE\" TDATE\n"
    ",  F_PADLEFT(F_MONTH(T.\"DATE\"),'0',2)||F_YEAR(T.\"DATE\") MDATE\n"
    ",  (SELECT STOCKCODENO FROM STOCKCODE WHERE STOCKCODE.STOCKCODEIND=B.LINKTOSTOCKCODE) AS STOCKCODENO\n"
    ",  (SELECT LUSTONEDESC FROM STOCKCODE WHERE STOCKCODE.STOCKCODEIND=B.LINKTOSTOCKCODE) AS STONEDESC\n"
    ",  (SELECT LUSTONEGROUP FROM STOCKCODE WHERE STOCKCODE.STOCKCODEIND=B.LINKTOSTOCKCODE) AS STONEGROUP\n"
    ",  SUBSTRING(CAST(COALESCE(B.RFID,'')AS VARCHAR(25)) FROM 12 FOR 5) AS RFID\n"
    "FROM TBLBLOCK B JOIN TBLTRANSACTIONBLOCK T\n"
    "ON B.BLOCKIND=T.LINKTOBLOCK");
const QString kSalesOrder = QStringLiteral("ORDER BY 14, 12, 10, 3");

// Columns of the usage and sales reports (millimetres from the left margin).
constexpr double kDateCol = 0, kRfidCol = 22, kNoCol = 40, kCodeCol = 75, kBlockVolCol = 96, kKvCol = 122,
                 kProcVolCol = 144, kDbCol = 172, kCommentCol = 180;
constexpr double kVolWidth = 24;

const QStringList kUsageNotes{QStringLiteral("1. KV2287 refers to orphan slabs processed this period."),
                              QStringLiteral("1. KV2288 refers to over/under recovery on purchased volume."),
                              QStringLiteral("3. Volumes in cubic metres.")};

double at3(double v) { return std::round(v * 1000.0) / 1000.0; }

// The stone-group and stock-code groups both reports share; the stock-code header prints the
// stock-code line of IBOQuery1, read once for each stock code.
void stockGroups(report::Report& r, report::ReportQuery& master, report::ReportQuery& line)
{
    report::Group& stone = r.addGroup(QStringLiteral("STONEGROUP"));
    stone.name = QStringLiteral("QRGroupStoneGroup");
    stone.header.name = QStringLiteral("QRGroupHeaderStoneGroup");
    stone.header.height = kRow + 1;
    text(stone.header, QStringLiteral("QRLabelGroup"), QStringLiteral("GROUP:"), kDateCol, 20, 1, true);
    field(stone.header, QStringLiteral("STONEGROUP"), kRfidCol, 100, 1).font = reportFont(kFontSize, true);

    report::Group& code = r.addGroup(QStringLiteral("STOCKCODENO"));
    code.name = QStringLiteral("QRGroupStockCode");
    code.header.name = QStringLiteral("QRGroupHeaderStockCode");
    code.header.height = kRow;
    field(code.header, QStringLiteral("DISPLAYFIELD"), kRfidCol, 200, 0, {}, false, &line).font =
        reportFont(kFontSize, true);
    code.header.beforePrint = [&master, &line] {
        line.setParam(QStringLiteral("LINKTOSTOCKCODE"), master.value(QStringLiteral("LINKTOSTOCKCODE")));
        line.openIfChanged();
        return true;
    };
}

}  // namespace

QString usageBlockState(int bpproc, int bfproc, int bppproc)
{
    if (bppproc == 1)
        return QStringLiteral("Part processing reported previously");
    if (bpproc == 1 || bfproc == 1)
        return bfproc == 1 ? QStringLiteral("Fully processed this month") : QStringLiteral("Part processed this month");
    return {};
}

UsageBlockLines usageBlockLines(int bpproc, int bfproc, int bppproc, double blockVolume, double slabVolume,
                                const QVariant& previousVolume)
{
    UsageBlockLines l;
    l.state = usageBlockState(bpproc, bfproc, bppproc);
    const double b = at3(blockVolume);
    const double p = previousVolume.isNull() ? 0.0 : at3(previousVolume.toDouble());
    if (p > 0) {
        l.total = QStringLiteral("TOTAL");
        l.previousText = QStringLiteral("Previous processing");
    }
    if (!previousVolume.isNull())
        l.previous = number3(p);
    const bool full = bfproc == 1;
    l.kv = full ? QStringLiteral("KV2288") : QString();
    l.recovery = full ? number3(b - slabVolume - p) : QStringLiteral("0.000");
    l.noRecovery = bpproc == 1 && !full ? QStringLiteral("No recovery calculated") : QString();
    l.block = b;
    if (full && bppproc == 1)
        l.usage = b - p;
    else if (full)
        l.usage = b;
    else
        l.usage = slabVolume;
    return l;
}

TRptVizoUse::TRptVizoUse(report::ReportRun& run)
    : Report(run), IBOQEstimate(QStringLiteral("IBOQEstimate"), run),
      IBOQBlockState(QStringLiteral("IBOQBlockState"), run),
      IBOQPrevious(QStringLiteral("IBOQPrevious"), run), IBOQuery1(QStringLiteral("IBOQuery1"), run),
      IBOQStockCodes(QStringLiteral("IBOQStockCodes"), run),
      IBOQWorkOrders(QStringLiteral("IBOQWorkOrders"), run)
{
    name = QStringLiteral("TRptVizoUse");
    IBOQEstimate.setSql(kUsageSelect);
    IBOQBlockState.setSql(kUsageBlockState);
    IBOQPrevious.setSql(kUsagePrevious);
    IBOQuery1.setSql(kStockCodeLine);
    IBOQStockCodes.setSql(kUsageStockCodes);
    IBOQWorkOrders.setSql(kUsageWorkOrders);
    // Read whole at once (block states and look-ups), or one row for each stock code.
    for (report::ReportQuery* q : {&IBOQBlockState, &IBOQPrevious, &IBOQuery1, &IBOQStockCodes, &IBOQWorkOrders})
        q->backgroundFetch = false;
    IBOQEstimate.addCalculated(QStringLiteral("WONO"), [this](const report::ReportQuery& q) {
        const QVariant link = estimateValue(kWorkOrderLink, q);
        const auto it = link.isNull() ? workOrders_.cend() : workOrders_.constFind(link.toLongLong());
        return it == workOrders_.cend() ? QVariant() : *it;
    });
    IBOQEstimate.addCalculated(QStringLiteral("STOCKCODENO"),
                               [this](const report::ReportQuery& q) { return stockCodeOf(q).number; });
    IBOQEstimate.addCalculated(QStringLiteral("STONEGROUP"),
                               [this](const report::ReportQuery& q) { return stockCodeOf(q).stoneGroup; });
    IBOQEstimate.setRowRank([this](const report::ReportQuery& q) { return stockCodeOf(q).place; });
    periodFrame(*this, QStringLiteral("VIZO Usage"), QStringLiteral("Quarvo Usage"), QStringLiteral("11"),
                QStringLiteral("QRLabel10"), kUsageNotes,
                {{QStringLiteral("Processed"), kDateCol, 21},
                 {QStringLiteral("RFID"), kRfidCol, 17},
                 {QStringLiteral("Block/Slab No"), kNoCol, 34},
                 {QStringLiteral("Stockcode"), kCodeCol, 20},
                 {QStringLiteral("Block Volume"), kBlockVolCol, kVolWidth, Qt::AlignRight},
                 {QStringLiteral("KV Number"), kKvCol, 20},
                 // Ends a little right of its numbers, so that it stands clear of "KV Number".
                 {QStringLiteral("Processed Volume"), kProcVolCol - 3, 32, Qt::AlignRight},
                 {QStringLiteral("Comment"), kCommentCol, 90}});
    data = &IBOQEstimate;
    stockGroups(*this, IBOQEstimate, IBOQuery1);

    // Block header: tag, number and the block's state in the month.
    report::Group& block = addGroup(QStringLiteral("BLOCKNO"));
    block.name = QStringLiteral("QRGroupBlock");
    block.header.name = QStringLiteral("QRGroupHeaderBlock");
    block.header.height = kRow;
    field(block.header, QStringLiteral("RFID"), kRfidCol, 17).font = reportFont(kFontSize, true);
    field(block.header, QStringLiteral("BLOCKNO"), kNoCol, 34).font = reportFont(kFontSize, true);
    report::ReportItem& state = text(block.header, QStringLiteral("QRLabelState"), QString(), kCommentCol, 90);
    auto current = [this] { return blockState(estimateValue(kBlockInd)); };
    block.header.beforePrint = [this, &state, current] {
        const UsageBlockState s = current();
        state.text = usageBlockState(s.bpproc, s.bfproc, s.bppproc);
        slabs_ = 0;
        return true;
    };

    // Slab line.
    detail.name = QStringLiteral("QRBandDetail");
    detail.height = kRow;
    field(detail, QStringLiteral("TDATE"), kDateCol, 21, 0, QStringLiteral("dd.mm.yyyy"));
    field(detail, QStringLiteral("SLABNO"), kNoCol, 34);
    field(detail, QStringLiteral("STOCKCODENO"), kCodeCol, 20);
    report::ReportItem& kv = text(detail, QStringLiteral("QRLabelKV"), QString(), kKvCol, 20);
    field(detail, QStringLiteral("SVOL"), kProcVolCol, 27, 0, QStringLiteral("###,###,##0.000"), true);
    text(detail, QStringLiteral("QRLabelDb"), QStringLiteral("Db"), kDbCol, 8);
    report::ReportItem& orphan = text(detail, QStringLiteral("QRLabelOrphan"), QString(), kCommentCol, 90);
    detail.beforePrint = [this, &kv, &orphan] {
        const bool stock = estimateValue(kStockSlab).toString() == QLatin1String("Y");
        kv.text = stock ? QStringLiteral("KV2287") : estimateValue(kWorkOrderNo).toString();
        orphan.text = stock ? QStringLiteral("Orphan slab this period") : QString();
        slabs_ += estimateValue(kSlabVolume).toDouble();
        return true;
    };

    // Block footer: three lines.
    report::Band& foot = block.footer;
    foot.name = QStringLiteral("QRGroupFooterBlock");
    foot.height = 3 * kRow + 1;
    report::ReportItem& total = text(foot, QStringLiteral("QRLabelTotal"), QString(), kKvCol, 20, 0, true);
    report::ReportItem& previous = text(foot, QStringLiteral("QRLabelPrevious"), QString(), kProcVolCol, 27, 0, false, true);
    report::ReportItem& previousText = text(foot, QStringLiteral("QRLabelPreviousText"), QString(), kCommentCol, 90);
    field(foot, QStringLiteral("STOCKCODENO"), kCodeCol, 20, kRow);
    report::ReportItem& kv2288 = text(foot, QStringLiteral("QRLabelKV2288"), QString(), kKvCol, 20, kRow);
    report::ReportItem& recovery = text(foot, QStringLiteral("QRLabelRecovery"), QString(), kProcVolCol, 27, kRow, false, true);
    text(foot, QStringLiteral("QRLabelDbRecovery"), QStringLiteral("Db"), kDbCol, 8, kRow);
    report::ReportItem& noRecovery = text(foot, QStringLiteral("QRLabelNoRecovery"), QString(), kCommentCol, 90, kRow);
    text(foot, QStringLiteral("QRLabelBlock"), QStringLiteral("Block:"), kRfidCol, 17, 2 * kRow, true);
    field(foot, QStringLiteral("BLOCKNO"), kNoCol, 34, 2 * kRow).name = QStringLiteral("QRDBTextBlockNo");
    report::ReportItem& blockVol = text(foot, QStringLiteral("QRLabelBVol"), QString(), kBlockVolCol, kVolWidth, 2 * kRow, true, true);
    report::ReportItem& usage = text(foot, QStringLiteral("QRLabelUsage"), QString(), kProcVolCol, 27, 2 * kRow, true, true);
    foot.beforePrint = [=, this, &total, &previous, &previousText, &kv2288, &recovery, &noRecovery, &blockVol, &usage] {
        // The block's volume is that of its slab rows: each carries it.
        const UsageBlockState s = current();
        const UsageBlockLines l = usageBlockLines(s.bpproc, s.bfproc, s.bppproc, estimateValue(kBlockVolume).toDouble(),
                                                  slabs_, s.previousVolume);
        total.text = l.total;
        previous.text = l.previous;
        previousText.text = l.previousText;
        kv2288.text = l.kv;
        recovery.text = l.recovery;
        noRecovery.text = l.noRecovery;
        blockVol.text = dataui::formatFloat(QStringLiteral("0.#00"), l.block);
        usage.text = number3(l.usage);
        TBVOL += l.block;
        TBVOLM += l.block;
        TSCBVOL += l.block;
        TMIMS += l.usage;
        TMIMSM += l.usage;
        TSCVOL += l.usage;
        return true;
    };

    // Stock-code and stone-group footers, summary.
    report::Band& codeFoot = group(QStringLiteral("QRGroupStockCode"))->footer;
    codeFoot.name = QStringLiteral("QRGroupFooterStockCode");
    codeFoot.height = kRow + 1;
    rule(codeFoot, kBlockVolCol, kDbCol + 6 - kBlockVolCol);
    text(codeFoot, QStringLiteral("QRLabelStockCode"), QStringLiteral("Stock Code:"), kNoCol, 34, 0.5, true);
    field(codeFoot, QStringLiteral("STOCKCODENO"), kCodeCol, 20, 0.5).font = reportFont(kFontSize, true);
    report::ReportItem& codeB = text(codeFoot, QStringLiteral("QRLabelTSCBVOL"), QString(), kBlockVolCol, kVolWidth, 0.5, true, true);
    report::ReportItem& codeU = text(codeFoot, QStringLiteral("QRLabelTSCVOL"), QString(), kProcVolCol, 27, 0.5, true, true);
    text(codeFoot, QStringLiteral("QRLabelCr"), QStringLiteral("Cr"), kDbCol, 8, 0.5, true);
    codeFoot.beforePrint = [this, &codeB, &codeU] {
        codeB.text = number3(TSCBVOL);
        codeU.text = number3(TSCVOL);
        return true;
    };
    codeFoot.afterPrint = [this] { TSCBVOL = TSCVOL = 0; };

    report::Band& stoneFoot = group(QStringLiteral("QRGroupStoneGroup"))->footer;
    stoneFoot.name = QStringLiteral("QRGroupFooterStoneGroup");
    stoneFoot.height = kRow + 2;
    rule(stoneFoot, 0, bodyWidth(*this));
    field(stoneFoot, QStringLiteral("STONEGROUP"), kNoCol, 50, 0.5).font = reportFont(kFontSize, true);
    report::ReportItem& groupB = text(stoneFoot, QStringLiteral("QRLabelTBVOL"), QString(), kBlockVolCol, kVolWidth, 0.5, true, true);
    report::ReportItem& groupU = text(stoneFoot, QStringLiteral("QRLabelTMIMS"), QString(), kProcVolCol, 27, 0.5, true, true);
    stoneFoot.beforePrint = [this, &groupB, &groupU] {
        groupB.text = number3(TBVOL);
        groupU.text = number3(TMIMS);
        return true;
    };
    stoneFoot.afterPrint = [this] { TBVOL = TMIMS = 0; };

    summary.name = QStringLiteral("QRBandSummary");
    summary.height = kRow + 2;
    rule(summary, 0, bodyWidth(*this));
    text(summary, QStringLiteral("QRLabel21"), QStringLiteral("Month:"), kNoCol, 34, 0.5, true);
    report::ReportItem& allB = text(summary, QStringLiteral("QRLabelTBVOLM"), QString(), kBlockVolCol, kVolWidth, 0.5, true, true);
    report::ReportItem& allU = text(summary, QStringLiteral("QRLabelTMIMSM"), QString(), kProcVolCol, 27, 0.5, true, true);
    summary.beforePrint = [this, &allB, &allU] {
        allB.text = number3(TBVOLM);
        allU.text = number3(TMIMSM);
        return true;
    };
}

int TRptVizoUse::readBlockCounts()
{
    states_.clear();
    int events = 0;
    const QDate start = monthStart(monthKey);
    IBOQBlockState.setParam(QStringLiteral("MSTART"), start);
    IBOQBlockState.setParam(QStringLiteral("MEND"), start.addMonths(1));
    IBOQBlockState.open();
    states_.reserve(IBOQBlockState.rowCount());
    // Read by position: the events are many.
    const int block = IBOQBlockState.columnIndex(QStringLiteral("BLOCKIND"));
    const int part = IBOQBlockState.columnIndex(QStringLiteral("BPPROC"));
    const int full = IBOQBlockState.columnIndex(QStringLiteral("BFPROC"));
    const int partBefore = IBOQBlockState.columnIndex(QStringLiteral("BPPPROC"));
    for (bool more = IBOQBlockState.first(); more; more = IBOQBlockState.next()) {
        UsageBlockState& s = states_[IBOQBlockState.valueAt(block).toLongLong()];
        s.bpproc += IBOQBlockState.valueAt(part).toInt();
        s.bfproc += IBOQBlockState.valueAt(full).toInt();
        s.bppproc += IBOQBlockState.valueAt(partBefore).toInt();
        ++events;
    }
    IBOQBlockState.close();
    return events;
}

void TRptVizoUse::readBlockStates(const QDate& periodBegin, const QDate& periodEnd)
{
    const QDate start = monthStart(monthKey);

    // The previous volume in thousandths of a cubic metre (every volume has three decimals, so
    // the sum of both parts is exact); a block whose slabs all lack a volume keeps none, as the
    // server's sum gives null for it.
    using Volumes = QHash<qint64, qint64>;
    const auto add = [](Volumes& volumes, const QVariant& block, const QVariant& volume) {
        if (!volume.isNull())
            volumes[block.toLongLong()] += std::llround(volume.toDouble() * 1000.0);
    };

    // The volume of the slab rows created before the month, summed by block.
    Volumes inPeriod;
    if (periodBegin < start) {
        const int date = IBOQEstimate.columnIndex(QStringLiteral("TDATE"));
        const int block = IBOQEstimate.columnIndex(QStringLiteral("BLOCKIND"));
        const int volume = IBOQEstimate.columnIndex(QStringLiteral("SVOL"));
        for (bool more = IBOQEstimate.first(); more; more = IBOQEstimate.next())
            if (IBOQEstimate.valueAt(date).toDate() < start)
                add(inPeriod, IBOQEstimate.valueAt(block), IBOQEstimate.valueAt(volume));
        IBOQEstimate.first();
    }
    Volumes previous;
    readBlockCounts();
    IBOQPrevious.setParam(QStringLiteral("MSTART"), start);
    IBOQPrevious.setParam(QStringLiteral("BEFORE"), std::min(periodBegin, start));
    IBOQPrevious.setParam(QStringLiteral("AFTER"), periodEnd);
    IBOQPrevious.open();
    const int previousBlock = IBOQPrevious.columnIndex(QStringLiteral("BLOCKIND"));
    const int previousVolume = IBOQPrevious.columnIndex(QStringLiteral("TSVOL"));
    for (bool more = IBOQPrevious.first(); more; more = IBOQPrevious.next())
        add(previous, IBOQPrevious.valueAt(previousBlock), IBOQPrevious.valueAt(previousVolume));
    IBOQPrevious.close();
    for (auto it = inPeriod.cbegin(); it != inPeriod.cend(); ++it)
        previous[it.key()] += it.value();
    for (auto it = previous.cbegin(); it != previous.cend(); ++it)
        states_[it.key()].previousVolume = double(it.value()) / 1000.0;
}

void TRptVizoUse::readLookups()
{
    stockCodes_.clear();
    IBOQStockCodes.open();
    for (bool more = IBOQStockCodes.first(); more; more = IBOQStockCodes.next())
        stockCodes_.insert(IBOQStockCodes.value(QStringLiteral("STOCKCODEIND")).toLongLong(),
                           {IBOQStockCodes.value(QStringLiteral("STOCKCODENO")),
                            IBOQStockCodes.value(QStringLiteral("STONEGROUP")),
                            IBOQStockCodes.value(QStringLiteral("PLACE")).toLongLong()});
    IBOQStockCodes.close();
    workOrders_ = readLookup(IBOQWorkOrders, QStringLiteral("WOIND"), QStringLiteral("WONO"));
}

// The stock code of the query's current row. A slab without a stock code, or with one that is
// not in the table, has no number and no stone group, and place 0: before every stock code.
const TRptVizoUse::StockCode& TRptVizoUse::stockCodeOf(const report::ReportQuery& q) const
{
    static const StockCode none;
    const QVariant link = estimateValue(kStockCodeLink, q);
    if (link.isNull())
        return none;
    const auto it = stockCodes_.constFind(link.toLongLong());
    return it == stockCodes_.cend() ? none : *it;
}

QVariant TRptVizoUse::estimateValue(EstimateColumn column, const report::ReportQuery& q) const
{
    static const char* const names[] = {"BLOCKIND", "STOCKSLAB", "WONO", "SVOL", "BVOL", "LINKTOSTOCKCODE", "LINKTOWO"};
    static_assert(std::size(names) == kEstimateColumns);
    int& index = estimateColumns_[column];
    if (index < 0)
        index = q.columnIndex(QLatin1String(names[column]));
    return q.valueAt(index);
}

UsageBlockState TRptVizoUse::blockState(const QVariant& blockInd) const
{
    return states_.value(blockInd.toLongLong());
}

namespace {

void startUsage(TRptVizoUse& r, const PeriodInputs& in)
{
    r.TBVOL = r.TMIMS = r.TSCBVOL = r.TSCVOL = r.TBVOLM = r.TMIMSM = 0;
    r.monthKey = monthKey(in.today, in.reportMonth, in.dayMonthCutoff, in.ytdYear);
}

// Opens the main query on the slabs created in `period` and reads the block states.
void openUsage(TRptVizoUse& r, const DateRange& period)
{
    r.IBOQEstimate.setParam(QStringLiteral("BDATE"), period.begin);
    r.IBOQEstimate.setParam(QStringLiteral("EDATE"), period.end);
    r.readLookups();
    r.IBOQEstimate.open();
    r.readBlockStates(period.begin, period.end);
}

}  // namespace

void setUpUsageMonthly(TRptVizoUse& r, const PeriodInputs& in)
{
    startUsage(r, in);
    r.item(QStringLiteral("QRLabel10"))->text = monthlyHeader(QStringLiteral("Monthly Usage - "), r.monthKey);
    const QDate start = monthStart(r.monthKey);
    openUsage(r, {start, start.addMonths(1)});
}

void setUpUsageYtd(TRptVizoUse& r, const PeriodInputs& in)
{
    startUsage(r, in);
    r.item(QStringLiteral("QRLabel10"))->text = ytdHeader(QStringLiteral("Usage"), in.ytdPeriod, in.ytdYear);
    r.item(QStringLiteral("QRLabel21"))->text = ytdSummaryLabel(in.ytdYear);
    // The year's months: the same rows as comparing the month key's year and month.
    openUsage(r, yearRange(in.ytdPeriod, in.ytdYear));
}

TRptVizoSales::TRptVizoSales(report::ReportRun& run)
    : Report(run), IBOQEstimate(QStringLiteral("IBOQEstimate"), run), IBOQuery1(QStringLiteral("IBOQuery1"), run)
{
    name = QStringLiteral("TRptVizoSales");
    IBOQEstimate.setSql(kSalesSelect +
                        QStringLiteral("\nWHERE T.TRANTYPE=%1 AND "
                                       "F_PADLEFT(F_MONTH(T.\"DATE\"),'0',2)||F_YEAR(T.\"DATE\")=:IMDATE \n")
                            .arg(core::TRAN_SALE) +
                        kSalesOrder);
    IBOQuery1.setSql(kStockCodeLine);
    IBOQuery1.backgroundFetch = false;
    periodFrame(*this, QStringLiteral("VIZO Sales"), QStringLiteral("Quarvo Sales"), QStringLiteral("34"),
                QStringLiteral("QRLabel10"), kUsageNotes,
                {{QStringLiteral("Transaction"), kDateCol, 21},
                 {QStringLiteral("RFID"), kRfidCol, 17},
                 {QStringLiteral("Block No"), kNoCol, 34},
                 {QStringLiteral("Stockcode"), kCodeCol, 20},
                 {QStringLiteral("Block Volume"), kBlockVolCol, kVolWidth, Qt::AlignRight},
                 {QStringLiteral("Comment"), kKvCol, 150}});
    data = &IBOQEstimate;
    stockGroups(*this, IBOQEstimate, IBOQuery1);

    detail.name = QStringLiteral("QRBandDetail");
    detail.height = kRow;
    field(detail, QStringLiteral("TDATE"), kDateCol, 21, 0, QStringLiteral("dd.mm.yyyy"));
    field(detail, QStringLiteral("RFID"), kRfidCol, 17);
    field(detail, QStringLiteral("BLOCKNO"), kNoCol, 34);
    field(detail, QStringLiteral("STOCKCODENO"), kCodeCol, 20);
    field(detail, QStringLiteral("BVOL"), kBlockVolCol, kVolWidth, 0, QStringLiteral("0.#00"), true);
    field(detail, QStringLiteral("COMMENT"), kKvCol, 150);

    const QString mask = QStringLiteral("###,###.000");
    report::Band& codeFoot = group(QStringLiteral("QRGroupStockCode"))->footer;
    codeFoot.name = QStringLiteral("QRGroupFooterStockCode");
    codeFoot.height = kRow + 1;
    rule(codeFoot, kBlockVolCol, kVolWidth);
    text(codeFoot, QStringLiteral("QRLabelStockCode"), QStringLiteral("Stock Code:"), kNoCol, 34, 0.5, true);
    field(codeFoot, QStringLiteral("STOCKCODENO"), kCodeCol, 20, 0.5).font = reportFont(kFontSize, true);
    sum(codeFoot, QStringLiteral("QRExprStockCode"), QStringLiteral("BVOL"), kBlockVolCol, kVolWidth, mask, 0.5);

    report::Band& stoneFoot = group(QStringLiteral("QRGroupStoneGroup"))->footer;
    stoneFoot.name = QStringLiteral("QRGroupFooterStoneGroup");
    stoneFoot.height = kRow + 2;
    rule(stoneFoot, 0, bodyWidth(*this));
    field(stoneFoot, QStringLiteral("STONEGROUP"), kNoCol, 50, 0.5).font = reportFont(kFontSize, true);
    sum(stoneFoot, QStringLiteral("QRExprStoneGroup"), QStringLiteral("BVOL"), kBlockVolCol, kVolWidth, mask, 0.5);

    summary.name = QStringLiteral("QRBandSummary");
    summary.height = kRow + 2;
    rule(summary, 0, bodyWidth(*this));
    text(summary, QStringLiteral("QRLabel21"), QStringLiteral("Month:"), kNoCol, 34, 0.5, true);
    sum(summary, QStringLiteral("QRExprTotal"), QStringLiteral("BVOL"), kBlockVolCol, kVolWidth, mask, 0.5).resetAfterPrint =
        false;
}

void setUpSalesMonthly(TRptVizoSales& r, const PeriodInputs& in)
{
    const QString key = monthKey(in.today, in.reportMonth, in.dayMonthCutoff, in.ytdYear);
    r.item(QStringLiteral("QRLabel10"))->text = monthlyHeader(QStringLiteral("Monthly Sales - "), key);
    r.IBOQEstimate.setParam(QStringLiteral("IMDATE"), key);
    r.IBOQEstimate.open();
}

void setUpSalesYtd(TRptVizoSales& r, const PeriodInputs& in)
{
    r.item(QStringLiteral("QRLabel10"))->text = ytdHeader(QStringLiteral("Sales"), in.ytdPeriod, in.ytdYear);
    r.item(QStringLiteral("QRLabel21"))->text = ytdSummaryLabel(in.ytdYear);
    const YearStrings years = yearStrings(in.ytdPeriod, in.ytdYear);
    QString condition = QStringLiteral("WHERE T.TRANTYPE=%1 AND \n").arg(core::TRAN_SALE);
    if (isFinancial(in.ytdPeriod))
        condition += QStringLiteral("((F_YEAR(T.\"DATE\")=:IMDATESTART AND CAST(F_MONTH(T.\"DATE\") AS INTEGER)>6)\nOR\n"
                                    "(F_YEAR(T.\"DATE\")=:IMDATEEND AND CAST(F_MONTH(T.\"DATE\") AS INTEGER)<7))\n");
    else
        condition += QStringLiteral("(F_YEAR(T.\"DATE\")=:IMDATEEND)\n");
    r.IBOQEstimate.setSql(kSalesSelect + QLatin1Char('\n') + condition + kSalesOrder);
    if (isFinancial(in.ytdPeriod))
        r.IBOQEstimate.setParam(QStringLiteral("IMDATESTART"), years.start);
    r.IBOQEstimate.setParam(QStringLiteral("IMDATEEND"), years.end);
    r.IBOQEstimate.open();
}

}  // namespace quarvo::reports
