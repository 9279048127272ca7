#include "platform/report/MailHandOff.h"

#include <QProcess>

#include <stdexcept>

namespace quarvo::report {

Command mailComposeCommand(const QString& subject, const QString& body, const QStringList& attachments)
{
    Command command{QStringLiteral("xdg-email"), {QStringLiteral("--utf8")}};
    command.arguments << QStringLiteral("--subject") << subject << QStringLiteral("--body") << body;
    for (const QString& file : attachments)
        command.arguments << QStringLiteral("--attach") << file;
    return command;
}

void startDetached(const Command& command)
{
    if (!QProcess::startDetached(command.program, command.arguments))
        throw std::runtime_error(("Cannot start " + command.program).toStdString());
}

}  // namespace quarvo::report
