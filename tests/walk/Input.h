#pragma once

#include <QPoint>
#include <QString>

class QMimeData;
class QWidget;

namespace quarvo::walk {

// The user's hand: mouse and keys arrive as the window system hands them to Qt (routed to the
// widget under the pointer or with the focus, refused by windows a modal box blocks, and with
// shortcuts), and return as soon as Qt has delivered them: no event loop is turned here, so a
// modal box a click opens runs its own loop until a later step answers it.

// The pointer goes to `pos` of `widget`, and the button is pressed and released there (twice,
// close together: a double click).
void click(QWidget* widget, QPoint pos, Qt::MouseButton button, bool twice = false,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A key pressed and released in `window`, to that window's focus widget.
void key(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {});

// The text typed key by key into `window`.
void type(QWidget* window, const QString& text);

// `data` dragged in from another program and dropped at `pos` of `widget`; returns whether
// the widget took it. The data is deleted.
bool drop(QWidget* widget, QPoint pos, QMimeData* data);

}  // namespace quarvo::walk
