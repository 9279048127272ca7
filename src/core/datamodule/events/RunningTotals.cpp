#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/RecordArithmetic.h"
#include "core/datamodule/events/RecordEvents.h"

namespace quarvo::core::events {

using data::LiveQuery;

double number(const QVariant& value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

void walkRows(LiveQuery& detail, const std::function<void(LiveQuery&)>& addRow)
{
    if (!detail.isOpen())
        return;
    // Frozen, the detail neither repaints nor runs its own scroll handler for each row; releasing
    // it repaints once, on the first row.
    detail.disableControls();
    try {
        for (detail.first(); !detail.eof(); detail.next())
            addRow(detail);
        detail.first();
    } catch (...) {
        detail.enableControls();
        throw;
    }
    detail.enableControls();
}

void IB_QEstimatesAfterScroll(TdmLocalStore& dm, UserMessageBus& bus)
{
    dm.fnTotalEstimate = 0;
    dm.fnTotalEstVolume = 0;
    dm.inCountEstItems = 0;
    walkRows(dm.IB_QEstimateItems, [&](LiveQuery& row) {
        dm.fnTotalEstimate += number(row.value(QStringLiteral("TOTALCOST")));
        dm.fnTotalEstVolume += number(row.value(QStringLiteral("VOLUME")));
        ++dm.inCountEstItems;
    });
    bus.send(MessageReceiver::MainWindow, UM_UPDATEESTIMATETOTAL);
}

void IB_QBPSalesAfterScroll(TdmLocalStore& dm, UserMessageBus& bus)
{
    dm.fnTotalItemSales = 0;
    dm.inCountItemSales = 0;
    walkRows(dm.IB_QBPSalesItems, [&](LiveQuery& row) {
        dm.fnTotalItemSales += number(row.value(QStringLiteral("TOTALCOST")));
        ++dm.inCountItemSales;
    });
    bus.send(MessageReceiver::MainWindow, UM_UPDATESALESTOTAL);
}

void IB_QJScheduleAfterScroll(TdmLocalStore& dm, UserMessageBus& bus)
{
    dm.fnTotalSchedule = 0;
    dm.fnTotalSchedVolume = 0;
    dm.inCountSchedItems = 0;
    walkRows(dm.IB_QJScheduleItems, [&](LiveQuery& row) {
        dm.fnTotalSchedule += number(row.value(QStringLiteral("TOTALCOST")));
        dm.fnTotalSchedVolume += number(row.value(QStringLiteral("VOLUME")));
        ++dm.inCountSchedItems;
    });
    bus.send(MessageReceiver::MainWindow, UM_UPDATESCHEDULETOTAL);
}

void IB_QProductsAfterScroll(TdmLocalStore& dm, UserMessageBus& bus)
{
    dm.fnTotalProdItems = 0;
    dm.fnTotalProdBasis = 0;
    dm.fnTotalProdRate = 0;
    dm.inCountProdItems = 0;
    walkRows(dm.IB_QProdItems, [&](LiveQuery& row) {
        dm.fnTotalProdItems += number(row.value(QStringLiteral("ITEMCOST")));
        if (row.flag(QStringLiteral("BASIS")))
            dm.fnTotalProdBasis += number(row.value(QStringLiteral("QTY")));
        ++dm.inCountProdItems;
    });
    dm.fnTotalProdRate = productRate(dm.fnTotalProdItems, dm.fnTotalProdBasis);
    bus.send(MessageReceiver::MainWindow, UM_UPDATEAFTERPRODUCTSCROLL);
}

void IB_QBlockSawLogAfterScroll(TdmLocalStore& dm, UserMessageBus& bus)
{
    dm.fnTotalLogVolume = 0;
    dm.inCountLogItems = 0;
    walkRows(dm.IB_QGSList, [&](LiveQuery& row) {
        dm.fnTotalLogVolume += number(row.value(QStringLiteral("VOLUME")));
        ++dm.inCountLogItems;
    });
    bus.send(MessageReceiver::GangSawLogEntry, UM_UPDATEVOLUMETOTAL);
    bus.send(MessageReceiver::GangSawLogEntry, UM_UPDATELOGITEMSTATE);
}

void IB_QSlabSawLogAfterScroll(TdmLocalStore& dm, UserMessageBus& bus)
{
    dm.fnTotalBLogVolume = 0;
    dm.inCountBLogItems = 0;
    walkRows(dm.IB_QBSList, [&](LiveQuery& row) {
        dm.fnTotalBLogVolume += number(row.value(QStringLiteral("VOLUME")));
        ++dm.inCountBLogItems;
    });
    bus.send(MessageReceiver::BridgeSawLogEntry, UM_UPDATEVOLUMETOTAL);
    bus.send(MessageReceiver::BridgeSawLogEntry, UM_UPDATELOGITEMSTATE);
}

}  // namespace quarvo::core::events
