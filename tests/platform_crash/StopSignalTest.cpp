#include "platform/data/Connection.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "support/StopChild.h"
#include "support/TestDatabase.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <signal.h>

using namespace quarvo;

namespace {

const char kChildDatabase[] = "QUARVO_STOP_CHILD_DB";

// The child's part: a connection with an unsaved change, and the event loop until a signal ends it.
int runStopChild(const QString& database)
{
    data::Connection con;
    con.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    con.setParam(QStringLiteral("PATH"), database);
    con.connect();
    data::Transaction work(con);
    data::execute(work, QStringLiteral("UPDATE T SET V = 'unsaved'"));
    const int stoppedBy = test::runUntilStopSignal({});
    // The connection is still there to be closed as at the end of any run: the change is undone.
    const QString alive = data::selectValue(work, QStringLiteral("SELECT V FROM T")).toString();
    work.rollback();
    con.disconnect();
    test::writeForParent(QStringLiteral("result"), QByteArray::number(stoppedBy) + ' ' + alive.toUtf8());
    return stoppedBy == 0 ? 7 : 0;
}

}  // namespace

// Run by the test below in a process of its own.
TEST(StopSignalTest, ChildPart)
{
    if (!test::inStopChild())
        return;  // only in the child process started below
    ::_exit(runStopChild(qEnvironmentVariable(kChildDatabase)));
}

// SIGTERM, SIGINT and SIGHUP end the program through its event loop, with its connection still
// usable for the clean close: the unsaved change is not committed, the exit is normal. A program
// started with hang-ups ignored (through nohup) goes on after one and ends on the next SIGTERM.
TEST(StopSignalTest, StopSignalsEndTheEventLoopAndUnsavedWorkIsUndone)
{
    const struct {
        int signal;
        bool hangUpIgnoredAtStart;
        int endedBy;
    } cases[] = {{SIGTERM, false, SIGTERM}, {SIGINT, false, SIGINT}, {SIGHUP, false, SIGHUP}, {SIGHUP, true, SIGTERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << (c.hangUpIgnoredAtStart ? ", nohup" : ""));
        test::TempDatabase db;
        {
            auto con = db.connect();
            con->executeImmediate(QStringLiteral("CREATE TABLE T (V VARCHAR(20))"));
            con->executeImmediate(QStringLiteral("INSERT INTO T VALUES ('saved')"));
            con->disconnect();
        }
        test::StopChild child(QStringLiteral("StopSignalTest.ChildPart"),
                              {{QString::fromLatin1(kChildDatabase), db.path()}}, c.hangUpIgnoredAtStart);
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(child.waitReady());
        child.signal(c.signal);
        if (c.endedBy != c.signal) {
            EXPECT_FALSE(child.waitFinished(1000));
            child.signal(c.endedBy);
        }
        ASSERT_TRUE(child.waitFinished(30000));
        EXPECT_EQ(child.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.process().exitCode(), 0);
        EXPECT_EQ(child.read(QStringLiteral("result")), QByteArray::number(c.endedBy) + " unsaved");
        auto check = db.connect();
        data::Transaction t(*check);
        EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT V FROM T")).toString(), QStringLiteral("saved"));
        t.commit();
    }
}
