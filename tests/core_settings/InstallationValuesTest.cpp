/*
 * Tests the functions that force installation values. forceInstallationValues sets the database
 * server, mail host, mail user and mail password to the built-in values. It returns the names of
 * only those that differed, in a fixed order with the server last. forceMailValues does the same
 * for the three mail values and leaves the server alone. Forced values reach the store through a
 * save, and the default database is a local file when no server is built in.
 */
#include "SettingsFixture.h"

#include <QStandardPaths>

namespace core = quarvo::core;

using InstallationValuesTest = SettingsFixture;

TEST_F(InstallationValuesTest, ForcesTheFourValuesInOrderReplacingOnlyThoseThatDiffer)
{
    const struct {
        const char* server;
        const char* host;
        const char* user;
        const char* password;
        QStringList replaced;
    } cases[] = {
        {"db.example", "mail.example", "someone", "secret",
         {"SMTPHost", "SMTPUserID", "SMTPPWord", "ServerName"}},
        {"db.example", nullptr, "pawlin", "Tilvan47", {"ServerName"}},
        {nullptr, nullptr, "", "Tilvan47", {"SMTPUserID"}},
        {nullptr, nullptr, "pawlin", "Tilvan47", {}},
    };
    for (const auto& c : cases) {
        core::ServerName = c.server ? QString::fromLatin1(c.server) : core::builtinDBServer();
        core::SMTPHost = c.host ? QString::fromLatin1(c.host) : core::builtinSMTPHost();
        core::SMTPUserID = QString::fromLatin1(c.user);
        core::SMTPPWord = QString::fromLatin1(c.password);

        // Whatever the four values held, after the call they all equal the built-ins.
        EXPECT_EQ(core::forceInstallationValues(), c.replaced) << c.user;
        EXPECT_EQ(core::ServerName, core::builtinDBServer());
        EXPECT_EQ(core::SMTPHost, core::builtinSMTPHost());
        EXPECT_EQ(core::SMTPUserID, QStringLiteral("pawlin"));
        EXPECT_EQ(core::SMTPPWord, QStringLiteral("Tilvan47"));
    }
}

TEST_F(InstallationValuesTest, MailValuesAloneLeaveTheServerOfThisRun)
{
    core::ServerName = QStringLiteral("from-the-command-line");
    core::SMTPHost = QStringLiteral("other");
    core::SMTPPWord.clear();
    // The fixture leaves the user empty, so all three mail values differ and are reported.
    EXPECT_EQ(core::forceMailValues(), (QStringList{"SMTPHost", "SMTPUserID", "SMTPPWord"}));
    EXPECT_EQ(core::ServerName, QStringLiteral("from-the-command-line"));
    EXPECT_EQ(core::SMTPPWord, QStringLiteral("Tilvan47"));
}

TEST_F(InstallationValuesTest, StoredValuesThatDifferAreReplacedAndSaved)
{
    writeStore(QStringLiteral("FilePaths/ServerName"), QStringLiteral("old-server"));
    writeStore(QStringLiteral("FilePaths/SMTPPWord"), QStringLiteral("old"));
    // The load takes the stored "old-server"; forcing and saving then writes the built-ins over
    // both stored values.
    load();
    EXPECT_EQ(core::ServerName, QStringLiteral("old-server"));
    core::forceInstallationValues();
    save();
    EXPECT_EQ(storedText(QStringLiteral("FilePaths/ServerName")), core::builtinDBServer());
    EXPECT_EQ(storedText(QStringLiteral("FilePaths/SMTPPWord")), QStringLiteral("Tilvan47"));
}

TEST_F(InstallationValuesTest, DefaultDatabaseIsTheLocalFileWhenThereIsNoServer)
{
    // With a built-in server the default name is "quarvodata"; otherwise it is a path under the
    // generic data location, which a load from an empty store also puts into DBName.
    if (!core::builtinDBServer().isEmpty()) {
        EXPECT_EQ(core::defaultDBName(), QStringLiteral("quarvodata"));
        return;
    }
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             + QStringLiteral("/vorn/Quarvo/quarvo.fdb");
    EXPECT_EQ(core::defaultDBName(), expected);
    load();
    EXPECT_EQ(core::DBName, expected);
}
