/*
 * Shared helpers over LiveQuery lists. They re-read a list and keep its current row, move to an
 * exact or prefix match, close and reopen a group of lists with display held off, and refresh the
 * open lists of a group.
 */
#include "production/common/DatasetSteps.h"

#include "platform/data/ControlsOff.h"
#include "platform/data/LiveQuery.h"

#include <functional>

namespace quarvo::production {

bool reloadKeeping(data::LiveQuery& list, const QString& keyColumn, const QVariant& key)
{
    if (list.isOpen())
        list.refresh();
    else
        list.open();
    // When the re-read has left the list on the keyed row already, no search is needed.
    if (list.currentRow() >= 0 && list.value(keyColumn) == key)
        return true;
    return list.locate({keyColumn}, {key});
}

bool locateNearest(data::LiveQuery& list, const QString& column, const QString& text)
{
    if (!list.isOpen() || text.isEmpty())
        return false;
    // An exact match wins. Only on a miss are all rows fetched and scanned.
    if (list.locate({column}, {text}))
        return true;
    const int index = list.columnIndex(column);
    // A column the list does not have gives false.
    if (index < 0)
        return false;
    list.fetchAll();
    for (int row = 0; row < list.rowCount(); ++row)
        if (list.value(row, index).toString().startsWith(text, Qt::CaseInsensitive)) {
            list.moveTo(row);
            return true;
        }
    return false;
}

void closeAndReopen(const QList<data::LiveQuery*>& lists, const std::function<void()>& between)
{
    // Display stays held from before the first close until after the last open.
    data::ControlsOff held(lists);
    for (data::LiveQuery* list : lists)
        list->close();
    if (between)
        between();
    for (data::LiveQuery* list : lists)
        list->open();
    held.release();
}

void refreshOpen(const QList<data::LiveQuery*>& lists)
{
    for (data::LiveQuery* list : lists)
        if (list->isOpen())
            list->refresh();
}

}  // namespace quarvo::production
