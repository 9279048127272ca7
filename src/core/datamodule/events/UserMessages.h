#pragma once

#include <QObject>

namespace quarvo::core {

// Messages the data module (and the preferences) send to windows, numbered WM_USER + n.
// Both message parameters are always 0, so a message is just its number.
enum UserMessage : int {
    UM_UPDATEGRAPH = 1025,               // the block-event chart query has run
    UM_UPDATECOLORS = 1028,              // the preferences changed the colours
    UM_UPDATEESTIMATETOTAL = 1082,       // estimate totals recomputed
    UM_UPDATESALESTOTAL = 1083,          // sale totals recomputed
    UM_UPDATESCHEDULETOTAL = 1084,       // schedule totals recomputed
    UM_UPDATEVOLUMETOTAL = 1085,         // a saw-log volume total recomputed
    UM_UPDATELOGITEMSTATE = 1086,        // after 1085; also when the current movement slip changes
    UM_UPDATEAFTERBLOCKSCROLL = 1087,    // the current block changed
    UM_UPDATEAFTERPRODUCTSCROLL = 1088,  // product totals recomputed
};

// The windows that receive messages.
enum class MessageReceiver { MainWindow, GangSawLogEntry, BridgeSawLogEntry, MovementSlips };

// Synchronous delivery of user messages. A window that handles them connects to its own signal
// with Qt::DirectConnection, so its handler runs to the end before the sender goes on; a
// window that does not exist is not connected and receives nothing.
class UserMessageBus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void send(MessageReceiver receiver, UserMessage message);

signals:
    void toMainWindow(quarvo::core::UserMessage message);
    void toGangSawLogEntry(quarvo::core::UserMessage message);
    void toBridgeSawLogEntry(quarvo::core::UserMessage message);
    void toMovementSlips(quarvo::core::UserMessage message);
};

// The program's one message bus.
UserMessageBus& userMessages();

}  // namespace quarvo::core
