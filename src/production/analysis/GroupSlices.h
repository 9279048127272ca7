#pragma once

#include <QList>
#include <QString>

namespace quarvo::data {
class LiveQuery;
}

namespace quarvo::production {

struct GroupTotal {
    QString group;
    double total = 0;
    bool operator==(const GroupTotal&) const = default;
};

// Share of the whole below which a slice joins "Other".
constexpr double kOtherShare = 0.03;

// The slices of a pie over group totals, in their order: groups with a total above 0 whose
// share is at least kOtherShare keep their own slice; the small ones are added up into one
// slice "Other" at the end (none when no group is that small).
QList<GroupTotal> pieSlices(const QList<GroupTotal>& totals);

// What the pie leaves out, as the chart's title tells it: the groups whose total is below 0
// (a pie has no negative slice) with their totals, and their sum when there are several.
// Empty when every group is shown.
QString leftOutNote(const QList<GroupTotal>& totals);

// Walks a group summary from its first row to its last: the group column and TOTAL of each row
// (a closed summary is opened first).
QList<GroupTotal> readGroupTotals(data::LiveQuery& summary, const QString& groupColumn);

}  // namespace quarvo::production
