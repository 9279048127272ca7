#include "platform/ui/HandlerFailure.h"

#include "platform/ui/Application.h"
#include "platform/ui/WhenIdle.h"

#include <QApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QStringList>
#include <QWidget>

namespace quarvo::ui {

namespace {
// The texts of the failures waiting to be told, or being told.
QStringList& waiting()
{
    static QStringList texts;
    return texts;
}
}  // namespace

void handlerFailed(const QObject* where, QEvent* event) noexcept
{
    handlerFailed(std::current_exception(), where, event);
}

void handlerFailed(std::exception_ptr error, const QObject* where, QEvent* event) noexcept
{
    if (event && event->type() != QEvent::Close)
        event->accept();
    // The same failure met again before it is told (every cell painted with a failing hook, every
    // repaint while its box is up) is told once.
    const QString text = exceptionText(error);
    if (waiting().contains(text))
        return;
    waiting() << text;
    whenIdleNear(qobject_cast<QWidget*>(const_cast<QObject*>(where)), [error, text] {
        const auto told = qScopeGuard([&text] { waiting().removeOne(text); });
        Application::handleException(error);
    });
}

}  // namespace quarvo::ui
