#pragma once

#include <QObject>

#include <functional>

namespace quarvo::ui {

// Runs `work` once control is back in the event loop, no pop-up (a menu, a drop-down list) is
// open and no modal window is up over the window of `context` (a widget; any modal window for
// another object), unless `context` is gone by then. For what must not run where it is asked
// for: a box with its own event loop shown from inside a focus change, an item view's commit or
// an event filter would run that loop under the code that called, a box over an open menu would
// close the menu under the code that opened it, and a box over another box would stack them.
void whenIdle(QObject* context, std::function<void()> work);
// The same for work that is not `near`'s own (it runs whatever becomes of `near`), with no modal
// window up over the window of `near`.
void whenIdleNear(QWidget* near, std::function<void()> work);

}  // namespace quarvo::ui
