#pragma once

#include <exception>

class QEvent;
class QObject;

namespace quarvo::ui {

// Code of the program that the widget library calls (an event handler, an event filter, a
// view's, a model's or a delegate's function, a dialog's done()) lets no exception out into the
// library. The library is built without exception support: its frames between the throw and a
// catch further out would be left without their cleanups (references never released, state left
// as it was in the middle of the event). Each such function is written as a function-try-block
// that ends in
//
//     catch (...) { ui::handlerFailed(this, event); }
//
// (a function returning a value returns one after it). Called inside the catch, it passes the
// exception to the application's handler once control is back in the event loop (see
// Application::handleExceptionLater): a message box from inside the handler would run its own
// event loop under the library's code. The same failure met again before it has been told is
// told once. The event the handler was given ends there (it is taken
// as handled), except a close event, which keeps what the handler had decided: a failure never
// keeps a window, and with it the program, from closing.
void handlerFailed(const QObject* where, QEvent* event = nullptr) noexcept;
// The same for a failure caught earlier.
void handlerFailed(std::exception_ptr error, const QObject* where, QEvent* event = nullptr) noexcept;

}  // namespace quarvo::ui
