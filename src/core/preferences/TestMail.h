#pragma once

#include "platform/mail/SmtpMail.h"

#include <QDateTime>
#include <QString>

namespace quarvo::core {

// What the test message is made of.
struct TestMailInput {
    QString smtpHost;       // the "SMTP Host" box
    QString smtpUserId;     // the "User ID" box; empty: no login
    QString smtpPassword;
    QString userName;       // the program connection's user
    QString computerName;
    QString programDir;     // where QuarvoLogo.gif may be, with a trailing slash
    QDateTime now;
};

// The sender (the customer's mailbox) and the one recipient (the maker's support desk).
extern const QString kTestMailSender;
extern const QString kTestMailRecipient;

QString testMailHtml(const TestMailInput& input);
mail::MailMessage testMailMessage(const TestMailInput& input);
mail::SmtpServer testMailServer(const TestMailInput& input);

// "Test Send": connects (a failure is shown and the test goes on), sends the test message and
// shows the success or failure box. Returns whether the message was sent.
bool sendTestMail(const TestMailInput& input);

}  // namespace quarvo::core
