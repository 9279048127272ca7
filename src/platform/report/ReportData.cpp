/*
 * Reads rows for a report from three sources: an in-memory table walked by position, an open live
 * query, and a cursor whose first() runs its select again. Every source answers value() through
 * the shared base: while a row is frozen, value() reads a captured copy keyed by upper-cased
 * column name, and otherwise it reads live through the source's readValue().
 */
#include "platform/report/ReportData.h"

#include "platform/data/Cursor.h"
#include "platform/data/LiveQuery.h"

namespace quarvo::report {

QVariant ReportData::value(const QString& column) const
{
    // A column that freeze() did not capture gives an invalid value, not the live one.
    if (frozen_)
        return frozenRow_.value(column.toUpper());
    return readValue(column);
}

void ReportData::freeze(const QStringList& wanted)
{
    frozenRow_.clear();
    // An empty list captures every column the source reports, so call this while the wanted row is
    // current.
    for (const QString& column : wanted.isEmpty() ? columns() : wanted)
        frozenRow_.insert(column.toUpper(), readValue(column));
    frozen_ = true;
}

MemoryData::MemoryData(QStringList columns, QVector<QVariantList> rows) : rows_(std::move(rows))
{
    // Stored upper-cased so readValue matches any casing of the asked name.
    for (const QString& column : columns)
        columns_.append(column.toUpper());
}

bool MemoryData::first()
{
    current_ = 0;
    return current_ < rows_.size();
}

bool MemoryData::seek(int row)
{
    if (row < 0 || row >= rows_.size())
        return false;
    current_ = row;
    return true;
}

bool MemoryData::next()
{
    // With 2 rows, next moves 0 to 1 (true) and then 1 to 2 (false); further calls stay at 2 and
    // keep returning false.
    if (current_ < rows_.size())
        ++current_;
    return current_ < rows_.size();
}

QVariant MemoryData::readValue(const QString& column) const
{
    const int index = columns_.indexOf(column.toUpper());
    // current_ is -1 before first() and equals the size once the walk has passed the end; both
    // cases give an invalid value, as does an unknown column.
    if (index < 0 || current_ < 0 || current_ >= rows_.size())
        return {};
    return rows_[current_].value(index);
}

bool LiveQueryData::first()
{
    if (!query_.isOpen())
        return false;
    query_.first();  // the list's first row, also when it is held from a row further down
    return query_.currentRow() >= 0;
}

bool LiveQueryData::next()
{
    return query_.moveTo(query_.currentRow() + 1);
}

QVariant LiveQueryData::readValue(const QString& column) const
{
    // Checks the column first, so an unknown name never reaches value().
    return query_.columnIndex(column) < 0 ? QVariant() : query_.value(column);
}

QStringList LiveQueryData::columns() const
{
    QStringList names;
    for (int i = 0; i < query_.columnCount(); ++i)
        names.append(query_.columnName(i));
    return names;
}

bool CursorData::first()
{
    return cursor_.open();
}

bool CursorData::next()
{
    return cursor_.next();
}

QVariant CursorData::readValue(const QString& column) const
{
    // Case-insensitive linear search; the first matching column wins.
    for (int i = 0; i < cursor_.columnCount(); ++i)
        if (cursor_.columnName(i).compare(column, Qt::CaseInsensitive) == 0)
            return cursor_.value(i);
    return {};
}

QStringList CursorData::columns() const
{
    QStringList names;
    for (int i = 0; i < cursor_.columnCount(); ++i)
        names.append(cursor_.columnName(i));
    return names;
}

}  // namespace quarvo::report
