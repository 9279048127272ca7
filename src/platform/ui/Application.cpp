#include "platform/ui/Application.h"

#include "platform/ui/Asker.h"
#include "platform/ui/OneLineText.h"
#include "platform/ui/WhenIdle.h"

#include <QLineEdit>

namespace quarvo::ui {

namespace {
Application::ExceptionHandler& currentHandler()
{
    static Application::ExceptionHandler handler;
    return handler;
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Every one-line box of the program, once, before it is first shown.
    if (event->type() == QEvent::Polish)
        if (auto* box = qobject_cast<QLineEdit*>(receiver))
            keepOnOneLine(*box);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::FocusAboutToChange: handleExceptionLater(std::current_exception(), receiver); break;
        default: handleException(std::current_exception()); break;
        }
        return false;
    }
}

Application::ExceptionHandler Application::setExceptionHandler(ExceptionHandler handler)
{
    ExceptionHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

bool Application::hasExceptionHandler()
{
    return static_cast<bool>(currentHandler());
}

void Application::handleException(std::exception_ptr error)
{
    if (currentHandler()) {
        // A copy, so that a handler may replace itself while it runs.
        ExceptionHandler handler = currentHandler();
        handler(error);
    } else {
        showExceptionText(error);
    }
}

void Application::handleExceptionLater(std::exception_ptr error, QObject* near)
{
    whenIdleNear(qobject_cast<QWidget*>(near), [error] { handleException(error); });
}

QString exceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

void showExceptionText(std::exception_ptr error)
{
    ask(BoxType::Error, QString(), exceptionText(error), {StdButton::Ok});
}

namespace {
QString& titleValue()
{
    static QString title;
    return title;
}
}  // namespace

QString applicationTitle()
{
    return titleValue().isEmpty() ? QApplication::applicationDisplayName() : titleValue();
}

void setApplicationTitle(const QString& title)
{
    titleValue() = title;
}

}  // namespace quarvo::ui
