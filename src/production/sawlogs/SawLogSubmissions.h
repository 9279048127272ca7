#pragma once

#include "production/common/MainHooks.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace quarvo::core {
class TdmLocalStore;
}

namespace quarvo::production {

class WindowTransaction;

// The user's choices on the gang/wire saw-log window, read once when "Submit" is pressed.
struct GangSawLogChoices {
    int sawType = -1;               // 0 "Gang Saw", 1 "Wire Saw", -1 none chosen
    bool partBlockRemains = false;  // "Part Block Remains" (else "Full Block Used")
    bool tagReceived = false;       // "RFID Tag Retrieved"
};

// The user's choice on the bridge/wire saw-log window, read once when "Submit" is pressed.
struct BridgeSawLogChoices {
    int sawType = -1;  // 0 "Bridge Saw", 1 "Wire Saw", -1 none chosen
};

// What a submission came to.
enum class SubmitOutcome {
    Refused,    // a check failed and its box was shown; nothing written
    Stopped,    // the user declined a question that ends the submission; nothing written
    Declined,   // the user declined the final question; nothing written, the lists were reloaded
    Conflict,   // the writes could not be made (told as a conflict, or as the lost server); nothing written
    Submitted,  // everything written and committed
};

// Where a submission runs: the data module (its shared datasets and running totals), the
// window's own transaction on the shared connection, the main window's calls, today's date
// and the day of the month after which no submission is accepted.
struct SawLogContext {
    core::TdmLocalStore& dm;
    WindowTransaction& window;
    MainHooks main;
    QDate today = QDate::currentDate();
    int cutoffDay = 26;
};

// "Submit" of the gang/wire saw-log window for the block current in the data module's list of
// blocks on an open log: the checks and questions, then in the window's transaction the new
// slabs (one per log line), the stock-slab marks, the block's new state, one block
// transaction, one creation transaction per new slab and the emptied log, all or nothing.
SubmitOutcome submitGangSawLog(const SawLogContext& context, GangSawLogChoices choices);

// "Submit" of the bridge/wire saw-log window for the slab current in the data module's list of
// slabs on an open log: the new billets, the stock-billet marks, the slab's closed log, one
// slab transaction, one creation transaction per new billet and the emptied log.
SubmitOutcome submitBridgeSawLog(const SawLogContext& context, BridgeSawLogChoices choices);

// The writes of the two submissions, run inside the window transaction (WindowTransaction::submit)
// for block `blockInd` numbered `blockNo` (slab `slabInd` numbered `slabNo`). Each begins with a
// guarded update that takes the block (slab) off its log and throws SubmissionConflict when it
// is no longer on it, and throws it too when the log holds no line.
void writeGangSawLog(WindowTransaction& window, const QVariant& blockInd, const QString& blockNo,
                     const GangSawLogChoices& choices);
void writeBridgeSawLog(WindowTransaction& window, const QVariant& slabInd, const QString& slabNo,
                       const BridgeSawLogChoices& choices);

// The block number as the inventory list is searched after a gang/wire submission: its leading
// whole number ("1234" for "1234", "1234" for "1234A"); the text itself when it starts with none.
QString blockNumberForSearch(const QString& blockNo);

}  // namespace quarvo::production
