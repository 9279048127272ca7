#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionScope.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quarvo::data {
namespace {

// A table with one row per kept write, read in a transaction of its own.
class ScopeFixture : public testing::Test {
protected:
    void SetUp() override
    {
        con = db.connect();
        con->connect();
        con->executeImmediate(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    }
    int rows()
    {
        Transaction reader(*con);
        return selectValue(reader, QStringLiteral("SELECT COUNT(*) FROM T")).toInt();
    }
    void insert(Transaction& t, int n) { execute(t, QStringLiteral("INSERT INTO T VALUES (?)"), {n}); }

    test::ScratchDatabase db;
    std::unique_ptr<Connection> con;
};

// Leaving the scope by an exception or a plain return undoes the writes and ends the
// transaction; commit() keeps them.
TEST_F(ScopeFixture, WritesStayOnlyWhenCommitted)
{
    Transaction t(*con);
    EXPECT_THROW(
        {
            TransactionScope scope(t);
            insert(t, 1);
            throw std::runtime_error("failed half way");
        },
        std::runtime_error);
    EXPECT_FALSE(t.active());
    {
        TransactionScope scope(t, TransactionScope::OnRollback::Refresh);
        insert(t, 2);
    }
    EXPECT_FALSE(t.active());
    EXPECT_EQ(rows(), 0);
    {
        TransactionScope scope(t);
        insert(t, 3);
        scope.commit();
    }
    EXPECT_EQ(rows(), 1);
}

// A savepoint scope undoes only what was written since it began; the transaction goes on.
TEST_F(ScopeFixture, SavepointScopeUndoesOnlyItsOwnWrites)
{
    Transaction t(*con);
    insert(t, 1);
    try {
        SavepointScope step(t, QStringLiteral("STEP"));
        insert(t, 2);
        throw std::runtime_error("second write refused");
    } catch (const std::runtime_error&) {
    }
    ASSERT_TRUE(t.active());
    {
        SavepointScope step(t, QStringLiteral("STEP"));
        insert(t, 3);
        step.release();
    }
    t.commit();
    Transaction reader(*con);
    EXPECT_EQ(selectValue(reader, QStringLiteral("SELECT LIST(N) FROM (SELECT N FROM T ORDER BY N)")).toString(),
              QStringLiteral("1,3"));
}

}  // namespace
}  // namespace quarvo::data
