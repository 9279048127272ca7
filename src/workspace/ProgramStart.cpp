#include "workspace/ProgramStart.h"

#include "core/preferences/TPreferences.h"
#include "platform/crash/CrashReporter.h"
#include "platform/data/Timestamps.h"
#include "platform/ui/Application.h"

namespace quarvo::workspace {

int startProgram(int& argc, char** argv, const QString& version, const std::function<int()>& run)
{
    // Before any thread runs: the zone file is read once, not at every timestamp.
    data::keepLocalZoneLoaded();
    // The crash reporter is ready before anything else runs; start-up sets its folder.
    crash::installCrashHandlers();
    crash::setProgramVersion(version);
    ui::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("vorn"));
    QApplication::setApplicationName(QStringLiteral("Quarvo"));

    // "Application Preferences" opens the preferences dialog (also at start when the
    // connection failed).
    core::installPreferencesOpener();
    return run();
}

}  // namespace quarvo::workspace
