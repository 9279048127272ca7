#include "production/analysis/GroupSlices.h"

#include "platform/data/LiveQuery.h"

namespace quarvo::production {

QList<GroupTotal> pieSlices(const QList<GroupTotal>& totals)
{
    double whole = 0;
    for (const GroupTotal& t : totals)
        if (t.total > 0)
            whole += t.total;
    QList<GroupTotal> slices;
    double other = 0;
    for (const GroupTotal& t : totals) {
        if (t.total <= 0)
            continue;
        if (t.total / whole < kOtherShare)
            other += t.total;
        else
            slices.append(t);
    }
    if (other > 0)
        slices.append({QStringLiteral("Other"), other});
    return slices;
}

QList<GroupTotal> readGroupTotals(data::LiveQuery& summary, const QString& groupColumn)
{
    if (!summary.isOpen())
        summary.open();
    QList<GroupTotal> totals;
    summary.disableControls();
    summary.first();
    while (!summary.eof()) {
        totals.append({summary.value(groupColumn).toString().trimmed(), summary.value(QStringLiteral("TOTAL")).toDouble()});
        summary.next();
    }
    summary.enableControls();
    return totals;
}

}  // namespace quarvo::production
