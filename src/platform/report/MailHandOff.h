#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quarvo::report {

// A program and its arguments.
struct Command {
    QString program;
    QStringList arguments;
};

// The command that opens the desktop mail program's compose window with a subject, a body and
// attachments, without a recipient (the user addresses it there).
Command mailComposeCommand(const QString& subject, const QString& body, const QStringList& attachments);

// Starts the mail command without waiting for it; the window goes on at once. When it cannot
// start, or ends having failed, `failed` is called later from the event loop with why, in
// words for the user: that no mail program is set up, or that it could not be opened (with the
// last line the command wrote on its error output). The command writes to no pipe of this
// program, and ending this program ends at most the command, never the mail program it opened.
void startMailCommand(const Command& command, std::function<void(const QString& why)> failed);

}  // namespace quarvo::report
