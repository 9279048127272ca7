#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace quarvo::data {
class Connection;
class Transaction;
}  // namespace quarvo::data

namespace quarvo::core {

class TabcMessageDialog;

// What the failure handler acts on. Every member may be left empty.
struct FailureEffects {
    // The connection whose transactions have their pending edits cancelled.
    data::Connection* connection = nullptr;
    // Abandons the rows being edited or inserted in one transaction; posted work stays.
    // Not given: the transaction's own cancelPending().
    std::function<void(data::Transaction&)> cancelPendingEdits;
    // Asks the program to end once the current event has been handled.
    std::function<void()> terminate;
    // Puts a text into the first panel of the main window's status bar.
    // Not given: the first panel of the main window, while there is one.
    std::function<void(const QString&)> showStatus;
    // Whether Caps Lock is on (no portable way to ask; off when not given).
    std::function<bool()> capsLockOn;
    // The dialog that shows the boxes; the shared message dialog when not given.
    TabcMessageDialog* dialog = nullptr;
};

// The application-wide handler of exceptions that no window caught: classifies the failure,
// explains it in a box and cancels edits, continues or ends the program as the failure needs.
// A silent abort is ignored.
void AppException(std::exception_ptr error, const FailureEffects& effects);

// Makes AppException the application's exception handler. An empty terminate asks the
// application to quit; the connection must outlive the handler.
void installAppException(FailureEffects effects);

// Asks the application to quit once the current event has been handled.
void terminateApplication();

}  // namespace quarvo::core
