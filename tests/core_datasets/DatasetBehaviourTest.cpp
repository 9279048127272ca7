/*
 * Tests TdmLocalStore's dataset rules against a database prepared by StoreFixture. The rules
 * covered are the active and block filters, the lists that share a preparation handler, the
 * desktop user's role gate, work-order saving, zero-total grouping, pick-list refresh, bookmarks
 * kept on close, typed ranges and required block numbers. Each test connects (optionally as a
 * named user), inserts rows with sql(), sets the process-wide filter flags, calls SetActiveFilter
 * and opens the queries it needs. It then checks which rows a query lists, or reads the database
 * back with value() or selectRow. The flags are global, so a test sets those it relies on before
 * SetActiveFilter.
 */
#include "StoreFixture.h"

#include "platform/data/DbError.h"

namespace quarvo::core {
namespace {

using Q = data::LiveQuery TdmLocalStore::*;

// One filtered list: the rows to add (an active one with key 1001, an inactive one with 1002).
struct FilteredList {
    // Member pointer to the store's query, applied to a connected store as s.*query.
    Q query;
    // Key column that lists() locates; each row pair uses the key values 1001 and 1002.
    const char* key;
    const char* activeRow;
    const char* inactiveRow;
};

// One entry per table. Each entry's active row carries 'Y' and its inactive row 'N' in that
// table's active column.
const FilteredList kFilteredLists[] = {
    {&TdmLocalStore::IB_QProject, "PROJIND",
     "INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME, PROJECTACTIVE) VALUES (1001, 'P1', 'One', 'Y')",
     "INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME, PROJECTACTIVE) VALUES (1002, 'P2', 'Two', 'N')"},
    {&TdmLocalStore::IB_QProducts, "PRODIND",
     "INSERT INTO TBLPRODUCTS (PRODIND, SHORTID, FULLID, PRODUCTSACTIVE) VALUES (1001, 'A', 'Arch', 'Y')",
     "INSERT INTO TBLPRODUCTS (PRODIND, SHORTID, FULLID, PRODUCTSACTIVE) VALUES (1002, 'B', 'Base', 'N')"},
    {&TdmLocalStore::IB_QWarehouse, "WAREHOUSEIND",
     "INSERT INTO TBLWAREHOUSE (WAREHOUSEIND, WAREHOUSE, WAREHOUSEACTIVE) VALUES (1001, 'North', 'Y')",
     "INSERT INTO TBLWAREHOUSE (WAREHOUSEIND, WAREHOUSE, WAREHOUSEACTIVE) VALUES (1002, 'South', 'N')"},
    {&TdmLocalStore::IB_QJSchedule, "JOBIND",
     "INSERT INTO TBLJOBSCHEDULE (JOBIND, JSNO, JSTITLE, JOBSCHEDULEACTIVE) VALUES (1001, 'S1', 'One', 'Y')",
     "INSERT INTO TBLJOBSCHEDULE (JOBIND, JSNO, JSTITLE, JOBSCHEDULEACTIVE) VALUES (1002, 'S2', 'Two', 'N')"},
    {&TdmLocalStore::IB_QProjOffsEdit, "PROJOFFIND",
     "INSERT INTO TBLPROJECTOFFICERS (PROJOFFIND, OFFNAME, PROJOFFACTIVE) VALUES (1001, 'Ann', 'Y')",
     "INSERT INTO TBLPROJECTOFFICERS (PROJOFFIND, OFFNAME, PROJOFFACTIVE) VALUES (1002, 'Bob', 'N')"},
    {&TdmLocalStore::IB_QBlocks, "BLOCKIND",
     "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BLOCKACTIVE) VALUES (1001, 'B1', 'Y')",
     "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BLOCKACTIVE) VALUES (1002, 'B2', 'N')"},
    {&TdmLocalStore::IB_QEstimates, "JOBIND",
     "INSERT INTO TBLESTIMATE (JOBIND, JSNO, JSTITLE, ESTIMATEACTIVE) VALUES (1001, 'E1', 'One', 'Y')",
     "INSERT INTO TBLESTIMATE (JOBIND, JSNO, JSTITLE, ESTIMATEACTIVE) VALUES (1002, 'E2', 'Two', 'N')"},
    {&TdmLocalStore::IB_QGSRequest, "GSREQIND",
     "INSERT INTO TBLGSREQUEST (GSREQIND, GSREQUESTACTIVE) VALUES (1001, 'Y')",
     "INSERT INTO TBLGSREQUEST (GSREQIND, GSREQUESTACTIVE) VALUES (1002, 'N')"},
    {&TdmLocalStore::IB_QBPSales, "BPSALESIND",
     "INSERT INTO TBLBYPRODSALES (BPSALESIND, BPSALESNAME, BYPRODSALESACTIVE) VALUES (1001, 'ACME', 'Y')",
     "INSERT INTO TBLBYPRODSALES (BPSALESIND, BPSALESNAME, BYPRODSALESACTIVE) VALUES (1002, 'BETA', 'N')"},
};

// Reports whether the open query lists a row whose key column equals value; locate also makes that
// row current.
bool lists(data::LiveQuery& q, const char* key, int value)
{
    return q.locate({QString::fromLatin1(key)}, {value});
}

using Datasets = StoreFixture;

TEST_F(Datasets, ActiveFilterHidesAndShowsInactiveRowsInTheNineLists)
{
    TdmLocalStore& s = connect();
    // The store registers exactly nine queries for the active filter, so the table above covers
    // all of them.
    ASSERT_EQ(s.activeFilterQueries().size(), 9);
    for (const FilteredList& list : kFilteredLists) {
        data::LiveQuery& q = s.*list.query;
        EXPECT_TRUE(s.activeFilterQueries().contains(&q));
        SCOPED_TRACE(q.name().toStdString());
        sql(QString::fromLatin1(list.activeRow));
        sql(QString::fromLatin1(list.inactiveRow));

        // With the filter off, both the active and the inactive row are listed.
        store::FilterActive = false;
        s.SetActiveFilter();
        q.open();
        EXPECT_TRUE(lists(q, list.key, 1001));
        EXPECT_TRUE(lists(q, list.key, 1002));

        // Turning the filter on while the list is open hides row 1002 without a close or open in
        // the test.
        store::FilterActive = true;
        s.SetActiveFilter();  // an open list is read again at once
        EXPECT_TRUE(q.isOpen());
        EXPECT_TRUE(lists(q, list.key, 1001));
        EXPECT_FALSE(lists(q, list.key, 1002));

        store::FilterActive = false;
        q.close();
        // The closed list must still be closed afterwards, and the change only shows once it is
        // opened.
        s.SetActiveFilter();  // a closed list is only marked ...
        EXPECT_FALSE(q.isOpen());
        q.open();  // ... and prepares when opened
        EXPECT_TRUE(lists(q, list.key, 1002));
        q.close();
    }
}

// The project lookups share the projects' preparation handler and the gang/wire saw-log blocks
// the blocks' handler; neither the record filters nor the block role rule reach them.
TEST_F(Datasets, ListsSharingAPreparationHandlerGetNoConditionOrRoleRule)
{
    // Runs as DESKTOPUSER so that any role rule which might reach these lists is in force.
    TdmLocalStore& s = connect(QStringLiteral("DESKTOPUSER"));
    sql(QStringLiteral("INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME, PROJECTACTIVE) VALUES (1, 'P1', 'One', 'N')"));
    // The project and block rows are inactive ('N'), and the block also carries the non-default
    // PARTIALVOL and LOGACTIVE values. With every filter switched on below, a filter condition
    // that leaked into a shared list would hide these rows.
    sql(QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BLOCKACTIVE, PARTIALVOL, LOGACTIVE) "
                       "VALUES (1, 'B1', 'N', 2, -1)"));
    store::FilterActive = true;
    store::FilterPartialBlock = true;
    FilterAudit = true;
    s.SetActiveFilter();
    struct Case {
        Q query;
        const char* key;
        bool listsTheRow;  // the lookup of active projects has its own condition
    };
    const Case cases[] = {
        {&TdmLocalStore::IB_QProjectLookup, "PROJIND", true},
        {&TdmLocalStore::IB_QProjectLookup3, "PROJIND", false},
        {&TdmLocalStore::IB_QBlockSawLog, "BLOCKIND", true},
    };
    for (const Case& c : cases) {
        data::LiveQuery& q = s.*c.query;
        SCOPED_TRACE(q.name().toStdString());
        // The edit SQL is captured before open and compared after it, to show that no role rule
        // rewrote it during preparation.
        const QString update = q.editSql();
        q.open();
        EXPECT_TRUE(q.conditions().isEmpty()) << q.conditions().join(u';').toStdString();
        EXPECT_EQ(lists(q, c.key, 1), c.listsTheRow);
        EXPECT_EQ(q.editSql(), update);
        q.close();
    }
}

TEST_F(Datasets, OutstandingAndFinalNoTagNeedAnEvent)
{
    TdmLocalStore& s = connect();
    // 1: no event; 2: highest event number 25; 3: highest 31 (fully processed); 4: 31 but tagged.
    for (int block = 1; block <= 4; ++block)
        sql(QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, STAGATT) VALUES (?, ?, ?)"),
            {block, QStringLiteral("B%1").arg(block), block == 4 ? QStringLiteral("Y") : QStringLiteral("N")});
    // Records a block transaction of the given type dated today.
    const auto event = [&](int tran, int block, int type) {
        sql(QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, TRANTYPE, \"DATE\") "
                           "VALUES (?, ?, ?, CURRENT_DATE)"),
            {tran, block, type});
    };
    event(1, 2, 1);  // type number 10
    event(2, 2, 3);  // 25
    event(3, 3, 3);  // 25
    event(4, 3, 5);  // 31
    event(5, 4, 5);  // 31

    struct Case {
        bool outstanding, finalNoTag;
        QList<int> blocks;
    };
    // With both flags off, all four blocks are listed. Outstanding alone keeps block 2, whose
    // highest event is 25. Final-no-tag alone keeps block 3, which reached 31 untagged. With both
    // on, no block is listed, and block 1 without events never appears under either flag.
    const Case cases[] = {
        {false, false, {1, 2, 3, 4}},
        {true, false, {2}},
        {false, true, {3}},
        {true, true, {}},
    };
    for (const Case& c : cases) {
        FilterOutstanding = c.outstanding;
        FilterFinalNoTag = c.finalNoTag;
        s.SetActiveFilter();
        s.IB_QBlocks.open();
        // All rows are fetched so that rowCount covers the whole result and not only the first
        // batch.
        s.IB_QBlocks.fetchAll();
        QList<int> listed;
        for (int row = 0; row < s.IB_QBlocks.rowCount(); ++row)
            listed << s.IB_QBlocks.value(row, s.IB_QBlocks.columnIndex(QStringLiteral("BLOCKIND"))).toInt();
        // Only the set of listed blocks is checked, so the keys are sorted before they are
        // compared.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.blocks) << c.outstanding << c.finalNoTag;
        s.IB_QBlocks.close();
    }
}

TEST_F(Datasets, DesktopUserSlabEditStoresTheAreaButNotTheDimensions)
{
    TdmLocalStore& s = connect(QStringLiteral("DESKTOPUSER"));
    sql(QStringLiteral("INSERT INTO TBLWAREHOUSE (WAREHOUSEIND, WAREHOUSE) VALUES (1, 'Yard')"));
    sql(QStringLiteral("INSERT INTO TBLAREA (AREAIND, LINKTOWAREHOUSE, SMALLAREAIND, AREA) VALUES (1, 1, 1, 'A')"));
    sql(QStringLiteral("INSERT INTO TBLAREA (AREAIND, LINKTOWAREHOUSE, SMALLAREAIND, AREA) VALUES (2, 1, 2, 'B')"));
    sql(QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO) VALUES (1, 'B1')"));
    sql(QStringLiteral("INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK, LINKTOAREA, \"LENGTH\", WIDTH, "
                       "HEIGHT, COMMENT) VALUES (1, 'S1', 1, 1, 1, 1000, 500, 30, 'as cut')"));
    // The role gate is applied before the lists are opened, so the desktop user's editing rules
    // are already in force when the slab is posted.
    s.ApplyRoleGate();
    s.SetActiveFilter();
    s.IB_QBlocks.open();
    s.IB_QSlabs.open();
    ASSERT_EQ(s.IB_QSlabs.rowCount(), 1);
    s.IB_QSlabs.setValue(QStringLiteral("LENGTH"), 2000);
    s.IB_QSlabs.setValue(QStringLiteral("WIDTH"), 900);
    s.IB_QSlabs.setValue(QStringLiteral("COMMENT"), QStringLiteral("changed"));
    s.IB_QSlabs.setValue(QStringLiteral("LINKTOAREA"), 2);
    s.IB_QSlabs.post();
    // Reads back through IB_Transaction1 to see what the post actually stored.
    const QVariantList row = data::selectRow(
        s.IB_Transaction1, QStringLiteral("SELECT \"LENGTH\", WIDTH, COMMENT, LINKTOAREA FROM TBLSLAB WHERE SLABIND = 1"));
    ASSERT_EQ(row.size(), 4);
    // Length 1000, width 500 and the comment 'as cut' are unchanged despite the edits, while only
    // the area link moves from 1 to 2.
    EXPECT_EQ(row[0].toInt(), 1000);
    EXPECT_EQ(row[1].toInt(), 500);
    EXPECT_EQ(row[2].toString(), QStringLiteral("as cut"));
    EXPECT_EQ(row[3].toInt(), 2);
}

// The message of the layer's refusal, empty when the action went through.
template <class Action>
QString refusal(Action action)
{
    try {
        action();
    } catch (const data::DbError& e) {
        return e.message();
    }
    return {};
}

TEST_F(Datasets, DesktopUserCannotAddOrChangeProductsButCanDeleteThem)
{
    TdmLocalStore& s = connect(QStringLiteral("DESKTOPUSER"));
    sql(QStringLiteral("INSERT INTO TBLPRODUCTS (PRODIND, SHORTID, FULLID) VALUES (1, 'A', 'Arch')"));
    sql(QStringLiteral("INSERT INTO TBLPRODUCTS (PRODIND, SHORTID, FULLID) VALUES (2, 'B', 'Base')"));
    sql(QStringLiteral("INSERT INTO TBLPRODUCTITEMS (PRODITEMIND, LINKTOPRODUCT, SMALLPRODIND, QTY, RATE) "
                       "VALUES (1, 1, 1, 2, 3)"));
    s.ApplyRoleGate();
    s.SetActiveFilter();
    s.IB_QProducts.open();
    s.IB_QProdItems.open();
    // The item list comes before the products. Each list is tried for edit, append and delete in
    // turn.
    for (data::LiveQuery* q : {&s.IB_QProdItems, &s.IB_QProducts}) {
        SCOPED_TRACE(q->name().toStdString());
        EXPECT_TRUE(refusal([&] { q->edit(); }).contains(QStringLiteral("Cannot Edit current Row")));
        EXPECT_TRUE(refusal([&] { q->append(); }).contains(QStringLiteral("Cannot Insert a new Row")));
        // Delete goes through for this user, unlike edit and append.
        EXPECT_EQ(refusal([&] { q->deleteRow(); }), QString());
    }
    // Each list deleted its current row: the single item is gone, and one of the two products
    // remains.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM TBLPRODUCTITEMS")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM TBLPRODUCTS")).toInt(), 1);
}

TEST_F(Datasets, ASavedWorkOrderIsAlwaysActive)
{
    TdmLocalStore& s = connect();
    sql(QStringLiteral("INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME) VALUES (1, 'P1', 'One')"));
    sql(QStringLiteral("INSERT INTO TBLWORKORDER (WOIND, LINKTOPROJ, WONO, WODESC, WOACTIVE) VALUES (1, 1, 'W1', 'x', 'N')"));
    s.SetActiveFilter();
    s.IB_QProject.open();
    s.IB_QWorkOrders.open();
    ASSERT_EQ(s.IB_QWorkOrders.rowCount(), 1);
    s.IB_QWorkOrders.setValue(QStringLiteral("WODESC"), QStringLiteral("cut to size"));
    // WOACTIVE is set to 'N' in the same post as the description change.
    s.IB_QWorkOrders.setValue(QStringLiteral("WOACTIVE"), QStringLiteral("N"));
    s.IB_QWorkOrders.post();
    // The stored flag is 'Y' even though 'N' was posted, while the description change is kept.
    EXPECT_EQ(value(QStringLiteral("SELECT WOACTIVE FROM TBLWORKORDER WHERE WOIND = 1")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(value(QStringLiteral("SELECT WODESC FROM TBLWORKORDER WHERE WOIND = 1")).toString(),
              QStringLiteral("cut to size"));
}

TEST_F(Datasets, TwoGroupSummaryHidesTotalsOfExactlyZero)
{
    TdmLocalStore& s = connect();
    sql(QStringLiteral("INSERT INTO TBLPRODUCTS (PRODIND, SHORTID, FULLID) VALUES (1, 'A', 'Arch')"));
    const auto line = [&](int id, const char* q, const char* r, double qty, double rate) {
        sql(QStringLiteral("INSERT INTO TBLPRODUCTITEMS (PRODITEMIND, LINKTOPRODUCT, SMALLPRODIND, QGRP, RGRP, QTY, RATE) "
                           "VALUES (?, 1, ?, ?, ?, ?, ?)"),
            {id, id, QString::fromLatin1(q), QString::fromLatin1(r), qty, rate});
    };
    // Each line's total is QTY times RATE, summed per QGRP and RGRP pair.
    line(1, "A", "X", 2, 5);     // 10
    line(2, "B", "Y", 1, 0);     // 0
    line(3, "C", "Z", 3, 4);     // 12 ...
    line(4, "C", "Z", 1, -12);   // ... and -12: 0
    line(5, "D", "W", 0.5, 0.1); // 0.05, not 0
    s.IB_QProducts.open();
    s.IB_QProdItemsQRGrp.open();
    s.IB_QProdItemsQRGrp.fetchAll();
    QStringList shown;
    for (int row = 0; row < s.IB_QProdItemsQRGrp.rowCount(); ++row)
        shown << s.IB_QProdItemsQRGrp.value(row, 0).toString();
    // Only groups A (10) and D (0.05) remain; B sums to 0, and C's 12 and -12 cancel to exactly 0.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("A"), QStringLiteral("D")}));

    // The one-group sums have no such filter.
    s.IB_QProdItemsQGrp.open();
    s.IB_QProdItemsQGrp.fetchAll();
    // Grouped by QGRP alone, all four groups A to D are listed, including the ones totalling 0.
    EXPECT_EQ(s.IB_QProdItemsQGrp.rowCount(), 4);
}

TEST_F(Datasets, OfficerPickListFollowsAPostedOfficer)
{
    TdmLocalStore& s = connect();
    sql(QStringLiteral("INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME) VALUES (1, 'P1', 'One')"));
    s.IB_QProject.open();
    s.IB_QProjOffsLookup.open();
    s.IB_QProjOffsEdit.open();
    // The pick list's row count is taken before the post; one more row is expected after it, with
    // no reopen in the test.
    const int before = s.IB_QProjOffsLookup.rowCount();
    s.IB_QProjOffsEdit.append();
    s.IB_QProjOffsEdit.setValue(QStringLiteral("OFFNAME"), QStringLiteral("Carla"));
    s.IB_QProjOffsEdit.post();
    EXPECT_EQ(s.IB_QProjOffsLookup.rowCount(), before + 1);
}

// A list whose bookmark is kept on close: three rows to add, keys 1001 to 1003 (parameters:
// the key, and where asked for a second value made from it).
struct KeptList {
    // Query whose bookmark is kept, applied as s.*query.
    Q query;
    // Global string that receives the bookmark when the list closes.
    QString* setting;
    const char* key;
    // Insert statement: the first ? is the key; a second ? gets a text made from the key, or the
    // key itself where written as "? + 0".
    const char* row;
};

TEST_F(Datasets, ClosingAndReopeningReturnsToTheBookmarkedRow)
{
    const KeptList lists[] = {
        {&TdmLocalStore::IB_QBlocks, &store::QBlockBM, "BLOCKIND",
         "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO) VALUES (?, ?)"},
        {&TdmLocalStore::IB_QSearchStoneDesc, &store::QBlockSearchBM, "STONEDESCIND",
         "INSERT INTO TBLSTONEDESC (STONEDESCIND, STONEDESC) VALUES (?, ?)"},
        {&TdmLocalStore::IB_QProducts, &store::QProductBM, "PRODIND",
         "INSERT INTO TBLPRODUCTS (PRODIND, SHORTID, FULLID) VALUES (?, ?, 'Product')"},
        {&TdmLocalStore::IB_QStockCodes, &store::QStockTypeBM, "STOCKCODEIND",
         "INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE) VALUES (?, ? + 0, 10)"},
        {&TdmLocalStore::IB_QEstimates, &store::QEstimateBM, "JOBIND",
         "INSERT INTO TBLESTIMATE (JOBIND, JSNO) VALUES (?, ?)"},
        {&TdmLocalStore::IB_QJSchedule, &store::QScheduleBM, "JOBIND",
         "INSERT INTO TBLJOBSCHEDULE (JOBIND, JSNO) VALUES (?, ?)"},
        {&TdmLocalStore::IB_QBPSales, &store::QBPSaleBM, "BPSALESIND",
         "INSERT INTO TBLBYPRODSALES (BPSALESIND, BPSALESNAME) VALUES (?, ?)"},
        {&TdmLocalStore::IB_QGSRequest, &store::QRequestBM, "GSREQIND",
         "INSERT INTO TBLGSREQUEST (GSREQIND) VALUES (?)"},
    };
    TdmLocalStore& s = connect();
    s.SetActiveFilter();
    for (const KeptList& list : lists) {
        data::LiveQuery& q = s.*list.query;
        SCOPED_TRACE(q.name().toStdString());
        for (int key = 1001; key <= 1003; ++key) {
            // The key, and where a second value is asked for, a unique text or number from it.
            const QString row = QString::fromLatin1(list.row);
            // For example, key 1002 gives params {1002, "K1002"} for the blocks, and {1002, 1002}
            // for the stock codes.
            QVariantList params{key};
            if (row.count(u'?') > 1)
                params << (row.contains(QStringLiteral("? + 0")) ? QVariant(key) : QVariant(QStringLiteral("K%1").arg(key)));
            sql(row, params);
            // The description's stock codes take keys 6001 to 6003 (key + 5000), so they do not
            // clash with the stock codes 1001 to 1003 added for the stock-code list later in the
            // loop.
            if (list.query == &TdmLocalStore::IB_QSearchStoneDesc)  // only priced descriptions are listed
                sql(QStringLiteral("INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEDESC) "
                                   "VALUES (?, ?, 10, ?)"),
                    {key + 5000, key + 5000, key});
        }
        *list.setting = QString();
        // The setting is cleared first, so a non-empty value afterwards can only come from this
        // close.
        q.open();
        ASSERT_TRUE(q.locate({QString::fromLatin1(list.key)}, {1002}));
        q.close();
        EXPECT_FALSE(list.setting->isEmpty());
        // The bookmark must fit in 255 characters.
        EXPECT_LE(list.setting->size(), 255);
        q.open();
        // Moving to the first row makes gotoBookmark actually return to 1002 rather than find it
        // already current.
        q.first();
        ASSERT_TRUE(q.gotoBookmark(*list.setting));
        EXPECT_EQ(q.value(QString::fromLatin1(list.key)).toInt(), 1002);
        q.close();
    }
}

TEST_F(Datasets, InventoryAreaReturnsToTheBlockAndStoneDescription)
{
    TdmLocalStore& s = connect();
    sql(QStringLiteral("INSERT INTO TBLSTONEDESC (STONEDESCIND, STONEDESC) VALUES (901, 'Basalt')"));
    sql(QStringLiteral("INSERT INTO TBLSTONEDESC (STONEDESCIND, STONEDESC) VALUES (902, 'Granite')"));
    // Both descriptions are priced, so the search list shows them; all three blocks use stock code
    // 902, Granite.
    sql(QStringLiteral("INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEDESC) VALUES (901, 901, 5, 901)"));
    sql(QStringLiteral("INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEDESC) VALUES (902, 902, 5, 902)"));
    for (int block = 1; block <= 3; ++block)
        sql(QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, LINKTOSTOCKCODE) VALUES (?, ?, 902)"),
            {block, QStringLiteral("B%1").arg(block)});
    s.SetActiveFilter();
    // Open the area: the search list first, then the blocks.
    s.IB_QSearchStoneDesc.open();
    s.IB_QBlocks.open();
    ASSERT_TRUE(s.IB_QSearchStoneDesc.locate({QStringLiteral("STONEDESCIND")}, {902}));
    ASSERT_TRUE(s.IB_QBlocks.locate({QStringLiteral("BLOCKIND")}, {3}));
    // Close it in the main window's order: blocks, then the search list.
    s.IB_QBlocks.close();
    s.IB_QSearchStoneDesc.close();
    // Reopen and return to the bookmarks.
    s.IB_QSearchStoneDesc.open();
    // The reopened lists go back to the bookmarks saved by the closes above, not to their first
    // rows.
    s.IB_QSearchStoneDesc.gotoBookmark(store::QBlockSearchBM);
    s.IB_QBlocks.open();
    s.IB_QBlocks.gotoBookmark(store::QBlockBM);
    EXPECT_EQ(s.IB_QSearchStoneDesc.value(QStringLiteral("STONEDESC")).toString(), QStringLiteral("Granite"));
    EXPECT_EQ(s.IB_QBlocks.value(QStringLiteral("BLOCKNO")).toString(), QStringLiteral("B3"));
}

// Every list a user types numbers into holds them to what they mean: sizes above 0 and at most
// the largest size, counts and yard places not negative. Refusals name the grid title.
TEST_F(Datasets, TypedSizesAndCountsKeepWithinWhatTheyMean)
{
    TdmLocalStore& s = connect();
    sql(QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, LOCROW) VALUES (1, 'B1', 3)"));
    sql(QStringLiteral("INSERT INTO TBLBYPRODSALES (BPSALESIND, BPSALESNAME, BPLOCKSTATE) VALUES (1, 'Yard sale', 'N')"));
    s.SetActiveFilter();
    s.IB_QBPSales.open();  // items are added only to an open, unlocked sale
    ASSERT_GE(s.IB_QBPSales.rowCount(), 1);
    struct Case {
        data::LiveQuery& list;
        const char* column;
        const char* typed;
        const char* refusal;  // nullptr: taken
    };
    // Each expected refusal is matched as a prefix of the full message, which names the typed text
    // and the grid title.
    const Case cases[] = {
        {s.IB_QGSList, "GLEN", "99999999999", "'99999999999' is out of range for Length: it must be more than 0 and at most 99999"},
        {s.IB_QGSList, "GWID", "-500", "'-500' is out of range for Width"},
        {s.IB_QGSList, "GHT", "0", "'0' is out of range for Height"},
        {s.IB_QGSList, "GLEN", "2000", nullptr},
        {s.IB_QBSList, "BLEN", "100000", "'100000' is out of range for Length"},
        {s.IB_QBSList, "BHT", "99999", nullptr},
        {s.IB_QJScheduleItems, "NOOFITEMS", "-1", "'-1' is out of range for"},
        {s.IB_QJScheduleItems, "LENGTH", "-1", "'-1' is out of range for"},
        {s.IB_QEstimateItems, "WIDTH", "1e9", "'1e9' is out of range for"},
        {s.IB_QGSRequestItems, "THICKNESS", "-20", "'-20' is out of range for"},
        {s.IB_QGSRequestItems, "NOOFSLABS", "-2", "'-2' is out of range for"},
        {s.IB_QBPSalesItems, "BPITEMHEIGHT", "0", nullptr},
        {s.IB_QBPSalesItems, "BPITEMLENGTH", "-3", "'-3' is out of range for"},
        {s.IB_QBlocks, "LOCROW", "-5", "'-5' is out of range for"},
        {s.IB_QBlocks, "LENGTH", "99999999999", "'99999999999' is out of range for Length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.objectName().toStdString() + "." + c.column + " <- " + c.typed);
        if (!c.list.isOpen())
            c.list.open();
        // Blocks edits the existing block B1; the other lists append a new row.
        if (&c.list == &s.IB_QBlocks)
            c.list.edit();
        else
            c.list.append();
        // The value goes in as typed text, so parsing and range checking both happen in
        // setTypedValue.
        const QString said = refusal([&] { c.list.setTypedValue(QLatin1String(c.column), QLatin1String(c.typed)); });
        if (c.refusal)
            EXPECT_TRUE(said.contains(QLatin1String(c.refusal))) << said.toStdString();
        else
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        // A refusal names the column's title (such as Length), never the column name such as GLEN.
        EXPECT_FALSE(said.contains(QLatin1String(c.column))) << said.toStdString();
        // Each case is cancelled, so no typed value is posted.
        c.list.cancel();
    }
}

// A block number of nothing or of blanks only is refused on save, naming the grid's title.
TEST_F(Datasets, ABlankBlockNumberIsRefusedOnSave)
{
    TdmLocalStore& s = connect();
    sql(QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO) VALUES (1, 'B1')"));
    s.SetActiveFilter();
    s.IB_QBlocks.open();
    ASSERT_EQ(s.IB_QBlocks.rowCount(), 1);
    // Null, an empty string and spaces only are each refused when posted.
    for (const QVariant& blank : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("   "))}) {
        s.IB_QBlocks.setTypedValue(QStringLiteral("BLOCKNO"), blank);
        // The whole message must match, with the block number's title "No" in quotes.
        EXPECT_EQ(refusal([&] { s.IB_QBlocks.post(); }), QStringLiteral("\"No\" is a required field"));
        s.IB_QBlocks.cancel();
    }
    // None of the refused saves reached the table; B1 is still stored.
    EXPECT_EQ(value(QStringLiteral("SELECT BLOCKNO FROM TBLBLOCK WHERE BLOCKIND = 1")).toString(), QStringLiteral("B1"));
    // A number with text among its blanks is accepted.
    s.IB_QBlocks.setTypedValue(QStringLiteral("BLOCKNO"), QStringLiteral(" B2 "));
    EXPECT_EQ(refusal([&] { s.IB_QBlocks.post(); }), QString());
}

}  // namespace
}  // namespace quarvo::core
