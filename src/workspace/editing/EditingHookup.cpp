/*
 * Wires popup items and two buttons of the main window to record commands over the local store's
 * queries. Many commands go through the local `guarded`, which runs them only while the focused
 * control's object name is one of the listed grids. A shared menu item therefore acts only for a
 * grid that has the focus. Lambdas hold the window and store by reference, so both must outlive
 * the connections. Commands that save call `save`, which runs BtnSaveAsClick.
 */
#include "workspace/editing/EditingHookup.h"

#include "core/datamodule/TdmLocalStore.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/TMain.h"
#include "production/analysis/TfrmProdAnalysis.h"
#include "production/sketches/TfrmSketch1.h"
#include "workspace/editing/GroupSummaries.h"
#include "workspace/editing/PanelTriggers.h"
#include "workspace/editing/RecordCommands.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>
#include <QPushButton>

namespace quarvo::workspace::editing {

namespace {

// The name of the window's active control ("" when none).
QString activeControl(const TMain& window)
{
    const QWidget* focus = window.focusWidget();
    // With no focused widget the name is empty, which matches no grid name.
    return focus ? focus->objectName() : QString();
}

void onItem(TMain& window, const char* name, std::function<void()> command)
{
    // An item missing from the popup is skipped without notice. The call here is the platform's
    // ui::guarded, not the grid check defined below.
    if (QAction* item = window.popupItem(QString::fromLatin1(name)))
        QObject::connect(item, &QAction::triggered, &window, ui::guarded([command = std::move(command)] { command(); }));
}

// A command that acts only while one of `grids` is the active control.
std::function<void()> guarded(TMain& window, QStringList grids, std::function<void()> command)
{
    // `grids` and `command` are moved into the closure, but the window is held by reference.
    return [&window, grids = std::move(grids), command = std::move(command)] {
        if (grids.contains(activeControl(window)))
            command();
    };
}

// "Toggle Active/Inactive" of the schedules: the marked rows, or the current one.
void toggleSchedulesActive(TMain& window, core::TdmLocalStore& store)
{
    data::LiveQuery& schedules = store.IB_QJSchedule;
    // The current row's bookmark is taken before the loop moves the dataset. An empty bookmark
    // leaves the dataset wherever the last toggle left it.
    const QString home = schedules.bookmark();
    QList<int> rows = window.vornGrid12 ? window.vornGrid12->selectedRowNumbers() : QList<int>();
    // With no rows marked in vornGrid12, or no such grid, only the current row is toggled.
    if (rows.isEmpty()) {
        toggleFlag(schedules, QStringLiteral("JOBSCHEDULEACTIVE"));
    } else {
        // A row that moveTo cannot reach is skipped. The others are toggled one by one, each with
        // its own post.
        for (int row : rows)
            if (schedules.moveTo(row))
                toggleFlag(schedules, QStringLiteral("JOBSCHEDULEACTIVE"));
    }
    if (!home.isEmpty())
        schedules.gotoBookmark(home);
    // The save runs even when nothing was toggled.
    window.BtnSaveAsClick();
}

}  // namespace

EnterCommands recalcEnterCommands(core::TdmLocalStore& store)
{
    EnterCommands commands;
    // Each lambda holds the store by reference.
    commands.recalcEstimateItems = [&store] { RecalcEstimateItems(store); };
    commands.recalcScheduleItems = [&store] { RecalcScheduleItems(store); };
    commands.recalcSaleTotal = [&store] { RecalcSaleTotal(store); };
    commands.recalcProductItems = [&store] { RecalcProductItems(store); };
    return commands;
}

void connectEditingCommands(TMain& window, core::TdmLocalStore& store)
{
    core::TdmLocalStore& s = store;
    const auto save = [&window] { window.BtnSaveAsClick(); };
    // The query is held by reference and the column copied. The result acts only while one of
    // `grids` has the focus.
    const auto toggle = [&window](QStringList grids, data::LiveQuery& query, QString column) {
        return guarded(window, std::move(grids), [&query, column] { toggleFlag(query, column); });
    };
    const QString grid18 = QStringLiteral("vornGrid18");

    // Flag toggles.
    onItem(window, "MenuItem7", toggle({grid18}, s.IB_QBlocks, QStringLiteral("BLOCKACTIVE")));
    // MenuItem7 and MenuItem24 run the same toggle of BLOCKACTIVE from vornGrid18.
    onItem(window, "MenuItem24", toggle({grid18}, s.IB_QBlocks, QStringLiteral("BLOCKACTIVE")));
    // The dataset is picked by the focused grid. Focus on any other control does nothing.
    onItem(window, "ToggleActive2", [&window, &s] {
        const QString active = activeControl(window);
        if (active == QLatin1String("vornGrid1"))
            toggleFlag(s.IB_QProject, QStringLiteral("PROJECTACTIVE"));
        else if (active == QLatin1String("vornGrid5"))
            toggleFlag(s.IB_QWarehouse, QStringLiteral("WAREHOUSEACTIVE"));
        else if (active == QLatin1String("vornGrid3"))
            toggleFlag(s.IB_QProjOffsEdit, QStringLiteral("PROJOFFACTIVE"));
    });
    onItem(window, "MenuItem13", toggle({QStringLiteral("vornGrid8")}, s.IB_QEstimates, QStringLiteral("ESTIMATEACTIVE")));
    onItem(window, "ToggleBasis1", toggle({QStringLiteral("vornGrid20")}, s.IB_QProdItems, QStringLiteral("BASIS")));
    onItem(window, "TogglePaidStatus1",
           toggle({QStringLiteral("vornGrid10")}, s.IB_QBPSales, QStringLiteral("BPLOCKSTATE")));
    onItem(window, "ToggleActiveInactive1",
           guarded(window, {QStringLiteral("vornGrid12")}, [&window, &s] { toggleSchedulesActive(window, s); }));
    // The refusal text is shown when the row is already processed past the limit in
    // toggleLogActive.
    onItem(window, "ToggleBlockLogActive1",
           guarded(window, {grid18}, [&s] { toggleLogActive(s.IB_QBlocks, kBlockProcessedText); }));
    onItem(window, "MenuItem42", guarded(window, {QStringLiteral("vornGrid17")},
                                         [&s] { toggleLogActive(s.IB_QSlabs, kSlabProcessedText); }));
    onItem(window, "MakeOrphan1", guarded(window, {QStringLiteral("vornGrid17")}, [&s] { makeOrphan(s.IB_QSlabs); }));
    // This acts from the sale items' grid or from IB_LookupCombo17.
    onItem(window, "Togglem2Item1",
           guarded(window, {QStringLiteral("vornGrid11"), QStringLiteral("IB_LookupCombo17")},
                   [&s] { toggleSquareMetreItem(s.IB_QBPSalesItems); }));

    // Deletes.
    onItem(window, "MenuItem41", [&s] { confirmAndDelete(s.IB_QSlabs, kDeleteSlabQuestion); });
    onItem(window, "DeleteEstimate1", [&s] {
        // The title is read when the item is triggered, so the question names the estimate current
        // at that moment.
        confirmAndDelete(s.IB_QEstimates, deleteEstimateQuestion(s.IB_QEstimates.value(QStringLiteral("JSTITLE")).toString()));
    });
    onItem(window, "DeletethisSale1", [&s] { confirmAndDelete(s.IB_QBPSales, kDeleteSaleQuestion); });
    onItem(window, "DeleteSchedule1", [&s] { confirmAndDelete(s.IB_QJSchedule, kDeleteScheduleQuestion); });

    // New rows, revisions and recalculations.
    onItem(window, "NewEstimate1", [&s, save] { newEstimate(s, save); });
    // When the 'XXX' product is refused, newProduct uses this lambda to cancel the window's
    // pending updates.
    onItem(window, "NewProduct1", [&window, &s, save] { newProduct(s, save, [&window] { window.acCancelUpdatesExecute(); }); });
    onItem(window, "IncrementVersion1", [&s] { issueRevision(s.IB_QJSchedule); });
    // The save comes first, so the recalculated total includes the edit in progress. Recalc1,
    // Recalc2 and BitBtn2 share this lambda.
    const auto recalculate = [&s, save] {
        save();
        RecalcSaleTotal(s);
    };
    onItem(window, "Recalc1", recalculate);
    onItem(window, "Recalc2", recalculate);
    // Buttons are found by object name. A missing button is simply not connected.
    if (auto* button = window.findChild<QPushButton*>(QStringLiteral("BitBtn2")))
        QObject::connect(button, &QPushButton::clicked, &window, ui::guarded(recalculate));
    onItem(window, "RecalcAll1", [&s] { recalcAllSales(s); });
    if (auto* button = window.findChild<QPushButton*>(QStringLiteral("BitBtn6")))
        QObject::connect(button, &QPushButton::clicked, &window, ui::guarded([&s] { publishProduct(s); }));

    // Item commands.
    onItem(window, "Clearthisitem1", [&s, save] { clearEstimateItem(s, save); });
    // EstimateRow, ByProdRow and ScheduleRow are held by the window and passed by reference. Each
    // copy overwrites them with the copied columns' values.
    onItem(window, "CopyEstItemDown", [&window, &s, save] { copyEstimateItemDown(s, window.EstimateRow, save); });
    onItem(window, "CopyDown1", [&window, &s, save] { copySaleItemDown(s, window.ByProdRow, save); });
    onItem(window, "CopyDown2", [&window, &s, save] { copyScheduleItemDown(s, window.ScheduleRow, save); });

    // Cost-line summaries and charts of the current product.
    onItem(window, "SummariseQGrp1", [&window, &s] { summariseGroups(s, s.IB_QProdItemsQGrp, *window.vornGrid20); });
    onItem(window, "SummariseRGrp1", [&window, &s] { summariseGroups(s, s.IB_QProdItemsRGrp, *window.vornGrid20); });
    onItem(window, "ShowAll1", [&window, &s] { showAllItems(s, *window.vornGrid20); });
    onItem(window, "RGrpChart1",
           [&window, &s] { production::showProductAnalysis(s, &window, production::AnalysisGroups::Rate); });
    onItem(window, "QGrpChart1",
           [&window, &s] { production::showProductAnalysis(s, &window, production::AnalysisGroups::Quantity); });

    // Sketches of the current schedule item.
    onItem(window, "Sketch11", [&window, &s] { production::openSketch(s, &window, 1); });
    onItem(window, "Sketch21", [&window, &s] { production::openSketch(s, &window, 2); });

    // Detail-panel controls.
    connectPanelTriggers(window, panelTriggerActions(s));
}

}  // namespace quarvo::workspace::editing
