// The link to the server dies with edits not saved; once the connection is made anew, the
// edits are posted again on it and saved, each row checked against what other users saved
// meanwhile. Server, through a relay the test cuts.
#include "support/TcpRelay.h"
#include "support/TestDatabase.h"

#include "core/failures/AppException.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"
#include "workspace/CarriedEdits.h"
#include "workspace/SaveEdits.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace quarvo::workspace {
namespace {

QString storedRows(data::Connection& con)
{
    data::Transaction check(con);
    data::Statement s(check);
    s.prepare(QStringLiteral("SELECT ID || ':' || V || '/' || W FROM T ORDER BY ID"));
    s.execute({});
    QStringList rows;
    while (s.fetch())
        rows << s.value(0).toString();
    s.close();
    return rows.join(QLatin1Char(' '));
}

// Another user's statement, once the server has let go of what the dead link's transaction
// held: until it notices the link is gone, its uncommitted row versions refuse the update.
void saveWhenTheDeadLinkIsGone(data::Connection& con, const QString& sql)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            con.executeImmediate(sql);
            return;
        } catch (const data::DbError& e) {
            if (!e.isConflict() || waited.elapsed() > 20000)
                throw;
        }
        QThread::msleep(100);
    }
}

void setServer(data::Connection& con, const QString& server)
{
    con.disconnect();
    con.setParam(QStringLiteral("SERVER"), server);
    con.connect();
}

TEST(CarriedEditsTest, EditsNotSavedWhenTheLinkDiedAreSavedOnTheNewConnection)
{
    QUARVO_REQUIRE_SERVER();
    const struct Case {
        const char* name;
        const char* meanwhile;    // what another user saves while the link is down (none: nothing)
        ui::ModalResult answer;   // the user's answer in the conflict box, when there is one
        const char* conflictLine; // the line naming the column both changed
        const char* stored;       // after the reconnect and its save
    } cases[] = {
        {"nobody else saved", nullptr, ui::mrOk, nullptr, "1:typed/4 2:start/22 4:added/5"},
        {"another user saved the same column, kept", "UPDATE T SET V = 'other' WHERE ID = 1", ui::mrOk,
         "   V: \"other\", yours \"typed\"", "1:typed/4 2:start/22 4:added/5"},
        {"another user saved the same column, taken", "UPDATE T SET V = 'other' WHERE ID = 1", ui::mrNo,
         "   V: \"other\", yours \"typed\"", "1:other/4 2:start/22 4:added/5"},
        {"another user saved another column", "UPDATE T SET W = 8 WHERE ID = 1", ui::mrOk, nullptr,
         "1:typed/8 2:start/22 4:added/5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ServerDatabase db;
        auto other = db.connect();
        other->executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10), W INTEGER)"));
        other->executeImmediate(QStringLiteral("INSERT INTO T VALUES (1, 'start', 4)"));
        other->executeImmediate(QStringLiteral("INSERT INTO T VALUES (2, 'start', 4)"));
        other->executeImmediate(QStringLiteral("INSERT INTO T VALUES (3, 'start', 4)"));

        auto relay = std::make_unique<test::TcpRelay>(test::testServerPort());
        auto con = db.connect();
        const QString direct = con->param(QStringLiteral("SERVER"));
        setServer(*con, QStringLiteral("127.0.0.1/%1").arg(relay->port()));
        data::Transaction t(*con);
        data::LiveQuery q(t);
        q.setSql(QStringLiteral("SELECT ID, V, W FROM T"));
        q.setKeyColumns({QStringLiteral("ID")});
        q.setDefaultOrder(QStringLiteral("ID"));
        q.setEditSql(QStringLiteral("UPDATE T SET V = :V, W = :W WHERE ID = :OLD_ID"));
        q.setInsertSql(QStringLiteral("INSERT INTO T (ID, V, W) VALUES (:ID, :V, :W)"));
        q.setDeleteSql(QStringLiteral("DELETE FROM T WHERE ID = :OLD_ID"));
        q.open();

        // Row 1 changed and posted, row 3 deleted, row 4 added and posted, row 2 still being edited.
        q.setValue(QStringLiteral("V"), QStringLiteral("typed"));
        q.moveTo(2);
        q.deleteRow();
        q.append();
        q.setValue(QStringLiteral("ID"), 4);
        q.setValue(QStringLiteral("V"), QStringLiteral("added"));
        q.setValue(QStringLiteral("W"), 5);
        q.post();
        ASSERT_TRUE(q.locate({QStringLiteral("ID")}, {2}));
        q.setValue(QStringLiteral("W"), 22);

        relay->cut();
        ui::ScriptedAsker asker;
        EXPECT_FALSE(saveEdits(t, {}));  // the link is dead: nothing stored
        if (c.meanwhile)
            saveWhenTheDeadLinkIsGone(*other, QString::fromLatin1(c.meanwhile));
        const QString before = storedRows(*other);

        setServer(*con, direct);  // the connection made anew
        EXPECT_EQ(storedRows(*other), before);
        q.open();
        asker.clear();
        asker.answer(c.answer);
        const RepostOutcome outcome =
            repostCarriedEdits(t, [](std::exception_ptr e) { core::AppException(e, core::FailureEffects{}); });
        EXPECT_EQ(outcome.reposted, 4);
        EXPECT_EQ(outcome.notFound, 0);
        if (c.conflictLine) {
            ASSERT_EQ(asker.shown().size(), 1);
            EXPECT_TRUE(asker.shown()[0].text.contains(QString::fromLatin1(c.conflictLine))) << asker.shown()[0].text.toStdString();
        } else if (c.meanwhile) {
            ASSERT_EQ(asker.shown().size(), 1);  // the other user's value is taken in; the box says so
            EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Record Version Superceded"));
        } else {
            EXPECT_TRUE(asker.shown().isEmpty());
        }
        EXPECT_TRUE(saveEdits(t, {}));
        EXPECT_EQ(storedRows(*other), QString::fromLatin1(c.stored));
        EXPECT_FALSE(t.hasUnsavedWork());
    }
}

}  // namespace
}  // namespace quarvo::workspace
