// The main window's commands that open the SQL monitor and the server status window.
#include "workspace/TMain.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/monitor/TSQLMonitor.h"
#include "core/monitor/TfrmStatus.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>

namespace quarvo::workspace {

void TMain::connectMonitorCommands()
{
    connect(action(cmd::acSQLMonitor), &QAction::triggered, this, ui::guarded([this] { acSQLMonitorExecute(); }));
    connect(action(cmd::acServerStatus), &QAction::triggered, this, ui::guarded([this] { acServerStatusExecute(); }));
}

void TMain::acSQLMonitorExecute()
{
    // Calling show, raise and activateWindow together brings the monitor to the front and focuses
    // it, even when it is already open behind other windows.
    core::TSQLMonitor& monitor = core::sqlMonitor(this);
    monitor.show();
    monitor.raise();
    monitor.activateWindow();
}

void TMain::acServerStatusExecute()
{
    // A new status window is made on each command and works on the store's connection. It is
    // parented to the main window, so Qt deletes it along with that window.
    auto* status = new core::TfrmStatus(store_.IB_Connection1, this);
    status->show();
}

}  // namespace quarvo::workspace
