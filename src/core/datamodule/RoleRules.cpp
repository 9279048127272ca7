#include "core/datamodule/TdmLocalStore.h"

namespace quarvo::core {

namespace {

const QString kDbAdmin = QStringLiteral("DBADMIN");
const QString kEnquirer = QStringLiteral("ENQUIRER");
const QString kAccounts = QStringLiteral("ACCOUNTS");

// The restricted update statements, kept as the lines they are joined from (each line ends
// with its separating blank).
const QString kRestrictedSlabUpdate = QStringLiteral(
    "UPDATE TBLSLAB SET SLABIND = :SLABIND, SMALLSLABNO = :SMALLSLABNO, "
    "LINKTOSTOCKCODE = :LINKTOSTOCKCODE, GROSSMASS = :GROSSMASS, "
    "LINKTOAREA = :LINKTOAREA, LINKTOBLOCK = :LINKTOBLOCK, LINKTOWO = :LINKTOWO, STOCKSLAB = :STOCKSLAB, "
    "LINKTOPREVSLAB = :LINKTOPREVSLAB, "
    "PARTIALVOL = :PARTIALVOL, STAGATT = :STAGATT, LOCROW = :LOCROW, LOCPOS = :LOCPOS, LOCHT = :LOCHT, "
    "LOGACTIVE = :LOGACTIVE, "
    "SLABUPDATE = 'NOW', SLABACTIVE = :SLABACTIVE WHERE SLABIND = :OLD_SLABIND ");

const QString kRestrictedItemUpdate = QStringLiteral(
    "UPDATE TBLITEM SET ITEMIND = :ITEMIND, SMALLITEMNO = :SMALLITEMNO, LINKTOSTOCKCODE = :LINKTOSTOCKCODE, "
    "GROSSMASS = :GROSSMASS, LINKTOAREA = :LINKTOAREA, LINKTOSLAB = :LINKTOSLAB, STOCKITEM = :STOCKITEM, "
    "LINKTOWO = :LINKTOWO, UNITNAME = :UNITNAME, TEMPLINK = :TEMPLINK, ITEMUPDATE = 'NOW', ITEMACTIVE = :ITEMACTIVE "
    "WHERE ITEMIND = :OLD_ITEMIND ");

const QString kRestrictedBlockUpdate = QStringLiteral(
    "UPDATE TBLBLOCK SET BLOCKIND = :BLOCKIND, "
    "GROSSMASS = :GROSSMASS, LINKTOAREA = :LINKTOAREA, OLENGTH = :OLENGTH, OHEIGHT = :OHEIGHT, OWIDTH = :OWIDTH, "
    "LIFT = :LIFT, COMMENTS = :COMMENTS, PARTIALVOL = :PARTIALVOL, STAGATT = :STAGATT, LOCROW = :LOCROW, "
    "LOCPOS = :LOCPOS, LOCHT = :LOCHT, BLOCKUPDATE = 'NOW', BLOCKACTIVE = :BLOCKACTIVE, LOGACTIVE = :LOGACTIVE "
    "WHERE BLOCKIND = :OLD_BLOCKIND");

const QString kAccountsSalesUpdate =
    QStringLiteral("UPDATE TBLBYPRODSALES SET BPLOCKSTATE=:BPLOCKSTATE WHERE BPSALESIND=:OLD_BPSALESIND");

}  // namespace

// --- role rules at preparation (roles compared exactly) -----------------------------------

void TdmLocalStore::applyProductRoleRule(data::LiveQuery& query)
{
    // Only DBADMIN adds or changes products and cost lines; deleting stays.
    if (roleName() != kDbAdmin) {
        query.setEditSql(QString());
        query.setInsertSql(QString());
    }
}

void TdmLocalStore::applySlabRoleRule(data::LiveQuery& query)
{
    // Slab number, bar code, comment and dimensions are not written.
    if (roleName() != kDbAdmin)
        query.setEditSql(kRestrictedSlabUpdate);
}

void TdmLocalStore::applyItemRoleRule(data::LiveQuery& query)
{
    // Billet number and dimensions are not written.
    if (roleName() != kDbAdmin)
        query.setEditSql(kRestrictedItemUpdate);
}

void TdmLocalStore::applyBlockRoleRule(data::LiveQuery& query)
{
    // Block number, stock code and current dimensions are not written.
    const QString role = roleName();
    if (role != kDbAdmin && role != kEnquirer)
        query.setEditSql(kRestrictedBlockUpdate);
}

// --- start-up role gate --------------------------------------------------------------------

QList<data::LiveQuery*> TdmLocalStore::roleGateQueries()
{
    return {&IB_QProject,          &IB_QWorkOrders,       &IB_QProjOffsEdit,     &IB_QStockCodes,
            &IB_QWarehouse,        &IB_QArea,             &IB_QProducts,         &IB_QProdItems,
            &IB_QBlocks,           &IB_QSlabs,            &IB_QItems,            &IB_QTransactionsBlock,
            &IB_QTransactionsSlab, &IB_QTransactionsItem, &IB_QEstimates,        &IB_QEstimateItems,
            &IB_QJSchedule,        &IB_QJScheduleItems,   &IB_QBPSales,          &IB_QBPSalesItems,
            &IB_QGSRequest,        &IB_QGSRequestItems,   &IB_QBlockSawLog,      &IB_QGSList,
            &IB_QSlabSawLog,       &IB_QBSList};
}

void TdmLocalStore::ApplyRoleGate()
{
    const QString role = roleName();
    if (role != kEnquirer && role != kAccounts)
        return;
    for (data::LiveQuery* query : roleGateQueries()) {
        query->setEditSql(QString());
        query->setInsertSql(QString());
        query->setDeleteSql(QString());
    }
    IB_QBlocks.afterScroll = nullptr;  // no block-scroll message to the main window
    IB_QSlabs.setReadOnly(true);
    if (role == kAccounts)
        IB_QBPSales.setEditSql(kAccountsSalesUpdate);  // only the lock state of a sale
}

}  // namespace quarvo::core
