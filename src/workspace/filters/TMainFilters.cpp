/*
 * Wires the filter, block-search and column-view commands of the main window to its handlers and
 * implements them. Each filter handler inverts a process-wide flag in core, shows the new state on
 * its action or menu item, and then has the store apply its filters again through SetActiveFilter.
 * The four block filters go through chooseBlockFilter, so at most one of them is checked. The view
 * handlers switch the estimate and schedule item grids to a column view, and
 * applyStoredColumnViews replays the views whose numbers were stored.
 */
#include "workspace/TMain.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/globals/ProcessValues.h"
#include "core/settings/Settings.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/filters/BlockFilters.h"
#include "workspace/filters/ColumnViews.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>
#include <QPushButton>

namespace quarvo::workspace {

namespace {

// Inverts a stored filter and shows the new value on its command.
void flip(bool& flag, QAction* command)
{
    // The flag changes even when the command is missing, so the filter still takes effect without
    // a check mark.
    flag = !flag;
    if (command)
        command->setChecked(flag);
}

}  // namespace

void TMain::connectFilterCommands()
{
    // Each connector looks up its sender by name and connects nothing when the sender is absent;
    // every handler runs wrapped in ui::guarded.
    const auto onAction = [this](const char* name, void (TMain::*handler)()) {
        if (QAction* command = action(QString::fromLatin1(name)))
            connect(command, &QAction::triggered, this, ui::guarded([this, handler] { (this->*handler)(); }));
    };
    const auto onItem = [this](const char* name, void (TMain::*handler)()) {
        if (QAction* item = popupItem(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this, ui::guarded([this, handler] { (this->*handler)(); }));
    };
    const auto onButton = [this](const char* name, void (TMain::*handler)()) {
        if (auto* button = findChild<QPushButton*>(QString::fromLatin1(name)))
            connect(button, &QPushButton::clicked, this, ui::guarded([this, handler] { (this->*handler)(); }));
    };
    onAction(cmd::acFilter, &TMain::acFilterExecute);
    onAction(cmd::acFilterWarehouse, &TMain::acFilterWarehouseExecute);
    onItem("FilteronProject1", &TMain::FilteronProject1Click);
    onItem("FilteronStatus1", &TMain::FilteronStatus1Click);
    onItem("FilteronPartial1", &TMain::FilteronPartial1Click);
    onItem("FilteronAudit1", &TMain::FilteronAudit1Click);
    onItem("FilteronOutstanding1", &TMain::FilteronOutstanding1Click);
    onItem("FilterFinalNoTag1", &TMain::FilterFinalNoTag1Click);
    onItem("Refresh1", &TMain::Refresh1Click);
    onItem("ViewComments1", &TMain::ViewComments1Click);
    onItem("ViewCosting1", &TMain::ViewCosting1Click);
    onItem("ViewSchedComments", &TMain::ViewSchedCommentsClick);
    onItem("ViewSchedCosting", &TMain::ViewSchedCostingClick);
    onItem("ViewGoodsOutward1", &TMain::ViewGoodsOutward1Click);
    onButton("BitBtn3", &TMain::BitBtn3Click);
    // Buttons BitBtn5 and BitBtn4 reuse the estimate view handlers and BitBtn8 and BitBtn9 the
    // schedule ones, so a button and its menu item do the same.
    onButton("BitBtn5", &TMain::ViewComments1Click);
    onButton("BitBtn4", &TMain::ViewCosting1Click);
    onButton("BitBtn8", &TMain::ViewSchedCommentsClick);
    onButton("BitBtn9", &TMain::ViewSchedCostingClick);
    // Both item grids are dereferenced without a check, so vornGrid9 and vornGrid13 must exist
    // before this runs.
    for (dataui::TvornGrid* grid : {vornGrid9, vornGrid13})
        filters::followVisibleColumns(*grid);
}

// ------------------------------------------------------------------------------------ filters

void TMain::acFilterExecute()
{
    flip(core::FilterActive, action(cmd::acFilter));
    // SetActiveFilter is called after the flip, so the store reads the new flag value.
    store_.SetActiveFilter();
}

void TMain::acFilterWarehouseExecute()
{
    flip(core::FilterWarehouse, action(cmd::acFilterWarehouse));
    store_.SetActiveFilter();
}

void TMain::FilteronProject1Click()
{
    flip(core::FilterProject, popupItem(QStringLiteral("FilteronProject1")));
    store_.SetActiveFilter();
}

void TMain::FilteronStatus1Click()
{
    flip(core::FilterStatus, popupItem(QStringLiteral("FilteronStatus1")));
    store_.SetActiveFilter();
}

void TMain::updateBlockFilterChecks()
{
    // Every item is rewritten, not only the chosen one, because choosing a filter can switch
    // another one off.
    for (filters::BlockFilter filter : filters::kBlockFilters)
        if (QAction* item = popupItem(filters::blockFilterItem(filter)))
            item->setChecked(filters::blockFilterFlag(filter));
}

void TMain::chooseBlockFilter(int filter)
{
    // The click handlers pass the enum as an int; e.g. FilteronAudit1Click passes 1, which casts
    // back to Audit.
    filters::chooseBlockFilter(static_cast<filters::BlockFilter>(filter));
    updateBlockFilterChecks();
    store_.SetActiveFilter();
}

void TMain::FilteronPartial1Click() { chooseBlockFilter(int(filters::BlockFilter::Partial)); }
void TMain::FilteronAudit1Click() { chooseBlockFilter(int(filters::BlockFilter::Audit)); }
void TMain::FilteronOutstanding1Click() { chooseBlockFilter(int(filters::BlockFilter::Outstanding)); }
void TMain::FilterFinalNoTag1Click() { chooseBlockFilter(int(filters::BlockFilter::FinalNoTag)); }

// ------------------------------------------------------------------------------ block search

void TMain::BitBtn3Click()
{
    // The preparation adds the condition on the stone description current in the drop-down.
    store_.IB_QBlocks.invalidateSql();
    // invalidateSql comes first, so the refresh prepares the statement anew instead of reusing the
    // old one.
    store_.IB_QBlocks.refresh();
}

void TMain::Refresh1Click()
{
    // Closing and reopening re-reads the whole warehouse query.
    store_.IB_QWarehouse.close();
    store_.IB_QWarehouse.open();
}

// ------------------------------------------------------------------------------ column views

void TMain::ViewComments1Click()
{
    // Estimate grids pass true, so they take the stretch column before the grid is detached; the
    // view number goes to core::LastEstimate.
    filters::applyColumnView(*vornGrid9, store_.dsQEstimateItems, filters::estimateItemViews()[0],
                             core::LastEstimate, true);
}

void TMain::ViewCosting1Click()
{
    filters::applyColumnView(*vornGrid9, store_.dsQEstimateItems, filters::estimateItemViews()[1],
                             core::LastEstimate, true);
}

void TMain::ViewSchedCommentsClick()
{
    // Schedule grids pass false, so they take the stretch column after the columns are rewritten;
    // the view number goes to core::LastSchedule.
    filters::applyColumnView(*vornGrid13, store_.dsQJScheduleItems, filters::scheduleItemViews()[0],
                             core::LastSchedule, false);
}

void TMain::ViewSchedCostingClick()
{
    filters::applyColumnView(*vornGrid13, store_.dsQJScheduleItems, filters::scheduleItemViews()[1],
                             core::LastSchedule, false);
}

void TMain::ViewGoodsOutward1Click()
{
    filters::applyColumnView(*vornGrid13, store_.dsQJScheduleItems, filters::scheduleItemViews()[2],
                             core::LastSchedule, false);
}

void TMain::applyStoredColumnViews()
{
    // Other stored numbers leave the grid as designed.
    switch (core::LastEstimate) {
    // Replaying a view writes its own number back; e.g. LastEstimate 1 runs View Costing, which
    // stores 1 again.
    case 0: ViewComments1Click(); break;
    case 1: ViewCosting1Click(); break;
    default: break;
    }
    switch (core::LastSchedule) {
    case 0: ViewSchedCommentsClick(); break;
    case 1: ViewSchedCostingClick(); break;
    // The schedule numbers 0 to 2 match the indexes of scheduleItemViews.
    case 2: ViewGoodsOutward1Click(); break;
    default: break;
    }
}

}  // namespace quarvo::workspace
