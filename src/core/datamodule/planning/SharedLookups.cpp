/*
 * Setup routines for pick lists that several planning datasets share. Each one gives a LiveQuery
 * its SELECT, key and ordering. Product and stock code lists also set a search column and bind to
 * the caller's key source. Project lists take their SELECT from the caller.
 */
#include "core/datamodule/planning/SharedLookups.h"

#include "core/datamodule/DatasetSetup.h"

namespace quarvo::core::planning {

using namespace setup;

void setupProductTypeLookup(data::LiveQuery& q, data::DataSource* keySource)
{
    q.setSql(QStringLiteral(
        "SELECT PRODIND, UPPER(SHORTID) LUPRODTYPE, FULLID, BASECOST FROM TBLPRODUCTS WHERE PRODUCTSACTIVE='Y'"));
    q.setKeyColumns({QStringLiteral("PRODIND")});
    // Order "2" is positional: it sorts by the second select column, LUPRODTYPE.
    q.setDefaultOrder(QStringLiteral("2"));
    q.setSearchColumn(QStringLiteral("LUPRODTYPE"));
    q.setLookup(keySource, QStringLiteral("LINKTOPROD"), QStringLiteral("PRODIND"), QStringLiteral("LUPRODTYPE"));
    grid(q, {{QStringLiteral("LUPRODTYPE"), QStringLiteral("Product")},
                {QStringLiteral("FULLID"), QStringLiteral("Descriptioin")}});
}

void setupStockCodeLookup(data::LiveQuery& q, data::DataSource* keySource)
{
    // Only stock codes with a MIMSPRICE above zero are listed. DISPLAYFIELD joins number,
    // description, group and type with ", ".
    q.setSql(QStringLiteral(
        "SELECT STOCKCODEIND, STOCKCODENO, STONEDESC, LUSTOCKTYPE, LUSTONEDESC, LUSTONEGROUP, "
        "STOCKCODENO||', '||LUSTONEDESC||', '||LUSTONEGROUP||', '||LUSTOCKTYPE DISPLAYFIELD FROM STOCKCODE "
        "WHERE MIMSPRICE>0"));
    q.setKeyColumns({QStringLiteral("STOCKCODEIND")});
    q.setDefaultOrder(QStringLiteral("STOCKCODENO"));
    q.setSearchColumn(QStringLiteral("STOCKCODENO"));
    // With a null key source no lookup is bound, so the list fills nothing.
    if (keySource)
        q.setLookup(keySource, QStringLiteral("LINKTOSTOCKCODE"), QStringLiteral("STOCKCODEIND"),
                    QStringLiteral("DISPLAYFIELD"));
    computed(q, {QStringLiteral("DISPLAYFIELD")});
    grid(q, {{QStringLiteral("STOCKCODENO"), QStringLiteral("Code No")},
                {QStringLiteral("LUSTONEDESC"), QStringLiteral("Description")},
                {QStringLiteral("LUSTONEGROUP"), QStringLiteral("Group")},
                {QStringLiteral("LUSTOCKTYPE"), QStringLiteral("Type")}});
}

void setupWorkOrderLookup(data::LiveQuery& q, bool withBookkeeping)
{
    // Both variants supply WORKORDER and LUWORKORDER. The `true` variant adds WOCREATE, WOUPDATE
    // and WOACTIVE.
    q.setSql(withBookkeeping
                 ? QStringLiteral("SELECT WOIND, LINKTOPROJ, WONO, WODESC WORKORDER, WONO||' - '||WODESC LUWORKORDER, "
                                  "WOCREATE, WOUPDATE, WOACTIVE FROM TBLWORKORDER")
                 : QStringLiteral("SELECT WOIND, LINKTOPROJ, WONO, WODESC WORKORDER, WONO||' - '||WODESC LUWORKORDER "
                                  "FROM TBLWORKORDER"));
    q.setKeyColumns({QStringLiteral("WOIND")});
    q.setDefaultOrder(QStringLiteral("WONO"));
}

void setupProjectLookup(data::LiveQuery& q, const QString& select)
{
    // The caller's SELECT must contain PROJIND, PROJNO and PROJNAME, since the key and both
    // orderings name them.
    q.setSql(select);
    q.setKeyColumns({QStringLiteral("PROJIND")});
    q.setDefaultOrder(QStringLiteral("PROJNO"));
    q.setOrderItems(titleOrders({QStringLiteral("PROJNO"), QStringLiteral("PROJNAME")}));
    q.setKeepPosition(true);
}

}  // namespace quarvo::core::planning
