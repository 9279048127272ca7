/*
 * Connects every built report command that has an action, each run on the store's report
 * transaction, and then the planning reports. It sets the short and long hints of three audit
 * reports. It also installs the user report printer: a function the user list calls to print its
 * users on the list's own connection, using the main store's report transaction and the list's
 * login prefix.
 */
#include "workspace/TMain.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/useradmin/TUserList2.h"
#include "reports/launch/ReportCommands.h"
#include "reports/users/TrptUserList.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>

namespace quarvo::workspace {

void TMain::connectReportCommands()
{
    // A name with no action is passed over. The name is captured by value, so each slot runs its
    // own report.
    for (const QString& name : reports::builtReportCommands())
        if (QAction* command = action(name))
            connect(command, &QAction::triggered, this,
                    ui::guarded([this, name] { reports::runReportCommand(name, store_.IB_TransactionReport, this); }));
    connectPlanningReportCommands();
    // Hints: the short text as tip, the long one in the status bar.
    const struct {
        const char* name;
        const char* shortHint;
        const char* longHint;
    } hints[] = {
        {cmd::acnrptStockCodeAuditSummary, "Audit Result", "Summary volumes per stockcode for audited blocks"},
        {cmd::acnrptAuditedAnomolies, "Anomolies",
         "Blocks scanned but recorded as complete/tag returned or written-off"},
        {cmd::acnrptAuditOutstanding, "Outsanding Inventory", "Blocks not scanned in last audit"},
    };
    for (const auto& h : hints)
        if (QAction* command = action(QString::fromLatin1(h.name))) {
            command->setToolTip(QString::fromLatin1(h.shortHint));
            command->setStatusTip(QString::fromLatin1(h.longHint));
        }
    core::userReportPrinter() = [this](core::TUserList2& list, bool filtered, const QString& role) {
        reports::PrintUserReport(list.IB_Connection1, store_.IB_TransactionReport, list.loginPrefix, filtered, role, &list);
    };
}

}  // namespace quarvo::workspace
