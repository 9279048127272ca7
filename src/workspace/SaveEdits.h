#pragma once

#include "workspace/CarriedEdits.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QTimer;

namespace quarvo::data {
class LiveQuery;
class Transaction;
}

namespace quarvo::workspace {

// Writes the single-line status text ("" clears it).
using StatusText = std::function<void(const QString&)>;
// Where the user finds a dataset's current row ("Inventory, blocks, row 8 (No 0108)"); empty
// when no list shows it.
using RowPlace = std::function<QString(const data::LiveQuery&)>;

// "Save Edits": shows "Saving all edits..." with the busy cursor, posts the pending edits of
// the transaction's datasets, commits it and brings its open datasets up to date, each back on
// the row it was on (the rows they wrote and their current rows are read again, the other
// fetched rows kept, so the cost does not grow with the rows fetched; see
// Transaction::commitKeepingRows). A refusal by the server shows "Caught exception at save point" and returns false,
// the edits left pending: a conflict with another user is explained first, and a post the
// user abandoned in the update-error box is reported the same way. Any other error is passed on. The cursor and the status text are restored in every case.
//
// A value the program refuses (a required value left blank, a text too long) is named with its
// place before that box: which work area, list and row, and why, so that the user can go there
// and correct it; `place` finds the place.
//
// With `quietNote` (the autosave tick, which nobody asked for) a value the program refuses shows
// no box, neither the refusal of a box holding refused text nor the two above: the save is
// skipped, the edits stay pending, the focus stays where the user was typing and *quietNote says
// what was refused and where. Any other failure is handled as by the command.
bool saveEdits(data::Transaction& transaction, const StatusText& status, const RowPlace& place = {},
               QString* quietNote = nullptr);

// Text typed into a control (a box, a grid's cell) that its list refuses, as the user knows it.
struct RefusedText {
    QString place;                // work area or window, list and row: "Inventory, blocks, row 13 (No 0113)"
    QString caption;              // the control's caption, or the grid column's title
    std::optional<QString> text;  // as typed; none when the control no longer shows it
    QString reason;               // why it is refused
};

// One line naming it: 'Inventory, blocks, row 13 (No 0113): Overall Dimensions "12,5" (why)'.
QString describe(const RefusedText& refused);

// Writes into their rows what the controls over the transaction's lists hold and have not
// written yet (text kept in a box after its refusal, a grid's open cell), control by control and
// without a box: returns the texts refused, each control keeping its text. With `dropRefused`
// each of those gives its text up instead (it shows its row's value again), so that the row's
// other values can be posted without it.
QList<RefusedText> takeTypedTexts(data::Transaction& transaction, const RowPlace& place, bool dropRefused);

// Saves with nobody there to correct what is refused (the program asked to stop): every edit
// that can be stored is stored, and each one that cannot is returned in one line saying where it
// was made, what it was and why it was not stored. Refused text in a control is given up and the
// rest of its row posted; a row the program or the server refuses to post is given up and named
// with its values; a commit that fails names every edit it held. A transaction whose connection
// was lost names the edits it kept for the next one. Shows no box; the update-error box does not
// come up either (a refused write is named instead).
QStringList saveWhatPosts(data::Transaction& transaction, const RowPlace& place, const CarriedRowPlace& rowsPlace);

// "Cancel Updates": rolls the transaction back (pending edits are dropped) with the busy
// cursor, and brings its open datasets back to the committed values on their rows where those
// rows still exist (as Save Edits does; a dataset that inserted or deleted rows reads all again).
void cancelUpdates(data::Transaction& transaction);

// Sets up the autosave timer: every `minutes` minutes while `use` is on; off when `use` is off
// or the interval is not positive (a zero interval would save without pause).
void configureAutoSave(QTimer& timer, bool use, int minutes);

// Runs `save` on the ticks of the autosave timer, never under a box or a modal window the user
// has before him (a save could put a box of its own over it, and change what it shows): a tick
// that comes then is held and run once they are gone, once for any number of held ticks. A tick
// while a call waits for the server is left to the next tick: the server is not answering now.
void runAutoSaveTicks(QTimer& timer, const std::function<void()>& save);

}  // namespace quarvo::workspace
