#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace quarvo::core {

// What a live query writes into its table: the key, the written columns in order and the
// table's bookkeeping columns (any of them may be empty: a table without them). Quoted
// identifiers ("LENGTH") keep their quotes in the column list; their parameter is the bare
// name (:LENGTH).
struct TableWrite {
    QString table;
    QString key;
    QStringList columns;
    QString createStamp = {};
    QString updateStamp = {};
    QString activeFlag = {};
    // Written after the active flag (the block lists write LOGACTIVE there).
    QStringList trailing = {};
};

// SQL text that stands in place of a column's parameter, by bare column name.
using Constants = QMap<QString, QString>;

// UPDATE {T} SET {K} = :{K}, {c} = :{c}, ..., {update stamp} = 'NOW', {active} = :{active}
// WHERE {K} = :OLD_{K}. Without an update stamp or active flag, those parts are left out.
QString updateStatement(const TableWrite& t, const Constants& constants = {});

// INSERT INTO {T}( {K}, {c}, ..., {create}, {update}, {active}) VALUES ( :{K}, :{c}, ...,
// 'NOW', 'NOW', 'Y'). `leaveOut` names written columns the insert does not write.
QString insertStatement(const TableWrite& t, const Constants& constants = {}, const QStringList& leaveOut = {});

// DELETE FROM {T} WHERE {K} = :OLD_{K}
QString deleteStatement(const TableWrite& t);

}  // namespace quarvo::core
