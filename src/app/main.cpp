#include "core/datamodule/startup/Program.h"
#include "core/preferences/TPreferences.h"
#include "platform/crash/CrashReporter.h"
#include "platform/data/Timestamps.h"
#include "platform/ui/Application.h"
#include "workspace/ProgramWindow.h"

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
    return quarvo::core::runProgram(quarvo::workspace::programMainWindow());
}
