/*
 * Keeps rows as QVariantLists with one value per field, in field order. Every value written by
 * append or setValue passes through converted(), so stored values are of the field's type or null.
 * Reads through value() give null for any row or field out of range, while setValue throws. sort
 * turns field names into indices before any row moves, so an unknown name fails with the table
 * untouched.
 */
#include "platform/memtable/MemTable.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace quarvo::memtable {

MemTable::MemTable(QVector<Field> fields) : fields_(std::move(fields)) {}

// This is a linear scan. With duplicate names the first one wins, and -1 means no field has that
// name.
int MemTable::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant MemTable::converted(int field, const QVariant& value) const
{
    // Null stays null for every type.
    if (value.isNull())
        return {};
    const Field& f = fields_[field];
    switch (f.type) {
    case FieldType::Text: {
        QString text = value.toString();
        // A size of 3 turns "Smith" into "Smi".
        if (f.size > 0 && text.size() > f.size)
            text.truncate(f.size);
        return text;
    }
    case FieldType::Integer: {
        bool ok = false;
        // Numbers are parsed from text: " 42 " gives 42, while "4.5" or "" gives null.
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case FieldType::Float: {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case FieldType::DateTime: {
        if (value.canConvert<QDateTime>() && value.toDateTime().isValid())
            return value.toDateTime();
        return {};
    }
    }
    // Reached only for a type value outside the enum.
    return {};
}

int MemTable::append(const QVariantList& values)
{
    QVariantList row;
    row.reserve(fields_.size());
    for (int i = 0; i < fields_.size(); ++i)
        row.append(converted(i, values.value(i)));
    rows_.append(std::move(row));
    return int(rows_.size()) - 1;
}

QVariant MemTable::value(int row, int field) const
{
    if (row < 0 || row >= rows_.size() || field < 0 || field >= fields_.size())
        return {};
    return rows_[row][field];
}

QVariant MemTable::value(int row, const QString& field) const
{
    return value(row, fieldIndex(field));
}

void MemTable::setValue(int row, const QString& field, const QVariant& value)
{
    const int f = fieldIndex(field);
    // Unlike value(), which returns null, a bad row or field here throws.
    if (row < 0 || row >= rows_.size() || f < 0)
        throw std::out_of_range(("No row " + QString::number(row) + " or field " + field).toStdString());
    rows_[row][f] = converted(f, value);
}

void MemTable::removeRow(int row)
{
    // A position out of range is ignored.
    if (row >= 0 && row < rows_.size())
        rows_.removeAt(row);
}

QVector<MemTable::SortKey> MemTable::keys(const QString& fieldList, bool caseInsensitive)
{
    QVector<SortKey> list;
    // Empty pieces are skipped and names are trimmed, so "LastName; UserName" gives two keys.
    for (const QString& name : fieldList.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        list.append({name.trimmed(), false, caseInsensitive});
    return list;
}

void MemTable::sort(const QVector<SortKey>& sortKeys)
{
    struct Key {
        int field;
        bool descending;
        bool caseInsensitive;
    };
    QVector<Key> resolved;
    for (const SortKey& k : sortKeys) {
        const int f = fieldIndex(k.field);
        if (f < 0)
            throw std::invalid_argument(("No field " + k.field + " to sort on").toStdString());
        resolved.append({f, k.descending, k.caseInsensitive});
    }
    const auto compare = [this](const Key& k, const QVariant& a, const QVariant& b) {
        if (a.isNull() || b.isNull())
            return int(b.isNull()) - int(a.isNull());
        if (fields_[k.field].type == FieldType::Text)
            return a.toString().compare(b.toString(), k.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        const QPartialOrdering order = QVariant::compare(a, b);
        // Values that cannot be ordered count as equal, so the next key decides.
        return order == QPartialOrdering::Less ? -1 : order == QPartialOrdering::Greater ? 1 : 0;
    };
    // The first key on which two rows differ decides their order, and stable_sort keeps equal rows
    // as they were.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const QVariantList& a, const QVariantList& b) {
        for (const Key& k : resolved) {
            int c = compare(k, a[k.field], b[k.field]);
            if (k.descending)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });
}

void MemTable::loadLines(const QString& text, QChar separator)
{
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // The '\r' is stripped before the emptiness test, so a line holding only "\r" is skipped
        // too.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        QVariantList values;
        for (QStringView part : line.split(separator))
            values.append(part.toString());
        while (values.size() < fields_.size())
            values.append(QString());
        append(values);
    }
}

void MemTable::loadFile(const QString& fileName, QChar separator)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Cannot read " + fileName + ": " + file.errorString()).toStdString());
    // The whole file is read at once.
    loadLines(QString::fromLatin1(file.readAll()), separator);
}

}  // namespace quarvo::memtable
