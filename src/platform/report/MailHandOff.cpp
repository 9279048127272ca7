#include "platform/report/MailHandOff.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <memory>

namespace quarvo::report {

namespace {

// The exit code of the desktop's hand-off commands when nothing can do what is asked: for mail,
// no mail program is set up.
constexpr int kNoMethod = 3;

QString lastLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed();
}

// Why a mail command failed, from how it ended: its exit code and the last line it wrote on its
// error output.
QString mailFailure(int exitCode, const QString& lastErrorLine)
{
    if (exitCode == kNoMethod)
        return QStringLiteral("no mail program is set up on this computer");
    return lastErrorLine.isEmpty() ? QStringLiteral("the mail program could not be opened")
                                   : QStringLiteral("the mail program could not be opened (%1)").arg(lastErrorLine);
}

}  // namespace

Command mailComposeCommand(const QString& subject, const QString& body, const QStringList& attachments)
{
    Command command{QStringLiteral("xdg-email"), {QStringLiteral("--utf8")}};
    command.arguments << QStringLiteral("--subject") << subject << QStringLiteral("--body") << body;
    for (const QString& file : attachments)
        command.arguments << QStringLiteral("--attach") << file;
    return command;
}

void startMailCommand(const Command& command, std::function<void(const QString& why)> failed)
{
    // The command's error output goes to a file read once it has ended: a pipe would die with
    // this program, and a mail program still writing to it would die with it.
    auto errors = std::make_shared<QTemporaryFile>();
    if (!errors->open()) {
        failed(QStringLiteral("%1 could not be started: no temporary file can be written").arg(command.program));
        return;
    }
    errors->close();
    // Owned by the application: ending the program ends the command if it still runs, not the
    // mail program it has opened.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(command.program);
    process->setArguments(command.arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(errors->fileName());
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed, program = command.program](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        failed(QStringLiteral("%1 could not be started, so no mail program can be opened").arg(program));
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, [process, failed, errors](int exitCode, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || exitCode != 0)
            failed(mailFailure(status == QProcess::NormalExit ? exitCode : -1, lastLine(errors->fileName())));
        process->deleteLater();
    });
    process->start();
}

}  // namespace quarvo::report
