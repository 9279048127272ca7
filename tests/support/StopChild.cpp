/*
 * Starts a test of this same program as a child process and hands it a temporary folder through an
 * environment variable. Parent and child then talk through files in that folder. The parent waits
 * for the child's "ready" file, then sends a signal. The child's side runs its event loop under
 * stop handlers and returns the signal that ended it.
 */
#include "support/StopChild.h"

#include "platform/crash/CrashReporter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <QTimer>

#include <signal.h>

namespace quarvo::test {

namespace {
const char kFolder[] = "QUARVO_STOP_CHILD_DIR";
}

StopChild::StopChild(const QString& test, const QMap<QString, QString>& values, bool hangUpIgnored)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolder), dir_.path());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        env.insert(it.key(), it.value());
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    // An ignored signal stays ignored in the program started.
    struct sigaction ignore{}, before{};
    ignore.sa_handler = SIG_IGN;
    // SIGHUP is ignored only around the start, so the child inherits SIG_IGN through exec. It is
    // then restored, so the test process keeps its own handling.
    if (hangUpIgnored)
        ::sigaction(SIGHUP, &ignore, &before);
    process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    started_ = process_.waitForStarted();
    if (hangUpIgnored)
        ::sigaction(SIGHUP, &before, nullptr);
}

StopChild::~StopChild()
{
    // A child still running is killed, so a failed test leaves no process behind.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool StopChild::waitReady(int ms) const
{
    const QString ready = dir_.filePath(QStringLiteral("ready"));
    QDeadlineTimer deadline(ms);
    // Polls every 50 ms and stops early once the child has exited, since an exited child can no
    // longer write the file.
    while (!QFile::exists(ready) && !deadline.hasExpired() && process_.state() == QProcess::Running)
        QThread::msleep(50);
    // Checked again, so a file written just before the deadline or the exit still counts.
    return QFile::exists(ready);
}

void StopChild::signal(int signal)
{
    ::kill(static_cast<pid_t>(process_.processId()), signal);
}

QByteArray StopChild::read(const QString& name) const
{
    QFile f(dir_.filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool inStopChild()
{
    return !qEnvironmentVariableIsEmpty(kFolder);
}

QString stopChildFolder()
{
    return qEnvironmentVariable(kFolder);
}

void writeForParent(const QString& name, const QByteArray& text)
{
    QFile f(stopChildFolder() + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}

int runUntilStopSignal(const std::function<bool()>& ready, int limitMs)
{
    // Kept past the return: the handlers stay installed until the child ends.
    static int stoppedBy = 0;
    // Reset, so a second run in the same process does not report an earlier signal.
    stoppedBy = 0;
    crash::installStopHandlers([](int signal) {
        stoppedBy = signal;
        QCoreApplication::exit(0);
    });
    QTimer limit;
    limit.setSingleShot(true);
    // When the limit fires the loop ends with stoppedBy still 0, and that 0 is what is returned;
    // the code 7 is not passed on.
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    limit.start(limitMs);
    QTimer poll;
    // Checked every 20 ms. With no ready function the file is written on the first tick, and
    // stopping the timer makes sure it is written only once.
    QObject::connect(&poll, &QTimer::timeout, [&poll, &ready] {
        if (ready && !ready())
            return;
        poll.stop();
        writeForParent(QStringLiteral("ready"), "ready");
    });
    poll.start(20);
    QEventLoop loop;
    loop.exec();
    return stoppedBy;
}

}  // namespace quarvo::test
