/*
 * A gtest base that gives each start-up test its own temporary world: SetUp points XDG_DATA_HOME
 * into a temporary directory and clears HOMEDRIVE. It also redirects the settings store file and
 * the personal folder into that directory, then resets settings and process values. TearDown first
 * shuts down any live module, then undoes each of these steps. start() builds a fresh
 * TdmLocalStore, counts its terminate requests and runs DataModuleCreate; finish() runs
 * DataModuleDestroy before dropping the module. Because start calls finish first, only one module
 * lives at a time. store() and stored() write and read the INI store file directly.
 */
#pragma once

#include "core/datamodule/TdmLocalStore.h"
#include "core/globals/ProcessValues.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "core/startup/Folders.h"
#include "platform/data/UiHandler.h"
#include "platform/ui/Asker.h"
#include "support/ScriptedLogin.h"
#include "support/TestDatabase.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace quarvo::test {

// A temporary settings store, personal folder and user data folder, every setting and
// process value at its start state, boxes answered by a scripted asker.
class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // qgetenv gives a null array when the variable is unset; TearDown uses that to choose
        // between unsetting and restoring.
        oldDataHome = qgetenv("XDG_DATA_HOME");
        oldHomeDrive = qgetenv("HOMEDRIVE");
        qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
        qunsetenv("HOMEDRIVE");
        core::setSettingsStoreFile(storeFile());
        core::setPersonalFolderOverride(dir.filePath(QStringLiteral("home/Documents")));
        core::resetSettingsToDefaults();
        core::resetProcessValues();
    }

    void TearDown() override
    {
        // Runs before the store file and folder are reset, so the module's shutdown still works
        // against the temporary files.
        finish();
        core::setSettingsStoreFile(QString());
        core::setPersonalFolderOverride(QString());
        core::resetSettingsToDefaults();
        core::resetProcessValues();
        if (oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome);
        // HOMEDRIVE was removed in SetUp, so it only needs putting back when it had a value
        // before.
        if (!oldHomeDrive.isNull())
            qputenv("HOMEDRIVE", oldHomeDrive);
    }

    // Runs the start-up sequence on a fresh data module, as the program does.
    core::TdmLocalStore& start(const QStringList& arguments)
    {
        finish();
        dm = std::make_unique<core::TdmLocalStore>();
        // Tests compare this count with how many times the module asked to end the program.
        dm->onTerminate = [this] { ++terminations; };
        dm->DataModuleCreate(arguments);
        return *dm;
    }

    // The shutdown handler, then the module goes.
    void finish()
    {
        if (!dm)
            return;
        dm->DataModuleDestroy();
        dm.reset();
    }

    QString storeFile() const { return dir.filePath(QStringLiteral("Quarvo.conf")); }
    QString dataHome() const { return dir.filePath(QStringLiteral("data")); }
    // A new QSettings on each read returns what the file holds at that moment, including what the
    // module wrote.
    QString stored(const QString& key) const { return QSettings(storeFile(), QSettings::IniFormat).value(key).toString(); }
    void store(const QString& key, const QString& text) const
    {
        QSettings s(storeFile(), QSettings::IniFormat);
        s.setValue(key, text);
        // Flushed at once so a module started afterwards reads the value from the file.
        s.sync();
    }

    QTemporaryDir dir;
    QByteArray oldDataHome, oldHomeDrive;
    // Records every box shown during the test; tests read it through asker.shown().
    ui::ScriptedAsker asker;
    std::unique_ptr<core::TdmLocalStore> dm;
    int terminations = 0;
};

}  // namespace quarvo::test
