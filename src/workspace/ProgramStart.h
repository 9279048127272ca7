#pragma once

#include <QString>

#include <functional>

namespace quarvo::workspace {

// The program's start, as its main() makes it: the local time zone kept loaded and the crash
// reporter ready (naming `version`) before anything else runs, the application object, the
// names its settings are filed under, and the preferences dialog as the opener of "Application
// Preferences". `run` then runs with the application object alive (the program's own run shows
// the login and the main window) and its result is returned.
int startProgram(int& argc, char** argv, const QString& version, const std::function<int()>& run);

}  // namespace quarvo::workspace
