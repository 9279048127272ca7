/*
 * Sets up the open saw-log datasets as two master-detail chains: blocks with LOGACTIVE -1 drive
 * their slab lines, and slabs with LOGACTIVE -1 drive their billet lines. Each line dataset has
 * lookups bound to its link columns. Slab lines pick a project and a work order of that line's
 * project. Billet lines pick a schedule and then an item of the schedule current in its lookup.
 * Line volumes are built by lineVolume, which gives NULL instead of a value that would overflow
 * its column.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/DatasetSetup.h"
#include "core/datamodule/planning/SharedLookups.h"

namespace quarvo::core {

using namespace planning;
using namespace setup;

namespace {

// Runs the shared work-order setup with true, then replaces its grid with WONO titled "Order No"
// and an untitled WORKORDER; only the slab-line orders below use it.
void setupLineWorkOrders(data::LiveQuery& q)
{
    setupWorkOrderLookup(q, true);
    grid(q, {{QStringLiteral("WONO"), QStringLiteral("Order No")}, {QStringLiteral("WORKORDER"), QString()}});
}

// The volume of a log line in cubic metres, at three decimals, from its sizes in millimetres. A
// line whose sizes give more than the column holds (a size stored before sizes were bounded, or
// by another program) shows no volume rather than making the block's whole log unreadable: the
// line is listed, so that its sizes can be seen and corrected.
QString lineVolume(const char* length, const char* width, const char* height)
{
    // Each argument is pasted into the SQL as it stands, so callers pass column names: for GLEN,
    // GWID and GHT the result is (GLEN/1000*GWID/1000*GHT/1000), and sizes of 3000, 2000 and 1000
    // give 6.
    const QString volume = QStringLiteral("(%1/1000*%2/1000*%3/1000)")
                               .arg(QLatin1String(length), QLatin1String(width), QLatin1String(height));
    // Both %1 markers take the same expression, so it is tested and then converted. DECIMAL(9,3)
    // holds at most six whole digits, hence the 999999.999 bound: sizes of 100000 each give
    // 1000000, which fails the test, and the CASE without ELSE yields NULL.
    return QStringLiteral("CASE WHEN ABS(%1) < 999999.999 THEN CAST(F_FIXEDPOINT(%1,3) AS DECIMAL(9,3)) END").arg(volume);
}

}  // namespace

void TdmLocalStore::setupSawLogDatasets()
{
    // Blocks on an open gang/wire saw log. No record filter or role rule applies to it.
    auto& blocks = IB_QBlockSawLog;
    blocks.setObjectName(QStringLiteral("IB_QBlockSawLog"));
    // The three size sets, plain, O and R, each give a volume and a mass at 2.5 times that volume.
    // SLABS counts the block's slabs, and MAXTRAN is the highest TYPENO among the block's
    // transactions, null when it has none.
    blocks.setSql(QStringLiteral(
        "SELECT BLOCKIND, BARCODENO, BLOCKNO, LINKTOSTOCKCODE, (SELECT LINKTOSTONEDESC FROM TBLSTOCKCODE WHERE "
        "TBLSTOCKCODE.STOCKCODEIND=TBLBLOCK.LINKTOSTOCKCODE) AS STONEDESCIND, \"LENGTH\", WIDTH, HEIGHT, "
        "F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000,3) VOLUME, "
        "F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000*2.5,3) GROSSMASS, LINKTOAREA, OLENGTH, OHEIGHT, OWIDTH, "
        "F_FIXEDPOINT(OLENGTH/1000*OWIDTH/1000*OHEIGHT/1000,3) OVOLUME, "
        "F_FIXEDPOINT(OLENGTH/1000*OWIDTH/1000*OHEIGHT/1000*2.5,3) OGROSSMASS, RLENGTH, RHEIGHT, RWIDTH, "
        "F_FIXEDPOINT(RLENGTH/1000*RWIDTH/1000*RHEIGHT/1000,3) RVOLUME, "
        "F_FIXEDPOINT(RLENGTH/1000*RWIDTH/1000*RHEIGHT/1000*2.5,3) RGROSSMASS, LIFT, COMMENTS, PARTIALVOL, STAGATT, "
        "LOCROW, LOCPOS, LOCHT, BLOCKCREATE, BLOCKUPDATE, BLOCKACTIVE, LOGACTIVE, (SELECT COUNT(*) FROM TBLSLAB WHERE "
        "TBLSLAB.linktoblock=tblblock.blockind) SLABS, (SELECT MAX(TYPENO) FROM TBLTRANSACTIONTYPE, "
        "TBLTRANSACTIONBLOCK WHERE TBLTRANSACTIONBLOCK.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND "
        "TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCK.BLOCKIND) MAXTRAN FROM TBLBLOCK WHERE LOGACTIVE=-1"));
    blocks.setKeyColumns({QStringLiteral("BLOCKIND")});
    blocks.setGeneratorLink(QStringLiteral("BLOCKIND"), QStringLiteral("GEN_TBLBLOCK_BLOCKIND"));
    blocks.setDefaultOrder(QStringLiteral("BARCODENO"));
    blocks.setOrderItems(titleOrders({QStringLiteral("BARCODENO"), QStringLiteral("BLOCKNO")}));
    blocks.setKeepPosition(true);
    blocks.setFetchProgressEnabled(false);
    readOnly(blocks, {QStringLiteral("BARCODENO"), QStringLiteral("BLOCKNO")});
    blocks.declareFlags({QStringLiteral("BLOCKACTIVE"), QStringLiteral("STAGATT")});
    // These are the same flag pairs as on the movement-slip lines: PARTIALVOL 2, 1 and LOGACTIVE
    // -1, 0.
    blocks.declareFlags({QStringLiteral("PARTIALVOL")}, 2, 1);
    blocks.declareFlags({QStringLiteral("LOGACTIVE")}, -1, 0);
    computed(blocks, {QStringLiteral("VOLUME"), QStringLiteral("GROSSMASS")});  // never over the stored mass
    grid(blocks, {{QStringLiteral("BARCODENO"), QStringLiteral("Barcode")},
                     {QStringLiteral("BLOCKNO"), QStringLiteral("No")},
                     {QStringLiteral("COMMENTS"), QStringLiteral("Comments")}});
    // The defaults match the second value of each flag pair declared above: PARTIALVOL 1 and
    // LOGACTIVE 0. LOGACTIVE is passed in its own list after the active column. VOLUME, the O and
    // R volumes and masses, SLABS and MAXTRAN are not written.
    setWrites(blocks,
              {QStringLiteral("TBLBLOCK"), QStringLiteral("BLOCKIND"),
               {QStringLiteral("BARCODENO"), QStringLiteral("BLOCKNO"), QStringLiteral("LINKTOSTOCKCODE"),
                QStringLiteral("\"LENGTH\""), QStringLiteral("WIDTH"), QStringLiteral("HEIGHT"),
                QStringLiteral("GROSSMASS"), QStringLiteral("LINKTOAREA"), QStringLiteral("OLENGTH"),
                QStringLiteral("OHEIGHT"), QStringLiteral("RWIDTH"), QStringLiteral("RLENGTH"), QStringLiteral("RHEIGHT"),
                QStringLiteral("OWIDTH"), QStringLiteral("LIFT"), QStringLiteral("COMMENTS"),
                QStringLiteral("PARTIALVOL"), QStringLiteral("STAGATT"), QStringLiteral("LOCROW"),
                QStringLiteral("LOCPOS"), QStringLiteral("LOCHT")},
               QStringLiteral("BLOCKCREATE"), QStringLiteral("BLOCKUPDATE"), QStringLiteral("BLOCKACTIVE"),
               {QStringLiteral("LOGACTIVE")}},
              {{QStringLiteral("PARTIALVOL"), QStringLiteral("1")}, {QStringLiteral("LOGACTIVE"), QStringLiteral("0")}});

    // Slab lines of the current log block.
    auto& slabLines = IB_QGSList;
    slabLines.setObjectName(QStringLiteral("IB_QGSList"));
    // LUPROJECT and PROJNAME both hold the project name, and WODESC and LUWORKORDER both hold the
    // order description; the lookups below show their own fuller project text and WORKORDER.
    slabLines.setSql(QStringLiteral(
        "SELECT GSREQIND, GSNO, LINKTOBLOCK, (SELECT PROJNAME FROM TBLPROJECT WHERE "
        "TBLPROJECT.PROJIND=TBLGSLIST.LINKTOPROJ) AS LUPROJECT, (SELECT PROJNAME FROM TBLPROJECT WHERE "
        "TBLPROJECT.PROJIND=TBLGSLIST.LINKTOPROJ) AS PROJNAME, LINKTOPROJ, (SELECT WODESC FROM TBLWORKORDER WHERE "
        "TBLWORKORDER.WOIND=TBLGSLIST.LINKTOWO) AS WODESC, (SELECT WODESC FROM TBLWORKORDER WHERE "
        "TBLWORKORDER.WOIND=TBLGSLIST.LINKTOWO) AS LUWORKORDER, LINKTOWO, GLEN, GWID, GHT, ")
        + lineVolume("GLEN", "GWID", "GHT")
        + QStringLiteral(" VOLUME, GSLISTCREATE, GSLISTUPDATE, GSLISTACTIVE FROM TBLGSLIST"));
    slabLines.setKeyColumns({QStringLiteral("GSREQIND")});
    slabLines.setGeneratorLink(QStringLiteral("GSREQIND"), QStringLiteral("GEN_TBLGSLIST_GSREQIND"));
    // Lists only lines whose LINKTOBLOCK matches the current log block's BLOCKIND.
    slabLines.setMasterLink(&dsBlockSawLog, {QStringLiteral("TBLGSLIST.LINKTOBLOCK=TBLBLOCK.BLOCKIND")});
    slabLines.setDefaultOrder(QStringLiteral("GSNO"));
    slabLines.setKeepPosition(true);
    // The volume format has three decimals, the precision that lineVolume casts to.
    grid(slabLines, {{QStringLiteral("GSNO"), QStringLiteral("No")},
                        {QStringLiteral("GLEN"), QStringLiteral("Length")},
                        {QStringLiteral("GWID"), QStringLiteral("Width")},
                        {QStringLiteral("GHT"), QStringLiteral("Height")},
                        {QStringLiteral("VOLUME"), QStringLiteral("Volume"), QStringLiteral("###,##0.000")},
                        {QStringLiteral("LUPROJECT"), QStringLiteral("Project")},
                        {QStringLiteral("LUWORKORDER"), QStringLiteral("Work Order")}});
    // Only the line's own columns are written; the project and order name columns and VOLUME are
    // not.
    setWrites(slabLines,
              {QStringLiteral("TBLGSLIST"), QStringLiteral("GSREQIND"),
               {QStringLiteral("GSNO"), QStringLiteral("LINKTOBLOCK"), QStringLiteral("LINKTOPROJ"),
                QStringLiteral("LINKTOWO"), QStringLiteral("GLEN"), QStringLiteral("GWID"), QStringLiteral("GHT")},
               QStringLiteral("GSLISTCREATE"), QStringLiteral("GSLISTUPDATE"), QStringLiteral("GSLISTACTIVE")});

    // Project (active ones only) and work order of the current slab line.
    auto& lineProjects = IB_QProjectLookup3;
    lineProjects.setObjectName(QStringLiteral("IB_QProjectLookup3"));
    // This lookup's LUPROJECT is PROJNO||' - '||PROJNAME, fuller than the line's own LUPROJECT,
    // which holds the name only.
    setupProjectLookup(lineProjects, QStringLiteral("SELECT PROJIND, PROJNO, PROJNAME, PROJNO||' - '||PROJNAME "
                                                    "LUPROJECT FROM TBLPROJECT WHERE PROJECTACTIVE='Y'"));
    lineProjects.setLookup(&dsGSList, QStringLiteral("LINKTOPROJ"), QStringLiteral("PROJIND"),
                           QStringLiteral("LUPROJECT"));

    auto& lineOrders = IB_QWorkOrderLookup4;
    lineOrders.setObjectName(QStringLiteral("IB_QWorkOrderLookup4"));
    setupLineWorkOrders(lineOrders);
    // The left LINKTOPROJ is the order's and the right one the slab line's, as in the slip's
    // BPSRHEADLINKTOPROJ link: orders are matched to the current line's project.
    lineOrders.setMasterLink(&dsGSList, {QStringLiteral("LINKTOPROJ=LINKTOPROJ")});
    // Binds the line's LINKTOWO to WOIND and shows WORKORDER, the column setupLineWorkOrders puts
    // in the grid.
    lineOrders.setLookup(&dsGSList, QStringLiteral("LINKTOWO"), QStringLiteral("WOIND"), QStringLiteral("WORKORDER"));

    // Slabs on an open bridge/wire saw log.
    auto& slabs = IB_QSlabSawLog;
    slabs.setObjectName(QStringLiteral("IB_QSlabSawLog"));
    // ITEMS counts the TBLITEM rows of the slab, and MAXTRAN is the highest TYPENO among its slab
    // transactions, null when there are none. Mass is the volume times 2.5.
    slabs.setSql(QStringLiteral(
        "SELECT SLABIND, BARCODENO, SLABNO, SMALLSLABNO, LINKTOSTOCKCODE, \"LENGTH\", HEIGHT, WIDTH, COMMENT, "
        "F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000,3) VOLUME, "
        "F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000*2.5,3) GROSSMASS, LINKTOAREA, LINKTOBLOCK, LINKTOWO, "
        "LINKTOPREVSLAB, PARTIALVOL, STAGATT, LOCROW, LOCPOS, LOCHT, SLABCREATE, SLABUPDATE, STOCKSLAB, LOGACTIVE, "
        "SLABACTIVE, (SELECT COUNT(*) FROM TBLITEM WHERE TBLITEM.linktoslab=TBLSLAB.SLABIND) ITEMS, (SELECT "
        "MAX(TYPENO) FROM TBLTRANSACTIONTYPE, TBLTRANSACTIONSLAB WHERE "
        "TBLTRANSACTIONSLAB.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND TBLTRANSACTIONSLAB.LINKTOSLAB=TBLSLAB.SLABIND) "
        "MAXTRAN FROM TBLSLAB WHERE LOGACTIVE=-1"));
    slabs.setKeyColumns({QStringLiteral("SLABIND")});
    slabs.setGeneratorLink(QStringLiteral("SLABIND"), QStringLiteral("GEN_TBLSLAB_SLABIND"));
    // Slab numbers descend and small-slab numbers ascend within each, giving for example 12/1,
    // 12/2, 11/1.
    slabs.setDefaultOrder(QStringLiteral("SLABNO DESC, SMALLSLABNO"));
    // The one order item, SLABNO, sorts by SLABNO then SMALLSLABNO, both ascending.
    slabs.setOrderItems({{QStringLiteral("SLABNO"), QStringLiteral("SLABNO, SMALLSLABNO"), QString()}});
    slabs.setKeepPosition(true);
    readOnly(slabs, {QStringLiteral("SLABNO")});
    slabs.declareFlags({QStringLiteral("STAGATT"), QStringLiteral("STOCKSLAB")});
    slabs.declareFlags({QStringLiteral("LOGACTIVE")}, -1, 0);
    computed(slabs, {QStringLiteral("GROSSMASS")});
    grid(slabs, {{QStringLiteral("SLABNO"), QStringLiteral("Slab No")},
                    {QStringLiteral("COMMENT"), QStringLiteral("Comment")}});
    // A saved slab is active; the insert is the one of the slab list: no comment or log flag.
    setWrites(slabs,
              {QStringLiteral("TBLSLAB"), QStringLiteral("SLABIND"),
               {QStringLiteral("BARCODENO"), QStringLiteral("SLABNO"), QStringLiteral("SMALLSLABNO"),
                QStringLiteral("LINKTOSTOCKCODE"), QStringLiteral("\"LENGTH\""), QStringLiteral("HEIGHT"),
                QStringLiteral("WIDTH"), QStringLiteral("GROSSMASS"), QStringLiteral("LINKTOAREA"),
                QStringLiteral("LINKTOBLOCK"), QStringLiteral("LINKTOWO"), QStringLiteral("LINKTOPREVSLAB"),
                QStringLiteral("PARTIALVOL"), QStringLiteral("STAGATT"), QStringLiteral("COMMENT"),
                QStringLiteral("LOCROW"), QStringLiteral("LOCPOS"), QStringLiteral("LOCHT"), QStringLiteral("LOGACTIVE")},
               QStringLiteral("SLABCREATE"), QStringLiteral("SLABUPDATE"), QStringLiteral("SLABACTIVE")},
              {}, {QStringLiteral("COMMENT"), QStringLiteral("LOGACTIVE")},
              {{QStringLiteral("SLABACTIVE"), QStringLiteral("'Y'")}});

    // Billet lines of the current log slab.
    auto& billetLines = IB_QBSList;
    billetLines.setObjectName(QStringLiteral("IB_QBSList"));
    // LUJOBSCHEDULE holds JSTITLE alone and LUUNITNAME the item's ITEMID; the schedule lookup
    // shows JSNO - JSTITLE. LUPROJECT and PROJNAME, and WODESC and LUWORKORDER, repeat each other
    // as in the slab lines.
    billetLines.setSql(QStringLiteral(
        "SELECT BSREQIND, BSNO, LINKTOSLAB, (SELECT PROJNAME FROM TBLPROJECT WHERE "
        "TBLPROJECT.PROJIND=TBLBSLIST.LINKTOPROJ) AS LUPROJECT, (SELECT PROJNAME FROM TBLPROJECT WHERE "
        "TBLPROJECT.PROJIND=TBLBSLIST.LINKTOPROJ) AS PROJNAME, LINKTOPROJ, (SELECT WODESC FROM TBLWORKORDER WHERE "
        "TBLWORKORDER.WOIND=TBLBSLIST.LINKTOWO) AS WODESC, (SELECT WODESC FROM TBLWORKORDER WHERE "
        "TBLWORKORDER.WOIND=TBLBSLIST.LINKTOWO) AS LUWORKORDER, LINKTOWO, (SELECT JSTITLE FROM TBLJOBSCHEDULE WHERE "
        "TBLJOBSCHEDULE.JOBIND=TBLBSLIST.LINKTOJOBSCHED) AS LUJOBSCHEDULE, LINKTOJOBSCHED, BLEN, BWID, BHT, UNITNAME, "
        "LINKTOITEMNO, (SELECT ITEMID FROM TBLJSITEM WHERE TBLJSITEM.JSITEMIND=TBLBSLIST.LINKTOITEMNO) AS LUUNITNAME, "
        ) + lineVolume("BLEN", "BWID", "BHT")
        + QStringLiteral(" VOLUME, BSLISTCREATE, BSLISTUPDATE, BSLISTACTIVE FROM TBLBSLIST"));
    billetLines.setKeyColumns({QStringLiteral("BSREQIND")});
    billetLines.setGeneratorLink(QStringLiteral("BSREQIND"), QStringLiteral("GEN_TBLBSLIST_BSREQIND"));
    // Lists only billet lines whose LINKTOSLAB matches the current log slab's SLABIND.
    billetLines.setMasterLink(&dsSlabSawLog, {QStringLiteral("TBLBSLIST.LINKTOSLAB=TBLSLAB.SLABIND")});
    billetLines.setDefaultOrder(QStringLiteral("BSNO"));
    billetLines.setKeepPosition(true);
    grid(billetLines, {{QStringLiteral("BSNO"), QStringLiteral("No")},
                          {QStringLiteral("LUJOBSCHEDULE"), QStringLiteral("Schedule")},
                          {QStringLiteral("LUUNITNAME"), QStringLiteral("Billet")},
                          {QStringLiteral("BLEN"), QStringLiteral("Length")},
                          {QStringLiteral("BWID"), QStringLiteral("Width")},
                          {QStringLiteral("BHT"), QStringLiteral("Height")},
                          {QStringLiteral("VOLUME"), QStringLiteral("Volume")}});
    // Both UNITNAME and LINKTOITEMNO are written; the item lookup below binds to LINKTOITEMNO.
    setWrites(billetLines,
              {QStringLiteral("TBLBSLIST"), QStringLiteral("BSREQIND"),
               {QStringLiteral("LINKTOJOBSCHED"), QStringLiteral("LINKTOPROJ"), QStringLiteral("LINKTOWO"),
                QStringLiteral("BSNO"), QStringLiteral("LINKTOSLAB"), QStringLiteral("BLEN"), QStringLiteral("BWID"),
                QStringLiteral("BHT"), QStringLiteral("UNITNAME"), QStringLiteral("LINKTOITEMNO")},
               QStringLiteral("BSLISTCREATE"), QStringLiteral("BSLISTUPDATE"), QStringLiteral("BSLISTACTIVE")});

    // Schedule of the current billet line, and the items of the schedule chosen.
    auto& schedules = IB_QScheduleLookup;
    schedules.setObjectName(QStringLiteral("IB_QScheduleLookup"));
    schedules.setSql(QStringLiteral("SELECT JOBIND, LINKTOPROJ, JSTITLE, JSNO, LINKTOBSAWWO, JSNO||' - '||JSTITLE AS "
                                    "LUJOBSCHEDULE FROM TBLJOBSCHEDULE"));
    schedules.setKeyColumns({QStringLiteral("JOBIND")});
    schedules.setDefaultOrder(QStringLiteral("JSNO"));
    // Binds the billet line's LINKTOJOBSCHED to JOBIND and shows the number-and-title
    // LUJOBSCHEDULE, in JSNO order.
    schedules.setLookup(&dsBSList, QStringLiteral("LINKTOJOBSCHED"), QStringLiteral("JOBIND"),
                        QStringLiteral("LUJOBSCHEDULE"));
    grid(schedules, {{QStringLiteral("LUJOBSCHEDULE"), QStringLiteral("Schedule")}});

    auto& scheduleItems = IB_QItemLookup;
    scheduleItems.setObjectName(QStringLiteral("IB_QItemLookup"));
    // ITEMID is aliased LUUNITNAME, the same name the billet-line statement uses for the item's
    // ITEMID.
    scheduleItems.setSql(QStringLiteral("SELECT JSITEMIND, LINKTOJS, ITEMID LUUNITNAME FROM TBLJSITEM"));
    scheduleItems.setKeyColumns({QStringLiteral("JSITEMIND")});
    // The master here is the schedule lookup, not the billet line: the items are those whose
    // LINKTOJS equals the lookup's current JOBIND.
    scheduleItems.setMasterLink(&dsScheduleLookup, {QStringLiteral("LINKTOJS=JOBIND")});
    // Binds the billet line's LINKTOITEMNO to JSITEMIND. No default order is set, unlike the other
    // lookups in this file.
    scheduleItems.setLookup(&dsBSList, QStringLiteral("LINKTOITEMNO"), QStringLiteral("JSITEMIND"),
                            QStringLiteral("LUUNITNAME"));
    grid(scheduleItems, {{QStringLiteral("LUUNITNAME"), QStringLiteral("Unit Name")}});
}

}  // namespace quarvo::core
