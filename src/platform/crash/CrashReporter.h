#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The crash reporter: when the program dies on SIGSEGV, SIGABRT, SIGFPE, SIGILL or SIGBUS it
// writes a report with the signal and a backtrace into the output folder, then lets the signal
// end the process as it would have. The mail options are kept for the program's settings
// screens; the reporter sends nothing.
namespace quarvo::crash {

struct Options {
    QString outputFolder;
    QString smtpHost;
    QString smtpLogin;
    QString smtpPassword;
    QStringList senderClasses;  // ways of sending reports; none is configured
};

// Installs the signal handlers (again, when called again).
void installCrashHandlers();

// The program's version, written into every report.
void setProgramVersion(const QString& version);

// SIGTERM, SIGINT and SIGHUP (the terminal closed, a remote session dropped) ask the program to
// end: `onStop` runs in the event loop (never inside the signal handler) with the signal's
// number. SIGHUP stays ignored when it was ignored as the program started (started through
// nohup). Call again after the database client has started, since it puts its own handlers on
// these signals.
void installStopHandlers(std::function<void(int signal)> onStop);

// Sets the folder for reports and creates it; false when it cannot be created (reports then
// go to standard error only).
bool setOutputFolder(const QString& folder);
void setSmtpHost(const QString& host);
void setSmtpLogin(const QString& login);
void setSmtpPassword(const QString& password);
void setSenderClasses(const QStringList& classes);

const Options& options();

// Report files are named crash-<seconds since 1970>-<process id>.txt.
inline constexpr char ReportFilePrefix[] = "crash-";

}  // namespace quarvo::crash
