#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/startup/Program.h"
#include "core/preferences/TPreferences.h"
#include "platform/crash/CrashReporter.h"
#include "platform/data/Timestamps.h"
#include "platform/ui/Application.h"
#include "workspace/TMain.h"

#include <QScreen>

int main(int argc, char** argv)
{
    // Before any thread runs: the zone file is read once, not at every timestamp.
    quarvo::data::keepLocalZoneLoaded();
    // The crash reporter is ready before anything else runs; start-up sets its folder.
    quarvo::crash::installCrashHandlers();
    quarvo::crash::setProgramVersion(QStringLiteral("Quarvo " QUARVO_VERSION_TEXT));
    quarvo::ui::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("vorn"));
    QApplication::setApplicationName(QStringLiteral("Quarvo"));

    // "Application Preferences" opens the preferences dialog (also at start when the
    // connection failed).
    quarvo::core::installPreferencesOpener();
    using quarvo::workspace::TMain;
    return quarvo::core::runProgram({
        [] { return std::make_unique<TMain>(*quarvo::core::dmLocalStore, TMain::WidgetsOnly{}); },
        [](QWidget& widget) {
            auto& window = static_cast<TMain&>(widget);
            window.start();
            // Without a window manager (a bare X server) maximising does nothing: size it ourselves too.
            window.setGeometry(QApplication::primaryScreen()->availableGeometry());
            window.showMaximized();
        },
    });
}
