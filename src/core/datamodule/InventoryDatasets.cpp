/*
 * Sets up the inventory datasets: blocks, their slabs, the slabs' billets, the events of each of
 * the three, the event type lookups, and the lookups and searches that serve the current block.
 * The three levels form a chain of master links: slabs follow the current block and billets follow
 * the current slab. Each event list follows its owner the same way. Lookups map a link column of a
 * list onto their key and supply its shown name. Each query receives its select, key and
 * generator, its column declarations and grid, and its write statements through the setup helpers.
 * Blocks, slabs and billets cannot be inserted from these lists.
 */
#include "core/datamodule/DatasetSetup.h"
#include "core/datamodule/TdmLocalStore.h"

namespace quarvo::core {

namespace {

// One grid shared by the block, slab and billet event lists.
const QVector<setup::Col> kEventGrid{{QStringLiteral("LUTRANSTYPE"), QStringLiteral("Type")},
                                           {QStringLiteral("DATE"), QStringLiteral("Date")},
                                           {QStringLiteral("COMMENT"), QStringLiteral("Comment")}};

// The events of a block, slab or billet: the statement's own order, oldest first. The
// bookkeeping columns are named `stampPrefix` followed by CREATE, UPDATE and ACTIVE.
void setupEvents(data::LiveQuery& events, const QString& name, const QString& select, data::DataSource& master,
                 const QString& link, const QString& linkColumn, const QString& table, const QString& generator,
                 const QString& stampPrefix)
{
    using namespace setup;
    events.setObjectName(name);
    events.setSql(select);
    // Each event list has a single link to its owner, so it holds the events of the owner's
    // current row.
    events.setMasterLink(&master, {link});
    events.setKeyColumns({QStringLiteral("TRANIND")});
    events.setGeneratorLink(QStringLiteral("TRANIND"), generator);
    dateOnly(events, {QStringLiteral("DATE")});
    computed(events, {QStringLiteral("LUTRANSTYPE")});
    grid(events, kEventGrid);
    // Example: a stampPrefix of TRAN gives TRANCREATE, TRANUPDATE and TRANACTIVE, the columns of
    // the block events' select. DATE is quoted, as it is in the selects.
    setWrites(events, {table, QStringLiteral("TRANIND"),
                       {linkColumn, QStringLiteral("TRANTYPE"), QStringLiteral("\"DATE\""), QStringLiteral("PRICE"),
                        QStringLiteral("COMMENT")},
                       stampPrefix + QStringLiteral("CREATE"), stampPrefix + QStringLiteral("UPDATE"),
                       stampPrefix + QStringLiteral("ACTIVE")});
}

// Maps the events' TRANTYPE onto TYPEIND and shows LUTRANSTYPE, the name that the event selects
// also compute.
void setupEventTypeLookup(data::LiveQuery& lookup, const QString& name, const QString& select, data::DataSource& events)
{
    lookup.setObjectName(name);
    lookup.setSql(select);
    lookup.setKeyColumns({QStringLiteral("TYPEIND")});
    lookup.setLookup(&events, QStringLiteral("TRANTYPE"), QStringLiteral("TYPEIND"), QStringLiteral("LUTRANSTYPE"));
    setup::grid(lookup, {{QStringLiteral("LUTRANSTYPE"), QStringLiteral("Type")}});
}

// The yard place boxes of the details panel ("Row/Pos/Ht:"), so that a refused place is named
// as the panel names it wherever it is typed.
void yardPlaceLabels(data::LiveQuery& q)
{
    // Labels for the three yard place columns; numberBounds gives the same columns their count
    // bounds when they are written.
    const std::pair<const char*, const char*> labels[] = {{"LOCROW", "Row"}, {"LOCPOS", "Pos"}, {"LOCHT", "Ht"}};
    for (const auto& [column, label] : labels)
        setup::declare(q, {QLatin1String(column)}, [label](data::ColumnDecl& d) { d.editLabel = QLatin1String(label); });
}

}  // namespace

void TdmLocalStore::setupInventoryDatasets()
{
    using namespace setup;

    // --- blocks ------------------------------------------------------------------------------
    IB_QBlocks.setObjectName(QStringLiteral("IB_QBlocks"));
    // Blocks are read from the TBLBLOCKV view but written to TBLBLOCK. VOLUME, SLABS and MAXTRANS
    // are read but not written.
    IB_QBlocks.setSql(QStringLiteral(
        "SELECT BLOCKIND, RFID, RFIDFULL, BARCODENO, BLOCKNO, LINKTOSTOCKCODE, STONEDESCIND, \"LENGTH\", WIDTH, "
        "HEIGHT, VOLUME, GROSSMASS, LINKTOAREA, OLENGTH, OHEIGHT, OWIDTH, OVOLUME, OGROSSMASS, RLENGTH, RHEIGHT, "
        "RWIDTH, RVOLUME, RGROSSMASS, LIFT, COMMENTS, PARTIALVOL, STAGATT, LOCROW, LOCPOS, LOCHT, BLOCKCREATE, "
        "BLOCKUPDATE, USERCREATE, USERUPDATE, BLOCKACTIVE, LOGACTIVE, SCANDATE, AUDIT, SLABS, MAXTRANS, "
        "LINKTOWAREHOUSE, LATITUDE, LONGITUDE FROM TBLBLOCKV"));
    IB_QBlocks.setKeyColumns({QStringLiteral("BLOCKIND")});
    IB_QBlocks.setGeneratorLink(QStringLiteral("BLOCKIND"), QStringLiteral("GEN_TBLBLOCK_BLOCKIND"));
    // Order "2" is the column at position 2, RFID; the RFID order item orders by the same
    // position.
    IB_QBlocks.setDefaultOrder(QStringLiteral("2"));
    IB_QBlocks.setOrderItems({{QStringLiteral("RFID"), QStringLiteral("2"), QString()},
                              {QStringLiteral("BLOCKNO"), QStringLiteral("BLOCKNO"), QString()},
                              {QStringLiteral("BLOCKIND"), QStringLiteral("BLOCKIND"), QString()}});
    // The current row is kept in place across re-reading, for example after the filters change.
    IB_QBlocks.setKeepPosition(true);
    IB_QBlocks.setCanInsert(false);  // blocks come from the stone intake
    IB_QBlocks.setFetchProgressEnabled(false);
    // The view computes the mass from the current sizes; a part block's stored mass is its own.
    computed(IB_QBlocks, {QStringLiteral("VOLUME"), QStringLiteral("GROSSMASS")});
    // These flags use the default flag values; the active filter and the audit and outstanding
    // filters test them as 'Y' and 'N'.
    IB_QBlocks.declareFlags({QStringLiteral("BLOCKACTIVE"), QStringLiteral("STAGATT"), QStringLiteral("AUDIT")});
    // PARTIALVOL is declared as a flag stored as 2 or 1. The partial-block filter tests for 2, and
    // an insert writes 1.
    IB_QBlocks.declareFlags({QStringLiteral("PARTIALVOL")}, 2, 1);
    // LOGACTIVE is declared as a flag stored as -1 or 0; an insert writes 0.
    IB_QBlocks.declareFlags({QStringLiteral("LOGACTIVE")}, -1, 0);
    // The block number is what users see and search by: never saved empty or blank.
    required(IB_QBlocks, {QStringLiteral("BLOCKNO")});
    yardPlaceLabels(IB_QBlocks);
    grid(IB_QBlocks, {{QStringLiteral("RFID"), QStringLiteral("RFID")},
                      {QStringLiteral("BLOCKNO"), QStringLiteral("No")},
                      {QStringLiteral("LENGTH"), QStringLiteral("Length")},
                      {QStringLiteral("WIDTH"), QStringLiteral("Width")},
                      {QStringLiteral("HEIGHT"), QStringLiteral("Height")},
                      {QStringLiteral("VOLUME"), QStringLiteral("Volume")},
                      {QStringLiteral("COMMENTS"), QStringLiteral("Comments")}});
    // The sizes, LIFT and the yard places get their bounds from numberBounds. An insert writes the
    // constants given last for PARTIALVOL and LOGACTIVE.
    setWrites(IB_QBlocks,
              {QStringLiteral("TBLBLOCK"), QStringLiteral("BLOCKIND"),
               {QStringLiteral("BLOCKNO"), QStringLiteral("LINKTOSTOCKCODE"), QStringLiteral("\"LENGTH\""),
                QStringLiteral("WIDTH"), QStringLiteral("HEIGHT"), QStringLiteral("GROSSMASS"), QStringLiteral("LINKTOAREA"),
                QStringLiteral("OLENGTH"), QStringLiteral("OHEIGHT"), QStringLiteral("OWIDTH"), QStringLiteral("LIFT"),
                QStringLiteral("COMMENTS"), QStringLiteral("PARTIALVOL"), QStringLiteral("STAGATT"),
                QStringLiteral("LOCROW"), QStringLiteral("LOCPOS"), QStringLiteral("LOCHT")},
               QStringLiteral("BLOCKCREATE"), QStringLiteral("BLOCKUPDATE"), QStringLiteral("BLOCKACTIVE"),
               {QStringLiteral("LOGACTIVE")}},
              {{QStringLiteral("PARTIALVOL"), QStringLiteral("1")}, {QStringLiteral("LOGACTIVE"), QStringLiteral("0")}});

    // --- slabs -------------------------------------------------------------------------------
    IB_QSlabs.setObjectName(QStringLiteral("IB_QSlabs"));
    // VOLUME and GROSSMASS are worked out in the select from the sizes, which are divided by 1000,
    // and the mass applies a factor of 2.5. Work order and project names come from subselects
    // through LINKTOWO. ITEMS counts the slab's billets, and MAXTRANS is its highest event type
    // number.
    IB_QSlabs.setSql(QStringLiteral(
        "SELECT SLABIND, BARCODENO, SLABNO, SMALLSLABNO, LINKTOSTOCKCODE, \"LENGTH\", HEIGHT, WIDTH, COMMENT, "
        "F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000,3) VOLUME, "
        "F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000*2.5,3) GROSSMASS, LINKTOAREA, LINKTOBLOCK, LINKTOWO, "
        "(SELECT WONO FROM TBLWORKORDER WHERE TBLWORKORDER.WOIND=TBLSLAB.LINKTOWO) AS WONO, "
        "(SELECT WODESC FROM TBLWORKORDER WHERE TBLWORKORDER.WOIND=TBLSLAB.LINKTOWO) AS WODESC, "
        "(SELECT PROJNO FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=(SELECT LINKTOPROJ FROM TBLWORKORDER WHERE "
        "TBLWORKORDER.WOIND=TBLSLAB.LINKTOWO)) AS PROJNO, (SELECT PROJNAME FROM TBLPROJECT WHERE "
        "TBLPROJECT.PROJIND=(SELECT LINKTOPROJ FROM TBLWORKORDER WHERE TBLWORKORDER.WOIND=TBLSLAB.LINKTOWO)) AS "
        "PROJNAME, LINKTOPREVSLAB, PARTIALVOL, STAGATT, LOCROW, LOCPOS, LOCHT, SLABCREATE, SLABUPDATE, STOCKSLAB, "
        "SLABACTIVE, LOGACTIVE, (SELECT COUNT(*) FROM TBLITEM WHERE TBLITEM.linktoslab=TBLSLAB.SLABIND) ITEMS, "
        "(SELECT MAX(TYPENO) FROM TBLTRANSACTIONTYPE, TBLTRANSACTIONSLAB WHERE "
        "TBLTRANSACTIONSLAB.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND TBLTRANSACTIONSLAB.LINKTOSLAB=TBLSLAB.SLABIND) "
        "MAXTRANS, USERCREATE, USERUPDATE FROM TBLSLAB"));
    // Slabs follow the current block, so the list holds only that block's slabs.
    IB_QSlabs.setMasterLink(&dsQBlocks, {QStringLiteral("TBLSLAB.LINKTOBLOCK=TBLBLOCKV.BLOCKIND")});
    IB_QSlabs.setKeyColumns({QStringLiteral("SLABIND")});
    IB_QSlabs.setGeneratorLink(QStringLiteral("SLABIND"), QStringLiteral("GEN_TBLSLAB_SLABIND"));
    // Slabs are listed by their number within the block.
    IB_QSlabs.setDefaultOrder(QStringLiteral("SMALLSLABNO"));
    IB_QSlabs.setCanInsert(false);  // slabs come from the gang/wire saw-log submission
    computed(IB_QSlabs, {QStringLiteral("GROSSMASS")});
    // Three yes/no flags; LOGACTIVE again uses -1 and 0.
    IB_QSlabs.declareFlags({QStringLiteral("STAGATT"), QStringLiteral("STOCKSLAB"), QStringLiteral("SLABACTIVE")});
    IB_QSlabs.declareFlags({QStringLiteral("LOGACTIVE")}, -1, 0);
    yardPlaceLabels(IB_QSlabs);
    // VOLUME appears in the grid but not in the write list.
    grid(IB_QSlabs, {{QStringLiteral("SLABNO"), QStringLiteral("Slab No")},
                     {QStringLiteral("LENGTH"), QStringLiteral("Length")},
                     {QStringLiteral("WIDTH"), QStringLiteral("Width")},
                     {QStringLiteral("HEIGHT"), QStringLiteral("Height")},
                     {QStringLiteral("VOLUME"), QStringLiteral("Vol")},
                     {QStringLiteral("COMMENT"), QStringLiteral("Comment")}});
    // A saved slab is active; the insert writes no comment, log flag or stock flag.
    setWrites(IB_QSlabs,
              {QStringLiteral("TBLSLAB"), QStringLiteral("SLABIND"),
               {QStringLiteral("BARCODENO"), QStringLiteral("SLABNO"), QStringLiteral("SMALLSLABNO"),
                QStringLiteral("LINKTOSTOCKCODE"), QStringLiteral("\"LENGTH\""), QStringLiteral("HEIGHT"),
                QStringLiteral("WIDTH"), QStringLiteral("GROSSMASS"), QStringLiteral("LINKTOAREA"),
                QStringLiteral("LINKTOBLOCK"), QStringLiteral("LINKTOWO"), QStringLiteral("LINKTOPREVSLAB"),
                QStringLiteral("PARTIALVOL"), QStringLiteral("COMMENT"), QStringLiteral("STAGATT"),
                QStringLiteral("LOCROW"), QStringLiteral("LOCPOS"), QStringLiteral("LOCHT"), QStringLiteral("LOGACTIVE"),
                QStringLiteral("STOCKSLAB")},
               QStringLiteral("SLABCREATE"), QStringLiteral("SLABUPDATE"), QStringLiteral("SLABACTIVE")},
              {}, {QStringLiteral("COMMENT"), QStringLiteral("LOGACTIVE"), QStringLiteral("STOCKSLAB")},
              {{QStringLiteral("SLABACTIVE"), QStringLiteral("'Y'")}});

    // --- billets -----------------------------------------------------------------------------
    IB_QItems.setObjectName(QStringLiteral("IB_QItems"));
    // Built like the slab select, with the job schedule number and title added through
    // LINKTOJOBSCHED. That link column is read but not written.
    IB_QItems.setSql(QStringLiteral(
        "SELECT ITEMIND, ITEMNO, SMALLITEMNO, LINKTOSTOCKCODE, \"LENGTH\", HEIGHT, WIDTH, "
        "F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000,3) VOLUME, "
        "F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000*2.500,3) GROSSMASS, LINKTOAREA, LINKTOSLAB, LINKTOWO, "
        "LINKTOJOBSCHED, (SELECT WONO FROM TBLWORKORDER WHERE TBLWORKORDER.WOIND=TBLITEM.LINKTOWO) AS WONO, "
        "(SELECT WODESC FROM TBLWORKORDER WHERE TBLWORKORDER.WOIND=TBLITEM.LINKTOWO) AS WODESC, "
        "(SELECT PROJNO FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=(SELECT LINKTOPROJ FROM TBLWORKORDER WHERE "
        "TBLWORKORDER.WOIND=TBLITEM.LINKTOWO)) AS PROJNO, (SELECT PROJNAME FROM TBLPROJECT WHERE "
        "TBLPROJECT.PROJIND=(SELECT LINKTOPROJ FROM TBLWORKORDER WHERE TBLWORKORDER.WOIND=TBLITEM.LINKTOWO)) AS "
        "PROJNAME, (SELECT JSNO FROM TBLJOBSCHEDULE WHERE TBLJOBSCHEDULE.JOBIND=TBLITEM.LINKTOJOBSCHED) AS JSNO, "
        "(SELECT JSTITLE FROM TBLJOBSCHEDULE WHERE TBLJOBSCHEDULE.JOBIND=TBLITEM.LINKTOJOBSCHED) AS JSTITLE, "
        "UNITNAME, TEMPLINK, STOCKITEM, ITEMCREATE, ITEMUPDATE, ITEMACTIVE, USERCREATE, USERUPDATE, "
        "(SELECT MAX(TYPENO) FROM TBLTRANSACTIONTYPE, TBLTRANSACTIONITEM WHERE "
        "TBLTRANSACTIONITEM.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND TBLTRANSACTIONITEM.LINKTOITEM=TBLITEM.ITEMIND) "
        "MAXTRANS FROM TBLITEM"));
    // Billets follow the current slab, which in turn follows the current block.
    IB_QItems.setMasterLink(&dsQSlabs, {QStringLiteral("TBLITEM.LINKTOSLAB=TBLSLAB.SLABIND")});
    IB_QItems.setKeyColumns({QStringLiteral("ITEMIND")});
    IB_QItems.setGeneratorLink(QStringLiteral("ITEMIND"), QStringLiteral("GEN_TBLITEM_ITEMIND"));
    // Billets are listed by their number within the slab.
    IB_QItems.setDefaultOrder(QStringLiteral("SMALLITEMNO"));
    IB_QItems.setCanInsert(false);  // billets come from the bridge/wire saw-log submission
    IB_QItems.declareFlags({QStringLiteral("STOCKITEM")});
    computed(IB_QItems, {QStringLiteral("GROSSMASS")});  // computed from the sizes, never stored
    // The UNITNAME column is shown under the title Comment.
    grid(IB_QItems, {{QStringLiteral("ITEMNO"), QStringLiteral("Billet No")},
                     {QStringLiteral("LENGTH"), QStringLiteral("Length")},
                     {QStringLiteral("WIDTH"), QStringLiteral("Width")},
                     {QStringLiteral("HEIGHT"), QStringLiteral("Height")},
                     {QStringLiteral("VOLUME"), QStringLiteral("Vol")},
                     {QStringLiteral("UNITNAME"), QStringLiteral("Comment")}});
    // A saved billet is active; the insert writes no stock flag.
    setWrites(IB_QItems,
              {QStringLiteral("TBLITEM"), QStringLiteral("ITEMIND"),
               {QStringLiteral("ITEMNO"), QStringLiteral("SMALLITEMNO"), QStringLiteral("LINKTOSTOCKCODE"),
                QStringLiteral("\"LENGTH\""), QStringLiteral("HEIGHT"), QStringLiteral("WIDTH"),
                QStringLiteral("GROSSMASS"), QStringLiteral("LINKTOAREA"), QStringLiteral("LINKTOSLAB"),
                QStringLiteral("LINKTOWO"), QStringLiteral("UNITNAME"), QStringLiteral("TEMPLINK"),
                QStringLiteral("STOCKITEM")},
               QStringLiteral("ITEMCREATE"), QStringLiteral("ITEMUPDATE"), QStringLiteral("ITEMACTIVE")},
              {}, {QStringLiteral("STOCKITEM")}, {{QStringLiteral("ITEMACTIVE"), QStringLiteral("'Y'")}});

    // --- events ------------------------------------------------------------------------------
    setupEvents(IB_QTransactionsBlock, QStringLiteral("IB_QTransactionsBlock"),
                QStringLiteral("SELECT TRANIND, LINKTOBLOCK, TRANTYPE, (SELECT TYPEDESCRIPTION FROM TBLTRANSACTIONTYPE "
                               "WHERE TBLTRANSACTIONTYPE.TYPEIND=TBLTRANSACTIONBLOCK.TRANTYPE) AS LUTRANSTYPE, (SELECT "
                               "TYPENO FROM TBLTRANSACTIONTYPE WHERE "
                               "TBLTRANSACTIONTYPE.TYPEIND=TBLTRANSACTIONBLOCK.TRANTYPE) AS TYPENO, \"DATE\", PRICE, "
                               "COMMENT, TRANCREATE, TRANUPDATE, TRANACTIVE FROM TBLTRANSACTIONBLOCK ORDER BY \"DATE\", "
                               "TRANIND"),
                dsQBlocks, QStringLiteral("TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCKV.BLOCKIND"), QStringLiteral("LINKTOBLOCK"),
                QStringLiteral("TBLTRANSACTIONBLOCK"), QStringLiteral("GEN_TBLTRANSACTIONBLOCK_TRANIND"),
                QStringLiteral("TRAN"));
    // Unlike the block events' select, the slab events' select has no TYPENO column. Its
    // bookkeeping columns carry the TRANSLAB prefix.
    setupEvents(IB_QTransactionsSlab, QStringLiteral("IB_QTransactionsSlab"),
                QStringLiteral("SELECT TRANIND, LINKTOSLAB, TRANTYPE, (SELECT TYPEDESCRIPTION FROM TBLTRANSACTIONTYPE "
                               "WHERE TBLTRANSACTIONTYPE.TYPEIND=TBLTRANSACTIONSLAB.TRANTYPE) AS LUTRANSTYPE, \"DATE\", "
                               "PRICE, COMMENT, TRANSLABCREATE, TRANSLABUPDATE, TRANSLABACTIVE FROM TBLTRANSACTIONSLAB "
                               "ORDER BY \"DATE\", TRANIND"),
                dsQSlabs, QStringLiteral("TBLTRANSACTIONSLAB.LINKTOSLAB=TBLSLAB.SLABIND"), QStringLiteral("LINKTOSLAB"),
                QStringLiteral("TBLTRANSACTIONSLAB"), QStringLiteral("GEN_TBLTRANSACTIONSLAB_TRANIND"),
                QStringLiteral("TRANSLAB"));
    // Billet events follow the current billet; their bookkeeping columns carry the TRANITEM
    // prefix.
    setupEvents(IB_QTransactionsItem, QStringLiteral("IB_QTransactionsItem"),
                QStringLiteral("SELECT TRANIND, LINKTOITEM, TRANTYPE, (SELECT TYPEDESCRIPTION FROM TBLTRANSACTIONTYPE "
                               "WHERE TBLTRANSACTIONTYPE.TYPEIND=TBLTRANSACTIONITEM.TRANTYPE) AS LUTRANSTYPE, \"DATE\", "
                               "PRICE, COMMENT, TRANITEMCREATE, TRANITEMUPDATE, TRANITEMACTIVE FROM TBLTRANSACTIONITEM "
                               "ORDER BY \"DATE\", TRANIND"),
                dsQItems, QStringLiteral("TBLTRANSACTIONITEM.LINKTOITEM=TBLITEM.ITEMIND"), QStringLiteral("LINKTOITEM"),
                QStringLiteral("TBLTRANSACTIONITEM"), QStringLiteral("GEN_TBLTRANSACTIONITEM_TRANIND"),
                QStringLiteral("TRANITEM"));

    // Only active event types are offered. The block events' lookup also selects TYPENO.
    setupEventTypeLookup(IB_QTransTypeLookup, QStringLiteral("IB_QTransTypeLookup"),
                         QStringLiteral("SELECT TYPEIND, TYPENO, TYPEDESCRIPTION LUTRANSTYPE FROM TBLTRANSACTIONTYPE "
                                        "WHERE TRANTYPEACTIVE='Y' ORDER BY TYPEDESCRIPTION"),
                         dsQTransactionsBlock);
    // One select shared by the slab and billet event type lookups.
    const QString eventTypes = QStringLiteral(
        "SELECT TYPEIND, TYPEDESCRIPTION LUTRANSTYPE FROM TBLTRANSACTIONTYPE WHERE TRANTYPEACTIVE='Y' ORDER BY "
        "TYPEDESCRIPTION");
    setupEventTypeLookup(IB_QTransTypeLookupSlab, QStringLiteral("IB_QTransTypeLookupSlab"), eventTypes,
                         dsQTransactionsSlab);
    setupEventTypeLookup(IB_QTransTypeLookupItem, QStringLiteral("IB_QTransTypeLookupItem"), eventTypes,
                         dsQTransactionsItem);

    // --- lookups of the current block ----------------------------------------------------------
    IB_QLocationLookup.setObjectName(QStringLiteral("IB_QLocationLookup"));
    // LUAREA joins the warehouse and area names with a comma. Every area is listed with its
    // warehouse, in warehouse and area order.
    IB_QLocationLookup.setSql(QStringLiteral(
        "SELECT W.WAREHOUSEIND, W.WAREHOUSE, A.AREAIND, A.AREA, A.LINKTOWAREHOUSE, W.WAREHOUSE||', '||A.AREA LUAREA "
        "from TBLWAREHOUSE W JOIN TBLAREA A ON A.linktowarehouse=W.warehouseind ORDER BY W.WAREHOUSEIND, A.AREAIND"));
    IB_QLocationLookup.setKeyColumns({QStringLiteral("AREAIND")});
    // Maps the block's LINKTOAREA onto AREAIND and shows LUAREA as the block's place.
    IB_QLocationLookup.setLookup(&dsQBlocks, QStringLiteral("LINKTOAREA"), QStringLiteral("AREAIND"),
                                 QStringLiteral("LUAREA"));
    trimmed(IB_QLocationLookup, {QStringLiteral("WAREHOUSE"), QStringLiteral("AREA")});
    // Empty titles keep each column's declared title.
    grid(IB_QLocationLookup, {{QStringLiteral("WAREHOUSE"), QString()}, {QStringLiteral("AREA"), QString()}});

    IB_QStockCodesLookup.setObjectName(QStringLiteral("IB_QStockCodesLookup"));
    // Only stock codes with a MIMSPRICE above 0 are offered. DISPLAYFIELD joins the number,
    // description, group and type with commas.
    IB_QStockCodesLookup.setSql(QStringLiteral(
        "SELECT STOCKCODEIND, STOCKCODENO, LUSTOCKTYPE, LUSTONEDESC, LUSTONEGROUP, STOCKCODENO||', '||LUSTONEDESC||', "
        "'||LUSTONEGROUP||', '||LUSTOCKTYPE DISPLAYFIELD FROM STOCKCODE WHERE MIMSPRICE>0"));
    IB_QStockCodesLookup.setKeyColumns({QStringLiteral("STOCKCODEIND")});
    // Maps the block's LINKTOSTOCKCODE onto STOCKCODEIND and shows DISPLAYFIELD.
    IB_QStockCodesLookup.setLookup(&dsQBlocks, QStringLiteral("LINKTOSTOCKCODE"), QStringLiteral("STOCKCODEIND"),
                                   QStringLiteral("DISPLAYFIELD"));
    computed(IB_QStockCodesLookup, {QStringLiteral("DISPLAYFIELD")});
    grid(IB_QStockCodesLookup, {{QStringLiteral("STOCKCODENO"), QStringLiteral("Code No")},
                                {QStringLiteral("LUSTONEDESC"), QStringLiteral("Description")},
                                {QStringLiteral("LUSTONEGROUP"), QStringLiteral("Group")},
                                {QStringLiteral("LUSTOCKTYPE"), QStringLiteral("Type")}});

    IB_QSearchStoneDesc.setObjectName(QStringLiteral("IB_QSearchStoneDesc"));
    // Only descriptions listed in DISTPRICEDSTONEDESC are offered. The current row here drives the
    // block search condition, and its bookmark is kept in store::QBlockSearchBM on close.
    IB_QSearchStoneDesc.setSql(QStringLiteral(
        "SELECT STONEDESCIND, STONEDESC FROM TBLSTONEDESC WHERE STONEDESCIND IN (SELECT LNKTOSTONEDESC FROM "
        "DISTPRICEDSTONEDESC)"));
    IB_QSearchStoneDesc.setDefaultOrder(QStringLiteral("STONEDESC"));
    // The whole list is fetched on open.
    IB_QSearchStoneDesc.setFetchAllOnOpen(true);
    IB_QSearchStoneDesc.setKeyColumns({QStringLiteral("STONEDESCIND")});

    IB_QTransactionGantt.setObjectName(QStringLiteral("IB_QTransactionGantt"));
    // The stored procedure receives the current block's BLOCKIND as its parameter and returns that
    // block's events.
    IB_QTransactionGantt.setSql(QStringLiteral("SELECT * FROM SELECTTRANSACTIONS(:BLOCKIND)"));
    IB_QTransactionGantt.setParamLink(&dsQBlocks, QStringLiteral("BLOCKIND"), QStringLiteral("BLOCKIND"));
    // The result is only viewed, so the query takes no edits.
    IB_QTransactionGantt.setReadOnly(true);
}

}  // namespace quarvo::core
