/*
 * Sets up the product datasets of the local store: the products, their cost lines, and three
 * read-only group summaries of those lines. setupProductDatasets gives each query its SQL, key,
 * generator, order, grid columns and written columns. The four line-level queries hang off
 * dsQProducts through the same LINKTOPRODUCT=PRODIND condition, so they follow the current
 * product. Only the combined QGRP/RGRP summary gets a record filter,
 * IB_QProdItemsQRGrpFilterRecord, which hides pairs whose total is exactly zero.
 */
#include "core/datamodule/DatasetSetup.h"
#include "core/datamodule/TdmLocalStore.h"

namespace quarvo::core {

namespace {
const QString kMoneyMask = QStringLiteral("###,###,##0.00");
}

void TdmLocalStore::setupProductDatasets()
{
    using namespace setup;

    IB_QProducts.setObjectName(QStringLiteral("IB_QProducts"));
    IB_QProducts.setSql(QStringLiteral(
        "SELECT PRODIND, SHORTID, FULLID, BASECOST, PRODUCTSCREATE, PRODUCTSUPDATE, PRODUCTSACTIVE, USERUPDATE, "
        "USERCREATE, COMMENTS FROM TBLPRODUCTS"));
    // PRODIND is the key and is filled from the GEN_TBLPRODUCTS_PRODIND generator; the cost lines
    // and all three summaries join on this value.
    IB_QProducts.setKeyColumns({QStringLiteral("PRODIND")});
    IB_QProducts.setGeneratorLink(QStringLiteral("PRODIND"), QStringLiteral("GEN_TBLPRODUCTS_PRODIND"));
    IB_QProducts.setDefaultOrder(QStringLiteral("FULLID"));
    IB_QProducts.setOrderItems(titleOrders({QStringLiteral("SHORTID"), QStringLiteral("FULLID")}));
    IB_QProducts.setKeepPosition(true);
    IB_QProducts.declareFlags({QStringLiteral("PRODUCTSACTIVE")});
    grid(IB_QProducts, {{QStringLiteral("SHORTID"), QStringLiteral("ID")},
                        {QStringLiteral("FULLID"), QStringLiteral("Full Name")},
                        {QStringLiteral("BASECOST"), QStringLiteral("Base Cost"), QStringLiteral("###,###,###")}});
    // Only SHORTID, FULLID, BASECOST and COMMENTS are written from the row. PRODUCTSCREATE,
    // PRODUCTSUPDATE and PRODUCTSACTIVE go in their own slots, and USERCREATE and USERUPDATE,
    // though selected, are not written here.
    setWrites(IB_QProducts, {QStringLiteral("TBLPRODUCTS"), QStringLiteral("PRODIND"),
                             {QStringLiteral("SHORTID"), QStringLiteral("FULLID"), QStringLiteral("BASECOST"),
                              QStringLiteral("COMMENTS")},
                             QStringLiteral("PRODUCTSCREATE"), QStringLiteral("PRODUCTSUPDATE"),
                             QStringLiteral("PRODUCTSACTIVE")});

    IB_QProdItems.setObjectName(QStringLiteral("IB_QProdItems"));
    IB_QProdItems.setSql(QStringLiteral(
        "SELECT PRODITEMIND, LINKTOPRODUCT, RGRP, QGRP, COMMENT, QTY, BASIS, UNIT, RATE, ADJUST, SMALLPRODIND, "
        "USERCREATE, USERUPDATE, PRODITEMCREATE, PRODITEMUPDATE, PRODITEMACTIVE FROM TBLPRODUCTITEMS"));
    // Cost lines follow the current row of dsQProducts through this join condition, so moving to
    // another product changes which lines are shown.
    IB_QProdItems.setMasterLink(&dsQProducts, {QStringLiteral("TBLPRODUCTITEMS.LINKTOPRODUCT=TBLPRODUCTS.PRODIND")});
    IB_QProdItems.setKeyColumns({QStringLiteral("PRODITEMIND")});
    IB_QProdItems.setGeneratorLink(QStringLiteral("PRODITEMIND"), QStringLiteral("GEN_TBLPRODUCTITEMS_ID"));
    // Lines are ordered by SMALLPRODIND, which the grid shows as Item.
    IB_QProdItems.setDefaultOrder(QStringLiteral("SMALLPRODIND"));
    IB_QProdItems.setKeepPosition(true);
    // ITEMCOST is not in the SELECT, so it exists only on the client; both calls name it, and the
    // grid shows it as Total.
    calculated(IB_QProdItems, {QStringLiteral("ITEMCOST")});
    computed(IB_QProdItems, {QStringLiteral("ITEMCOST")});
    // BASIS marks a line as a basis; the running totals add the QTY of such lines into the
    // product's basis, which divides the item total into the rate.
    IB_QProdItems.declareFlags({QStringLiteral("BASIS"), QStringLiteral("PRODITEMACTIVE")});
    // Group codes are upper-cased, so a code typed in either case falls into one group of the
    // summaries below.
    upperCase(IB_QProdItems, {QStringLiteral("RGRP"), QStringLiteral("QGRP")});
    grid(IB_QProdItems, {{QStringLiteral("SMALLPRODIND"), QStringLiteral("Item")},
                         {QStringLiteral("RGRP"), QStringLiteral("RGrp")},
                         {QStringLiteral("QGRP"), QStringLiteral("QGrp")},
                         {QStringLiteral("COMMENT"), QStringLiteral("Description")},
                         {QStringLiteral("QTY"), QStringLiteral("Qty"), kMoneyMask},
                         {QStringLiteral("UNIT"), QStringLiteral("Unit")},
                         {QStringLiteral("RATE"), QStringLiteral("Rate"), kMoneyMask},
                         {QStringLiteral("ITEMCOST"), QStringLiteral("Total"), kMoneyMask}});
    // No stamps; the active flag is written as an ordinary column, from the row.
    setWrites(IB_QProdItems, {QStringLiteral("TBLPRODUCTITEMS"), QStringLiteral("PRODITEMIND"),
                              {QStringLiteral("LINKTOPRODUCT"), QStringLiteral("RGRP"), QStringLiteral("QGRP"),
                               QStringLiteral("COMMENT"), QStringLiteral("QTY"), QStringLiteral("BASIS"),
                               QStringLiteral("UNIT"), QStringLiteral("RATE"), QStringLiteral("ADJUST"),
                               QStringLiteral("SMALLPRODIND"), QStringLiteral("PRODITEMACTIVE")}});

    // Cost-line sums of the current product by group; QTY x RATE, ADJUST ignored.
    const QStringList productLink{QStringLiteral("TBLPRODUCTITEMS.LINKTOPRODUCT=TBLPRODUCTS.PRODIND")};
    // Both null and empty QGRP are excluded, so lines without a quantity group add to no row. A
    // line whose QTY or RATE is null adds nothing to its group's sum.
    IB_QProdItemsQGrp.setObjectName(QStringLiteral("IB_QProdItemsQGrp"));
    IB_QProdItemsQGrp.setSql(QStringLiteral(
        "SELECT QGRP, SUM(QTY*RATE) TOTAL FROM TBLPRODUCTITEMS WHERE QGRP IS NOT NULL AND QGRP<>'' GROUP BY QGRP"));
    IB_QProdItemsQGrp.setMasterLink(&dsQProducts, productLink);
    IB_QProdItemsQGrp.setKeyColumns({QStringLiteral("QGRP")});
    IB_QProdItemsQGrp.setReadOnly(true);
    grid(IB_QProdItemsQGrp, {{QStringLiteral("QGRP"), QStringLiteral("QGrp")},
                             {QStringLiteral("TOTAL"), QStringLiteral("Group Total"), kMoneyMask}});

    // Unlike the QGrp summary, only null RGRP is excluded, so an empty-string RGRP forms its own
    // row. This TOTAL column is shown without the money mask.
    IB_QProdItemsRGrp.setObjectName(QStringLiteral("IB_QProdItemsRGrp"));
    IB_QProdItemsRGrp.setSql(QStringLiteral(
        "SELECT RGRP, SUM(QTY*RATE) TOTAL FROM TBLPRODUCTITEMS WHERE RGRP IS NOT NULL GROUP BY RGRP"));
    IB_QProdItemsRGrp.setMasterLink(&dsQProducts, productLink);
    IB_QProdItemsRGrp.setKeyColumns({QStringLiteral("RGRP")});
    IB_QProdItemsRGrp.setReadOnly(true);
    grid(IB_QProdItemsRGrp, {{QStringLiteral("RGRP"), QStringLiteral("RGrp")},
                             {QStringLiteral("TOTAL"), QStringLiteral("Group Total")}});

    // No group is excluded, so a null QGRP or RGRP forms a row of its own. The grid gives the two
    // code columns no titles, and the filter set below hides the rows whose total is 0.
    IB_QProdItemsQRGrp.setObjectName(QStringLiteral("IB_QProdItemsQRGrp"));
    IB_QProdItemsQRGrp.setSql(QStringLiteral(
        "SELECT QGRP, RGRP, SUM(QTY*RATE) TOTAL FROM TBLPRODUCTITEMS GROUP BY QGRP, RGRP"));
    IB_QProdItemsQRGrp.setMasterLink(&dsQProducts, productLink);
    IB_QProdItemsQRGrp.setKeyColumns({QStringLiteral("QGRP"), QStringLiteral("RGRP")});
    IB_QProdItemsQRGrp.setReadOnly(true);
    grid(IB_QProdItemsQRGrp, {{QStringLiteral("QGRP"), QString()},
                              {QStringLiteral("RGRP"), QString()},
                              {QStringLiteral("TOTAL"), QStringLiteral("Group Total")}});
    IB_QProdItemsQRGrp.onFilterRecord = [this](data::LiveQuery& q) { return IB_QProdItemsQRGrpFilterRecord(q); };
}

bool TdmLocalStore::IB_QProdItemsQRGrpFilterRecord(data::LiveQuery& sender)
{
    // A null total (no priced lines) is not 0 and stays visible.
    const QVariant total = sender.value(QStringLiteral("TOTAL"));
    return total.isNull() || total.toDouble() != 0.0;
}

}  // namespace quarvo::core
