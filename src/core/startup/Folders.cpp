/*
 * Locates and creates the folders the program starts with: the personal documents folder, which
 * can be overridden, and the application-data folder chosen from HOMEDRIVE and the user data
 * location. The override sits in a function-local static that is read on every call.
 */
#include "core/startup/Folders.h"

#include <QDir>
#include <QStandardPaths>

namespace quarvo::core {

namespace {

QString& personalFolderOverride()
{
    static QString folder;
    return folder;
}

}  // namespace

QString GetPersonalFolder()
{
    if (!personalFolderOverride().isEmpty())
        return personalFolderOverride();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        throw FolderError("The personal documents folder is not known");
    return folder;
}

void setPersonalFolderOverride(const QString& folder)
{
    personalFolderOverride() = folder;
}

void preparePersonalFolders(const QString& personalFolder)
{
    QDir folder(personalFolder);
    // mkpath with "." creates the folder and any missing parents. Only this failure throws;
    // failures of the subfolder mkdir calls below are ignored.
    if (!folder.exists() && !folder.mkpath(QStringLiteral(".")))
        throw FolderError(("Failed to create root operating directory: " + personalFolder).toStdString());
    for (const QString& sub : PersonalSubfolders) {
        if (!folder.exists(sub))
            folder.mkdir(sub);
    }
}

QString readHomeDrive()
{
    return qEnvironmentVariable("HOMEDRIVE").left(255);
}

QString applicationDataFolder(const QString& homeDrive, bool homeDriveFolderExists, const QString& userDataFolder)
{
    // Both conditions must hold. HOMEDRIVE "N:" with no such folder, or "M:" with one, yields
    // userDataFolder + "/vorn".
    if (homeDriveFolderExists && homeDrive == QLatin1String("N:"))
        return homeDrive + QStringLiteral("/Application Data/vorn");
    return userDataFolder + QStringLiteral("/vorn");
}

QString applicationDataFolder()
{
    const QString homeDrive = readHomeDrive();
    const bool exists = !homeDrive.isEmpty() && QDir(homeDrive).exists();
    return applicationDataFolder(homeDrive, exists,
                                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString schemaCacheFolder(const QString& applicationData)
{
    return applicationData + QStringLiteral("/SchemaCache");
}

QString crashReportFolder(const QString& applicationData)
{
    // Crash reports go in the application-data folder itself, unlike the schema cache, which uses
    // a subfolder.
    return applicationData;
}

}  // namespace quarvo::core
