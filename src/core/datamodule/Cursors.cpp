/*
 * Prepares the store's cursors and lists every query of the data module. setupCursors gives only
 * the user audit cursor its fixed text; allQueries returns the queries for code that must act on
 * all of them.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "core/users/UserAccountCalls.h"

namespace quarvo::core {

// Only IB_CUserAudit gets its statement here; it comes from the user account calls.
void TdmLocalStore::setupCursors()
{
    // IB_Cursor1 gets its text from its users before each use;
    // IB_CUserUpdate from the user administration.
    IB_CUserAudit.setSql(QString::fromLatin1(UserAuditSql));
}

// A new query must be added here, or it is left out of whatever is done to all queries.
QList<data::LiveQuery*> TdmLocalStore::allQueries()
{
    return {&IB_QProject, &IB_QWorkOrders, &IB_QProjOffsLookup, &IB_QProjOffsEdit, &IB_QStockCodes,
            &IB_QStoneGroupLookup, &IB_QStoneDescLookup, &IB_QStockTypeLookup, &IB_QWarehouse, &IB_QArea,
            &IB_QProducts, &IB_QProdItems, &IB_QProdItemsQGrp, &IB_QProdItemsRGrp, &IB_QProdItemsQRGrp,
            &IB_QBlocks, &IB_QSlabs, &IB_QItems, &IB_QTransactionsBlock, &IB_QTransactionsSlab,
            &IB_QTransactionsItem, &IB_QTransTypeLookup, &IB_QTransTypeLookupSlab, &IB_QTransTypeLookupItem,
            &IB_QLocationLookup, &IB_QStockCodesLookup, &IB_QSearchStoneDesc, &IB_QTransactionGantt,
            &IB_QEstimates, &IB_QEstimateItems, &IB_QJSchedule, &IB_QJScheduleItems, &IB_QProductTypeLookup,
            &IB_QProductTypeLookup2, &IB_QStockCodesLookup2, &IB_QStockCodesLookup3, &IB_QStockCodeLookupNew,
            &IB_QWorkOrderLookup, &IB_QWorkOrderLookup2, &IB_QProjectLookup, &IB_QBPSales, &IB_QBPSalesItems,
            &IB_QBPSalesName, &IB_QStockBPSales, &IB_QGSRequest, &IB_QGSRequestItems, &IB_QStoneDescLookup2,
            &IB_QIssueto, &IB_QCutDir, &IB_QBlockSawLog, &IB_QGSList, &IB_QProjectLookup3, &IB_QWorkOrderLookup4,
            &IB_QSlabSawLog, &IB_QBSList, &IB_QScheduleLookup, &IB_QItemLookup, &IB_QBlockPSRHead, &IB_QBlockPSR,
            &IB_QBlockLookup, &IB_QWorkOrderLookup5};
}

}  // namespace quarvo::core
