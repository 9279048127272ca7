/*
 * Applies the user's list filters to the store's queries by adding WHERE conditions each time a
 * query prepares its SQL. bindPreparationHandlers must run first: it routes each query's
 * onPrepareSql to a handler. Each handler acts only when the sender is its own query, so a handler
 * bound to several queries conditions just one of them. When a setting changes, SetActiveFilter or
 * SetPSActiveFilter re-prepares the affected queries, so the handlers read the store settings
 * again. The block handler builds the most conditions, from several flags and from the current row
 * of the stone description search list.
 */
#include "core/datamodule/StoreSettings.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/globals/TransactionTypes.h"

namespace quarvo::core {

namespace {

// Marks a query for preparation anew; an open one is read again at once, a closed one
// prepares when it is next opened.
void prepareAnew(data::LiveQuery& query)
{
    // Invalidating comes before the refresh so that the refresh prepares again, runs the handler
    // and picks up the settings as they now stand.
    query.invalidateSql();
    if (query.isOpen())
        query.refresh();
}

// Adds the condition only when the setting is on; an off setting adds nothing.
void addWhen(data::LiveQuery& query, bool setting, const char* condition)
{
    if (setting)
        query.addCondition(QString::fromLatin1(condition));
}

// The highest event number of the block being listed (none for a block without events).
const char* const kHighestBlockEvent =
    "(SELECT MAX(TYPENO) FROM TBLTRANSACTIONTYPE, TBLTRANSACTIONBLOCK WHERE "
    "TBLTRANSACTIONBLOCK.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCKV.BLOCKIND)";

}  // namespace

// The queries that SetActiveFilter re-prepares. The slab, billet, product item and sales-report
// head queries are not among them.
QList<data::LiveQuery*> TdmLocalStore::activeFilterQueries()
{
    return {&IB_QProject, &IB_QProducts, &IB_QWarehouse, &IB_QJSchedule, &IB_QProjOffsEdit,
            &IB_QBlocks, &IB_QEstimates, &IB_QGSRequest, &IB_QBPSales};
}

// Run after the list filter settings change, so every listed query shows rows under the new
// conditions.
void TdmLocalStore::SetActiveFilter()
{
    for (data::LiveQuery* query : activeFilterQueries())
        prepareAnew(*query);
}

// The sales-report head follows its own setting, store::PSFilterActive, so it is re-prepared apart
// from the other lists.
void TdmLocalStore::SetPSActiveFilter()
{
    prepareAnew(IB_QBlockPSRHead);
}

// The schedule list's master link is set or cleared here rather than by a condition. With the
// project filter off, the master is nullptr and the link list is empty.
void TdmLocalStore::followProjectFilter()
{
    // Schedules follow the current project only under the project filter. Run by the
    // preparation itself, which joins the link that it leaves in place.
    const QStringList links = store::FilterProject
                                  ? QStringList{QStringLiteral("TBLJOBSCHEDULE.LINKTOPROJ=TBLPROJECT.PROJIND")}
                                  : QStringList();
    // The link is set only when it differs from the current one, so repeated preparations with an
    // unchanged setting leave the link as it is.
    if (IB_QJSchedule.masterLinks() != links)
        IB_QJSchedule.setMasterLink(links.isEmpty() ? nullptr : &dsQProject, links);
}

void TdmLocalStore::bindPreparationHandlers()
{
    // Each callback captures this store and the member pointer, so a query's preparation calls
    // back into this store's handler with the query as sender.
    const auto bind = [this](data::LiveQuery& query, void (TdmLocalStore::*handler)(data::LiveQuery&)) {
        query.onPrepareSql = [this, handler](data::LiveQuery& sender) { (this->*handler)(sender); };
    };
    bind(IB_QProject, &TdmLocalStore::IB_QProjectPrepareSQL);
    bind(IB_QProducts, &TdmLocalStore::IB_QProductsPrepareSQL);
    bind(IB_QWarehouse, &TdmLocalStore::IB_QWarehousePrepareSQL);
    bind(IB_QProjOffsEdit, &TdmLocalStore::IB_QProjOffsEditPrepareSQL);
    bind(IB_QBlocks, &TdmLocalStore::IB_QBlocksPrepareSQL);
    bind(IB_QSlabs, &TdmLocalStore::IB_QSlabsPrepareSQL);
    bind(IB_QItems, &TdmLocalStore::IB_QItemsPrepareSQL);
    bind(IB_QProdItems, &TdmLocalStore::IB_QProdItemsPrepareSQL);
    bind(IB_QJSchedule, &TdmLocalStore::IB_QJSchedulePrepareSQL);
    bind(IB_QEstimates, &TdmLocalStore::IB_QEstimatesPrepareSQL);
    bind(IB_QGSRequest, &TdmLocalStore::IB_QGSRequestPrepareSQL);
    bind(IB_QBPSales, &TdmLocalStore::IB_QBPSalesPrepareSQL);
    bind(IB_QBlockPSRHead, &TdmLocalStore::IB_QBlockPSRHeadPrepareSQL);
    // Bound to these too; they receive no condition, as each handler acts only on its own query.
    bind(IB_QProjectLookup, &TdmLocalStore::IB_QProjectPrepareSQL);
    bind(IB_QProjectLookup3, &TdmLocalStore::IB_QProjectPrepareSQL);
    bind(IB_QBlockSawLog, &TdmLocalStore::IB_QBlocksPrepareSQL);
}

void TdmLocalStore::IB_QProjectPrepareSQL(data::LiveQuery& sender)
{
    // Only the project list itself gets the active condition; the two lookups bound to this
    // handler fall through with nothing added.
    if (&sender == &IB_QProject)
        addWhen(sender, store::FilterActive, "PROJECTACTIVE = 'Y'");
}

void TdmLocalStore::IB_QProductsPrepareSQL(data::LiveQuery& sender)
{
    if (&sender != &IB_QProducts)
        return;
    // The role rule is applied before the active condition is added.
    applyProductRoleRule(sender);
    addWhen(sender, store::FilterActive, "PRODUCTSACTIVE = 'Y'");
}

void TdmLocalStore::IB_QWarehousePrepareSQL(data::LiveQuery& sender)
{
    if (&sender == &IB_QWarehouse)
        addWhen(sender, store::FilterActive, "WAREHOUSEACTIVE = 'Y'");
}

void TdmLocalStore::IB_QProjOffsEditPrepareSQL(data::LiveQuery& sender)
{
    if (&sender == &IB_QProjOffsEdit)
        addWhen(sender, store::FilterActive, "PROJOFFACTIVE = 'Y'");
}

void TdmLocalStore::IB_QBlocksPrepareSQL(data::LiveQuery& sender)
{
    // The saw-log query bound to this handler returns here and receives none of the block
    // conditions.
    if (&sender != &IB_QBlocks)
        return;
    applyBlockRoleRule(sender);
    addWhen(sender, FilterAudit, "AUDIT='Y'");
    // Example: with LinktoWarehouse 3, the condition is LINKTOAREA IN (SELECT AREAIND FROM TBLAREA
    // WHERE TBLAREA.LINKTOWAREHOUSE=3).
    if (store::FilterWarehouse)
        sender.addCondition(QStringLiteral("LINKTOAREA IN (SELECT AREAIND FROM TBLAREA WHERE TBLAREA.LINKTOWAREHOUSE=")
                            + QString::number(store::LinktoWarehouse) + u')');
    addWhen(sender, store::FilterActive, "BLOCKACTIVE = 'Y'");
    addWhen(sender, store::FilterPartialBlock, "PARTIALVOL = 2");
    // A block without events has a NULL highest event number. The SQL comparison is then not true,
    // so such a block is not listed as outstanding.
    if (FilterOutstanding)
        sender.addCondition(QStringLiteral("AUDIT='N' AND STAGATT='N' AND ") + QString::fromLatin1(kHighestBlockEvent)
                            + QStringLiteral("<=") + QString::number(PROCESSED_TYPENO));
    // This tests the opposite side of PROCESSED_TYPENO from the outstanding filter. With both
    // filters on, no block matches.
    if (FilterFinalNoTag)
        sender.addCondition(QStringLiteral("STAGATT='N' AND ") + QString::fromLatin1(kHighestBlockEvent)
                            + QStringLiteral(">") + QString::number(PROCESSED_TYPENO));
    // The search condition is rebuilt at every preparation from the search list's current row.
    if (store::BlockSearchMode)
        sender.addCondition(blockSearchCondition());
}

QString TdmLocalStore::blockSearchCondition() const
{
    // Without a chosen stone description (the list is empty or closed) no block is of the
    // searched description: the condition matches nothing rather than being left incomplete.
    const data::LiveQuery& search = IB_QSearchStoneDesc;
    bool isNumber = false;
    qlonglong stoneDesc = 0;
    // A negative current row means the list has no row; the stone description then stays unset.
    if (search.isOpen() && search.currentRow() >= 0) {
        const QVariant value = search.value(QStringLiteral("STONEDESCIND"));
        // A value that is null or not a number leaves isNumber false, which yields the
        // match-nothing condition below.
        if (!value.isNull())
            stoneDesc = value.toLongLong(&isNumber);
    }
    if (!isNumber)
        return QStringLiteral("1=0");
    // Example: a current STONEDESCIND of 12 yields LINKTOSTOCKCODE IN (SELECT STOCKCODEINDFROM
    // TBLSTOCKCODE WHERE TBLSTOCKCODE.LINKTOSTONEDESC=12).
    return QStringLiteral("LINKTOSTOCKCODE IN (SELECT STOCKCODEIND FROM TBLSTOCKCODE WHERE TBLSTOCKCODE.LINKTOSTONEDESC=")
           + QString::number(stoneDesc) + u')';
}

void TdmLocalStore::IB_QSlabsPrepareSQL(data::LiveQuery& sender)
{
    if (&sender == &IB_QSlabs)
        applySlabRoleRule(sender);
}

void TdmLocalStore::IB_QItemsPrepareSQL(data::LiveQuery& sender)
{
    if (&sender == &IB_QItems)
        applyItemRoleRule(sender);
}

void TdmLocalStore::IB_QProdItemsPrepareSQL(data::LiveQuery& sender)
{
    if (&sender == &IB_QProdItems)
        applyProductRoleRule(sender);
}

void TdmLocalStore::IB_QJSchedulePrepareSQL(data::LiveQuery& sender)
{
    if (&sender != &IB_QJSchedule)
        return;
    addWhen(sender, store::FilterActive, "JOBSCHEDULEACTIVE = 'Y'");
    addWhen(sender, store::FilterStatus, "JSSTATUS = 'N'");
    // Runs after the schedule's conditions are added, during the same preparation.
    followProjectFilter();
}

void TdmLocalStore::IB_QEstimatesPrepareSQL(data::LiveQuery& sender)
{
    if (&sender == &IB_QEstimates)
        addWhen(sender, store::FilterActive, "ESTIMATEACTIVE = 'Y'");
}

void TdmLocalStore::IB_QGSRequestPrepareSQL(data::LiveQuery& sender)
{
    if (&sender == &IB_QGSRequest)
        addWhen(sender, store::FilterActive, "GSREQUESTACTIVE = 'Y'");
}

void TdmLocalStore::IB_QBPSalesPrepareSQL(data::LiveQuery& sender)
{
    if (&sender == &IB_QBPSales)
        addWhen(sender, store::FilterActive, "BYPRODSALESACTIVE = 'Y'");
}

// Filtered by store::PSFilterActive, not by store::FilterActive.
void TdmLocalStore::IB_QBlockPSRHeadPrepareSQL(data::LiveQuery& sender)
{
    if (&sender == &IB_QBlockPSRHead)
        addWhen(sender, store::PSFilterActive, "BLOCKPSRHEADACTIVE = 'Y'");
}

}  // namespace quarvo::core
