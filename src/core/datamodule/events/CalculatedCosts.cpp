/*
 * Fills the calculated cost columns of estimate, schedule, product cost-line and by-product sale
 * item rows from their own values and from a flag or rate on the master's current row, with the
 * arithmetic done by RecordArithmetic. Because the layer keeps calculated values per row until the
 * rows are read again, followMasterInput records the master input that each detail open was
 * computed with. On every later master row change it re-reads the detail when that input differs,
 * returning to the same detail row by bookmark. recalculateItemsOnMasterChange wires this for
 * three master/detail pairs, and each call adds another set of connections.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/RecordArithmetic.h"
#include "core/datamodule/events/RecordEvents.h"
#include "platform/data/ControlsOff.h"
#include "platform/ui/GuardedSlot.h"

#include <memory>

namespace quarvo::core::events {

using data::LiveQuery;

namespace {
bool hasCurrentRow(const LiveQuery& q)
{
    // A row index below 0 means there is no current row, so callers fall back to a default instead
    // of reading values.
    return q.isOpen() && q.currentRow() >= 0;
}

bool includesStone(const LiveQuery& job)
{
    // With no current job row, the item is treated as excluding the stone.
    return hasCurrentRow(job) && job.flag(QStringLiteral("JSSTONECOST"));
}

double processingRate(const LiveQuery& sales)
{
    // With no current sale row the rate is 0, so any processing cost computes as 0.
    return hasCurrentRow(sales) ? number(sales.value(QStringLiteral("BPCOSTPERM"))) : 0.0;
}

// Reads `items` again whenever the value `input` takes from the master's current row is no longer
// the one their calculated columns were computed with. The layer keeps calculated values per row
// until the rows are read again.
void followMasterInput(LiveQuery& master, LiveQuery& items, QObject& context,
                       std::function<QVariant(const LiveQuery&)> input)
{
    // Shared, so the open handler and the row-change handler see one stored value, and it outlives
    // this call.
    auto shownWith = std::make_shared<QVariant>();
    QObject::connect(&items, &LiveQuery::opened, &context,
                     [&master, input, shownWith] { *shownWith = input(master); });
    // Runs inside the master's signal: a failed re-read (the items are then closed) goes to the
    // application's exception handler instead of unwinding through the signal.
    QObject::connect(&master, &LiveQuery::rowChanged, &context, ui::guarded([&master, &items, input, shownWith](int) {
        // Re-reads only while browsing and only on a real change. For example, a stone flag going
        // from false to true triggers a re-read, while a rate of 12.5 staying at 12.5 does not.
        if (!items.isOpen() || items.state() != data::DatasetState::Browse || input(master) == *shownWith)
            return;
        // The mark is taken before the refresh so the user lands back on the same item row.
        const QString mark = items.bookmark();
        // Controls stay off across the re-read and the repositioning, and are released only once
        // the list is back on the marked row.
        data::ControlsOff held(items);
        items.refresh();
        items.gotoBookmark(mark);
        held.release();
    }));
}

// TOTALCOST of an estimate or schedule item; `job` is the item's estimate or schedule list.
void setItemTotalCost(LiveQuery& items, const LiveQuery& job)
{
    const bool includeStone = includesStone(job);
    // Example: with ITEMCOST 0, CALPROCCOST 40, STONECOST 0 and CALSTONECOST 25, the total is 65
    // when stone is included and 40 when it is not.
    items.setCalculated(QStringLiteral("TOTALCOST"),
                        itemTotalCost(number(items.value(QStringLiteral("ITEMCOST"))),
                                      number(items.value(QStringLiteral("CALPROCCOST"))),
                                      number(items.value(QStringLiteral("STONECOST"))),
                                      number(items.value(QStringLiteral("CALSTONECOST"))), includeStone));
}
}  // namespace

void IB_QEstimateItemsCalculateField(TdmLocalStore& dm, LiveQuery& items)
{
    setItemTotalCost(items, dm.IB_QEstimates);
}

void IB_QJScheduleItemsCalculateField(TdmLocalStore& dm, LiveQuery& items)
{
    setItemTotalCost(items, dm.IB_QJSchedule);
}

void recalculateItemsOnMasterChange(TdmLocalStore& dm)
{
    // Wrapped in a QVariant so that followMasterInput can compare it with the value stored at
    // open.
    const auto stone = [](const LiveQuery& job) { return QVariant(includesStone(job)); };
    followMasterInput(dm.IB_QEstimates, dm.IB_QEstimateItems, dm, stone);
    followMasterInput(dm.IB_QJSchedule, dm.IB_QJScheduleItems, dm, stone);
    // Sale items follow the sale's processing rate rather than a stone flag.
    followMasterInput(dm.IB_QBPSales, dm.IB_QBPSalesItems, dm,
                      [](const LiveQuery& sales) { return QVariant(processingRate(sales)); });
}

void IB_QProdItemsCalculateField(LiveQuery& lines)
{
    // Example: ADJUST 0, QTY 3 and RATE 2.5 give 7.5, while ADJUST 10 gives 10 whatever the
    // quantity.
    lines.setCalculated(QStringLiteral("ITEMCOST"), productLineCost(number(lines.value(QStringLiteral("ADJUST"))),
                                                                    number(lines.value(QStringLiteral("QTY"))),
                                                                    number(lines.value(QStringLiteral("RATE")))));
}

void IB_QBPSalesItemsCalculateField(TdmLocalStore& dm, LiveQuery& items)
{
    SaleItem item;
    item.length = number(items.value(QStringLiteral("BPITEMLENGTH")));
    item.width = number(items.value(QStringLiteral("BPITEMWIDTH")));
    item.height = number(items.value(QStringLiteral("BPITEMHEIGHT")));
    item.rate = number(items.value(QStringLiteral("BPITEMRATE")));
    item.adjustedCost = number(items.value(QStringLiteral("BPITEMCOST")));
    item.processedMetres = number(items.value(QStringLiteral("BPPROCLM")));
    item.pricedByArea = items.flag(QStringLiteral("BPITEMPAL"));
    item.includesProcessing = items.flag(QStringLiteral("BPINCPROC"));
    // Taken from the sale's current row, and 0 when there is none.
    item.costPerMetre = processingRate(dm.IB_QBPSales);
    // Example: priced by area, 1000 x 1005 mm gives 1.01 m², which at rate 50 is 50.5. Including 2
    // processed metres at 3 per metre adds 6, for a total of 56.5. A non-zero adjusted cost
    // replaces the 50.5.
    const SaleItemCosts costs = saleItemCosts(item);
    items.setCalculated(QStringLiteral("PROCCOST"), costs.procCost);
    items.setCalculated(QStringLiteral("TOTALCOST"), costs.totalCost);
    // SQMETRE is 0 for items priced by volume.
    items.setCalculated(QStringLiteral("SQMETRE"), costs.sqMetre);
}

}  // namespace quarvo::core::events
