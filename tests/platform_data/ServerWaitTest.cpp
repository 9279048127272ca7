#include "ScratchDatabase.h"
#include "support/ScriptedWait.h"
#include "support/TcpRelay.h"

#include "platform/data/DbError.h"
#include "platform/data/ServerCall.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace quarvo;
using namespace quarvo::data;

namespace {

using test::ScriptedWait;

class WaitInstalled {
public:
    WaitInstalled(ServerWaitHandler& handler, int patienceMs, int linkTimeout = 10)
    {
        setServerWaitHandler(&handler, patienceMs);
        setServerLinkTimeout(linkTimeout);
    }
    ~WaitInstalled()
    {
        setServerWaitHandler(nullptr);
        setServerLinkTimeout(10);
    }
};

// The scratch database with one row, and a second attachment holding that row in an
// unfinished update, so that an update of it from a waiting transaction waits for the holder.
struct HeldRow {
    explicit HeldRow(const test::ScratchDatabase& db) : holder(db.open()), holding(*holder)
    {
        holder->executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)"));
        holder->executeImmediate(QStringLiteral("INSERT INTO T VALUES (1, 0)"));
        execute(holding, QStringLiteral("UPDATE T SET V = 1 WHERE ID = 1"));
    }
    // Ends the holding transaction from another thread after `ms`.
    std::thread releaseAfter(int ms)
    {
        return std::thread([this, ms] {
            QThread::msleep(static_cast<unsigned long>(ms));
            holding.rollback();
        });
    }
    std::unique_ptr<Connection> holder;
    Transaction holding;
};

struct WaitCase {
    const char* name;
    int releaseAfterMs;  // < 0: never released
    bool pressCancel;
    bool waitingShown;
    bool updated;        // false: the call ended with a silent abort
};

TEST(ServerWaitTest, ACallThatOutlastsThePatienceShowsTheWaitAndCancelEndsIt)
{
    const WaitCase cases[] = {
        {"answered within the patience", 20, false, false, true},
        {"answered while waiting", 900, false, true, true},
        {"cancelled while waiting", -1, true, true, false},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDatabase db;
        HeldRow held(db);
        auto con = db.open();
        ScriptedWait handler(c.pressCancel);
        std::thread release;
        {
            WaitInstalled installed(handler, 300);
            if (c.releaseAfterMs >= 0)
                release = held.releaseAfter(c.releaseAfterMs);
            Transaction waiting(*con, Isolation::ReadCommitted, false, true);
            QElapsedTimer timer;
            timer.start();
            bool updated = false;
            try {
                execute(waiting, QStringLiteral("UPDATE T SET V = 2 WHERE ID = 1"));
                updated = true;
            } catch (const AbortError&) {
            }
            EXPECT_EQ(updated, c.updated);
            EXPECT_EQ(handler.shown, c.waitingShown ? 1 : 0);
            if (c.waitingShown) {
                EXPECT_GE(handler.shownAfter, 250);
            }
            EXPECT_LT(timer.elapsed(), 10000);
            waiting.rollback();
            // The attachment is usable after the wait, cancelled or not.
            Transaction after(*con);
            EXPECT_EQ(selectValue(after, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
        }
        if (release.joinable())
            release.join();
        else
            held.holding.rollback();
    }
}

TEST(ServerWaitTest, RowsReadAheadArriveInOrderWhenCallsAreRouted)
{
    test::ScratchDatabase db;
    auto con = db.open();
    con->executeImmediate(QStringLiteral("CREATE TABLE N (I INTEGER)"));
    con->executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 5000) DO BEGIN INSERT INTO N VALUES (:I); "
        "I = I + 1; END END"));
    ScriptedWait handler(false);
    WaitInstalled installed(handler, 1000);
    Transaction t(*con);
    Statement s(t);
    s.prepare(QStringLiteral("SELECT I FROM N ORDER BY I"));
    s.execute();
    int expected = 0;
    while (s.fetch()) {
        ASSERT_EQ(s.value(0).toInt(), expected);
        ++expected;
    }
    EXPECT_EQ(expected, 5000);
    // A single-row read right after takes only its row.
    EXPECT_EQ(selectValue(t, QStringLiteral("SELECT MAX(I) FROM N")).toInt(), 4999);
}

TEST(ServerWaitTest, AStalledLinkEndsTheWaitingCallAsALostConnectionWithinSeconds)
{
    QUARVO_REQUIRE_SERVER();
    test::ScratchDatabase db(true);
    test::TcpRelay relay(test::testServerPort());
    auto con = db.connect();
    con->setParam(QStringLiteral("SERVER"), QStringLiteral("127.0.0.1/%1").arg(relay.port()));
    con->connect();
    con->executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    ScriptedWait handler(false);
    WaitInstalled installed(handler, 300, 2);
    Transaction t(*con);
    EXPECT_EQ(selectValue(t, QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
    relay.stall();
    QElapsedTimer timer;
    timer.start();
    try {
        selectValue(t, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
        FAIL() << "a call over a stalled link was answered";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.what();
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("ISC ERROR CODE:335544721"))) << e.what();
    }
    EXPECT_EQ(handler.shown, 1);
    EXPECT_LT(timer.elapsed(), 15000);
    con->disconnect();
}

// The link check's new attachment cannot be made (the server takes no new connection, as a
// heavily loaded server may not) while the attachment in use answers its call within the
// check's limit: the call is not given up, and its answer stands.
TEST(ServerWaitTest, AProbeThatCannotConnectDoesNotGiveUpAnAttachmentThatAnswers)
{
    QUARVO_REQUIRE_SERVER();
    test::ScratchDatabase db(true);
    HeldRow held(db);
    test::TcpRelay relay(test::testServerPort());
    auto con = db.connect();
    con->setParam(QStringLiteral("SERVER"), QStringLiteral("127.0.0.1/%1").arg(relay.port()));
    con->connect();
    ScriptedWait handler(false);
    WaitInstalled installed(handler, 300, 4);
    relay.refuseNew();
    // The held row is let go after 2 s: the call waits that long for it, then answers.
    std::thread release = held.releaseAfter(2000);
    Transaction waiting(*con, Isolation::ReadCommitted, false, true);
    bool updated = false;
    try {
        execute(waiting, QStringLiteral("UPDATE T SET V = 2 WHERE ID = 1"));
        updated = true;
    } catch (const DbError& e) {
        ADD_FAILURE() << e.what();
    }
    release.join();
    EXPECT_EQ(handler.shown, 1);
    ASSERT_TRUE(updated);
    waiting.commit();
    Transaction after(*con);
    EXPECT_EQ(selectValue(after, QStringLiteral("SELECT V FROM T")).toInt(), 2);
    after.commit();
    con->disconnect();
}

// Ends the program's waiting from outside, as a stop signal does: either the waiting state's own
// loop is ended (it returns at once, the call still out), or the stop is asked while it waits.
class EndedFromOutside : public ServerWaitHandler {
public:
    explicit EndedFromOutside(bool loopEnded) : loopEnded_(loopEnded) {}
    void waitForServer(ServerWait& wait) override
    {
        if (loopEnded_)
            return;
        QThread::msleep(300);
        giveUpServerWaits();
        QElapsedTimer limit;
        limit.start();
        while (!wait.finished() && limit.elapsed() < 30000)
            QThread::msleep(20);
    }

private:
    bool loopEnded_;
};

// A link that hangs while the server still takes new attachments: the link check keeps
// answering, so only the end of the program can end the call; it must, within the limit.
TEST(ServerWaitTest, AStopEndsACallOnAHangingLinkWithinTheLinkChecksLimit)
{
    QUARVO_REQUIRE_SERVER();
    const struct {
        const char* name;
        bool loopEnded;
        qint64 withinMs;
    } cases[] = {
        {"waiting state ended while the call is out", true, 3000 + 2000},
        {"stop asked while the waiting state shows", false, 300 + 4000 + 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchDatabase db(true);
        test::TcpRelay relay(test::testServerPort());
        auto con = db.connect();
        con->setParam(QStringLiteral("SERVER"), QStringLiteral("127.0.0.1/%1").arg(relay.port()));
        con->connect();
        EndedFromOutside handler(c.loopEnded);
        WaitInstalled installed(handler, 300, 4);
        Transaction t(*con);
        EXPECT_EQ(selectValue(t, QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE")).toInt(), 1);
        relay.stallExisting();
        // Without a way out the call would last until the link moves again.
        std::atomic<bool> over{false};
        std::thread watchdog([&relay, &over] {
            QElapsedTimer since;
            since.start();
            while (!over && since.elapsed() < 25000)
                QThread::msleep(50);
            relay.resume();
        });
        QElapsedTimer timer;
        timer.start();
        bool ended = false;
        try {
            selectValue(t, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
        } catch (const AbortError&) {
            ended = true;
        } catch (const DbError&) {
            ended = true;
        }
        const qint64 took = timer.elapsed();
        resumeServerWaits();
        over = true;
        watchdog.join();
        EXPECT_TRUE(ended) << "the call was answered";
        EXPECT_LT(took, c.withinMs);
        try {
            con->disconnect();
        } catch (...) {
        }
    }
}

}  // namespace
