/*
 * Wires the planning report commands. Each report runs on the store's report transaction and is
 * keyed on the current row of the store query that planningCommandRow names for it, read through
 * keyOf, so a report follows the row the user stands on. The stone schedule billet sheets switch
 * to the Schedules area first. The estimate details report also takes a cursor. The full stone
 * schedule command is hidden but still wired, and it saves before it prints.
 */
#include "workspace/TMain.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/settings/Settings.h"
#include "reports/planning/PlanningCommands.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>

namespace quarvo::workspace {

namespace {

// The key of the row a query stands on; null when the query is closed or has no row (the
// report then finds nothing and shows no page).
QVariant currentKey(data::LiveQuery& query, const QString& column)
{
    if (!query.isOpen() || query.isEmpty())
        return {};
    return query.value(column);
}

QVariant keyOf(core::TdmLocalStore& store, reports::CurrentRow row)
{
    // Maps a row kind to its query and key column. Estimates and schedules both key on JOBIND, but
    // each reads it from a different query. None, and any value not listed, gives a null key.
    switch (row) {
    case reports::CurrentRow::Estimate: return currentKey(store.IB_QEstimates, QStringLiteral("JOBIND"));
    case reports::CurrentRow::Product: return currentKey(store.IB_QProducts, QStringLiteral("PRODIND"));
    case reports::CurrentRow::Project: return currentKey(store.IB_QProject, QStringLiteral("PROJIND"));
    case reports::CurrentRow::Sale: return currentKey(store.IB_QBPSales, QStringLiteral("BPSALESIND"));
    case reports::CurrentRow::Schedule: return currentKey(store.IB_QJSchedule, QStringLiteral("JOBIND"));
    case reports::CurrentRow::None: break;
    }
    return {};
}

}  // namespace

void TMain::connectPlanningReportCommands()
{
    constexpr int kSchedulesArea = 5;
    for (const QString& name : reports::planningReportCommands()) {
        QAction* command = action(name);
        // Report names with no action in this window are skipped, not connected.
        if (!command)
            continue;
        const bool billetSheet =
            name == QLatin1String(cmd::acnrptStoneSchedule) || name == QLatin1String(cmd::acnrptStoneScheduleP);
        connect(command, &QAction::triggered, this, ui::guarded([this, name, billetSheet] {
            // The billet sheets print for the schedule in view: the Schedules area comes first.
            if (billetSheet && core::LastPanel != kSchedulesArea)
                acViewScheduleExecute();
            reports::runPlanningReport(name, store_.IB_TransactionReport, keyOf(store_, reports::planningCommandRow(name)),
                                       this);
        }));
    }
    if (QAction* estimate = action(cmd::acrptEstimateDetails))
        connect(estimate, &QAction::triggered, this, ui::guarded([this] {
            reports::estimateDetailsReport(store_.IB_TransactionReport, store_.IB_Cursor1,
                                           keyOf(store_, reports::CurrentRow::Estimate), this);
        }));
    if (QAction* full = action(cmd::acnrptFullSchedule)) {
        // Hiding it keeps it out of menus and toolbars; its slot is still connected below.
        full->setVisible(false);
        connect(full, &QAction::triggered, this, ui::guarded([this] {
            BtnSaveAsClick();
            reports::fullStoneScheduleReport(store_.IB_TransactionReport, keyOf(store_, reports::CurrentRow::Schedule),
                                             this);
        }));
    }
}

}  // namespace quarvo::workspace
