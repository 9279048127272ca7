#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// The folders the program prepares or uses at start:
// - the personal folder: the user's documents folder, with ImportData, Documents, ExportData;
// - the application-data folder: <user data folder>/vorn (~/.local/share/vorn), or
//   "N:/Application Data/vorn" when HOMEDRIVE is exactly "N:" and a folder of that name exists.
//   The crash reports go there, the schema cache into its SchemaCache subfolder.
namespace quarvo::core {

class FolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user's documents folder (or the folder set by setPersonalFolderOverride).
// Throws FolderError when the system names none.
QString GetPersonalFolder();
// Makes GetPersonalFolder return this folder; empty restores the documents folder.
void setPersonalFolderOverride(const QString& folder);

inline const QStringList PersonalSubfolders{QStringLiteral("ImportData"), QStringLiteral("Documents"),
                                            QStringLiteral("ExportData")};

// Creates the personal folder with its missing parents, then each missing subfolder; a subfolder
// that cannot be created is passed over. Throws FolderError "Failed to create root operating
// directory: <folder>" when the personal folder itself cannot be created.
void preparePersonalFolders(const QString& personalFolder);

// The HOMEDRIVE environment value, at most 255 characters.
QString readHomeDrive();

// The rule for the application-data folder, from its three inputs.
QString applicationDataFolder(const QString& homeDrive, bool homeDriveFolderExists, const QString& userDataFolder);
// The same from this process's environment and the user's data folder.
QString applicationDataFolder();

QString schemaCacheFolder(const QString& applicationData);
QString crashReportFolder(const QString& applicationData);

}  // namespace quarvo::core
