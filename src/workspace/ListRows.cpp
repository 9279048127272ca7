/*
 * Records, as a bookmark, the row each open list of the given transactions is on, and later puts
 * those lists back on their rows.
 */
#include "workspace/ListRows.h"

#include "platform/data/LiveQuery.h"
#include "platform/data/Transaction.h"

namespace quarvo::workspace {

QList<ListRow> listRows(const QList<data::Transaction*>& transactions)
{
    QList<ListRow> rows;
    for (const data::Transaction* transaction : transactions)
        for (data::LiveQuery* query : transaction->datasets())
            if (query->isOpen() && !query->keySource())
                rows.append({query, query->bookmark()});
    return rows;
}

void returnToRows(const QList<ListRow>& rows)
{
    // Skips lists that were destroyed since, are closed, have no bookmark or are already on their
    // row.
    for (const ListRow& row : rows)
        if (row.list && row.list->isOpen() && !row.bookmark.isEmpty() && row.list->bookmark() != row.bookmark)
            row.list->gotoBookmark(row.bookmark);
}

}  // namespace quarvo::workspace
