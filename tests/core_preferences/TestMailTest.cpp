/*
 * Sends the test mail to a local SmtpListener and checks what the server received and which boxes
 * the user saw. inputFor fixes the host, the user and computer names, the program folder and the
 * clock, so the whole message is predictable. The success test checks the envelope, the login, and
 * the MIME structure with and without a logo file in the program folder. The failure test points
 * at a closed port and checks the two boxes shown on each attempt. The fixture's scripted asker
 * records every box.
 */
#include "PreferencesFixture.h"
#include "support/SmtpListener.h"

#include "core/preferences/TestMail.h"

#include <QFile>
#include <QTcpServer>

#include <cstdio>

using namespace quarvo;
using namespace quarvo::core;

namespace {

using TestMailTest = test::PreferencesFixture;

// The clock is fixed so the timestamp in the body can be matched exactly.
TestMailInput inputFor(const QString& host, const QString& programDir)
{
    TestMailInput in;
    in.smtpHost = host;
    in.userName = QStringLiteral("01DESK");
    in.computerName = QStringLiteral("works-pc");
    in.programDir = programDir;
    in.now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    return in;
}

TEST_F(TestMailTest, TestMessageReachesTheServerWithItsSubjectBodyAndOptionalLogo)
{
    struct Case {
        const char* name;
        bool logo;
        const char* userId;
        QByteArray contentType;
    };
    const Case cases[] = {
        {"no logo, no login", false, "", "Content-Type: multipart/alternative;"},
        {"logo and login", true, "mailer", "Content-Type: multipart/related; type=\"multipart/alternative\";"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asker.clear();
        // The logo is read from programDir; programDir is passed with a trailing slash, so the
        // file name is simply appended.
        QTemporaryDir programDir;
        if (c.logo) {
            QFile logo(programDir.filePath(QStringLiteral("QuarvoLogo.gif")));
            ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
            logo.write("GIF89a-logo-bytes");
        }
        test::SmtpListener server;
        TestMailInput in = inputFor(server.host(), programDir.path() + QLatin1Char('/'));
        // An empty user id means the client logs in without credentials.
        in.smtpUserId = QLatin1String(c.userId);
        in.smtpPassword = QStringLiteral("pw");

        ASSERT_TRUE(sendTestMail(in)) << (asker.shown().isEmpty() ? std::string() : asker.shown().last().text.toStdString());
        const QList<test::ReceivedMail> mails = server.mails();
        ASSERT_EQ(mails.size(), 1);
        const test::ReceivedMail& mail = mails[0];
        EXPECT_EQ(mail.mailFrom, "<" + kTestMailSender.toLatin1() + ">");
        EXPECT_EQ(mail.recipients, QList<QByteArray>{"<" + kTestMailRecipient.toLatin1() + ">"});
        // Plain authentication sends the base64 of NUL, user, NUL, password; it must appear only
        // when a user id is given.
        EXPECT_EQ(mail.authLine.contains(QByteArray("\0mailer\0pw", 10).toBase64()), !QByteArray(c.userId).isEmpty());
        // With a logo, a multipart/related container wraps the multipart/alternative part, giving
        // two multipart headers; without one there is a single header.
        EXPECT_EQ(mail.data.count("Content-Type: multipart/"), c.logo ? 2 : 1) << "one header per container";
        const QByteArray& data = mail.data;
        if (qEnvironmentVariableIsSet("SHOW_MAIL"))
            std::printf("%s\n", data.constData());
        EXPECT_TRUE(data.contains("Subject: Tessaline [Quarvo] Test Message\r\n")) << data.toStdString();
        EXPECT_TRUE(data.contains("From: \"" + kTestMailSender.toLatin1() + "\" <" + kTestMailSender.toLatin1() + ">"));
        EXPECT_TRUE(data.contains("Reply-To: "));
        EXPECT_TRUE(data.contains(c.contentType)) << data.toStdString();
        EXPECT_TRUE(data.contains("Content-Type: text/plain; charset=iso-8859-1"));
        EXPECT_TRUE(data.contains("Content-Type: text/html; charset=iso-8859-1"));
        EXPECT_TRUE(data.contains("<title>Tessaline [Quarvo] Emailer</title>"));
        // "=3D" is the quoted-printable form of '=', so the HTML body is checked in its encoded
        // form.
        EXPECT_TRUE(data.contains("size=3D\"2\">05.03.2024 14:07:09\r\n: Test email from <b>")) << data.toStdString();
        EXPECT_TRUE(data.contains("Preferences by <b>01DESK: works-pc"));
        // The inline image is referenced by Content-ID and carried as base64 GIF data only when
        // the logo file exists.
        EXPECT_EQ(data.contains("Content-ID: <imageLogo>"), c.logo);
        EXPECT_EQ(data.contains("Content-Type: image/gif"), c.logo);
        EXPECT_EQ(data.contains(QByteArray("GIF89a-logo-bytes").toBase64()), c.logo);

        ASSERT_EQ(asker.shown().size(), 1);
        const ui::Box& box = asker.shown()[0];
        EXPECT_EQ(box.type, ui::BoxType::Information);
        EXPECT_EQ(box.caption, QStringLiteral("SMTP Email Test Success"));
        EXPECT_EQ(box.text, test::dialogText({"Server settings appear correct...", "Test email has been sent by",
                                              "01DESK: works-pc\n\rvia " + server.host()}));
        EXPECT_EQ(box.buttonCaptions, QStringList{QStringLiteral("OK")});
    }
}

TEST_F(TestMailTest, ServerThatDoesNotAnswerShowsTheConnectErrorThenTheFailureBoxEveryTime)
{
    // A port that was free a moment ago: nothing listens there.
    quint16 port;
    {
        // The probe takes a free port from the system and frees it at the end of the block, so
        // connecting to it fails.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const TestMailInput in = inputFor(QStringLiteral("127.0.0.1:%1").arg(port), QString());
    // The loop runs twice to show that a second failure shows both boxes again rather than being
    // silenced.
    for (int attempt = 0; attempt < 2; ++attempt) {
        asker.clear();
        EXPECT_FALSE(sendTestMail(in));
        ASSERT_EQ(asker.shown().size(), 2);
        EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Plain);
        EXPECT_TRUE(asker.shown()[0].text.startsWith(QStringLiteral("Error connecting to SMTP server: ")));
        // The length must exceed the prefix, so some reason text follows it.
        EXPECT_GT(asker.shown()[0].text.size(), 34);
        const ui::Box& failure = asker.shown()[1];
        EXPECT_EQ(failure.type, ui::BoxType::Error);
        EXPECT_EQ(failure.caption, QStringLiteral("SMTP Email Test Failure"));
        EXPECT_TRUE(failure.text.startsWith(
            test::dialogText({"Server settings appear incorrect...", "Test email has failed with message:"})));
    }
    // The message of a failed attempt is the same as that of any other attempt.
    EXPECT_EQ(testMailMessage(in).pictures.size(), 0);
    // With no program folder there is no logo, and the message is the same HTML that testMailHtml
    // builds.
    EXPECT_EQ(testMailMessage(in).htmlText, testMailHtml(in));
}

}  // namespace
