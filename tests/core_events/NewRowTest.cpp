#include "EventsStore.h"

#include "platform/data/DbError.h"
#include "platform/ui/Asker.h"

namespace quarvo::core {
namespace {

using data::LiveQuery;

struct NumberCase {
    const char* name;
    LiveQuery TdmLocalStore::*master;
    LiveQuery TdmLocalStore::*detail;
    const char* keyColumn;
    int key;
    const char* numberColumn;
    int expected;
};

// A new detail row takes the next number after the highest in use for its master: the rows
// held, the rows stored and, for saw-log lines, the slabs or billets the block or slab already
// gave. A row cancelled gives its number back; a row posted keeps it.
TEST_F(EventsStore, NewDetailRowsAreNumbered)
{
    const NumberCase cases[] = {
        {"estimate with items 1, 2 and 4", &TdmLocalStore::IB_QEstimates, &TdmLocalStore::IB_QEstimateItems, "JOBIND",
         1, "ITEMNO", 5},
        {"schedule with one item", &TdmLocalStore::IB_QJSchedule, &TdmLocalStore::IB_QJScheduleItems, "JOBIND", 2,
         "ITEMNO", 2},
        {"product with three lines", &TdmLocalStore::IB_QProducts, &TdmLocalStore::IB_QProdItems, "PRODIND", 1,
         "SMALLPRODIND", 4},
        {"block with slab 12 and lines 13 to 15", &TdmLocalStore::IB_QBlockSawLog, &TdmLocalStore::IB_QGSList,
         "BLOCKIND", 1, "GSNO", 16},
        {"block without slabs or lines", &TdmLocalStore::IB_QBlockSawLog, &TdmLocalStore::IB_QGSList, "BLOCKIND", 2,
         "GSNO", 1},
        {"slab with billet 5 and lines 6 and 7", &TdmLocalStore::IB_QSlabSawLog, &TdmLocalStore::IB_QBSList,
         "SLABIND", 31, "BSNO", 8},
        {"slab without billets or lines", &TdmLocalStore::IB_QSlabSawLog, &TdmLocalStore::IB_QBSList, "SLABIND", 32,
         "BSNO", 1},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        LiveQuery& master = dm.*c.master;
        LiveQuery& detail = dm.*c.detail;
        const QString number = QString::fromLatin1(c.numberColumn);
        openPair(master, detail);
        ASSERT_TRUE(master.locate({QString::fromLatin1(c.keyColumn)}, {c.key}));
        detail.append();
        EXPECT_EQ(detail.value(number).toInt(), c.expected);
        detail.cancel();
        detail.append();
        EXPECT_EQ(detail.value(number).toInt(), c.expected);
        detail.post();
        detail.append();
        EXPECT_EQ(detail.value(number).toInt(), c.expected + 1);
        detail.cancel();
        dm.IB_Transaction1.rollback();
        master.close();
        detail.close();
    }
}

// After a deletion and a re-read the next item takes the number after the highest left, not
// the count of the items: schedule 1's items 1, 2 and 3 became 1 and 3.
TEST_F(EventsStore, NumberingAfterDeletionTakesTheNextFreeNumber)
{
    run({"DELETE FROM TBLJSITEM WHERE JSITEMIND = 12"});
    openPair(dm.IB_QJSchedule, dm.IB_QJScheduleItems);
    ASSERT_TRUE(dm.IB_QJSchedule.locate({QStringLiteral("JOBIND")}, {1}));
    dm.IB_QJScheduleItems.append();
    EXPECT_EQ(dm.IB_QJScheduleItems.value(QStringLiteral("ITEMNO")).toInt(), 4);
}

// A number typed over another row's, or over a slab or billet made before, is refused naming
// what has it; nothing is stored. A number the program gave that another user saved meanwhile
// moves on to the next free one instead.
TEST_F(EventsStore, ARepeatedNumberIsRefusedOrMovesOn)
{
    struct Case {
        LiveQuery TdmLocalStore::*master;
        LiveQuery TdmLocalStore::*detail;
        const char* masterKey;
        int masterKeyValue;
        const char* rowKey;
        int rowKeyValue;
        const char* table;
        const char* numberColumn;
        int typed;
        QString refusal;
    };
    const Case cases[] = {
        {&TdmLocalStore::IB_QEstimates, &TdmLocalStore::IB_QEstimateItems, "JOBIND", 1, "JSITEMIND", 11, "TBLESTITEM",
         "ITEMNO", 4, "Item number 4 is taken by another item of this estimate. Give this item another number."},
        {&TdmLocalStore::IB_QProducts, &TdmLocalStore::IB_QProdItems, "PRODIND", 1, "PRODITEMIND", 1,
         "TBLPRODUCTITEMS", "SMALLPRODIND", 2,
         "Cost line number 2 is taken by another cost line of this product. Give this cost line another number."},
        {&TdmLocalStore::IB_QBlockSawLog, &TdmLocalStore::IB_QGSList, "BLOCKIND", 1, "GSREQIND", 3, "TBLGSLIST", "GSNO",
         12,
         "Slab line number 12 is taken by slab BLK1-12, made from this block before. Give this slab line another "
         "number."},
        {&TdmLocalStore::IB_QSlabSawLog, &TdmLocalStore::IB_QBSList, "SLABIND", 31, "BSREQIND", 2, "TBLBSLIST", "BSNO",
         5,
         "Billet line number 5 is taken by billet BLK1-12-5, made from this slab before. Give this billet line another "
         "number."},
    };
    for (const Case& c : cases) {
        LiveQuery& master = dm.*c.master;
        LiveQuery& detail = dm.*c.detail;
        SCOPED_TRACE(detail.name().toStdString());
        const QString number = QString::fromLatin1(c.numberColumn);
        openPair(master, detail);
        ASSERT_TRUE(master.locate({QString::fromLatin1(c.masterKey)}, {c.masterKeyValue}));
        ASSERT_TRUE(detail.locate({QString::fromLatin1(c.rowKey)}, {c.rowKeyValue}));
        const int before = detail.value(number).toInt();
        detail.setValue(number, c.typed);
        try {
            detail.post();
            ADD_FAILURE() << "the repeated number was posted";
        } catch (const data::DbError& e) {
            EXPECT_TRUE(e.isRefusal());
            EXPECT_EQ(e.text(), c.refusal);
        }
        detail.cancel();
        EXPECT_EQ(stored(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(number, QString::fromLatin1(c.table), QString::fromLatin1(c.rowKey)),
                         {c.rowKeyValue})
                      .toInt(),
                  before);
        master.close();
        detail.close();
    }

    // Block 2 has no line: a new line is given 1; another user saves a line 1 of block 2 before
    // this one is posted; the new line is stored as 2.
    openPair(dm.IB_QBlockSawLog, dm.IB_QGSList);
    ASSERT_TRUE(dm.IB_QBlockSawLog.locate({QStringLiteral("BLOCKIND")}, {2}));
    dm.IB_QGSList.append();
    ASSERT_EQ(dm.IB_QGSList.value(QStringLiteral("GSNO")).toInt(), 1);
    run({"INSERT INTO TBLGSLIST (GSREQIND, GSNO, LINKTOBLOCK) VALUES (500, 1, 2)"});
    dm.IB_QGSList.post();
    EXPECT_EQ(dm.IB_QGSList.value(QStringLiteral("GSNO")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("SELECT LIST(GSNO) FROM (SELECT GSNO FROM TBLGSLIST WHERE LINKTOBLOCK = 2 ORDER BY GSNO)"))
                  .toString(),
              QStringLiteral("1,2"));
}

// A new estimate or product numbers its first detail row 1, whatever the previous master had.
TEST_F(EventsStore, NewMasterNumbersFromOne)
{
    const struct {
        LiveQuery TdmLocalStore::*master;
        LiveQuery TdmLocalStore::*detail;
        const char* numberColumn;
    } cases[] = {
        {&TdmLocalStore::IB_QEstimates, &TdmLocalStore::IB_QEstimateItems, "ITEMNO"},
        {&TdmLocalStore::IB_QProducts, &TdmLocalStore::IB_QProdItems, "SMALLPRODIND"},
    };
    for (const auto& c : cases) {
        LiveQuery& master = dm.*c.master;
        LiveQuery& detail = dm.*c.detail;
        openPair(master, detail);
        master.append();
        detail.append();
        EXPECT_EQ(detail.value(QString::fromLatin1(c.numberColumn)).toInt(), 1) << master.name().toStdString();
        detail.cancel();
        master.cancel();
        master.close();
        detail.close();
    }
}

// New rows start with their defaults.
TEST_F(EventsStore, NewRowDefaults)
{
    struct Case {
        LiveQuery TdmLocalStore::*query;
        QList<QPair<const char*, const char*>> values;
    };
    const Case cases[] = {
        {&TdmLocalStore::IB_QProject,
         {{"PROJTYPE", "Y"}, {"PROJGROUPTYPE", "N"}, {"PROJPROG", "N"}, {"PROJECTACTIVE", "Y"}}},
        {&TdmLocalStore::IB_QEstimateItems, {{"JSITEMCOMP", "N"}}},
        {&TdmLocalStore::IB_QJScheduleItems, {{"JSGOUT", "N"}, {"JSITEMCOMP", "N"}, {"PROGRAM", "N"}}},
        {&TdmLocalStore::IB_QBPSales, {{"BPLOCKSTATE", "N"}}},
        {&TdmLocalStore::IB_QBlockPSRHead, {{"BPSRHEADSTATUS", "N"}, {"BLOCKPSRHEADACTIVE", "Y"}}},
    };
    for (const Case& c : cases) {
        LiveQuery& q = dm.*c.query;
        q.open();
        q.append();
        for (const auto& v : c.values)
            EXPECT_EQ(q.value(QString::fromLatin1(v.first)).toString(), QString::fromLatin1(v.second))
                << q.name().toStdString() << " " << v.first;
        q.cancel();
        q.close();
    }
    dm.IB_QBlockPSRHead.open();
    dm.IB_QBlockPSRHead.append();
    EXPECT_EQ(dm.IB_QBlockPSRHead.value(QStringLiteral("BPSRHEADDATE")).toDate(), QDate::currentDate());
    dm.IB_QGSRequestItems.open();
    dm.IB_QGSRequestItems.append();
    EXPECT_LE(qAbs(dm.IB_QGSRequestItems.value(QStringLiteral("DATE")).toDateTime().secsTo(QDateTime::currentDateTime())), 5);
}

// A locked sale takes no new items: the insert is abandoned before a row appears and nothing is
// shown; an open sale's new items start unpriced by area and without processing.
TEST_F(EventsStore, LockedSaleRefusesNewItemsSilently)
{
    ui::ScriptedAsker asker;
    openPair(dm.IB_QBPSales, dm.IB_QBPSalesItems);
    ASSERT_TRUE(dm.IB_QBPSales.locate({QStringLiteral("BPSALESIND")}, {2}));
    const int rows = dm.IB_QBPSalesItems.rowCount();
    EXPECT_THROW(dm.IB_QBPSalesItems.append(), data::AbortError);
    EXPECT_EQ(dm.IB_QBPSalesItems.rowCount(), rows);
    EXPECT_EQ(dm.IB_QBPSalesItems.state(), data::DatasetState::Browse);
    EXPECT_TRUE(asker.shown().isEmpty());

    ASSERT_TRUE(dm.IB_QBPSales.locate({QStringLiteral("BPSALESIND")}, {1}));
    dm.IB_QBPSalesItems.append();
    EXPECT_EQ(dm.IB_QBPSalesItems.state(), data::DatasetState::Insert);
    EXPECT_EQ(dm.IB_QBPSalesItems.value(QStringLiteral("BPITEMPAL")).toString(), QStringLiteral("N"));
    EXPECT_EQ(dm.IB_QBPSalesItems.value(QStringLiteral("BPINCPROC")).toString(), QStringLiteral("N"));
}

// The sale item's calculated columns as read, and following an edit before it is posted.
TEST_F(EventsStore, SaleItemCostsAreCalculatedAndFollowEdits)
{
    openPair(dm.IB_QBPSales, dm.IB_QBPSalesItems);
    ASSERT_TRUE(dm.IB_QBPSales.locate({QStringLiteral("BPSALESIND")}, {1}));
    LiveQuery& items = dm.IB_QBPSalesItems;
    struct Case { int key; double sqMetre, procCost, total; };
    const Case cases[] = {{101, 0.70, 0, 70}, {102, 0, 0, 10}, {103, 0, 20, 75}};
    for (const Case& c : cases) {
        ASSERT_TRUE(items.locate({QStringLiteral("BPITEMIND")}, {c.key}));
        EXPECT_NEAR(items.value(QStringLiteral("SQMETRE")).toDouble(), c.sqMetre, 1e-9) << c.key;
        EXPECT_NEAR(items.value(QStringLiteral("PROCCOST")).toDouble(), c.procCost, 1e-9) << c.key;
        EXPECT_NEAR(items.value(QStringLiteral("TOTALCOST")).toDouble(), c.total, 1e-9) << c.key;
    }
    // Dropping the adjusted cost prices the item from its volume again: 0.01 m3 at 1000, plus 20.
    items.setValue(QStringLiteral("BPITEMCOST"), 0);
    EXPECT_NEAR(items.value(QStringLiteral("TOTALCOST")).toDouble(), 30, 1e-9);
}


// Item costs follow the values they read from the master's current row at once (the stone flag
// of an estimate or schedule, the sale's processing rate): typed, cancelled and posted, the
// item staying where it was.
TEST_F(EventsStore, ItemCostsFollowTheirMasterAtOnce)
{
    struct Case {
        LiveQuery TdmLocalStore::*master;
        LiveQuery TdmLocalStore::*items;
        const char* masterKey;
        int masterKeyValue;
        const char* itemKey;
        int itemKeyValue;
        const char* masterColumn;
        QVariant newValue;
        const char* itemColumn;
        double before, after;
    };
    const Case cases[] = {
        // Adjusted labour 40 plus standard material 5, or adjusted 7 plus 3; without the stone
        // the labour alone.
        {&TdmLocalStore::IB_QEstimates, &TdmLocalStore::IB_QEstimateItems, "JOBIND", 1, "JSITEMIND", 12,
         "JSSTONECOST", QStringLiteral("N"), "TOTALCOST", 45, 40},
        {&TdmLocalStore::IB_QJSchedule, &TdmLocalStore::IB_QJScheduleItems, "JOBIND", 1, "JSITEMIND", 13,
         "JSSTONECOST", QStringLiteral("N"), "TOTALCOST", 10, 7},
        // Adjusted 55 plus 2 m of processing at 10, then at 20 a metre.
        {&TdmLocalStore::IB_QBPSales, &TdmLocalStore::IB_QBPSalesItems, "BPSALESIND", 1, "BPITEMIND", 103,
         "BPCOSTPERM", 20, "TOTALCOST", 75, 95},
        {&TdmLocalStore::IB_QBPSales, &TdmLocalStore::IB_QBPSalesItems, "BPSALESIND", 1, "BPITEMIND", 103,
         "BPCOSTPERM", 20, "PROCCOST", 20, 40},
    };
    for (const Case& c : cases) {
        LiveQuery& master = dm.*c.master;
        LiveQuery& items = dm.*c.items;
        SCOPED_TRACE(master.name().toStdString() + " " + c.itemColumn);
        const QString itemKey = QString::fromLatin1(c.itemKey);
        const QString column = QString::fromLatin1(c.itemColumn);
        openPair(master, items);
        ASSERT_TRUE(master.locate({QString::fromLatin1(c.masterKey)}, {c.masterKeyValue}));
        ASSERT_TRUE(items.locate({itemKey}, {c.itemKeyValue}));
        ASSERT_GT(items.currentRow(), 0) << "the item is not the first row";
        EXPECT_DOUBLE_EQ(items.value(column).toDouble(), c.before);

        master.setValue(QString::fromLatin1(c.masterColumn), c.newValue);
        EXPECT_EQ(items.value(itemKey).toInt(), c.itemKeyValue);
        EXPECT_DOUBLE_EQ(items.value(column).toDouble(), c.after) << "typed";
        master.cancel();
        EXPECT_DOUBLE_EQ(items.value(column).toDouble(), c.before) << "cancelled";
        master.setValue(QString::fromLatin1(c.masterColumn), c.newValue);
        master.post();
        EXPECT_EQ(items.value(itemKey).toInt(), c.itemKeyValue);
        EXPECT_DOUBLE_EQ(items.value(column).toDouble(), c.after) << "posted";

        dm.IB_Transaction1.rollback();
        master.close();
        items.close();
    }
}

}  // namespace
}  // namespace quarvo::core
