#include "core/datamodule/StatementPattern.h"

namespace quarvo::core {

QString paramOf(const QString& column)
{
    QString name = column;
    name.remove(u'"');
    return u':' + name;
}

namespace {

QString valueOf(const WrittenColumn& column)
{
    return column.constant.isEmpty() ? paramOf(column.name) : column.constant;
}

WrittenColumn constantColumn(const QString& name, const QString& value)
{
    WrittenColumn column("");
    column.name = name;
    column.constant = value;
    return column;
}

}  // namespace

QString updateStatement(const QString& table, const QString& key, const QVector<WrittenColumn>& columns)
{
    QStringList sets{key + QStringLiteral(" = ") + paramOf(key)};
    for (const WrittenColumn& column : columns)
        sets << column.name + QStringLiteral(" = ") + valueOf(column);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%3").arg(table, sets.join(QStringLiteral(", ")), key);
}

QString insertStatement(const QString& table, const QString& key, const QVector<WrittenColumn>& columns)
{
    QStringList names{key};
    QStringList values{paramOf(key)};
    for (const WrittenColumn& column : columns) {
        names << column.name;
        values << valueOf(column);
    }
    return QStringLiteral("INSERT INTO %1( %2) VALUES ( %3)")
        .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

QString deleteStatement(const QString& table, const QString& key)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(table, key);
}

QString patternUpdate(const QString& table, const QString& key, QVector<WrittenColumn> columns,
                      const BookkeepingColumns& bookkeeping)
{
    // The constants of an insert do not apply to the update: it writes the row's values.
    for (WrittenColumn& column : columns)
        column.constant.clear();
    columns << constantColumn(bookkeeping.updateStamp, QStringLiteral("'NOW'"));
    WrittenColumn active = constantColumn(bookkeeping.activeFlag, bookkeeping.updateActiveConstant);
    columns << active;
    return updateStatement(table, key, columns);
}

QString patternInsert(const QString& table, const QString& key, QVector<WrittenColumn> columns,
                      const BookkeepingColumns& bookkeeping)
{
    columns << constantColumn(bookkeeping.createStamp, QStringLiteral("'NOW'"))
            << constantColumn(bookkeeping.updateStamp, QStringLiteral("'NOW'"))
            << constantColumn(bookkeeping.activeFlag, QStringLiteral("'Y'"));
    return insertStatement(table, key, columns);
}

}  // namespace quarvo::core
