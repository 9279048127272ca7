/*
 * Prepares new rows. After-insert handlers raise the store's per-detail counter and give the row
 * its next number through NumberedRows. New-record handlers fill text flag defaults and the
 * current date or time. refuseItemOfLockedSale aborts adding an item to a sale whose lock state is
 * anything but "N". These functions are bound to the lists' events by installRecordEvents.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/NumberedRows.h"
#include "core/datamodule/events/RecordEvents.h"

#include "platform/data/DbError.h"

#include <QDate>
#include <QDateTime>

namespace quarvo::core::events {

using data::LiveQuery;

namespace {
// Flags are stored as the text "N" or "Y", not as booleans.
const QString kNo = QStringLiteral("N");
const QString kYes = QStringLiteral("Y");
}  // namespace

// Each new row counts in its master's count and takes the next number after the highest in use.
void IB_QEstimateItemsAfterInsert(TdmLocalStore& dm, LiveQuery& items)
{
    // The counter is only counted up here; the row's number comes from numberNewRow, which reads
    // the rows held and stored.
    ++dm.inCountEstItems;
    numberNewRow(items, estimateItemNumbers());
}

void IB_QJScheduleItemsAfterInsert(TdmLocalStore& dm, LiveQuery& items)
{
    ++dm.inCountSchedItems;
    numberNewRow(items, scheduleItemNumbers());
}

void IB_QProdItemsAfterInsert(TdmLocalStore& dm, LiveQuery& items)
{
    ++dm.inCountProdItems;
    numberNewRow(items, productLineNumbers());
}

void IB_QGSListAfterInsert(TdmLocalStore& dm, LiveQuery& lines)
{
    ++dm.inCountLogItems;
    numberNewRow(lines, slabLineNumbers());
}

void IB_QBSListAfterInsert(TdmLocalStore& dm, LiveQuery& lines)
{
    ++dm.inCountBLogItems;
    numberNewRow(lines, billetLineNumbers());
}

void IB_QProjectNewRecord(LiveQuery& q)
{
    q.setValue(QStringLiteral("PROJTYPE"), kYes);
    q.setValue(QStringLiteral("PROJGROUPTYPE"), kNo);
    q.setValue(QStringLiteral("PROJPROG"), kNo);
    q.setValue(QStringLiteral("PROJECTACTIVE"), kYes);
}

void IB_QEstimateItemsNewRecord(LiveQuery& q)
{
    q.setValue(QStringLiteral("JSITEMCOMP"), kNo);
}

void IB_QJScheduleItemsNewRecord(LiveQuery& q)
{
    q.setValue(QStringLiteral("JSGOUT"), kNo);
    q.setValue(QStringLiteral("JSITEMCOMP"), kNo);
    q.setValue(QStringLiteral("PROGRAM"), kNo);
}

void IB_QBPSalesNewRecord(LiveQuery& q)
{
    // A new sale starts unlocked, which refuseItemOfLockedSale requires before any item can be
    // added to it.
    q.setValue(QStringLiteral("BPLOCKSTATE"), kNo);
}

void refuseItemOfLockedSale(const LiveQuery& sales)
{
    // Anything but "N" is locked, a missing sale or an empty state included.
    const bool hasSale = sales.isOpen() && sales.currentRow() >= 0;
    // AbortError ends the insert, so no row is added to the list.
    if (!hasSale || sales.value(QStringLiteral("BPLOCKSTATE")).toString() != kNo)
        throw data::AbortError();
}

void IB_QBPSalesItemsNewRecord(LiveQuery& q)
{
    q.setValue(QStringLiteral("BPITEMPAL"), kNo);
    q.setValue(QStringLiteral("BPINCPROC"), kNo);
}

void IB_QGSRequestItemsNewRecord(LiveQuery& q)
{
    // Stores date and time, whereas the slip head below stores the date alone.
    q.setValue(QStringLiteral("DATE"), QDateTime::currentDateTime());
}

void IB_QBlockPSRHeadAfterInsert(LiveQuery& q)
{
    q.setValue(QStringLiteral("BPSRHEADSTATUS"), kNo);
    q.setValue(QStringLiteral("BLOCKPSRHEADACTIVE"), kYes);
    q.setValue(QStringLiteral("BPSRHEADDATE"), QDate::currentDate());
}

}  // namespace quarvo::core::events
