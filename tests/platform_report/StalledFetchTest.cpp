#include "ReportFixture.h"
#include "support/ScriptedWait.h"
#include "support/TcpRelay.h"
#include "support/TestDatabase.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/ServerCall.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportQuery.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace quarvo;
using namespace quarvo::report;

namespace {

enum class Outcome { Complete, Cancelled, LinkLost };

struct StallCase {
    const char* name;
    bool newLinksToo;  // false: only the links made so far stall (the server still takes attachments)
    int resumeAfterMs;  // < 0: the link stays stalled
    bool pressCancel;
    Outcome outcome;
};

}  // namespace

// A report whose rows stop arriving while its pages are laid out (the link to the server stalls)
// waits as every call to the server waits: after the patience in the program's waiting state,
// whose Cancel stops the report (not the program) and whose link check gives up a dead link; a
// link that moves again lets the report finish whole.
TEST(StalledFetch, AReportWaitingForItsRowsWaitsAsEveryCallDoes)
{
    QUARVO_REQUIRE_SERVER();
    const int rows = 40000;
    const StallCase cases[] = {
        {"the link moves again", false, 1500, false, Outcome::Complete},
        {"the user cancels", true, -1, true, Outcome::Cancelled},
        {"the link is dead", true, -1, false, Outcome::LinkLost},
    };
    for (const StallCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ServerDatabase db;
        {
            auto direct = db.connect();
            direct->executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(120))"));
            data::Transaction fill(*direct);
            fill.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                        "INSERT INTO T VALUES (:I, 'row ' || :I || ' ' || LPAD('', 100, '.')); "
                                        "I = I + 1; END END")
                             .arg(rows));
            fill.commit();
        }
        test::TcpRelay relay(test::testServerPort());
        auto con = db.connect();
        con->disconnect();
        con->setParam(QStringLiteral("SERVER"), QStringLiteral("127.0.0.1/%1").arg(relay.port()));
        con->connect();

        test::ScriptedWait handler(c.pressCancel);
        data::setServerWaitHandler(&handler, 300);
        data::setServerLinkTimeout(2);
        std::atomic<bool> ended{false};
        std::thread resume;
        // A report that never shows the waiting state would wait for ever: the link moves again
        // after 20 s at the latest.
        std::thread watchdog([&] {
            for (int i = 0; i < 2000 && !ended; ++i)
                QThread::msleep(10);
            relay.resume();
        });
        Outcome outcome = Outcome::Complete;
        ReportPages pages;
        QElapsedTimer clock;
        {
            data::Transaction t(*con, data::Isolation::ReadCommitted, true);
            ReportRun run(t);
            ReportQuery q(QStringLiteral("IBOQuery1"), run);
            q.setSql(QStringLiteral("SELECT NAME FROM T ORDER BY ID"));
            q.open();
            Report r(run);
            test::setUpSmallReport(r);
            r.data = &q;
            bool stalled = false;
            try {
                const bool complete = r.generate(pages, [&](int count) {
                    if (count == 1 && !stalled) {
                        stalled = true;
                        c.newLinksToo ? relay.stall() : relay.stallExisting();
                        clock.start();
                        if (c.resumeAfterMs >= 0)
                            resume = std::thread([&relay, &c] {
                                QThread::msleep(static_cast<unsigned long>(c.resumeAfterMs));
                                relay.resume();
                            });
                    }
                    return true;
                });
                outcome = complete ? Outcome::Complete : Outcome::Cancelled;
            } catch (const data::DbError& e) {
                EXPECT_TRUE(e.isConnectionLost()) << e.what();
                outcome = Outcome::LinkLost;
            }
            // Cancelled or given up within seconds, as a call would be (the rest of a report whose
            // link moves again takes what its layout takes).
            if (c.outcome != Outcome::Complete) {
                EXPECT_LT(clock.elapsed(), 12000);
            }
            // Its fetch ends with the query, held up by the stalled link or not.
            q.close();
        }
        ended = true;
        watchdog.join();
        if (resume.joinable())
            resume.join();
        data::setServerWaitHandler(nullptr);
        data::setServerLinkTimeout(10);

        EXPECT_EQ(outcome, c.outcome);
        EXPECT_GE(handler.shown, 1);
        EXPECT_GE(handler.shownAfter, 250);
        if (c.outcome == Outcome::Complete) {
            const QStringList texts = test::allTexts(pages).filter(QStringLiteral("row "));
            ASSERT_EQ(texts.size(), rows);
            EXPECT_TRUE(texts.last().startsWith(QStringLiteral("row %1 ").arg(rows)));
        } else {
            EXPECT_GE(pages.pageCount(), 1);  // the pages made before the stall stay
        }
        relay.resume();
        con->disconnect();
    }
}
