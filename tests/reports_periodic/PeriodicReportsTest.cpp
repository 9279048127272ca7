#include "core/globals/ProcessValues.h"
#include "core/settings/Settings.h"
#include "platform/data/Cursor.h"
#include "platform/data/SqlText.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportRun.h"
#include "reports/launch/ReportCommands.h"
#include "reports/periodic/PeriodicReports.h"
#include "support/ReportChecks.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) { *out << '[' << list.join("; ").toStdString() << ']'; }

using namespace quarvo;
using namespace quarvo::reports;
using report::BandKind;

namespace {

// June 2024 seen on the 20th (cut-off 15), financial year 2024.
PeriodInputs june2024()
{
    PeriodInputs in;
    in.today = QDate(2024, 6, 20);
    in.reportMonth = 6;
    in.dayMonthCutoff = 15;
    in.ytdPeriod = 0;
    in.ytdYear = 2024;
    return in;
}

// Blocks (volumes in m3, sizes in millimetres):
//  B1 (stock code 101, group Commercial) 2.000: slabs created on 5 and 10 June (0.5, 0.6),
//     fully processed on 10 June; another block's slab lies between its two dates.
//  B2 (101) 1.000: part processed in May with a slab of 0.3, fully processed on 7 June with a
//     stock slab of 0.4.
//  B3 (102, group Program) 2.000: part processed on 12 June with a slab of 0.5, again in July
//     with a slab of 0.6 (after the month).
//  B4 (102) 1.000: fully processed twice in April (its slab 0.2), for the distinct-block sum.
// Slab S1 of B1 is sawn on 11 June into billets of 0.125 and 0.1 (an offcut).
// Schedules: project PR1 (work order WO1) has schedule JS1 that includes the stone and JS2
// that does not; project PR2 (WO2) has a program schedule JS3. Item costs are worked out
// from products of 100 and 200 per m3 and the stone's price of 1500 per m3; each item is 0.1 m3.
class PeriodicReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = db.connect();
        data::Transaction t(*con);
        const char* rows[] = {
            "INSERT INTO TBLSTOCKCODE VALUES (1, 101, 1500, 2, 1, 1)",
            "INSERT INTO TBLSTOCKCODE VALUES (2, 102, 900, 1, 4, 1)",
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, RFID, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT) "
            "VALUES (1, 'B1', '5001', 'E2801160200000001A1F', 1, 2000, 1000, 1000)",
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, RFID, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT) "
            "VALUES (2, 'B2', '5002', 'E2801160200000002A1F', 1, 1000, 1000, 1000)",
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, RFID, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT) "
            "VALUES (3, 'B3', '5003', 'E2801160200000003A1F', 2, 1000, 1000, 2000)",
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, RFID, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT) "
            "VALUES (4, 'B4', '5004', 'E2801160200000004A1F', 2, 1000, 1000, 1000)",
            // block events
            "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (1, 5, '2024-06-10 09:00')",
            "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (2, 4, '2024-05-20 09:00')",
            "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (2, 5, '2024-06-07 09:00')",
            "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (3, 4, '2024-06-12 09:00')",
            "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (3, 4, '2024-07-15 09:00')",
            "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (4, 5, '2024-04-02 09:00')",
            "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (4, 5, '2024-04-03 09:00')",
            // slabs: key, number, small number, block, code, sizes, stock flag, log flag
            "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
            "STOCKSLAB, LOGACTIVE) VALUES (1, 'B1/1', 1, 1, 1, 1000, 1000, 500, 'N', -1)",
            "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
            "STOCKSLAB, LOGACTIVE) VALUES (2, 'B1/2', 2, 1, 1, 1000, 1000, 600, 'N', 0)",
            "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
            "STOCKSLAB, LOGACTIVE) VALUES (3, 'B2/1', 1, 2, 1, 1000, 1000, 300, 'N', 0)",
            "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
            "STOCKSLAB, LOGACTIVE) VALUES (4, 'B2/2', 2, 2, 1, 1000, 1000, 400, 'Y', 0)",
            "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
            "STOCKSLAB, LOGACTIVE) VALUES (5, 'B3/1', 1, 3, 2, 1000, 1000, 500, 'N', 0)",
            "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
            "STOCKSLAB, LOGACTIVE) VALUES (6, 'B3/2', 2, 3, 2, 1000, 1000, 600, 'N', 0)",
            "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
            "STOCKSLAB, LOGACTIVE) VALUES (7, 'B4/1', 1, 4, 2, 1000, 1000, 200, 'N', 0)",
            // slab events
            "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (1, 2, '2024-06-05 09:00')",
            "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (2, 2, '2024-06-10 09:00')",
            "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (3, 2, '2024-05-20 09:00')",
            "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (4, 2, '2024-06-07 09:00')",
            "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (5, 2, '2024-06-12 09:00')",
            "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (6, 2, '2024-07-15 09:00')",
            "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (7, 2, '2024-04-02 09:00')",
            "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (1, 5, '2024-06-11 09:00')",
            // billets of S1
            "INSERT INTO TBLITEM (ITEMIND, ITEMNO, SMALLITEMNO, LINKTOSLAB, \"LENGTH\", WIDTH, HEIGHT, STOCKITEM) "
            "VALUES (1, 'B1/1/1', 1, 1, 500, 500, 500, 'N')",
            "INSERT INTO TBLITEM (ITEMIND, ITEMNO, SMALLITEMNO, LINKTOSLAB, \"LENGTH\", WIDTH, HEIGHT, STOCKITEM) "
            "VALUES (2, 'B1/1/2', 2, 1, 400, 500, 500, 'Y')",
            // production
            "INSERT INTO TBLPRODUCTS (PRODIND, SHORTID, BASECOST) VALUES (1, 'P1', 100)",
            "INSERT INTO TBLPRODUCTS (PRODIND, SHORTID, BASECOST) VALUES (2, 'P2', 200)",
            "INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME, PROJECTACTIVE) VALUES (1, 'PR1', 'Town Hall', 'Y')",
            "INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME, PROJECTACTIVE) VALUES (2, 'PR2', 'Cathedral', 'Y')",
            "INSERT INTO TBLWORKORDER (WOIND, LINKTOPROJ, WONO) VALUES (1, 1, 'WO1')",
            "INSERT INTO TBLWORKORDER (WOIND, LINKTOPROJ, WONO) VALUES (2, 2, 'WO2')",
            "INSERT INTO TBLJOBSCHEDULE (JOBIND, LINKTOPROJ, JSNO, LINKTOSTOCKCODE, JSSTONECOST, JSPROG) "
            "VALUES (1, 1, 'JS1', 1, 'Y', 'N')",
            "INSERT INTO TBLJOBSCHEDULE (JOBIND, LINKTOPROJ, JSNO, LINKTOSTOCKCODE, JSSTONECOST, JSPROG) "
            "VALUES (2, 1, 'JS2', 1, 'N', 'N')",
            "INSERT INTO TBLJOBSCHEDULE (JOBIND, LINKTOPROJ, JSNO, LINKTOSTOCKCODE, JSSTONECOST, JSPROG) "
            "VALUES (3, 2, 'JS3', 1, 'N', 'Y')",
            // item: schedule, work order, product, adjusted costs, completion
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, NOOFITEMS, \"LENGTH\", WIDTH, "
            "HEIGHT, ITEMCOST, STONECOST, JSITEMCOMP, JSITEMCOMPDATE) VALUES (1, 1, 1, 1, 1, 1, 1000, 1000, 100, 0, 0, "
            "'Y', '2024-06-05 10:00')",
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, NOOFITEMS, \"LENGTH\", WIDTH, "
            "HEIGHT, ITEMCOST, STONECOST, JSITEMCOMP, JSITEMCOMPDATE) VALUES (2, 1, 1, 1, 2, 1, 1000, 1000, 100, 50, -5, "
            "'Y', '2024-06-20 10:00')",
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, NOOFITEMS, \"LENGTH\", WIDTH, "
            "HEIGHT, ITEMCOST, STONECOST, JSITEMCOMP, JSITEMCOMPDATE) VALUES (3, 2, 1, 2, 1, 1, 1000, 1000, 100, 0, 0, "
            "'N', NULL)",
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, NOOFITEMS, \"LENGTH\", WIDTH, "
            "HEIGHT, ITEMCOST, STONECOST, JSITEMCOMP, JSITEMCOMPDATE) VALUES (4, 2, 1, 2, 2, 1, 1000, 1000, 100, 0, 0, "
            "'Y', '2024-05-10 10:00')",
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, NOOFITEMS, \"LENGTH\", WIDTH, "
            "HEIGHT, ITEMCOST, STONECOST, JSITEMCOMP, JSITEMCOMPDATE) VALUES (5, 3, 2, 1, 1, 1, 1000, 1000, 100, 0, 0, "
            "'Y', '2024-06-15 10:00')",
        };
        for (const char* sql : rows)
            t.execute(QString::fromLatin1(sql));
        t.commit();
        reportTransaction = std::make_unique<data::Transaction>(*con, data::Isolation::ReadCommitted, true);
        reportRun = std::make_unique<report::ReportRun>(*reportTransaction);
    }

    report::BandLog run(report::Report& r)
    {
        report::BandLog log;
        r.log = &log;
        r.generate(pages);
        r.log = nullptr;
        return log;
    }

    // The rows of a statement as text, one line per row.
    QStringList rowsOf(const QString& sql, const QVariantMap& params = {})
    {
        data::Transaction t(*con, data::Isolation::ReadCommitted, true);
        data::Cursor c(t);
        c.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            c.setParam(it.key(), it.value());
        QStringList rows;
        for (bool more = c.open(); more; more = c.next()) {
            QStringList values;
            for (int i = 0; i < c.columnCount(); ++i)
                values.append(c.value(i).toString());
            rows.append(values.join(QLatin1Char('|')));
        }
        return rows;
    }

    test::TempDatabase db;
    std::unique_ptr<data::Connection> con;
    std::unique_ptr<data::Transaction> reportTransaction;
    // The run the reports of a test are made in, reading in reportTransaction.
    std::unique_ptr<report::ReportRun> reportRun;
    report::ReportPages pages;
};

QStringList texts(const QVector<report::LoggedBand>& bands, const QString& item)
{
    QStringList list;
    for (const report::LoggedBand& b : bands)
        list.append(b.text(item));
    return list;
}

}  // namespace

// The block footer's lines from the block's counts and volumes, as a table of the cases the
// usage report distinguishes.
TEST(UsageBlockLinesTest, StatesRecoveryAndUsage)
{
    struct Case {
        const char* name;
        int bpproc, bfproc, bppproc;
        double b, s;
        QVariant p;
        const char* state;
        const char* total;
        const char* kv;
        const char* recovery;
        const char* noRecovery;
        double usage;
    };
    const Case cases[] = {
        {"fully processed only", 0, 1, 0, 2.0, 1.1, QVariant(), "Fully processed this month", "", "KV2288", "0.900", "", 2.0},
        {"part earlier, full now", 0, 1, 1, 1.0, 0.4, QVariant(0.3), "Part processing reported previously", "TOTAL",
         "KV2288", "0.300", "", 0.7},
        {"part now only", 1, 0, 0, 2.0, 0.5, QVariant(), "Part processed this month", "", "", "0.000",
         "No recovery calculated", 0.5},
        {"nothing this month", 0, 0, 0, 2.0, 0.25, QVariant(), "", "", "", "0.000", "", 0.25},
        {"two part processings count as none", 2, 0, 0, 2.0, 0.5, QVariant(), "", "", "", "0.000", "", 0.5},
        {"over-recovery is negative", 0, 1, 0, 1.0, 1.2345, QVariant(), "Fully processed this month", "", "KV2288",
         "-0.235", "", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UsageBlockLines l = usageBlockLines(c.bpproc, c.bfproc, c.bppproc, c.b, c.s, c.p);
        EXPECT_EQ(l.state, c.state);
        EXPECT_EQ(l.total, c.total);
        EXPECT_EQ(l.kv, c.kv);
        EXPECT_EQ(l.recovery, c.recovery);
        EXPECT_EQ(l.noRecovery, c.noRecovery);
        EXPECT_DOUBLE_EQ(l.usage, c.usage);
        EXPECT_EQ(l.previous.isEmpty(), c.p.isNull());
    }
}

// The monthly usage report: each block once although its slabs carry different dates, the
// block states with "previous" meaning before the month (the July processing of B3 does not
// count), and the hand-computed totals.
TEST_F(PeriodicReportsTest, UsageMonthCountsEachBlockOnceAndPreviousMeansBefore)
{
    TRptVizoUse r(*reportRun);
    setUpUsageMonthly(r, june2024());
    const report::BandLog log = run(r);
    const auto headers = log.of(QStringLiteral("QRGroupHeaderBlock"));
    const auto footers = log.of(QStringLiteral("QRGroupFooterBlock"));
    // Commercial (101) before Program (102); B1, B2 in block order.
    EXPECT_EQ(texts(headers, "BLOCKNO"), (QStringList{"B1", "B2", "B3"})) << log.dump().toStdString();
    EXPECT_EQ(texts(headers, "QRLabelState"),
              (QStringList{"Fully processed this month", "Part processing reported previously", "Part processed this month"}));
    EXPECT_EQ(texts(footers, "QRLabelBVol"), (QStringList{"2.000", "1.000", "2.000"}));
    EXPECT_EQ(texts(footers, "QRLabelUsage"), (QStringList{"2.000", "0.700", "0.500"}));
    EXPECT_EQ(texts(footers, "QRLabelRecovery"), (QStringList{"0.900", "0.300", "0.000"}));
    EXPECT_EQ(texts(footers, "QRLabelPrevious"), (QStringList{"", "0.300", ""}));
    EXPECT_EQ(texts(footers, "QRLabelNoRecovery"), (QStringList{"", "", "No recovery calculated"}));
    const auto slabs = log.of(BandKind::Detail);
    EXPECT_EQ(texts(slabs, "SLABNO"), (QStringList{"B1/1", "B1/2", "B2/2", "B3/1"}));
    EXPECT_EQ(texts(slabs, "QRLabelKV"), (QStringList{"", "", "KV2287", ""}));
    EXPECT_EQ(texts(log.of(QStringLiteral("QRGroupFooterStockCode")), "QRLabelTSCBVOL"), (QStringList{"3.000", "2.000"}));
    EXPECT_EQ(texts(log.of(QStringLiteral("QRGroupFooterStockCode")), "QRLabelTSCVOL"), (QStringList{"2.700", "0.500"}));
    EXPECT_EQ(texts(log.of(QStringLiteral("QRGroupFooterStoneGroup")), "QRLabelTMIMS"), (QStringList{"2.700", "0.500"}));
    const auto summary = log.of(BandKind::Summary);
    ASSERT_EQ(summary.size(), 1);
    EXPECT_EQ(summary[0].text("QRLabelTBVOLM"), "5.000");
    EXPECT_EQ(summary[0].text("QRLabelTMIMSM"), "3.200");
    EXPECT_EQ(summary[0].text("QRLabel21"), "Month:");
    EXPECT_TRUE(pages.pageText(0).contains("Monthly Usage - 06.2024"));
    EXPECT_TRUE(pages.pageText(0).contains("101, Sandstone Buff, Commercial"));
    // The blocks' states and earlier slabs are read by one statement each for the whole month,
    // not once per block or slab line.
    EXPECT_EQ(r.IBOQBlockState.executions(), 1);
    EXPECT_EQ(r.IBOQPrevious.executions(), 1);
    EXPECT_EQ(r.IBOQuery1.executions(), 2);
}

// One block's state and earlier slab volume, read for that block alone: the reference for the
// states the usage report reads for all blocks at once.
const char* const kOneBlockState =
    "select TBLBLOCK.BLOCKIND, "
    "(SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK WHERE TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCK.BLOCKIND AND "
    "TBLTRANSACTIONBLOCK.TRANTYPE=4 AND F_PADLEFT(F_MONTH(TBLTRANSACTIONBLOCK.\"DATE\"),'0',2)||"
    "f_year(TBLTRANSACTIONBLOCK.\"DATE\")=:MKEY) AS BPPROC, "
    "(SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK WHERE TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCK.BLOCKIND AND "
    "TBLTRANSACTIONBLOCK.TRANTYPE=5 AND F_PADLEFT(F_MONTH(TBLTRANSACTIONBLOCK.\"DATE\"),'0',2)||"
    "f_year(TBLTRANSACTIONBLOCK.\"DATE\")=:MKEY) AS BFPROC, "
    "(SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK WHERE TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCK.BLOCKIND AND "
    "TBLTRANSACTIONBLOCK.TRANTYPE=4 AND TBLTRANSACTIONBLOCK.\"DATE\"<:MSTART) AS BPPPROC "
    "from TBLBLOCK where BLOCKIND=:BLOCKIND";
const char* const kOneBlockPrevious =
    "select SUM(CAST(F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000,3) AS DECIMAL(9,3))) AS TSVOL "
    "FROM TBLSLAB JOIN TBLTRANSACTIONSLAB ON TBLTRANSACTIONSLAB.LINKTOSLAB=TBLSLAB.SLABIND "
    "WHERE TBLTRANSACTIONSLAB.TRANTYPE=2 AND TBLTRANSACTIONSLAB.\"DATE\"<:MSTART AND TBLSLAB.LINKTOBLOCK=:BLOCKIND";

// Slabs of one block sawn at the same moment print in the order of their small numbers, not of
// their keys or their numbers as text (slab 9 before slab 10).
TEST_F(PeriodicReportsTest, UsageSlabsSawnTogetherFollowTheirSmallNumbers)
{
    {
        data::Transaction t(*con);
        for (const char* sql : {
                 "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, "
                 "HEIGHT, STOCKSLAB, LOGACTIVE) VALUES (8, 'B4/10', 10, 4, 2, 1000, 1000, 100, 'N', 0)",
                 "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, "
                 "HEIGHT, STOCKSLAB, LOGACTIVE) VALUES (9, 'B4/9', 9, 4, 2, 1000, 1000, 100, 'N', 0)",
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (8, 2, '2024-09-03 09:00')",
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (9, 2, '2024-09-03 09:00')"})
            t.execute(QString::fromLatin1(sql));
        t.commit();
    }
    PeriodInputs september = june2024();
    september.today = QDate(2024, 9, 20);
    september.reportMonth = 9;
    TRptVizoUse r(*reportRun);
    setUpUsageMonthly(r, september);
    const report::BandLog log = run(r);
    EXPECT_EQ(texts(log.of(BandKind::Detail), "SLABNO"), (QStringList{"B4/9", "B4/10"})) << log.dump().toStdString();
}

// The states the usage report reads for every block at once are those of the one-block
// statements, for each block and for months before, in and after the fixture's events, with
// events on the month's edges, an undated event and a slab created twice before the month. The
// year-to-date forms take the earlier slabs partly from their own rows: for the blocks they print,
// the states match as well, for months before, inside and after the year.
TEST_F(PeriodicReportsTest, UsageBlockStatesMatchOneBlockStatements)
{
    {
        data::Transaction t(*con);
        const char* rows[] = {
            "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (4, 4, '2024-05-31 23:59:59')",
            "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (1, 4, '2024-06-01 00:00:00')",
            "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (1, 5, '2024-06-30 23:59:59')",
            "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (3, 4, NULL)",
            "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (3, 2, '2024-04-01 09:00')",
            "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (7, 2, NULL)",
            // before both years, in December 2023 and after the financial year
            "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (3, 2, '2023-03-01 09:00')",
            "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (7, 2, '2023-12-10 09:00')",
            "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (5, 2, '2024-07-10 09:00')",
        };
        for (const char* sql : rows)
            t.execute(QString::fromLatin1(sql));
        t.commit();
    }
    enum Form { Month, FinancialYear, CalendarYear };
    for (const Form form : {Month, FinancialYear, CalendarYear})
    for (int month : {1, 4, 5, 6, 7, 8}) {
        PeriodInputs in = june2024();
        // January seen on the 10th reports December 2023.
        in.today = QDate(2024, month, month == 1 ? 10 : 20);
        in.reportMonth = month;
        in.ytdPeriod = form == CalendarYear ? 1 : 0;
        TRptVizoUse r(*reportRun);
        form == Month ? setUpUsageMonthly(r, in) : setUpUsageYtd(r, in);
        QSet<qlonglong> printed;
        for (bool more = r.IBOQEstimate.first(); more; more = r.IBOQEstimate.next())
            printed.insert(r.IBOQEstimate.value("BLOCKIND").toLongLong());
        int compared = 0;
        for (int block = 1; block <= 4; ++block) {
            if (form != Month && !printed.contains(block))
                continue;
            ++compared;
            SCOPED_TRACE(QString("form %1, %2 block %3").arg(form).arg(r.monthKey).arg(block).toStdString());
            const QStringList state = rowsOf(
                kOneBlockState, {{"MKEY", r.monthKey}, {"MSTART", monthStart(r.monthKey)}, {"BLOCKIND", block}});
            ASSERT_EQ(state.size(), 1);
            const QStringList previous = rowsOf(kOneBlockPrevious, {{"MSTART", monthStart(r.monthKey)}, {"BLOCKIND", block}});
            ASSERT_EQ(previous.size(), 1);
            const UsageBlockState s = r.blockState(block);
            const QString ours = QString("%1|%2|%3|%4").arg(block).arg(s.bpproc).arg(s.bfproc).arg(s.bppproc);
            EXPECT_EQ(ours, state[0]);
            EXPECT_EQ(s.previousVolume.isNull(), previous[0].isEmpty());
            EXPECT_DOUBLE_EQ(s.previousVolume.toDouble(), previous[0].toDouble());
        }
        EXPECT_GE(compared, 3) << "form " << form << ", " << r.monthKey.toStdString();
    }
}

// The usage report reads the rows of the view SLABPROCESSING from its tables, the period by
// date: for the month and both kinds of year, every column it reads equals the view's, selected
// by the month key as the view gives it, in the same order; rows on the periods' boundaries and
// a slab whose volume rounds up from a half thousandth included (2.0035 m3 is a binary
// fraction a little below it).
TEST_F(PeriodicReportsTest, UsageRowsAreTheViewRowsOfThePeriod)
{
    {
        data::Transaction t(*con);
        for (const char* sql : {
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (7, 2, '2023-06-30 23:59:59')",
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (7, 2, '2023-07-01 00:00:00')",
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (6, 2, '2024-06-30 23:59:59')",
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (6, 2, '2024-12-31 23:59:59')",
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (7, 2, '2025-01-01 00:00:00')",
                 "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOWO, LINKTOSTOCKCODE, \"LENGTH\", "
                 "WIDTH, HEIGHT, STOCKSLAB) VALUES (8, 'B2/3', 3, 2, 1, 1, 2003.5, 1000, 1000, 'N')",
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (8, 2, '2024-06-01 00:00:00')",
                 // Stock code 103 has no stone group; 4 has the number and group of 1, so their
                 // slabs mix by block and date. Block B0 (Program) lists after the Commercial
                 // blocks although its number comes first; slabs without a stock code or with one
                 // that is gone list first, and a work order that is gone has no number.
                 "INSERT INTO TBLSTOCKCODE VALUES (3, 103, 0, NULL, 1, 1)",
                 "INSERT INTO TBLSTOCKCODE VALUES (4, 101, 0, 2, 1, 1)",
                 "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT) "
                 "VALUES (5, 'B0', 2, 1000, 1000, 1000)",
                 "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOWO, LINKTOSTOCKCODE, \"LENGTH\", "
                 "WIDTH, HEIGHT, STOCKSLAB) VALUES (9, 'B0/1', 1, 5, 2, 2, 1000, 1000, 100, 'N')",
                 "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOWO, LINKTOSTOCKCODE, \"LENGTH\", "
                 "WIDTH, HEIGHT, STOCKSLAB) VALUES (10, 'B0/2', 2, 5, 99, NULL, 1000, 1000, 100, 'N')",
                 "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOWO, LINKTOSTOCKCODE, \"LENGTH\", "
                 "WIDTH, HEIGHT, STOCKSLAB) VALUES (11, 'B4/5', 5, 4, NULL, 999, 1000, 1000, 100, 'N')",
                 "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOWO, LINKTOSTOCKCODE, \"LENGTH\", "
                 "WIDTH, HEIGHT, STOCKSLAB) VALUES (12, 'B0/3', 3, 5, 1, 3, 1000, 1000, 100, 'N')",
                 "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOWO, LINKTOSTOCKCODE, \"LENGTH\", "
                 "WIDTH, HEIGHT, STOCKSLAB) VALUES (13, 'B1/7', 7, 1, NULL, 4, 1000, 1000, 100, 'N')",
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (9, 2, '2024-06-03 09:00')",
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (10, 2, '2024-06-03 10:00')",
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (11, 2, '2024-06-04 09:00')",
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (12, 2, '2024-06-04 10:00')",
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (13, 2, '2024-06-07 09:00')"})
            t.execute(QString::fromLatin1(sql));
        t.commit();
    }
    const QString financial = "(SUBSTRING(MDATE FROM 3 FOR 4)=:IMDATESTART AND CAST(SUBSTRING(MDATE FROM 1 FOR 2) AS "
                              "INTEGER)>6) OR (SUBSTRING(MDATE FROM 3 FOR 4)=:IMDATEEND AND CAST(SUBSTRING(MDATE FROM 1 "
                              "FOR 2) AS INTEGER)<7)";
    const struct {
        int ytdPeriod;  // -1: the monthly form
        QString condition;
        int rows;
    } cases[] = {
        {-1, "MDATE=:IMDATE", 11},                            // 1, 3 (2), 4 (2), 5, 7 (2), 10, 12 and 30 June
        {0, financial, 14},                                   // and 1 July 2023, 2 April, 20 May
        {1, "SUBSTRING(MDATE FROM 3 FOR 4)=:IMDATEEND", 15},  // and 2 April, 20 May, 15 July, 31 December
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition.toStdString());
        PeriodInputs in = june2024();
        in.ytdPeriod = std::max(c.ytdPeriod, 0);
        TRptVizoUse r(*reportRun);
        c.ytdPeriod < 0 ? setUpUsageMonthly(r, in) : setUpUsageYtd(r, in);
        const QStringList columns = r.IBOQEstimate.columnNames();
        QStringList ours;
        for (bool more = r.IBOQEstimate.first(); more; more = r.IBOQEstimate.next()) {
            QStringList values;
            for (const QString& column : columns)
                values.append(r.IBOQEstimate.value(column).toString());
            ours.append(values.join('|'));
        }
        const QStringList view = rowsOf(
            "SELECT " + columns.join(", ") + " FROM SLABPROCESSING WHERE " + c.condition +
                " ORDER BY STONEGROUP, STOCKCODENO, BLOCKNO, TDATE, SMALLSLABNO",
            {{"IMDATE", "062024"}, {"IMDATESTART", "2023"}, {"IMDATEEND", "2024"}});
        EXPECT_EQ(ours, view);
        EXPECT_EQ(ours.size(), c.rows);
    }
    // The slab of 2003.5 x 1000 x 1000 mm is 2.004 m3, as the server's rounding function gives it.
    EXPECT_EQ(rowsOf("SELECT CAST(F_FIXEDPOINT(2003.5e0/1000*1000/1000*1000/1000, 3) AS DECIMAL(9,3)) FROM RDB$DATABASE", {}),
              QStringList{"2.004"});
}

// The sales report lists sale events only; none here, so it prints nothing.
TEST_F(PeriodicReportsTest, SalesSelectOnlySaleEvents)
{
    {
        data::Transaction t(*con);
        t.execute(QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\", COMMENT) VALUES (4, 8, '2024-06-03 10:00', 'Sold to A')"));
        t.execute(QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\", COMMENT) VALUES (2, 8, '2024-02-03 10:00', 'Sold to B')"));
        t.commit();
    }
    struct Case {
        const char* name;
        void (*setup)(TRptVizoSales&, const PeriodInputs&);
        QStringList blocks;
        const char* total;
    };
    const Case cases[] = {{"month", setUpSalesMonthly, {"B4"}, "1.000"},
                          {"financial year", setUpSalesYtd, {"B2", "B4"}, "2.000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRptVizoSales r(*reportRun);
        c.setup(r, june2024());
        const report::BandLog log = run(r);
        EXPECT_EQ(texts(log.of(BandKind::Detail), "BLOCKNO"), c.blocks) << log.dump().toStdString();
        const auto summary = log.of(BandKind::Summary);
        ASSERT_EQ(summary.size(), 1);
        EXPECT_EQ(summary[0].text("QRExprTotal"), c.total);
    }
    {
        TRptVizoSales r(*reportRun);
        PeriodInputs may = june2024();
        may.reportMonth = 3;
        setUpSalesMonthly(r, may);
        const report::BandLog log = run(r);
        EXPECT_TRUE(log.bands.isEmpty());
        EXPECT_EQ(pages.pageCount(), 0);
    }
}

// The column titles and other fixed texts of every period report stand apart as printed.
TEST_F(PeriodicReportsTest, FixedTextsDoNotRunTogether)
{
    const PeriodInputs in = june2024();
    report::ReportRun& t = *reportRun;
    TRptVizoUse usage(t), usageYear(t);
    setUpUsageMonthly(usage, in);
    setUpUsageYtd(usageYear, in);
    TRptVizoSales sales(t), salesYear(t);
    setUpSalesMonthly(sales, in);
    setUpSalesYtd(salesYear, in);
    TRptBlckYield blocks(t);
    TRptBlckYieldYTD blocksYear(t);
    TRptSlbYield slabs(t);
    TRptSlbYieldYTD slabsYear(t);
    for (YieldReport* y : std::initializer_list<YieldReport*>{&blocks, &blocksYear, &slabs, &slabsYear})
        setUpYield(*y, in);
    TRptProductn summary(t), detail(t);
    setUpProductionSummary(summary, in);
    setUpProductionDetail(detail, in);
    TRptProductnYTD inHand(t);
    setUpWorkInHand(inHand, in);
    TRptProductnFinYTD year(t);
    setUpProductionYtd(year, in);
    for (report::Report* r : std::initializer_list<report::Report*>{&usage, &usageYear, &sales, &salesYear, &blocks,
                                                                     &blocksYear, &slabs, &slabsYear, &summary, &detail,
                                                                     &inHand, &year})
        EXPECT_EQ(test::labelsRunningTogether(*r), QStringList()) << r->name.toStdString();
}

// The monthly block and slab yields: group yields, period figures and the stock-piece counts,
// with the summaries read once.
TEST_F(PeriodicReportsTest, YieldMonthFigures)
{
    {
        TRptBlckYield r(*reportRun);
        setUpYield(r, june2024());
        const report::BandLog log = run(r);
        EXPECT_EQ(texts(log.of(BandKind::Detail), "SLABNO"), (QStringList{"B1/1", "B1/2", "B2/1", "B2/2"}))
            << log.dump().toStdString();
        // Line volumes keep three decimals, as the sums under them.
        EXPECT_EQ(texts(log.of(BandKind::Detail), "SVOLUME"), (QStringList{"0.500", "0.600", "0.300", "0.400"}));
        const auto ticks = log.of(BandKind::Detail);
        EXPECT_NE(ticks[0].item("QRImageLogActive"), nullptr);
        EXPECT_EQ(ticks[1].item("QRImageLogActive"), nullptr);
        EXPECT_NE(ticks[3].item("QRImageOrphan"), nullptr);
        EXPECT_EQ(ticks[0].item("QRImageOrphan"), nullptr);
        const auto footers = log.of(QStringLiteral("QRGroupFooter1"));
        EXPECT_EQ(texts(footers, "QRLabelGroupYield"), (QStringList{"55", "70"}));
        EXPECT_EQ(texts(footers, "QRExprGroupVolume"), (QStringList{"1.100", "0.700"}));
        const auto summary = log.of(BandKind::Summary);
        ASSERT_EQ(summary.size(), 1);
        EXPECT_EQ(summary[0].text("QRExprActual"), "1.800");
        EXPECT_EQ(summary[0].text("QRDBTextPurchased"), "3.000");
        EXPECT_EQ(summary[0].text("QRLabel16"), "60");
        EXPECT_EQ(summary[0].text("QRExprCount"), "1");
        EXPECT_EQ(r.item("QRLabel17")->text, "Monthly Usage - 06.2024");
        EXPECT_EQ(r.IBOQSchedItems.executions(), 1);
        EXPECT_EQ(r.IBOQuery3.executions(), 1);
    }
    {
        TRptSlbYield r(*reportRun);
        setUpYield(r, june2024());
        const report::BandLog log = run(r);
        EXPECT_EQ(texts(log.of(BandKind::Detail), "ITEMNO"), (QStringList{"B1/1/1", "B1/1/2"})) << log.dump().toStdString();
        EXPECT_EQ(texts(log.of(BandKind::Detail), "IVOL"), (QStringList{"0.125", "0.100"}));
        EXPECT_EQ(texts(log.of(QStringLiteral("QRGroupFooter1")), "QRLabelGroupYield"), QStringList{"45"});
        const auto summary = log.of(BandKind::Summary);
        ASSERT_EQ(summary.size(), 1);
        EXPECT_EQ(summary[0].text("QRExprActual"), "0.225");
        EXPECT_EQ(summary[0].text("QRLabel16"), "45");
        EXPECT_EQ(summary[0].text("QRExprCount"), "1");
    }
}

// The year forms take the financial year by date; B4, fully processed twice in April, adds its
// volume once to the purchased volume although its slab lines come twice.
TEST_F(PeriodicReportsTest, YieldYearCountsEachBlockOnceInThePurchasedVolume)
{
    TRptBlckYieldYTD r(*reportRun);
    setUpYield(r, june2024());
    const report::BandLog log = run(r);
    EXPECT_EQ(r.item("QRLabel17")->text, "Financial Year - 2024");
    const auto summary = log.of(BandKind::Summary);
    ASSERT_EQ(summary.size(), 1);
    EXPECT_EQ(summary[0].text("QRDBTextPurchased"), "4.000") << log.dump().toStdString();
    EXPECT_EQ(summary[0].text("QRExprActual"), "2.200");  // 1.1 + 0.7 + 0.2 twice
}

// The distinct-key join forms of the purchased-volume statements return what the IN-list
// forms return, for every month of the fixture and for the year.
TEST_F(PeriodicReportsTest, PurchasedVolumeJoinFormsMatchInListForms)
{
    for (bool slabs : {false, true}) {
        for (const char* key : {"042024", "052024", "062024", "072024", "012020"}) {
            SCOPED_TRACE(std::string(slabs ? "slabs " : "blocks ") + key);
            YieldReport r(*reportRun, slabs, false);
            const QString inList =
                slabs ? "SELECT SUM(CAST(F_FIXEDPOINT(S.\"LENGTH\"/1000*S.WIDTH/1000*S.HEIGHT/1000,3) AS DECIMAL(9,3))) SVOL "
                        "FROM TBLSLAB S WHERE S.SLABIND IN (SELECT DISTINCT SLABIND FROM MONTHSECPROCESSING MP WHERE "
                        "MP.TRANTYPE=5 AND MP.MDATE=:MDATE)"
                      : "SELECT SUM(CAST(F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000,3) AS DECIMAL(9,3))) TTHICKNESS "
                        "FROM TBLBLOCK WHERE TBLBLOCK.BLOCKIND IN (SELECT DISTINCT BLOCKIND FROM MONTHPROCESSING MP WHERE "
                        "MP.TRANTYPE=5 AND MP.MDATE=:MDATE)";
            EXPECT_EQ(rowsOf(r.IBOQSchedItems.sql(), {{"MDATE", key}}), rowsOf(inList, {{"MDATE", key}}));
        }
    }
}

// The purchased and produced volumes the yield reports sum from the event tables are those the
// processing views give, for every month of the fixture and for the year: also with full
// processing events of a block and of a slab that no longer exist (the views leave them out), a
// second event of a block already counted, and volumes a hair below a half thousandth as
// floating values (rounded up through six places, where a plain cast rounds down).
TEST_F(PeriodicReportsTest, YieldSumsMatchTheViewForms)
{
    {
        data::Transaction t(*con);
        for (const char* sql : {
                 "UPDATE TBLBLOCK SET \"LENGTH\"=1013.5, WIDTH=537.3, HEIGHT=333.3 WHERE BLOCKIND=1",
                 "UPDATE TBLSLAB SET \"LENGTH\"=1013.5, WIDTH=537.3, HEIGHT=333.3 WHERE LINKTOBLOCK=1",
                 "UPDATE TBLITEM SET \"LENGTH\"=1013.5, WIDTH=537.3, HEIGHT=333.3 WHERE LINKTOSLAB=1",
                 "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (99, 5, '2024-06-14 09:00')",
                 "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (1, 5, '2024-06-20 09:00')",
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (99, 5, '2024-06-14 09:00')",
                 "INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (1, 5, '2024-06-21 09:00')"})
            t.execute(QString::fromLatin1(sql));
        t.commit();
    }
    const QString blockIn = "SELECT SUM(CAST(F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000,3) AS DECIMAL(9,3))) "
                            "FROM TBLBLOCK WHERE TBLBLOCK.BLOCKIND IN (SELECT DISTINCT BLOCKIND FROM MONTHPROCESSING MP "
                            "WHERE MP.TRANTYPE=5 AND %1)";
    const QString blockOut = "SELECT SUM(CAST(F_FIXEDPOINT(S.\"LENGTH\"/1000*S.WIDTH/1000*S.HEIGHT/1000,3) AS "
                             "DECIMAL(9,3))) FROM MONTHPROCESSING MP JOIN TBLSLAB S ON S.LINKTOBLOCK=MP.BLOCKIND "
                             "WHERE MP.TRANTYPE=5 AND %1";
    const QString slabIn = "SELECT SUM(CAST(F_FIXEDPOINT(S.\"LENGTH\"/1000*S.WIDTH/1000*S.HEIGHT/1000,3) AS DECIMAL(9,3))) "
                           "FROM TBLSLAB S WHERE S.SLABIND IN (SELECT DISTINCT SLABIND FROM MONTHSECPROCESSING MP "
                           "WHERE MP.TRANTYPE=5 AND %1)";
    const QString slabOut = "SELECT SUM(CAST(F_FIXEDPOINT(I.\"LENGTH\"/1000*I.WIDTH/1000*I.HEIGHT/1000,3) AS "
                            "DECIMAL(9,3))) FROM MONTHSECPROCESSING MP JOIN TBLITEM I ON I.LINKTOSLAB=MP.SLABIND "
                            "WHERE MP.TRANTYPE=5 AND %1";
    const QVariantMap year{{"BDATE", QDate(2023, 7, 1)}, {"EDATE", QDate(2024, 7, 1)}};
    for (bool slabs : {false, true}) {
        for (const char* key : {"042024", "052024", "062024", "072024", "", "012020"}) {
            const bool ytd = *key == 0;
            SCOPED_TRACE(std::string(slabs ? "slabs " : "blocks ") + (ytd ? "year" : key));
            YieldReport r(*reportRun, slabs, ytd);
            const QVariantMap params = ytd ? year : QVariantMap{{"MDATE", key}};
            const QString period = ytd ? "MP.TDATE>=:BDATE AND MP.TDATE<:EDATE" : "MP.MDATE=:MDATE";
            EXPECT_EQ(rowsOf(r.IBOQSchedItems.sql(), params), rowsOf((slabs ? slabIn : blockIn).arg(period), params));
            EXPECT_EQ(rowsOf(r.IBOQuery3.sql(), params), rowsOf((slabs ? slabOut : blockOut).arg(period), params));
        }
    }
}

// The block yield's rows, read from the tables, are those of the view form row for row: a block
// without an RFID or a known stock code, volumes a hair below a half thousandth as floating values
// (rounded up through six places as the view does, where a plain cast rounds down), a slab without sizes
// and a block processed twice in a month.
TEST_F(PeriodicReportsTest, BlockYieldRowsMatchTheViewForm)
{
    {
        data::Transaction t(*con);
        for (const char* sql : {
                 "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, RFID, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT) "
                 "VALUES (5, 'B5', '5005', NULL, 9, 1013.5, 537.3, 333.3)",
                 "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, "
                 "HEIGHT, STOCKSLAB, LOGACTIVE) VALUES (8, 'B5/1', 1, 5, 9, 1013.5, 537.3, 333.3, 'N', 0)",
                 "INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOSTOCKCODE, STOCKSLAB, LOGACTIVE) "
                 "VALUES (9, 'B5/2', 2, 5, NULL, 'Y', 0)",
                 "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (5, 5, '2024-06-14 09:00')",
                 "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (5, 5, '2024-06-18 09:00')"})
            t.execute(QString::fromLatin1(sql));
        t.commit();
    }
    const QString viewForm = QStringLiteral(
        "SELECT MP.BLOCKNO, MP.BLOCKIND, (SELECT TBLBLOCK.HEIGHT FROM TBLBLOCK WHERE TBLBLOCK.BLOCKIND=MP.BLOCKIND) AS BHEIGHT, "
        "MP.BARCODENO, MP.TDATE, MP.TRANTYPE, MP.LINKTOSTOCKCODE, (SELECT COALESCE(SD.STONEDESC, '') FROM TBLSTOCKCODE SC "
        "LEFT JOIN TBLSTONEDESC SD ON SD.STONEDESCIND=SC.LINKTOSTONEDESC WHERE SC.STOCKCODEIND=MP.LINKTOSTOCKCODE) AS "
        "LUSTONEDESC, MP.LINKTOSTONEDESC, MP.MDATE, MP.BVOL, S.SLABIND, S.SLABNO, S.\"LENGTH\", S.HEIGHT, S.WIDTH, "
        "CAST(F_FIXEDPOINT(S.\"LENGTH\"/1000*S.WIDTH/1000*S.HEIGHT/1000,3) AS DECIMAL(9,3)) SVOLUME, S.STOCKSLAB, "
        "S.SLABACTIVE, S.LOGACTIVE, S.USERCREATE, S.USERUPDATE, S.TRANINDB, S.TRANINDI, MP.RFID "
        "FROM MONTHPROCESSING MP JOIN TBLSLAB S ON S.LINKTOBLOCK=MP.BLOCKIND WHERE MP.TRANTYPE=5 AND %1 "
        "ORDER BY MP.BLOCKNO, S.SMALLSLABNO");
    const QVariantMap year{{"BDATE", QDate(2023, 7, 1)}, {"EDATE", QDate(2024, 7, 1)}};
    for (const char* key : {"042024", "052024", "062024", "072024", "", "012020"}) {
        const bool ytd = *key == 0;
        SCOPED_TRACE(ytd ? "year" : key);
        YieldReport r(*reportRun, false, ytd);
        const QVariantMap params = ytd ? year : QVariantMap{{"MDATE", key}};
        const QString period = ytd ? "MP.TDATE>=:BDATE AND MP.TDATE<:EDATE" : "MP.MDATE=:MDATE";
        const QStringList expected = rowsOf(viewForm.arg(period), params);
        EXPECT_EQ(rowsOf(r.IBOQSchedule.sql(), params), expected);
        if (QLatin1String(key) == QLatin1String("062024")) {
            EXPECT_EQ(expected.filter(QStringLiteral("|B5/1|")).size(), 2) << expected.join('\n').toStdString();
        }
    }
}

// The production rows, read from the tables, are those of the view form row for row, in each
// form: an item without a work order (its project is its schedule's), volumes a hair below a half
// thousandth as floating values (rounded up through six places, where a plain cast rounds down),
// an item without sizes and one not completed. The project's description comes from a look-up
// read apart: each row shows its own project's, or none.
TEST_F(PeriodicReportsTest, ProductionRowsMatchTheViewForm)
{
    {
        data::Transaction t(*con);
        for (const char* sql : {
                 "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, NOOFITEMS, \"LENGTH\", WIDTH, "
                 "HEIGHT, ITEMCOST, STONECOST, JSITEMCOMP, JSITEMCOMPDATE) VALUES (6, 1, NULL, 2, 3, 1, 1013.5, 537.3, "
                 "333.3, 0, 0, 'Y', '2024-06-25 10:00')",
                 "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, NOOFITEMS, \"LENGTH\", WIDTH, "
                 "HEIGHT, ITEMCOST, STONECOST, JSITEMCOMP, JSITEMCOMPDATE) VALUES (7, 3, 2, 1, 2, 2, 1013.5, 537.3, "
                 "333.3, 0, 0, 'Y', '2023-12-01 10:00')",
                 "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, NOOFITEMS, JSITEMCOMP, "
                 "JSITEMCOMPDATE) VALUES (8, 3, 2, NULL, 3, 1, 'Y', '2024-06-02 10:00')",
                 "UPDATE TBLPROJECT SET PROJDESC = 'Described ' || PROJNO WHERE PROJIND = 1"})
            t.execute(QString::fromLatin1(sql));
        t.commit();
    }
    const auto viewForm = [](bool yearly, const QString& condition, const QString& order) {
        return QStringLiteral("SELECT JSPROG, JSTONECOST, PROJNO, PROJ2010WONO, PROJNAME, ") +
               (yearly ? QStringLiteral("WOPROJIND AS PROJIND, ") : QString()) +
               QStringLiteral("PROJDESC, WONO, WODESC, STONEDESC, JSITEMIND, MDATE, LINKTOJS, JSNO, LINKTOWO, LINKTOITEM, "
                              "LINKTOPROD, PRODUCT, ILEN, IWID, IHGHT, ITEMNO, ITEMID, QTY, VOL, "
                              "CAST(F_FIXEDPOINT(QTY*(ILEN/1000*IWID/1000*IHGHT/1000)*2.5,3) AS DECIMAL(9,3)) MASS, "
                              "JSITEMCOMP, JSITEMCOMPDATE, ") +
               (yearly ? QStringLiteral("F_CMONTHLONG(JSITEMCOMPDATE) PRODMONTH, F_YEAR(JSITEMCOMPDATE) PRODYEAR, ")
                       : QString()) +
               QStringLiteral("JSGOUT, JSDOUT, ADJPROCCOST, CALPROCCOST, ADJSTONECOST, CALSTONECOST, JSITEMACTIVE, BCOUNT "
                              "FROM PRODUCTION WHERE ") +
               condition + QStringLiteral(" ORDER BY ") + order;
    };
    const QString monthly = "JSPROG DESC, PROJNO, PROJNAME, WONO, WODESC, STONEDESC, LINKTOJS, ITEMNO";
    const QString yearly = "JSPROG DESC, PROJNO, JSITEMCOMPDATE, MDATE, WONO, WODESC, STONEDESC, LINKTOJS, ITEMNO";
    struct Case {
        ProductionReport::Form form;
        QString condition;
        QVariantMap params;
    };
    const Case cases[] = {
        {ProductionReport::Monthly, "MDATE=:MDATE", {{"MDATE", "062024"}}},
        {ProductionReport::Monthly, "MDATE=:MDATE", {{"MDATE", "122023"}}},
        {ProductionReport::WorkInHand, "PROJECTACTIVE='Y'", {}},
        {ProductionReport::YearToDate, "JSITEMCOMPDATE>=:BDATE AND JSITEMCOMPDATE<:EDATE",
         {{"BDATE", QDate(2023, 7, 1)}, {"EDATE", QDate(2024, 7, 1)}}},
    };
    int described = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition.toStdString());
        ProductionReport r(*reportRun, c.form);
        const bool year = c.form != ProductionReport::Monthly;
        const QString view = viewForm(year, c.condition, year ? yearly : monthly);
        const QStringList expected = rowsOf(view, c.params);
        // The view form's column names, in its order.
        QStringList columns;
        {
            data::Transaction t(*con, data::Isolation::ReadCommitted, true);
            data::Statement s(t);
            s.prepare(data::toPositional(view).sql);
            for (const data::ColumnInfo& column : s.columns())
                columns.append(column.name.toUpper());
        }
        for (auto it = c.params.begin(); it != c.params.end(); ++it)
            r.IBOQSchedule.setParam(it.key(), it.value());
        r.openItems();
        QStringList rows;
        for (bool more = r.IBOQSchedule.first(); more; more = r.IBOQSchedule.next()) {
            QStringList values;
            for (const QString& column : columns)
                values.append(r.IBOQSchedule.value(column).toString());
            rows.append(values.join(QLatin1Char('|')));
        }
        EXPECT_EQ(rows, expected);
        EXPECT_FALSE(expected.isEmpty());
        described += int(expected.filter(QStringLiteral("|Described ")).size());
    }
    EXPECT_GT(described, 0);
}

// Production items valued by the cost rule, as a table: adjusted costs above 0 win, 0 and
// negative fall back, the stone counts only with the schedule's flag.
TEST(ItemValueTest, CostRule)
{
    struct Case {
        double adjProc, calProc;
        bool stone;
        double adjStone, calStone, value;
    };
    const Case cases[] = {{0, 10, true, 0, 150, 160},  {50, 10, true, -5, 150, 200}, {-1, 10, false, 99, 150, 10},
                          {25, 10, false, 99, 150, 25}, {0, 10, true, 30, 150, 40}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(itemValue(c.adjProc, c.calProc, c.stone, c.adjStone, c.calStone), c.value);
    EXPECT_DOUBLE_EQ(itemValue(QVariant(), 10, true, QVariant(), QVariant()), 10);
}

// Monthly production: program items first, per-project and program sums, the stone items bold
// on silver; the summary form prints no item lines.
TEST_F(PeriodicReportsTest, ProductionMonthly)
{
    TRptProductn r(*reportRun);
    setUpProductionDetail(r, june2024());
    const report::BandLog log = run(r);
    const auto items = log.of(BandKind::Detail);
    EXPECT_EQ(texts(items, "JSNO"), (QStringList{"JS3", "JS1", "JS1"})) << log.dump().toStdString();
    EXPECT_EQ(texts(items, "PTOTAL"), (QStringList{"10.00", "160.00", "200.00"}));
    EXPECT_FALSE(items[0].item("PTOTAL")->bold);
    EXPECT_EQ(items[0].item("PTOTAL")->background, QColor(0xFF, 0xFF, 0xFF));
    EXPECT_TRUE(items[1].item("PTOTAL")->bold);
    EXPECT_EQ(items[1].item("PTOTAL")->background, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(texts(log.of(QStringLiteral("QRGroupHeaderProgram")), "QRLabel17"),
              (QStringList{"Program Stone Production:", "Non-Program Production:"}));
    EXPECT_EQ(texts(log.of(QStringLiteral("QRGroupFooterProgram")), "QRLabel10"),
              (QStringList{"Production Program Stone:", "Production Non-Program:"}));
    EXPECT_EQ(texts(log.of(QStringLiteral("QRGroupFooterProject")), "QRExprProjectValue"),
              (QStringList{"$10.00", "$360.00"}));
    EXPECT_EQ(log.of(BandKind::Summary)[0].text("QRExprReportValue"), "$370.00");
    EXPECT_EQ(log.of(BandKind::Summary)[0].text("QRExprReportVol"), "0.300");
    EXPECT_EQ(r.item("QRLabel24")->text, "Monthly Production - 06.2024");

    TRptProductn s(*reportRun);
    setUpProductionSummary(s, june2024());
    const report::BandLog totals = run(s);
    EXPECT_TRUE(totals.of(BandKind::Detail).isEmpty());
    EXPECT_EQ(totals.of(BandKind::Summary)[0].text("QRExprReportValue"), "$370.00");
    EXPECT_FALSE(pages.pageText(0).contains("Billet ID"));
    EXPECT_FALSE(pages.pageText(0).contains("3. Values in bold/grey"));
    EXPECT_EQ(s.item("QRLabel7")->text, "Monthly Production Summary");
}

// Work in hand and the financial year: the schedule value of each project and program kind is
// priced with each item's own schedule flag (PR1's JS2 items carry no stone although the
// project's last printed row does), and the totals follow.
TEST_F(PeriodicReportsTest, WorkInHandAndYearScheduleValues)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ProductionReport>()> make;
        const char* header;
    };
    const Case cases[] = {
        {"work in hand",
         [this] {
             auto r = std::make_unique<TRptProductnYTD>(*reportRun);
             setUpWorkInHand(*r, june2024());
             return std::unique_ptr<ProductionReport>(std::move(r));
         },
         "Work-in-hand to 20.06.2024"},
        {"financial year",
         [this] {
             auto r = std::make_unique<TRptProductnFinYTD>(*reportRun);
             setUpProductionYtd(*r, june2024());
             return std::unique_ptr<ProductionReport>(std::move(r));
         },
         "Financial Year - 2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ProductionReport> r = c.make();
        const report::BandLog log = run(*r);
        EXPECT_EQ(r->item("QRLabel24")->text, c.header);
        const auto projects = log.of(QStringLiteral("QRGroupFooterProject"));
        EXPECT_EQ(texts(projects, "QRExprProjectValue"), (QStringList{"$10.00", "$380.00"})) << log.dump().toStdString();
        EXPECT_EQ(texts(projects, "QRLabelProjectSched"), (QStringList{"$10.00", "$400.00"}));
        EXPECT_EQ(texts(projects, "QRLabelProjectPct"), (QStringList{"100 %", "95 %"}));
        EXPECT_EQ(texts(projects, "QRLabelProjectWih"), (QStringList{"$0.00", "$20.00"}));
        const auto programs = log.of(QStringLiteral("QRGroupFooterProgram"));
        EXPECT_EQ(texts(programs, "QRLabelProgramSched"), (QStringList{"$10.00", "$400.00"}));
        EXPECT_EQ(texts(programs, "QRLabelProgramWih"), (QStringList{"$0.00", "$20.00"}));
        const auto months = log.of(QStringLiteral("QRGroupFooterMonth"));
        EXPECT_EQ(texts(months, "PRODMONTH"), (QStringList{"June", "May", "June"}));
        EXPECT_EQ(texts(months, "QRExprMonthValue"), (QStringList{"$10.00", "$20.00", "$360.00"}));
        const auto summary = log.of(BandKind::Summary);
        ASSERT_EQ(summary.size(), 1);
        EXPECT_EQ(summary[0].text("QRLabelReportSched"), "$410.00");
        EXPECT_EQ(summary[0].text("QRLabelReportWih"), "$20.00");
        EXPECT_TRUE(log.of(BandKind::Detail).isEmpty());
        EXPECT_EQ(r->IBOQuery3.executions(), 1);
    }
}

// The schedule values read once for the report are, for every project and program kind of the
// fixture, the sums of the item values the per-project statement they replace returns (the
// schedule items of the project's work orders, with sub-selects for each item's costs).
TEST_F(PeriodicReportsTest, ScheduleValuesMatchThePerProjectStatement)
{
    const QString perProject =
        "SELECT ITEMCOST"
        ", (SELECT BASECOST*CAST(F_FIXEDPOINT(TBLJSITEM.NOOFITEMS*(TBLJSITEM.\"LENGTH\"/1000*TBLJSITEM.WIDTH/1000*"
        "TBLJSITEM.HEIGHT/1000),3) AS NUMERIC(15,3)) FROM TBLPRODUCTS WHERE TBLJSITEM.LINKTOPROD=TBLPRODUCTS.PRODIND)"
        ", STONECOST"
        ", ((SELECT FIRST 1 S.MIMSPRICE FROM TBLSTOCKCODE S where S.stockcodeind="
        "(SELECT FIRST 1 E.linktostockcode FROM TBLJOBSCHEDULE E WHERE E.JOBIND=TBLJSITEM.linktojs))"
        "*CAST(F_FIXEDPOINT(NOOFITEMS*(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000),3) AS NUMERIC(15,3)))"
        ", (SELECT JSSTONECOST FROM TBLJOBSCHEDULE WHERE TBLJOBSCHEDULE.JOBIND=TBLJSITEM.LINKTOJS) "
        "FROM TBLJSITEM WHERE TBLJSITEM.LINKTOWO IN (SELECT WOIND FROM TBLWORKORDER WHERE TBLWORKORDER.LINKTOPROJ=:PROJIND) "
        "AND (SELECT JSPROG FROM TBLJOBSCHEDULE WHERE TBLJOBSCHEDULE.JOBIND=TBLJSITEM.LINKTOJS)=:JSPROG";
    TRptProductnYTD inHand(*reportRun);
    setUpWorkInHand(inHand, june2024());
    TRptProductnFinYTD year(*reportRun);
    setUpProductionYtd(year, june2024());
    data::Transaction t(*con, data::Isolation::ReadCommitted, true);
    data::Cursor c(t);
    c.setSql(perProject);
    for (int project : {1, 2, 3})
        for (const char* program : {"Y", "N"}) {
            SCOPED_TRACE(QString("project %1, program %2").arg(project).arg(program).toStdString());
            c.setParam("PROJIND", project);
            c.setParam("JSPROG", program);
            double expected = 0;
            for (bool more = c.open(); more; more = c.next())
                expected += itemValue(c.value(0), c.value(1), c.value(4).toString() == "Y", c.value(2), c.value(3));
            EXPECT_DOUBLE_EQ(inHand.scheduleValue(project, program), expected);
            EXPECT_DOUBLE_EQ(year.scheduleValue(project, program), expected);
        }
    EXPECT_EQ(year.scheduleValue(QVariant(), "N"), 0.0);
    EXPECT_EQ(year.scheduleValue(1, QVariant()), 0.0);
}

// A detail re-reads only when a parameter value changes, and then sees the new rows, whether
// its rows are fetched at once or by the helper thread.
TEST_F(PeriodicReportsTest, DetailRereadsOnlyOnChangedParameters)
{
    for (bool background : {false, true}) {
        SCOPED_TRACE(background);
        report::ReportQuery q("q", *reportRun);
        q.backgroundFetch = background;
        q.setSql("SELECT SLABNO FROM TBLSLAB WHERE LINKTOBLOCK=:BLOCKIND ORDER BY SLABNO");
        const struct {
            int block;
            bool runs;
            QStringList slabs;
        } steps[] = {{1, true, {"B1/1", "B1/2"}},
                     {1, false, {"B1/1", "B1/2"}},
                     {2, true, {"B2/1", "B2/2"}},
                     {2, false, {"B2/1", "B2/2"}},
                     {4, true, {"B4/1"}},
                     {1, true, {"B1/1", "B1/2"}}};
        for (const auto& s : steps) {
            q.setParam("BLOCKIND", s.block);
            EXPECT_EQ(q.openIfChanged(), s.runs);
            QStringList slabs;
            for (bool more = q.first(); more; more = q.next())
                slabs.append(q.value("SLABNO").toString());
            EXPECT_EQ(slabs, s.slabs);
        }
        EXPECT_EQ(q.executions(), 4);
    }
}

// With index statistics never computed (as a freshly loaded database has them), the statements
// run per project or over the year's rows still read through their keys, not through whole tables.
TEST_F(PeriodicReportsTest, PlansUseKeysWithoutStatistics)
{
    TRptBlckYieldYTD blocks(*reportRun);
    TRptSlbYieldYTD slabs(*reportRun);
    TRptProductnYTD inHand(*reportRun);
    TRptProductnFinYTD year(*reportRun);
    struct Case {
        const char* name;
        QString sql;
        QStringList mustName;
        QStringList mustNotName;
    };
    const Case cases[] = {
        {"purchased volume of the year's blocks", blocks.IBOQSchedItems.sql(), {"B INDEX (PK_TBLBLOCK)"}, {"B NATURAL"}},
        {"volume of the year's slabs", slabs.IBOQSchedItems.sql(), {"S INDEX (PK_TBLSLAB)"}, {"S NATURAL"}},
        {"schedules of the active projects", inHand.IBOQuery3.sql(),
         {"W INDEX (IX_TBLWORKORDER_LINKTOPROJ)", "I INDEX (IX_TBLJSITEM_LINKTOWO)"}, {"W NATURAL", "I NATURAL"}},
        {"schedules of the year's projects", year.IBOQuery3.sql(),
         {"W INDEX (IX_TBLWORKORDER_LINKTOPROJ)", "I INDEX (IX_TBLJSITEM_LINKTOWO)"}, {"W NATURAL", "I NATURAL"}},
    };
    data::Transaction t(*con, data::Isolation::ReadCommitted, true);
    t.start();
    // The premise: the fixture's rows came after the statistics were computed.
    data::Cursor stats(t);
    stats.setSql("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME='IX_TBLSLAB_LINKTOBLOCK'");
    ASSERT_TRUE(stats.open());
    ASSERT_EQ(stats.value(0).toDouble(), 0.0);
    stats.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::Statement s(t);
        s.prepare(QString(c.sql).replace(QRegularExpression(":[A-Z]+"), "?"));
        const QString plan = s.plan();
        for (const QString& name : c.mustName)
            EXPECT_TRUE(plan.contains(name)) << plan.toStdString();
        for (const QString& name : c.mustNotName)
            EXPECT_FALSE(plan.contains(name)) << plan.toStdString();
    }
}

namespace {

// A launch host that keeps the previewed reports instead of showing them.
class KeepingHost : public LaunchHost {
public:
    std::vector<std::unique_ptr<report::Printable>> shown;
    std::vector<std::function<void()>> onClose;
    std::vector<std::exception_ptr> errors;
    std::vector<std::unique_ptr<QWidget>> windows;
    void setBusyCursor(bool) override {}
    bool useReportDialog() const override { return false; }
    QString logo;
    QString logoFilePath() const override { return logo; }
    QString mainText() const override { return {}; }
    QString secondText() const override { return {}; }
    QString titlesFont() const override { return "Verdana"; }
    int firstPage() const override { return 0; }
    int lastPage() const override { return 0; }
    void processEvents() override {}
    QWidget* preview(std::unique_ptr<report::Printable> r, QWidget*, std::function<void()> closed) override
    {
        shown.push_back(std::move(r));
        onClose.push_back(std::move(closed));
        windows.push_back(std::make_unique<QWidget>());
        return windows.back().get();
    }
    void reportError(std::exception_ptr e) override { errors.push_back(e); }
};

}  // namespace

// Each period command launches its report with the period worked out from today, the
// reporting month and the settings (cut-off 1: the reporting month itself).
TEST_F(PeriodicReportsTest, CommandsLaunchTheirReportsWithTheirPeriods)
{
    KeepingHost host;
    QTemporaryDir dir;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    host.logo = dir.filePath("logo.bmp");
    ASSERT_TRUE(picture.save(host.logo));
    setLaunchHost(&host);
    const QDate today = QDate::currentDate();
    const int saved[] = {core::ReportMonth, core::DayMonthCutoff, core::YTDYear, core::YTDPeriod};
    core::ReportMonth = today.month();
    core::DayMonthCutoff = 1;
    core::YTDYear = 2024;
    core::YTDPeriod = 0;
    const QString mm = QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0'));
    const QString thisYear = QString::number(today.year());
    struct Case {
        const char* action;
        const char* cls;
        const char* label;
        QString text;
    };
    const Case cases[] = {
        {"acrptVizoUseage", "TRptVizoUse", "QRLabel10", "Monthly Usage - " + mm + ".2024"},
        {"acnrptVizoUseageYTD", "TRptVizoUse", "QRLabel10", "Financial YTD Usage - 2024"},
        {"acnrptVizoSales", "TRptVizoSales", "QRLabel10", "Monthly Sales - " + mm + ".2024"},
        {"acnrptVizoSalesYTD", "TRptVizoSales", "QRLabel10", "Financial YTD Sales - 2024"},
        {"acrptBlockYield", "TRptBlckYield", "QRLabel17", "Monthly Usage - " + mm + "." + thisYear},
        {"acnrptBlockYieldYTD", "TRptBlckYieldYTD", "QRLabel17", "Financial Year - 2024"},
        {"acrptSlabYield", "TRptSlbYield", "QRLabel17", "Monthly Usage - " + mm + "." + thisYear},
        {"acnrptSlabYieldYTD", "TRptSlbYieldYTD", "QRLabel17", "Financial Year - 2024"},
        {"acrptProductionSummary", "TRptProductn", "QRLabel7", "Monthly Production Summary"},
        {"acrptProductionDetail", "TRptProductn", "QRLabel24", "Monthly Production - " + mm + "." + thisYear},
        {"acrptActiveProjects", "TRptProductnYTD", "QRLabel24",
         "Work-in-hand to " + QString::number(today.day()) + "." + mm + "." + thisYear},
        {"acnrptProductionYTD", "TRptProductnFinYTD", "QRLabel24", "Financial Year - 2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_TRUE(builtReportCommands().contains(c.action));
        ASSERT_TRUE(runReportCommand(c.action, *reportTransaction, nullptr));
        for (const std::exception_ptr& e : host.errors) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                ADD_FAILURE() << x.what();
            }
        }
        ASSERT_TRUE(host.errors.empty());
        ASSERT_EQ(host.shown.size(), 1u);
        auto* r = dynamic_cast<report::Report*>(host.shown.back().get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->name, c.cls);
        EXPECT_EQ(r->item(c.label)->text, c.text);
        for (auto& closed : host.onClose)
            closed();
        host.onClose.clear();
        host.shown.clear();
    }
    setLaunchHost(nullptr);
    core::ReportMonth = saved[0];
    core::DayMonthCutoff = saved[1];
    core::YTDYear = saved[2];
    core::YTDPeriod = saved[3];
}
