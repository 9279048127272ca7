#include "platform/crash/CrashReporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quarvo;

// Runs a child process that installs the reporter and dies on the given signal; returns the
// signal that ended the child (0 when it did not end by a signal). Not in an anonymous
// namespace: the report must name it.
int crashChild(const QString& folder, int signal);
int crashChild(const QString& folder, int signal)
{
    const pid_t child = ::fork();
    if (child == 0) {
        crash::setOutputFolder(folder);
        crash::setProgramVersion(QStringLiteral("Quarvo test 9.8.7"));
        crash::installCrashHandlers();
        ::raise(signal);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

namespace {

// A child that dies on a real invalid memory access, not on a raised signal. The undefined-
// behaviour checker must let the write through, since the fault is the point.
#if defined(__GNUC__)
__attribute__((no_sanitize("undefined")))
#endif
int nullWriteChild(const QString& folder)
{
    const pid_t child = ::fork();
    if (child == 0) {
        crash::setOutputFolder(folder);
        crash::installCrashHandlers();
        volatile int* nowhere = nullptr;
        *nowhere = 1;
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

QStringList reportsIn(const QString& folder)
{
    return QDir(folder).entryList({QString::fromLatin1(crash::ReportFilePrefix) + QStringLiteral("*.txt")},
                                  QDir::Files);
}

QString onlyReport(const QString& folder)
{
    const QStringList reports = reportsIn(folder);
    if (reports.size() != 1)
        return {};
    QFile file(QDir(folder).filePath(reports.first()));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Lines of the backtrace section that name a frame address.
int backtraceFrames(const QString& report)
{
    const qsizetype start = report.indexOf(QStringLiteral("Backtrace:\n"));
    if (start < 0)
        return 0;
    int frames = 0;
    for (const QString& line : report.mid(start).split(QLatin1Char('\n')))
        frames += line.contains(QStringLiteral("[0x")) ? 1 : 0;
    return frames;
}

}  // namespace

TEST(CrashReporterTest, EachFatalSignalLeavesAReportWithABacktrace)
{
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}, {SIGBUS, "SIGBUS"}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("reports/nested"));  // created by the reporter
        EXPECT_EQ(crashChild(folder, c.signal), c.signal) << "the process must still end on its signal";
        const QString report = onlyReport(folder);
        ASSERT_FALSE(report.isEmpty()) << "no single report file in " << folder.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("Signal: %1 (%2)").arg(QLatin1String(c.name)).arg(c.signal)))
            << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("Process: ")));
        EXPECT_GE(backtraceFrames(report), 2) << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("Version: Quarvo test 9.8.7\n"))) << report.toStdString();
        // The test's own function that raised the signal is named in the backtrace.
        EXPECT_TRUE(report.contains(QStringLiteral("crashChild"))) << report.toStdString();
    }
}

TEST(CrashReporterTest, RealInvalidAccessIsReportedWithItsAddress)
{
    QTemporaryDir dir;
    EXPECT_EQ(nullWriteChild(dir.path()), SIGSEGV);
    const QString report = onlyReport(dir.path());
    ASSERT_FALSE(report.isEmpty());
    EXPECT_TRUE(report.contains(QStringLiteral("Signal: SIGSEGV")));
    EXPECT_TRUE(report.contains(QStringLiteral("Address: 0x0\n"))) << report.toStdString();
    EXPECT_GE(backtraceFrames(report), 2);
}

TEST(CrashReporterTest, KeepsTheMailOptionsAndAFolderItCannotCreateIsRefused)
{
    crash::setSmtpHost(QStringLiteral("mail.local"));
    crash::setSmtpLogin(QStringLiteral("pawlin"));
    crash::setSmtpPassword(QStringLiteral("secret"));
    crash::setSenderClasses({});
    EXPECT_EQ(crash::options().smtpHost, QStringLiteral("mail.local"));
    EXPECT_EQ(crash::options().smtpLogin, QStringLiteral("pawlin"));
    EXPECT_EQ(crash::options().smtpPassword, QStringLiteral("secret"));
    EXPECT_TRUE(crash::options().senderClasses.isEmpty());

    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(crash::setOutputFolder(blocker.fileName() + QStringLiteral("/sub")));
    EXPECT_TRUE(crash::setOutputFolder(dir.filePath(QStringLiteral("ok"))));
    EXPECT_EQ(crash::options().outputFolder, dir.filePath(QStringLiteral("ok")));
}
