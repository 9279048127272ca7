/*
 * Builds and sends the test message of the preferences' mail page. testMailHtml writes the HTML
 * body from the input. testMailMessage wraps it with the fixed sender and recipient, a plain-text
 * copy and, when the file exists, the logo as an inline picture. testMailServer gives the SMTP
 * host, with a login only when a user ID is set. sendTestMail uses the last two: it checks the
 * connection, sends, and reports the outcome in the shared message dialog.
 */
#include "core/preferences/TestMail.h"

#include "core/dialogs/MessageDialog.h"
#include "core/util/Utils.h"
#include "platform/ui/Asker.h"

#include <QFileInfo>

namespace quarvo::core {

const QString kTestMailSender = QStringLiteral("quarvo@ombrevale.example");
const QString kTestMailRecipient = QStringLiteral("support@vornsoft.example");

namespace {

const QString kLogoFile = QStringLiteral("QuarvoLogo.gif");

// Fills the shared message dialog with a single OK button and the given caption, icon type and
// lines, then runs it.
void showResult(const QString& caption, TMsgDlgType type, const QStringList& lines)
{
    TabcMessageDialog& dialog = SharedMessageDialog();
    dialog.Caption = caption;
    dialog.ButtonCaptions = {QStringLiteral("OK")};
    dialog.Buttons = {mbOK};
    dialog.DlgType = type;
    dialog.Message = lines;
    dialog.Execute();
}

}  // namespace

QString testMailHtml(const TestMailInput& in)
{
    // The image source "cid:imageLogo" refers to the content id that testMailMessage gives the
    // logo picture; the time stamp uses day.month.year with 24-hour time.
    const QStringList lines{
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">"),
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "),
        QStringLiteral("charset=iso-8859-1\">"),
        QStringLiteral("<title>Tessaline [Quarvo] Emailer</title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<table width=\"100%\" cellspacing=0 cellpadding=3 border=0>"),
        QStringLiteral("<TR>"),
        QStringLiteral("<TD width=32"),
        QStringLiteral("<IMG src=cid:imageLogo"),
        QStringLiteral("border=\"0\"></TD>"),
        QStringLiteral("<TD><font face=\"Tahoma\" size=\"2\"><b>Tessaline [Quarvo]</b></font><br><font face=\"Tahoma\""),
        QStringLiteral("size=\"1\">This email has been server generated, please do not reply.</font></TD>"),
        QStringLiteral("</TR></table>"),
        QStringLiteral("<p><font face=\"Tahoma\" size=\"2\">") + in.now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
        QStringLiteral(": Test email from <b>Tessaline [Quarvo]</b>"),
        QStringLiteral("Preferences by <b>") + in.userName + QStringLiteral(": ") + in.computerName,
        QStringLiteral("</b> via SMTPHost: <b>") + in.smtpHost + QStringLiteral("</b></font></p>"),
        QStringLiteral("<p><font face=\"Tahoma\" size=\"1\">This email has been sent by"),
        QStringLiteral("Tessaline [Quarvo] Preferences to test email connections. "),
        QStringLiteral("</font>"),
        QStringLiteral("</table>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    // Every line, the last one included, ends in CR LF, so the 26 lines give 26 line ends.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

mail::MailMessage testMailMessage(const TestMailInput& in)
{
    mail::MailMessage m;
    m.fromAddress = kTestMailSender;
    m.fromName = kTestMailSender;
    m.replyTo = kTestMailSender;
    m.to = {kTestMailRecipient};
    m.subject = QStringLiteral("Tessaline [Quarvo] Test Message");
    m.htmlText = testMailHtml(in);
    // The plain-text part is derived from the HTML, so both parts carry the same words.
    m.plainText = HtmlToPlainText(m.htmlText);
    m.charset = "iso-8859-1";
    // The name is appended directly, so programDir has to end in a separator.
    const QString logo = in.programDir + kLogoFile;
    // Without the file the message goes out with no picture, and the body's cid reference has
    // nothing to show.
    if (QFileInfo(logo).isFile())
        m.pictures.append({logo, QStringLiteral("imageLogo"), QStringLiteral("image/gif"), kLogoFile});
    return m;
}

mail::SmtpServer testMailServer(const TestMailInput& in)
{
    mail::SmtpServer server;
    server.host = in.smtpHost;
    // A password given with an empty user ID is dropped, so no login is attempted.
    if (!in.smtpUserId.isEmpty()) {
        server.user = in.smtpUserId;
        server.password = in.smtpPassword;
    }
    return server;
}

bool sendTestMail(const TestMailInput& in)
{
    const mail::SmtpServer server = testMailServer(in);
    try {
        mail::checkSmtpConnection(server);
    } catch (const mail::MailError& e) {
        ui::showMessage(QStringLiteral("Error connecting to SMTP server: ") + e.message());
    }
    try {
        // Any std::exception from building or sending the message counts as failure; its what()
        // text becomes the box's third line.
        mail::sendMail(server, testMailMessage(in));
    } catch (const std::exception& e) {
        showResult(QStringLiteral("SMTP Email Test Failure"), mtError,
                   {QStringLiteral("Server settings appear incorrect..."),
                    QStringLiteral("Test email has failed with message:"), QString::fromStdString(e.what())});
        return false;
    }
    showResult(QStringLiteral("SMTP Email Test Success"), mtInformation,
               {QStringLiteral("Server settings appear correct..."), QStringLiteral("Test email has been sent by"),
                in.userName + QStringLiteral(": ") + in.computerName + QStringLiteral("\n\r") + QStringLiteral("via ") +
                    in.smtpHost});
    return true;
}

}  // namespace quarvo::core
