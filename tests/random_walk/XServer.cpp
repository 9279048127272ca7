/*
 * Starts an Xvfb server of the object's own on the first display that looks free, and stops it
 * when the object is destroyed. The constructor ends with either display_ set, which is what
 * running() reports, or error_ holding the reason. Only the constructor starts the process and
 * only the destructor stops it.
 */
#include "XServer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace quarvo::test {

XServer::XServer()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        error_ = QStringLiteral("Xvfb is not installed (scripts/install-deps installs it)");
        return;
    }
    // Displays far above those people and scripts pick by hand; the first free one is taken.
    const int first = 600 + static_cast<int>(::getpid() % 300);
    // Up to 100 displays are tried, starting from a number taken from the process id: pid 1234
    // gives 600 + 34 = 634, so displays 634 to 733 are tried.
    for (int n = first; n < first + 100; ++n) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        process_.setProcessChannelMode(QProcess::MergedChannels);
        // The server goes with the test, however the test ends.
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process_.start(program, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                 QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // A program that cannot even start will not start on another display either, so the search
        // stops here.
        if (!process_.waitForStarted(10000))
            break;
        QElapsedTimer waited;
        waited.start();
        // The socket file appearing means the server accepts clients; waitForFinished(50) pauses
        // between checks and returns at once if the server exits, for example when another server
        // took the display first.
        while (process_.state() == QProcess::Running && waited.elapsed() < 20000) {
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
                display_ = QStringLiteral(":%1").arg(n);
                return;
            }
            process_.waitForFinished(50);
        }
        if (process_.state() == QProcess::Running) {
            process_.kill();
            process_.waitForFinished(5000);
        }
        // The server's output from this attempt is kept as the reason, and the loop goes on to the
        // next display.
        error_ = QString::fromLocal8Bit(process_.readAll()).trimmed();
    }
    if (error_.isEmpty())
        error_ = QStringLiteral("no free display for Xvfb");
}

XServer::~XServer()
{
    // The server is asked to stop first and is killed only if it is still running after five
    // seconds.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

}  // namespace quarvo::test
