#pragma once

#include "workspace/SaveEdits.h"

class QWidget;

namespace quarvo::data {
class Transaction;
}

namespace quarvo::workspace {

// The question asked when the main window is closed other than by "Exit" with edits pending.
inline const QString kUnsavedEditsCaption = QStringLiteral("Unsaved Edits");
inline const QString kUnsavedEditsText =
    QStringLiteral("Some edits have not been saved.\r\nSave them before closing?");

// Closing the main window by its close box (or the window manager): when the transaction holds
// edits not yet saved (a value still open in a grid cell counts), asks whether to save them.
// Yes saves as "Save Edits" does, No lets them go, Cancel keeps the window open. Returns true
// when the window may close: nothing was pending, the edits were saved, or the user let them go.
// A save the server refused keeps the window open with the edits.
//
// Text typed into a box or a cell that its list refuses is named in that question instead
// (unsavedWithRefusedText): Yes then gives that text up and saves the others, Cancel goes back
// to it, the text still there to be corrected.
bool mayCloseWithPendingEdits(data::Transaction& transaction, const StatusText& status, const RowPlace& place = {});
QString unsavedWithRefusedText(const QList<RefusedText>& refused);

// Closes the program's windows other than `main` (tool windows, report previews), as the end of
// the program would. False when one refuses to close (an edit it cannot store, a report still
// being laid out): it has said why, and the main window must stay too, for a program that went on
// with that window alone could never be ended from it. A window that hides instead counts as
// closed.
bool closeOtherWindows(const QWidget& main);

// The program ends with its main window, which has closed: the first moment after that when no
// window of the program is shown any more (a report still being laid out when the main window
// went closes after it), the application is asked to quit. The platform alone would not: it
// counts only windows without an owner, and the main window owns every window of the program.
void endWithTheLastWindow(QWidget& main);

// The program is asked to end from outside (a desktop log-out, SIGTERM): what can be saved is
// saved (saveWhatPosts), and no box waits for an answer nobody is there to give (each is
// answered as its Cancel, else its first button). Returns the edits that could not be saved, one
// line each, to be told at the next start; empty when nothing is left unsaved.
QStringList saveBeforeStop(data::Transaction& transaction, const RowPlace& place = {},
                           const CarriedRowPlace& rowsPlace = {});

}  // namespace quarvo::workspace
