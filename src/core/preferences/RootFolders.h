#pragma once

#include <QString>

namespace quarvo::core {

// "Make Root Folders": the user's Quarvo folder with ImportData, Documents and ExportData
// (under HomeDrive when that is "N:" and the folder is missing, else under the user's documents
// folder), and there also the application-data folder and its schema cache. Information boxes
// say what was done; a folder that cannot be made throws FolderError with that text.
void makeRootFolders(const QString& homeDrive);

// "Show Environment": HOMEDRIVE, USERPROFILE and HOMESHARE as the environment has them.
QString environmentText();

}  // namespace quarvo::core
