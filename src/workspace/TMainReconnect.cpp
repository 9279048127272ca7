// The main window after its connection was made again: what was open is opened again.

#include "workspace/TMain.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/UserMessages.h"

#include <QPointer>
#include <QTimer>

namespace quarvo::workspace {

void TMain::followReconnects()
{
    // Queued, so that whoever connected finishes first (the connection test saves its settings).
    store_.IB_Connection1.afterConnect = [window = QPointer<TMain>(this)] {
        if (window)
            QTimer::singleShot(0, window.data(), [window] {
                if (window)
                    window->reopenAfterReconnect();
            });
    };
}

void TMain::reopenAfterReconnect()
{
    if (!store_.IB_Connection1.connected())
        return;
    for (data::LiveQuery* q : {&store_.IB_QProject, &store_.IB_QWorkOrders, &store_.IB_QProjOffsLookup})
        if (!q->isOpen())
            q->open();
    if (shownArea() >= 0)
        openArea(shownArea());
    // The open saw-log windows read their lists again as well.
    core::userMessages().send(core::MessageReceiver::GangSawLogEntry, core::UM_UPDATELOGITEMSTATE);
    core::userMessages().send(core::MessageReceiver::BridgeSawLogEntry, core::UM_UPDATELOGITEMSTATE);
}

}  // namespace quarvo::workspace
