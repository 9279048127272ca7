#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace quarvo::data {
class LiveQuery;
}

// Dataset steps the production windows share.
namespace quarvo::production {

// Reads `list` again and puts it back on the row whose `keyColumn` holds `key`. False when
// that row is no longer in the list (another user has taken it off).
bool reloadKeeping(data::LiveQuery& list, const QString& keyColumn, const QVariant& key);

// Moves `list` to the first row whose `column` equals `text`; failing that, to the first row
// whose `column` starts with it (the nearest match). False, without moving, when neither is found
// or the list is closed.
bool locateNearest(data::LiveQuery& list, const QString& column, const QString& text);

// Closes `lists` in their order with their display suspended, runs `between`, opens them again
// in the same order, resumes their display.
void closeAndReopen(const QList<data::LiveQuery*>& lists, const std::function<void()>& between);

// Refreshes each of `lists` that is open.
void refreshOpen(const QList<data::LiveQuery*>& lists);

}  // namespace quarvo::production
