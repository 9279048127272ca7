#pragma once

#include "core/globals/ProcessValues.h"
#include "core/mainwindow/IMainWindow.h"
#include "core/preferences/PreferenceValues.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "core/startup/Folders.h"
#include "platform/data/UiHandler.h"
#include "platform/ui/Asker.h"
#include "support/ScriptedLogin.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace quarvo::ui {
inline void PrintTo(const Box& box, std::ostream* out)
{
    *out << "Box(" << int(box.type) << ", \"" << box.caption.toStdString() << "\", \"" << box.text.toStdString()
         << "\", [" << box.buttonCaptions.join(QLatin1Char(',')).toStdString() << "])";
}
}  // namespace quarvo::ui

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace quarvo::test {

// The lines of a message dialog as the box shows them.
inline QString dialogText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Records what the preferences ask of the main window.
class RecordingMainWindow : public core::IMainWindow {
public:
    RecordingMainWindow() { core::Main = this; }
    ~RecordingMainWindow() override { core::Main = nullptr; }

    void BtnSaveAsClick() override
    {
        ++saves;
        if (onSave)
            onSave();
    }
    void acCancelUpdatesExecute() override {}
    void cbBlockSearchModeClick() override {}
    void setBlockSearchModeChecked(bool) override {}
    void HandleError(const QString&, bool) override {}
    void acInventoryExecute() override {}
    void acSalesExecute() override {}
    void acViewScheduleExecute() override {}
    void setStatusPanel(int panel, const QString& text) override { statusPanels[panel] = text; }
    void setAutoSave(bool on, int minutes) override
    {
        autoSaveOn = on;
        autoSaveMinutes = minutes;
    }
    bool autoSaveActive() const override { return autoSaveOn; }
    QWidget* mainWidget() override { return nullptr; }

    int saves = 0;
    std::function<void()> onSave;  // what a save does besides being counted
    QMap<int, QString> statusPanels;
    bool autoSaveOn = false;
    int autoSaveMinutes = -1;
};

// A temporary settings store and personal folder, settings and process values at their start
// state, boxes answered by a scripted asker.
class PreferencesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        core::setSettingsStoreFile(storeFile());
        core::setPersonalFolderOverride(dir.filePath(QStringLiteral("home/Documents")));
        core::resetSettingsToDefaults();
        core::resetProcessValues();
        core::PreferencesPage = 0;
    }
    void TearDown() override
    {
        core::setSettingsStoreFile(QString());
        core::setPersonalFolderOverride(QString());
        core::resetSettingsToDefaults();
        core::resetProcessValues();
        core::PreferencesPage = 0;
    }

    QString storeFile() const { return dir.filePath(QStringLiteral("Quarvo.conf")); }
    QString stored(const QString& key) const { return QSettings(storeFile(), QSettings::IniFormat).value(key).toString(); }
    // A new run: every setting back to its default, then loaded from the store.
    void reload() const
    {
        core::resetSettingsToDefaults();
        QSettings store(storeFile(), QSettings::IniFormat);
        core::LoadSettings(store, dir.filePath(QStringLiteral("home/Documents")));
    }

    QTemporaryDir dir;
    ui::ScriptedAsker asker;
};

}  // namespace quarvo::test
