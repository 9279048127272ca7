// The main window after its connection was made again: what was open is opened again, and
// the edits the lost connection had not saved are posted and saved on the new one.

#include "workspace/TMain.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/UserMessages.h"
#include "platform/ui/Application.h"
#include "platform/ui/Asker.h"
#include "workspace/CarriedEdits.h"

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
    // What was typed but not saved when the connection before was lost is posted again on the
    // open lists and saved, each row checked against other users' saves as any save is.
    const RepostOutcome carried = repostCarriedEdits(
        store_.IB_Transaction1, [](std::exception_ptr error) { ui::Application::handleException(error); });
    if (carried.reposted > 0)
        BtnSaveAsClick();
    if (carried.notFound > 0)
        ui::ask(ui::BoxType::Warning, QStringLiteral("Edits Not Saved"),
                QStringLiteral("Some of your edits since the last save could not be saved:\r\n"
                               "their rows are not shown now.\r\nPlease enter them again."),
                {ui::StdButton::Ok});
    // The open saw-log windows read their lists again as well.
    core::userMessages().send(core::MessageReceiver::GangSawLogEntry, core::UM_UPDATELOGITEMSTATE);
    core::userMessages().send(core::MessageReceiver::BridgeSawLogEntry, core::UM_UPDATELOGITEMSTATE);
}

}  // namespace quarvo::workspace
