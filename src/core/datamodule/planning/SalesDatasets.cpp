/*
 * Sets up the by-product sales datasets: the sales list, the items of the current sale, a list of
 * earlier buyers and a list of stock codes. Items follow dsQBPSales through a master link, the
 * buyer list binds to the sale's name column, and the stock list binds to the item's stock code.
 * Tax, totals, volume and mass are worked out in the statements with F_FIXEDPOINT, and the stored
 * tax is recomputed by an expression when a sale is written.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/DatasetSetup.h"

namespace quarvo::core {

using namespace setup;

namespace {
// A zero amount shows as a blank.
const QString kAmountFormat = QStringLiteral("###,###,###.#0;; ");
}  // namespace

void TdmLocalStore::setupSalesDatasets()
{
    // By-product sales, newest first.
    auto& sales = IB_QBPSales;
    sales.setObjectName(QStringLiteral("IB_QBPSales"));
    // With BPTOTAL 100 and BPTRANSPORTATION 20, BPGST is (100+20)*0.10 = 12.00, BPNETT 120.00 and
    // TOTALSALES 132.00. VOLUME sums each item's sizes after dividing each millimetre size by
    // 1000, so one item of 2000, 1000 and 500 gives 1.000; MASS is that sum times 2.5, here 2.500.
    // A sale with no items gets a null SUM for both.
    sales.setSql(QStringLiteral(
        "SELECT BPSALESIND, BPSALESNAME, UPPER(BPSALESNAME) UBPSALESNAME, BPSALESADDR, upper(BPENTEREDBY) BPENTEREDBY, "
        "F_FIXEDPOINT(BPTRANSPORTATION,2) BPTRANSPORTATION, BPTOTAL, F_FIXEDPOINT((BPTOTAL+BPTRANSPORTATION)*0.10,2) "
        "BPGST, F_FIXEDPOINT(CAST(BPTOTAL AS NUMERIC(10,2))+CAST(BPTRANSPORTATION AS NUMERIC(10,2)),2) BPNETT, "
        "F_FIXEDPOINT(CAST(BPTOTAL AS NUMERIC(10,2))+CAST(BPTRANSPORTATION AS NUMERIC(10,2))+CAST((BPTOTAL+"
        "BPTRANSPORTATION)*0.10 AS NUMERIC(10,2)),2) TOTALSALES, BPLOCKSTATE, F_FIXEDPOINT(BPCOSTPERM,2) BPCOSTPERM, "
        "F_FIXEDPOINT((SELECT SUM((TBLBYPRODITEMS.BPITEMLENGTH/1000)*(TBLBYPRODITEMS.BPITEMWIDTH/1000)*"
        "(TBLBYPRODITEMS.BPITEMHEIGHT/1000)) FROM TBLBYPRODITEMS WHERE "
        "TBLBYPRODITEMS.LINKTOBPSALE=TBLBYPRODSALES.BPSALESIND),3) VOLUME, F_FIXEDPOINT((SELECT "
        "SUM((TBLBYPRODITEMS.BPITEMLENGTH/1000)*(TBLBYPRODITEMS.BPITEMWIDTH/1000)*(TBLBYPRODITEMS.BPITEMHEIGHT/1000))"
        "*2.5 FROM TBLBYPRODITEMS WHERE TBLBYPRODITEMS.LINKTOBPSALE=TBLBYPRODSALES.BPSALESIND),3) MASS, "
        "BYPRODSALESCREATE, BYPRODSALESUPDATE, BYPRODSALESACTIVE, USERCREATE, USERUPDATE FROM TBLBYPRODSALES"));
    sales.setKeyColumns({QStringLiteral("BPSALESIND")});
    sales.setGeneratorLink(QStringLiteral("BPSALESIND"), QStringLiteral("GEN_TBLBYPRODSALES_BPSALESIND"));
    sales.setDefaultOrder(QStringLiteral("BPSALESIND DESC"));
    sales.setOrderItems(titleOrders({QStringLiteral("BPSALESIND"), QStringLiteral("BPSALESNAME")}));
    declare(sales, {QStringLiteral("BPTOTAL")}, [](data::ColumnDecl& d) { d.money = true; });
    sales.declareFlags({QStringLiteral("BPLOCKSTATE"), QStringLiteral("BYPRODSALESACTIVE")});
    // BPLOCKSTATE is both a flag and required; its insert default given to setWrites below is 'N'.
    declare(sales, {QStringLiteral("BPLOCKSTATE")}, [](data::ColumnDecl& d) { d.required = true; });
    // UBPSALESNAME is the statement's upper-cased copy of BPSALESNAME and is absent from the write
    // list.
    computed(sales, {QStringLiteral("UBPSALESNAME")});
    // TOTALSALES is a statement result and BPSALESIND is filled from the generator, so neither is
    // edited.
    readOnly(sales, {QStringLiteral("BPSALESIND"), QStringLiteral("TOTALSALES")});
    declare(sales, {QStringLiteral("BPSALESNAME")}, [](data::ColumnDecl& d) { d.upperCase = true; });
    grid(sales, {{QStringLiteral("BPSALESIND"), QStringLiteral("Sales No")},
                    {QStringLiteral("BPSALESNAME"), QStringLiteral("Sold To:")},
                    {QStringLiteral("TOTALSALES"), QStringLiteral("Total")}});
    // The defaults are SQL literals, hence 'N' in quotes and the amounts as 0.0: a new sale starts
    // with zero transport, goods, tax and cost per metre and BPLOCKSTATE 'N'.
    setWrites(sales,
              {QStringLiteral("TBLBYPRODSALES"), QStringLiteral("BPSALESIND"),
               {QStringLiteral("BPSALESNAME"), QStringLiteral("BPSALESADDR"), QStringLiteral("BPENTEREDBY"),
                QStringLiteral("BPTRANSPORTATION"), QStringLiteral("BPTOTAL"), QStringLiteral("BPGST"),
                QStringLiteral("BPLOCKSTATE"), QStringLiteral("BPCOSTPERM")},
               QStringLiteral("BYPRODSALESCREATE"), QStringLiteral("BYPRODSALESUPDATE"),
               QStringLiteral("BYPRODSALESACTIVE")},
              {{QStringLiteral("BPTRANSPORTATION"), QStringLiteral("0.0")},
               {QStringLiteral("BPTOTAL"), QStringLiteral("0.0")},
               {QStringLiteral("BPGST"), QStringLiteral("0.0")},
               {QStringLiteral("BPLOCKSTATE"), QStringLiteral("'N'")},
               {QStringLiteral("BPCOSTPERM"), QStringLiteral("0.0")}},
              {},
              // The stored tax is the one shown: 10 per cent of the goods and transport being
              // stored, worked as the list works it, not the figure read before a recalculation.
              {{QStringLiteral("BPGST"), QStringLiteral("F_FIXEDPOINT((CAST(:BPTOTAL AS NUMERIC(15,2)) + "
                                                        "CAST(:BPTRANSPORTATION AS NUMERIC(15,2))) * 0.10, 2)")}});

    // Items of the current sale.
    auto& items = IB_QBPSalesItems;
    items.setObjectName(QStringLiteral("IB_QBPSalesItems"));
    // VOLUME and MASS are worked per item the same way the sale statement sums them. BPITEMVOL is
    // a separate stored column that is written, while VOLUME and MASS are not. BPSTOCK shows only
    // the stock code's LUSTOCKTYPE.
    items.setSql(QStringLiteral(
        "SELECT BPITEMIND, LINKTOBPSALE, BPITEMPAL, BPITEMPALSIZE, BPITEMTYPE, BPITEMLENGTH, BPITEMWIDTH, BPITEMHEIGHT, "
        "BPITEMVOL, F_FIXEDPOINT(BPITEMLENGTH/1000*BPITEMWIDTH/1000*BPITEMHEIGHT/1000,3) VOLUME, "
        "F_FIXEDPOINT((BPITEMLENGTH/1000*BPITEMWIDTH/1000*BPITEMHEIGHT/1000)*2.5,3) MASS, BPITEMCOST, BPINCPROC, "
        "BPPROCLM, BPPROCCOST, LINKTOSTOCKCODE,(SELECT LUSTOCKTYPE FROM STOCKCODE WHERE "
        "TBLBYPRODITEMS.LINKTOSTOCKCODE=STOCKCODE.STOCKCODEIND) BPSTOCK, BPITEMRATE, BYPRODITEMSCREATE, "
        "BYPRODITEMSUPDATE, BYPRODITEMSACTIVE FROM TBLBYPRODITEMS"));
    items.setKeyColumns({QStringLiteral("BPITEMIND")});
    items.setGeneratorLink(QStringLiteral("BPITEMIND"), QStringLiteral("GEN_TBLBYPRODITEMS_BPITEMIND"));
    // Lists only items whose LINKTOBPSALE matches the current sale's BPSALESIND.
    items.setMasterLink(&dsQBPSales, {QStringLiteral("TBLBYPRODITEMS.LINKTOBPSALE=TBLBYPRODSALES.BPSALESIND")});
    items.setDefaultOrder(QStringLiteral("BPITEMIND"));
    // These three names are in neither the statement nor the write list; they are declared as
    // calculated columns so the grid can show them.
    calculated(items, {QStringLiteral("TOTALCOST"), QStringLiteral("PROCCOST"), QStringLiteral("SQMETRE")});
    items.declareFlags({QStringLiteral("BPITEMPAL"), QStringLiteral("BPINCPROC")});
    // The three cost columns share kAmountFormat, so a zero cost shows blank; SQMETRE and BPPROCLM
    // use their own two-decimal formats and show zeros.
    grid(items, {{QStringLiteral("BPSTOCK"), QStringLiteral("Stock")},
                    {QStringLiteral("BPITEMTYPE"), QStringLiteral("Type")},
                    {QStringLiteral("BPITEMLENGTH"), QStringLiteral("Length")},
                    {QStringLiteral("BPITEMWIDTH"), QStringLiteral("Width")},
                    {QStringLiteral("BPITEMHEIGHT"), QStringLiteral("Height")},
                    {QStringLiteral("VOLUME"), QStringLiteral("Vol")},
                    {QStringLiteral("MASS"), QStringLiteral("Mass")},
                    {QStringLiteral("SQMETRE"), QStringLiteral("m2"), QStringLiteral("###,##0.00")},
                    {QStringLiteral("BPPROCLM"), QStringLiteral("m"), QStringLiteral("###,###.00")},
                    {QStringLiteral("BPINCPROC"), QStringLiteral("Proc")},
                    {QStringLiteral("PROCCOST"), QStringLiteral("Proc Cost"), kAmountFormat},
                    {QStringLiteral("BPITEMCOST"), QStringLiteral("Adjusted"), kAmountFormat},
                    {QStringLiteral("TOTALCOST"), QStringLiteral("Total Cost"), kAmountFormat}});
    // Shown on the item's edit controls, not in the grid.
    declare(items, {QStringLiteral("BPITEMPAL")}, [](data::ColumnDecl& d) { d.title = QStringLiteral("Pall"); });
    // New items default to 'N' for both flags and 0 for BPITEMCOST; the derived VOLUME, MASS and
    // BPSTOCK are not written.
    setWrites(items,
              {QStringLiteral("TBLBYPRODITEMS"), QStringLiteral("BPITEMIND"),
               {QStringLiteral("LINKTOBPSALE"), QStringLiteral("LINKTOSTOCKCODE"), QStringLiteral("BPITEMPAL"),
                QStringLiteral("BPITEMPALSIZE"), QStringLiteral("BPITEMTYPE"), QStringLiteral("BPITEMLENGTH"),
                QStringLiteral("BPITEMWIDTH"), QStringLiteral("BPITEMHEIGHT"), QStringLiteral("BPITEMVOL"),
                QStringLiteral("BPINCPROC"), QStringLiteral("BPPROCLM"), QStringLiteral("BPPROCCOST"),
                QStringLiteral("BPITEMCOST")},
               QStringLiteral("BYPRODITEMSCREATE"), QStringLiteral("BYPRODITEMSUPDATE"),
               QStringLiteral("BYPRODITEMSACTIVE")},
              {{QStringLiteral("BPITEMPAL"), QStringLiteral("'N'")},
               {QStringLiteral("BPINCPROC"), QStringLiteral("'N'")},
               {QStringLiteral("BPITEMCOST"), QStringLiteral("0")}});

    // Buyers of earlier sales, bound to the current sale by the name itself.
    auto& names = IB_QBPSalesName;
    names.setObjectName(QStringLiteral("IB_QBPSalesName"));
    // The source is UBPSALESNAME, and its name column is spelt BPSALENAME, without the S that the
    // sale's BPSALESNAME has.
    names.setSql(QStringLiteral("SELECT BPSALESIND, BPSALENAME, BPSALESADDR FROM UBPSALESNAME"));
    // The buyer's name itself is the key, so the binding goes by the text of the name, not by
    // BPSALESIND.
    names.setKeyColumns({QStringLiteral("BPSALENAME")});
    // The order "2" is positional: the second selected column, BPSALENAME.
    names.setDefaultOrder(QStringLiteral("2"));
    names.setLookup(&dsQBPSales, QStringLiteral("BPSALESNAME"), QStringLiteral("BPSALENAME"),
                    QStringLiteral("BPSALENAME"));
    grid(names, {{QStringLiteral("BPSALENAME"), QString()}, {QStringLiteral("BPSALESADDR"), QString()}});

    // By-product stock codes (stock-type key above 3) of the current sale item.
    auto& stock = IB_QStockBPSales;
    stock.setObjectName(QStringLiteral("IB_QStockBPSales"));
    // BPSTOCKCODE joins number, type, description and F_DOLLARVAL of the price with ||; in SQL a
    // null in any part makes the whole text null.
    stock.setSql(QStringLiteral(
        "SELECT STOCKCODEIND, STOCKCODENO, STOCKTYPE, STONEDESC, LUSTOCKTYPE, LUSTONEDESC, LUSTONEGROUP, MIMSPRICE, "
        "STOCKCODENO||' '||LUSTOCKTYPE||', '||LUSTONEDESC||': '||F_DOLLARVAL(MIMSPRICE) AS BPSTOCKCODE FROM STOCKCODE "
        "WHERE STOCKTYPE>3"));
    stock.setKeyColumns({QStringLiteral("STOCKCODEIND")});
    stock.setDefaultOrder(QStringLiteral("STOCKCODENO"));
    // Binds the item's LINKTOSTOCKCODE to STOCKCODEIND and shows the combined BPSTOCKCODE text,
    // fuller than the item's own BPSTOCK column.
    stock.setLookup(&dsQBPSalesItems, QStringLiteral("LINKTOSTOCKCODE"), QStringLiteral("STOCKCODEIND"),
                    QStringLiteral("BPSTOCKCODE"));
    grid(stock, {{QStringLiteral("BPSTOCKCODE"), QString()}});
}

}  // namespace quarvo::core
