/*
 * Opens the production windows for gang-wire saw requests, block movement and adding stone. Each
 * command first switches the main window to the work area that its window works against, unless
 * that area is already shown: Schedules for saw requests and Inventory for the other two. It then
 * opens the window through production::openOnce, passing a factory that builds it over the main
 * store.
 */
#include "workspace/TMain.h"

#include "core/mainwindow/CommandIds.h"
#include "production/intake/TfrmAddNewStone.h"
#include "production/movement/TfrmGMBlockLogItems.h"
#include "production/requests/TfrmSawRequest.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>

namespace quarvo::workspace {

namespace {
// These are work area numbers as shownArea returns them.
constexpr int kInventoryArea = 0;
constexpr int kSchedulesArea = 5;
}  // namespace

void TMain::connectMovementOpeners()
{
    connect(action(cmd::acGangWireRequest), &QAction::triggered, this,
            ui::guarded([this] { acGangWireRequestExecute(); }));
    connect(action(cmd::acBlockMovement), &QAction::triggered, this,
            ui::guarded([this] { acBlockMovementExecute(); }));
    connect(action(cmd::acAddPStone), &QAction::triggered, this, ui::guarded([this] { acAddPStoneExecute(); }));
}

void TMain::acGangWireRequestExecute()
{
    if (shownArea() != kSchedulesArea)
        acViewScheduleExecute();
    production::openOnce(production::frmSawRequest,
                         [this] { return new production::TfrmSawRequest(store_, this); });
}

void TMain::acBlockMovementExecute()
{
    if (shownArea() != kInventoryArea)
        acInventoryExecute();
    production::openOnce(production::frmGMBlockLogItems,
                         [this] { return new production::TfrmGMBlockLogItems(store_, this); });
}

void TMain::acAddPStoneExecute()
{
    // Pending edits are saved before the area switch and before the stone window opens.
    BtnSaveAsClick();
    if (shownArea() != kInventoryArea)
        acInventoryExecute();
    production::openOnce(production::frmAddNewStone, [this] { return new production::TfrmAddNewStone(store_, this); });
}

}  // namespace quarvo::workspace
