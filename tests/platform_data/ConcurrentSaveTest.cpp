// Two users save the same row: the later save of a row read before the earlier save is
// refused, nothing of the earlier save is lost, and the refused edit stays for a second save.
// Embedded (two attachments in one process) and on the server.
#include "ScratchDatabase.h"

#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::data;

namespace {

struct User {
    std::unique_ptr<Connection> con;
    std::unique_ptr<Transaction> t;
    std::unique_ptr<LiveQuery> q;
};

User openUser(const test::ScratchDatabase& db)
{
    User u;
    u.con = db.open();
    u.t = std::make_unique<Transaction>(*u.con);
    u.q = std::make_unique<LiveQuery>(*u.t);
    u.q->setSql(QStringLiteral("SELECT ID, V, W, V || '/' || W SHOWN FROM T"));
    u.q->setKeyColumns({QStringLiteral("ID")});
    u.q->setEditSql(QStringLiteral("UPDATE T SET V = :V, W = :W WHERE ID = :OLD_ID"));
    u.q->open();
    return u;
}

QString stored(Connection& con)
{
    Transaction check(con);
    return selectValue(check, QStringLiteral("SELECT V || '/' || W FROM T WHERE ID = 1")).toString();
}

void saveEdit(User& u, const char* column, const QVariant& value)
{
    u.q->setValue(QString::fromLatin1(column), value);
    u.t->commit();
}

void runConcurrentSaves(bool onServer)
{
    struct Case {
        const char* name;
        const char* aColumn;
        QVariant aValue;
        const char* bColumn;
        QVariant bValue;
        const char* storedByA;     // stored after A's save and B's refusal
        const char* afterRefusal;  // B's row as shown after the refusal
        const char* afterRetry;    // stored after B saves again
    };
    const Case cases[] = {
        // B never touched W: A's W must survive B's save.
        {"other column", "W", 9, "V", QStringLiteral("fromB"), "start/9", "fromB/9", "fromB/9"},
        // Both changed V: B is told; B's second save is B's decision.
        {"same column", "V", QStringLiteral("fromA"), "V", QStringLiteral("fromB"), "fromA/4", "fromB/4", "fromB/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDatabase db(onServer);
        {
            auto setup = db.open();
            setup->executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10), W INTEGER)"));
            setup->executeImmediate(QStringLiteral("INSERT INTO T VALUES (1, 'start', 4)"));
        }
        User a = openUser(db);
        User b = openUser(db);
        b.q->setValue(QString::fromLatin1(c.bColumn), c.bValue);  // B starts editing the row as read
        saveEdit(a, c.aColumn, c.aValue);                          // A saves first

        EXPECT_THROW(b.t->commit(), RowChangedError);
        EXPECT_EQ(stored(*a.con), QString::fromLatin1(c.storedByA));
        EXPECT_EQ(b.q->state(), DatasetState::Edit);
        EXPECT_EQ(b.q->value(QString::fromLatin1(c.bColumn)), c.bValue);  // the edit is kept
        EXPECT_EQ(b.q->value(QStringLiteral("V")).toString() + QLatin1Char('/') + b.q->value(QStringLiteral("W")).toString(),
                  QString::fromLatin1(c.afterRefusal));

        // The refused save holds no lock: A can save the row again at once.
        a.q->setValue(QStringLiteral("ID"), 1);
        EXPECT_NO_THROW(a.t->commit());

        // B saves again: stored over the row as it now is.
        EXPECT_NO_THROW(b.t->commit());
        EXPECT_EQ(stored(*a.con), QString::fromLatin1(c.afterRetry));
    }
}

TEST(ConcurrentSaveTest, AStaleRowIsRefusedAndItsEditKeptEmbedded)
{
    runConcurrentSaves(false);
}

TEST(ConcurrentSaveTest, AStaleRowIsRefusedAndItsEditKeptOnTheServer)
{
    QUARVO_REQUIRE_SERVER();
    runConcurrentSaves(true);
}

// Deleting a row another user saved since it was read is refused as a save of it is, with the
// row then shown as now stored; once seen, deleting it again deletes it. A row nobody touched
// is deleted at once.
TEST(ConcurrentSaveTest, AStaleRowIsNotDeleted)
{
    for (const bool changedByOther : {true, false}) {
        SCOPED_TRACE(changedByOther ? "changed by another user" : "untouched");
        test::ScratchDatabase db;
        {
            auto setup = db.open();
            setup->executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10), W INTEGER)"));
            setup->executeImmediate(QStringLiteral("INSERT INTO T VALUES (1, 'start', 4)"));
        }
        User a = openUser(db);
        User b = openUser(db);
        b.q->setDeleteSql(QStringLiteral("DELETE FROM T WHERE ID = :OLD_ID"));
        if (changedByOther) {
            saveEdit(a, "W", 9);
            EXPECT_THROW(b.q->deleteRow(), RowChangedError);
            EXPECT_EQ(stored(*a.con), QStringLiteral("start/9"));
            EXPECT_EQ(b.q->value(QStringLiteral("W")).toInt(), 9);
        }
        EXPECT_NO_THROW(b.q->deleteRow());
        b.t->commit();
        EXPECT_TRUE(stored(*a.con).isEmpty());
    }
}

TEST(ConcurrentSaveTest, ARowReReadAfterTheOtherSaveIsSavedWithBothChanges)
{
    test::ScratchDatabase db;
    {
        auto setup = db.open();
        setup->executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10), W INTEGER)"));
        setup->executeImmediate(QStringLiteral("INSERT INTO T VALUES (1, 'start', 4)"));
    }
    User a = openUser(db);
    User b = openUser(db);
    saveEdit(a, "W", 9);
    b.q->refresh();
    saveEdit(b, "V", QStringLiteral("fromB"));
    EXPECT_EQ(stored(*a.con), QStringLiteral("fromB/9"));
}

}  // namespace
