/*
 * Connects the main window's chart and audit commands: the two Gantt windows and the item audit
 * each open over the main store, and the audit is also given the work area in view. It also
 * listens on the user message bus for the graph update message.
 */
#include "workspace/TMain.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/events/UserMessages.h"
#include "production/audit/AuditWindows.h"
#include "production/charts/TfrmSchedGantt.h"
#include "production/charts/TfrmTransGantt.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>

namespace quarvo::workspace {

void TMain::connectChartOpeners()
{
    connect(action(cmd::acGntTransactions), &QAction::triggered, this, ui::guarded([this] { acGntTransactionsExecute(); }));
    connect(action(cmd::acGntSchedules), &QAction::triggered, this, ui::guarded([this] { acGntSchedulesExecute(); }));
    connect(action(cmd::acItemAudit), &QAction::triggered, this, ui::guarded([this] { acItemAuditExecute(); }));
    connect(&core::userMessages(), &core::UserMessageBus::toMainWindow, this,
            [this](core::UserMessage message) {
                // Every other message to the main window is ignored here, and the direct
                // connection runs this check inside the emit itself.
                if (message == core::UM_UPDATEGRAPH)
                    OnUmUpdateGraph();
            },
            Qt::DirectConnection);
}

void TMain::acGntTransactionsExecute() { production::showTransGantt(store_, this); }

void TMain::acGntSchedulesExecute() { production::showSchedGantt(store_, this); }

void TMain::acItemAuditExecute() { production::openItemAudit(store_, this, shownArea()); }

void TMain::OnUmUpdateGraph()
{
    // With no transaction Gantt window open, the message has no effect.
    if (production::frmTransGantt)
        production::frmTransGantt->AddBars();
}

}  // namespace quarvo::workspace
