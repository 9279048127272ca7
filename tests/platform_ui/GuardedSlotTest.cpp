#include "platform/ui/GuardedSlot.h"

#include <QAction>
#include <QObject>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <stdexcept>

namespace quarvo::ui {
namespace {

// Records what reaches the application's exception handler while a test runs.
class HandlerRecorder {
public:
    HandlerRecorder()
        : previous_(Application::setExceptionHandler([this](std::exception_ptr e) { texts.push_back(exceptionText(e)); }))
    {
    }
    ~HandlerRecorder() { Application::setExceptionHandler(std::move(previous_)); }
    QStringList texts;

private:
    Application::ExceptionHandler previous_;
};

class Receiver : public QObject {
public:
    int calls = 0;
    int lastValue = -1;
    void failWithoutArguments()
    {
        ++calls;
        throw std::runtime_error("no arguments");
    }
    void takeValue(int value)
    {
        ++calls;
        lastValue = value;
        throw std::runtime_error("with value");
    }
};

// A throwing slot is caught inside the slot: the emitter returns normally, the handler gets the
// exception's text once, and later slots of the same signal still run.
TEST(GuardedSlot, ThrowingSlotsReachTheHandlerAndTheEmitterCarriesOn)
{
    HandlerRecorder recorder;
    QAction action;
    Receiver receiver;
    bool laterSlotRan = false;
    QObject::connect(&action, &QAction::triggered, &receiver, guarded([] { throw std::runtime_error("lambda"); }));
    QObject::connect(&action, &QAction::triggered, &receiver, guarded(&receiver, &Receiver::failWithoutArguments));
    QObject::connect(&action, &QAction::triggered, &receiver, [&] { laterSlotRan = true; });

    EXPECT_NO_THROW(action.trigger());
    EXPECT_EQ(recorder.texts, (QStringList{QStringLiteral("lambda"), QStringLiteral("no arguments")}));
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_TRUE(laterSlotRan);
}

// The wrapped slot receives the signal's arguments when it takes them.
TEST(GuardedSlot, SlotsTakingTheSignalsArgumentsReceiveThem)
{
    HandlerRecorder recorder;
    QSpinBox box;
    Receiver receiver;
    int seenByLambda = -1;
    QObject::connect(&box, &QSpinBox::valueChanged, &receiver, guarded(&receiver, &Receiver::takeValue));
    QObject::connect(&box, &QSpinBox::valueChanged, &receiver, guarded([&](int v) { seenByLambda = v; }));

    box.setValue(7);
    EXPECT_EQ(receiver.lastValue, 7);
    EXPECT_EQ(seenByLambda, 7);
    EXPECT_EQ(recorder.texts, QStringList{QStringLiteral("with value")});
}

}  // namespace
}  // namespace quarvo::ui
