#include "ReportFixture.h"
#include "support/TestDatabase.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/ServerCall.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportQuery.h"
#include "platform/report/ReportRun.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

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

// Work that goes on, whether told to stop or not, until it is let go.
struct HeldWork {
    std::atomic<bool> letGo{false};
    std::atomic<bool> ended{false};
    void operator()(const ReportRun::Piece&)
    {
        while (!letGo)
            QThread::msleep(5);
        ended = true;
    }
    // Lets the work go after `ms` milliseconds, on a thread of its own.
    std::thread letGoAfter(int ms)
    {
        return std::thread([this, ms] {
            QThread::msleep(static_cast<unsigned long>(ms));
            letGo = true;
        });
    }
};

// The program's waiting state, its part played by `show` each time it shows.
class WaitingState : public data::ServerWaitHandler {
public:
    explicit WaitingState(std::function<void(data::ServerWait&)> show) : show_(std::move(show))
    {
        data::setServerWaitHandler(this, 100);
    }
    ~WaitingState() override { data::setServerWaitHandler(nullptr); }
    void waitForServer(data::ServerWait& wait) override
    {
        ++shown;
        show_(wait);
    }
    int shown = 0;

private:
    std::function<void(data::ServerWait&)> show_;
};

}  // namespace

// A piece of work stopped again while its first stop waits for it in the waiting state (the
// preview closed from that event loop, say) only waits for the work to end there; the first stop
// then joins the thread. Nothing is thrown, and the run ends as usual.
TEST(ReportRun, AStopFromTheWaitingStateOfAnotherStopWaitsForTheWorkOnly)
{
    test::TempDatabase db;
    auto con = db.connect();
    ReportRun run;
    HeldWork work;
    std::thread letGo;
    bool endedInSecondStop = false;
    std::shared_ptr<ReportRun::Piece> piece;
    WaitingState waiting([&](data::ServerWait& wait) {
        if (waiting.shown == 1) {
            letGo = work.letGoAfter(200);
            run.stop(piece);
            endedInSecondStop = work.ended;
        }
        while (!wait.finished())
            QThread::msleep(5);
    });
    piece = run.start(std::ref(work), con.get());
    EXPECT_NO_THROW(run.stop(piece));
    letGo.join();
    EXPECT_EQ(waiting.shown, 1);
    EXPECT_TRUE(endedInSecondStop);
    EXPECT_NO_THROW(run.stop(piece));  // stopped already: nothing to do
    run.end();
}

// When the waiting state itself fails while a run or a query that goes stops its work, the
// failure stays inside: the work is still waited for until it has ended (it uses what goes with
// its owner), and the program goes on.
TEST(ReportRun, AFailingWaitingStateLeavesNoWorkRunningAndEndsNothing)
{
    test::TempDatabase db;
    auto con = db.connect();
    const int rows = 20000;
    test::addNamedRows(*con, QStringLiteral("RQ"), rows);
    {
        SCOPED_TRACE("a run that goes");
        HeldWork work;
        std::thread letGo;
        {
            WaitingState failing([&](data::ServerWait&) {
                letGo = work.letGoAfter(200);
                throw std::runtime_error("the waiting state failed");
            });
            auto run = std::make_unique<ReportRun>();
            run->start(std::ref(work), con.get());
            run.reset();
            EXPECT_EQ(failing.shown, 1);
            EXPECT_TRUE(work.ended);
        }
        letGo.join();
    }
    {
        SCOPED_TRACE("a query that goes while the server holds its fetch");
        auto holder = db.connect();
        data::Transaction holding(*holder);
        holding.execute(QStringLiteral("UPDATE RQ SET NAME = NAME WHERE ID = %1").arg(rows / 2));
        bool closing = false;
        WaitingState failing([&](data::ServerWait& wait) {
            if (closing) {
                holding.rollback();  // the row goes free: the fetch can end
                throw std::runtime_error("the waiting state failed");
            }
            while (!wait.finished())
                QThread::msleep(5);
        });
        auto r = std::make_unique<QueryReport>(*con, true);
        EXPECT_TRUE(r->q.seek(rows / 2 - 2));
        EXPECT_EQ(r->q.rowCountIfKnown(), -1);  // held up at the changed row
        const int shownBefore = failing.shown;
        closing = true;
        QElapsedTimer clock;
        clock.start();
        r.reset();
        EXPECT_EQ(failing.shown, shownBefore + 1);
        EXPECT_LT(clock.elapsed(), 5000);
    }
    // The connection still serves.
    QueryReport again(*con);
    EXPECT_EQ(again.q.rowCount(), rows);
}

// The user cancels the wait for a query's first row just as its rows end, with none (the server
// let the row it waited at go): opening it raises the cancel, so that a sheet whose set-up opens
// it is not shown as if it had no rows.
TEST(ReportRun, ACancelMetByTheEndOfTheRowsStillStopsTheReport)
{
    test::TempDatabase db;
    auto con = db.connect();
    test::addNamedRows(*con, QStringLiteral("RQ"), 10);
    auto holder = db.connect();
    data::Transaction holding(*holder);
    holding.execute(QStringLiteral("UPDATE RQ SET NAME = NAME WHERE ID = 5"));
    data::Transaction t(*con, data::Isolation::ReadCommitted, true, true);
    t.setRecordVersion(false);
    ReportRun run(t);
    ReportQuery q(QStringLiteral("IBOQuery1"), run);
    q.setSql(QStringLiteral("SELECT NAME FROM RQ WHERE ID = 5 AND NAME = 'none'"));
    WaitingState waiting([&](data::ServerWait& wait) {
        holding.rollback();
        while (q.rowCountIfKnown() < 0)  // the rows have ended: none
            QThread::msleep(5);
        run.cancel();  // the user's Cancel
        while (!wait.finished())
            QThread::msleep(5);
    });
    EXPECT_THROW(q.open(), data::AbortError);
    EXPECT_EQ(waiting.shown, 1);
}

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
