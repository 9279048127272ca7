/*
 * Opens the gang-wire and bridge-wire saw log wizards and item windows, and prints the blank
 * bridge-saw log. The commands are bound from a table of action names paired with member pointers.
 * Each wizard is modal, and its global reference is set before anything else, so a second command
 * returns at once while that reference is set. An accepted wizard saves. The item windows save
 * first, switch to Inventory and open through openOnce.
 */
#include "workspace/TMain.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/settings/Settings.h"
#include "platform/data/ControlsOff.h"
#include "production/common/ToolWindow.h"
#include "reports/sheets/SawLogSheets.h"
#include "production/sawlogs/SawLogWizards.h"
#include "production/sawlogs/TfrmBSawLogItems.h"
#include "production/sawlogs/TfrmSawLogItems.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>
#include <QDialog>

#include <memory>

namespace quarvo::workspace {

void TMain::connectSawLogOpeners()
{
    const std::pair<const char*, void (TMain::*)()> commands[] = {
        {cmd::acGangWireSawLog, &TMain::acGangWireSawLogExecute},
        {cmd::acGangWireSawItems, &TMain::acGangWireSawItemsExecute},
        {cmd::acBridgeWireSawLog, &TMain::acBridgeWireSawLogExecute},
        {cmd::acBridgeWireSawItems, &TMain::acBridgeWireSawItemsExecute},
        {cmd::acnrptBlankBSLog, &TMain::acnrptBlankBSLogExecute},
    };
    // Actions missing from this window are skipped. Each slot calls its member function through
    // the captured pointer.
    for (const auto& [name, run] : commands)
        if (QAction* command = action(QLatin1String(name)))
            connect(command, &QAction::triggered, this, ui::guarded([this, run] { (this->*run)(); }));
}

void TMain::acGangWireSawLogExecute()
{
    if (production::dlgGWSawLogWiz)
        return;
    auto* wizard = new production::TdlgGWSawLogWiz(store_, this);
    production::dlgGWSawLogWiz = wizard;
    // Until it shows, the wizard is freed (and its reference cleared) should a step fail;
    // a reference left behind would block the command for the rest of the run.
    std::unique_ptr<production::TdlgGWSawLogWiz> notShown(wizard);
    if (shownArea() != core::waInventory)
        openArea(core::waInventory);
    data::LiveQuery& schedules = store_.IB_QJSchedule;
    // Only when this command had to open the schedule query is the query moved to the saved
    // schedule bookmark. It stays held by ControlsOff during the move and is released afterwards.
    if (!schedules.isOpen()) {
        schedules.open();
        data::ControlsOff held(schedules);
        schedules.gotoBookmark(core::QScheduleBM);
        held.release();
    }
    wizard->applyInventoryState();
    // Once the preparation steps have succeeded, the guard gives up ownership. The wizard,
    // parented to the main window, is not deleted when exec returns.
    notShown.release();
    if (wizard->exec() == QDialog::Accepted)
        BtnSaveAsClick();
}

void TMain::acBridgeWireSawLogExecute()
{
    if (production::dlgBRSawLogWiz)
        return;
    auto* wizard = new production::TdlgBRSawLogWiz(store_, this);
    production::dlgBRSawLogWiz = wizard;
    // Uses the same guard as the gang-wire wizard, but the schedule query is only opened, with no
    // bookmark restored.
    std::unique_ptr<production::TdlgBRSawLogWiz> notShown(wizard);
    if (shownArea() != core::waInventory)
        openArea(core::waInventory);
    if (!store_.IB_QJSchedule.isOpen())
        store_.IB_QJSchedule.open();
    wizard->applyInventoryState();
    notShown.release();
    if (wizard->exec() == QDialog::Accepted)
        BtnSaveAsClick();
}

void TMain::acGangWireSawItemsExecute()
{
    BtnSaveAsClick();
    if (shownArea() != core::waInventory)
        openArea(core::waInventory);
    production::openOnce(production::frmSawLogItems, [this] { return new production::TfrmSawLogItems(store_, this); });
}

void TMain::acBridgeWireSawItemsExecute()
{
    BtnSaveAsClick();
    if (shownArea() != core::waInventory)
        openArea(core::waInventory);
    production::openOnce(production::frmBSawLogItems,
                         [this] { return new production::TfrmBSawLogItems(store_, this); });
}

void TMain::acnrptBlankBSLogExecute()
{
    data::LiveQuery& schedules = store_.IB_QJSchedule;
    // A closed query, or one with no current row (currentRow below 0), gives a null job, and the
    // blank log is printed with that null.
    const QVariant job = schedules.isOpen() && schedules.currentRow() >= 0 ? schedules.value(QStringLiteral("JOBIND"))
                                                                           : QVariant();
    reports::printBlankBridgeSawLog(store_.IB_TransactionReport, job, this);
}

}  // namespace quarvo::workspace
