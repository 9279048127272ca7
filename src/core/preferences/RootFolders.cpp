/*
 * Creates the user's Quarvo folder with its ImportData, Documents and ExportData subfolders, and
 * builds a text of three environment variables for a message box. makeRootFolders has two
 * branches: when the drive is exactly "N:" and its "My Documents/Quarvo" folder is missing,
 * everything is made there with a message per step. Otherwise the root goes under the personal
 * folder, along with the application-data folder and its schema cache.
 */
#include "core/preferences/RootFolders.h"

#include "core/startup/Folders.h"
#include "platform/ui/Asker.h"

#include <QDir>

namespace quarvo::core {

namespace {

// QDir::mkpath also makes every missing parent, and returns true when the path already exists.
bool makePath(const QString& path) { return QDir().mkpath(path); }

const QStringList kQuarvoSubfolders{QStringLiteral("ImportData"), QStringLiteral("Documents"),
                                    QStringLiteral("ExportData")};

}  // namespace

void makeRootFolders(const QString& homeDrive)
{
    const QString onDrive = homeDrive + QStringLiteral("/My Documents/Quarvo");
    // An N: drive whose folder already exists takes the second branch, so its root then lies under
    // the personal folder.
    if (!QDir(onDrive).exists() && homeDrive == QStringLiteral("N:")) {
        ui::showMessage(QStringLiteral("HOMEPATH=") + onDrive);
        if (!makePath(onDrive))
            throw FolderError((QStringLiteral("Failed to create directory: ") + onDrive).toStdString());
        ui::showMessage(QStringLiteral("Directory: ") + onDrive + QStringLiteral(" created successfully"));
        for (const QString& sub : kQuarvoSubfolders) {
            const QString path = onDrive + QLatin1Char('/') + sub;
            if (!QDir(path).exists() && makePath(path))
                ui::showMessage(QStringLiteral("Created ") + path);
        }
        return;
    }
    // The user's own documents folder stands for the profile's "My Documents".
    const QString root = QDir(GetPersonalFolder()).filePath(QStringLiteral("Quarvo"));
    ui::showMessage(QStringLiteral("HOMEPATH=") + root);
    // Only a root that cannot be made throws; each folder below is attempted in turn.
    if (!QDir(root).exists() && !makePath(root))
        throw FolderError("Failed to create root operating directory");
    const QString applicationData = applicationDataFolder();
    QStringList wanted;
    for (const QString& sub : kQuarvoSubfolders)
        wanted << root + QLatin1Char('/') + sub;
    wanted << applicationData << schemaCacheFolder(applicationData);
    for (const QString& path : wanted)
        if (!QDir(path).exists())
            makePath(path);
}

QString environmentText()
{
    auto env = [](const char* name) { return QString::fromLocal8Bit(qgetenv(name)); };
    // Entries are separated by "\n\r"; an unset variable leaves nothing after its "=".
    return QStringLiteral("HOMEDRIVE=") + env("HOMEDRIVE") + QStringLiteral("\n\r") + QStringLiteral("USERPROFILE=") +
           env("USERPROFILE") + QStringLiteral("\n\r") + QStringLiteral("HOMESHARE=") + env("HOMESHARE");
}

}  // namespace quarvo::core
