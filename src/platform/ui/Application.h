#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace quarvo::ui {

// The application object. Any exception that escapes an event handler is handed to one
// replaceable application-wide handler instead of ending the program: the handlers catch their
// own (see handlerFailed), and one that reaches notify() is written to the log as having
// crossed the widget library's frames. Every one-line box keeps its text on one line (see
// keepOnOneLine).
class Application : public QApplication {
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(std::exception_ptr)>;

    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Replaces the handler; returns the previous one. An empty handler restores the default,
    // which shows the exception's text in an error box.
    static ExceptionHandler setExceptionHandler(ExceptionHandler handler);
    static bool hasExceptionHandler();

    // Passes an exception to the handler in force (also usable outside notify()).
    static void handleException(std::exception_ptr error);
    // The same once control is back in the event loop with no pop-up open and no modal window
    // up over the window of `near` (see whenIdle): for failures met inside an event handler, a
    // focus change, an item view's commit or an event filter.
    static void handleExceptionLater(std::exception_ptr error, QObject* near = nullptr);

    // Whether a focus change is being delivered: a widget is handling the focus leaving it,
    // coming to it or about to change. What runs inside it shows no box and moves no focus.
    static bool inFocusChange();
};

// The program's title, shown by the boxes and dialogs that have no caption of their own
// (the application's name until set). Unlike the platform's display name it is not added to
// the captions of the program's other windows.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// The default handler: an error box with the exception's text.
void showExceptionText(std::exception_ptr error);

// The text of an exception: what() for standard exceptions, a fixed text otherwise.
QString exceptionText(std::exception_ptr error);

}  // namespace quarvo::ui
