#include "workspace/CommandTable.h"

namespace quarvo::workspace {

const QList<CommandInfo>& mainCommands()
{
    static const QList<CommandInfo> commands{
        {"acSave", "Save Edits", "File"},
        {"acCancelUpdates", "Cancel Updates", "Edit"},
        {"acFileExit", "E&xit", "File"},
        {"acOpenPreferences", "Application Preferences", "Preferences"},
        {"acCustomizeActionBars", "&Customize", "Preferences"},
        {"acSQLMonitor", "Monitor", "Preferences"},
        {"acUsersList", "User List", "Preferences", "", false, false},
        {"acChangePWord", "Edit Login", "Preferences"},
        {"acServerStatus", "Server Status", "Preferences"},
        {"acImport", "Import RFID Audit", "File"},
        {"acExport", "Export Audit Lookups", "File"},
        {"acResetRecon", "Reset Reconciliation Flag", "File"},
        {"acFilePrintSetup", "Print Set&up...", "File"},
        {"acOpen", "&Open", "File", "Ctrl+O"},
        {"acComplete", "Complete", "Edit"},
        {"acReconcile", "Reconcile", "Edit"},
        {"acBlockMovement", "Block Movements", "Edit"},
        {"acNewBPSale", "New By-Product Sale", "Edit"},
        {"acAddPStone", "Add Purchased Stone", "Edit"},
        {"acInventory", "Inventory", "View"},
        {"acAdministration", "Administration", "View"},
        {"acProducts", "Products", "View"},
        {"acEstimates", "Estimates", "View"},
        {"acSales", "By-product Sales", "View"},
        {"acViewSchedule", "Schedules", "View"},
        {"acFilter", "Filter Active", "View", "", true},
        {"acFilterWarehouse", "Filter Warehouse", "View", "", true},
        {"acGntTransactions", "Transactions", "View"},
        {"acGntSchedules", "Schedules", "View"},
        {"acItemAudit", "Item Audit", "View"},
        {"acnViewProjectList", "View Project List", "View"},
        {"acScheduleWizard", "New Schedule", "Schedules"},
        {"acGangWireRequest", "Gang/Wire Request Form", "Schedules"},
        {"acGangWireSawLog", "New Gang/Wire Saw Log", "Schedules"},
        {"acGangWireSawItems", "Enter Gang/Wire Log Items", "Schedules"},
        {"acBridgeWireSawLog", "New Bridge/Wire Saw Log", "Schedules"},
        {"acBridgeWireSawItems", "Enter Bridge/Wire Log Items", "Schedules"},
        {"HelpContents1", "&Contents", "Help", "F1"},
        {"SearchForHelp", "Search for Help on...", "Help"},
        {"HowToUseHelp", "How to use help", "Help"},
        {"WhatsThis", "What's this..", "Help", "Shift+F1"},
        {"acnTracker", "vornTracker Website", "Help"},
        {"About", "About Quarvo", "Help"},
        {"WindowClose1", "C&lose", "Window", "", false, false},
        {"WindowCascade1", "&Cascade", "Window", "", false, false},
        {"WindowTileHorizontal1", "Tile &Horizontally", "Window", "", false, false},
        {"WindowTileVertical1", "&Tile Vertically", "Window", "", false, false},
        {"WindowMinimizeAll1", "&Minimize All", "Window", "", false, false},
        {"WindowArrange1", "&Arrange", "Window", "", false, false},
        {"NextWindow", "Next...", "Window", "", false, false},
        {"PreviousWindow", "Previous...", "Window", "", false, false},
        // Report commands.
        {"acrptStockCode", "StockCodes", "Reports"},
        {"acrptEstimateDetails", "Estimate Details", "Reports"},
        {"acnrptProductItems", "Product Details", "Reports"},
        {"acnrtpBlocksInStock", "Blocks in Stock", "Stock Reports"},
        {"acnrptOrphanSlabs", "Orphan Slabs", "Stock Reports"},
        {"acnrptProjectSheet", "Project Sheet", "Reports"},
        {"acnrptStockCodeInventory", "Stockcode Inventory", "Stock Reports"},
        {"acnrptStockCodeAuditSummary", "StockCode Inventory Audit Summary", "Stock Reports"},
        {"acnrptTaxInvoice", "Tax Invoice", "Context Reports"},
        {"acnrptScheduleDetails", "Schedule Details", "Reports"},
        {"acrptScheduleDetailsPriced", "Schedule Priced", "Reports"},
        {"acrptVizoUseage", "Quarvo Usage Monthly", "Yield Reports"},
        {"acnrptVizoUseageYTD", "Quarvo Useage TYD", "Yield Reports"},
        {"acnrptVizoSales", "Quarvo Sales Monthly", "Yield Reports"},
        {"acnrptVizoSalesYTD", "Quarvo Sales YTD", "Yield Reports"},
        {"acnrptStoneSchedule", "Billet Processing", "Context Reports"},
        {"acnrptStoneScheduleP", "Billet Processing (P)", "Context Reports"},
        {"acrptProjectProgress", "Project Progress", "Reports"},
        {"acrptBlockYield", "Primary Yield", "Yield Reports"},
        {"acnrptBlockYieldYTD", "Primary Yield YTD", "Yield Reports"},
        {"acrptSlabYield", "Secondary Yield", "Yield Reports"},
        {"acnrptSlabYieldYTD", "Secondary Yield YTD", "Yield Reports"},
        {"acrptProductionSummary", "Production Summary", "Yield Reports"},
        {"acrptProductionDetail", "Production Detail", "Yield Reports"},
        {"acrptActiveProjects", "Work-in-hand", "Yield Reports"},
        {"acnrptProductionYTD", "Production YTD", "Yield Reports"},
        {"acnrptFullSchedule", "Full Stone Schedule", "Reports"},
        {"acnrptScheduleRevn", "Schedule Revision", "Reports"},
        {"acnrptGoodsOutward", "Goods Outward", "Context Reports"},
        {"acnrptGoodsOutwardPriced", "Good Outward Priced", "Context Reports"},
        {"acnrptOffcuts", "Offcuts", "Stock Reports"},
        {"acnrptBlankBSLog", "Blank BS Log", "Reports"},
        {"acnrptAddStoneBatch", "Add Stone Batch", "Context Reports"},
        {"acnrptAuditedAnomolies", "Audit Anomolies", "Stock Reports"},
        {"acnrptAuditOutstanding", "Outstanding Audit Inventory", "Stock Reports"},
        {"acnrptAuditImport", "Audit Import File", "Stock Reports"},
    };
    return commands;
}

QList<BarLayout> designedBarLayouts()
{
    const auto a = [](const char* name, const char* caption = "") {
        return actionItem(QString::fromLatin1(name), QString::fromLatin1(caption));
    };
    const auto menu = [](const char* title, QList<BarItem> items) {
        return menuItem(QString::fromLatin1(title), std::move(items));
    };
    const BarItem sep = separatorItem();

    BarLayout menus{QStringLiteral("ActionMainMenuBar1"), {
        menu("&File", {a("acOpen"), a("acImport"), a("acExport"), a("acFilePrintSetup"), sep,
                       menu("Preferences", {a("acOpenPreferences"), a("acCustomizeActionBars"), a("acSQLMonitor"),
                                            a("acUsersList"), a("acChangePWord")}),
                       sep, a("acFileExit")}),
        menu("&Edit", {a("acCancelUpdates"), sep, a("acComplete"), a("acReconcile"), sep, a("acBlockMovement"),
                       a("acNewBPSale"), a("acAddPStone")}),
        menu("V&iew", {a("acInventory"), a("acAdministration"), a("acProducts"), a("acEstimates"), a("acSales"),
                       a("acViewSchedule"), sep, a("acFilter"), sep, a("acGntTransactions"), a("acGntSchedules"),
                       a("acItemAudit"), a("acnViewProjectList")}),
        menu("&Schedules", {a("acScheduleWizard"), a("acGangWireRequest"), sep, a("acGangWireSawLog"),
                            a("acGangWireSawItems"), sep, a("acBridgeWireSawLog"), a("acBridgeWireSawItems")}),
        menu("&Reports", {a("acrptStockCode", "&StockCodes"), a("acrptEstimateDetails", "&Estimate Details"),
                          a("acnrptScheduleDetails", "S&chedule Details"),
                          menu("&Yield Reports", {a("acrptVizoUseage"), a("acrptBlockYield"), a("acrptSlabYield")}),
                          a("acnrptScheduleRevn", "Sc&hedule Revision"),
                          menu("C&ontext Reports", {a("acnrptTaxInvoice"), a("acnrptGoodsOutward"),
                                                    a("acnrptGoodsOutwardPriced"), a("acnrptStoneSchedule")}),
                          menu("S&tock Reports", {a("acnrtpBlocksInStock"), a("acnrptStockCodeInventory"),
                                                  a("acnrptOrphanSlabs"), a("acnrptOffcuts")}),
                          a("acnrptGoodsOutward", "&Goods Outward"),
                          a("acrptProjectProgress", "&Project Progress")}),
        menu("&Window", {a("WindowClose1"), a("WindowCascade1"), a("WindowTileHorizontal1"),
                         a("WindowTileVertical1"), a("WindowMinimizeAll1"), a("WindowArrange1"), sep,
                         a("NextWindow"), a("PreviousWindow")}),
        menu("&Help", {a("HelpContents1"), a("SearchForHelp"), a("HowToUseHelp"), a("WhatsThis"), sep,
                       a("acnTracker"), a("About")}),
    }};
    BarLayout tools{QStringLiteral("ActionToolBar1"), {
        a("acCustomizeActionBars", "&Customize"), a("acInventory", "&Inventory"),
        a("acAdministration", "&Administration"), a("acProducts", "&Products"), a("acEstimates", "&Estimates"),
        a("acSales", "&By-product Sales"), a("acOpenPreferences", "App&lication Preferences"),
        a("acViewSchedule", "&Schedules"), a("acSave", "Sa&ve Edits"), a("acFileExit", "E&xit"),
    }};
    return {menus, tools};
}

QList<BarItem> windowPopupItems()
{
    return {actionItem(QStringLiteral("acOpenPreferences")), separatorItem(),
            actionItem(QStringLiteral("acCustomizeActionBars")), actionItem(QStringLiteral("acSave"))};
}

}  // namespace quarvo::workspace
