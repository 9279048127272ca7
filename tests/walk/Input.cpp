/*
 * Feeds synthetic input to widgets: click() and key() inject mouse and key events through the
 * window handle, type() turns text into one key() per character, and drop() sends drag events
 * straight to a widget. Each watches its target through a QPointer, since delivering an event can
 * delete the window, and stops once it is gone. eventTime is the clock shared by all mouse events.
 */
#include "Input.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace quarvo::walk {

namespace {

// Event times: far apart between clicks, close within a double click.
int eventTime = 1000;

QWindow* windowOf(QWidget* widget)
{
    QWidget* top = widget ? widget->window() : nullptr;
    return top ? top->windowHandle() : nullptr;
}

}  // namespace

void click(QWidget* widget, QPoint pos, Qt::MouseButton button, bool twice, Qt::KeyboardModifiers modifiers)
{
    // Without a native window nothing is sent; the guard turns null if a delivered event deletes
    // the window.
    QPointer<QWindow> window = windowOf(widget);
    if (!window)
        return;
    const QPointF local = widget->mapTo(widget->window(), pos);
    const QPointF global = window->mapToGlobal(local.toPoint());
    // The 2000 ms jump keeps this click from pairing with the one before into a double click,
    // while the 20 ms steps keep the two presses of twice within one.
    eventTime += 2000;
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, modifiers, eventTime);
    for (int i = 0; i < (twice ? 2 : 1) && window; ++i) {
        eventTime += 20;
        qt_handleMouseEvent(window, local, global, button, button, QEvent::MouseButtonPress, modifiers, eventTime);
        if (!window)
            return;
        eventTime += 20;
        qt_handleMouseEvent(window, local, global, Qt::NoButton, button, QEvent::MouseButtonRelease, modifiers,
                            eventTime);
    }
}

void key(QWidget* window, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QPointer<QWindow> handle = windowOf(window);
    if (!handle)
        return;
    qt_handleKeyEvent(handle, QEvent::KeyPress, key, modifiers, text);
    if (handle)
        qt_handleKeyEvent(handle, QEvent::KeyRelease, key, modifiers, text);
}

void type(QWidget* window, const QString& text)
{
    QPointer<QWidget> target = window;
    for (const QChar c : text) {
        if (!target)
            return;
        // For 'b' this gives 0x42, Qt::Key_B, with no Shift; for 'é' the code is Key_unknown and
        // only the text carries it.
        const ushort u = c.toUpper().unicode();
        // Printable ASCII keys have their character's upper-case code; others come as text only.
        const int code = (u >= 0x20 && u < 0x7f) ? int(u) : int(Qt::Key_unknown);
        const Qt::KeyboardModifiers shift = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        key(target, code, shift, QString(c));
    }
}

bool drop(QWidget* widget, QPoint pos, QMimeData* data)
{
    // The events only borrow data; it is deleted on every return.
    std::unique_ptr<QMimeData> owned(data);
    QPointer<QWidget> target = widget;
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    bool taken = enter.isAccepted();
    // The enter and the move must both be accepted before the drop is sent; otherwise a leave ends
    // the drag.
    if (taken && target) {
        QDragMoveEvent move(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
        move.setDropAction(enter.dropAction());
        QCoreApplication::sendEvent(target, &move);
        taken = move.isAccepted();
    }
    if (taken && target) {
        QDropEvent dropped(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
        dropped.setDropAction(Qt::CopyAction);
        QCoreApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }
    if (target) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(target, &leave);
    }
    return false;
}

}  // namespace quarvo::walk
