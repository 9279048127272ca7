// The update-error path of a live query: the three images of the row handed to the handler,
// and what each action the handler chooses does to the row and the server.
#include "ScratchDatabase.h"

#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/data/UiHandler.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quarvo;
using namespace quarvo::data;

namespace {

// Records every update error and answers with `answer` (which may act first, e.g. end the
// other transaction before a retry).
class ScriptedConflicts : public UiHandler {
public:
    // Installs itself for the whole test and keeps the handler it replaced, which the destructor
    // puts back.
    ScriptedConflicts() { previous_ = setUiHandler(this); }
    ~ScriptedConflicts() override { setUiHandler(previous_); }
    // The default action passed in is ignored; the answer is whatever the test scripted, and each
    // call is recorded first.
    UpdateAction handleUpdateError(const UpdateConflict& c, UpdateAction) override
    {
        seen.append(c);
        return answer();
    }
    bool login(LoginRequest&) override { return false; }
    int promptUser(const QString&, int, bool) override { return kResultOk; }
    void showMessage(const QString&) override {}
    std::unique_ptr<FetchProgress> makeFetch(LiveQuery*) override { return nullptr; }
    std::unique_ptr<SessionTimer> makeTimer() override { return nullptr; }
    void processMessages() override {}

    // Fail unless a test replaces it, so an unscripted conflict surfaces as a DbError from post().
    std::function<UpdateAction()> answer = [] { return UpdateAction::Fail; };
    QList<UpdateConflict> seen;

private:
    UiHandler* previous_ = nullptr;
};

class UpdateConflictTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = db.open();
        con->executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10), W INTEGER)"));
        con->executeImmediate(QStringLiteral("INSERT INTO T VALUES (1, 'start', 5)"));
    }

    // The edit statement's WHERE uses :OLD_ID, the key as it was read, so a row whose key or
    // contents changed elsewhere can miss or conflict.
    std::unique_ptr<LiveQuery> rowQuery(Transaction& t)
    {
        auto q = std::make_unique<LiveQuery>(t);
        q->setSql(QStringLiteral("SELECT ID, V, W FROM T"));
        q->setKeyColumns({QStringLiteral("ID")});
        q->setEditSql(QStringLiteral("UPDATE T SET V = :V, W = :W WHERE ID = :OLD_ID"));
        return q;
    }

    // What another user changes (and commits) after the query read the row.
    void otherUserRuns(const QString& sql)
    {
        // Runs in its own transaction and commits it, so the change is visible to any later
        // snapshot but not to one already started.
        Transaction other(*con);
        execute(other, sql);
        other.commit();
    }

    // Read in a fresh transaction, so it sees only what has been committed.
    QVariant stored(const QString& column)
    {
        Transaction check(*con);
        return selectValue(check, QStringLiteral("SELECT %1 FROM T WHERE ID = 1").arg(column));
    }

    test::ScratchDatabase db;
    std::unique_ptr<Connection> con;
    // Declared last, so it is destroyed first and restores the previous handler while the
    // connection still exists.
    ScriptedConflicts handler;
};

TEST_F(UpdateConflictTest, TheHandlerSeesTheRowAsReadAsEditedAndAsNowStored)
{
    // In concurrency (snapshot) isolation the query keeps seeing 'start' and 5, and the server
    // refuses to update a row that another transaction changed and committed after the snapshot
    // began.
    Transaction snapshot(*con, Isolation::Concurrency);
    auto q = rowQuery(snapshot);
    q->open();
    otherUserRuns(QStringLiteral("UPDATE T SET V = 'other', W = 6 WHERE ID = 1"));
    q->setValue(QStringLiteral("V"), QStringLiteral("mine"));
    // Thrown because the default answer is Fail.
    EXPECT_THROW(q->post(), DbError);

    ASSERT_EQ(handler.seen.size(), 1);
    const UpdateConflict& c = handler.seen[0];
    EXPECT_EQ(c.kind, UpdateKind::Modify);
    EXPECT_FALSE(c.codes.isEmpty());
    // Key columns are reported qualified with the table name.
    EXPECT_EQ(c.keyColumns, QStringList{QStringLiteral("T.ID")});
    EXPECT_EQ(c.keyValues.value(0).toInt(), 1);
    EXPECT_TRUE(c.currentRowPresent);
    ASSERT_EQ(c.columns.size(), 3);
    struct Expected {
        const char* name;
        bool modified;
        QVariant old, pending, current;
    };
    // W differs between old (5) and current (6) yet is not modified: modified marks only this
    // side's edits.
    const Expected expected[] = {
        {"T.ID", false, 1, 1, 1},
        {"T.V", true, QStringLiteral("start"), QStringLiteral("mine"), QStringLiteral("other")},
        {"T.W", false, 5, 5, 6},
    };
    for (int i = 0; i < 3; ++i) {
        const ConflictColumn& col = c.columns[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(col.name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(col.modified, expected[i].modified);
        EXPECT_EQ(col.oldValue.toString(), expected[i].old.toString());
        EXPECT_EQ(col.pendingValue.toString(), expected[i].pending.toString());
        EXPECT_EQ(col.currentValue.toString(), expected[i].current.toString());
    }
}

TEST_F(UpdateConflictTest, ARowDeletedByAnotherUserIsReportedAsGone)
{
    Transaction t(*con);
    auto q = rowQuery(t);
    q->open();
    // Under the default isolation the update finds no row with ID 1 and is reported as an update
    // error.
    otherUserRuns(QStringLiteral("DELETE FROM T WHERE ID = 1"));
    q->setValue(QStringLiteral("V"), QStringLiteral("mine"));
    EXPECT_THROW(q->post(), DbError);
    ASSERT_EQ(handler.seen.size(), 1);
    EXPECT_FALSE(handler.seen[0].currentRowPresent);
    // Column 1 is V; with the row gone there is no current value.
    EXPECT_TRUE(handler.seen[0].columns.value(1).currentValue.isNull());
    // After Fail the query stays in Edit, so the user's typing is kept for another try.
    EXPECT_EQ(q->state(), DatasetState::Edit);
}

// Only a conflict, a lost row or a duplicate key is an update error: a write the server
// refuses for a reason of its own (here a trigger's exception and a check) reaches the caller
// as the server's error, naming its reason, without the prompt that would call it a conflict
// or a row deleted by another user.
TEST_F(UpdateConflictTest, AWriteTheServerRefusesIsNoConflict)
{
    // A trigger exception and a check constraint give two refusals that are neither a conflict nor
    // a lost row.
    con->executeImmediate(QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused by the rules'"));
    con->executeImmediate(QStringLiteral(
        "CREATE TRIGGER T_REFUSE FOR T BEFORE INSERT OR UPDATE AS BEGIN "
        "IF (NEW.V = 'bad') THEN EXCEPTION E_REFUSED; END"));
    con->executeImmediate(QStringLiteral("ALTER TABLE T ADD CONSTRAINT T_W_SMALL CHECK (W < 100)"));
    struct Case {
        const char* name;
        bool insert;
        const char* column;
        QVariant value;
        const char* reason;  // in the error's message; empty: the prompt is shown instead
    } cases[] = {
        {"trigger on insert", true, "V", QStringLiteral("bad"), "refused by the rules"},
        {"trigger on update", false, "V", QStringLiteral("bad"), "refused by the rules"},
        {"check on update", false, "W", 500, "T_W_SMALL"},
        {"duplicate key on insert", true, "ID", 1, ""},
    };
    // Each case runs in its own transaction, rolled back at the end, so every case starts from the
    // committed row 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler.seen.clear();
        Transaction t(*con);
        auto q = rowQuery(t);
        q->setInsertSql(QStringLiteral("INSERT INTO T (ID, V, W) VALUES (:ID, :V, :W)"));
        q->open();
        // Insert cases append a row with ID 2; the duplicate-key case then overwrites ID with 1,
        // which already exists.
        if (c.insert) {
            q->append();
            q->setValue(QStringLiteral("ID"), 2);
        }
        q->setValue(QString::fromLatin1(c.column), c.value);
        try {
            q->post();
            ADD_FAILURE() << "the write was not refused";
        } catch (const DbError& e) {
            // A non-empty reason must appear in the server's message with no handler call; the
            // duplicate-key case must reach the handler exactly once.
            if (*c.reason) {
                EXPECT_TRUE(e.message().contains(QLatin1String(c.reason))) << e.message().toStdString();
                EXPECT_TRUE(handler.seen.isEmpty());
            } else {
                EXPECT_EQ(handler.seen.size(), 1);
            }
        } catch (const AbortError&) {
            // An abort would hide the server's reason from the caller, so it counts as a failure
            // here.
            ADD_FAILURE() << "aborted silently";
        }
        t.rollback();
    }
}

TEST_F(UpdateConflictTest, EachActionLeavesTheRowAsItPromises)
{
    struct Case {
        UpdateAction action;
        bool throwsDbError, throwsAbort;
        DatasetState state;
        const char* shown;  // V of the current row afterwards
    };
    // Fail and Abort leave the edit pending in Edit; Skip drops it and shows the row as read;
    // Ignore returns to Browse still showing "mine" though nothing was written.
    const Case cases[] = {
        {UpdateAction::Fail, true, false, DatasetState::Edit, "mine"},
        {UpdateAction::Abort, false, true, DatasetState::Edit, "mine"},
        {UpdateAction::Skip, false, false, DatasetState::Browse, "start"},
        {UpdateAction::Ignore, false, false, DatasetState::Browse, "mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        // Resets the row that the previous case's other user changed, so every snapshot opens
        // reading 'start'.
        con->executeImmediate(QStringLiteral("UPDATE T SET V = 'start', W = 5"));
        handler.seen.clear();
        // Captures c by reference; it is replaced on every pass, so it never outlives its case.
        handler.answer = [&] { return c.action; };
        Transaction snapshot(*con, Isolation::Concurrency);
        auto q = rowQuery(snapshot);
        q->open();
        otherUserRuns(QStringLiteral("UPDATE T SET V = 'other' WHERE ID = 1"));
        q->setValue(QStringLiteral("V"), QStringLiteral("mine"));
        bool dbError = false, abort = false;
        try {
            q->post();
        } catch (const AbortError&) {
            abort = true;
        } catch (const DbError&) {
            dbError = true;
        }
        EXPECT_EQ(dbError, c.throwsDbError);
        EXPECT_EQ(abort, c.throwsAbort);
        EXPECT_EQ(handler.seen.size(), 1);
        EXPECT_EQ(q->state(), c.state);
        EXPECT_EQ(q->value(QStringLiteral("V")).toString(), QString::fromLatin1(c.shown));
        // Drops the pending edit and ends the snapshot without reloading the query, ready for the
        // next case.
        q->cancelPending();
        snapshot.rollbackNoRefresh();
        // Holds for all four actions, including Ignore: the other user's committed value stays.
        EXPECT_EQ(stored(QStringLiteral("V")).toString(), QStringLiteral("other"));  // nothing written over it
    }
}

TEST_F(UpdateConflictTest, RetryRunsTheStatementAgainOnceTheLockIsGone)
{
    Transaction holder(*con);
    // Not committed, so the row stays locked when the query in t tries its update.
    execute(holder, QStringLiteral("UPDATE T SET W = 7 WHERE ID = 1"));  // holds the row, uncommitted
    Transaction t(*con);
    auto q = rowQuery(t);
    q->open();
    // Rolling back the holder first frees the lock; Retry then runs the same update once more, and
    // it succeeds.
    handler.answer = [&] {
        holder.rollbackNoRefresh();
        return UpdateAction::Retry;
    };
    q->setValue(QStringLiteral("V"), QStringLiteral("mine"));
    q->post();
    // One call only: the retry succeeded, so the handler was not asked again.
    EXPECT_EQ(handler.seen.size(), 1);
    EXPECT_EQ(q->state(), DatasetState::Browse);
    t.commit();
    EXPECT_EQ(stored(QStringLiteral("V")).toString(), QStringLiteral("mine"));
}

TEST(SavepointTest, RollingBackToASavepointUndoesOnlyTheWorkAfterIt)
{
    test::ScratchDatabase db;
    auto con = db.open();
    con->executeImmediate(QStringLiteral("CREATE TABLE S (ID INTEGER NOT NULL PRIMARY KEY)"));
    Transaction t(*con);
    const QString insert = QStringLiteral("INSERT INTO S VALUES (?)");
    execute(t, insert, {1});
    t.savepoint(QStringLiteral("before \"two\""));  // quoted, so any name is safe
    execute(t, insert, {2});
    // Undoes only the insert of 2; the insert of 1 made before the savepoint stays.
    t.rollbackToSavepoint(QStringLiteral("before \"two\""));
    t.savepoint(QStringLiteral("S2"));
    execute(t, insert, {3});
    // Keeps the insert of 3 but removes the savepoint itself.
    t.releaseSavepoint(QStringLiteral("S2"));
    EXPECT_THROW(t.rollbackToSavepoint(QStringLiteral("S2")), DbError);  // released: gone
    t.commit();
    Transaction check(*con);
    // LIST over the ordered subquery joins the surviving IDs: 1 from before the first savepoint
    // and 3 from after the release.
    EXPECT_EQ(selectValue(check, QStringLiteral("SELECT LIST(ID) FROM (SELECT ID FROM S ORDER BY ID)")).toString(),
              QStringLiteral("1,3"));
}

}  // namespace
