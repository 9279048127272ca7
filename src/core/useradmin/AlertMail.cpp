/*
 * Builds and sends the HTML alert mail for one user account. alertMailHtml assembles the page from
 * fixed lines, the sender and logo globals declared in the header, a time stamp, the SMTP host
 * name and the caller's body text. EmailAlertUser fills in the server and message fields, derives
 * a plain-text alternative from that HTML and sends it in a single call. Each outcome (sent,
 * skipped or failed) is reported through the optional log callback, not by a return value.
 */
#include "core/useradmin/AlertMail.h"

#include "core/settings/Settings.h"
#include "platform/mail/SmtpMail.h"

#include <QLocale>
#include <QStringList>
#include <QTextDocument>

namespace quarvo::core {

// The lines are joined with CRLF, the line end mail text uses; mBody and smtpHost are inserted as
// they stand, so any markup in mBody takes effect in the page.
QString alertMailHtml(const QString& mBody, const QString& smtpHost, const QDateTime& now)
{
    // The stamp is a two-digit day and month and a four-digit year, separated by dots, then a
    // space and the time in the default QLocale's long format.
    const QString stamp = now.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') +
                          QLocale().toString(now.time(), QLocale::LongFormat);
    const QStringList lines = {
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">"),
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">"),
        QStringLiteral("<title>Kovrin Emailer</title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<table width=\"100%\" cellspacing=0 cellpadding=3 border=0>"),
        QStringLiteral("<TR>"),
        QStringLiteral("<TD width=32 background=") + kAlertBannerTile + QStringLiteral(">"),
        QStringLiteral("<IMG alt=vorn src=\"") + AlertLogoAddress + QStringLiteral("\"></TD>"),
        QStringLiteral("<TD background=") + kAlertBannerTile +
            QStringLiteral("><font face=\"Tahoma\" size=\"2\"><b>orn Kovrin</b></font><br><font face=\"Tahoma\" "
                           "size=\"1\">This email has been server generated, please do not reply.</font></TD>"),
        QStringLiteral("</TR></table>"),
        QStringLiteral("<p><font face=\"Tahoma\" size=\"2\">") + stamp +
            QStringLiteral(": Email sent from vorn Kovrin Utility at <b>") + AlertSenderName +
            QStringLiteral("</b> via SMTPHost: <b>") + smtpHost + QStringLiteral("</b></font></p>"),
        QStringLiteral("<p><font face=\"Tahoma\" size=\"2\">") + mBody +
            QStringLiteral("</font></p><p><font face=\"Tahoma\" size=\"1\">"),
        QStringLiteral("This email has been sent by the vorn Kovrin Utility."),
        QStringLiteral("<br><b>Note</b>: Please contact your Firebird Administrator if you consider this email to be "
                       "sent in error or if it contains material errors."),
        QStringLiteral("</font></p></body>"),
        QStringLiteral("</html>"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

void EmailAlertUser(const QString& userEmail, const QString& FirstName, const QString& mBody, const QString& UserName,
                    const QString& LastName, const AlertLog& log)
{
    // note drops every report when no log callback is given, so the caller may pass an empty
    // AlertLog.
    const auto note = [&](const QString& text, bool error) {
        if (log)
            log(text, error);
    };
    // An empty SMTPHost setting falls back to the local machine for the connection itself.
    const QString host = SMTPHost.isEmpty() ? QStringLiteral("localhost") : SMTPHost;
    // This writes the shared global, so the default domain stays set for later calls and for any
    // other reader of AlertMailDomain.
    if (AlertMailDomain.isEmpty())
        AlertMailDomain = kDefaultAlertMailDomain;
    // A missing address is reported as information, not as an error, and no connection is made.
    if (userEmail.isEmpty()) {
        note(QStringLiteral("User: ") + UserName + QStringLiteral("; email address missing - email not sent"), false);
        return;
    }
    mail::SmtpServer server;
    server.host = host;
    server.timeoutSeconds = 20;
    mail::MailMessage message;
    message.fromName = AlertSenderName;
    message.fromAddress = AlertSenderName + QLatin1Char('@') + AlertMailDomain;
    message.sender = message.fromAddress;
    message.replyTo = message.fromAddress;
    // When both names are empty the address itself is shown; when only one is set, the space still
    // joins them, so a first name Ann alone gives "Ann ".
    const QString recipientName = (FirstName.isEmpty() && LastName.isEmpty()) ? userEmail : FirstName + QLatin1Char(' ') + LastName;
    message.to = {userEmail};
    message.toNames = {recipientName};
    message.subject = QStringLiteral("vorn Kovrin User Alert");
    message.htmlText = alertMailHtml(mBody, SMTPHost, QDateTime::currentDateTime());
    // QTextDocument parses the HTML so that its text content, without tags, becomes the plain-text
    // part.
    QTextDocument plain;
    plain.setHtml(message.htmlText);
    // The banner's logo becomes an object mark in the plain text, which no mail character set
    // holds; the plain alternative simply leaves it out.
    message.plainText = plain.toPlainText().remove(QChar::ObjectReplacementCharacter);
    // This charset matches the one declared in the page's meta tag.
    message.charset = "iso-8859-1";
    // One connection per alert: connecting, sending and closing happen in the one call. A
    // connection that fails is told as such, and then as the sending that could not happen.
    try {
        mail::sendMail(server, message);
        note(QStringLiteral("Email alert sent to ") + userEmail + QStringLiteral(" via ") + SMTPHost, false);
    } catch (const mail::MailConnectError& error) {
        // A connection failure produces two error notes, any other mail error produces one, and in
        // both cases no success note is written.
        note(QStringLiteral("Error connecting to SMTP server: ") + error.message(), true);
        note(QStringLiteral("Error sending error email message: not connected"), true);
    } catch (const mail::MailError& error) {
        note(QStringLiteral("Error sending error email message: ") + error.message(), true);
    }
}

}  // namespace quarvo::core
