/*
 * Checks the folder helpers against fixed cases. The application data folder is "N:/Application
 * Data/vorn" when the home drive is "N:" and exists, and otherwise the given data location plus
 * "/vorn"; the schema cache and crash report folders derive from that result. Personal folders are
 * created with their parents and subfolders, and a subfolder that cannot be made is passed over.
 * An override replaces the personal folder until an empty string clears it.
 */
#include "core/startup/Folders.h"

#include "Printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarvo::core;

TEST(FoldersTest, ApplicationDataFolderFollowsTheHomeDriveRule)
{
    // Lower case "n:", another letter, a trailing backslash, an empty drive and a missing "N:" all
    // fall back to the data location.
    const QString data = QStringLiteral("/home/u/.local/share");
    const struct {
        const char* homeDrive;
        bool exists;
        QString expected;
    } cases[] = {
        {"N:", true, QStringLiteral("N:/Application Data/vorn")},
        {"N:", false, data + "/vorn"},
        {"n:", true, data + "/vorn"},
        {"H:", true, data + "/vorn"},
        {"N:\\", true, data + "/vorn"},
        {"", true, data + "/vorn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applicationDataFolder(QString::fromLatin1(c.homeDrive), c.exists, data), c.expected)
            << c.homeDrive << " exists " << c.exists;

    EXPECT_EQ(schemaCacheFolder(data + "/vorn"), data + "/vorn/SchemaCache");
    EXPECT_EQ(crashReportFolder(data + "/vorn"), data + "/vorn");
}

TEST(FoldersTest, EnvironmentHomeDriveIsUsedOnlyWhenItsFolderExists)
{
    QTemporaryDir dir;
    const QString previousDir = QDir::currentPath();
    const QByteArray previousDrive = qgetenv("HOMEDRIVE");
    // HOMEDRIVE and the working directory are restored before the checks, so a failed check leaves
    // neither changed.
    QDir::setCurrent(dir.path());
    qputenv("HOMEDRIVE", "N:");

    const QString without = applicationDataFolder();
    // A folder named "N:" in the current directory is what makes the drive count as existing for
    // the second call.
    QDir(dir.path()).mkdir(QStringLiteral("N:"));
    const QString with = applicationDataFolder();

    QDir::setCurrent(previousDir);
    qputenv("HOMEDRIVE", previousDrive);
    EXPECT_TRUE(without.endsWith(QStringLiteral("/vorn"))) << without.toStdString();
    EXPECT_NE(without, QStringLiteral("N:/Application Data/vorn"));
    EXPECT_EQ(with, QStringLiteral("N:/Application Data/vorn"));
}

TEST(FoldersTest, PersonalFolderIsCreatedWithItsSubfoldersAndASubfolderFailureIsPassedOver)
{
    QTemporaryDir dir;
    const QString personal = dir.filePath(QStringLiteral("a/b/Documents"));
    QDir().mkpath(personal);
    QFile blocker(personal + QStringLiteral("/Documents"));  // a file where a subfolder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The file blocks the "Documents" subfolder, yet the call must not throw and the other
    // subfolders are still made.
    ASSERT_NO_THROW(preparePersonalFolders(personal));
    EXPECT_TRUE(QDir(personal).exists(QStringLiteral("ImportData")));
    EXPECT_TRUE(QDir(personal).exists(QStringLiteral("ExportData")));

    const QString fresh = dir.filePath(QStringLiteral("x/y/z"));
    preparePersonalFolders(fresh);
    for (const QString& sub : PersonalSubfolders)
        EXPECT_TRUE(QFileInfo(fresh + QLatin1Char('/') + sub).isDir()) << sub.toStdString();
}

TEST(FoldersTest, PersonalFolderOverrideReplacesTheDocumentsFolder)
{
    setPersonalFolderOverride(QStringLiteral("/tmp/elsewhere"));
    EXPECT_EQ(GetPersonalFolder(), QStringLiteral("/tmp/elsewhere"));
    setPersonalFolderOverride(QString());
    EXPECT_NE(GetPersonalFolder(), QStringLiteral("/tmp/elsewhere"));
}
