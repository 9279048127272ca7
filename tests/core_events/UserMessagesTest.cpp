/*
 * Checks that the user message numbers are fixed offsets from 1024, and that
 * `UserMessageBus::send()` reaches only the named receiver's signal. Each window is connected as a
 * context object with a direct connection, so a handler runs inside `send()` and stops being
 * called once its window is destroyed.
 */
#include "core/datamodule/events/UserMessages.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>

namespace quarvo::core {
namespace {

TEST(UserMessages, NumbersAreUserBasePlusOffset)
{
    const int user = 1024;
    // With 1024 as the base, `UM_UPDATEGRAPH` is 1025 and `UM_UPDATEAFTERPRODUCTSCROLL` is 1088.
    EXPECT_EQ(UM_UPDATEGRAPH, user + 1);
    EXPECT_EQ(UM_UPDATECOLORS, user + 4);
    EXPECT_EQ(UM_UPDATEESTIMATETOTAL, user + 58);
    EXPECT_EQ(UM_UPDATESALESTOTAL, user + 59);
    EXPECT_EQ(UM_UPDATESCHEDULETOTAL, user + 60);
    EXPECT_EQ(UM_UPDATEVOLUMETOTAL, user + 61);
    EXPECT_EQ(UM_UPDATELOGITEMSTATE, user + 62);
    EXPECT_EQ(UM_UPDATEAFTERBLOCKSCROLL, user + 63);
    EXPECT_EQ(UM_UPDATEAFTERPRODUCTSCROLL, user + 64);
}

// Each receiver gets only its own messages, once, before send() returns.
TEST(UserMessages, SendReachesOnlyTheNamedReceiverSynchronously)
{
    UserMessageBus bus;
    QList<QPair<MessageReceiver, UserMessage>> got;
    QObject window;
    // A direct connection runs the lambda before `send()` returns, so `got` can be checked
    // straight after each call.
    QObject::connect(&bus, &UserMessageBus::toMainWindow, &window,
                     [&](UserMessage m) { got.append({MessageReceiver::MainWindow, m}); }, Qt::DirectConnection);
    QObject::connect(&bus, &UserMessageBus::toGangSawLogEntry, &window,
                     [&](UserMessage m) { got.append({MessageReceiver::GangSawLogEntry, m}); }, Qt::DirectConnection);
    QObject::connect(&bus, &UserMessageBus::toBridgeSawLogEntry, &window,
                     [&](UserMessage m) { got.append({MessageReceiver::BridgeSawLogEntry, m}); }, Qt::DirectConnection);
    QObject::connect(&bus, &UserMessageBus::toMovementSlips, &window,
                     [&](UserMessage m) { got.append({MessageReceiver::MovementSlips, m}); }, Qt::DirectConnection);

    const QPair<MessageReceiver, UserMessage> sends[] = {
        {MessageReceiver::MainWindow, UM_UPDATEESTIMATETOTAL},
        {MessageReceiver::GangSawLogEntry, UM_UPDATEVOLUMETOTAL},
        {MessageReceiver::BridgeSawLogEntry, UM_UPDATELOGITEMSTATE},
        {MessageReceiver::MovementSlips, UM_UPDATELOGITEMSTATE},
    };
    for (const auto& s : sends) {
        got.clear();
        bus.send(s.first, s.second);
        // `got` is cleared before each send, so a size of 1 proves that no other receiver's signal
        // fired.
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got.first(), s);
    }
}

// A window that is gone receives nothing and sending does not fail.
TEST(UserMessages, DestroyedReceiverIsNotCalled)
{
    UserMessageBus bus;
    int calls = 0;
    {
        QObject window;
        QObject::connect(&bus, &UserMessageBus::toMainWindow, &window, [&](UserMessage) { ++calls; },
                         Qt::DirectConnection);
        bus.send(MessageReceiver::MainWindow, UM_UPDATEGRAPH);
    }
    // Qt drops the connection when `window` is destroyed at the end of the block, so this send
    // reaches nothing and `calls` stays 1.
    bus.send(MessageReceiver::MainWindow, UM_UPDATEGRAPH);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace quarvo::core
