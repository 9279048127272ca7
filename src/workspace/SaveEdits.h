#pragma once

#include <QString>

#include <functional>

class QTimer;

namespace quarvo::data {
class Transaction;
}

namespace quarvo::workspace {

// Writes the single-line status text ("" clears it).
using StatusText = std::function<void(const QString&)>;

// "Save Edits": shows "Saving all edits..." with the busy cursor, posts the pending edits of
// the transaction's datasets, commits it and brings its open datasets up to date, each back on
// the row it was on (the rows they wrote and their current rows are read again, the other
// fetched rows kept, so the cost does not grow with the rows fetched; see
// Transaction::commitKeepingRows). A refusal by the server shows "Caught exception at save point" and returns false,
// the edits left pending: a conflict with another user is explained first, and a post the
// user abandoned in the update-error box is reported the same way. Any other error is passed on. The cursor and the status text are restored in every case.
bool saveEdits(data::Transaction& transaction, const StatusText& status);

// "Cancel Updates": rolls the transaction back (pending edits are dropped) with the busy
// cursor, and brings its open datasets back to the committed values on their rows where those
// rows still exist (as Save Edits does; a dataset that inserted or deleted rows reads all again).
void cancelUpdates(data::Transaction& transaction);

// Sets up the autosave timer: every `minutes` minutes while `use` is on; off when `use` is off
// or the interval is not positive (a zero interval would save without pause).
void configureAutoSave(QTimer& timer, bool use, int minutes);

}  // namespace quarvo::workspace
