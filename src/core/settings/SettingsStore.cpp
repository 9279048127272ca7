/*
 * Opens a fresh settings store on each call: the INI file set by setSettingsStoreFile, or else the
 * native per-user store.
 */
#include "core/settings/SettingsStore.h"

namespace quarvo::core {

namespace {

QString& storeFile()
{
    static QString file;
    return file;
}

}  // namespace

std::unique_ptr<QSettings> openSettingsStore()
{
    // This is checked on every call, so setting a file later affects only stores opened after it.
    if (!storeFile().isEmpty())
        return std::make_unique<QSettings>(storeFile(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("vorn"),
                                       QStringLiteral("Quarvo"));
}

void setSettingsStoreFile(const QString& file)
{
    storeFile() = file;
}

}  // namespace quarvo::core
