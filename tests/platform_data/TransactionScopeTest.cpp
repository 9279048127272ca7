#include "platform/data/DbError.h"
#include "platform/data/ExceptionSink.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionScope.h"
#include "ScratchDatabase.h"

#include <gtest/gtest.h>

#include <exception>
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
        TransactionScope scope(t);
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

// The scope reads no dataset while the failure unwinds; the caller's rereadAndRethrow() does it
// after the catch, then throws the failure on. A re-read that fails as well is not swallowed: it
// reaches the exception sink, and the list is left closed rather than showing undone rows.
TEST_F(ScopeFixture, DatasetsAreReadAgainAfterTheUnwindingNotDuringIt)
{
    con->executeImmediate(QStringLiteral("INSERT INTO T VALUES (2)"));
    const struct {
        const char* what;
        const char* committedMeanwhile;  // by another user, before the failure
        bool rereadFails;
    } cases[] = {
        {"the re-read succeeds", "INSERT INTO T VALUES (3)", false},
        {"the re-read fails as well", "INSERT INTO T VALUES (1)", true},  // 1/(N-1) divides by zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Transaction t(*con);
        LiveQuery list(t);
        list.setSql(QStringLiteral("SELECT N, 1/(N-1) AS R FROM T"));
        list.open();
        ASSERT_EQ(list.rowCount(), 1);
        bool readWhileUnwinding = false;
        QObject::connect(&list, &LiveQuery::opened, [&] { readWhileUnwinding |= std::uncaught_exceptions() > 0; });
        {
            auto other = db.connect();
            other->connect();
            other->executeImmediate(QString::fromLatin1(c.committedMeanwhile));
        }
        QList<std::exception_ptr> sunk;
        const ExceptionSink previous = setExceptionSink([&](std::exception_ptr e) { sunk << e; });
        try {
            std::exception_ptr failure;
            try {
                TransactionScope scope(t);
                insert(t, 7);
                throw std::runtime_error("failed half way");
            } catch (...) {
                failure = std::current_exception();
            }
            EXPECT_EQ(list.rowCount(), 1);  // nothing read yet
            rereadAndRethrow(t, failure);
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "failed half way");
        }
        setExceptionSink(previous);
        EXPECT_FALSE(readWhileUnwinding);
        {
            Transaction reader(*con);
            EXPECT_EQ(selectValue(reader, QStringLiteral("SELECT COUNT(*) FROM T WHERE N = 7")).toInt(), 0);
        }
        if (c.rereadFails) {
            ASSERT_EQ(sunk.size(), 1);
            EXPECT_THROW(std::rethrow_exception(sunk.first()), DbError);
            EXPECT_FALSE(list.isOpen());
        } else {
            EXPECT_TRUE(sunk.isEmpty());
            ASSERT_TRUE(list.isOpen());
            EXPECT_EQ(list.rowCount(), 2);  // the other user's row, not the undone 7
        }
        con->executeImmediate(QStringLiteral("DELETE FROM T WHERE N <> 2"));
    }
}

}  // namespace
}  // namespace quarvo::data
