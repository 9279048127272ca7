/*
 * Holds the main window's fixed command list and the designed arrangement of its bars.
 * mainCommands gives each command's name, caption and category, and where set its shortcut,
 * checkable flag and enabled flag; the list is built once and shared by reference.
 * designedBarLayouts builds a menu bar and a tool bar on each call, and windowPopupItems lists the
 * window's pop-up entries. Both refer to the commands by name only. So one command can sit in
 * several places, as acnrptGoodsOutward does in the Reports menu and in its Context Reports
 * submenu.
 */
#include "workspace/CommandTable.h"

#include "core/mainwindow/CommandIds.h"

namespace quarvo::workspace {

const QList<CommandInfo>& mainCommands()
{
    // Fields follow CommandInfo's order, so a short entry takes the defaults: no shortcut, not
    // checkable, enabled. In {cmd::acUsersList, "User List", "Preferences", "", false, false}, the
    // empty shortcut and the first false only fill places, so that the sixth field can disable the
    // command. {cmd::acFilter, ..., "", true} makes that command checkable. Captions need not be
    // unique: acViewSchedule and acGntSchedules both read "Schedules" under View.
    static const QList<CommandInfo> commands{
        {cmd::acSave, "Save Edits", "File"},
        {cmd::acCancelUpdates, "Cancel Updates", "Edit"},
        {cmd::acFileExit, "E&xit", "File"},
        {cmd::acOpenPreferences, "Application Preferences", "Preferences"},
        {cmd::acCustomizeActionBars, "&Customize", "Preferences"},
        {cmd::acSQLMonitor, "Monitor", "Preferences"},
        {cmd::acUsersList, "User List", "Preferences", "", false, false},
        {cmd::acChangePWord, "Edit Login", "Preferences"},
        {cmd::acServerStatus, "Server Status", "Preferences"},
        {cmd::acImport, "Import RFID Audit", "File"},
        {cmd::acExport, "Export Audit Lookups", "File"},
        {cmd::acResetRecon, "Reset Reconciliation Flag", "File"},
        {cmd::acFilePrintSetup, "Print Set&up...", "File"},
        {cmd::acOpen, "&Open", "File", "Ctrl+O"},
        {cmd::acComplete, "Complete", "Edit"},
        {cmd::acReconcile, "Reconcile", "Edit"},
        {cmd::acBlockMovement, "Block Movements", "Edit"},
        {cmd::acNewBPSale, "New By-Product Sale", "Edit"},
        {cmd::acAddPStone, "Add Purchased Stone", "Edit"},
        {cmd::acInventory, "Inventory", "View"},
        {cmd::acAdministration, "Administration", "View"},
        {cmd::acProducts, "Products", "View"},
        {cmd::acEstimates, "Estimates", "View"},
        {cmd::acSales, "By-product Sales", "View"},
        {cmd::acViewSchedule, "Schedules", "View"},
        {cmd::acFilter, "Filter Active", "View", "", true},
        {cmd::acFilterWarehouse, "Filter Warehouse", "View", "", true},
        {cmd::acGntTransactions, "Transactions", "View"},
        {cmd::acGntSchedules, "Schedules", "View"},
        {cmd::acItemAudit, "Item Audit", "View"},
        {cmd::acnViewProjectList, "View Project List", "View"},
        {cmd::acScheduleWizard, "New Schedule", "Schedules"},
        {cmd::acGangWireRequest, "Gang/Wire Request Form", "Schedules"},
        {cmd::acGangWireSawLog, "New Gang/Wire Saw Log", "Schedules"},
        {cmd::acGangWireSawItems, "Enter Gang/Wire Log Items", "Schedules"},
        {cmd::acBridgeWireSawLog, "New Bridge/Wire Saw Log", "Schedules"},
        {cmd::acBridgeWireSawItems, "Enter Bridge/Wire Log Items", "Schedules"},
        {cmd::HelpContents1, "&Contents", "Help", "F1"},
        {cmd::SearchForHelp, "Search for Help on...", "Help"},
        {cmd::HowToUseHelp, "How to use help", "Help"},
        {cmd::WhatsThis, "What's this..", "Help", "Shift+F1"},
        {cmd::acnTracker, "vornTracker Website", "Help"},
        {cmd::About, "About Quarvo", "Help"},
        {cmd::WindowClose1, "C&lose", "Window", "", false, false},
        {cmd::WindowCascade1, "&Cascade", "Window", "", false, false},
        {cmd::WindowTileHorizontal1, "Tile &Horizontally", "Window", "", false, false},
        {cmd::WindowTileVertical1, "&Tile Vertically", "Window", "", false, false},
        {cmd::WindowMinimizeAll1, "&Minimize All", "Window", "", false, false},
        {cmd::WindowArrange1, "&Arrange", "Window", "", false, false},
        {cmd::NextWindow, "Next...", "Window", "", false, false},
        {cmd::PreviousWindow, "Previous...", "Window", "", false, false},
        // Report commands.
        {cmd::acrptStockCode, "StockCodes", "Reports"},
        {cmd::acrptEstimateDetails, "Estimate Details", "Reports"},
        {cmd::acnrptProductItems, "Product Details", "Reports"},
        {cmd::acnrtpBlocksInStock, "Blocks in Stock", "Stock Reports"},
        {cmd::acnrptOrphanSlabs, "Orphan Slabs", "Stock Reports"},
        {cmd::acnrptProjectSheet, "Project Sheet", "Reports"},
        {cmd::acnrptStockCodeInventory, "Stockcode Inventory", "Stock Reports"},
        {cmd::acnrptStockCodeAuditSummary, "StockCode Inventory Audit Summary", "Stock Reports"},
        {cmd::acnrptTaxInvoice, "Tax Invoice", "Context Reports"},
        {cmd::acnrptScheduleDetails, "Schedule Details", "Reports"},
        {cmd::acrptScheduleDetailsPriced, "Schedule Priced", "Reports"},
        {cmd::acrptVizoUseage, "Quarvo Usage Monthly", "Yield Reports"},
        {cmd::acnrptVizoUseageYTD, "Quarvo Useage TYD", "Yield Reports"},
        {cmd::acnrptVizoSales, "Quarvo Sales Monthly", "Yield Reports"},
        {cmd::acnrptVizoSalesYTD, "Quarvo Sales YTD", "Yield Reports"},
        {cmd::acnrptStoneSchedule, "Billet Processing", "Context Reports"},
        {cmd::acnrptStoneScheduleP, "Billet Processing (P)", "Context Reports"},
        {cmd::acrptProjectProgress, "Project Progress", "Reports"},
        {cmd::acrptBlockYield, "Primary Yield", "Yield Reports"},
        {cmd::acnrptBlockYieldYTD, "Primary Yield YTD", "Yield Reports"},
        {cmd::acrptSlabYield, "Secondary Yield", "Yield Reports"},
        {cmd::acnrptSlabYieldYTD, "Secondary Yield YTD", "Yield Reports"},
        {cmd::acrptProductionSummary, "Production Summary", "Yield Reports"},
        {cmd::acrptProductionDetail, "Production Detail", "Yield Reports"},
        {cmd::acrptActiveProjects, "Work-in-hand", "Yield Reports"},
        {cmd::acnrptProductionYTD, "Production YTD", "Yield Reports"},
        {cmd::acnrptFullSchedule, "Full Stone Schedule", "Reports"},
        {cmd::acnrptScheduleRevn, "Schedule Revision", "Reports"},
        {cmd::acnrptGoodsOutward, "Goods Outward", "Context Reports"},
        {cmd::acnrptGoodsOutwardPriced, "Good Outward Priced", "Context Reports"},
        {cmd::acnrptOffcuts, "Offcuts", "Stock Reports"},
        {cmd::acnrptBlankBSLog, "Blank BS Log", "Reports"},
        {cmd::acnrptAddStoneBatch, "Add Stone Batch", "Context Reports"},
        {cmd::acnrptAuditedAnomolies, "Audit Anomolies", "Stock Reports"},
        {cmd::acnrptAuditOutstanding, "Outstanding Audit Inventory", "Stock Reports"},
        {cmd::acnrptAuditImport, "Audit Import File", "Stock Reports"},
    };
    // Returns a reference to the static list, which every caller shares and which lives until the
    // program ends.
    return commands;
}

// Each call builds new layouts, so a caller may change the result without affecting later calls.
QList<BarLayout> designedBarLayouts()
{
    // An empty caption gives the entry no title of its own, and the customize dialog then shows
    // the command's caption without ampersands. A caption given here, such as "&StockCodes" on the
    // Reports menu, replaces it.
    const auto a = [](const char* name, const char* caption = "") {
        return actionItem(QString::fromLatin1(name), QString::fromLatin1(caption));
    };
    // Takes the items by value and passes them on with std::move; a submenu is made by calling it
    // inside another menu's list, as Preferences is inside File.
    const auto menu = [](const char* title, QList<BarItem> items) {
        return menuItem(QString::fromLatin1(title), std::move(items));
    };
    // One separator value, reused wherever the layouts list sep.
    const BarItem sep = separatorItem();

    // The menu bar's tree lists each menu's commands in display order, sep entries split them into
    // groups, and a menu call inside a list makes a submenu. Top-level Reports entries carry their
    // own captions and access keys, such as "S&chedule Details", while submenu entries keep the
    // command's caption.
    BarLayout menus{QStringLiteral("ActionMainMenuBar1"), {
        menu("&File", {a(cmd::acOpen), a(cmd::acImport), a(cmd::acExport), a(cmd::acFilePrintSetup), sep,
                       menu("Preferences", {a(cmd::acOpenPreferences), a(cmd::acCustomizeActionBars),
                                            a(cmd::acSQLMonitor), a(cmd::acUsersList), a(cmd::acChangePWord)}),
                       sep, a(cmd::acFileExit)}),
        menu("&Edit", {a(cmd::acCancelUpdates), sep, a(cmd::acComplete), a(cmd::acReconcile), sep,
                       a(cmd::acBlockMovement), a(cmd::acNewBPSale), a(cmd::acAddPStone)}),
        menu("V&iew", {a(cmd::acInventory), a(cmd::acAdministration), a(cmd::acProducts), a(cmd::acEstimates),
                       a(cmd::acSales), a(cmd::acViewSchedule), sep, a(cmd::acFilter), sep, a(cmd::acGntTransactions),
                       a(cmd::acGntSchedules), a(cmd::acItemAudit), a(cmd::acnViewProjectList)}),
        menu("&Schedules", {a(cmd::acScheduleWizard), a(cmd::acGangWireRequest), sep, a(cmd::acGangWireSawLog),
                            a(cmd::acGangWireSawItems), sep, a(cmd::acBridgeWireSawLog), a(cmd::acBridgeWireSawItems)}),
        menu("&Reports", {a(cmd::acrptStockCode, "&StockCodes"), a(cmd::acrptEstimateDetails, "&Estimate Details"),
                          a(cmd::acnrptScheduleDetails, "S&chedule Details"),
                          menu("&Yield Reports",
                               {a(cmd::acrptVizoUseage), a(cmd::acrptBlockYield), a(cmd::acrptSlabYield)}),
                          a(cmd::acnrptScheduleRevn, "Sc&hedule Revision"),
                          menu("C&ontext Reports", {a(cmd::acnrptTaxInvoice), a(cmd::acnrptGoodsOutward),
                                                    a(cmd::acnrptGoodsOutwardPriced), a(cmd::acnrptStoneSchedule)}),
                          menu("S&tock Reports", {a(cmd::acnrtpBlocksInStock), a(cmd::acnrptStockCodeInventory),
                                                  a(cmd::acnrptOrphanSlabs), a(cmd::acnrptOffcuts)}),
                          a(cmd::acnrptGoodsOutward, "&Goods Outward"),
                          a(cmd::acrptProjectProgress, "&Project Progress")}),
        menu("&Window", {a(cmd::WindowClose1), a(cmd::WindowCascade1), a(cmd::WindowTileHorizontal1),
                         a(cmd::WindowTileVertical1), a(cmd::WindowMinimizeAll1), a(cmd::WindowArrange1), sep,
                         a(cmd::NextWindow), a(cmd::PreviousWindow)}),
        menu("&Help", {a(cmd::HelpContents1), a(cmd::SearchForHelp), a(cmd::HowToUseHelp), a(cmd::WhatsThis), sep,
                       a(cmd::acnTracker), a(cmd::About)}),
    }};
    // The tool bar is flat: ten commands, each with its own caption and access key, and no
    // separators or submenus. Of the two designed bars, only this one lists acSave.
    BarLayout tools{QStringLiteral("ActionToolBar1"), {
        a(cmd::acCustomizeActionBars, "&Customize"), a(cmd::acInventory, "&Inventory"),
        a(cmd::acAdministration, "&Administration"), a(cmd::acProducts, "&Products"), a(cmd::acEstimates, "&Estimates"),
        a(cmd::acSales, "&By-product Sales"), a(cmd::acOpenPreferences, "App&lication Preferences"),
        a(cmd::acViewSchedule, "&Schedules"), a(cmd::acSave, "Sa&ve Edits"), a(cmd::acFileExit, "E&xit"),
    }};
    // The menu bar comes first and the tool bar second.
    return {menus, tools};
}

QList<BarItem> windowPopupItems()
{
    // Entries keep the commands' own captions; the separator sets the preferences command apart
    // from the customize and save commands.
    return {actionItem(cmd::acOpenPreferences), separatorItem(),
            actionItem(cmd::acCustomizeActionBars), actionItem(cmd::acSave)};
}

}  // namespace quarvo::workspace
