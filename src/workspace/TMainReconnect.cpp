// The main window after its connection was made again: what was open is opened again, in this
// window and in the others, back on the rows it was on, and the edits the lost connection had
// not saved are posted and saved on the new one.

#include "workspace/TMain.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/mainwindow/WindowLists.h"
#include "platform/ui/Application.h"
#include "platform/ui/Asker.h"
#include "platform/ui/GuardedSlot.h"
#include "workspace/CarriedEdits.h"
#include "workspace/ListRows.h"
#include "workspace/WorkAreas.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace quarvo::workspace {

void TMain::followReconnects()
{
    // The rows the lists are on when the connection goes, for them to come back to.
    store_.IB_Connection1.beforeDisconnect = [window = QPointer<TMain>(this)] {
        if (window)
            window->rowsBeforeReconnect_ = listRows(window->store_.IB_Connection1.transactions());
    };
    // Queued, so that whoever connected finishes first (the connection test saves its settings).
    store_.IB_Connection1.afterConnect = [window = QPointer<TMain>(this)] {
        if (window)
            QTimer::singleShot(0, window.data(), ui::guarded([window] {
                if (window)
                    window->reopenAfterReconnect();
            }));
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
    // open again first (the work area shown stays).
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
    // The other windows read their lists again (a window that cannot is closed below, once its
    // edits have been named); every list goes back to its row before the edits are posted.
    const QList<QPointer<QWidget>> unread =
        core::reopenWindowLists([](std::exception_ptr error) { ui::Application::handleException(error); });
    returnToRows(std::exchange(rowsBeforeReconnect_, {}));
    const RepostOutcome outcome =
        repostCarriedEdits(carried, [](std::exception_ptr error) { ui::Application::handleException(error); });
    if (outcome.reposted > 0)
        BtnSaveAsClick();
    // Whatever could not be posted again is named, so that the user can enter it again.
    if (!outcome.notPosted.isEmpty())
        ui::ask(ui::BoxType::Warning, QStringLiteral("Edits Not Saved"),
                notPostedText(outcome.notPosted, rowsPlacer()),
                {ui::StdButton::Ok});
    for (const QPointer<QWidget>& window : unread)
        if (window)
            window->close();
}

}  // namespace quarvo::workspace
