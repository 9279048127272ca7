/*
 * Tests submitSlipStage, which takes a picking slip through its request and completion stages,
 * against a seeded temporary database and, in one test, a server database reached over two
 * connections at once. seed commits warehouses, areas, blocks and slips 5 and 7; each fixture test
 * then calls submit, which gives every call a fresh WindowTransaction, and checks the result
 * through value and comments. Those helpers open and commit their own transaction, so they see
 * only what a stage committed. The fixture's ScriptedAsker records the boxes shown, so a success
 * can be checked to show none and each refusal exactly one. slipStageOf is tested alone on flag
 * values.
 */
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"
#include "production/common/WindowTransaction.h"
#include "production/movement/PickingSlipSubmission.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDate>

#include <atomic>
#include <thread>

namespace quarvo::production {
namespace {

// Two yards, one with a quote in its name; blocks lying in different areas (one nowhere); a
// slip dated in the past moving three of them. Slip 7 is empty.
void seed(data::Connection& c)
{
    // All rows go in one transaction committed at the end, so every fixture test starts from the
    // same committed state; slip 5's requested flag is NULL, which the stage table below treats
    // like 'N'.
    data::Transaction t(c);
    // Block 13 has no area, so its request comment shows empty brackets; block 14 is on no slip
    // and must keep area 1; slip 5's destination, area 3, lies in the yard whose name holds a
    // quote.
    const QStringList rows = {
        "INSERT INTO TBLWAREHOUSE (WAREHOUSEIND, WAREHOUSE) VALUES (1, 'North Yard')",
        "INSERT INTO TBLWAREHOUSE (WAREHOUSEIND, WAREHOUSE) VALUES (2, 'O''Neill Yard')",
        "INSERT INTO TBLAREA (AREAIND, LINKTOWAREHOUSE, AREA) VALUES (1, 1, 'Row A')",
        "INSERT INTO TBLAREA (AREAIND, LINKTOWAREHOUSE, AREA) VALUES (2, 1, 'Row B')",
        "INSERT INTO TBLAREA (AREAIND, LINKTOWAREHOUSE, AREA) VALUES (3, 2, 'Bay 3')",
        "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, LINKTOAREA) VALUES (11, 'B11', 1)",
        "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, LINKTOAREA) VALUES (12, 'B12', 2)",
        "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, LINKTOAREA) VALUES (13, 'B13', NULL)",
        "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, LINKTOAREA) VALUES (14, 'B14', 1)",
        "INSERT INTO TBLBLOCKPSRHEAD (BPSRHEADIND, BPSRHEADDESC, BPSRHEADDATE, LINKTOAREA, BPSRHEADSTATUS, "
        "BPSRHEADREQUESTED, BLOCKPSRHEADACTIVE) VALUES (5, 'To the bay', '2020-03-05', 3, 'N', NULL, 'Y')",
        "INSERT INTO TBLBLOCKPSR (BPSRIND, LINKTOBPSRHEAD, LINKTOBLOCK) VALUES (51, 5, 11)",
        "INSERT INTO TBLBLOCKPSR (BPSRIND, LINKTOBPSRHEAD, LINKTOBLOCK) VALUES (52, 5, 12)",
        "INSERT INTO TBLBLOCKPSR (BPSRIND, LINKTOBPSRHEAD, LINKTOBLOCK) VALUES (53, 5, 13)",
        "INSERT INTO TBLBLOCKPSRHEAD (BPSRHEADIND, BPSRHEADDESC, BPSRHEADDATE, LINKTOAREA, BPSRHEADSTATUS, "
        "BPSRHEADREQUESTED, BLOCKPSRHEADACTIVE) VALUES (7, 'Empty', '2020-03-06', 2, 'N', 'N', 'Y')",
    };
    for (const QString& sql : rows)
        data::execute(t, sql);
    t.commit();
}

class SlipSubmission : public ::testing::Test {
protected:
    void SetUp() override
    {
        // db_ is declared before conn_, so the connection is destroyed before the temporary
        // database it points at.
        conn_ = db_.connect();
        seed(*conn_);
    }
    // Reads one value in its own transaction and commits it, so each check sees only data another
    // transaction has committed.
    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        data::Transaction t(*conn_);
        const QVariant v = data::selectValue(t, sql, params);
        t.commit();
        return v;
    }
    // Returns one string per history row of the given TRANTYPE, as block, date and comment,
    // ordered by block so whole lists can be compared; a NULL comment shows as "<null>". The tests
    // below find type 14 rows after a request and type 15 rows after a completion.
    QStringList comments(int type)
    {
        data::Transaction t(*conn_);
        data::Statement s(t);
        // The stored date-time is cast to DATE, so a row written on the slip's date reads as
        // 2020-03-05 whatever its time part.
        s.prepare(QStringLiteral("SELECT LINKTOBLOCK||' '||CAST(\"DATE\" AS DATE)||' '||COALESCE(COMMENT,'<null>') "
                                 "FROM TBLTRANSACTIONBLOCK WHERE TRANTYPE=? ORDER BY LINKTOBLOCK"));
        s.execute({type});
        QStringList out;
        while (s.fetch())
            out << s.value(0).toString();
        s.close();
        t.commit();
        return out;
    }
    // Each call gets its own WindowTransaction over the fixture's connection, as a window
    // submitting once would.
    SlipOutcome submit(qlonglong slip, SlipStage stage)
    {
        WindowTransaction own(*conn_);
        return submitSlipStage(own, slip, stage);
    }

    test::TempDatabase db_;
    std::unique_ptr<data::Connection> conn_;
    ui::ScriptedAsker asker_;
};

// The table maps requested/status to a stage: a status of 'Y' gives None whatever was requested;
// requested 'Y' with status 'N' or NULL gives Completion; requested NULL or 'N' with status 'N'
// gives Request.
TEST(SlipStage, ChosenFromTheFlagsShown)
{
    struct Case { QVariant requested, status; SlipStage stage; };
    const Case cases[] = {
        {QVariant(), QStringLiteral("N"), SlipStage::Request},
        {QStringLiteral("N"), QStringLiteral("N"), SlipStage::Request},
        {QStringLiteral("Y"), QStringLiteral("N"), SlipStage::Completion},
        {QStringLiteral("Y"), QVariant(), SlipStage::Completion},
        {QStringLiteral("Y"), QStringLiteral("Y"), SlipStage::None},
        {QStringLiteral("N"), QStringLiteral("Y"), SlipStage::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slipStageOf(c.requested, c.status), c.stage) << c.requested.toString().toStdString() << "/"
                                                                << c.status.toString().toStdString();
}

TEST_F(SlipSubmission, RequestRecordsEachBlocksOwnAreaOnTheSlipsDateAndMovesNothing)
{
    // A request on the freshly seeded slip succeeds with no message.
    ASSERT_EQ(submit(5, SlipStage::Request), SlipOutcome::Done);
    EXPECT_TRUE(asker_.shown().isEmpty());

    // "YNY": requested is set, status stays 'N' and the slip stays active.
    EXPECT_EQ(value("SELECT BPSRHEADREQUESTED||BPSRHEADSTATUS||BLOCKPSRHEADACTIVE FROM TBLBLOCKPSRHEAD "
                    "WHERE BPSRHEADIND=5").toString(), "YNY");
    // Each block's row carries the area it was in, as "[yard, area]", with empty brackets for
    // block 13, and is dated on the slip's date, not today.
    EXPECT_EQ(comments(14), (QStringList{"11 2020-03-05 PS 5: Move from [North Yard, Row A] Requested",
                                         "12 2020-03-05 PS 5: Move from [North Yard, Row B] Requested",
                                         "13 2020-03-05 PS 5: Move from [] Requested"}));
    // A request moves nothing: every block keeps its seeded area, 13 still NULL (shown as 0).
    EXPECT_EQ(value("SELECT LIST(BLOCKIND||':'||COALESCE(LINKTOAREA,0), ',') FROM "
                    "(SELECT BLOCKIND, LINKTOAREA FROM TBLBLOCK ORDER BY BLOCKIND)").toString(), "11:1,12:2,13:0,14:1");
    EXPECT_TRUE(comments(15).isEmpty());
}

TEST_F(SlipSubmission, CompletionKeepsFormerAreasMovesTheBlocksAndClosesTheSlip)
{
    ASSERT_EQ(submit(5, SlipStage::Request), SlipOutcome::Done);
    ASSERT_EQ(submit(5, SlipStage::Completion), SlipOutcome::Done);

    // "YYN": completed, and the slip is no longer active.
    EXPECT_EQ(value("SELECT BPSRHEADREQUESTED||BPSRHEADSTATUS||BLOCKPSRHEADACTIVE FROM TBLBLOCKPSRHEAD "
                    "WHERE BPSRHEADIND=5").toString(), "YYN");
    // Each slip line keeps its block's area from before the move, 0 standing for block 13's NULL.
    EXPECT_EQ(value("SELECT LIST(BPSRIND||':'||COALESCE(LINKTOAREA,0), ',') FROM "
                    "(SELECT BPSRIND, LINKTOAREA FROM TBLBLOCKPSR ORDER BY BPSRIND)").toString(), "51:1,52:2,53:0");
    // The destination's name has a quote in it: bound, not pasted.
    EXPECT_EQ(comments(15), (QStringList{"11 2020-03-05 PS 5: Move to [O'Neill Yard, Bay 3] Completed",
                                         "12 2020-03-05 PS 5: Move to [O'Neill Yard, Bay 3] Completed",
                                         "13 2020-03-05 PS 5: Move to [O'Neill Yard, Bay 3] Completed"}));
    // Blocks 11 to 13 now lie in area 3; block 14, on no slip, stays in area 1.
    EXPECT_EQ(value("SELECT LIST(BLOCKIND||':'||COALESCE(LINKTOAREA,0), ',') FROM "
                    "(SELECT BLOCKIND, LINKTOAREA FROM TBLBLOCK ORDER BY BLOCKIND)").toString(), "11:3,12:3,13:3,14:1");
    // The three request rows stay beside the completion rows.
    EXPECT_EQ(comments(14).size(), 3);
}

TEST_F(SlipSubmission, StaleOrImpossibleStagesAreRefusedAndWriteNothing)
{
    // Each case updates slip 5, submits one stage and expects one box of the given type and text,
    // with nothing written.
    struct Case { const char* name; const char* setup; SlipStage stage; SlipOutcome outcome; ui::BoxType box; QString text; };
    const Case cases[] = {
        {"already requested", "UPDATE TBLBLOCKPSRHEAD SET BPSRHEADREQUESTED='Y' WHERE BPSRHEADIND=5",
         SlipStage::Request, SlipOutcome::Conflict, ui::BoxType::Plain, kConflictMessage},
        {"not yet requested", "UPDATE TBLBLOCKPSRHEAD SET BPSRHEADREQUESTED='N' WHERE BPSRHEADIND=5",
         SlipStage::Completion, SlipOutcome::Conflict, ui::BoxType::Plain, kConflictMessage},
        {"already completed", "UPDATE TBLBLOCKPSRHEAD SET BPSRHEADREQUESTED='Y', BPSRHEADSTATUS='Y' WHERE BPSRHEADIND=5",
         SlipStage::Completion, SlipOutcome::Conflict, ui::BoxType::Plain, kConflictMessage},
        {"no destination", "UPDATE TBLBLOCKPSRHEAD SET BPSRHEADREQUESTED='Y', LINKTOAREA=NULL WHERE BPSRHEADIND=5",
         SlipStage::Completion, SlipOutcome::NoDestination, ui::BoxType::Warning, kSlipNoDestinationMessage},
        {"destination gone", "UPDATE TBLBLOCKPSRHEAD SET BPSRHEADREQUESTED='Y', LINKTOAREA=99 WHERE BPSRHEADIND=5",
         SlipStage::Completion, SlipOutcome::NoDestination, ui::BoxType::Warning, kSlipNoDestinationMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so shown() holds only this case's box.
        asker_.clear();
        {
            // The setup is committed before submit, so the stage reads it from the database rather
            // than from its own transaction.
            data::Transaction t(*conn_);
            data::execute(t, QString::fromLatin1(c.setup));
            t.commit();
        }
        // Snapshot of the flags, separated by '/' so a NULL part cannot shift the others; the
        // refused stage must leave it unchanged.
        const QString before = value("SELECT BPSRHEADREQUESTED||'/'||BPSRHEADSTATUS||'/'||BLOCKPSRHEADACTIVE FROM "
                                     "TBLBLOCKPSRHEAD WHERE BPSRHEADIND=5").toString();
        EXPECT_EQ(submit(5, c.stage), c.outcome);
        ASSERT_EQ(asker_.shown().size(), 1);
        EXPECT_EQ(asker_.shown().first().type, c.box);
        EXPECT_EQ(asker_.shown().first().text, c.text);
        EXPECT_EQ(value("SELECT BPSRHEADREQUESTED||'/'||BPSRHEADSTATUS||'/'||BLOCKPSRHEADACTIVE FROM "
                        "TBLBLOCKPSRHEAD WHERE BPSRHEADIND=5").toString(), before);
        // No history row, no slip line area and no block in area 3 means neither stage wrote
        // anything.
        EXPECT_EQ(value("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK").toInt(), 0);
        EXPECT_EQ(value("SELECT COUNT(*) FROM TBLBLOCKPSR WHERE LINKTOAREA IS NOT NULL").toInt(), 0);
        EXPECT_EQ(value("SELECT COUNT(*) FROM TBLBLOCK WHERE LINKTOAREA=3").toInt(), 0);
    }
}

TEST_F(SlipSubmission, SlipWithoutBlocksChangesItsFlagsOnly)
{
    // Slip 7 has no lines, so both stages succeed and write no history.
    ASSERT_EQ(submit(7, SlipStage::Request), SlipOutcome::Done);
    ASSERT_EQ(submit(7, SlipStage::Completion), SlipOutcome::Done);
    EXPECT_EQ(value("SELECT BPSRHEADREQUESTED||BPSRHEADSTATUS||BLOCKPSRHEADACTIVE FROM TBLBLOCKPSRHEAD "
                    "WHERE BPSRHEADIND=7").toString(), "YYN");
    EXPECT_EQ(value("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK").toInt(), 0);
    // Only block 12 lies in area 2, slip 7's destination, so a count of 1 shows no block was moved
    // there.
    EXPECT_EQ(value("SELECT COUNT(*) FROM TBLBLOCK WHERE LINKTOAREA=2").toInt(), 1);
}

TEST_F(SlipSubmission, AFailingStatementRollsTheWholeStageBack)
{
    // The movement history refuses the type-15 rows: the slip must stay requested and open.
    conn_->executeImmediate(QStringLiteral(
        "ALTER TABLE TBLTRANSACTIONBLOCK ADD CONSTRAINT CK_TEST_NO15 CHECK (TRANTYPE<>15)"));
    // The constraint is added on the fixture's connection before both stages, but only the
    // completion writes type 15 rows.
    ASSERT_EQ(submit(5, SlipStage::Request), SlipOutcome::Done);
    // The failed insert comes back as Conflict, not as an exception, and the flag and area checks
    // below show every write of that stage undone.
    EXPECT_EQ(submit(5, SlipStage::Completion), SlipOutcome::Conflict);
    EXPECT_EQ(value("SELECT BPSRHEADREQUESTED||BPSRHEADSTATUS||BLOCKPSRHEADACTIVE FROM TBLBLOCKPSRHEAD "
                    "WHERE BPSRHEADIND=5").toString(), "YNY");
    EXPECT_EQ(value("SELECT COUNT(*) FROM TBLBLOCKPSR WHERE LINKTOAREA IS NOT NULL").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM TBLBLOCK WHERE LINKTOAREA=3").toInt(), 0);
}

// Two operators on the server submit the same slip at the same moment, each over its own
// connection: one stage is recorded once, the other operator is told of the conflict.
TEST(SlipSubmissionTwoUsers, SameSlipSameMomentOneWinsNoDuplicateNoGap)
{
    QUARVO_REQUIRE_SERVER();
    test::ServerDatabase db;
    // setup seeds and reads back; first and second give each thread its own connection.
    auto setup = db.connect();
    seed(*setup);
    auto first = db.connect();
    auto second = db.connect();
    ui::ScriptedAsker asker;

    for (SlipStage stage : {SlipStage::Request, SlipStage::Completion}) {
        // ready is a spin barrier: each thread opens its WindowTransaction, counts itself, and
        // busy-waits until both have, so both transactions exist before either submits.
        std::atomic<int> ready{0};
        // a and b are each written by one thread only and read after both joins.
        SlipOutcome a{}, b{};
        auto run = [&ready, stage](data::Connection& c, SlipOutcome& out) {
            WindowTransaction own(c);
            ++ready;
            while (ready.load() < 2) {
            }
            out = submitSlipStage(own, 5, stage);
        };
        std::thread ta(run, std::ref(*first), std::ref(a));
        std::thread tb(run, std::ref(*second), std::ref(b));
        ta.join();
        tb.join();
        // For each stage exactly one thread gets Done and the other Conflict.
        EXPECT_EQ(int(a == SlipOutcome::Done) + int(b == SlipOutcome::Done), 1);
        EXPECT_EQ(int(a == SlipOutcome::Conflict) + int(b == SlipOutcome::Conflict), 1);
    }

    data::Transaction read(*setup);
    // History grouped by block and type with a count: each of blocks 11 to 13 has exactly one type
    // 14 and one type 15 row, so the loser wrote no duplicate and no stage was lost.
    const QString history = data::selectValue(
        read, QStringLiteral("SELECT LIST(LINKTOBLOCK||'/'||TRANTYPE||'x'||N, ',') FROM (SELECT LINKTOBLOCK, TRANTYPE, "
                             "COUNT(*) N FROM TBLTRANSACTIONBLOCK GROUP BY 1, 2 ORDER BY 1, 2)")).toString();
    EXPECT_EQ(history, "11/14x1,11/15x1,12/14x1,12/15x1,13/14x1,13/15x1");
    // All three slip blocks ended in area 3.
    EXPECT_EQ(data::selectValue(read, QStringLiteral("SELECT COUNT(*) FROM TBLBLOCK WHERE LINKTOAREA=3")).toInt(), 3);
    read.commit();
}

}  // namespace
}  // namespace quarvo::production
