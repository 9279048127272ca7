#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

namespace quarvo::data {
class LiveQuery;
}

namespace quarvo::core {

// The lists a window other than the main window shows, read over the program's connection, and
// what the window does once they have been read again.
struct WindowLists {
    // In the order they open: a master before its details, a lookup after its key source.
    QList<data::LiveQuery*> lists;
    // Run once they are open again (totals, buttons, charts).
    std::function<void()> readAgain;
};

// A connection made anew (a connection test that passes) finds every list closed with the
// attachment it read from. The windows registered here are asked to read theirs again, so that
// none is left working on closed lists. A window stays registered until it is destroyed.
void followReconnects(QWidget* window, WindowLists lists);

// After the connection is made again: each registered window's closed lists open again in their
// order (a lookup on its key source's row) and its readAgain runs. A window whose lists cannot
// all be read has the failure handed to `failed` and is returned: it cannot be used as it is,
// and is to be closed once its unsaved edits have been named.
QList<QPointer<QWidget>> reopenWindowLists(const std::function<void(std::exception_ptr)>& failed);

// The caption of the registered window that shows `list` (empty when none does).
QString windowShowing(const data::LiveQuery& list);

}  // namespace quarvo::core
