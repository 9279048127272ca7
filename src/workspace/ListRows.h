#pragma once

#include <QList>
#include <QPointer>
#include <QString>

namespace quarvo::data {
class LiveQuery;
class Transaction;
}

namespace quarvo::workspace {

// The row an open list is on, by its key.
struct ListRow {
    QPointer<data::LiveQuery> list;
    QString bookmark;
};

// The rows the open lists of the transactions are on, masters before their details (the order
// they joined their transaction). Lookups follow their key source and are left out.
QList<ListRow> listRows(const QList<data::Transaction*>& transactions);

// Puts each list still open back on its row; a row no longer there leaves its list where it is.
void returnToRows(const QList<ListRow>& rows);

}  // namespace quarvo::workspace
