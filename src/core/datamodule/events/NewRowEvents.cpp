#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/RecordArithmetic.h"
#include "core/datamodule/events/RecordEvents.h"

#include "platform/data/DbError.h"

#include <QDate>
#include <QDateTime>

namespace quarvo::core::events {

using data::LiveQuery;

namespace {
const QString kNo = QStringLiteral("N");
const QString kYes = QStringLiteral("Y");

// The highest number stored so far for a block's slabs or a slab's billets (0 when none).
// The link is bound as a parameter, never pasted into the statement.
int highestStoredNumber(data::Cursor& cursor, const QString& sql, const QString& linkParam, const QVariant& link)
{
    cursor.setSql(sql);
    cursor.setParam(linkParam, link);
    QVariant highest;
    try {
        cursor.open();
        highest = cursor.value(QStringLiteral("NEXTNO"));
    } catch (...) {
        cursor.close();
        throw;
    }
    cursor.close();
    return highest.isNull() ? 0 : highest.toInt();
}
}  // namespace

void IB_QEstimateItemsAfterInsert(TdmLocalStore& dm, LiveQuery& items)
{
    items.setValue(QStringLiteral("ITEMNO"), nextLineNumber(0, dm.inCountEstItems));
}

void IB_QJScheduleItemsAfterInsert(TdmLocalStore& dm, LiveQuery& items)
{
    items.setValue(QStringLiteral("ITEMNO"), nextLineNumber(0, dm.inCountSchedItems));
}

void IB_QProdItemsAfterInsert(TdmLocalStore& dm, LiveQuery& items)
{
    items.setValue(QStringLiteral("SMALLPRODIND"), nextLineNumber(0, dm.inCountProdItems));
}

void IB_QGSListAfterInsert(TdmLocalStore& dm, LiveQuery& lines)
{
    const int highest = highestStoredNumber(
        dm.IB_CLogItemNo, QStringLiteral("select max(smallslabno) as NEXTNO from tblslab where linktoblock=:LINKTOBLOCK"),
        QStringLiteral("LINKTOBLOCK"), lines.value(QStringLiteral("LINKTOBLOCK")));
    lines.setValue(QStringLiteral("GSNO"), nextLineNumber(highest, dm.inCountLogItems));
}

void IB_QBSListAfterInsert(TdmLocalStore& dm, LiveQuery& lines)
{
    const int highest = highestStoredNumber(
        dm.IB_CLogItemNo, QStringLiteral("select max(smallitemno) as NEXTNO from tblitem where linktoslab=:LINKTOSLAB"),
        QStringLiteral("LINKTOSLAB"), lines.value(QStringLiteral("LINKTOSLAB")));
    lines.setValue(QStringLiteral("BSNO"), nextLineNumber(highest, dm.inCountBLogItems));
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
    q.setValue(QStringLiteral("BPLOCKSTATE"), kNo);
}

void refuseItemOfLockedSale(const LiveQuery& sales)
{
    // Anything but "N" is locked, a missing sale or an empty state included.
    const bool hasSale = sales.isOpen() && sales.currentRow() >= 0;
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
    q.setValue(QStringLiteral("DATE"), QDateTime::currentDateTime());
}

void IB_QBlockPSRHeadAfterInsert(LiveQuery& q)
{
    q.setValue(QStringLiteral("BPSRHEADSTATUS"), kNo);
    q.setValue(QStringLiteral("BLOCKPSRHEADACTIVE"), kYes);
    q.setValue(QStringLiteral("BPSRHEADDATE"), QDate::currentDate());
}

}  // namespace quarvo::core::events
