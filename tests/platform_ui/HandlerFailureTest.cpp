// A handler that failed (see ui::handlerFailed) has its failure told once the event is over,
// once however often it met it meanwhile; the key it was given goes no further, and a window
// whose closing failed closes unless its handler had said otherwise.
#include "platform/ui/Application.h"
#include "platform/ui/HandlerFailure.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace quarvo::ui {
namespace {

class Told {
public:
    Told() : previous_(Application::setExceptionHandler([this](std::exception_ptr e) { texts << exceptionText(e); })) {}
    ~Told() { Application::setExceptionHandler(std::move(previous_)); }
    QStringList texts;

private:
    Application::ExceptionHandler previous_;
};

// A window with a box whose handlers fail as told.
class Failing : public QWidget {
public:
    bool failKeys = false;
    bool ignoreClose = false;
    int keysSeen = 0;  // keys that reached the window from the box

protected:
    void keyPressEvent(QKeyEvent* event) override { ++keysSeen, event->ignore(); }
    void closeEvent(QCloseEvent* event) override
    try {
        if (ignoreClose)
            event->ignore();
        throw std::runtime_error("closing failed");
    } catch (...) {
        handlerFailed(this, event);
    }
};

class FailingBox : public QWidget {
public:
    using QWidget::QWidget;
    QStringList failures;  // what each key throws, in turn (an empty one: nothing)

protected:
    void keyPressEvent(QKeyEvent* event) override
    try {
        QWidget::keyPressEvent(event);  // which leaves the key to the window
        if (const QString failure = failures.isEmpty() ? QString() : failures.takeFirst(); !failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
    } catch (...) {
        handlerFailed(this, event);
    }
};

TEST(HandlerFailure, IsToldOnceTheEventIsOverAndTheSameFailureOnce)
{
    Told told;
    Failing window;
    auto* box = new FailingBox(&window);
    box->failures = {QStringLiteral("first"), QStringLiteral("first"), QStringLiteral("second"), QString()};
    window.show();

    for (int i = 0; i < 3; ++i)
        QTest::keyClick(box, Qt::Key_A);
    EXPECT_TRUE(told.texts.isEmpty()) << "told from inside the handler";
    EXPECT_EQ(window.keysSeen, 0) << "a key its handler failed on went on to the window";
    (void)QTest::qWaitFor([&] { return told.texts.size() >= 2; }, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(told.texts, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));

    // Told, the same failure is told again when it comes again; a key that fails nothing goes on.
    box->failures = {QStringLiteral("first"), QString()};
    QTest::keyClick(box, Qt::Key_A);
    QTest::keyClick(box, Qt::Key_A);
    (void)QTest::qWaitFor([&] { return told.texts.size() >= 3; }, 1000);
    EXPECT_EQ(told.texts.value(2), QStringLiteral("first"));
    EXPECT_EQ(window.keysSeen, 1);
}

TEST(HandlerFailure, AWindowWhoseClosingFailedClosesUnlessItsHandlerSaidOtherwise)
{
    Told told;
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore ? "closing refused, then failed" : "failed");
        Failing window;
        window.ignoreClose = ignore;
        window.show();
        const qsizetype before = told.texts.size();
        EXPECT_EQ(window.close(), !ignore);
        EXPECT_EQ(window.isVisible(), ignore);
        (void)QTest::qWaitFor([&] { return told.texts.size() > before; }, 1000);
        EXPECT_EQ(told.texts.mid(before), QStringList{QStringLiteral("closing failed")});
    }
}

}  // namespace
}  // namespace quarvo::ui
