#include "workspace/WorkAreas.h"

#include "core/mainwindow/CommandIds.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/settings/Settings.h"
#include "platform/data/ControlsOff.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"

namespace quarvo::workspace {

namespace {

const AreaInfo kAreas[kAreaCount] = {
    {cmd::acInventory, "Inventory", "PnlViewInventory", "Inventory", "Inventory", 1000004064},
    {cmd::acAdministration, "Administration", "PnlViewAdmin", "Administration", "Administration", 1000004192},
    {cmd::acProducts, "Products", "PnlViewProducts", "Product Details", "Products", 1000004288},
    {cmd::acEstimates, "Estimates", "PnlViewEstimates", "Estimates", "Estimates", 1000003104},
    {cmd::acSales, "By-product Sales", "PnlViewSales", "By-product Sales", "ByProduct", 1000003824},
    {cmd::acViewSchedule, "Schedules", "PnlViewSchedules", "Production Schedules", "Schedules", 1000003328},
};

// Opens the query when it is closed; records it when it was opened here.
void openIfClosed(data::LiveQuery& query, QList<data::LiveQuery*>& opened)
{
    if (query.isOpen())
        return;
    query.open();
    opened.append(&query);
}

// Moves to the bookmark with the dataset's controls held, so the grids repaint once.
void restoreBookmark(data::LiveQuery& query, const QString& bookmark)
{
    if (!query.isOpen() || bookmark.isEmpty())
        return;
    data::ControlsOff held(query);
    query.gotoBookmark(bookmark);
    held.release();
}

struct Bookmark {
    data::LiveQuery* query;
    const QString* setting;
};

Bookmark areaBookmark(core::TdmLocalStore& s, int area)
{
    switch (area) {
    case 0: return {&s.IB_QBlocks, &core::QBlockBM};
    case 1: return {&s.IB_QStockCodes, &core::QStockTypeBM};
    case 2: return {&s.IB_QProducts, &core::QProductBM};
    case 3: return {&s.IB_QEstimates, &core::QEstimateBM};
    case 4: return {&s.IB_QBPSales, &core::QBPSaleBM};
    case 5: return {&s.IB_QJSchedule, &core::QScheduleBM};
    }
    return {nullptr, nullptr};
}

}  // namespace

const AreaInfo& areaInfo(int area)
{
    Q_ASSERT(area >= 0 && area < kAreaCount);
    return kAreas[area];
}

int areaColorSetting(int area)
{
    switch (area) {
    case 0: return core::Colors::Inventory;
    case 1: return core::Colors::Administration;
    case 2: return core::Colors::Products;
    case 3: return core::Colors::Estimates;
    case 4: return core::Colors::ByProduct;
    case 5: return core::Colors::Schedules;
    }
    return 0xFFFFFF;
}

QList<data::LiveQuery*> areaDatasets(core::TdmLocalStore& s, int area)
{
    switch (area) {
    case 0:
        return {&s.IB_QBlocks, &s.IB_QSlabs, &s.IB_QItems, &s.IB_QTransactionsBlock, &s.IB_QTransactionsSlab,
                &s.IB_QTransactionsItem, &s.IB_QLocationLookup, &s.IB_QStockCodesLookup, &s.IB_QTransTypeLookup,
                &s.IB_QTransTypeLookupSlab, &s.IB_QTransTypeLookupItem};
    case 1:
        return {&s.IB_QProjOffsEdit, &s.IB_QStockCodes, &s.IB_QStoneGroupLookup, &s.IB_QStoneDescLookup,
                &s.IB_QStockTypeLookup, &s.IB_QWarehouse, &s.IB_QArea};
    case 2: return {&s.IB_QProducts, &s.IB_QProdItems};
    case 3: return {&s.IB_QEstimates, &s.IB_QEstimateItems, &s.IB_QProductTypeLookup, &s.IB_QStockCodesLookup2};
    case 4: return {&s.IB_QBPSales, &s.IB_QBPSalesItems, &s.IB_QBPSalesName, &s.IB_QStockBPSales};
    case 5:
        return {&s.IB_QJSchedule, &s.IB_QJScheduleItems, &s.IB_QStockCodesLookup3, &s.IB_QWorkOrderLookup,
                &s.IB_QProjectLookup, &s.IB_QWorkOrderLookup2, &s.IB_QProductTypeLookup2};
    }
    return {};
}

namespace {

// Posts what the datasets hold pending; false when a row is refused or its post abandoned (the
// update-error box has said why): the row stays pending. A failure of another kind is passed on.
bool postPendingRows(const QList<data::LiveQuery*>& queries)
{
    try {
        for (data::LiveQuery* query : queries)
            query->postPending();
    } catch (const data::DbError& e) {
        if (!e.isRefusal())
            throw;
        return false;
    } catch (const data::AbortError&) {
        return false;
    }
    return true;
}

}  // namespace

QList<data::LiveQuery*> openAreaDatasets(core::TdmLocalStore& s, int area)
{
    QList<data::LiveQuery*> opened;
    // A row of the area the program refuses to post (a required value left blank, say) stays the
    // current row, still in edit: moving to the bookmark would post it, be refused again and keep
    // the user out of the area where it can be corrected.
    const bool stayOnEditedRow = !postPendingRows(areaDatasets(s, area));
    if (area == 0 && !stayOnEditedRow) {
        // The stone-description search list comes first, and only with a closed block list.
        if (!s.IB_QBlocks.isOpen())
            openIfClosed(s.IB_QSearchStoneDesc, opened);
        restoreBookmark(s.IB_QSearchStoneDesc, core::QBlockSearchBM);
    }
    for (data::LiveQuery* query : areaDatasets(s, area))
        openIfClosed(*query, opened);

    const Bookmark mark = areaBookmark(s, area);
    // The schedules keep their current row when they were already open.
    const bool restore = (area != 5 || opened.contains(mark.query)) && !stayOnEditedRow;
    if (mark.query && restore)
        restoreBookmark(*mark.query, *mark.setting);
    // A lookup opened after its key source had settled on a row goes to that row's key.
    for (data::LiveQuery* query : opened)
        query->followLookupKey();
    return opened;
}

}  // namespace quarvo::workspace
