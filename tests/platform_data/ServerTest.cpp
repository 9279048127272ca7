/*
 * Runs two failure paths of the data layer against a server. In the first, a second attachment
 * posts a row that another attachment has changed but not committed. In the second, a query is
 * opened on an attachment that the server has already ended. Each test makes its own scratch
 * database. The failure is caught as DbError and checked by its conflict or lost-connection flag
 * and by an error code in its text.
 */
#include "ScratchDatabase.h"

#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::data;

namespace {

// Both tests build the same query over T, keyed by ID; an edit posts through an UPDATE that sets V
// from :V and finds the row by :OLD_ID.
std::unique_ptr<LiveQuery> rowQuery(Transaction& t)
{
    auto q = std::make_unique<LiveQuery>(t);
    q->setSql(QStringLiteral("SELECT ID, V FROM T"));
    q->setKeyColumns({QStringLiteral("ID")});
    q->setEditSql(QStringLiteral("UPDATE T SET V = :V WHERE ID = :OLD_ID"));
    return q;
}

TEST(ServerDataTest, SecondPosterOfARowGetsTheConflictAtOnce)
{
    QUARVO_REQUIRE_SERVER();
    test::ScratchDatabase db(true);
    auto first = db.open();
    first->executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10))"));
    first->executeImmediate(QStringLiteral("INSERT INTO T VALUES (1, 'start')"));
    auto second = db.open();
    Transaction t1(*first), t2(*second);
    auto q1 = rowQuery(t1);
    auto q2 = rowQuery(t2);
    q1->open();
    q2->open();
    q1->setValue(QStringLiteral("V"), QStringLiteral("first"));
    // This post leaves row 1 changed in t1, which stays open, so the update from t2 meets an
    // uncommitted change.
    q1->post();
    q2->setValue(QStringLiteral("V"), QStringLiteral("second"));
    QElapsedTimer timer;
    timer.start();
    try {
        q2->post();
        FAIL() << "the second post was accepted";
    } catch (const DbError& e) {
        // The conflict must be reported at once instead of after waiting for t1 to end; 5000 ms is
        // the limit allowed.
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_TRUE(e.isConflict());
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains(QLatin1String("ISC ERROR CODE:335544345")) ||
                    text.contains(QLatin1String("ISC ERROR CODE:335544336")))
            << e.what();
    }
    EXPECT_EQ(q2->state(), DatasetState::Edit);  // the edit is left for the user to decide
    q2->cancel();
    // t1 commits only after the failed post, so the check below must read the first poster's
    // value.
    t1.commit();
    t2.rollback();
    Transaction check(*second);
    EXPECT_EQ(selectValue(check, QStringLiteral("SELECT V FROM T WHERE ID = 1")).toString(), QStringLiteral("first"));
}

TEST(ServerDataTest, LostConnectionRaisesTheNetworkError)
{
    QUARVO_REQUIRE_SERVER();
    test::ScratchDatabase db(true);
    auto victim = db.open();
    victim->executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10))"));
    Transaction t(*victim);
    const QVariant id = selectValue(t, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    t.commit();
    auto admin = db.open();
    Transaction kill(*admin);
    // Deleting the victim's row from MON$ATTACHMENTS ends its attachment on the server. The row is
    // found by the id the victim read from CURRENT_CONNECTION, and the delete runs from a separate
    // attachment.
    execute(kill, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
    kill.commit();

    auto q = rowQuery(t);
    try {
        q->open();
        FAIL() << "the query opened on a killed attachment";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("ISC ERROR CODE:335544721"))) << e.what();
    }
    victim->disconnect();  // must not crash on the dead attachment
    EXPECT_FALSE(victim->connected());
}

}  // namespace
