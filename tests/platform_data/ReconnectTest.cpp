#include "platform/data/Connection.h"
#include "platform/data/Cursor.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "ScratchDatabase.h"
#include "support/ScriptedLogin.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quarvo;
using namespace quarvo::data;

namespace {

// A live query, its edit statement, its row re-reader and a cursor, all used once on the first
// attachment; then the connection is made again (as the connection test does, or after the
// server dropped the attachment) and every one of them must work on the new attachment.
void useAfterReconnect(bool onServer, bool dropByServer)
{
    test::ScratchDatabase db(onServer);
    auto con = db.open();
    con->executeImmediate(QStringLiteral("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(20))"));
    con->executeImmediate(QStringLiteral("INSERT INTO R VALUES (1, 'one')"));
    con->executeImmediate(QStringLiteral("INSERT INTO R VALUES (2, 'two')"));
    Transaction tra(*con);
    LiveQuery q(tra);
    q.setSql(QStringLiteral("SELECT ID, TXT FROM R"));
    q.setKeyColumns({QStringLiteral("ID")});
    q.setDefaultOrder(QStringLiteral("ID"));
    q.setEditSql(QStringLiteral("UPDATE R SET TXT = :TXT WHERE ID = :OLD_ID"));
    Cursor audit(tra);
    audit.setSql(QStringLiteral("UPDATE R SET TXT = TXT || '+' WHERE ID = :ID"));

    q.open();
    q.edit();
    q.setValue(QStringLiteral("TXT"), QStringLiteral("before"));
    q.post();
    audit.setParam(QStringLiteral("ID"), 2);
    audit.execute();
    tra.commit();

    if (dropByServer) {
        // Another attachment ends this one, as an administrator or a server restart would.
        auto admin = db.open();
        admin->executeImmediate(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        EXPECT_THROW(q.refresh(), DbError);
    }
    con->disconnect();
    con->connect();

    EXPECT_NO_THROW(q.open());
    ASSERT_TRUE(q.isOpen());
    EXPECT_EQ(q.rowCount(), 2);
    EXPECT_EQ(q.value(QStringLiteral("TXT")).toString(), QStringLiteral("before"));
    EXPECT_NO_THROW({
        q.edit();
        q.setValue(QStringLiteral("TXT"), QStringLiteral("after"));
        q.post();
    });
    EXPECT_EQ(q.value(QStringLiteral("TXT")).toString(), QStringLiteral("after"));
    EXPECT_NO_THROW(audit.execute());
    tra.commit();

    Transaction check(*con);
    EXPECT_EQ(selectValue(check, QStringLiteral("SELECT TXT FROM R WHERE ID = 1")).toString(), QStringLiteral("after"));
    EXPECT_EQ(selectValue(check, QStringLiteral("SELECT TXT FROM R WHERE ID = 2")).toString(), QStringLiteral("two++"));
    check.commit();
}

}  // namespace

TEST(ReconnectTest, QueriesStatementsAndCursorsWorkOnTheNewAttachment)
{
    useAfterReconnect(false, false);
}

TEST(ReconnectTest, AfterTheServerDroppedTheAttachment)
{
    QUARVO_REQUIRE_SERVER();
    useAfterReconnect(true, false);
    useAfterReconnect(true, true);
}

namespace {

// Counts the update-error prompts; answers as the default does.
class CountingHandler : public test::ScriptedLogin {
public:
    UpdateAction handleUpdateError(const UpdateConflict&, UpdateAction a) override
    {
        ++prompts;
        return a;
    }
    int prompts = 0;
};

}  // namespace

// A post on a connection the server has dropped is the network failure, not an update conflict
// of a row "deleted by another user", and the row does not pass for posted.
TEST(ReconnectTest, PostOnALostConnectionIsReportedAsTheLostConnection)
{
    QUARVO_REQUIRE_SERVER();
    test::ScratchDatabase db(true);
    auto con = db.open();
    con->executeImmediate(QStringLiteral("CREATE TABLE R (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(20))"));
    con->executeImmediate(QStringLiteral("INSERT INTO R VALUES (1, 'one')"));
    Transaction tra(*con);
    LiveQuery q(tra);
    q.setSql(QStringLiteral("SELECT ID, TXT FROM R"));
    q.setKeyColumns({QStringLiteral("ID")});
    q.setEditSql(QStringLiteral("UPDATE R SET TXT = :TXT WHERE ID = :OLD_ID"));
    q.open();
    auto admin = db.open();
    admin->executeImmediate(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));

    CountingHandler handler;
    q.edit();
    q.setValue(QStringLiteral("TXT"), QStringLiteral("lost"));
    try {
        q.post();
        ADD_FAILURE() << "the post went through";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QLatin1String("deleted"))) << e.message().toStdString();
    }
    EXPECT_EQ(handler.prompts, 0);
    EXPECT_EQ(q.state(), DatasetState::Edit);
    Transaction check(*admin);
    EXPECT_EQ(selectValue(check, QStringLiteral("SELECT TXT FROM R WHERE ID = 1")).toString(), QStringLiteral("one"));
    check.commit();
}
