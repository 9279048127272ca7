#pragma once

namespace quarvo::core {

class TdmLocalStore;

namespace startup {

// The shared connection's fixed settings (login caption, role list, parameters) and its
// before-connect and login-failure events.
void setUpConnection(TdmLocalStore& dm);

// Makes the failure handler (AppException) the application's exception handler, acting on
// this data module's connection, and gives the previous handler back when the module goes.
void takeOverExceptionHandler(TdmLocalStore& dm);
void giveBackExceptionHandler(const TdmLocalStore& dm);

// Asks the application to end, once the current event has been handled: through the data
// module's onTerminate when set, else by asking the application to quit. During start-up
// (before the main window is handed to the main loop) the modal dialogs open are closed too;
// start-up then ends the program.
void askToTerminate(TdmLocalStore& dm);

}  // namespace startup
}  // namespace quarvo::core
