#include "platform/ui/WhenIdle.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quarvo::ui {

namespace {

// How long to wait again while a pop-up or another modal window is up.
constexpr int kPollMs = 50;

// Whether a pop-up is open, or a modal window other than the window of `near` (any, without it).
bool busy(const QWidget* near)
{
    if (QApplication::activePopupWidget())
        return true;
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && (!near || modal != near->window());
}

void runWhenIdle(QObject* context, QPointer<QWidget> near, std::function<void()> work, int delay)
{
    QTimer::singleShot(delay, context, [context, near, work = std::move(work)]() mutable {
        if (busy(near.data())) {
            runWhenIdle(context, near, std::move(work), kPollMs);
            return;
        }
        // Run from the event loop, between events: a failure is told here, and goes no further
        // (through the timer's delivery, out of the library's frames).
        try {
            work();
        } catch (...) {
            Application::handleException(std::current_exception());
        }
    });
}

}  // namespace

void whenIdle(QObject* context, std::function<void()> work)
{
    runWhenIdle(context, qobject_cast<QWidget*>(context), std::move(work), 0);
}

void whenIdleNear(QWidget* near, std::function<void()> work)
{
    runWhenIdle(QCoreApplication::instance(), near, std::move(work), 0);
}

}  // namespace quarvo::ui
