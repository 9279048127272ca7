#pragma once

#include "core/datamodule/events/UserMessages.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace quarvo::data {
class LiveQuery;
}

namespace quarvo::core {

class TdmLocalStore;

// Assigns the record-event handlers below to the data module's datasets (after any handler
// already bound to the same event). Call after every dataset has been set up; further calls on
// the same module do nothing. Messages go through userMessages().
void installRecordEvents(TdmLocalStore& dm);

namespace events {

// The text of the question asked before a block event is deleted.
inline const QString kConfirmDeleteBlockEvent =
    QStringLiteral("Confirm delete selected Transaction.\n\rDo you wish to continue?");

// A column value as a number; NULL counts as 0.
double number(const QVariant& value);

// One row of a list, read where it stands: reading it neither moves the list nor posts an edit.
// The row being edited reads as edited so far.
struct ListRow {
    const data::LiveQuery& list;
    int row;
    QVariant value(const QString& column) const;
    bool flag(const QString& column) const;
};

// Calls addRow on every row of `detail` (reading the rows not fetched yet), leaving its current
// row, its edits and its display as they are: totals are counted from what the list holds, so
// that counting never posts a row, never meets a value its cell refuses and never moves the grid.
// A closed detail holds no rows.
void walkRows(data::LiveQuery& detail, const std::function<void(const ListRow&)>& addRow);
// Whether the totals that walk `detail` were last computed while it was closed (and so count
// nothing); clears the mark.
bool takeStaleTotals(data::LiveQuery& detail);

// Running totals, recomputed when the master opens and after each change of its current row.
// Each sets the totals of its pair, then sends its message(s).
void IB_QEstimatesAfterScroll(TdmLocalStore& dm, UserMessageBus& bus);
void IB_QBPSalesAfterScroll(TdmLocalStore& dm, UserMessageBus& bus);
void IB_QJScheduleAfterScroll(TdmLocalStore& dm, UserMessageBus& bus);
void IB_QProductsAfterScroll(TdmLocalStore& dm, UserMessageBus& bus);
void IB_QBlockSawLogAfterScroll(TdmLocalStore& dm, UserMessageBus& bus);
void IB_QSlabSawLogAfterScroll(TdmLocalStore& dm, UserMessageBus& bus);

// Numbering of new detail rows (after the row is inserted and its master link filled): the next
// number after the highest in use for the master (NumberedRows.h). Saw-log lines continue after
// the highest slab (billet) number the block (slab) already gave.
void IB_QEstimateItemsAfterInsert(TdmLocalStore& dm, data::LiveQuery& items);
void IB_QJScheduleItemsAfterInsert(TdmLocalStore& dm, data::LiveQuery& items);
void IB_QProdItemsAfterInsert(TdmLocalStore& dm, data::LiveQuery& items);
void IB_QGSListAfterInsert(TdmLocalStore& dm, data::LiveQuery& lines);
void IB_QBSListAfterInsert(TdmLocalStore& dm, data::LiveQuery& lines);

// New-row defaults.
void IB_QProjectNewRecord(data::LiveQuery& q);
void IB_QEstimateItemsNewRecord(data::LiveQuery& q);
void IB_QJScheduleItemsNewRecord(data::LiveQuery& q);
void IB_QBPSalesNewRecord(data::LiveQuery& q);
void IB_QBPSalesItemsNewRecord(data::LiveQuery& q);
void IB_QGSRequestItemsNewRecord(data::LiveQuery& q);
void IB_QBlockPSRHeadAfterInsert(data::LiveQuery& q);
// Refuses a new sale item silently (AbortError) while the current sale is locked.
void refuseItemOfLockedSale(const data::LiveQuery& sales);

// Calculated columns.
void IB_QEstimateItemsCalculateField(TdmLocalStore& dm, data::LiveQuery& items);
void IB_QJScheduleItemsCalculateField(TdmLocalStore& dm, data::LiveQuery& items);
void IB_QProdItemsCalculateField(data::LiveQuery& lines);
void IB_QBPSalesItemsCalculateField(TdmLocalStore& dm, data::LiveQuery& items);
// Calculated item columns read the master's current row too (JSSTONECOST of the estimate or
// schedule, BPCOSTPERM of the sale). When such a value changes there (typed, cancelled or
// posted), the items shown are read again, staying on the same item, so that their calculated
// columns follow at once. Items with a pending edit are left alone until the next change.
void recalculateItemsOnMasterChange(TdmLocalStore& dm);

// Before post: an empty comment takes the chosen product's full name; commas leave a
// warehouse name.
void commentFromProduct(data::LiveQuery& item, const data::LiveQuery& productLookup);
void IB_QWarehouseBeforePost(data::LiveQuery& warehouses);
// Refuses a slip line whose block another line of the same slip already moves: one block, one
// movement per slip.
void refuseBlockTwiceOnSlip(data::LiveQuery& lines);

// Before a block event is deleted: asks, and abandons the delete silently unless the answer is Yes.
void IB_QTransactionsBlockBeforeDelete(data::LiveQuery& events);

}  // namespace events
}  // namespace quarvo::core
