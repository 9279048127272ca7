#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace quarvo::core {

// One written column of an update or insert statement: its name as SQL writes it ("LENGTH"
// quoted where it must be) and, when the statement stores a constant, that constant's text.
struct WrittenColumn {
    QString name;
    QString constant;  // empty: the row's value, :NAME
    WrittenColumn(const char* column) : name(QString::fromLatin1(column)) {}
    WrittenColumn(const char* column, const char* value)
        : name(QString::fromLatin1(column)), constant(QString::fromLatin1(value)) {}
};

// The parameter that carries a column's value: ":NAME" (quotes of the name dropped).
QString paramOf(const QString& column);

// "UPDATE T SET K = :K, c1 = :c1, ... WHERE K = :OLD_K": the key first, then the columns in
// order (each the row's value or its constant).
QString updateStatement(const QString& table, const QString& key, const QVector<WrittenColumn>& columns);
// "INSERT INTO T( K, c1, ...) VALUES ( :K, :c1, ...)".
QString insertStatement(const QString& table, const QString& key, const QVector<WrittenColumn>& columns);
// "DELETE FROM T WHERE K = :OLD_K".
QString deleteStatement(const QString& table, const QString& key);

// The three statements of a table with bookkeeping columns: the update ends with
// "updateStamp = 'NOW', activeFlag = :activeFlag" (or the given active constant), the insert
// with the two stamps 'NOW' and the active flag 'Y'.
struct BookkeepingColumns {
    QString createStamp;
    QString updateStamp;
    QString activeFlag;
    QString updateActiveConstant;  // empty: the row's value
};
QString patternUpdate(const QString& table, const QString& key, QVector<WrittenColumn> columns,
                      const BookkeepingColumns& bookkeeping);
QString patternInsert(const QString& table, const QString& key, QVector<WrittenColumn> columns,
                      const BookkeepingColumns& bookkeeping);

}  // namespace quarvo::core
