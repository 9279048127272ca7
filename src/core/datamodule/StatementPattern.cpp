/*
 * Builds the UPDATE, INSERT and DELETE text for a live query from a TableWrite. Each column's
 * value is either the named parameter of its bare name or SQL text taken from Constants under that
 * name. Every UPDATE and DELETE finds its row through the key's :OLD_ parameter, so the key itself
 * can be changed by an update.
 */
#include "core/datamodule/StatementPattern.h"

namespace quarvo::core {

namespace {

// Drops every double quote, so a quoted identifier "LENGTH" yields the parameter name LENGTH.
QString paramName(const QString& column)
{
    QString name = column;
    name.remove(QLatin1Char('"'));
    return name;
}

// Constants win over parameters: with {LENGTH: 0} the value is 0, otherwise :LENGTH.
QString valueFor(const QString& column, const Constants& constants)
{
    const auto it = constants.find(paramName(column));
    return it != constants.end() ? it.value() : QStringLiteral(":") + paramName(column);
}

}  // namespace

QString updateStatement(const TableWrite& t, const Constants& constants)
{
    QStringList sets;
    // The key leads the SET list. With table T, key ID and columns {A}, the result is UPDATE T SET
    // ID = :ID, A = :A WHERE ID = :OLD_ID.
    for (const QString& c : QStringList{t.key} + t.columns)
        sets << c + QStringLiteral(" = ") + valueFor(c, constants);
    if (!t.updateStamp.isEmpty())
        sets << t.updateStamp + QStringLiteral(" = 'NOW'");
    if (!t.activeFlag.isEmpty())
        sets << t.activeFlag + QStringLiteral(" = ") + valueFor(t.activeFlag, constants);
    for (const QString& c : t.trailing)
        sets << c + QStringLiteral(" = ") + valueFor(c, constants);
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%4")
        .arg(t.table, sets.join(QStringLiteral(", ")), t.key, paramName(t.key));
}

QString insertStatement(const TableWrite& t, const Constants& constants, const QStringList& leaveOut)
{
    QStringList names, values;
    for (const QString& c : QStringList{t.key} + t.columns) {
        // Matches the column text exactly, quotes included, and applies only to the key and
        // columns, never to the stamps, the flag or the trailing columns.
        if (leaveOut.contains(c))
            continue;
        names << c;
        values << valueFor(c, constants);
    }
    const QString now = QStringLiteral("'NOW'");
    if (!t.createStamp.isEmpty()) {
        names << t.createStamp;
        values << now;
    }
    if (!t.updateStamp.isEmpty()) {
        names << t.updateStamp;
        values << now;
    }
    if (!t.activeFlag.isEmpty()) {
        names << t.activeFlag;
        // Unlike the update, which binds the flag's parameter, an insert writes 'Y' unless
        // Constants supply other text.
        values << constants.value(t.activeFlag, QStringLiteral("'Y'"));
    }
    for (const QString& c : t.trailing) {
        names << c;
        values << valueFor(c, constants);
    }
    return QStringLiteral("INSERT INTO %1( %2) VALUES ( %3)")
        .arg(t.table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

QString deleteStatement(const TableWrite& t)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%3").arg(t.table, t.key, paramName(t.key));
}

}  // namespace quarvo::core
