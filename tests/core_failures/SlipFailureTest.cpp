/*
 * These tests check failures caught by the dataset and statement layers before the server writes
 * anything: values a LiveQuery refuses, overlong parameter texts, a post whose statement cannot be
 * prepared, and account requests on a local file. The fixture builds TBLSLIP with one row and
 * opens a LiveQuery over it inside transaction tra, with QTY declared required. Tests edit through
 * that query and read committed results back with stored. Each refusal is passed to AppException
 * with a ScriptedAsker; the tests then check that exactly one box appeared, its caption, text and
 * buttons, and that neither the termination hook nor the cancel hook ran.
 */
#include "core/failures/AppException.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/SecurityService.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace quarvo;
using namespace quarvo::core;

namespace {

// Member order matters: db is built before con, and query is destroyed before tra, so no object
// outlives the database or transaction it refers to.
class SlipFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = db.connect();
        con->executeImmediate(QStringLiteral(
            "CREATE TABLE TBLSLIP (ID INTEGER NOT NULL PRIMARY KEY, BLOCKNO VARCHAR(10), QTY INTEGER, WIDTH DOUBLE PRECISION)"));
        con->executeImmediate(QStringLiteral("INSERT INTO TBLSLIP (ID, BLOCKNO, QTY, WIDTH) VALUES (1, 'B1', 3, 1.5)"));
        // The transaction is made before the query because the LiveQuery is bound to it; every
        // edit in these tests runs inside tra.
        tra = std::make_unique<data::Transaction>(*con);
        query = std::make_unique<data::LiveQuery>(*tra);
        query->setSql(QStringLiteral("SELECT ID, BLOCKNO, QTY, WIDTH FROM TBLSLIP"));
        query->setKeyColumns({QStringLiteral("ID")});
        query->setEditSql(QStringLiteral(
            "UPDATE TBLSLIP SET BLOCKNO = :BLOCKNO, QTY = :QTY, WIDTH = :WIDTH WHERE ID = :OLD_ID"));
        // Declaring QTY required makes the dataset layer itself refuse a post that leaves QTY
        // null, whatever the table's own constraint allows.
        data::ColumnDecl required;
        required.name = QStringLiteral("QTY");
        required.required = true;
        query->declare(required);
        query->open();
    }

    // Reads one column of row 1 through a transaction of its own, separate from tra. The column
    // name is put straight into the SQL text, so callers pass only TBLSLIP's column names.
    QVariant stored(const QString& column)
    {
        data::Transaction read(*con);
        return data::selectValue(read, QStringLiteral("SELECT %1 FROM TBLSLIP WHERE ID = 1").arg(column));
    }

    test::TempDatabase db;
    std::unique_ptr<data::Connection> con;
    std::unique_ptr<data::Transaction> tra;
    std::unique_ptr<data::LiveQuery> query;
};

}  // namespace

// The user's slips refused by the dataset layer are told in a plain box that names the column;
// OK goes back to the edit, which is still pending, and nothing offers to end the program.
TEST_F(SlipFailureTest, RefusedValuesAreToldPlainlyAndTheEditStays)
{
    using Action = std::function<void()>;
    // caption is the expected title of the single box; mentions is text that must appear in the
    // box, usually the refused column's name.
    struct Case {
        const char* name;
        Action slip;
        const char* caption;
        const char* mentions;  // the column or the refusal, in the box's text
    } cases[] = {
        {"text longer than its column", [&] { query->setValue(QStringLiteral("BLOCKNO"), QStringLiteral("1234567890123456")); },
         "Invalid Data", "BLOCKNO"},
        {"character outside Latin-1", [&] { query->setValue(QStringLiteral("BLOCKNO"), QStringLiteral("B\u20ac")); },
         "Invalid Data", "BLOCKNO"},
        {"letter in an integer", [&] { query->setValue(QStringLiteral("QTY"), QStringLiteral("3x")); }, "Invalid Data",
         "QTY"},
        {"lone minus in a number", [&] { query->setValue(QStringLiteral("WIDTH"), QStringLiteral("-")); },
         "Invalid Data", "WIDTH"},
        {"missing required value",
         [&] {
             // QTY was declared required, so clearing it and posting must end in a refusal; the
             // case accepts the throw from either call.
             query->setValue(QStringLiteral("QTY"), QVariant());
             query->post();
         },
         "Invalid Data", "QTY"},
        {"delete where the query has no delete", [&] { query->deleteRow(); }, "No Permission", "You do not have permission"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins by dropping whatever an earlier case left pending, then starts a fresh
        // edit with a valid BLOCKNO change.
        query->cancelPending();
        query->edit();
        // B2 is a valid value set before the slip. The check on BLOCKNO afterwards shows that the
        // refusal kept the user's earlier change.
        query->setValue(QStringLiteral("BLOCKNO"), QStringLiteral("B2"));
        std::exception_ptr error;
        try {
            c.slip();
        } catch (const data::DbError&) {
            error = std::current_exception();
        }
        ASSERT_TRUE(error) << "the slip was accepted";
        ui::ScriptedAsker asker({ui::mrOk, ui::mrOk});
        int terminations = 0;
        int cancelled = 0;
        // The second field is a cancel hook that receives a transaction. It must not run, because
        // a slip leaves the edit open for correction rather than undoing it.
        AppException(error, FailureEffects{con.get(), [&cancelled](data::Transaction&) { ++cancelled; },
                                           [&terminations] { ++terminations; }, {}, {}, nullptr});
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown().first().caption, QString::fromLatin1(c.caption));
        EXPECT_TRUE(asker.shown().first().text.contains(QLatin1String(c.mentions))) << asker.shown().first().text.toStdString();
        // Only an OK button is offered, so the box cannot end the program or cancel the edit.
        EXPECT_EQ(asker.shown().first().buttons, QList<ui::StdButton>{ui::StdButton::Ok});
        EXPECT_EQ(terminations, 0);
        EXPECT_EQ(cancelled, 0);
        // The edit is still there to be corrected and saved.
        EXPECT_EQ(query->state(), data::DatasetState::Edit);
        EXPECT_EQ(query->value(QStringLiteral("BLOCKNO")).toString(), QStringLiteral("B2"));
    }
    // The edit left by the last case is still pending, and the required-value case left QTY null.
    // Setting QTY to 4 lets the post go through, and the commit stores both B2 and 4.
    query->setValue(QStringLiteral("QTY"), 4);
    query->post();
    tra->commit();
    EXPECT_EQ(stored(QStringLiteral("BLOCKNO")).toString(), QStringLiteral("B2"));
    EXPECT_EQ(stored(QStringLiteral("QTY")).toInt(), 4);
}

// A text longer than a VARCHAR parameter is refused before it is copied into the statement's
// message, whoever runs the statement; the row keeps its value.
TEST_F(SlipFailureTest, OverlongParameterTextIsRefusedAndNothingIsWritten)
{
    // Every text is longer than BLOCKNO's VARCHAR(10): 16 characters, 300 bytes given as a
    // QByteArray, and 5000 characters. names is the parameter the refusal must mention.
    struct Case {
        const char* sql;
        QVariant text;
        const char* names;
    } cases[] = {
        {"UPDATE TBLSLIP SET BLOCKNO = ? WHERE ID = 1", QStringLiteral("1234567890123456"), "parameter 1"},
        {"UPDATE TBLSLIP SET BLOCKNO = ? WHERE ID = 1", QByteArray(300, 'x'), "parameter 1"},
        {"UPDATE TBLSLIP SET BLOCKNO = ? WHERE ID = 1", QString(5000, QLatin1Char('y')), "parameter 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // Each case gets a new transaction. Committing it after the refusal shows that nothing
        // from the refused statement was waiting to be written.
        data::Transaction t(*con);
        try {
            data::execute(t, QString::fromLatin1(c.sql), {c.text});
            // ADD_FAILURE is non-fatal, so the commit and the stored-value check still run even if
            // a text were accepted.
            ADD_FAILURE() << "the text was accepted";
        } catch (const data::DbError& e) {
            // isRefusal marks the error as raised before the statement ran. The text must name
            // both the parameter and the limit of 10.
            EXPECT_TRUE(e.isRefusal()) << e.message().toStdString();
            EXPECT_TRUE(e.text().contains(QLatin1String(c.names))) << e.message().toStdString();
            EXPECT_TRUE(e.text().contains(QLatin1String("longer than 10"))) << e.message().toStdString();
        }
        t.commit();
        EXPECT_EQ(stored(QStringLiteral("BLOCKNO")).toString(), QStringLiteral("B1"));
    }
    // Exactly the column's length still goes in.
    data::Transaction t(*con);
    // A text of exactly 10 characters marks the boundary: it is stored unchanged, so the limit
    // refuses only lengths above 10.
    data::execute(t, QStringLiteral("UPDATE TBLSLIP SET BLOCKNO = ? WHERE ID = 1"), {QStringLiteral("1234567890")});
    t.commit();
    EXPECT_EQ(stored(QStringLiteral("BLOCKNO")).toString(), QStringLiteral("1234567890"));
}

// A post the server refuses at preparation is refused the same way the next time: no dead
// statement stays behind to fail with a different, misleading error.
TEST_F(SlipFailureTest, RefusedPostLeavesNoDeadStatement)
{
    // The edit SQL is replaced while the query is closed, then the query is reopened so the new
    // statement is the one post() prepares.
    query->close();
    // NO_SUCH_COLUMN does not exist, so the server refuses the update when it prepares it, before
    // any row is touched.
    query->setEditSql(QStringLiteral("UPDATE TBLSLIP SET NO_SUCH_COLUMN = :BLOCKNO WHERE ID = :OLD_ID"));
    query->open();
    QList<intptr_t> first;
    // Two attempts are made. The second must fail with the same codes as the first, which shows
    // the failed preparation left nothing behind to raise a different error.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        query->edit();
        query->setValue(QStringLiteral("BLOCKNO"), QStringLiteral("B3"));
        try {
            query->post();
            ADD_FAILURE() << "the post went through";
        } catch (const data::DbError& e) {
            // Inside the catch, ASSERT ends the test if the error carries no codes, because an
            // empty list would make the comparison meaningless.
            ASSERT_FALSE(e.codes().isEmpty()) << e.message().toStdString();
            if (attempt == 0)
                first = e.codes();
            else
                EXPECT_EQ(e.codes(), first);
        }
        // Cancelling returns the query to Browse so the next attempt can start a fresh edit.
        query->cancel();
    }
}

// User accounts asked for on a database file opened without the server are refused in a box
// that says the connection gives no access to them, not as a value the user got wrong.
TEST_F(SlipFailureTest, AccountsOnALocalFileAreRefusedAsNoAccess)
{
    using Action = std::function<void()>;
    // The service works over the fixture's connection; per the test's own comment, that connection
    // reaches the file without a server. account is filled so that find and modify have an account
    // to work on.
    data::SecurityService accounts(*con);
    data::UserAccount account;
    account.userName = QStringLiteral("01DESK");
    account.password = QStringLiteral("desk0123");
    const struct {
        const char* name;
        Action call;
    } cases[] = {
        {"the user list", [&] { accounts.list(); }},
        {"one account's details", [&] { accounts.find(QStringLiteral("01DESK"), account); }},
        {"a changed password", [&] { accounts.modify(account); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::exception_ptr error;
        try {
            c.call();
        } catch (const data::DbError&) {
            error = std::current_exception();
        }
        ASSERT_TRUE(error) << "the call was not refused";
        ui::ScriptedAsker asker({ui::mrOk});
        int terminations = 0;
        // The connection is passed in and termination is counted. A refusal of this kind must not
        // offer to end the program.
        AppException(error, FailureEffects{con.get(), {}, [&terminations] { ++terminations; }, {}, {}, nullptr});
        ASSERT_EQ(asker.shown().size(), 1);
        const ui::Box& box = asker.shown().first();
        EXPECT_EQ(box.caption, QStringLiteral("No Access"));
        // The box is informational with only OK, and its text explains where accounts are kept
        // instead of blaming a value the user entered.
        EXPECT_EQ(box.type, ui::BoxType::Information);
        EXPECT_TRUE(box.text.contains(QLatin1String("User accounts are kept by the database server")))
            << box.text.toStdString();
        EXPECT_EQ(box.buttons, QList<ui::StdButton>{ui::StdButton::Ok});
        EXPECT_EQ(terminations, 0);
    }
}
