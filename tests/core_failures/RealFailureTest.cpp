/*
 * Runs statements against a real temporary database that the engine must refuse, then checks two
 * things: how classifyFailure sorts each error from its message and codes, and which box
 * AppException shows first. Each case is a lambda that must throw a data::DbError. The loop keeps
 * the error as an exception_ptr along with its message and codes, and hands it to AppException
 * while a ScriptedAsker answers OK. The second test checks what happens when a LiveQuery's refused
 * edit is cancelled: work the same transaction did earlier must stay in place.
 */
#include "FailureBoxSpecs.h"

#include "core/failures/AppException.h"
#include "core/failures/FailureClass.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quarvo;
using namespace quarvo::core;

// Failures raised by the real engine land in the class their meaning calls for.
TEST(RealFailureTest, EngineErrorsAreClassifiedAndReported)
{
    test::TempDatabase db;
    auto owner = db.connect();
    owner->executeImmediate(QStringLiteral(
        "CREATE TABLE TBLPROBE (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10), QTY NUMERIC(4,2))"));
    // NAME is filled and QTY is left null, so the later duplicate-key, locking and overflow cases
    // all have row 1 to hit.
    owner->executeImmediate(QStringLiteral("INSERT INTO TBLPROBE (ID, NAME) VALUES (1, 'one')"));
    // No grant is ever given on TBLSECRET, so CLERK's select on it is refused as a read rather
    // than a write.
    owner->executeImmediate(QStringLiteral("CREATE TABLE TBLSECRET (ID INTEGER)"));
    // A login that may read TBLPROBE and nothing else, as a read-only role may.
    owner->executeImmediate(QStringLiteral("GRANT SELECT ON TBLPROBE TO USER CLERK"));
    // CLERK holds SELECT on TBLPROBE and nothing else, so any write it tries on that table is
    // refused.
    auto clerk = db.connect(QStringLiteral("CLERK"));

    using Action = std::function<void()>;
    // name labels the trace, action must throw, expected is the class classifyFailure must return,
    // and firstCaption is the caption of the first box AppException shows.
    struct Case {
        const char* name;
        Action action;
        FailureClass expected;
        QString firstCaption;
    } cases[] = {
        {"update without a grant",
         [&] {
             data::Transaction t(*clerk);
             data::execute(t, QStringLiteral("UPDATE TBLPROBE SET NAME = ? WHERE ID = ?"), {"x", 1});
         },
         FailureClass::WritePermission, "Permissions Error"},
        {"insert without a grant",
         [&] {
             data::Transaction t(*clerk);
             data::execute(t, QStringLiteral("INSERT INTO TBLPROBE (ID) VALUES (?)"), {2});
         },
         FailureClass::WritePermission, "Permissions Error"},
        {"select without a grant",
         [&] {
             data::Transaction t(*clerk);
             data::selectValue(t, QStringLiteral("SELECT ID FROM TBLSECRET"));
         },
         FailureClass::ReadPermission, "Permissions Error"},
        {"row locked by another transaction",
         [&] {
             // Both transactions run on the same owner connection. The first update leaves row 1
             // held and uncommitted, so the second transaction's update of that row is refused.
             data::Transaction first(*owner), second(*owner);
             data::execute(first, QStringLiteral("UPDATE TBLPROBE SET NAME = ? WHERE ID = ?"), {"a", 1});
             data::execute(second, QStringLiteral("UPDATE TBLPROBE SET NAME = ? WHERE ID = ?"), {"b", 1});
         },
         // Firebird 3 reports a row held by an uncommitted transaction as an update conflict;
         // the other transaction still runs, so it is the edit-conflict box.
         FailureClass::EditConflict, "Edit Conflict"},
        {"duplicate key",
         [&] {
             data::Transaction t(*owner);
             // ID 1 was inserted during setup, so the primary key refuses a second row with it.
             data::execute(t, QStringLiteral("INSERT INTO TBLPROBE (ID) VALUES (?)"), {1});
         },
         FailureClass::DatabaseError, "Database Error"},
        {"number too large",
         [&] {
             data::Transaction t(*owner);
             // QTY is NUMERIC(4,2): four digits, two of them after the point, so the largest value
             // is 99.99 and 99999 cannot be stored.
             data::execute(t, QStringLiteral("UPDATE TBLPROBE SET QTY = 99999 WHERE ID = ?"), {1});
         },
         FailureClass::ValueOutOfRange, "Database Busy"},
        {"server out of reach",
         [&] {
             data::Connection c;
             // The server is given in host/port form with port 1, so connect() is expected to find
             // nothing listening and throw.
             c.setParam(QStringLiteral("SERVER"), QStringLiteral("localhost/1"));
             c.setParam(QStringLiteral("PATH"), db.path());
             c.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
             c.setParam(QStringLiteral("PASSWORD"), QStringLiteral("x"));
             c.connect();
         },
         FailureClass::ServerUnavailable, "Server Not Available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::exception_ptr error;
        QString message;
        QList<intptr_t> codes;
        try {
            c.action();
        } catch (const data::DbError& e) {
            error = std::current_exception();
            message = e.message();
            codes = e.codes();
        }
        // ASSERT stops the entire test, not just this case, once an action goes through without an
        // error.
        ASSERT_TRUE(error) << "the engine accepted it";
        EXPECT_EQ(classifyFailure(message, codes), c.expected) << message.toStdString();

        // Two OK answers are queued so that a second box, if a failure shows one, is answered too;
        // only the first box's caption is compared.
        ui::ScriptedAsker asker({ui::mrOk, ui::mrOk});
        int terminations = 0;
        // The third field of FailureEffects is the termination hook. Here it only counts calls, so
        // a box that ends the program cannot stop the test run.
        AppException(error, FailureEffects{nullptr, {}, [&terminations] { ++terminations; }, {}, {}, nullptr});
        ASSERT_FALSE(asker.shown().isEmpty());
        EXPECT_EQ(asker.shown().first().caption, c.firstCaption);
    }
}

// A refused edit is cancelled on OK; what the transaction already holds stays in it.
TEST(RealFailureTest, RefusedEditIsCancelledAndPostedWorkStays)
{
    test::TempDatabase db;
    auto owner = db.connect();
    owner->executeImmediate(QStringLiteral("CREATE TABLE TBLPROBE (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))"));
    // TBLDRAFT is the one table CLERK may insert into. The transaction can therefore hold accepted
    // work before the refused edit.
    owner->executeImmediate(QStringLiteral("CREATE TABLE TBLDRAFT (ID INTEGER)"));
    owner->executeImmediate(QStringLiteral("INSERT INTO TBLPROBE (ID, NAME) VALUES (1, 'one')"));
    owner->executeImmediate(QStringLiteral("GRANT SELECT ON TBLPROBE TO USER CLERK"));
    owner->executeImmediate(QStringLiteral("GRANT SELECT, INSERT ON TBLDRAFT TO USER CLERK"));
    auto clerk = db.connect(QStringLiteral("CLERK"));

    data::Transaction work(*clerk);
    // This accepted insert is still uncommitted when the edit is refused; the last check shows it
    // survives the cancel.
    data::execute(work, QStringLiteral("INSERT INTO TBLDRAFT (ID) VALUES (?)"), {7});
    data::LiveQuery probe(work);
    probe.setSql(QStringLiteral("SELECT ID, NAME FROM TBLPROBE"));
    // The key columns supply :OLD_ID, so the update aims at the row as it was read.
    probe.setEditSql(QStringLiteral("UPDATE TBLPROBE SET NAME = :NAME WHERE ID = :OLD_ID"));
    probe.setKeyColumns({QStringLiteral("ID")});
    probe.open();
    // Setting a value on the open query starts the edit that post() then sends to the server,
    // where CLERK's lack of UPDATE rights refuses it.
    probe.setValue(QStringLiteral("NAME"), QStringLiteral("changed"));
    std::exception_ptr refused;
    try {
        probe.post();
    } catch (const data::DbError&) {
        refused = std::current_exception();
    }
    ASSERT_TRUE(refused) << "the update was accepted";
    // After the refusal the query is still in Edit, which lets the checks below show that OK is
    // what cancels it.
    ASSERT_EQ(probe.state(), data::DatasetState::Edit);

    ui::ScriptedAsker asker({ui::mrOk});
    int terminations = 0;
    // Unlike the classification test, the connection is passed here, so AppException has a
    // connection to act on while it handles the refusal.
    AppException(refused, FailureEffects{clerk.get(), {}, [&terminations] { ++terminations; }, {}, {}, nullptr});

    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(test::shownBox(asker.shown()[0]).lines,
              (QStringList{"You do not have permission", "to edit data under the current login."}));
    EXPECT_EQ(terminations, 0);
    // After the box is answered, the query is back in Browse and NAME shows the stored 'one' again
    // rather than 'changed'.
    EXPECT_EQ(probe.state(), data::DatasetState::Browse);
    EXPECT_EQ(probe.value(QStringLiteral("NAME")).toString(), QStringLiteral("one"));
    // The transaction must still be active and still hold the TBLDRAFT row, so only the edit was
    // undone.
    ASSERT_TRUE(work.active());
    EXPECT_EQ(data::selectValue(work, QStringLiteral("SELECT COUNT(*) FROM TBLDRAFT")).toInt(), 1);
}
