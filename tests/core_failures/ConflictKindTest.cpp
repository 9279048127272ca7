/*
 * Uses a real database to check that a grid edit meeting another transaction's change of the same
 * row gets the conflict box. That is "Edit Conflict" when the other transaction is still open, and
 * "Record Version Superceded" when it committed after the edit's snapshot. `conflictCaption` opens
 * a `Concurrency` snapshot and a live query, lets a second transaction update row 1 and commit it
 * or not, then posts an edit through the query. It passes the resulting `DbError` to
 * `AppException` under a `ScriptedAsker` and returns the caption of the first box. The same check
 * runs on one connection to a temporary database and on two connections to a server.
 */
#include "core/failures/AppException.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quarvo;
using namespace quarvo::core;

namespace {

const QString kUpdate = QStringLiteral("UPDATE TBLPROBE SET NAME = ? WHERE ID = 1");

// The caption of the box the failure handler shows when a user's grid edit meets another
// transaction's change of the row: still running (someone is editing it) or committed after
// this user's snapshot (someone saved it first).
QString conflictCaption(data::Connection& first, data::Connection& second, bool otherCommits)
{
    // The snapshot and the open query start before the other transaction's update, so that a
    // committed change counts as later than this snapshot.
    data::Transaction snapshot(second, data::Isolation::Concurrency);
    data::LiveQuery rows(snapshot);
    rows.setSql(QStringLiteral("SELECT ID, NAME FROM TBLPROBE"));
    rows.setKeyColumns({QStringLiteral("ID")});
    rows.setEditSql(QStringLiteral("UPDATE TBLPROBE SET NAME = :NAME WHERE ID = :OLD_ID"));
    rows.open();
    data::Transaction editor(first);
    data::execute(editor, kUpdate, {QStringLiteral("theirs")});
    if (otherCommits)
        editor.commit();
    std::exception_ptr error;
    try {
        rows.edit();
        rows.setValue(QStringLiteral("NAME"), QStringLiteral("mine"));
        // Only a `DbError` is captured; any other exception leaves the test.
        rows.post();
    } catch (const data::DbError& e) {
        error = std::current_exception();
    }
    // Cleanup runs whatever the outcome. When the other transaction did not commit, rolling it
    // back leaves the row at 'one', so the committed case that runs next starts from the inserted
    // value.
    rows.cancelPending();
    rows.close();
    snapshot.rollback();
    if (!otherCommits)
        editor.rollback();
    if (!error)
        return QStringLiteral("(no conflict)");
    ui::ScriptedAsker asker({ui::mrOk});
    int terminations = 0;
    // Only the terminate hook is set, to count calls; a conflict box must not end the program.
    AppException(error, FailureEffects{nullptr, {}, [&terminations] { ++terminations; }, {}, {}, nullptr});
    EXPECT_EQ(terminations, 0);
    // An empty caption means the handler showed no box for the error.
    return asker.shown().isEmpty() ? QString() : asker.shown().first().caption;
}

void expectBothKinds(data::Connection& first, data::Connection& second)
{
    first.executeImmediate(QStringLiteral("CREATE TABLE TBLPROBE (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))"));
    first.executeImmediate(QStringLiteral("INSERT INTO TBLPROBE (ID, NAME) VALUES (1, 'one')"));
    // The running-editor case must come first, because the committed case leaves NAME changed for
    // good.
    EXPECT_EQ(conflictCaption(first, second, false), QStringLiteral("Edit Conflict"));
    EXPECT_EQ(conflictCaption(first, second, true), QStringLiteral("Record Version Superceded"));
}

}  // namespace

TEST(ConflictKindTest, RunningEditorAndCommittedChangeGetTheirOwnBoxes)
{
    test::TempDatabase db;
    auto con = db.connect();
    // One connection plays both roles; the conflict comes from its two separate transactions.
    expectBothKinds(*con, *con);
}

TEST(ConflictKindTest, AnotherUsersRunningEditAndCommittedChangeOnTheServer)
{
    QUARVO_REQUIRE_SERVER();
    test::ServerDatabase db;
    auto mine = db.connect();
    auto theirs = db.connect();
    // The second connection plays the other user whose transaction changes the row; the first
    // holds the snapshot and the edit.
    expectBothKinds(*theirs, *mine);
}
