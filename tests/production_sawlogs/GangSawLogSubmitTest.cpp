#include "SawLogFixture.h"

#include "platform/data/DbError.h"
#include "production/sawlogs/SawLogTexts.h"
#include "support/TcpRelay.h"

namespace quarvo::production {
namespace {

using ui::mrCancel;
using ui::mrOk;
using ui::mrYes;

// Both ways a gang/wire log ends: the whole block used with its tag back (gang saw), and a part
// block left (wire saw). The new slabs continue the block's numbers across the gap in the log,
// and exactly they, not the block's earlier slabs, get a creation transaction. A new line left
// untouched when Submit is pressed is dropped, not stored.
TEST_F(SawLogTest, GangSubmissionWritesSlabsBlockStateAndHistoryOnce)
{
    struct Case {
        const char* name;
        GangSawLogChoices choices;
        QString lastQuestion;
        int type;
        QString comment;
        QString blockState;  // PARTIALVOL|STAGATT|LOGACTIVE
        bool untouchedNewLine;
    } cases[] = {
        {"full block, gang saw", {0, false, true}, sawlog::blockWasteText(9.0 - 0.3), 5,
         "Slabs created from Gang Saw", "1|Y|0", false},
        {"part block, wire saw, an untouched new line", {1, true, false}, sawlog::residualText(3.0), 4,
         "Slabs created from Wire Saw", "2|N|0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh({"UPDATE TBLBLOCK SET RLENGTH=1000, RWIDTH=2000, RHEIGHT=1500 WHERE BLOCKIND=1",
               "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO) VALUES (2, '0999')"});
        // The inventory stands on another block, and the block search is ticked.
        desk->dm.IB_QBlocks.open();
        ASSERT_TRUE(desk->dm.IB_QBlocks.locate({QStringLiteral("BLOCKIND")}, {2}));
        desk->searchTicked = true;
        if (c.untouchedNewLine)
            desk->dm.IB_QGSList.append();

        ui::ScriptedAsker asker({mrYes, mrYes});
        EXPECT_EQ(submitGangSawLog(desk->context(), c.choices), SubmitOutcome::Submitted);

        ASSERT_EQ(asker.shown().size(), 2);
        EXPECT_EQ(asker.shown()[0].text,
                  "Submitting these logged slabs will create 1 new slabs     \n\rand 1 stock slab(s)\n\r"
                  "with associated block and slab transactions...\n\rDo you wish to continue?");
        EXPECT_EQ(asker.shown()[0].buttons, (QList<ui::StdButton>{ui::StdButton::Yes, ui::StdButton::Cancel}));
        EXPECT_EQ(asker.shown()[1].text, c.lastQuestion);

        const QString tb = committed("SELECT MAX(TRANIND) FROM TBLTRANSACTIONBLOCK WHERE LINKTOBLOCK=1").toString();
        EXPECT_EQ(rows("SELECT TRANTYPE, COMMENT FROM TBLTRANSACTIONBLOCK WHERE LINKTOBLOCK=1"),
                  QStringList{QString::number(c.type) + "|" + c.comment});
        EXPECT_EQ(rows("SELECT SLABNO, SMALLSLABNO, LINKTOWO, LINKTOSTOCKCODE, STOCKSLAB, TRANINDB FROM TBLSLAB "
                       "WHERE TRANINDB IS NOT NULL ORDER BY SMALLSLABNO"),
                  (QStringList{"1234/13|13|1|7|N|" + tb, "1234/15|15||7|Y|" + tb}));
        EXPECT_EQ(committed("SELECT COUNT(DISTINCT TRANINDS) FROM TBLSLAB WHERE TRANINDB IS NOT NULL").toInt(), 1);
        EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLSLAB WHERE TRANINDB IS NOT NULL AND TRANINDS IS NULL").toInt(), 0);
        // The earlier slab without work order becomes a stock slab too; the others stay as they were.
        EXPECT_EQ(rows("SELECT SMALLSLABNO FROM TBLSLAB WHERE STOCKSLAB='Y' ORDER BY SMALLSLABNO"),
                  (QStringList{"12", "15"}));
        EXPECT_EQ(rows("SELECT S.SMALLSLABNO, T.TRANTYPE, T.COMMENT, T.LINKTOBLOCKTRAN FROM TBLTRANSACTIONSLAB T "
                       "JOIN TBLSLAB S ON S.SLABIND=T.LINKTOSLAB WHERE S.LINKTOBLOCK=1 AND S.SLABIND<>50 "
                       "ORDER BY S.SMALLSLABNO"),
                  (QStringList{"13|2|" + c.comment + "|" + tb, "15|2|" + c.comment + "|" + tb}));
        EXPECT_EQ(rows("SELECT PARTIALVOL, STAGATT, LOGACTIVE FROM TBLBLOCK WHERE BLOCKIND=1"),
                  QStringList{c.blockState});
        EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLGSLIST").toInt(), 0);
        // "Save Edits" before the writes and again while the lists are reopened.
        EXPECT_EQ(desk->saves, 2);
        EXPECT_EQ(desk->searches, 1);
        EXPECT_EQ(desk->dm.IB_QBlockSawLog.rowCount(), 0);
        // The inventory moves to the block sawn and shows its new state.
        EXPECT_EQ(desk->dm.IB_QBlocks.value(QStringLiteral("BLOCKNO")).toString(), QStringLiteral("1234"));
        EXPECT_EQ(desk->dm.IB_QBlocks.value(QStringLiteral("LOGACTIVE")).toInt(), 0);
    }
}

// Every refusal shows its text and writes nothing; the questions that stop do not reload the
// lists, the final question declined does.
TEST_F(SawLogTest, GangRefusalsAndDeclinesWriteNothing)
{
    struct Case {
        const char* name;
        QStringList setup;
        GangSawLogChoices choices;
        QDate today;
        QList<ui::ModalResult> answers;
        QStringList texts;
        SubmitOutcome outcome;
        int saves;
    } cases[] = {
        {"the day after the cutoff", {}, {0, false, true}, QDate(2026, 12, 27), {}, {sawlog::kCutoffText},
         SubmitOutcome::Refused, 0},
        {"no saw chosen", {}, {-1, false, true}, QDate(2026, 12, 26), {}, {sawlog::kNoSawText},
         SubmitOutcome::Refused, 0},
        {"full block without the tag", {}, {0, false, false}, QDate(2026, 12, 1), {}, {sawlog::kFullWithoutTagText},
         SubmitOutcome::Refused, 0},
        {"part block with the tag", {}, {0, true, true}, QDate(2026, 12, 1), {}, {sawlog::kResidualWithTagText},
         SubmitOutcome::Refused, 0},
        {"no lines", {"DELETE FROM TBLGSLIST"}, {0, false, true}, QDate(2026, 12, 1), {},
         {sawlog::kSlabLinesOmittedText}, SubmitOutcome::Refused, 1},
        {"a line without height", {"UPDATE TBLGSLIST SET GHT=NULL WHERE GSNO=15"}, {0, false, true}, QDate(2026, 12, 1),
         {}, {sawlog::kSlabLinesOmittedText}, SubmitOutcome::Refused, 1},
        {"a line without number", {"UPDATE TBLGSLIST SET GSNO=0 WHERE GSNO=15"}, {0, false, true}, QDate(2026, 12, 1),
         {}, {sawlog::kSlabLinesOmittedText}, SubmitOutcome::Refused, 1},
        {"residual height missing", {"UPDATE TBLBLOCK SET RLENGTH=1000, RWIDTH=1000 WHERE BLOCKIND=1"},
         {0, true, false}, QDate(2026, 12, 1), {mrYes}, {sawlog::createSlabsText(1, 1), sawlog::kResidualMissingText},
         SubmitOutcome::Refused, 1},
        {"final question declined", {}, {0, false, true}, QDate(2026, 12, 1), {mrCancel},
         {sawlog::createSlabsText(1, 1)}, SubmitOutcome::Declined, 2},
        {"waste declined", {}, {0, false, true}, QDate(2026, 12, 1), {mrYes, mrCancel},
         {sawlog::createSlabsText(1, 1), sawlog::blockWasteText(8.7)}, SubmitOutcome::Stopped, 1},
        {"excess declined", {"UPDATE TBLGSLIST SET GHT=1000"}, {0, false, true}, QDate(2026, 12, 1), {mrCancel},
         {sawlog::slabExcessText(12.0 - 9.0)}, SubmitOutcome::Stopped, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(c.setup);

        ui::ScriptedAsker asker(c.answers);
        EXPECT_EQ(submitGangSawLog(desk->context(c.today), c.choices), c.outcome);
        EXPECT_EQ(texts(asker), c.texts);
        EXPECT_EQ(desk->saves, c.saves);
        EXPECT_EQ(rows("SELECT LOGACTIVE, PARTIALVOL, STAGATT FROM TBLBLOCK WHERE BLOCKIND=1"), QStringList{"-1|1|N"});
        EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLSLAB").toInt(), 12);
        EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK").toInt(), 0);
        EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLTRANSACTIONSLAB").toInt(), 0);
    }
}

// The final question counts the slabs as they will be written: a line with a work order makes a
// work-order slab even without a project; a line without one makes a stock slab.
TEST_F(SawLogTest, GangQuestionCountsSlabsAsTheyAreWritten)
{
    fresh({"UPDATE TBLGSLIST SET LINKTOPROJ=NULL WHERE GSNO=13", "UPDATE TBLGSLIST SET LINKTOPROJ=1 WHERE GSNO=15"});
    ui::ScriptedAsker asker({mrYes, mrYes});
    EXPECT_EQ(submitGangSawLog(desk->context(), {0, false, true}), SubmitOutcome::Submitted);
    EXPECT_EQ(asker.shown().value(0).text, sawlog::createSlabsText(1, 1));
    EXPECT_EQ(rows("SELECT SMALLSLABNO, LINKTOWO, STOCKSLAB FROM TBLSLAB WHERE TRANINDB IS NOT NULL ORDER BY 1"),
              (QStringList{"13|1|N", "15||Y"}));
}

// A block number is the user's text: a quote in it is stored as typed, not pasted into the
// statement.
TEST_F(SawLogTest, GangBlockNumberWithQuoteIsStoredAsTyped)
{
    fresh({"UPDATE TBLBLOCK SET BLOCKNO='12''34' WHERE BLOCKIND=1"});
    ui::ScriptedAsker asker({mrYes, mrYes});
    EXPECT_EQ(submitGangSawLog(desk->context(), {0, false, true}), SubmitOutcome::Submitted);
    EXPECT_EQ(rows("SELECT SLABNO FROM TBLSLAB WHERE TRANINDB IS NOT NULL ORDER BY 1"),
              (QStringList{"12'34/13", "12'34/15"}));
}

// A block that another operator has submitted since this window read its list: the guarded
// update finds it off the log and nothing is written a second time.
TEST_F(SawLogTest, GangSecondSubmissionOfTheSameBlockIsRefusedWithTheConflictMessage)
{
    Operator other;
    other.connect(deskParams());

    // This asker lets the other operator submit the same block while this one is answering
    // its last question, after both have passed every check.
    struct Interleaving : ui::ScriptedAsker {
        Operator& other;
        bool done = false;
        explicit Interleaving(Operator& o) : ScriptedAsker({mrYes, mrYes}), other(o) {}
        ui::ModalResult ask(const ui::Box& box) override
        {
            if (!done && box.text.startsWith("Block Tag")) {
                done = true;
                ui::ScriptedAsker inner({mrYes, mrYes});
                EXPECT_EQ(submitGangSawLog(other.context(), {1, false, true}), SubmitOutcome::Submitted);
            }
            return ScriptedAsker::ask(box);
        }
    } asker(other);

    EXPECT_EQ(submitGangSawLog(desk->context(), {0, false, true}), SubmitOutcome::Conflict);
    EXPECT_EQ(asker.shown().last().text, kConflictMessage);
    EXPECT_EQ(asker.shown().last().type, ui::BoxType::Plain);
    EXPECT_EQ(rows("SELECT COMMENT FROM TBLTRANSACTIONBLOCK"), QStringList{"Slabs created from Wire Saw"});
    EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLSLAB WHERE TRANINDB IS NOT NULL").toInt(), 2);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLTRANSACTIONSLAB").toInt(), 2);
}

// A write that fails half-way (here the block row is locked by another transaction) leaves the
// database as it was; the log stays open and a later submission goes through.
TEST_F(SawLogTest, GangSubmissionAgainstALockedBlockRollsBackAndCanBeRepeated)
{
    auto locker = db_->connect();
    data::Transaction lock(*locker);
    data::execute(lock, QStringLiteral("UPDATE TBLBLOCK SET COMMENTS='busy' WHERE BLOCKIND=1"));

    ui::ScriptedAsker asker({mrYes, mrYes});
    EXPECT_EQ(submitGangSawLog(desk->context(), {0, false, true}), SubmitOutcome::Conflict);
    EXPECT_EQ(asker.shown().last().text, kConflictMessage);
    EXPECT_EQ(rows("SELECT LOGACTIVE FROM TBLBLOCK"), QStringList{"-1"});
    EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLGSLIST").toInt(), 2);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLSLAB").toInt(), 12);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK").toInt(), 0);
    lock.rollback();

    desk->dm.IB_QBlockSawLog.refresh();
    ui::ScriptedAsker again({mrYes, mrYes});
    EXPECT_EQ(submitGangSawLog(desk->context(), {0, false, true}), SubmitOutcome::Submitted);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLSLAB").toInt(), 14);
}

// The link drops while a submission writes: nothing is written, the lost server is told once
// (by the application's handler), and neither a save nor a re-read follows on the dead link,
// which would only tell it again; the window keeps its list for a retry once connected again.
TEST(GangSawLogLostLinkTest, ALinkLostDuringTheWritesIsToldOnceAndNothingFollowsOnIt)
{
    QUARVO_REQUIRE_SERVER();
    test::ServerDatabase db;
    runCommitted(*db.connect(), sawLogRows());
    test::TcpRelay link(test::testServerPort());
    Operator op;
    op.connect({{"SERVER", QStringLiteral("127.0.0.1/%1").arg(link.port())}, {"PATH", db.path()},
                {"USER NAME", "SYSDBA"}, {"PASSWORD", test::ServerDatabase::sysdbaPassword()}});

    // Yes to both questions; the link drops as the user answers the last one.
    class CutAtLastQuestion : public ui::ScriptedAsker {
    public:
        explicit CutAtLastQuestion(test::TcpRelay& link) : ui::ScriptedAsker({mrYes, mrYes}), link_(link) {}
        ui::ModalResult ask(const ui::Box& box) override
        {
            const ui::ModalResult answer = ui::ScriptedAsker::ask(box);
            if (shown().size() == 2)
                link_.cut();
            return answer;
        }

    private:
        test::TcpRelay& link_;
    } asker(link);
    RecordedFailures failures;
    EXPECT_EQ(submitGangSawLog(op.context(), {0, false, true}), SubmitOutcome::Conflict);

    ASSERT_EQ(asker.shown().size(), 2);
    EXPECT_TRUE(asker.shown()[1].text.startsWith(QStringLiteral("Block Tag is being returned")));
    ASSERT_EQ(failures.failures.size(), 1);
    try {
        std::rethrow_exception(failures.failures[0]);
    } catch (const data::DbError& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.what();
    }
    EXPECT_EQ(op.saves, 1);  // the one before the writes
    EXPECT_TRUE(op.dm.IB_QBlockSawLog.isOpen());
    EXPECT_EQ(op.dm.IB_QBlockSawLog.value(QStringLiteral("BLOCKIND")).toInt(), 1);

    auto check = db.connect();
    data::Transaction read(*check);
    EXPECT_EQ(data::selectValue(read, QStringLiteral("SELECT LOGACTIVE FROM TBLBLOCK WHERE BLOCKIND=1")).toInt(), -1);
    EXPECT_EQ(data::selectValue(read, QStringLiteral("SELECT COUNT(*) FROM TBLSLAB")).toInt(), 12);
    EXPECT_EQ(data::selectValue(read, QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK")).toInt(), 0);
    read.commit();
}

}  // namespace
}  // namespace quarvo::production
