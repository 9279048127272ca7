/*
 * Copies chosen columns one row down in a LiveQuery. The values are read first, the query then
 * moves to the next row, and the blank check on that row decides whether the values are written.
 */
#include "platform/dataui/CopyDown.h"

#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"

namespace quarvo::dataui {

QVariantList rowValues(const data::LiveQuery& query, const QStringList& columns)
{
    QVariantList values;
    // Values come in the order of columns, so values[i] pairs with columns[i] in copyDown.
    for (const QString& c : columns)
        values << query.value(c);
    return values;
}

bool columnsBlank(const data::LiveQuery& query, const QStringList& columns)
{
    for (const QString& c : columns) {
        const QVariant v = query.value(c);
        if (v.isNull())
            continue;
        bool numeric = false;
        const double number = v.toDouble(&numeric);
        // A value that converts to a number is judged by that number, so the text "0" also counts
        // as blank.
        if (numeric ? number != 0 : !v.toString().trimmed().isEmpty())
            return false;
    }
    return true;
}

CopyDownResult copyDown(data::LiveQuery& query, const QStringList& columns, const QStringList& mustBeBlank)
{
    // Read before next(), because value() reads the current row.
    const QVariantList values = rowValues(query, columns);
    const int from = query.currentRow();
    query.next();
    // On the last row next() either leaves the row unchanged or sets eof; either case means there
    // is no row below.
    if (query.currentRow() == from || query.eof())
        return CopyDownResult::NoNextRow;
    if (!columnsBlank(query, mustBeBlank))
        return CopyDownResult::NextRowNotEmpty;
    for (int i = 0; i < columns.size(); ++i)
        query.setValue(columns[i], values[i]);
    return CopyDownResult::Written;
}

}  // namespace quarvo::dataui
