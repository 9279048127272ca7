#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace quarvo::core {

class TdmLocalStore;
class TdmImages;

// Makes the main window (not yet shown). It is called after the data module and the image
// store exist, so it may bind to them.
using MainWindowFactory = std::function<std::unique_ptr<QWidget>()>;

// The main window made in two steps: `build` makes its widgets, bound to the data module and the
// image store but not yet to the connection; `start` then begins its work on the connection.
// Start-up builds the window while the login dialog waits for the user, when there is one, so
// that the window is ready sooner after the login.
struct MainWindowSteps {
    MainWindowFactory build;
    std::function<void(QWidget&)> start;
};

// Runs the data module's shutdown handler before the module goes.
struct DataModuleDeleter {
    void operator()(TdmLocalStore* dm) const;
};

// The objects that live for the whole run, in the order they were made.
struct ProgramObjects {
    std::unique_ptr<TdmLocalStore, DataModuleDeleter> dmLocalStore;
    std::unique_ptr<TdmImages> dmImages;
    std::unique_ptr<QWidget> Main;  // null when start-up already asked the program to end

    ProgramObjects() = default;
    ProgramObjects(ProgramObjects&&) = default;
    ProgramObjects& operator=(ProgramObjects&&) = default;
    // The main window first, the data module last.
    ~ProgramObjects();
};

// Creates the data module and runs its start-up sequence with `arguments` (the command line
// without the program name), then creates the image store and the main window, in that order.
// An exception of the start-up sequence goes to the application's exception handler and
// start-up goes on. When start-up asked the program to end (the login was cancelled or finally
// refused), no main window is made.
ProgramObjects startProgram(const QStringList& arguments, const MainWindowFactory& makeMainWindow);
// The same with a window made in two steps: the image store and the window's widgets may be made
// earlier, while the login dialog waits; the window is started after the data module's start-up.
ProgramObjects startProgram(const QStringList& arguments, const MainWindowSteps& mainWindow);

// The program: installs the database layer's user-interface handler, starts the program with
// the application's arguments, shows the main window and runs the event loop until it closes.
// Returns the event loop's exit code (0 when start-up ended the program).
int runProgram(const MainWindowSteps& mainWindow);

}  // namespace quarvo::core
