/*
 * Connects the main window's popup-menu actions to the status commands. Each action that is found
 * runs through a guarded slot. The slot first turns the marked rows of the relevant grid into
 * bookmarks and keeps them in selectedSchedItems. It then passes them, with the store and a
 * callback that saves through BtnSaveAsClick, to the matching status function. The tag action's
 * caption is also refreshed from the store each time the vornGrid18 popup is about to show.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "core/settings/Settings.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/TMain.h"
#include "workspace/status/StatusCommands.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>
#include <QMenu>

namespace quarvo::workspace {

namespace {

// Bookmarks of the grid's marked rows, in row order; the dataset's current row is kept.
QStringList markedBookmarks(dataui::TvornGrid& grid, data::LiveQuery& query)
{
    QStringList bookmarks;
    // Collecting bookmarks moves the dataset row by row, so the row current before the loop is
    // remembered here and restored afterwards. A marked row that moveTo refuses is skipped, so the
    // list can be shorter than the marking.
    const int current = query.currentRow();
    for (int row : grid.selectedRowNumbers())
        if (query.moveTo(row))
            bookmarks << query.bookmark();
    query.moveTo(current);
    return bookmarks;
}

}  // namespace

void TMain::connectStatusCommands()
{
    const auto save = [this] { BtnSaveAsClick(); };
    // Builds one item-menu action. When needsOutwardView is true, the action can only act while
    // the goods-outward view is the current schedule view.
    const auto itemCommand = [this, save](const char* name, status::ItemCommand command, bool needsOutwardView) {
        if (QAction* item = popupItem(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this, ui::guarded([this, save, command, needsOutwardView] {
                // Outside view 2, the first click only switches to the goods-outward view and
                // saves; no item is changed until the action is chosen again.
                if (needsOutwardView && core::LastSchedule != 2) {
                    ViewGoodsOutward1Click();
                    BtnSaveAsClick();
                    return;
                }
                selectedSchedItems = markedBookmarks(*vornGrid13, store_.IB_QJScheduleItems);
                status::runItemCommand(command, store_, selectedSchedItems, save);
            }));
    };
    itemCommand("CompleteSchedItem1", status::ItemCommand::MarkComplete, true);
    itemCommand("MarkGoodsOutward1", status::ItemCommand::MarkGoodsOutward, true);
    itemCommand("ClearComplete1", status::ItemCommand::ClearComplete, false);
    itemCommand("ClearOutward1", status::ItemCommand::ClearOutward, false);
    // The schedule-level action collects bookmarks from vornGrid12 over IB_QJSchedule, not from
    // the items grid.
    if (QAction* item = popupItem(QStringLiteral("AllGoodsOutward1")))
        connect(item, &QAction::triggered, this, ui::guarded([this, save] {
            selectedSchedItems = markedBookmarks(*vornGrid12, store_.IB_QJSchedule);
            status::allGoodsOutward(store_, selectedSchedItems, save);
        }));
    if (QAction* item = popupItem(QStringLiteral("MarkTagReceived1"))) {
        connect(item, &QAction::triggered, this, ui::guarded([this, save] { status::toggleTagRetrieved(store_, save); }));
        // The caption depends on the current block, so it is recomputed on every opening of that
        // popup rather than once.
        if (QMenu* menu = gridPopup(QStringLiteral("vornGrid18")))
            connect(menu, &QMenu::aboutToShow, this, ui::guarded([this, item] { item->setText(status::tagCommandCaption(store_)); }));
    }
}

}  // namespace quarvo::workspace
