/*
 * Tests the stock reports against a temporary database that SetUp fills with blocks, stock codes,
 * areas, warehouses, transaction events and a purchased batch. Each test builds a report on the
 * shared `reportRun`, configures it or opens its query, and generates it through `run`, which
 * captures every printed band in a log. The test then checks the detail rows, group footers,
 * summaries, headers and pages. The seed rows are committed before the report transaction starts,
 * so every report reads them. Rows a test adds later are committed on their own transaction before
 * the reports that list them open their queries.
 */
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportRun.h"
#include "reports/stock/StockReports.h"
#include "support/ReportChecks.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

// These overloads let gtest print failing QString and QStringList values as readable text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) { *out << '[' << list.join("; ").toStdString() << ']'; }

using namespace quarvo;
using namespace quarvo::reports;
using report::BandKind;

namespace {

// Five blocks that cover the rules: a whole block, two part blocks (PARTIALVOL 2 and 3), a
// block whose tag was retrieved, audited blocks; their highest events 10, 30, none, 31, 30;
// two warehouses; stock codes with and without a price and with the stock type "N/A".
class StockReportsTest : public ::testing::Test {
protected:
    // Seeds the data that every test in this fixture relies on. Its row counts and sizes feed the
    // expected totals in the tests below.
    void SetUp() override
    {
        con = db.connect();
        data::Transaction t(*con);
        // Block sizes are in millimetres. Residual sizes (RLENGTH, RWIDTH, RHEIGHT) are set only
        // on the part blocks 2 and 5. Stock code 2 (102) has price 0, and stock codes 3 and 4 use
        // the stock types 'N/A' and 'n/a'.
        const QStringList rows{
            "INSERT INTO TBLSTOCKTYPE (STOCKTYPEIND, STOCKTYPE) VALUES (7, 'N/A')",
            "INSERT INTO TBLSTOCKTYPE (STOCKTYPEIND, STOCKTYPE) VALUES (8, 'n/a')",
            "INSERT INTO TBLSTOCKCODE VALUES (1, 101, 1500, 2, 1, 1)",
            "INSERT INTO TBLSTOCKCODE VALUES (2, 102, 0, 2, 4, 1)",
            "INSERT INTO TBLSTOCKCODE VALUES (3, 103, 900, 1, 4, 7)",
            "INSERT INTO TBLSTOCKCODE VALUES (4, 104, 250, 1, 1, 8)",
            "INSERT INTO TBLWAREHOUSE (WAREHOUSEIND, WAREHOUSE) VALUES (1, 'North Yard')",
            "INSERT INTO TBLWAREHOUSE (WAREHOUSEIND, WAREHOUSE) VALUES (2, 'South Yard')",
            "INSERT INTO TBLAREA (AREAIND, LINKTOWAREHOUSE, SMALLAREAIND, AREA) VALUES (1, 1, 1, 'Row A')",
            "INSERT INTO TBLAREA (AREAIND, LINKTOWAREHOUSE, SMALLAREAIND, AREA) VALUES (2, 2, 1, 'Row B')",
            // id, no, code, sizes, residual sizes, partial, tag retrieved, audited, area
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, RFID, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
            "PARTIALVOL, STAGATT, AUDIT, LINKTOAREA) VALUES (1, '0001', '5001', 'E280116020000001A1F', 1, 2000, 1000, "
            "1000, 1, 'N', 'N', 1)",
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, RFID, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
            "RLENGTH, RWIDTH, RHEIGHT, PARTIALVOL, STAGATT, AUDIT, LINKTOAREA) VALUES (2, '0002', '5002', "
            "'E280116020000002A1F', 1, 2000, 1000, 1000, 1000, 1000, 1000, 2, 'N', 'Y', 2)",
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, RFID, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
            "PARTIALVOL, STAGATT, AUDIT, LINKTOAREA) VALUES (3, '0003', '5003', 'E280116020000003A1F', 2, 1000, 1000, "
            "1000, 1, 'Y', 'Y', 1)",
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, RFID, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
            "PARTIALVOL, STAGATT, AUDIT, LINKTOAREA) VALUES (4, '0004', '5004', 'E280116020000004A1F', 2, 1000, 500, "
            "1000, 1, 'N', 'Y', 2)",
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, RFID, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
            "RLENGTH, RWIDTH, RHEIGHT, PARTIALVOL, STAGATT, AUDIT, LINKTOAREA) VALUES (5, '0005', '5005', "
            "'E280116020000005A1F', 1, 1000, 1000, 500, 500, 1000, 500, 3, 'N', 'N', 1)",
            "INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, TRANTYPE) VALUES (1, 1, 1)",
            "INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, TRANTYPE) VALUES (2, 2, 1)",
            "INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, TRANTYPE) VALUES (3, 2, 4)",
            "INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, TRANTYPE) VALUES (4, 4, 5)",
            "INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, TRANTYPE) VALUES (5, 5, 4)",
            "INSERT INTO TBLADDPSREFDOC (REFDOCIND, REFDOCREF, REFDOCDATE) VALUES (1, 'Quarry QD-1', '2024-03-05')",
            "INSERT INTO TBLADDPSREFDOC (REFDOCIND, REFDOCREF, REFDOCDATE) VALUES (2, 'Empty batch', '2024-03-06')",
            "INSERT INTO TBLADDPSTONE (ID, LINKTOREFDOC, BARCODENO, RFID, BLOCKNO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, "
            "HEIGHT, LINKTOAREA) VALUES (1, 1, '7001', 'E2801160200000099A1F', '0099', 1, 2000, 1000, 500, 1)",
            "INSERT INTO TBLADDPSTONE (ID, LINKTOREFDOC, BARCODENO, RFID, BLOCKNO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, "
            "HEIGHT, LINKTOAREA) VALUES (2, 1, '7002', 'E2801160200000098A1F', '0098', 3, 1000, 1000, 1000, 2)",
        };
        // All seed rows go through the single transaction `t`, so a failing insert fails SetUp
        // before any report runs.
        for (const QString& sql : rows)
            t.execute(sql);
        t.commit();
        report = std::make_unique<data::Transaction>(*con, data::Isolation::ReadCommitted, true);
        // All reports of a test share this run and therefore read through `report`.
        reportRun = std::make_unique<report::ReportRun>(*report);
    }

    // Generates a report into its band log.
    report::BandLog run(report::Report& r)
    {
        report::BandLog log;
        r.log = &log;
        r.generate(pages);
        r.log = nullptr;
        return log;
    }

    // The first column of each printed detail row.
    static QStringList detailFirst(const report::BandLog& log)
    {
        QStringList list;
        // Takes the first item of each detail band. This relies on every detail band printing at
        // least one item.
        for (const report::LoggedBand& b : log.of(BandKind::Detail))
            list.append(b.items.first().text);
        return list;
    }

    test::TempDatabase db;
    std::unique_ptr<data::Connection> con;
    std::unique_ptr<data::Transaction> report;
    // The run the reports of a test are made in, reading in `report`.
    std::unique_ptr<report::ReportRun> reportRun;
    // Collects the output of every `run` call in a test. Page-count checks read it right after the
    // run they concern.
    report::ReportPages pages;
};

}  // namespace

// The residual rule: a part block (PARTIALVOL 2 or more) prints its residual sizes on silver,
// a whole block its own on white, set afresh for every row; totals add the residual volume.
TEST_F(StockReportsTest, BlocksInStockPrintResidualSizesOfPartBlocks)
{
    TRptBlocks r(*reportRun);
    // The query is opened before `run`, which only generates.
    r.IBOQEstimate.open();
    const report::BandLog log = run(r);
    // Block 3 is left out because its tag was retrieved (STAGATT 'Y').
    EXPECT_EQ(detailFirst(log), (QStringList{"0001", "0002", "0004", "0005"})) << log.dump().toStdString();
    const auto rows = log.of(BandKind::Detail);
    struct Expect {
        QString length, volume, mass;
        bool silver;
    };
    // Volumes are the printed sizes in mm³ divided by 10^9, and mass is 2.5 × volume. For example,
    // block 2 is a part block, so it prints its residual 1000×1000×1000, giving 1.000 m³ and 2.500
    // t on silver. Block 5 prints its residual 500×1000×500, giving 0.250.
    const Expect expected[] = {{"2000", "2.000", "5.000", false}, {"1000", "1.000", "2.500", true},
                               {"1000", "0.500", "1.250", false}, {"500", "0.250", "0.625", true}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].text("LENGTH"), expected[i].length);
        EXPECT_EQ(rows[i].text("VOLUME"), expected[i].volume);
        EXPECT_EQ(rows[i].text("GROSSMASS"), expected[i].mass);
        EXPECT_EQ(rows[i].item("LENGTH")->background, expected[i].silver ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
        // Only row 2 (block 4) belongs to stock code 2 (102). The others link to stock code 1.
        EXPECT_EQ(rows[i].text("STOCKCODENO"), i == 2 ? "102" : "101");
        // The expected number skips 3 after the first two rows because block 3 is not listed.
        EXPECT_EQ(rows[i].text("RFID"), QStringLiteral("0000%1").arg(i < 2 ? i + 1 : i + 2));
    }
    const auto summary = log.of(BandKind::Summary);
    ASSERT_EQ(summary.size(), 1);
    EXPECT_EQ(summary[0].text("QRExprCount"), "4");
    // 2.000 + 1.000 + 0.500 + 0.250 = 3.750, the residual volumes of the part blocks included.
    EXPECT_EQ(summary[0].text("QRExprVolume"), "3.750");
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_TRUE(pages.pageText(0).contains("Blocks in Stock"));
    EXPECT_TRUE(pages.pageText(0).contains("2. Dimensions in grey relate to residual blocks"));
    EXPECT_TRUE(pages.pageText(0).contains("Page: 1"));
}

// The column titles and other fixed texts of every stock report stand apart as printed.
TEST_F(StockReportsTest, FixedTextsDoNotRunTogether)
{
    // All nine reports are built on the same run and configured the way the commands configure
    // them, with the same arguments the commands would pass.
    report::ReportRun& t = *reportRun;
    TRptStockCodes codes(t);
    TRptBlocks blocks(t);
    TRptBlocksStockCode inventory(t), auditSummary(t);
    setUpStockCodeInventory(inventory);
    setUpStockCodeAuditSummary(auditSummary);
    TRptBlocksAddSStockCode batch(t);
    TRptBlocksAuditStockCode anomalies(t), outstanding(t);
    setUpAuditAnomalies(anomalies, true, 1);
    setUpAuditOutstanding(outstanding, false, 0);
    TRptOrphSlabs orphans(t);
    TRptOffcuts offcuts(t);
    // An empty list from `labelsRunningTogether` means no fixed texts of that report overlap.
    for (report::Report* r : std::initializer_list<report::Report*>{&codes, &blocks, &inventory, &auditSummary, &batch,
                                                                     &anomalies, &outstanding, &orphans, &offcuts})
        EXPECT_EQ(test::labelsRunningTogether(*r), QStringList()) << r->name.toStdString();
}

// The four block-listing variants the commands build: which blocks, how they group, what the
// group footers and the summary add up, and the note lines.
TEST_F(StockReportsTest, StockCodeAndAuditVariants)
{
    struct Case {
        const char* name;
        std::function<report::Report*()> make;
        QStringList rows;
        QStringList footers;  // count, volume, display text of each group footer
        QString total;
        QString heading, note3, note4;
    };
    std::unique_ptr<TRptBlocksStockCode> inventory, summary;
    std::unique_ptr<TRptBlocksAuditStockCode> anomalies, anomaliesNorth, outstanding, outstandingSouth;
    const QString code101 = "101, Sandstone Buff, Commercial, Block";
    const QString code102 = "102, Granite Black, Commercial, Block";
    // Inventory groups by stock code: 101 holds blocks 1, 2 and 5 (2.000 + 1.000 + 0.250 = 3.250),
    // and 102 holds block 4 (0.500). Anomalies take the audited blocks 3 and 4 (1.000 + 0.500).
    // The north-yard filter keeps only block 3, which lies in area 1 of warehouse 1. Outstanding
    // adds block 5 at its full 1000×1000×500 = 0.500, so 2.000 + 0.500 = 2.500. No outstanding
    // block lies in the south yard's area 2.
    const Case cases[] = {
        {"inventory",
         [&] {
             inventory = std::make_unique<TRptBlocksStockCode>(*reportRun);
             setUpStockCodeInventory(*inventory);
             return inventory.get();
         },
         {"0001", "0002", "0005", "0004"}, {"3|3.250|" + code101, "1|0.500|" + code102}, "3.750",
         "Blocks in Stock Summary", {}, {}},
        {"audit summary",
         [&] {
             summary = std::make_unique<TRptBlocksStockCode>(*reportRun);
             setUpStockCodeAuditSummary(*summary);
             return summary.get();
         },
         {}, {"1|1.000|", "1|0.500|"}, "1.500", "StockCode Audit Summary", {}, {}},
        {"anomalies",
         [&] {
             anomalies = std::make_unique<TRptBlocksAuditStockCode>(*reportRun);
             setUpAuditAnomalies(*anomalies, false, 0);
             return anomalies.get();
         },
         {"0003", "0004"}, {"2|1.500|" + code102}, "1.500", "Audit Anomolies",
         "3. Audited & Tag Retrieved or Transaction completed", ""},
        {"anomalies in the north yard",
         [&] {
             anomaliesNorth = std::make_unique<TRptBlocksAuditStockCode>(*reportRun);
             setUpAuditAnomalies(*anomaliesNorth, true, 1);
             return anomaliesNorth.get();
         },
         {"0003"}, {"1|1.000|" + code102}, "1.000", "Audit Anomolies",
         "3. Audited & Tag Retrieved or Transaction completed", "4. Warehouse Filter is ON"},
        {"outstanding",
         [&] {
             outstanding = std::make_unique<TRptBlocksAuditStockCode>(*reportRun);
             setUpAuditOutstanding(*outstanding, false, 0);
             return outstanding.get();
         },
         // Block 5 prints its residual sizes but adds its full volume.
         {"0001", "0005"}, {"2|2.500|" + code101}, "2.500", "Outstanding Inventory",
         "3. Blocks not audited, no tag retrieved.", ""},
        {"outstanding in the south yard: nothing, so no page",
         [&] {
             outstandingSouth = std::make_unique<TRptBlocksAuditStockCode>(*reportRun);
             setUpAuditOutstanding(*outstandingSouth, true, 2);
             return outstandingSouth.get();
         },
         {}, {}, {}, "Outstanding Inventory", "3. Blocks not audited, no tag retrieved.", "4. Warehouse Filter is ON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds and configures a fresh report for this case, then generates it into the shared
        // `pages`.
        report::Report* r = c.make();
        const report::BandLog log = run(*r);
        EXPECT_EQ(detailFirst(log), c.rows) << log.dump().toStdString();
        QStringList footers;
        for (const report::LoggedBand& b : log.of(BandKind::GroupFooter))
            footers.append(b.text("QRExprGroupCount") + "|" + b.text("QRExprGroupVolume") + "|" + b.text("QRDBText1"));
        EXPECT_EQ(footers, c.footers);
        const auto totals = log.of(BandKind::Summary);
        // An empty expected total marks the case that prints nothing, so a page count of zero is
        // its only check.
        if (c.total.isEmpty()) {
            EXPECT_EQ(pages.pageCount(), 0);
            continue;
        }
        ASSERT_EQ(totals.size(), 1);
        EXPECT_EQ(totals[0].text("QRExprVolume"), c.total);
        const auto header = log.of(BandKind::PageHeader);
        EXPECT_EQ(header[0].text("QRLabel7"), c.heading);
        // Only the audit variants print the note lines in their page footer.
        if (auto* audit = dynamic_cast<TRptBlocksAuditStockCode*>(r)) {
            const auto footer = log.of(BandKind::PageFooter);
            EXPECT_EQ(footer[0].text("QRLabel18"), c.note3);
            EXPECT_EQ(footer[0].text("QRLabel19"), c.note4);
            EXPECT_EQ(audit->title, "Outstanding Inventory");
        }
    }
    // The outstanding part block shows its residual length.
    const report::BandLog log = run(*outstanding);
    EXPECT_EQ(log.of(BandKind::Detail)[1].text("LENGTH"), "500");
    // The statements as completed by the commands.
    EXPECT_TRUE(inventory->IBOQEstimate.sql().endsWith("FROM TBLBLOCK\nWHERE STAGATT='N'\nORDER BY 5, BLOCKNO"));
    // With the warehouse filter on, an area restriction (LINKTOAREA IN ...) follows the anomaly
    // condition. That condition is: audited, and either tag retrieved or highest transaction type
    // number above 30.
    EXPECT_TRUE(anomaliesNorth->IBOQEstimate.sql().contains(
        "\nWHERE AUDIT='Y' AND ( STAGATT='Y' \nOR (SELECT MAX(TYPENO) FROM TBLTRANSACTIONTYPE, TBLTRANSACTIONBLOCK "
        "WHERE TBLTRANSACTIONBLOCK.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND "
        "TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCK.BLOCKIND) >30)\nAND LINKTOAREA IN"));
    // The audit variants order by RFID rather than by block number.
    EXPECT_TRUE(anomaliesNorth->IBOQEstimate.sql().endsWith("\nORDER BY 5, RFID"));
}

// The price list leaves out codes without a price, groups by stone group and description, and
// prints a stock type of exactly "N/A" empty.
TEST_F(StockReportsTest, PriceList)
{
    TRptStockCodes r(*reportRun);
    // The price list reads from IBOQuery2, not from IBOQEstimate as the block reports do.
    r.IBOQuery2.open();
    const report::BandLog log = run(r);
    QStringList rows;
    for (const report::LoggedBand& b : log.of(BandKind::Detail))
        rows.append(b.text("STOCKCODENO") + " " + b.text("LUSTOCKTYPE") + " " + b.text("MIMSPRICE"));
    // Code 102 is missing because its price is 0. Code 103's stock type, exactly "N/A", prints
    // empty, which leaves two spaces. Code 104's "n/a" is kept, because only the exact upper-case
    // text is blanked. Prices print with a thousands separator.
    EXPECT_EQ(rows, (QStringList{"101 Block 1,500", "103  900", "104 n/a 250"})) << log.dump().toStdString();
    QStringList groups;
    for (const report::LoggedBand& b : log.of(BandKind::GroupHeader))
        groups.append(b.texts().join(' '));
    EXPECT_EQ(groups, (QStringList{"Stock Group: Commercial", "", "Stock Group: Program", "", ""}));
    // A 297 mm page width is A4 laid out in landscape.
    EXPECT_EQ(pages.page(0).sizeMm.width(), 297);
}

// A purchased batch lists its staged blocks by stock code with their full tags; an empty
// batch gives no page. Stock slabs and billets list what is in stock.
TEST_F(StockReportsTest, BatchSlabsAndBillets)
{
    // Batch 1 holds two staged stones. Batch 2 has none and must produce no page.
    for (const int batch : {1, 2}) {
        TRptBlocksAddSStockCode r(*reportRun);
        // The batch is chosen through the LINKTOREFDOC parameter, which must be set before the
        // query opens.
        r.IBOQEstimate.setParam("LINKTOREFDOC", batch);
        r.IBOQEstimate.open();
        const report::BandLog log = run(r);
        if (batch == 2) {
            EXPECT_EQ(pages.pageCount(), 0);
            continue;
        }
        // Stones list by stock code: 0099 links to stock code 1 (101), and 0098 links to stock
        // code 3 (103).
        EXPECT_EQ(detailFirst(log), (QStringList{"0099", "0098"}));
        EXPECT_EQ(log.of(BandKind::Detail)[0].text("QRDBTextRFIDFull"), "E2801160200000099A1F");
        // 2000×1000×500 and 1000×1000×1000 mm³ give 1.000 + 1.000 = 2.000 m³.
        EXPECT_EQ(log.of(BandKind::Summary)[0].text("QRExprVolume"), "2.000");
        const auto header = log.of(BandKind::PageHeader)[0];
        EXPECT_EQ(header.text("QRLabel7"), "Add New Stone Batch");
        EXPECT_EQ(header.text("LINKTOREFDOC"), "1");
        EXPECT_EQ(header.text("REFDOCREF"), "Quarry QD-1");
        // The reference date prints in day.month.year form.
        EXPECT_EQ(header.text("REFDOCDATE"), "05.03.2024");
    }

    // The slabs and the billet are added on a separate transaction and committed before the
    // reports that list them are built.
    data::Transaction t(*con);
    t.execute("INSERT INTO TBLSLAB (SLABIND, SLABNO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, STOCKSLAB, LINKTOAREA) "
              "VALUES (1, 'S-2', 1, 2000, 1000, 30, 'Y', 1)");
    t.execute("INSERT INTO TBLSLAB (SLABIND, SLABNO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, STOCKSLAB) "
              "VALUES (2, 'S-1', 1, 1000, 1000, 30, 'N')");
    t.execute("INSERT INTO TBLITEM (ITEMIND, ITEMNO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, STOCKITEM) "
              "VALUES (1, 'B-1', 1, 500, 400, 300, 'Y')");
    t.commit();
    // The report transaction is committed as well before the slab and billet reports open their
    // queries through it.
    report->commit();
    TRptOrphSlabs slabs(*reportRun);
    slabs.IBOQEstimate.open();
    report::BandLog log = run(slabs);
    // Slab S-1 is left out because it is not stock (STOCKSLAB 'N').
    EXPECT_EQ(detailFirst(log), QStringList{"S-2"});
    EXPECT_EQ(log.of(BandKind::Detail)[0].text("WAREHOUSE"), "North Yard");
    // 2000×1000×30 = 60,000,000 mm³ = 0.060 m³.
    EXPECT_EQ(log.of(BandKind::Summary)[0].text("QRExprVolume"), "0.060");
    EXPECT_FALSE(slabs.pdfExport);
    TRptOffcuts billets(*reportRun);
    billets.IBOQEstimate.open();
    log = run(billets);
    EXPECT_EQ(detailFirst(log), QStringList{"B-1"});
    // The billet's 500×400×300 mm also comes to 60,000,000 mm³ = 0.060 m³.
    EXPECT_EQ(log.of(BandKind::Summary)[0].text("QRExprVolume"), "0.060");
}
