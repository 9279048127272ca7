#pragma once

#include <QObject>

#include <functional>

namespace quarvo::ui {

// Runs `work` once control is back in the event loop and no pop-up (a menu, a drop-down list)
// is open, unless `context` is gone by then. For what must not run where it is asked for: a box
// with its own event loop shown from inside a focus change, an item view's commit or an event
// filter would run that loop under the code that called, and a box over an open menu would
// close the menu under the code that opened it.
void whenIdle(QObject* context, std::function<void()> work);

}  // namespace quarvo::ui
