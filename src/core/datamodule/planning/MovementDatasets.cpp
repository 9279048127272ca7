/*
 * Sets up the block-movement slip datasets on TdmLocalStore: a list of slips, the lines of the
 * current slip, and two lookups that resolve a line's block and work order. The line dataset and
 * the work-order lookup both take dsBlockPSRHead as master, so the slip that is current decides
 * which lines are listed and which orders are offered. The block and work-order lookups then bind
 * to columns of dsBlockPSR. Every dataset gets its statement, key and grid columns; the slip and
 * line datasets also get a key generator and the table, columns and create, update and active
 * columns their writes use.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/DatasetSetup.h"
#include "core/datamodule/planning/SharedLookups.h"

namespace quarvo::core {

using namespace planning;
using namespace setup;

void TdmLocalStore::setupMovementDatasets()
{
    // Block movement slips, newest first.
    auto& head = IB_QBlockPSRHead;
    head.setObjectName(QStringLiteral("IB_QBlockPSRHead"));
    // PROJNO, PROJNAME and TMOVEMENTS come from subselects and are not among the written columns.
    // TMOVEMENTS counts the TBLBLOCKPSR rows whose LINKTOBPSRHEAD is this slip, so a slip with
    // three lines shows 3 under Items.
    head.setSql(QStringLiteral(
        "SELECT BPSRHEADIND, BPSRHEADDESC, BPSRHEADOP, BPSRHEADDATE, BPSRHEADFROM, BPSRHEADTO, LINKTOAREA, "
        "BPSRHEADSTATUS, BPSRHEADREQUESTED, BPSRHEADLINKTOPROJ, (SELECT PROJNO FROM TBLPROJECT WHERE "
        "TBLPROJECT.PROJIND=TBLBLOCKPSRHEAD.BPSRHEADLINKTOPROJ) AS PROJNO, (SELECT PROJNAME FROM TBLPROJECT WHERE "
        "TBLPROJECT.PROJIND=TBLBLOCKPSRHEAD.BPSRHEADLINKTOPROJ) AS PROJNAME, (SELECT COUNT(*) FROM TBLBLOCKPSR WHERE "
        "TBLBLOCKPSR.LINKTOBPSRHEAD=TBLBLOCKPSRHEAD.BPSRHEADIND) AS TMOVEMENTS, BLOCKPSRHEADCREATE, "
        "BLOCKPSRHEADUPDATE, BLOCKPSRHEADACTIVE FROM TBLBLOCKPSRHEAD"));
    head.setKeyColumns({QStringLiteral("BPSRHEADIND")});
    head.setGeneratorLink(QStringLiteral("BPSRHEADIND"), QStringLiteral("GEN_TBLBLOCKPSRHEAD_BPSRHEADIND"));
    // Descending on the generated key puts the highest key first: a slip keyed 120 lists above one
    // keyed 119.
    head.setDefaultOrder(QStringLiteral("BPSRHEADIND DESC"));
    head.setOrderItems(titleOrders({QStringLiteral("BPSRHEADIND"), QStringLiteral("BPSRHEADDESC")}));
    head.setKeepPosition(true);
    dateOnly(head, {QStringLiteral("BPSRHEADDATE")});
    // BPSRHEADREQUESTED is read and declared a flag here but is not in the column list given to
    // setWrites.
    head.declareFlags({QStringLiteral("BPSRHEADSTATUS"), QStringLiteral("BLOCKPSRHEADACTIVE"),
                       QStringLiteral("BPSRHEADREQUESTED")});
    grid(head, {{QStringLiteral("BPSRHEADIND"), QStringLiteral("No")},
                   {QStringLiteral("BPSRHEADDESC"), QStringLiteral("Title")},
                   {QStringLiteral("TMOVEMENTS"), QStringLiteral("Items")}});
    setWrites(head, {QStringLiteral("TBLBLOCKPSRHEAD"), QStringLiteral("BPSRHEADIND"),
                     {QStringLiteral("BPSRHEADDESC"), QStringLiteral("BPSRHEADOP"), QStringLiteral("BPSRHEADDATE"),
                      QStringLiteral("BPSRHEADFROM"), QStringLiteral("BPSRHEADTO"), QStringLiteral("LINKTOAREA"),
                      QStringLiteral("BPSRHEADSTATUS"), QStringLiteral("BPSRHEADLINKTOPROJ")},
                     QStringLiteral("BLOCKPSRHEADCREATE"), QStringLiteral("BLOCKPSRHEADUPDATE"),
                     QStringLiteral("BLOCKPSRHEADACTIVE")});

    // Lines of the current slip, by block number (the statement's own positional order).
    auto& lines = IB_QBlockPSR;
    lines.setObjectName(QStringLiteral("IB_QBlockPSR"));
    // ORDER BY 10 sorts on the tenth selected column, BLOCKNO, after BPSRIND, LINKTOBPSRHEAD,
    // LINKTOBLOCK, STAGATT, LOGACTIVE, BLOCKACTIVE, PARTIALVOL, MAXTRANS and BFROM; adding or
    // removing a column ahead of BLOCKNO changes the sort. BFROM reads as the block's warehouse, a
    // comma, then its area.
    lines.setSql(QStringLiteral(
        "SELECT BPSRIND, LINKTOBPSRHEAD, LINKTOBLOCK, (SELECT STAGATT FROM TBLBLOCK WHERE "
        "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) AS STAGATT, (SELECT LOGACTIVE FROM TBLBLOCK WHERE "
        "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) AS LOGACTIVE, (SELECT BLOCKACTIVE FROM TBLBLOCK WHERE "
        "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) AS BLOCKACTIVE, (SELECT PARTIALVOL FROM TBLBLOCK WHERE "
        "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) AS PARTIALVOL, (SELECT MAX(TYPENO) FROM TBLTRANSACTIONTYPE, "
        "TBLTRANSACTIONBLOCK WHERE TBLTRANSACTIONBLOCK.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND "
        "TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCKPSR.LINKTOBLOCK) MAXTRANS, (SELECT W.WAREHOUSE||', '||A.AREA FROM "
        "TBLAREA A JOIN TBLWAREHOUSE W ON A.LINKTOWAREHOUSE=W.WAREHOUSEIND JOIN TBLBLOCK ON "
        "TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK WHERE A.AREAIND=TBLBLOCK.LINKTOAREA) AS BFROM, (SELECT BLOCKNO "
        "FROM TBLBLOCK WHERE TBLBLOCK.BLOCKIND=TBLBLOCKPSR.LINKTOBLOCK) AS BLOCKNO, LINKTOWO, (SELECT WONO||' - '||"
        "WODESC FROM TBLWORKORDER WHERE TBLWORKORDER.WOIND=TBLBLOCKPSR.LINKTOWO) AS LUWORKORDER, BLCKPSRCREATE, "
        "BLOCKPSRUPDATE, BLOCKPSRACTIVE FROM TBLBLOCKPSR ORDER BY 10"));
    lines.setKeyColumns({QStringLiteral("BPSRIND")});
    lines.setGeneratorLink(QStringLiteral("BPSRIND"), QStringLiteral("GEN_TBLBLOCKPSR_BPSRIND"));
    lines.setMasterLink(&dsBlockPSRHead, {QStringLiteral("TBLBLOCKPSR.LINKTOBPSRHEAD=TBLBLOCKPSRHEAD.BPSRHEADIND")});
    lines.declareFlags({QStringLiteral("STAGATT"), QStringLiteral("BLOCKACTIVE")});
    // PARTIALVOL takes the pair 2, 1 and LOGACTIVE the pair -1, 0, while the flags above use the
    // call's defaults; -1 is the LOGACTIVE value the saw-log block and slab statements select on.
    lines.declareFlags({QStringLiteral("PARTIALVOL")}, 2, 1);
    lines.declareFlags({QStringLiteral("LOGACTIVE")}, -1, 0);
    grid(lines, {{QStringLiteral("BLOCKNO"), QStringLiteral("Block Number")},
                    {QStringLiteral("BFROM"), QStringLiteral("From")},
                    {QStringLiteral("LUWORKORDER"), QStringLiteral("Work Order")}});
    // Only the three link columns are written; the looked-up columns of the statement, such as
    // BFROM and LUWORKORDER, are only read through it.
    setWrites(lines, {QStringLiteral("TBLBLOCKPSR"), QStringLiteral("BPSRIND"),
                      {QStringLiteral("LINKTOBPSRHEAD"), QStringLiteral("LINKTOBLOCK"), QStringLiteral("LINKTOWO")},
                      QStringLiteral("BLCKPSRCREATE"), QStringLiteral("BLOCKPSRUPDATE"), QStringLiteral("BLOCKPSRACTIVE")});

    // Block of the current slip line (every block).
    auto& blocks = IB_QBlockLookup;
    blocks.setObjectName(QStringLiteral("IB_QBlockLookup"));
    blocks.setSql(QStringLiteral(
        "SELECT BLOCKIND, BARCODENO, BLOCKNO, PARTIALVOL, STAGATT, BLOCKACTIVE, LOGACTIVE, (SELECT MAX(TYPENO) FROM "
        "TBLTRANSACTIONTYPE, TBLTRANSACTIONBLOCK WHERE TBLTRANSACTIONBLOCK.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND "
        "TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCK.BLOCKIND) MAXTRANS FROM TBLBLOCK"));
    blocks.setKeyColumns({QStringLiteral("BLOCKIND")});
    blocks.setDefaultOrder(QStringLiteral("BLOCKNO"));
    blocks.setFetchProgressEnabled(false);
    // Binds dsBlockPSR's LINKTOBLOCK to BLOCKIND here and shows BLOCKNO, the same value the line
    // statement fetches by subselect.
    blocks.setLookup(&dsBlockPSR, QStringLiteral("LINKTOBLOCK"), QStringLiteral("BLOCKIND"), QStringLiteral("BLOCKNO"));
    grid(blocks, {{QStringLiteral("BLOCKNO"), QStringLiteral("No")}});

    // Work order of the current slip line, among the orders of the slip's project.
    auto& orders = IB_QWorkOrderLookup5;
    orders.setObjectName(QStringLiteral("IB_QWorkOrderLookup5"));
    // Passes false to the shared work-order setup, where the saw-log line orders pass true.
    setupWorkOrderLookup(orders, false);
    // Keeps only orders whose LINKTOPROJ equals the current slip's BPSRHEADLINKTOPROJ, so the
    // orders offered depend on the slip's project.
    orders.setMasterLink(&dsBlockPSRHead, {QStringLiteral("LINKTOPROJ=BPSRHEADLINKTOPROJ")});
    orders.setLookup(&dsBlockPSR, QStringLiteral("LINKTOWO"), QStringLiteral("WOIND"), QStringLiteral("LUWORKORDER"));
}

}  // namespace quarvo::core
