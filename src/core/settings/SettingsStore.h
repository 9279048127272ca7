#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace quarvo::core {

// The user's settings store: organisation "vorn", application "Quarvo" (on Linux the file
// ~/.config/vorn/Quarvo.conf), or the file set by setSettingsStoreFile.
std::unique_ptr<QSettings> openSettingsStore();

// Makes openSettingsStore use this file (INI format); empty restores the user's store.
void setSettingsStoreFile(const QString& file);

}  // namespace quarvo::core
