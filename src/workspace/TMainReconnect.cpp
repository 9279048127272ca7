// The main window after its connection was made again: what was open is opened again, and
// the edits the lost connection had not saved are posted and saved on the new one.

#include "workspace/TMain.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/UserMessages.h"
#include "platform/ui/Application.h"
#include "platform/ui/Asker.h"
#include "workspace/CarriedEdits.h"
#include "workspace/RowPlaces.h"
#include "workspace/WorkAreas.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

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
    // What was typed but not saved when the connection before was lost is posted again and
    // saved, each row checked against other users' saves as any save is. The lists that hold it
    // open again first (the work area shown stays), and the open saw-log windows read theirs.
    const QList<data::CarriedEdit> carried = store_.IB_Transaction1.takeCarriedEdits();
    for (int area = 0; area < kAreaCount; ++area) {
        if (area == shownArea())
            continue;
        const QList<data::LiveQuery*> lists = areaDatasets(store_, area);
        const bool holdsCarried = std::any_of(carried.begin(), carried.end(), [&lists](const data::CarriedEdit& c) {
            return c.query && !c.query->isOpen() && lists.contains(c.query.data());
        });
        if (holdsCarried)
            openAreaDatasets(store_, area);
    }
    core::userMessages().send(core::MessageReceiver::GangSawLogEntry, core::UM_UPDATELOGITEMSTATE);
    core::userMessages().send(core::MessageReceiver::BridgeSawLogEntry, core::UM_UPDATELOGITEMSTATE);
    const RepostOutcome outcome =
        repostCarriedEdits(carried, [](std::exception_ptr error) { ui::Application::handleException(error); });
    if (outcome.reposted > 0)
        BtnSaveAsClick();
    // Whatever could not be posted again is named, so that the user can enter it again.
    if (!outcome.notPosted.isEmpty())
        ui::ask(ui::BoxType::Warning, QStringLiteral("Edits Not Saved"),
                notPostedText(outcome.notPosted,
                              [this](const data::LiveQuery& query, const QVariantList& row, bool newRow) {
                                  return rowPlace(store_, query, row, newRow);
                              }),
                {ui::StdButton::Ok});
}

}  // namespace quarvo::workspace
