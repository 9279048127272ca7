#pragma once

#include <QDateTime>
#include <QString>

namespace quarvo::core {
class TdmLocalStore;
}
namespace quarvo::data {
class LiveQuery;
}

namespace quarvo::production {

// What the schedule wizard gathered.
struct NewSchedule {
    bool estimateConversion = false;  // the current estimate becomes the schedule
    QString title;
    bool stoneCostIncluded = false;   // "Stone cost to be included:"
    bool programStone = false;        // "Program Stone to be used:"
    QDateTime plannedStart;
    QDateTime plannedCompletion;
};

// Writes a new schedule for the data module's current project and work order, in the default
// transaction (kept by "Save Edits"). The stone type is the current row of `stoneTypes` (none
// when it is closed or empty). With a conversion every item of the current estimate becomes a
// schedule item and the estimate is marked converted. Nothing is validated: an empty title or
// a missing work order is stored as it is. When any step fails, every row written so far is
// taken back before the error goes on, so that no half-converted estimate waits to be saved.
// The data module's schedule totals then count the new schedule's items.
void CompleteWizard(core::TdmLocalStore& store, data::LiveQuery* stoneTypes, const NewSchedule& schedule);

}  // namespace quarvo::production
