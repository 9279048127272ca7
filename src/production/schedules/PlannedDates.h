#pragma once

#include <QString>

namespace quarvo::production {

// Why the planned dates typed into the schedule wizard cannot be taken, in words for the label
// beside each box, empty where the date can be: no date typed, one not typed whole, a day the
// month does not have, or a completion before the start. While either says something the
// wizard's OK and Finish wait, and the words say so.
struct PlannedDateFaults {
    QString start;
    QString completion;
    bool any() const { return !start.isEmpty() || !completion.isEmpty(); }
};
PlannedDateFaults plannedDateFaults(const QString& startText, const QString& completionText);

}  // namespace quarvo::production
