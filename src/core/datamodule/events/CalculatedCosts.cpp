#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/RecordArithmetic.h"
#include "core/datamodule/events/RecordEvents.h"

namespace quarvo::core::events {

using data::LiveQuery;

namespace {
bool hasCurrentRow(const LiveQuery& q)
{
    return q.isOpen() && q.currentRow() >= 0;
}

// TOTALCOST of an estimate or schedule item; `job` is the item's estimate or schedule list.
void setItemTotalCost(LiveQuery& items, const LiveQuery& job)
{
    const bool includeStone = hasCurrentRow(job) && job.flag(QStringLiteral("JSSTONECOST"));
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

void IB_QProdItemsCalculateField(LiveQuery& lines)
{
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
    if (hasCurrentRow(dm.IB_QBPSales))
        item.costPerMetre = number(dm.IB_QBPSales.value(QStringLiteral("BPCOSTPERM")));
    const SaleItemCosts costs = saleItemCosts(item);
    items.setCalculated(QStringLiteral("PROCCOST"), costs.procCost);
    items.setCalculated(QStringLiteral("TOTALCOST"), costs.totalCost);
    items.setCalculated(QStringLiteral("SQMETRE"), costs.sqMetre);
}

}  // namespace quarvo::core::events
