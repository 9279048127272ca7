/*
 * Remembers each list's current row when the list closes. bindBookmarkHandlers installs a
 * beforeClose callback on each listed query, and each handler copies the row's bookmark into its
 * own store setting. Billets are bound too, but their handler keeps nothing.
 */
#include "core/datamodule/StoreSettings.h"
#include "core/datamodule/TdmLocalStore.h"

namespace quarvo::core {

namespace {

// The current row's bookmark as the setting keeps it: text of at most 255 characters.
void keepBookmark(const data::LiveQuery& query, QString& setting)
{
    // Longer bookmarks are cut to their first 255 characters, so the setting never holds more.
    setting = query.bookmark().left(255);
}

}  // namespace

// Like the preparation handlers, each callback captures this store and the member pointer.
void TdmLocalStore::bindBookmarkHandlers()
{
    const auto bind = [this](data::LiveQuery& query, void (TdmLocalStore::*handler)(data::LiveQuery&)) {
        query.beforeClose = [this, handler](data::LiveQuery& sender) { (this->*handler)(sender); };
    };
    bind(IB_QBlocks, &TdmLocalStore::IB_QBlocksBeforeClose);
    bind(IB_QSearchStoneDesc, &TdmLocalStore::IB_QSearchStoneDescBeforeClose);
    bind(IB_QEstimates, &TdmLocalStore::IB_QEstimatesBeforeClose);
    bind(IB_QBPSales, &TdmLocalStore::IB_QBPSalesBeforeClose);
    bind(IB_QProducts, &TdmLocalStore::IB_QProductsBeforeClose);
    bind(IB_QJSchedule, &TdmLocalStore::IB_QJScheduleBeforeClose);
    bind(IB_QStockCodes, &TdmLocalStore::IB_QStockCodesBeforeClose);
    bind(IB_QGSRequest, &TdmLocalStore::IB_QGSRequestBeforeClose);
    bind(IB_QItems, &TdmLocalStore::IB_QItemsBeforeClose);
}

void TdmLocalStore::IB_QBlocksBeforeClose(data::LiveQuery& sender) { keepBookmark(sender, store::QBlockBM); }
void TdmLocalStore::IB_QSearchStoneDescBeforeClose(data::LiveQuery& sender) { keepBookmark(sender, store::QBlockSearchBM); }
void TdmLocalStore::IB_QEstimatesBeforeClose(data::LiveQuery& sender) { keepBookmark(sender, store::QEstimateBM); }
void TdmLocalStore::IB_QBPSalesBeforeClose(data::LiveQuery& sender) { keepBookmark(sender, store::QBPSaleBM); }
void TdmLocalStore::IB_QProductsBeforeClose(data::LiveQuery& sender) { keepBookmark(sender, store::QProductBM); }
void TdmLocalStore::IB_QJScheduleBeforeClose(data::LiveQuery& sender) { keepBookmark(sender, store::QScheduleBM); }
// The stock code list's bookmark is kept in store::QStockTypeBM.
void TdmLocalStore::IB_QStockCodesBeforeClose(data::LiveQuery& sender) { keepBookmark(sender, store::QStockTypeBM); }
void TdmLocalStore::IB_QGSRequestBeforeClose(data::LiveQuery& sender) { keepBookmark(sender, store::QRequestBM); }
// Bound so that billets have a close handler, but it keeps no bookmark.
void TdmLocalStore::IB_QItemsBeforeClose(data::LiveQuery&) {}

}  // namespace quarvo::core
