/*
 * Sets up the estimate list, the list of the current estimate's items and the two lookups that
 * follow them. Estimates are keyed by JOBIND from a generator and ordered by number, newest first.
 * Items are tied to the current estimate through the master link and fetched in full on open. The
 * SELECT works out their volume and standard costs, while TOTALCOST is left to the
 * calculate-fields handler. Each list gets its column declarations, grid layout and write
 * statements from the set-up helpers, all within this one function.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/DatasetSetup.h"
#include "core/datamodule/planning/SharedLookups.h"

namespace quarvo::core {

using namespace planning;
using namespace setup;

namespace {
// The display format shared by the five cost columns of the item grid.
const QString kCostFormat = QStringLiteral("###,###,###");
}

void TdmLocalStore::setupEstimateDatasets()
{
    // Estimates.
    auto& est = IB_QEstimates;
    est.setObjectName(QStringLiteral("IB_QEstimates"));
    // The SELECT has no WHERE clause, so every TBLESTIMATE row is listed, in the default order
    // JSNO DESC.
    est.setSql(QStringLiteral(
        "SELECT JOBIND, LINKTOPROJ, JSTITLE, JSNO, JSSCHEDDATE, JSSCHEDCOMPDATE, JSDATE, JSCOMPDATE, JSSTATUS, "
        "LINKTOSTONEDESC, LINKTOBSAWWO, JSVERNO, JSSTONECOST, LINKTOSTOCKCODE, ESTIMATEECREATE, ESTIMATEUPDATE, "
        "ESTIMATEACTIVE, USERCREATE, USERUPDATE, NOTES FROM TBLESTIMATE"));
    est.setKeyColumns({QStringLiteral("JOBIND")});
    // A new estimate's JOBIND is taken from the named generator.
    est.setGeneratorLink(QStringLiteral("JOBIND"), QStringLiteral("GEN_TBLESTIMATE_JOBIND"));
    est.setDefaultOrder(QStringLiteral("JSNO DESC"));
    est.setOrderItems(titleOrders({QStringLiteral("JSNO"), QStringLiteral("JSTITLE")}));
    est.setKeepPosition(true);
    dateOnly(est, {QStringLiteral("JSSCHEDDATE"), QStringLiteral("JSSCHEDCOMPDATE"), QStringLiteral("JSDATE"),
                          QStringLiteral("JSCOMPDATE"), QStringLiteral("ESTIMATEECREATE"),
                          QStringLiteral("ESTIMATEUPDATE")});
    // JSSTONECOST is declared a flag here; the items' calculated columns read it from the current
    // estimate.
    est.declareFlags({QStringLiteral("JSSTATUS"), QStringLiteral("ESTIMATEACTIVE"), QStringLiteral("JSSTONECOST")});
    readOnly(est, {QStringLiteral("USERCREATE"), QStringLiteral("USERUPDATE")});
    declare(est, {QStringLiteral("USERCREATE"), QStringLiteral("ESTIMATEECREATE")},
                [](data::ColumnDecl& d) { d.editLabel = QStringLiteral("Created:"); });
    declare(est, {QStringLiteral("USERUPDATE"), QStringLiteral("ESTIMATEUPDATE")},
                [](data::ColumnDecl& d) { d.editLabel = QStringLiteral("Updated:"); });
    // JSNO is declared trimmed, so padding around the number is cut.
    declare(est, {QStringLiteral("JSNO")}, [](data::ColumnDecl& d) { d.trimmed = true; });
    grid(est, {{QStringLiteral("JSNO"), QStringLiteral("No")}, {QStringLiteral("JSTITLE"), QStringLiteral("Title")}});
    // Update and insert cover the fourteen listed columns. JSSTATUS and JSSTONECOST are passed to
    // the insert as the constant 'N', and NOTES is left out of the insert.
    setWrites(est,
              {QStringLiteral("TBLESTIMATE"), QStringLiteral("JOBIND"),
               {QStringLiteral("LINKTOPROJ"), QStringLiteral("JSNO"), QStringLiteral("JSTITLE"), QStringLiteral("NOTES"),
                QStringLiteral("JSSCHEDDATE"), QStringLiteral("JSSCHEDCOMPDATE"), QStringLiteral("JSDATE"),
                QStringLiteral("JSCOMPDATE"), QStringLiteral("JSSTATUS"), QStringLiteral("LINKTOSTONEDESC"),
                QStringLiteral("LINKTOBSAWWO"), QStringLiteral("JSVERNO"), QStringLiteral("JSSTONECOST"),
                QStringLiteral("LINKTOSTOCKCODE")},
               QStringLiteral("ESTIMATEECREATE"), QStringLiteral("ESTIMATEUPDATE"), QStringLiteral("ESTIMATEACTIVE")},
              {{QStringLiteral("JSSTATUS"), QStringLiteral("'N'")}, {QStringLiteral("JSSTONECOST"), QStringLiteral("'N'")}},
              {QStringLiteral("NOTES")});

    // Items of the current estimate.
    auto& items = IB_QEstimateItems;
    items.setObjectName(QStringLiteral("IB_QEstimateItems"));
    // VOLUME is NOOFITEMS times the three dimensions, each divided by 1000, passed through
    // F_FIXEDPOINT with 3: two items of 2000 x 1000 x 30 give 2 x 2 x 1 x 0.03 = 0.12. CALPROCCOST
    // multiplies that volume by the product's BASECOST, and CALSTONECOST multiplies it by
    // MIMSPRICE of the estimate's stock code.
    items.setSql(QStringLiteral(
        "SELECT JSITEMIND, LINKTOJS, LINKTOWO, LINKTOITEM, LINKTOPROD, (SELECT UPPER(SHORTID) FROM TBLPRODUCTS WHERE "
        "TBLPRODUCTS.PRODIND=TBLESTITEM.LINKTOPROD) AS LUPRODTYPE, \"LENGTH\", WIDTH, HEIGHT, ITEMNO, ITEMID, COMMENT, "
        "NOOFITEMS, F_FIXEDPOINT(NOOFITEMS*(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000),3) VOLUME, TEMPLATE, JSITEMCOMP, "
        "JSITEMCOMPDATE, ITEMCOST, (SELECT BASECOST*CAST(F_FIXEDPOINT(TBLESTITEM.NOOFITEMS*(TBLESTITEM.\"LENGTH\"/1000*"
        "TBLESTITEM.WIDTH/1000*TBLESTITEM.HEIGHT/1000),3) AS NUMERIC(15,3)) FROM TBLPRODUCTS WHERE "
        "TBLESTITEM.LINKTOPROD=TBLPRODUCTS.PRODIND) AS CALPROCCOST, STONECOST, ((SELECT FIRST 1 S.MIMSPRICE FROM "
        "TBLSTOCKCODE S where S.stockcodeind= (SELECT FIRST 1 E.linktostockcode FROM TBLESTIMATE E WHERE "
        "E.JOBIND=TBLESTITEM.linktojs))*CAST(F_FIXEDPOINT(NOOFITEMS*(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000),3) AS "
        "NUMERIC(15,3))) AS CALSTONECOST, ESTITEMCREATE, ESTITEMUPDATE, ESTITEMACTIVE, USERCREATE, USERUPDATE FROM "
        "TBLESTITEM"));
    items.setKeyColumns({QStringLiteral("JSITEMIND")});
    items.setGeneratorLink(QStringLiteral("JSITEMIND"), QStringLiteral("GEN_TBLESTITEM_JSITEMIND"));
    // The link ties each item's LINKTOJS to the JOBIND of the estimate current in dsQEstimates, so
    // the items change whenever the estimate does.
    items.setMasterLink(&dsQEstimates, {QStringLiteral("TBLESTITEM.LINKTOJS=TBLESTIMATE.JOBIND")});
    items.setDefaultOrder(QStringLiteral("ITEMNO"));
    items.setFetchAllOnOpen(true);
    // TOTALCOST is not in the SELECT: it is a calculated Double filled by the calculate-fields
    // handler.
    calculated(items, {QStringLiteral("TOTALCOST")});
    // VOLUME and LUPRODTYPE are SELECT expressions, not table columns, and they are absent from
    // the write statements below.
    computed(items, {QStringLiteral("VOLUME"), QStringLiteral("LUPRODTYPE")});
    items.declareFlags({QStringLiteral("JSITEMCOMP")});
    // JSITEMCOMP is required, and a new item gets 'N' from the insert constant below.
    declare(items, {QStringLiteral("JSITEMCOMP")}, [](data::ColumnDecl& d) { d.required = true; });
    readOnly(items, {QStringLiteral("USERCREATE"), QStringLiteral("USERUPDATE")});
    // The grid lists twenty-three columns in this order, and the second list names the nine shown
    // at first. LINKTOPROD and LUPRODTYPE are both titled Product, but only LUPRODTYPE is shown.
    grid(items,
            {{QStringLiteral("ITEMNO"), QStringLiteral("#")},
             {QStringLiteral("ITEMID"), QStringLiteral("ID")},
             {QStringLiteral("NOOFITEMS"), QStringLiteral("Qty")},
             {QStringLiteral("LENGTH"), QStringLiteral("Length")},
             {QStringLiteral("WIDTH"), QStringLiteral("Width")},
             {QStringLiteral("HEIGHT"), QStringLiteral("Height")},
             {QStringLiteral("VOLUME"), QStringLiteral("Vol")},
             {QStringLiteral("LINKTOPROD"), QStringLiteral("Product")},
             {QStringLiteral("LUPRODTYPE"), QStringLiteral("Product")},
             {QStringLiteral("COMMENT"), QStringLiteral("Comments")},
             {QStringLiteral("TEMPLATE"), QString()},
             {QStringLiteral("JSITEMCOMP"), QString()},
             {QStringLiteral("JSITEMCOMPDATE"), QString()},
             {QStringLiteral("CALPROCCOST"), QStringLiteral("Std Labour"), kCostFormat},
             {QStringLiteral("ITEMCOST"), QStringLiteral("Adj Labour"), kCostFormat},
             {QStringLiteral("CALSTONECOST"), QStringLiteral("Std Material"), kCostFormat},
             {QStringLiteral("STONECOST"), QStringLiteral("Adj Material"), kCostFormat},
             {QStringLiteral("ESTITEMCREATE"), QString()},
             {QStringLiteral("ESTITEMUPDATE"), QString()},
             {QStringLiteral("ESTITEMACTIVE"), QString()},
             {QStringLiteral("USERCREATE"), QString()},
             {QStringLiteral("USERUPDATE"), QString()},
             {QStringLiteral("TOTALCOST"), QStringLiteral("Total"), kCostFormat}},
            {QStringLiteral("ITEMNO"), QStringLiteral("ITEMID"), QStringLiteral("NOOFITEMS"), QStringLiteral("LENGTH"),
             QStringLiteral("WIDTH"), QStringLiteral("HEIGHT"), QStringLiteral("VOLUME"), QStringLiteral("LUPRODTYPE"),
             QStringLiteral("COMMENT")});
    // "LENGTH" keeps its quotes in the write pattern. CALPROCCOST and CALSTONECOST are written
    // even though the SELECT works them out, while VOLUME, LUPRODTYPE and TOTALCOST are not
    // written.
    setWrites(items,
              {QStringLiteral("TBLESTITEM"), QStringLiteral("JSITEMIND"),
               {QStringLiteral("LINKTOJS"), QStringLiteral("LINKTOWO"), QStringLiteral("LINKTOITEM"),
                QStringLiteral("ITEMNO"), QStringLiteral("ITEMID"), QStringLiteral("NOOFITEMS"),
                QStringLiteral("\"LENGTH\""), QStringLiteral("WIDTH"), QStringLiteral("HEIGHT"),
                QStringLiteral("LINKTOPROD"), QStringLiteral("COMMENT"), QStringLiteral("TEMPLATE"),
                QStringLiteral("JSITEMCOMP"), QStringLiteral("JSITEMCOMPDATE"), QStringLiteral("CALPROCCOST"),
                QStringLiteral("ITEMCOST"), QStringLiteral("CALSTONECOST"), QStringLiteral("STONECOST")},
               QStringLiteral("ESTITEMCREATE"), QStringLiteral("ESTITEMUPDATE"), QStringLiteral("ESTITEMACTIVE")},
              {{QStringLiteral("JSITEMCOMP"), QStringLiteral("'N'")}});

    // Product of the current estimate item; stock code of the current estimate.
    IB_QProductTypeLookup.setObjectName(QStringLiteral("IB_QProductTypeLookup"));
    // The product lookup follows the current item, and the stock-code lookup follows the current
    // estimate.
    setupProductTypeLookup(IB_QProductTypeLookup, &dsQEstimateItems);
    IB_QStockCodesLookup2.setObjectName(QStringLiteral("IB_QStockCodesLookup2"));
    setupStockCodeLookup(IB_QStockCodesLookup2, &dsQEstimates);
}

}  // namespace quarvo::core
