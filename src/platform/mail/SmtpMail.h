#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace quarvo::mail {

// A mail server and the account to log in with (no login when user is empty).
struct SmtpServer {
    QString host;          // "name", "name:port" or a full "smtp://" / "smtps://" address
    QString user;
    QString password;
    int timeoutSeconds = 60;
};

// A picture shown inside the HTML text, which refers to it as cid:<contentId>.
struct InlinePicture {
    QString filePath;
    QString contentId;
    QString mimeType;      // "image/gif"
    QString fileName;      // name the receiver sees
};

// One message: an HTML text with its plain-text alternative and an optional inline picture.
// With a picture the message is multipart/related around multipart/alternative, otherwise
// multipart/alternative alone.
struct MailMessage {
    QString fromAddress;
    QString fromName;      // empty: the address alone
    QString sender;        // Sender address, shown with fromName; empty: no Sender header
    QString replyTo;       // Reply-To address, shown with fromName; empty: none
    QStringList to;
    QStringList toNames;   // display names of the recipients, in the order of `to` (may be shorter)
    QString subject;
    QString plainText;
    QString htmlText;
    QByteArray charset = "utf-8";  // encoding of both texts, as declared in their parts
    QList<InlinePicture> pictures;
};

class MailError : public std::runtime_error {
public:
    explicit MailError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The server could not be reached, did not greet, or refused the login: nothing was sent.
class MailConnectError : public MailError {
public:
    using MailError::MailError;
};

// The URL libcurl is given for a host text ("mail.example" gives "smtp://mail.example").
QString smtpUrl(const QString& host);

// Opens a connection to the server, greets it and logs in, then closes it again. Throws
// MailError with the server's or the network's explanation when that fails.
void checkSmtpConnection(const SmtpServer& server);

// Sends the message over one connection, closed at the end. Throws MailConnectError when the
// connection or login fails, MailError on any other failure (nothing is retried).
void sendMail(const SmtpServer& server, const MailMessage& message);

}  // namespace quarvo::mail
