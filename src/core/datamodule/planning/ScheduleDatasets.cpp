/*
 * Configures the job schedule datasets: the schedule list, the items of the current schedule with
 * their derived volume and cost columns, and two update cursors that mark all of a schedule's
 * items complete or sent out. It also sets up the pick lists for product, stock code, project and
 * work orders. It uses the shared setups in SharedLookups and binds each list to `dsQJSchedule` or
 * `dsQJScheduleItems`. The saw work order list is also master-linked to `dsProjectLookup`, so its
 * choices follow the project lookup's current row.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/DatasetSetup.h"
#include "core/datamodule/planning/SharedLookups.h"

namespace quarvo::core {

using namespace planning;
using namespace setup;

namespace {
// Display format for the five cost columns of the item grid: standard and adjusted labour,
// standard and adjusted material, and total.
const QString kCostFormat = QStringLiteral("###,###,###");
// Display format for the four schedule date columns declared below.
const QString kScheduleDateFormat = QStringLiteral("dd.mm.yy");
}  // namespace

void TdmLocalStore::setupScheduleDatasets()
{
    // Schedules.
    auto& js = IB_QJSchedule;
    js.setObjectName(QStringLiteral("IB_QJSchedule"));
    // TREQUESTS counts every saw request linked to the schedule. TCREQUESTS counts only those with
    // STATUS='Y'; new saw requests are stored with 'N'. These counts, PROJNO and PROJNAME come
    // from subselects and are not in the write list.
    js.setSql(QStringLiteral(
        "SELECT JOBIND, LINKTOPROJ, (SELECT PROJNO FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=TBLJOBSCHEDULE.LINKTOPROJ) "
        "AS PROJNO, (SELECT PROJNAME FROM TBLPROJECT WHERE TBLPROJECT.PROJIND=TBLJOBSCHEDULE.LINKTOPROJ) AS PROJNAME, "
        "(SELECT COUNT(*) FROM TBLGSREQUEST WHERE TBLGSREQUEST.LINKTOJS=TBLJOBSCHEDULE.JOBIND) AS TREQUESTS, (SELECT "
        "COUNT(*) FROM TBLGSREQUEST WHERE TBLGSREQUEST.LINKTOJS=TBLJOBSCHEDULE.JOBIND AND TBLGSREQUEST.STATUS='Y') AS "
        "TCREQUESTS, JSTITLE, NOTES, JSNO, JSSCHEDDATE, JSSCHEDCOMPDATE, JSDATE, JSCOMPDATE, JSSTATUS, "
        "LINKTOSTONEDESC, LINKTOBSAWWO, JSVERNO, JSSTONECOST, LINKTOSTOCKCODE, JSPROG, JOBSCHEDULECREATE, "
        "JOBSCHEDULEUPDATE, JOBSCHEDULEACTIVE, USERCREATE, USERUPDATE FROM TBLJOBSCHEDULE"));
    js.setKeyColumns({QStringLiteral("JOBIND")});
    js.setGeneratorLink(QStringLiteral("JOBIND"), QStringLiteral("GEN_TBLJOBSCHEDULE_JOBIND"));
    // The highest schedule number comes first.
    js.setDefaultOrder(QStringLiteral("JSNO DESC"));
    js.setOrderItems(titleOrders({QStringLiteral("JSNO"), QStringLiteral("JSTITLE")}));
    js.setKeepPosition(true);
    js.declareFlags({QStringLiteral("JSSTATUS"), QStringLiteral("JSSTONECOST"), QStringLiteral("JSPROG"),
                     QStringLiteral("JOBSCHEDULEACTIVE")});
    declare(js,
                {QStringLiteral("JSSCHEDDATE"), QStringLiteral("JSSCHEDCOMPDATE"), QStringLiteral("JSDATE"),
                 QStringLiteral("JSCOMPDATE")},
                [](data::ColumnDecl& d) { d.displayFormat = kScheduleDateFormat; });
    grid(js, {{QStringLiteral("JSNO"), QStringLiteral("No")}, {QStringLiteral("JSTITLE"), QStringLiteral("Schedule")}});
    // The pairs after the column list are SQL values for those columns on insert. COALESCE keeps a
    // JSPROG given for the new row and falls back to 'N' when it is null.
    setWrites(js,
              {QStringLiteral("TBLJOBSCHEDULE"), QStringLiteral("JOBIND"),
               {QStringLiteral("LINKTOPROJ"), QStringLiteral("JSNO"), QStringLiteral("JSTITLE"), QStringLiteral("NOTES"),
                QStringLiteral("JSSCHEDDATE"), QStringLiteral("JSSCHEDCOMPDATE"), QStringLiteral("JSDATE"),
                QStringLiteral("JSCOMPDATE"), QStringLiteral("JSSTATUS"), QStringLiteral("LINKTOSTONEDESC"),
                QStringLiteral("LINKTOBSAWWO"), QStringLiteral("JSVERNO"), QStringLiteral("JSSTONECOST"),
                QStringLiteral("LINKTOSTOCKCODE"), QStringLiteral("JSPROG")},
               QStringLiteral("JOBSCHEDULECREATE"), QStringLiteral("JOBSCHEDULEUPDATE"),
               QStringLiteral("JOBSCHEDULEACTIVE")},
              // A new schedule is stored open; its program-stone flag is stored as given ('N' when none).
              {{QStringLiteral("JSSTATUS"), QStringLiteral("'N'")},
               {QStringLiteral("JSPROG"), QStringLiteral("COALESCE(:JSPROG, 'N')")}});
    // Every new schedule row starts with version "A" in JSVERNO before the user edits it.
    js.onNewRecord = [](data::LiveQuery& q) { q.setValue(QStringLiteral("JSVERNO"), QStringLiteral("A")); };

    // Items of the current schedule.
    auto& items = IB_QJScheduleItems;
    items.setObjectName(QStringLiteral("IB_QJScheduleItems"));
    // VOLUME is NOOFITEMS × (LENGTH/1000 × WIDTH/1000 × HEIGHT/1000), passed through
    // F_FIXEDPOINT(...,3). For example, 2 items of 2000 × 1000 × 500 give 2 × (2 × 1 × 0.5) = 2.
    // CALPROCCOST multiplies the product's BASECOST by that volume. CALSTONECOST multiplies it by
    // the MIMSPRICE of the stock code linked to the item's schedule. BCOUNT counts the TBLITEM
    // rows whose TEMPLINK points at this item.
    items.setSql(QStringLiteral(
        "SELECT JSITEMIND, LINKTOJS, LINKTOWO, (SELECT WODESC FROM TBLWORKORDER WHERE "
        "TBLWORKORDER.WOIND=TBLJSITEM.LINKTOWO) AS LUWORKORDER, LINKTOITEM, LINKTOPROD, (SELECT UPPER(SHORTID) FROM "
        "TBLPRODUCTS WHERE TBLPRODUCTS.PRODIND=TBLJSITEM.LINKTOPROD) AS LUPRODTYPE, \"LENGTH\", WIDTH, HEIGHT, ITEMNO, "
        "ITEMID, COMMENT, NOOFITEMS, F_FIXEDPOINT(NOOFITEMS*(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000),3) VOLUME, "
        "TEMPLATE, JSITEMCOMP, JSITEMCOMPDATE, JSITEMPIC1, JSITEMPIC2, SKETCH1, SKETCH2, JSGOUT, JSDOUT, PROGRAM, "
        "ITEMCOST, (SELECT BASECOST*CAST(F_FIXEDPOINT(TBLJSITEM.NOOFITEMS*(TBLJSITEM.\"LENGTH\"/1000*TBLJSITEM.WIDTH/"
        "1000*TBLJSITEM.HEIGHT/1000),3) AS NUMERIC(15,3)) FROM TBLPRODUCTS WHERE "
        "TBLJSITEM.LINKTOPROD=TBLPRODUCTS.PRODIND) AS CALPROCCOST, STONECOST, ((SELECT FIRST 1 S.MIMSPRICE FROM "
        "TBLSTOCKCODE S where S.stockcodeind= (SELECT FIRST 1 E.linktostockcode FROM TBLJOBSCHEDULE E WHERE "
        "E.JOBIND=TBLJSITEM.linktojs))*CAST(F_FIXEDPOINT(NOOFITEMS*(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000),3) AS "
        "NUMERIC(15,3))) AS CALSTONECOST, JSITEMCREATE, JSITEMUPDATE, JSITEMACTIVE, USERCREATE, USERUPDATE, (SELECT "
        "COUNT(*) FROM TBLITEM WHERE TBLITEM.TEMPLINK=TBLJSITEM.JSITEMIND) AS BCOUNT FROM TBLJSITEM"));
    items.setKeyColumns({QStringLiteral("JSITEMIND")});
    items.setGeneratorLink(QStringLiteral("JSITEMIND"), QStringLiteral("GEN_TBLJSITEM_JSITEMIND"));
    // Only items whose LINKTOJS equals the JOBIND of the current schedule row in `dsQJSchedule`
    // are shown.
    items.setMasterLink(&dsQJSchedule, {QStringLiteral("TBLJSITEM.LINKTOJS=TBLJOBSCHEDULE.JOBIND")});
    items.setDefaultOrder(QStringLiteral("ITEMNO"));
    items.declareFlags({QStringLiteral("JSITEMACTIVE"), QStringLiteral("JSITEMCOMP"), QStringLiteral("JSGOUT"),
                        QStringLiteral("PROGRAM")});
    dateOnly(items, {QStringLiteral("JSITEMCREATE"), QStringLiteral("JSITEMUPDATE"),
                            QStringLiteral("JSITEMCOMPDATE"), QStringLiteral("JSDOUT")});
    // TOTALCOST is not in the SELECT. It is declared here as an extra column and is absent from
    // the write list.
    calculated(items, {QStringLiteral("TOTALCOST")});
    computed(items, {QStringLiteral("TOTALCOST")});
    // LINKTOPROD and LUPRODTYPE share the title "Product", and LINKTOWO and LUWORKORDER share
    // "Work Order". The trailing list of sixteen names includes only the LU column of each pair.
    grid(items,
            {{QStringLiteral("ITEMNO"), QStringLiteral("#")},
             {QStringLiteral("ITEMID"), QStringLiteral("ID")},
             {QStringLiteral("LINKTOPROD"), QStringLiteral("Product")},
             {QStringLiteral("LUPRODTYPE"), QStringLiteral("Product")},
             {QStringLiteral("NOOFITEMS"), QStringLiteral("Qty")},
             {QStringLiteral("BCOUNT"), QStringLiteral("Bs")},
             {QStringLiteral("LENGTH"), QStringLiteral("Length")},
             {QStringLiteral("WIDTH"), QStringLiteral("Width")},
             {QStringLiteral("HEIGHT"), QStringLiteral("Height")},
             {QStringLiteral("COMMENT"), QStringLiteral("Comments")},
             {QStringLiteral("TEMPLATE"), QStringLiteral("Template")},
             {QStringLiteral("LUWORKORDER"), QStringLiteral("Work Order")},
             {QStringLiteral("LINKTOWO"), QStringLiteral("Work Order")},
             {QStringLiteral("JSITEMCOMP"), QStringLiteral("Complete")},
             {QStringLiteral("JSITEMCOMPDATE"), QStringLiteral("Date")},
             {QStringLiteral("JSITEMPIC1"), QStringLiteral("Sketch 1")},
             {QStringLiteral("JSITEMPIC2"), QStringLiteral("Sketch 2")},
             {QStringLiteral("JSGOUT"), QStringLiteral("Outward")},
             {QStringLiteral("JSDOUT"), QStringLiteral("Date")},
             {QStringLiteral("PROGRAM"), QString()},
             {QStringLiteral("CALPROCCOST"), QStringLiteral("Std Labour"), kCostFormat},
             {QStringLiteral("ITEMCOST"), QStringLiteral("Adj Labour"), kCostFormat},
             {QStringLiteral("CALSTONECOST"), QStringLiteral("Std Material"), kCostFormat},
             {QStringLiteral("STONECOST"), QStringLiteral("Adj Material"), kCostFormat},
             {QStringLiteral("JSITEMCREATE"), QString()},
             {QStringLiteral("JSITEMUPDATE"), QString()},
             {QStringLiteral("JSITEMACTIVE"), QString()},
             {QStringLiteral("TOTALCOST"), QStringLiteral("Total Cost"), kCostFormat},
             {QStringLiteral("USERCREATE"), QString()},
             {QStringLiteral("USERUPDATE"), QString()},
             {QStringLiteral("VOLUME"), QString()},
             {QStringLiteral("SKETCH1"), QString()},
             {QStringLiteral("SKETCH2"), QString()}},
            {QStringLiteral("ITEMNO"), QStringLiteral("ITEMID"), QStringLiteral("LUPRODTYPE"),
             QStringLiteral("NOOFITEMS"), QStringLiteral("BCOUNT"), QStringLiteral("LENGTH"), QStringLiteral("WIDTH"),
             QStringLiteral("HEIGHT"), QStringLiteral("COMMENT"), QStringLiteral("TEMPLATE"),
             QStringLiteral("LUWORKORDER"), QStringLiteral("CALPROCCOST"), QStringLiteral("ITEMCOST"),
             QStringLiteral("CALSTONECOST"), QStringLiteral("STONECOST"), QStringLiteral("TOTALCOST")});
    // New items get LINKTOITEM 0, and the complete, goods-out and program flags start as 'N'.
    // LUWORKORDER, LUPRODTYPE, VOLUME, BCOUNT and the user columns are selected but not written.
    setWrites(items,
              {QStringLiteral("TBLJSITEM"), QStringLiteral("JSITEMIND"),
               {QStringLiteral("LINKTOJS"), QStringLiteral("LINKTOITEM"), QStringLiteral("ITEMID"),
                QStringLiteral("LINKTOPROD"), QStringLiteral("NOOFITEMS"), QStringLiteral("\"LENGTH\""),
                QStringLiteral("WIDTH"), QStringLiteral("HEIGHT"), QStringLiteral("ITEMNO"), QStringLiteral("COMMENT"),
                QStringLiteral("TEMPLATE"), QStringLiteral("LINKTOWO"), QStringLiteral("JSITEMCOMP"),
                QStringLiteral("JSITEMCOMPDATE"), QStringLiteral("JSITEMPIC1"), QStringLiteral("JSITEMPIC2"),
                QStringLiteral("JSGOUT"), QStringLiteral("JSDOUT"), QStringLiteral("PROGRAM"),
                QStringLiteral("CALPROCCOST"), QStringLiteral("ITEMCOST"), QStringLiteral("CALSTONECOST"),
                QStringLiteral("STONECOST")},
               QStringLiteral("JSITEMCREATE"), QStringLiteral("JSITEMUPDATE"), QStringLiteral("JSITEMACTIVE")},
              {{QStringLiteral("LINKTOITEM"), QStringLiteral("0")},
               {QStringLiteral("JSITEMCOMP"), QStringLiteral("'N'")},
               {QStringLiteral("JSGOUT"), QStringLiteral("'N'")},
               {QStringLiteral("PROGRAM"), QStringLiteral("'N'")}});

    // Marking every item of the current schedule complete or sent out (first date kept).
    IB_CUpdSchedule.setSql(QStringLiteral(
        "UPDATE TBLJSITEM SET JSITEMCOMP='Y', JSITEMCOMPDATE='NOW' WHERE LINKTOJS=:JOBIND AND JSITEMCOMPDATE IS NULL"));
    // Both cursors leave rows that already have a date untouched, so running them again keeps the
    // earlier date. :JOBIND is bound and the cursor run by executeForCurrentSchedule, which
    // refuses when no schedule is current.
    IB_CUpdGoodsOut.setSql(
        QStringLiteral("UPDATE TBLJSITEM SET JSGOUT='Y', JSDOUT='NOW' WHERE LINKTOJS=:JOBIND AND JSDOUT IS NULL"));

    // Product of the current schedule item.
    IB_QProductTypeLookup2.setObjectName(QStringLiteral("IB_QProductTypeLookup2"));
    // Fills LINKTOPROD of the current schedule item.
    setupProductTypeLookup(IB_QProductTypeLookup2, &dsQJScheduleItems);

    // Stock code of the current schedule, and the same list for a new schedule.
    IB_QStockCodesLookup3.setObjectName(QStringLiteral("IB_QStockCodesLookup3"));
    // The first list fills the schedule's LINKTOSTOCKCODE. The second gets no key source, so no
    // lookup is bound and it serves as a plain list.
    setupStockCodeLookup(IB_QStockCodesLookup3, &dsQJSchedule);
    IB_QStockCodeLookupNew.setObjectName(QStringLiteral("IB_QStockCodeLookupNew"));
    setupStockCodeLookup(IB_QStockCodeLookupNew, nullptr);

    // Project of the current schedule (every project, active or not).
    auto& projects = IB_QProjectLookup;
    projects.setObjectName(QStringLiteral("IB_QProjectLookup"));
    // The SELECT has no active filter, and it supplies the LUPROJECT column named as the display
    // column just below.
    setupProjectLookup(projects, QStringLiteral(
        "SELECT PROJIND, PROJNO, PROJNAME, PROJNO||' - '||PROJNAME LUPROJECT FROM TBLPROJECT"));
    projects.setLookup(&dsQJSchedule, QStringLiteral("LINKTOPROJ"), QStringLiteral("PROJIND"),
                       QStringLiteral("LUPROJECT"));

    // Saw work order of the current schedule, among the orders of the project chosen for it.
    auto& sawOrders = IB_QWorkOrderLookup2;
    sawOrders.setObjectName(QStringLiteral("IB_QWorkOrderLookup2"));
    setupWorkOrderLookup(sawOrders, false);
    // Only work orders whose LINKTOPROJ equals the PROJIND of `dsProjectLookup`'s current row are
    // offered.
    sawOrders.setMasterLink(&dsProjectLookup, {QStringLiteral("LINKTOPROJ=PROJIND")});
    // The chosen order's WOIND goes into the schedule's LINKTOBSAWWO, and the list shows its
    // "number - description" text.
    sawOrders.setLookup(&dsQJSchedule, QStringLiteral("LINKTOBSAWWO"), QStringLiteral("WOIND"),
                        QStringLiteral("LUWORKORDER"));

    // Work order of the current schedule item (every work order).
    auto& orders = IB_QWorkOrderLookup;
    orders.setObjectName(QStringLiteral("IB_QWorkOrderLookup"));
    // The bookkeeping variant adds the create, update and active columns. The item lookup then
    // displays only the description (WORKORDER), not "number - description".
    setupWorkOrderLookup(orders, true);
    orders.setLookup(&dsQJScheduleItems, QStringLiteral("LINKTOWO"), QStringLiteral("WOIND"),
                     QStringLiteral("WORKORDER"));
    grid(orders, {{QStringLiteral("WONO"), QStringLiteral("Order No")}, {QStringLiteral("WORKORDER"), QString()}});
}

}  // namespace quarvo::core
