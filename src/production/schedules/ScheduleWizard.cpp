/*
 * Writes a new job schedule inside IB_Transaction1 under one savepoint; when it converts an
 * estimate, it also writes the estimate's items and status. CompleteWizard sets the savepoint,
 * then calls writeSchedule, then convertItems and markConverted. A failure in any of them takes
 * back every row written since the savepoint and rethrows. Success releases the savepoint and
 * reruns the schedule scroll event so the totals count the new items.
 */
#include "production/schedules/ScheduleWizard.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/RecordEvents.h"
#include "platform/data/ControlsOff.h"
#include "platform/data/LiveQuery.h"

namespace quarvo::production {

namespace {

const QString kSavepoint = QStringLiteral("SCHEDULE_WIZARD");

// A null QVariant when the query is closed or has no current row, so any link it feeds is written
// null.
QVariant current(const data::LiveQuery& query, const QString& column)
{
    return query.isOpen() && query.currentRow() >= 0 ? query.value(column) : QVariant();
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

void writeSchedule(core::TdmLocalStore& store, data::LiveQuery* stoneTypes, const NewSchedule& s)
{
    data::LiveQuery& schedules = store.IB_QJSchedule;
    if (!schedules.isOpen())
        schedules.open();
    schedules.append();
    schedules.setValue(QStringLiteral("LINKTOPROJ"), current(store.IB_QProject, QStringLiteral("PROJIND")));
    schedules.setValue(QStringLiteral("LINKTOBSAWWO"), current(store.IB_QWorkOrders, QStringLiteral("WOIND")));
    schedules.setValue(QStringLiteral("JSTITLE"), s.title);
    // Every new schedule starts at version "A".
    schedules.setValue(QStringLiteral("JSVERNO"), QStringLiteral("A"));
    if (stoneTypes) {
        // A list linked to the estimate stands on the estimate's stone type.
        if (stoneTypes->isOpen() && stoneTypes->keySource() && stoneTypes->keySource()->dataset()) {
            // Moves the stone-type list to the row matching the estimate's key. With a null key
            // the list stays where it was, and that row's stone is written.
            const QVariant key = current(*stoneTypes->keySource()->dataset(), stoneTypes->lookupSourceColumn());
            if (!key.isNull())
                stoneTypes->locate({stoneTypes->lookupKeyColumn()}, {key});
        }
        schedules.setValue(QStringLiteral("LINKTOSTONEDESC"), current(*stoneTypes, QStringLiteral("STONEDESC")));
        schedules.setValue(QStringLiteral("LINKTOSTOCKCODE"), current(*stoneTypes, QStringLiteral("STOCKCODEIND")));
    }
    // Flags are stored as "Y" or "N".
    schedules.setValue(QStringLiteral("JSSTONECOST"), yesNo(s.stoneCostIncluded));
    schedules.setValue(QStringLiteral("JSSCHEDDATE"), s.plannedStart);
    schedules.setValue(QStringLiteral("JSSCHEDCOMPDATE"), s.plannedCompletion);
    schedules.setValue(QStringLiteral("JSPROG"), yesNo(s.programStone));
    schedules.post();
}

void convertItems(core::TdmLocalStore& store)
{
    data::LiveQuery& items = store.IB_QJScheduleItems;
    data::LiveQuery& estimateItems = store.IB_QEstimateItems;
    if (!items.isOpen())
        items.open();
    // Read once, so every converted item gets the same work order.
    const QVariant workOrder = current(store.IB_QWorkOrders, QStringLiteral("WOIND"));
    // With no open estimate items the schedule row still stands, but no items are written.
    if (!estimateItems.isOpen())
        return;
    // Held for the walk from the first estimate item to the end, and released afterwards.
    data::ControlsOff held(estimateItems);
    estimateItems.first();
    while (!estimateItems.eof()) {
        const auto copy = [&](const char* column) {
            const QString name = QString::fromLatin1(column);
            items.setValue(name, estimateItems.value(name));
        };
        items.append();
        // Each estimate item becomes one schedule item, linked to the estimate's product and the
        // current work order.
        items.setValue(QStringLiteral("LINKTOPROD"), estimateItems.value(QStringLiteral("LINKTOPROD")));
        items.setValue(QStringLiteral("LINKTOWO"), workOrder);
        // The costs keep their cents: the material cost is a money column like the others.
        for (const char* column : {"LENGTH", "WIDTH", "HEIGHT", "ITEMNO", "ITEMID", "CALPROCCOST", "CALSTONECOST",
                                   "ITEMCOST", "STONECOST", "NOOFITEMS", "COMMENT"})
            copy(column);
        // The three status flags start at "N" on every new item.
        for (const char* flag : {"JSITEMCOMP", "JSGOUT", "PROGRAM"})
            items.setValue(QString::fromLatin1(flag), QStringLiteral("N"));
        items.post();
        estimateItems.next();
    }
    held.release();
}

void markConverted(data::LiveQuery& estimates)
{
    // Nothing is marked when there is no current estimate.
    if (!estimates.isOpen() || estimates.currentRow() < 0)
        return;
    estimates.edit();
    estimates.setValue(QStringLiteral("JSSTATUS"), QStringLiteral("Y"));
    estimates.post();
}

}  // namespace

void CompleteWizard(core::TdmLocalStore& store, data::LiveQuery* stoneTypes, const NewSchedule& schedule)
{
    data::Transaction& transaction = store.IB_Transaction1;
    // Everything written below can be taken back to this point without touching earlier edits in
    // the transaction.
    transaction.savepoint(kSavepoint);
    try {
        writeSchedule(store, stoneTypes, schedule);
        if (schedule.estimateConversion) {
            convertItems(store);
            markConverted(store.IB_QEstimates);
        }
    } catch (...) {
        // Take back this wizard's rows and show the datasets as they are again.
        for (data::LiveQuery* query : {&store.IB_QJScheduleItems, &store.IB_QJSchedule, &store.IB_QEstimates})
            query->cancelPending();
        // The pending edits are cancelled first, items first, so no half-written row stays in the
        // datasets when the savepoint is rolled back.
        transaction.rollbackToSavepoint(kSavepoint);
        for (data::LiveQuery* query : {&store.IB_QJSchedule, &store.IB_QEstimates})
            if (query->isOpen())
                query->refresh();
        // The caller receives the original exception.
        throw;
    }
    // On success the new rows stay in the transaction with its other edits.
    transaction.releaseSavepoint(kSavepoint);
    // The totals were counted when the schedule row came, before it had items: the new
    // schedule, now current, shows the totals of the items just written.
    core::events::IB_QJScheduleAfterScroll(store, core::userMessages());
}

}  // namespace quarvo::production
