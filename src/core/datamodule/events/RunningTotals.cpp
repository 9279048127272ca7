/*
 * Computes the running totals shown with the master lists. Each after-scroll handler zeroes its
 * count and sums in the store. It then walks every row of its detail through walkRows, reading
 * each row in place through ListRow, and sends its message only after every total is set, so a
 * directly connected handler reads the new figures. walkRows fetches all rows before and after the
 * ones already loaded. On a closed detail it leaves a dynamic property behind, which
 * takeStaleTotals reads and clears to learn that the totals counted nothing.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/RecordArithmetic.h"
#include "core/datamodule/events/RecordEvents.h"

#include <initializer_list>

namespace quarvo::core::events {

using data::LiveQuery;

double number(const QVariant& value)
{
    // A NULL cell counts as 0 so that a missing cost or volume adds nothing to a sum.
    return value.isNull() ? 0.0 : value.toDouble();
}

namespace {
// Marks a detail whose master's totals were computed while it was closed.
const char* const kTotalsStale = "totalsComputedWhileClosed";
}  // namespace

QVariant ListRow::value(const QString& column) const
{
    // Reads the cell by row index and column index instead of moving the list to that row, so a
    // walk never changes the current row.
    return list.value(row, list.columnIndex(column));
}

bool ListRow::flag(const QString& column) const
{
    return list.flag(row, column);
}

void walkRows(LiveQuery& detail, const std::function<void(const ListRow&)>& addRow)
{
    // On a closed detail the caller's totals stay at the zeros it set before the walk.
    if (!detail.isOpen()) {
        // The totals counted nothing; they are computed again when the detail opens.
        detail.setProperty(kTotalsStale, true);
        return;
    }
    // Cleared on each walk of an open detail, so the mark only ever describes the latest
    // computation.
    detail.setProperty(kTotalsStale, false);
    // The condition does the work: it fetches earlier rows until none are left or a fetch brings
    // none, so a list opened partway through is counted from its first row.
    while (detail.canFetchBefore() && detail.fetchBefore() > 0) {
    }
    // Then the rows after the loaded ones, so rowCount covers the whole result.
    detail.fetchAll();
    for (int row = 0; row < detail.rowCount(); ++row)
        addRow(ListRow{detail, row});
}

namespace {

// A total to add one column of each row into.
struct ColumnTotal {
    const char* column;
    // A reference, so countAndSum adds straight into the store field named at the call site.
    double& total;
};

// Sets the count and the totals to the number of rows of `detail` and the sums of their columns.
void countAndSum(LiveQuery& detail, int& count, std::initializer_list<ColumnTotal> totals)
{
    // Zeroed before the walk so that a closed detail gives 0 instead of the previous master's
    // figures.
    count = 0;
    for (const ColumnTotal& t : totals)
        t.total = 0;
    walkRows(detail, [&](const ListRow& row) {
        for (const ColumnTotal& t : totals)
            t.total += number(row.value(QString::fromLatin1(t.column)));
        ++count;
    });
}

}  // namespace

bool takeStaleTotals(LiveQuery& detail)
{
    // A property never set reads as an invalid QVariant, whose toBool is false, so a detail never
    // walked is not stale.
    const bool stale = detail.property(kTotalsStale).toBool();
    detail.setProperty(kTotalsStale, false);
    return stale;
}

void IB_QEstimatesAfterScroll(TdmLocalStore& dm, UserMessageBus& bus)
{
    // Items with TOTALCOST 100 and 250 and VOLUME 1.2 and NULL give a count of 2, a cost of 350
    // and a volume of 1.2.
    countAndSum(dm.IB_QEstimateItems, dm.inCountEstItems,
                {{"TOTALCOST", dm.fnTotalEstimate}, {"VOLUME", dm.fnTotalEstVolume}});
    bus.send(MessageReceiver::MainWindow, UM_UPDATEESTIMATETOTAL);
}

void IB_QBPSalesAfterScroll(TdmLocalStore& dm, UserMessageBus& bus)
{
    countAndSum(dm.IB_QBPSalesItems, dm.inCountItemSales, {{"TOTALCOST", dm.fnTotalItemSales}});
    bus.send(MessageReceiver::MainWindow, UM_UPDATESALESTOTAL);
}

void IB_QJScheduleAfterScroll(TdmLocalStore& dm, UserMessageBus& bus)
{
    countAndSum(dm.IB_QJScheduleItems, dm.inCountSchedItems,
                {{"TOTALCOST", dm.fnTotalSchedule}, {"VOLUME", dm.fnTotalSchedVolume}});
    bus.send(MessageReceiver::MainWindow, UM_UPDATESCHEDULETOTAL);
}

void IB_QProductsAfterScroll(TdmLocalStore& dm, UserMessageBus& bus)
{
    // Summed by hand instead of through countAndSum, because QTY counts only on rows whose BASIS
    // flag is set.
    dm.fnTotalProdItems = 0;
    dm.fnTotalProdBasis = 0;
    dm.fnTotalProdRate = 0;
    dm.inCountProdItems = 0;
    walkRows(dm.IB_QProdItems, [&](const ListRow& row) {
        dm.fnTotalProdItems += number(row.value(QStringLiteral("ITEMCOST")));
        if (row.flag(QStringLiteral("BASIS")))
            dm.fnTotalProdBasis += number(row.value(QStringLiteral("QTY")));
        ++dm.inCountProdItems;
    });
    // The rate is taken once both sums are complete.
    dm.fnTotalProdRate = productRate(dm.fnTotalProdItems, dm.fnTotalProdBasis);
    bus.send(MessageReceiver::MainWindow, UM_UPDATEAFTERPRODUCTSCROLL);
}

void IB_QBlockSawLogAfterScroll(TdmLocalStore& dm, UserMessageBus& bus)
{
    countAndSum(dm.IB_QGSList, dm.inCountLogItems, {{"VOLUME", dm.fnTotalLogVolume}});
    // UM_UPDATEVOLUMETOTAL goes first and UM_UPDATELOGITEMSTATE second, the order UserMessages.h
    // gives them.
    bus.send(MessageReceiver::GangSawLogEntry, UM_UPDATEVOLUMETOTAL);
    bus.send(MessageReceiver::GangSawLogEntry, UM_UPDATELOGITEMSTATE);
}

void IB_QSlabSawLogAfterScroll(TdmLocalStore& dm, UserMessageBus& bus)
{
    countAndSum(dm.IB_QBSList, dm.inCountBLogItems, {{"VOLUME", dm.fnTotalBLogVolume}});
    bus.send(MessageReceiver::BridgeSawLogEntry, UM_UPDATEVOLUMETOTAL);
    bus.send(MessageReceiver::BridgeSawLogEntry, UM_UPDATELOGITEMSTATE);
}

}  // namespace quarvo::core::events
