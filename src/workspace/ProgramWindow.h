#pragma once

#include "core/datamodule/startup/Program.h"

namespace quarvo::workspace {

// The main window as the program makes it at start-up: its widgets are built while the login
// dialog waits, then it starts on the connection and is shown filling the screen.
core::MainWindowSteps programMainWindow();

}  // namespace quarvo::workspace
