#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace quarvo::core {
class TdmLocalStore;
}
namespace quarvo::data {
class LiveQuery;
}

namespace quarvo::workspace::editing {

using Action = std::function<void()>;

// Switches a flag column of the current row and posts it. LOGACTIVE holds -1/0, every other
// flag 'Y'/'N'; a null flag reads as off.
void toggleFlag(data::LiveQuery& query, const QString& column);

// "Toggle Block Log Active" / "Toggle Slab Log Active": refuses rows already processed further
// (highest transaction type above 30) with an information box; returns whether it switched.
bool toggleLogActive(data::LiveQuery& query, const QString& refusal);
extern const QString kBlockProcessedText;
extern const QString kSlabProcessedText;

// "Make Orphan": the slab becomes a stock slab without work order. False when already one.
bool makeOrphan(data::LiveQuery& slabs);

// The questions of the four deletes.
extern const QString kDeleteSlabQuestion;
extern const QString kDeleteSaleQuestion;
extern const QString kDeleteScheduleQuestion;
QString deleteEstimateQuestion(const QString& title);
// Asks in a warning box (Yes, Cancel) and deletes the current row on Yes.
bool confirmAndDelete(data::LiveQuery& query, const QString& question);

// "Issue revision": the next revision letter ("" gives "A", "B2" gives "C").
QString nextRevision(const QString& revision);
QString revisionQuestion(const QString& scheduleNo, const QString& title);
bool issueRevision(data::LiveQuery& schedules);

// Re-reads a master and its detail and returns the detail to the row with the same key.
void recalcMasterDetail(data::LiveQuery& master, data::LiveQuery& detail, const QString& keyColumn);
void RecalcEstimateItems(core::TdmLocalStore& store);
void RecalcScheduleItems(core::TdmLocalStore& store);
void RecalcProductItems(core::TdmLocalStore& store);
// The recalculation of the sale items, then the sale's total written from them.
void RecalcSaleTotal(core::TdmLocalStore& store);
// "Recalc All": every sale in turn, the last one left current.
void recalcAllSales(core::TdmLocalStore& store);

// "Publish": the product's base cost from its cost lines.
void publishProduct(core::TdmLocalStore& store);

// "Copy Down" of the three item grids. `buffer` receives the copied values; returns whether
// the next row was written.
bool copyEstimateItemDown(core::TdmLocalStore& store, QVariantList& buffer, const Action& saveEdits);
bool copySaleItemDown(core::TdmLocalStore& store, QVariantList& buffer, const Action& saveEdits);
bool copyScheduleItemDown(core::TdmLocalStore& store, QVariantList& buffer, const Action& saveEdits);

// "Clear this item": the estimate item becomes a non-production item again.
void clearEstimateItem(core::TdmLocalStore& store, const Action& saveEdits);

// "Toggle m2 Item": a square-metre item has no height; switching back sets a height of 0.
void toggleSquareMetreItem(data::LiveQuery& saleItems);

// "New Estimate": an estimate with its first item, then saved.
void newEstimate(core::TdmLocalStore& store, const Action& saveEdits);
// "New By-Product Sale": a sale with its first item, then saved.
void newByProductSale(core::TdmLocalStore& store, const Action& saveEdits);
// "New Product": a product 'XXX' with its first cost line. When that fails (a product 'XXX'
// is still waiting to be used) the warning is shown, the unsaved edits are dropped and false
// is returned.
extern const QString kProductXXXText;
bool newProduct(core::TdmLocalStore& store, const Action& saveEdits, const Action& cancelUpdates);

// "Sold to:": the chosen buyer's name, and the address when the sale has none yet.
void applyBuyer(data::LiveQuery& sales, const data::LiveQuery& buyers);

}  // namespace quarvo::workspace::editing
