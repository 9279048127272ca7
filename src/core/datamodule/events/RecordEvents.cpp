#include "core/datamodule/events/RecordEvents.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/NumberedRows.h"
#include "core/datamodule/events/StoneNames.h"
#include "platform/data/DbError.h"

#include <utility>

namespace quarvo::core {

using data::LiveQuery;

namespace {
using Handler = std::function<void(LiveQuery&)>;

// Adds a handler to an event, after the one already bound (if any).
void addHandler(Handler& event, Handler handler)
{
    if (!event) {
        event = std::move(handler);
        return;
    }
    event = [first = std::move(event), second = std::move(handler)](LiveQuery& q) {
        first(q);
        second(q);
    };
}
}  // namespace

void installRecordEvents(TdmLocalStore& dm)
{
    // Installed once per module: a second call would chain every handler a second time.
    static const char* const kInstalled = "recordEventsInstalled";
    if (dm.property(kInstalled).toBool())
        return;
    dm.setProperty(kInstalled, true);

    using namespace events;
    TdmLocalStore* m = &dm;
    UserMessageBus* bus = &userMessages();

    // Totals: the layer ends every open with an after-scroll once the details are re-read for
    // the current row, so binding after-scroll alone recomputes them on open and on each move,
    // once each time and never over a detail still showing another master's rows.
    addHandler(dm.IB_QEstimates.afterScroll, [m, bus](LiveQuery&) { IB_QEstimatesAfterScroll(*m, *bus); });
    addHandler(dm.IB_QBPSales.afterScroll, [m, bus](LiveQuery&) { IB_QBPSalesAfterScroll(*m, *bus); });
    addHandler(dm.IB_QJSchedule.afterScroll, [m, bus](LiveQuery&) { IB_QJScheduleAfterScroll(*m, *bus); });
    addHandler(dm.IB_QProducts.afterScroll, [m, bus](LiveQuery&) { IB_QProductsAfterScroll(*m, *bus); });
    addHandler(dm.IB_QBlockSawLog.afterScroll, [m, bus](LiveQuery&) { IB_QBlockSawLogAfterScroll(*m, *bus); });
    addHandler(dm.IB_QSlabSawLog.afterScroll, [m, bus](LiveQuery&) { IB_QSlabSawLogAfterScroll(*m, *bus); });
    // A master opened before its detail computed its totals over nothing: they are computed
    // again once the detail has opened, whichever order the window opens them in.
    const auto whenOpened = [](LiveQuery& detail, LiveQuery& master, Handler totals) {
        addHandler(detail.afterOpen, [&master, totals](LiveQuery& q) {
            if (takeStaleTotals(q) && master.isOpen())
                totals(master);
        });
    };
    whenOpened(dm.IB_QEstimateItems, dm.IB_QEstimates, [m, bus](LiveQuery&) { IB_QEstimatesAfterScroll(*m, *bus); });
    whenOpened(dm.IB_QBPSalesItems, dm.IB_QBPSales, [m, bus](LiveQuery&) { IB_QBPSalesAfterScroll(*m, *bus); });
    whenOpened(dm.IB_QJScheduleItems, dm.IB_QJSchedule, [m, bus](LiveQuery&) { IB_QJScheduleAfterScroll(*m, *bus); });
    whenOpened(dm.IB_QProdItems, dm.IB_QProducts, [m, bus](LiveQuery&) { IB_QProductsAfterScroll(*m, *bus); });
    whenOpened(dm.IB_QGSList, dm.IB_QBlockSawLog, [m, bus](LiveQuery&) { IB_QBlockSawLogAfterScroll(*m, *bus); });
    whenOpened(dm.IB_QBSList, dm.IB_QSlabSawLog, [m, bus](LiveQuery&) { IB_QSlabSawLogAfterScroll(*m, *bus); });

    // Messages alone. The block list's handler is the one the start-up role gate removes.
    addHandler(dm.IB_QBlocks.afterScroll,
         [bus](LiveQuery&) { bus->send(MessageReceiver::MainWindow, UM_UPDATEAFTERBLOCKSCROLL); });
    addHandler(dm.IB_QBlockPSRHead.afterScroll,
         [bus](LiveQuery&) { bus->send(MessageReceiver::MovementSlips, UM_UPDATELOGITEMSTATE); });
    // The chart query runs each time it opens or is re-read.
    addHandler(dm.IB_QTransactionGantt.afterOpen,
         [bus](LiveQuery&) { bus->send(MessageReceiver::MainWindow, UM_UPDATEGRAPH); });

    // A new estimate or product starts numbering its details from 1.
    addHandler(dm.IB_QEstimates.beforeInsert, [m](LiveQuery&) { m->inCountEstItems = 0; });
    addHandler(dm.IB_QProducts.beforeInsert, [m](LiveQuery&) { m->inCountProdItems = 0; });

    // Numbering: a new row takes the next number; a number is given once within its master.
    addHandler(dm.IB_QEstimateItems.afterInsert, [m](LiveQuery& q) { IB_QEstimateItemsAfterInsert(*m, q); });
    addHandler(dm.IB_QJScheduleItems.afterInsert, [m](LiveQuery& q) { IB_QJScheduleItemsAfterInsert(*m, q); });
    addHandler(dm.IB_QProdItems.afterInsert, [m](LiveQuery& q) { IB_QProdItemsAfterInsert(*m, q); });
    addHandler(dm.IB_QGSList.afterInsert, [m](LiveQuery& q) { IB_QGSListAfterInsert(*m, q); });
    addHandler(dm.IB_QBSList.afterInsert, [m](LiveQuery& q) { IB_QBSListAfterInsert(*m, q); });
    for (const auto& [rows, rule] : {std::pair{&dm.IB_QEstimateItems, &estimateItemNumbers()},
                                     std::pair{&dm.IB_QJScheduleItems, &scheduleItemNumbers()},
                                     std::pair{&dm.IB_QProdItems, &productLineNumbers()},
                                     std::pair{&dm.IB_QGSList, &slabLineNumbers()},
                                     std::pair{&dm.IB_QBSList, &billetLineNumbers()}}) {
        addHandler(rows->beforePost, [rule](LiveQuery& q) { refuseRepeatedNumber(q, *rule); });
        rows->onInsertKeyRepeated = [rule](LiveQuery& q, const data::DbError& e) {
            return renumberAfterRepeat(q, *rule, e);
        };
    }
    // A slab's or billet's name typed in its list gives its number (StoneNames.h).
    addHandler(dm.IB_QSlabs.beforePost, [](LiveQuery& q) { takeNumberFromName(q, slabNames()); });
    addHandler(dm.IB_QItems.beforePost, [](LiveQuery& q) { takeNumberFromName(q, billetNames()); });

    // Defaults.
    addHandler(dm.IB_QProject.onNewRecord, IB_QProjectNewRecord);
    addHandler(dm.IB_QEstimateItems.onNewRecord, IB_QEstimateItemsNewRecord);
    addHandler(dm.IB_QJScheduleItems.onNewRecord, IB_QJScheduleItemsNewRecord);
    addHandler(dm.IB_QBPSales.onNewRecord, IB_QBPSalesNewRecord);
    // The lock is checked before the row exists, so a refused row never appears.
    addHandler(dm.IB_QBPSalesItems.beforeInsert, [m](LiveQuery&) { refuseItemOfLockedSale(m->IB_QBPSales); });
    addHandler(dm.IB_QBPSalesItems.onNewRecord, IB_QBPSalesItemsNewRecord);
    addHandler(dm.IB_QGSRequestItems.onNewRecord, IB_QGSRequestItemsNewRecord);
    addHandler(dm.IB_QBlockPSRHead.afterInsert, IB_QBlockPSRHeadAfterInsert);

    // Calculated columns.
    addHandler(dm.IB_QEstimateItems.onCalculateFields, [m](LiveQuery& q) { IB_QEstimateItemsCalculateField(*m, q); });
    addHandler(dm.IB_QJScheduleItems.onCalculateFields, [m](LiveQuery& q) { IB_QJScheduleItemsCalculateField(*m, q); });
    addHandler(dm.IB_QProdItems.onCalculateFields, IB_QProdItemsCalculateField);
    addHandler(dm.IB_QBPSalesItems.onCalculateFields, [m](LiveQuery& q) { IB_QBPSalesItemsCalculateField(*m, q); });
    recalculateItemsOnMasterChange(dm);

    // Before post and before delete.
    addHandler(dm.IB_QEstimateItems.beforePost, [m](LiveQuery& q) { commentFromProduct(q, m->IB_QProductTypeLookup); });
    addHandler(dm.IB_QJScheduleItems.beforePost, [m](LiveQuery& q) { commentFromProduct(q, m->IB_QProductTypeLookup2); });
    addHandler(dm.IB_QWarehouse.beforePost, IB_QWarehouseBeforePost);
    addHandler(dm.IB_QBlockPSR.beforePost, refuseBlockTwiceOnSlip);
    addHandler(dm.IB_QTransactionsBlock.beforeDelete, IB_QTransactionsBlockBeforeDelete);
}

}  // namespace quarvo::core
