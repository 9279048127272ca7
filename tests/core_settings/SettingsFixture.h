#pragma once

#include "Printers.h"
#include "core/settings/Settings.h"

#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A temporary settings store and personal folder, every setting at its default and a locale
// that writes numbers with a decimal comma.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German));
        quarvo::core::resetSettingsToDefaults();
    }

    void TearDown() override
    {
        QLocale::setDefault(previousLocale);
        quarvo::core::resetSettingsToDefaults();
    }

    QString storeFile() const { return dir.filePath(QStringLiteral("Quarvo.conf")); }
    QString personalFolder() const { return dir.filePath(QStringLiteral("home/Documents")); }

    // A fresh view of the store file, as a new run of the program would open it.
    std::unique_ptr<QSettings> store() const
    {
        return std::make_unique<QSettings>(storeFile(), QSettings::IniFormat);
    }

    void writeStore(const QString& key, const QString& text) const
    {
        auto s = store();
        s->setValue(key, text);
        s->sync();
    }

    QString storedText(const QString& key) const { return store()->value(key).toString(); }

    void load() const { quarvo::core::LoadSettings(*store(), personalFolder()); }
    void save() const { quarvo::core::SaveSettings(*store()); }

    QTemporaryDir dir;
    QLocale previousLocale;
};
