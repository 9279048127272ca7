/*
 * Tests of the user-alert mail. EmailAlertUser is pointed at a local SMTP listener, and both its
 * log lines and the message received are checked. Its failures are checked with a missing address
 * and with a closed port, and alertMailHtml's layout is checked line by line. The fixture saves
 * the four global alert settings before each test and restores them afterwards, because sending
 * fills in an empty AlertMailDomain, as the first test expects.
 */
#include "support/SmtpListener.h"

#include "core/settings/Settings.h"
#include "core/useradmin/AlertMail.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace quarvo::core {
namespace {

// One call of the log callback: its text and whether it was flagged as an error.
struct AlertLine {
    QString text;
    bool error;
};

// The site's alert values for one test, put back afterwards.
class AlertMailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SMTPHost is saved although it is not set here; each test sets it itself.
        saved_ = {SMTPHost, AlertSenderName, AlertMailDomain, AlertLogoAddress};
        AlertSenderName = QStringLiteral("useradmin");
        // Cleared so the send must fall back to kDefaultAlertMailDomain.
        AlertMailDomain.clear();
        AlertLogoAddress = QStringLiteral("https://www.quarvo.example/logo.gif");
    }
    void TearDown() override
    {
        SMTPHost = saved_[0];
        AlertSenderName = saved_[1];
        AlertMailDomain = saved_[2];
        AlertLogoAddress = saved_[3];
    }
    QList<AlertLine> send(const QString& email)
    {
        QList<AlertLine> lines;
        // Every log line the callback receives is collected, so tests can assert on how many lines
        // there were and in what order.
        EmailAlertUser(email, QStringLiteral("Ana"), QStringLiteral("Your password is <b>1f3a9c0e</b>"), QStringLiteral("01ANA"),
                       QStringLiteral("Ruiz"), [&](const QString& text, bool error) { lines.append({text, error}); });
        return lines;
    }
    // Indexes 0 to 3 follow the order SetUp fills this list in, which TearDown relies on.
    QStringList saved_;
};

TEST_F(AlertMailTest, SendsTheHtmlAlertAndLogsWhereItWent)
{
    test::SmtpListener server;
    SMTPHost = server.host();
    const QList<AlertLine> lines = send(QStringLiteral("ana@works.example"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].text, QStringLiteral("Email alert sent to ana@works.example via ") + server.host());
    EXPECT_FALSE(lines[0].error);
    // The empty domain was replaced by the default and stays so after the send, which is why
    // TearDown restores it.
    EXPECT_EQ(AlertMailDomain, kDefaultAlertMailDomain);

    const QList<test::ReceivedMail> mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].mailFrom, "<useradmin@" + kDefaultAlertMailDomain.toLatin1() + ">");
    EXPECT_EQ(mails[0].recipients, QList<QByteArray>{"<ana@works.example>"});
    // No AUTH command reached the server, since no credentials are configured in this fixture.
    EXPECT_TRUE(mails[0].authLine.isEmpty());
    EXPECT_TRUE(mails[0].data.contains("Subject: vorn Kovrin User Alert"));
    EXPECT_TRUE(mails[0].data.contains("Ana Ruiz"));
    EXPECT_TRUE(mails[0].data.contains("Your password is <b>1f3a9c0e</b>"));
    EXPECT_EQ(server.connections(), 1);  // no separate probe before the send

    // The sender's name goes with each of its addresses.
    const QByteArray sender = "\"useradmin\" <useradmin@" + kDefaultAlertMailDomain.toLatin1() + ">\r\n";
    for (const QByteArray& header : {QByteArray("\r\nFrom: "), QByteArray("\r\nSender: "), QByteArray("\r\nReply-To: ")})
        EXPECT_TRUE(mails[0].data.contains(header + sender)) << header.constData();

    // The plain-text alternative has the banner's words and the body, and nothing in place of the logo.
    const qsizetype plainStart = mails[0].data.indexOf("Content-Type: text/plain");
    ASSERT_GE(plainStart, 0);
    const qsizetype bodyStart = mails[0].data.indexOf("\r\n\r\n", plainStart);
    const QByteArray plain = mails[0].data.mid(bodyStart, mails[0].data.indexOf("\r\n--", bodyStart) - bodyStart);
    EXPECT_TRUE(plain.contains("orn Kovrin")) << plain.constData();
    EXPECT_TRUE(plain.contains("1f3a9c0e")) << plain.constData();
    // "=3F" is '?' under quoted-printable encoding, so both the raw and the encoded form are ruled
    // out.
    EXPECT_FALSE(plain.contains('?') || plain.contains("=3F")) << plain.constData();
}

TEST_F(AlertMailTest, MissingAddressOrServerIsLoggedNeverThrown)
{
    // An empty address produces a single line naming the user code, and the server is never
    // contacted.
    EXPECT_EQ(send(QString()).first().text, QStringLiteral("User: 01ANA; email address missing - email not sent"));

    QTcpServer closed;  // a port nobody listens on once the server is gone
    // Listening on port 0 lets the system pick a free port. Closing it straight after leaves a
    // port where a connection attempt is refused.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    SMTPHost = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    const QList<AlertLine> lines = send(QStringLiteral("ana@works.example"));
    // A failed connection gives two error-flagged lines, one for the connect and one for the send,
    // and nothing is thrown.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].text.startsWith(QStringLiteral("Error connecting to SMTP server: ")) && lines[0].error);
    EXPECT_TRUE(lines[1].text.startsWith(QStringLiteral("Error sending error email message: ")) && lines[1].error);
}

TEST(AlertMailHtml, HasTheBannerTheStampAndTheBody)
{
    // A fixed timestamp makes the stamp line predictable: day, month and year separated by dots.
    const QString html = alertMailHtml(QStringLiteral("BODY"), QStringLiteral("mail.works"), QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2)));
    const QStringList lines = html.split(QStringLiteral("\r\n"));
    // Nineteen pieces with "</html>" last means the HTML does not end in CRLF; a trailing CRLF
    // would add an empty final piece.
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines[0], QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">"));
    EXPECT_TRUE(lines[13].startsWith(QStringLiteral("<p><font face=\"Tahoma\" size=\"2\">05.03.2026 ")));
    EXPECT_TRUE(lines[13].endsWith(QStringLiteral("via SMTPHost: <b>mail.works</b></font></p>")));
    // The body shares its line with the opening of the small-font paragraph that follows it.
    EXPECT_EQ(lines[14], QStringLiteral("<p><font face=\"Tahoma\" size=\"2\">BODY</font></p><p><font face=\"Tahoma\" size=\"1\">"));
    EXPECT_EQ(lines[18], QStringLiteral("</html>"));
}

}  // namespace
}  // namespace quarvo::core
