/*
 * Turns group summary rows into pie data. readGroupTotals walks the query, pieSlices keeps
 * positive totals and folds small shares into "Other", and leftOutNote names the negative groups
 * the pie drops.
 */
#include "production/analysis/GroupSlices.h"

#include "platform/data/ControlsOff.h"
#include "platform/data/LiveQuery.h"

#include <QLocale>
#include <QStringList>

namespace quarvo::production {

QList<GroupTotal> pieSlices(const QList<GroupTotal>& totals)
{
    // whole counts positive totals only, so negative groups do not shrink the shares.
    double whole = 0;
    for (const GroupTotal& t : totals)
        if (t.total > 0)
            whole += t.total;
    QList<GroupTotal> slices;
    double other = 0;
    for (const GroupTotal& t : totals) {
        if (t.total <= 0)
            continue;
        // With totals 50, 48 and 2, whole is 100; 2/100 = 0.02 is below 0.03, so it goes into
        // Other 2. A total of exactly 0 joins neither list.
        if (t.total / whole < kOtherShare)
            other += t.total;
        else
            slices.append(t);
    }
    if (other > 0)
        slices.append({QStringLiteral("Other"), other});
    return slices;
}

QString leftOutNote(const QList<GroupTotal>& totals)
{
    const QLocale english(QLocale::English);
    QStringList groups;
    double sum = 0;
    for (const GroupTotal& t : totals) {
        if (t.total >= 0)
            continue;
        groups << t.group + QLatin1Char(' ') + english.toString(t.total, 'f', 2);
        sum += t.total;
    }
    if (groups.isEmpty())
        return {};
    QString note = QStringLiteral("Not in the chart (negative totals): ") + groups.join(QStringLiteral(", "));
    // For example, groups A at -12.5 and B at -3 give "...: A -12.50, B -3.00; together -15.50".
    if (groups.size() > 1)
        note += QStringLiteral("; together ") + english.toString(sum, 'f', 2);
    return note;
}

QList<GroupTotal> readGroupTotals(data::LiveQuery& summary, const QString& groupColumn)
{
    if (!summary.isOpen())
        summary.open();
    QList<GroupTotal> totals;
    // Held for the whole walk and released after the last row.
    data::ControlsOff held(summary);
    summary.first();
    while (!summary.eof()) {
        totals.append({summary.value(groupColumn).toString().trimmed(), summary.value(QStringLiteral("TOTAL")).toDouble()});
        summary.next();
    }
    held.release();
    return totals;
}

}  // namespace quarvo::production
