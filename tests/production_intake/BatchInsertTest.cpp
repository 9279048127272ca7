/*
 * Tests insertStoneBatch and its checks against a fresh test database. seed() creates batch 4, two
 * rows still to add, and one row already added whose block 900 has its purchase transaction.
 * Helpers run statements and read values in their own committed transactions; insert() opens a
 * WindowTransaction and inserts batch 4. state() packs everything the run can change into one
 * string, so tests compare it before and after a run. The tests cover a full run, a rerun after
 * reactivation, a batch processed meanwhile, a failing step rolled back, the staged-row check, the
 * barcode check, and two connections racing on a server.
 */
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"
#include "production/intake/StoneBatchInsert.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quarvo::production {
namespace {

// Batch 4 "O'Neill 7": two staged rows still to add and one added by an earlier run, whose
// block 900 already has its purchase transaction.
void seed(data::Connection& c)
{
    // All seed rows go in one transaction and commit together.
    data::Transaction t(c);
    const QStringList rows = {
        "INSERT INTO TBLWAREHOUSE (WAREHOUSEIND, WAREHOUSE) VALUES (1, 'North Yard')",
        "INSERT INTO TBLAREA (AREAIND, LINKTOWAREHOUSE, AREA) VALUES (1, 1, 'Row A')",
        "INSERT INTO TBLADDPSREFDOC (REFDOCIND, REFDOCREF, REFDOCDATE, REFDOCACTIVE) "
        "VALUES (4, 'O''Neill 7', '2026-01-02', 'Y')",
        "INSERT INTO TBLADDPSTONE (ID, LINKTOREFDOC, BARCODENO, RFID, BLOCKNO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, "
        "HEIGHT, OLENGTH, OWIDTH, OHEIGHT, LINKTOAREA, LOCROW, LOCPOS, LOCHT, LIFT, COMMENTS, \"DATE\", PRICE, "
        "DELIVERYDOCKET, ADDED, SCANDATE, AUDIT) VALUES (41, 4, '5501', 'E200A1', '701', 2, 3000, 1500, 1200, 3100, "
        "1600, 1300, 1, 4, 5, 6, 2, 'chipped corner', '2026-01-03', 812.50, 'D-77', 'N', '2026-01-04 10:00:00', 'Y')",
        "INSERT INTO TBLADDPSTONE (ID, LINKTOREFDOC, BLOCKNO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, LINKTOAREA, "
        "ADDED) VALUES (42, 4, '702', 2, 2000, 1000, 1000, 1, 'N')",
        "INSERT INTO TBLADDPSTONE (ID, LINKTOREFDOC, BLOCKNO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, LINKTOAREA, "
        "ADDED) VALUES (43, 4, '690', 2, 2000, 1000, 1000, 1, 'Y')",
        "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, LINKTOREFDOC, LINKTOAREA) VALUES (900, '690', 4, 1)",
        "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, COMMENT) VALUES (900, 1, 'earlier run')",
    };
    // Row 41 fills every staged column; rows 42 and 43 hold only the required ones, and 43 is
    // already added with its block 900 in TBLBLOCK.
    for (const QString& sql : rows)
        data::execute(t, sql);
    t.commit();
}

class BatchInsert : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn_ = db_.connect();
        seed(*conn_);
    }
    QVariant value(const QString& sql)
    {
        data::Transaction t(*conn_);
        const QVariant v = data::selectValue(t, sql);
        t.commit();
        return v;
    }
    void run(const QString& sql)
    {
        data::Transaction t(*conn_);
        data::execute(t, sql);
        t.commit();
    }
    // The default reference matches the seeded one, quote included.
    BatchResult insert(const QString& reference = QStringLiteral("O'Neill 7"))
    {
        WindowTransaction own(*conn_);
        return insertStoneBatch(own, 4, reference);
    }
    // Everything the run may write, in one line.
    QString state()
    {
        // Block count / transaction count / ADDED flags by row ID / batch active flag. The seeded
        // state reads "1/1/NNY/Y".
        return value("SELECT (SELECT COUNT(*) FROM TBLBLOCK)||'/'||(SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK)||'/'||"
                     "(SELECT LIST(ADDED, '') FROM (SELECT ADDED FROM TBLADDPSTONE ORDER BY ID))||'/'||"
                     "(SELECT REFDOCACTIVE FROM TBLADDPSREFDOC WHERE REFDOCIND=4) FROM RDB$DATABASE").toString();
    }

    test::TempDatabase db_;
    std::unique_ptr<data::Connection> conn_;
    ui::ScriptedAsker asker_;
};

TEST_F(BatchInsert, AddsOnlyNewRowsWithOnePurchaseTransactionEachAndClosesTheBatch)
{
    // A full run goes from "1/1/NNY/Y" to "3/3/YYY/N": rows 41 and 42 become blocks with one
    // transaction each, every row is marked added, and the batch is closed.
    const BatchResult r = insert();
    ASSERT_EQ(r.outcome, BatchOutcome::Done) << r.stepText.toStdString();
    // Row 43 was already added, so only two rows are counted.
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(state(), "3/3/YYY/N");

    // The copied columns, and none of barcode, location row/grid/position, date, price, docket.
    EXPECT_EQ(value("SELECT RFID||'|'||BLOCKNO||'|'||LINKTOSTOCKCODE||'|'||\"LENGTH\"||'|'||WIDTH||'|'||HEIGHT||'|'||"
                    "OLENGTH||'|'||OWIDTH||'|'||OHEIGHT||'|'||LINKTOAREA||'|'||LIFT||'|'||COMMENTS||'|'||LINKTOREFDOC||"
                    "'|'||SCANDATE||'|'||AUDIT||'|'||COALESCE(BARCODENO,'-')||COALESCE(LOCROW,-1)||COALESCE(LOCPOS,-1)||"
                    "COALESCE(LOCHT,-1) FROM TBLBLOCK WHERE BLOCKNO='701'").toString(),
              "E200A1|701|2|3000.000000000000|1500.000000000000|1200.000000000000|3100.000000000000|1600.000000000000|"
              "1300.000000000000|1|2|chipped corner|4|2026-01-04 10:00:00.0000|Y|--1-1-1");

    // The batch reference has a quote in it; the earlier block keeps its single transaction.
    EXPECT_EQ(value("SELECT LIST(B.BLOCKNO||':'||T.TRANTYPE||':'||T.COMMENT, ',') FROM (SELECT * FROM TBLTRANSACTIONBLOCK "
                    "ORDER BY LINKTOBLOCK) T JOIN TBLBLOCK B ON B.BLOCKIND=T.LINKTOBLOCK").toString(),
              "701:1:Purchased in Batch Ref: 4 - O'Neill 7,702:1:Purchased in Batch Ref: 4 - O'Neill 7,690:1:earlier run");
    // The two new transactions are dated today; block 900's older one is left out.
    EXPECT_EQ(value("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK WHERE CAST(\"DATE\" AS DATE)=CURRENT_DATE AND "
                    "LINKTOBLOCK<>900").toInt(), 2);
}

TEST_F(BatchInsert, ReactivatedBatchGivesNoEarlierBlockASecondPurchaseRow)
{
    // A second run on the reactivated batch adds only the new row 44 (block 703). Blocks 701 and
    // 702 keep exactly one transaction each.
    ASSERT_EQ(insert().outcome, BatchOutcome::Done);
    run("UPDATE TBLADDPSREFDOC SET REFDOCACTIVE='Y' WHERE REFDOCIND=4");
    run("INSERT INTO TBLADDPSTONE (ID, LINKTOREFDOC, BLOCKNO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, LINKTOAREA, "
        "ADDED) VALUES (44, 4, '703', 2, 1000, 1000, 1000, 1, 'N')");

    const BatchResult again = insert();
    ASSERT_EQ(again.outcome, BatchOutcome::Done);
    EXPECT_EQ(again.added, 1);
    EXPECT_EQ(value("SELECT LIST(BLOCKNO||'x'||N, ',') FROM (SELECT B.BLOCKNO, COUNT(T.TRANIND) N FROM TBLBLOCK B "
                    "LEFT JOIN TBLTRANSACTIONBLOCK T ON T.LINKTOBLOCK=B.BLOCKIND GROUP BY 1 ORDER BY 1)").toString(),
              "690x1,701x1,702x1,703x1");
}

TEST_F(BatchInsert, ProcessedBatchIsRefusedInsideTheTransaction)
{
    // The window still shows the batch active; the database says otherwise.
    run("UPDATE TBLADDPSREFDOC SET REFDOCACTIVE='N' WHERE REFDOCIND=4");
    const QString before = state();
    // The database flag is read inside the insert's own transaction and the run writes nothing.
    EXPECT_EQ(insert().outcome, BatchOutcome::AlreadyProcessed);
    EXPECT_EQ(state(), before);
}

// Each case adds a constraint that makes one step fail. The block step rejects 702, the second
// row, so the first row's insert must be undone too. The transaction step rejects any comment
// containing FAIL, which the reference "FAIL 1" puts into every purchase comment.
TEST_F(BatchInsert, AFailingStepRollsBackEveryStepAndIsNamed)
{
    struct Case { const char* name; const char* constraint; const char* heading; };
    const Case cases[] = {
        {"blocks", "ALTER TABLE TBLBLOCK ADD CONSTRAINT CK_TEST CHECK (BLOCKNO<>'702')",
         "Error inserting blocks into stock:\n\rINSERT INTO TBLBLOCK (BLOCKIND, RFID, BLOCKNO,"},
        {"transactions", "ALTER TABLE TBLTRANSACTIONBLOCK ADD CONSTRAINT CK_TEST CHECK (COMMENT NOT LIKE '%FAIL%')",
         "Error inserting block transactions:\n\rINSERT INTO TBLTRANSACTIONBLOCK( TRANIND,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asker_.clear();
        conn_->executeImmediate(QString::fromLatin1(c.constraint));
        const QString before = state();
        const BatchResult r = insert(QStringLiteral("FAIL 1"));
        EXPECT_EQ(r.outcome, BatchOutcome::Failed);
        // The step text starts with the step's heading and the start of the refused statement.
        EXPECT_TRUE(r.stepText.startsWith(QString::fromLatin1(c.heading))) << r.stepText.toStdString();
        // One plain box naming that step; the database's own text is not shown.
        ASSERT_EQ(asker_.shown().size(), 1);
        EXPECT_EQ(asker_.shown().first().type, ui::BoxType::Plain);
        EXPECT_EQ(asker_.shown().first().text, batchFailureMessage(r.stepText));
        EXPECT_EQ(state(), before);
        // Both steps roll back to the seeded state.
        EXPECT_EQ(before, "1/1/NNY/Y");
        const QString table = QString::fromLatin1(c.name) == QLatin1String("blocks") ? "TBLBLOCK" : "TBLTRANSACTIONBLOCK";
        // The constraint is dropped so the next case starts with only its own.
        conn_->executeImmediate(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" DROP CONSTRAINT CK_TEST"));
    }
    // The message is the fixed opening, the step text, then the copy instruction followed by
    // supportAddress().
    EXPECT_EQ(batchFailureMessage(QStringLiteral("Step:\n\rX\n")),
              QStringLiteral("There has been an exception raised during this process:\n\rStep:\n\rX\n\n\rUse Ctrl+C to "
                             "copy this message and paste the text into an email to ")
                  + supportAddress());
}

// Row 42 is reset to complete, then one field is broken. Row counts stay 3 (all rows) and 2 (row
// 43 already added); only row 42 can be incomplete.
TEST_F(BatchInsert, CheckFindsIncompleteRowsAndCountsOnlyRowsToAdd)
{
    struct Case { const char* name; const char* change; int incomplete; };
    const Case cases[] = {
        {"complete", "BLOCKNO='A12'", 0},
        {"zero length", "\"LENGTH\"=0", 1},
        {"no height", "HEIGHT=NULL", 1},
        {"zero width", "WIDTH=0", 1},
        {"block number zero", "BLOCKNO='0'", 1},
        {"no block number", "BLOCKNO=NULL", 1},
        {"no stock code", "LINKTOSTOCKCODE=NULL", 1},
        {"no location", "LINKTOAREA=0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run("UPDATE TBLADDPSTONE SET BLOCKNO='702', \"LENGTH\"=2000, HEIGHT=1000, WIDTH=1000, LINKTOSTOCKCODE=2, "
            "LINKTOAREA=1 WHERE ID=42");
        run(QStringLiteral("UPDATE TBLADDPSTONE SET ") + QString::fromLatin1(c.change) + QStringLiteral(" WHERE ID=42"));
        data::Transaction t(*conn_);
        const StagedRowsCheck check = checkStagedRows(t, 4);
        t.commit();
        EXPECT_EQ(check.rows, 3);
        EXPECT_EQ(check.toAdd, 2);
        EXPECT_EQ(check.incomplete, c.incomplete);
    }
    // The count is put into the confirmation text.
    EXPECT_EQ(batchConfirmation(2), QStringLiteral("Inserting this batch will create 2 new blocks in inventory with "
                                                   "associated block transactions...\n\rDo you wish to continue?"));
}

TEST_F(BatchInsert, BarcodeCheckIsBoundAndSkipsEmptyBarcodes)
{
    // Row 45 has a quote in its barcode and row 46 an empty one.
    run("INSERT INTO TBLADDPSTONE (ID, LINKTOREFDOC, BARCODENO) VALUES (45, 4, '12''3')");
    run("INSERT INTO TBLADDPSTONE (ID, LINKTOREFDOC, BARCODENO) VALUES (46, 4, '')");
    struct Case { const char* barcode; QVariant exceptId; bool taken; };
    const Case cases[] = {
        {"5501", {}, true},          // another row has it
        {"05501", {}, false},        // text, not a number: leading zeros count
        {"5501", 41, false},         // the row's own barcode
        {"12'3", {}, true},          // a quote is a value, not SQL
        {"", {}, false},             // keyed rows have none: not checked
        {"   ", {}, false},
    };
    // A read-only check, rolled back at the end.
    data::Transaction t(*conn_, data::Isolation::Concurrency);
    for (const Case& c : cases)
        EXPECT_EQ(barcodeTaken(t, QString::fromLatin1(c.barcode), c.exceptId), c.taken) << c.barcode;
    t.rollback();
}

// Two operators on the server insert the same batch at the same moment: its blocks are
// created once, each with one purchase transaction; the other operator is refused.
TEST(BatchInsertTwoUsers, SameBatchSameMomentOneWins)
{
    QUARVO_REQUIRE_SERVER();
    test::ServerDatabase db;
    auto setup = db.connect();
    seed(*setup);
    auto first = db.connect();
    auto second = db.connect();
    ui::ScriptedAsker asker;

    // Each thread opens its WindowTransaction, then spins until both have, so both transactions
    // start before either inserts.
    std::atomic<int> ready{0};
    BatchResult a, b;
    auto run = [&ready](data::Connection& c, BatchResult& out) {
        WindowTransaction own(c);
        ++ready;
        while (ready.load() < 2) {
        }
        out = insertStoneBatch(own, 4, QStringLiteral("O'Neill 7"));
    };
    std::thread ta(run, std::ref(*first), std::ref(a));
    std::thread tb(run, std::ref(*second), std::ref(b));
    ta.join();
    tb.join();

    // Exactly one of the two runs succeeds.
    EXPECT_EQ(int(a.outcome == BatchOutcome::Done) + int(b.outcome == BatchOutcome::Done), 1);
    const BatchResult& loser = a.outcome == BatchOutcome::Done ? b : a;
    // Depending on timing, the other run either fails at the purchased stone register update or
    // finds the batch already processed.
    EXPECT_TRUE(loser.outcome == BatchOutcome::Failed || loser.outcome == BatchOutcome::AlreadyProcessed);
    if (loser.outcome == BatchOutcome::Failed) {
        EXPECT_TRUE(loser.stepText.startsWith(QStringLiteral("Error updating purchased stone register:")));
    }

    data::Transaction read(*setup);
    // Each block exists once with one transaction, including block 690 from the seeded run.
    EXPECT_EQ(data::selectValue(read, QStringLiteral(
                  "SELECT LIST(BLOCKNO||'x'||N, ',') FROM (SELECT B.BLOCKNO, COUNT(T.TRANIND) N FROM TBLBLOCK B "
                  "LEFT JOIN TBLTRANSACTIONBLOCK T ON T.LINKTOBLOCK=B.BLOCKIND GROUP BY 1 ORDER BY 1)")).toString(),
              "690x1,701x1,702x1");
    read.commit();
}

}  // namespace
}  // namespace quarvo::production
