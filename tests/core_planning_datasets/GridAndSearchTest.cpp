/*
 * Tests the item grids and pick lists of TdmLocalStore. The first test builds a store with no
 * connection and reads each item grid's columns straight from its definitions. It compares the
 * full column list in order and the visible columns as a set. The second test seeds a
 * test::PlanningStore with product and stock-code rows, runs incrementalSearch on each pick list
 * and reads the key of the row it lands on. Cases name their query by pointer-to-member, so one
 * loop serves every query.
 */
#include "PlanningStore.h"

#include <gtest/gtest.h>

using quarvo::core::TdmLocalStore;
using namespace quarvo;

namespace {

// Pairs a pointer-to-member naming one query of the store with the columns it must hold; the loop
// applies it to the store with .* to reach that store's own query.
struct ItemGrid {
    data::LiveQuery TdmLocalStore::*query;
    QStringList columns;  // every grid column, in order
    QStringList shown;    // visible before a column view changes them
};

// The item grids know every column a column view may show, in their order, and show some at first.
TEST(PlanningGrids, ItemGridsHoldEveryColumnAndShowSomeAtFirst)
{
    // Both grids list these four cost columns. The schedule-item grid also shows all four at
    // first; the estimate-item grid shows none of them.
    const QStringList costs{"CALPROCCOST", "ITEMCOST", "CALSTONECOST", "STONECOST"};
    const ItemGrid cases[] = {
        {&TdmLocalStore::IB_QEstimateItems,
         QStringList{"ITEMNO", "ITEMID", "NOOFITEMS", "LENGTH", "WIDTH", "HEIGHT", "VOLUME", "LINKTOPROD",
                     "LUPRODTYPE", "COMMENT", "TEMPLATE", "JSITEMCOMP", "JSITEMCOMPDATE"}
             + costs + QStringList{"ESTITEMCREATE", "ESTITEMUPDATE", "ESTITEMACTIVE", "USERCREATE", "USERUPDATE",
                                   "TOTALCOST"},
         {"ITEMNO", "ITEMID", "NOOFITEMS", "LENGTH", "WIDTH", "HEIGHT", "VOLUME", "LUPRODTYPE", "COMMENT"}},
        {&TdmLocalStore::IB_QJScheduleItems,
         QStringList{"ITEMNO", "ITEMID", "LINKTOPROD", "LUPRODTYPE", "NOOFITEMS", "BCOUNT", "LENGTH", "WIDTH",
                     "HEIGHT", "COMMENT", "TEMPLATE", "LUWORKORDER", "LINKTOWO", "JSITEMCOMP", "JSITEMCOMPDATE",
                     "JSITEMPIC1", "JSITEMPIC2", "JSGOUT", "JSDOUT", "PROGRAM"}
             + costs + QStringList{"JSITEMCREATE", "JSITEMUPDATE", "JSITEMACTIVE", "TOTALCOST", "USERCREATE",
                                   "USERUPDATE", "VOLUME", "SKETCH1", "SKETCH2"},
         QStringList{"ITEMNO", "ITEMID", "LUPRODTYPE", "NOOFITEMS", "BCOUNT", "LENGTH", "WIDTH", "HEIGHT", "COMMENT",
                     "TEMPLATE", "LUWORKORDER", "TOTALCOST"}
             + costs},
    };
    // No connection is made, so the grid layout checked here comes from the store's definitions
    // alone.
    TdmLocalStore dm;
    for (const ItemGrid& c : cases) {
        const data::LiveQuery& q = dm.*c.query;
        SCOPED_TRACE(q.objectName().toStdString());
        QStringList columns, shown;
        // Columns are gathered in grid order, and each visible one is also added to shown as it is
        // met.
        for (const data::GridColumn& g : q.gridColumns()) {
            columns << g.name;
            if (g.visible)
                shown << g.name;
        }
        // Order matters for the full list, since a column view offers the columns in this order.
        EXPECT_EQ(columns, c.columns);
        QStringList expectedShown = c.shown;
        // Both sides are sorted before comparing, so only which columns are shown counts, not
        // their order.
        std::sort(expectedShown.begin(), expectedShown.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expectedShown);
    }
}

// Text typed into the product and stock-code pick lists finds the first row whose searched
// column starts with it, whatever its case.
TEST(PlanningGrids, PickListsSearchTheirColumn)
{
    // Seed rows: products 'arch' (1) and 'sill' (2), and stock codes 4100 (3) and 5200 (4) on one
    // stone description.
    test::PlanningStore store;
    store.run({
        "INSERT INTO TBLPRODUCTS (PRODIND, SHORTID, FULLID, PRODUCTSACTIVE) VALUES (1, 'arch', 'Arch stone', 'Y')",
        "INSERT INTO TBLPRODUCTS (PRODIND, SHORTID, FULLID, PRODUCTSACTIVE) VALUES (2, 'sill', 'Window sill', 'Y')",
        "INSERT INTO TBLSTONEDESC (STONEDESCIND, STONEDESC) VALUES (9, 'Granite')",
        "INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEDESC) VALUES (3, 4100, 10, 9)",
        "INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEDESC) VALUES (4, 5200, 10, 9)",
    });
    struct Case {
        data::LiveQuery TdmLocalStore::*query;
        const char* typed;
        const char* key;
        int found;
    };
    // Example: "SI" typed into IB_QProductTypeLookup2 must match 'sill' despite case and land on
    // PRODIND 2. "52" matches stock code 5200, row 4, and not 4100.
    const Case cases[] = {
        {&TdmLocalStore::IB_QProductTypeLookup, "si", "PRODIND", 2},
        {&TdmLocalStore::IB_QProductTypeLookup2, "SI", "PRODIND", 2},
        {&TdmLocalStore::IB_QStockCodesLookup2, "52", "STOCKCODEIND", 4},
        {&TdmLocalStore::IB_QStockCodesLookup3, "52", "STOCKCODEIND", 4},
        {&TdmLocalStore::IB_QStockCodeLookupNew, "52", "STOCKCODEIND", 4},
    };
    for (const Case& c : cases) {
        data::LiveQuery& q = store.dm.*c.query;
        SCOPED_TRACE(q.objectName().toStdString());
        // The search runs over the open result, so each query is opened first and closed again
        // before the next case.
        q.open();
        // ASSERT ends the case when no row matches, because the key read next would come from
        // whatever row happened to be current.
        ASSERT_TRUE(q.incrementalSearch(QString::fromLatin1(c.typed)));
        EXPECT_EQ(q.value(QString::fromLatin1(c.key)).toInt(), c.found);
        q.close();
    }
}

}  // namespace
