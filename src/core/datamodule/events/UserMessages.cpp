/*
 * Turns each send into one emit on the receiving window's signal, and keeps the program's single
 * bus as a function-local static built on the first call.
 */
#include "core/datamodule/events/UserMessages.h"

namespace quarvo::core {

void UserMessageBus::send(MessageReceiver receiver, UserMessage message)
{
    switch (receiver) {
    case MessageReceiver::MainWindow: emit toMainWindow(message); break;
    case MessageReceiver::GangSawLogEntry: emit toGangSawLogEntry(message); break;
    case MessageReceiver::BridgeSawLogEntry: emit toBridgeSawLogEntry(message); break;
    case MessageReceiver::MovementSlips: emit toMovementSlips(message); break;
    }
}

UserMessageBus& userMessages()
{
    static UserMessageBus bus;
    return bus;
}

}  // namespace quarvo::core
