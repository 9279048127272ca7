#include "platform/ui/Application.h"

#include "platform/ui/Asker.h"
#include "platform/ui/HandlerFailure.h"
#include "platform/ui/OneLineText.h"
#include "platform/ui/WhenIdle.h"

#include <QDebug>
#include <QLineEdit>
#include <QMetaEnum>

#include <algorithm>

namespace quarvo::ui {

namespace {
Application::ExceptionHandler& currentHandler()
{
    static Application::ExceptionHandler handler;
    return handler;
}

// How many focus events are being delivered, one inside another.
int focusEventsDelivered = 0;

bool isFocusEvent(QEvent::Type type)
{
    return type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::FocusAboutToChange;
}

// Counts a focus event while it is delivered.
class FocusEventDelivery {
public:
    explicit FocusEventDelivery(QEvent::Type type) : counted_(isFocusEvent(type))
    {
        if (counted_)
            ++focusEventsDelivered;
    }
    ~FocusEventDelivery()
    {
        if (counted_)
            --focusEventsDelivered;
    }
    FocusEventDelivery(const FocusEventDelivery&) = delete;
    FocusEventDelivery& operator=(const FocusEventDelivery&) = delete;

private:
    bool counted_;
};

// The receiver of an event, when it is a widget that still exists (its handler may have
// deleted it before throwing).
QWidget* livingWidget(const QObject* receiver)
{
    const QWidgetList widgets = QApplication::allWidgets();
    const auto found = std::find_if(widgets.cbegin(), widgets.cend(),
                                    [receiver](const QWidget* w) { return static_cast<const QObject*>(w) == receiver; });
    return found == widgets.cend() ? nullptr : *found;
}

// What the log says of an exception that reached Application::notify.
QString crossedLibraryText(const char* className, const QWidget* receiver, QEvent::Type eventType, const QString& what)
{
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(eventType);
    return QStringLiteral("An exception crossed the widget library's frames: %1%2 handling a %3 event: %4")
        .arg(QString::fromLatin1(className),
             receiver && !receiver->objectName().isEmpty() ? QStringLiteral(" \"%1\"").arg(receiver->objectName())
                                                           : QString(),
             type ? QString::fromLatin1(type) : QString::number(eventType), what);
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Every one-line box of the program, once, before it is first shown.
    if (event->type() == QEvent::Polish)
        if (auto* box = qobject_cast<QLineEdit*>(receiver))
            keepOnOneLine(*box);
    // Known before the event is handled: the handler may delete the receiver.
    const char* className = receiver ? receiver->metaObject()->className() : "no receiver";
    const QEvent::Type type = event->type();
    const FocusEventDelivery delivery(type);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The last resort: the program's handlers catch their own failures (handlerFailed), so
        // this one came through the library's frames, which were left without their cleanups.
        // Said in the log, so that the handler it left is found and mended.
        QWidget* near = livingWidget(receiver);
        qWarning().noquote() << crossedLibraryText(className, near, type, exceptionText(std::current_exception()));
        handlerFailed(near);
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

bool Application::inFocusChange()
{
    return focusEventsDelivered > 0;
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
