#pragma once

#include <QString>
#include <QVariant>

#include "production/common/MainHooks.h"
#include "production/common/WindowTransaction.h"

namespace quarvo::data { class LiveQuery; }


namespace quarvo::production {

// The two stages of a picking slip's "Submit": the first records that the move was asked for,
// the second that the yard has done it.
enum class SlipStage { None, Request, Completion };

// The stage one press performs, from the slip's flags as the window shows them.
SlipStage slipStageOf(const QVariant& requested, const QVariant& status);

// The questions and messages of the submission, as the user sees them.
extern const QString kSlipRequestQuestion;
extern const QString kSlipCompletionQuestion;
extern const QString kSlipNoDestinationMessage;

enum class SlipOutcome {
    Done,           // committed
    Conflict,       // another operator got there first, or a statement failed: rolled back,
                    // and the conflict message was shown
    NoDestination,  // completion refused with a warning before anything was written
    Cancelled,      // the user said no: nothing written, nothing saved
};

// Runs one stage of slip `slip` in the window's own transaction, committing it whole or
// rolling it back whole. The stage's first write is a conditional update of the slip's flags
// that must change exactly one row, so a slip already moved on by someone else is refused
// instead of being submitted twice. Completion needs the slip's destination, read in the
// same transaction.
SlipOutcome submitSlipStage(WindowTransaction& window, qlonglong slip, SlipStage stage);

// "Submit" for the slip current in `slips` (the data module's slip list): chooses the stage
// from the flags shown, refuses a completion without a destination, asks, saves the edits so
// that the slip's lines are committed, runs the stage and saves the edits again (which reloads
// the slip list). A cancelled question stops everything.
SlipOutcome submitCurrentSlip(data::LiveQuery& slips, WindowTransaction& window, const MainHooks& main);

}  // namespace quarvo::production
