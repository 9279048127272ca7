#include "platform/crash/CrashReporter.h"
#include "platform/data/Connection.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>

using namespace quarvo;

namespace {

const char kChildDatabase[] = "QUARVO_STOP_CHILD_DB";
const char kChildFolder[] = "QUARVO_STOP_CHILD_DIR";

void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}

// The child's part: a connection with an unsaved change, the stop handlers over the database
// client's own, and the event loop until a signal ends it.
int runStopChild(const QString& database, const QString& folder)
{
    data::Connection con;
    con.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    con.setParam(QStringLiteral("PATH"), database);
    con.connect();
    data::Transaction work(con);
    data::execute(work, QStringLiteral("UPDATE T SET V = 'unsaved'"));
    int stoppedBy = 0;
    crash::installStopHandlers([&stoppedBy](int signal) {
        stoppedBy = signal;
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(20000, [] { QCoreApplication::exit(7); });
    writeFile(folder + QStringLiteral("/ready"), "ready");
    QEventLoop loop;
    const int code = loop.exec();
    // The connection is still there to be closed as at the end of any run: the change is undone.
    const QString alive = data::selectValue(work, QStringLiteral("SELECT V FROM T")).toString();
    work.rollback();
    con.disconnect();
    writeFile(folder + QStringLiteral("/result"), QByteArray::number(stoppedBy) + ' ' + alive.toUtf8());
    return code;
}

}  // namespace

// Run by the test below in a process of its own.
TEST(StopSignalTest, ChildPart)
{
    if (qEnvironmentVariableIsEmpty(kChildDatabase))
        return;  // only in the child process started below
    ::_exit(runStopChild(qEnvironmentVariable(kChildDatabase), qEnvironmentVariable(kChildFolder)));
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
        QTemporaryDir dir;
        test::TempDatabase db;
        {
            auto con = db.connect();
            con->executeImmediate(QStringLiteral("CREATE TABLE T (V VARCHAR(20))"));
            con->executeImmediate(QStringLiteral("INSERT INTO T VALUES ('saved')"));
            con->disconnect();
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildDatabase), db.path());
        env.insert(QString::fromLatin1(kChildFolder), dir.path());
        child.setProcessEnvironment(env);
        // An ignored signal stays ignored in the program started.
        struct sigaction ignore{}, before{};
        ignore.sa_handler = SIG_IGN;
        if (c.hangUpIgnoredAtStart)
            ::sigaction(SIGHUP, &ignore, &before);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=StopSignalTest.ChildPart")});
        const bool started = child.waitForStarted();
        if (c.hangUpIgnoredAtStart)
            ::sigaction(SIGHUP, &before, nullptr);
        ASSERT_TRUE(started);
        for (int i = 0; i < 300 && !QFile::exists(dir.filePath(QStringLiteral("ready"))); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("ready"))));
        ::kill(static_cast<pid_t>(child.processId()), c.signal);
        if (c.endedBy != c.signal) {
            EXPECT_FALSE(child.waitForFinished(1000));
            ::kill(static_cast<pid_t>(child.processId()), c.endedBy);
        }
        ASSERT_TRUE(child.waitForFinished(30000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
        QFile result(dir.filePath(QStringLiteral("result")));
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        EXPECT_EQ(result.readAll(), QByteArray::number(c.endedBy) + " unsaved");
        auto check = db.connect();
        data::Transaction t(*check);
        EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT V FROM T")).toString(), QStringLiteral("saved"));
        t.commit();
    }
}
