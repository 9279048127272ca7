/*
 * Tests applyCommandLine, which takes the argument list and a starting CommandLineValues and
 * returns the changed values. stored() is a fixed baseline. Each case's lambda applies the
 * expected change to a copy of that baseline, so the whole struct is compared and any field
 * changed by mistake fails the case. The last test goes through the global settings using
 * commandLineValuesFromSettings and storeInSettings.
 */
#include "core/settings/Settings.h"
#include "core/startup/CommandLine.h"

#include "Printers.h"

#include <gtest/gtest.h>

using namespace quarvo::core;

namespace {

CommandLineValues stored()
{
    CommandLineValues v;
    v.DBRole = QStringLiteral("DESKTOPUSER");
    v.ServerName = QStringLiteral("db-host");
    v.DBName = QStringLiteral("quarvodata");
    v.SMTPHost = QStringLiteral("mail-host");
    v.SMTPUserID = QStringLiteral("pawlin");
    v.SMTPPWord = QStringLiteral("Tilvan47");
    v.DBLogin = QStringLiteral("01MILLER");
    return v;
}

}  // namespace

TEST(CommandLineTest, OptionsChangeTheirValues)
{
    using Change = void (*)(CommandLineValues&);
    const struct {
        QStringList arguments;
        // Option names are case-insensitive (/S, /s, /US, /us). A login is upper-cased and given a
        // "01" prefix, unless it is exactly "SYSDBA" as typed: "/u=Jones" gives "01JONES" and
        // "/u=sysdba" gives "01SYSDBA". An empty /r=, /s= or /es= keeps the stored value, while an
        // empty /us= or /ps= clears it.
        Change expected;  // applied to the stored values
    } cases[] = {
        {{"/U=SYSDBA"}, [](CommandLineValues& v) { v.DBLogin = "SYSDBA"; }},
        {{"/u=sysdba"}, [](CommandLineValues& v) { v.DBLogin = "01SYSDBA"; }},
        {{"/u=Jones"}, [](CommandLineValues& v) { v.DBLogin = "01JONES"; }},
        {{"/u="}, [](CommandLineValues& v) { v.DBLogin.clear(); }},
        {{"/r=enquirer"}, [](CommandLineValues& v) { v.DBRole = "ENQUIRER"; }},
        {{"/r="}, [](CommandLineValues&) {}},
        {{"/S=Server.Local"}, [](CommandLineValues& v) { v.ServerName = "Server.Local"; }},
        {{"/s="}, [](CommandLineValues&) {}},
        {{"/d=/data/Works.FDB"}, [](CommandLineValues& v) { v.DBName = "/data/Works.FDB"; }},
        {{"/p=Secret"}, [](CommandLineValues& v) { v.password = "Secret"; }},
        {{"/es=smtp.local"},
         [](CommandLineValues& v) { v.SMTPHost = v.crashSmtpHost = "smtp.local"; }},
        {{"/es="}, [](CommandLineValues&) {}},
        {{"/US=Mailer"}, [](CommandLineValues& v) { v.SMTPUserID = v.crashSmtpLogin = "Mailer"; }},
        {{"/us="}, [](CommandLineValues& v) { v.SMTPUserID = v.crashSmtpLogin = ""; }},
        {{"/ps="}, [](CommandLineValues& v) { v.SMTPPWord = v.crashSmtpPassword = ""; }},
        {{"/f=x", "/c=y", "/l=1", "plain", "/x=1", "-s=other"}, [](CommandLineValues&) {}},
        // Later options override earlier ones.
        {{"/u=first", "/u=SYSDBA", "/d=a", "/D=b"},
         [](CommandLineValues& v) {
             v.DBLogin = "SYSDBA";
             // When an option repeats, the last one wins, including when the repeat differs only
             // in case (/d, /D).
             v.DBName = "b";
         }},
        {{"/d=" + QString(300, QLatin1Char('x'))}, [](CommandLineValues& v) { v.DBName = QString(255, 'x'); }},
    };
    for (const auto& c : cases) {
        CommandLineValues expected = stored();
        c.expected(expected);
        const CommandLineValues actual = applyCommandLine(c.arguments, stored());
        EXPECT_EQ(actual, expected) << c.arguments.join(QLatin1Char(' ')).left(60).toStdString()
                                    << " -> login " << actual.DBLogin.toStdString() << ", server "
                                    << actual.ServerName.toStdString() << ", mail host "
                                    << actual.SMTPHost.toStdString();
    }
}

TEST(CommandLineTest, MailHostOptionIsNotTheServerOption)
{
    const CommandLineValues v = applyCommandLine({QStringLiteral("/es=mail.local")}, stored());
    EXPECT_EQ(v.ServerName, QStringLiteral("db-host"));
    EXPECT_EQ(v.SMTPHost, QStringLiteral("mail.local"));

    const CommandLineValues u = applyCommandLine({QStringLiteral("/us=acct")}, stored());
    // An option is matched by its whole name, so /us= is the mail login and does not touch the
    // database login.
    EXPECT_EQ(u.DBLogin, QStringLiteral("01MILLER")) << "/us= is not /u=";
    EXPECT_EQ(u.SMTPUserID, QStringLiteral("acct"));
}

TEST(CommandLineTest, OptionsReachTheSettingsAndTheCrashReporterValues)
{
    SMTPHost = QStringLiteral("mail.works");
    SMTPUserID = QStringLiteral("pawlin");
    DBLogin = QStringLiteral("01MILLER");
    ServerName = QStringLiteral("db-host");
    const CommandLineValues v = applyCommandLine(
        {QStringLiteral("/s=other"), QStringLiteral("/ps=pw"), QStringLiteral("/p=typed")}, commandLineValuesFromSettings());
    // The crash reporter's host and login come from the settings, and its password from /ps=.
    EXPECT_EQ(v.crashSmtpHost, QStringLiteral("mail.works"));
    EXPECT_EQ(v.crashSmtpLogin, QStringLiteral("pawlin"));
    EXPECT_EQ(v.crashSmtpPassword, QStringLiteral("pw"));

    storeInSettings(v);
    EXPECT_EQ(ServerName, QStringLiteral("other"));
    EXPECT_EQ(SMTPPWord, QStringLiteral("pw"));
    // The /p= password does not change the stored login.
    EXPECT_EQ(DBLogin, QStringLiteral("01MILLER"));
    // This test has no fixture, so it restores the global settings itself.
    resetSettingsToDefaults();
}
