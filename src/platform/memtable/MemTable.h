#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace quarvo::memtable {

enum class FieldType { Text, Integer, Float, DateTime };

struct Field {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;  // texts: the most characters kept (0: no limit)
};

// A small table held in memory: typed fields, rows appended, changed and deleted (also while
// walking them), a stable sort on several fields, and a loader for comma-separated lines.
// Field names are matched without regard to case.
class MemTable {
public:
    MemTable() = default;
    explicit MemTable(QVector<Field> fields);

    const QVector<Field>& fields() const { return fields_; }
    int fieldIndex(const QString& name) const;
    int rowCount() const { return int(rows_.size()); }
    void clear() { rows_.clear(); }

    // Appends a row (values in field order, missing ones null); returns its position.
    int append(const QVariantList& values);
    QVariant value(int row, int field) const;
    QVariant value(int row, const QString& field) const;
    void setValue(int row, const QString& field, const QVariant& value);
    void removeRow(int row);

    // One sort key; a list of keys sorts by the first, then the next, ...
    struct SortKey {
        QString field;
        bool descending = false;
        bool caseInsensitive = false;
    };
    // Keys from a list such as "LastName; UserName" (all ascending).
    static QVector<SortKey> keys(const QString& fieldList, bool caseInsensitive = false);
    // A stable sort: rows that compare equal keep their order. Texts compare as texts, the
    // other types by value; null sorts first.
    void sort(const QVector<SortKey>& keys);

    // Appends one row per line of `text`: fields split at `separator` with no quoting, a line
    // shorter than the fields gets empty values, extra fields are dropped; empty lines are
    // skipped. Values are converted to the fields' types (a value that does not convert is
    // null).
    void loadLines(const QString& text, QChar separator = QLatin1Char(','));
    // The same from a file (Latin-1); throws std::runtime_error when it cannot be read.
    void loadFile(const QString& fileName, QChar separator = QLatin1Char(','));

private:
    QVariant converted(int field, const QVariant& value) const;

    QVector<Field> fields_;
    QVector<QVariantList> rows_;
};

}  // namespace quarvo::memtable
