#include "ReportFixture.h"
#include "support/TestDatabase.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportQuery.h"
#include "platform/report/ReportRun.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::report;

namespace {

constexpr int kRows = 100000;

// A report of the rows of RQ, 8 to a page, in a run of its own with a transaction of its own, its
// query opened as a launch opens it: its rows start to arrive at once.
// With `waitForLocks`, the fetch waits at a row another transaction is changing.
struct QueryReport : Report {
    explicit QueryReport(data::Connection& connection, bool waitForLocks = false)
        : QueryReport(ownRun(connection, waitForLocks))
    {
    }
    ReportQuery q{QStringLiteral("IBOQuery1"), run()};

private:
    explicit QueryReport(std::unique_ptr<ReportRun> own) : Report(*own)
    {
        keepRun(std::move(own));
        q.setSql(QStringLiteral("SELECT NAME FROM RQ ORDER BY ID"));
        test::setUpSmallReport(*this);
        data = &q;
        q.open();
    }
    static std::unique_ptr<ReportRun> ownRun(data::Connection& connection, bool waitForLocks)
    {
        auto transaction =
            std::make_unique<data::Transaction>(connection, data::Isolation::ReadCommitted, true, waitForLocks);
        transaction->setRecordVersion(!waitForLocks);
        return std::make_unique<ReportRun>(std::move(transaction));
    }
};

}  // namespace

// A report's run ends its work the same way whatever ends the report: cancelled while its rows
// still arrive, the report stops at its next row with the pages made so far, and its fetch stops;
// a report closed while its fetch is held up on the server (at a row another transaction holds)
// has the server stop the fetch; a new run of the same report then gives every row.
TEST(ReportRun, CancelAndCloseWhileRowsArriveThenRunAgain)
{
    test::TempDatabase db;
    auto con = db.connect();
    test::addNamedRows(*con, QStringLiteral("RQ"), kRows);

    {
        SCOPED_TRACE("cancelled at the second page");
        QueryReport r(*con);
        ReportPages pages;
        const bool complete = r.generate(pages, [&](int count) {
            if (count == 2)
                r.run().cancel();
            return true;
        });
        EXPECT_FALSE(complete);
        EXPECT_GE(pages.pageCount(), 2);
        EXPECT_LE(pages.pageCount(), 3);
        QElapsedTimer clock;
        clock.start();
        r.run().end();
        EXPECT_LT(clock.elapsed(), 2000);
        // A cancelled run opens no query again.
        EXPECT_THROW(r.q.open(), data::AbortError);
    }
    {
        SCOPED_TRACE("closed while its fetch is held up");
        auto holder = db.connect();
        data::Transaction holding(*holder);
        holding.execute(QStringLiteral("UPDATE RQ SET NAME = NAME WHERE ID = %1").arg(kRows / 2));
        QElapsedTimer clock;
        {
            QueryReport r(*con, true);
            EXPECT_TRUE(r.q.seek(kRows / 2 - 2));
            EXPECT_EQ(r.q.rowCountIfKnown(), -1);  // held up at the changed row
            clock.start();
        }
        EXPECT_LT(clock.elapsed(), 5000);
        holding.rollback();
    }
    {
        SCOPED_TRACE("run again");
        QueryReport r(*con);
        ReportPages pages;
        EXPECT_TRUE(r.generate(pages));
        EXPECT_EQ(pages.pageCount(), kRows / 8);
        EXPECT_EQ(test::texts(pages, pages.pageCount() - 1).filter(QStringLiteral("row ")).last(),
                  QStringLiteral("row %1").arg(kRows));
    }
}
