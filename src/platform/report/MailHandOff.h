#pragma once

#include <QString>
#include <QStringList>

namespace quarvo::report {

// A program and its arguments.
struct Command {
    QString program;
    QStringList arguments;
};

// The command that opens the desktop mail program's compose window with a subject, a body and
// attachments, without a recipient (the user addresses it there).
Command mailComposeCommand(const QString& subject, const QString& body, const QStringList& attachments);

// Starts the command without waiting for it. Throws std::runtime_error when it cannot start.
void startDetached(const Command& command);

}  // namespace quarvo::report
