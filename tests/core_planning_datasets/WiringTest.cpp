/*
 * Tests how TdmLocalStore queries are wired together on a seeded database: details follow masters,
 * work-order lists follow a chosen project, lists keep their filters and order, lookups show and
 * write keys, inserts store constants, and the schedule cursors act on one schedule. The
 * PlanningWiring fixture builds a fresh test::PlanningStore per test and fills it in SetUp, so
 * each test starts from the same rows. Tests usually open a master before what depends on it, move
 * the master with locate, and read the dependent query through column(), which fetches every row
 * first. Writes go through IB_Transaction1 and are committed, then read back in a transaction of
 * their own.
 */
#include "PlanningStore.h"

#include "core/datamodule/planning/ScheduleCursors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace quarvo;

namespace {

// Two projects, two schedules with items, two sales with items, blocks on and off the saw log
// with slab lines, a slip with three blocks, and the pick-list rows they name.
class PlanningWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rows that the tests rely on: project 2 is inactive ('N'). Work orders 11 and 13 belong
        // to project 1 and 12 to project 2. Items 51 and 52 of schedule 41 have ITEMNO 2 and 1, so
        // insertion order differs from item order. Block 82 is off the log (LOGACTIVE 0) and
        // points at area 93, which has no row. Block 83 has no area.
        store.run({
            "INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME, PROJECTACTIVE) VALUES (1, 'P1', 'Harbour', 'Y')",
            "INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME, PROJECTACTIVE) VALUES (2, 'P2', 'Old Mill', 'N')",
            "INSERT INTO TBLWORKORDER (WOIND, LINKTOPROJ, WONO, WODESC) VALUES (11, 1, 'W1', 'Steps')",
            "INSERT INTO TBLWORKORDER (WOIND, LINKTOPROJ, WONO, WODESC) VALUES (12, 2, 'W2', 'Wall')",
            "INSERT INTO TBLWORKORDER (WOIND, LINKTOPROJ, WONO, WODESC) VALUES (13, 1, 'W0', 'Kerbs')",
            "INSERT INTO TBLPRODUCTS (PRODIND, SHORTID, FULLID, BASECOST, PRODUCTSACTIVE) "
            "VALUES (21, 'sill', 'Window sill', 100, 'Y')",
            "INSERT INTO TBLSTOCKTYPE (STOCKTYPEIND, STOCKTYPE) VALUES (94, 'Offcut')",
            "INSERT INTO TBLSTONEDESC (STONEDESCIND, STONEDESC) VALUES (95, 'Granite')",
            "INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEDESC, LINKTOSTOCKTYPE) "
            "VALUES (31, 5001, 250, 95, 94)",
            "INSERT INTO TBLJOBSCHEDULE (JOBIND, LINKTOPROJ, JSNO, JSTITLE, LINKTOSTOCKCODE) "
            "VALUES (41, 1, 'S1', 'Steps', 31)",
            "INSERT INTO TBLJOBSCHEDULE (JOBIND, LINKTOPROJ, JSNO, JSTITLE) VALUES (42, 2, 'S2', 'Wall')",
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, ITEMNO, ITEMID, LINKTOPROD, NOOFITEMS, \"LENGTH\", WIDTH, "
            "HEIGHT) VALUES (51, 41, 2, 'B', 21, 2, 1000, 500, 100)",
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, ITEMNO, ITEMID) VALUES (52, 41, 1, 'A')",
            "INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, ITEMNO, ITEMID) VALUES (53, 42, 1, 'C')",
            "INSERT INTO TBLBYPRODSALES (BPSALESIND, BPSALESNAME, BPTOTAL, BPTRANSPORTATION) "
            "VALUES (61, 'ACME', 100, 20)",
            "INSERT INTO TBLBYPRODSALES (BPSALESIND, BPSALESNAME) VALUES (62, 'ZED')",
            "INSERT INTO TBLBYPRODITEMS (BPITEMIND, LINKTOBPSALE, LINKTOSTOCKCODE, BPITEMLENGTH, BPITEMWIDTH, "
            "BPITEMHEIGHT) VALUES (71, 61, 31, 1000, 1000, 1000)",
            "INSERT INTO TBLBYPRODITEMS (BPITEMIND, LINKTOBPSALE) VALUES (72, 61)",
            "INSERT INTO TBLBYPRODITEMS (BPITEMIND, LINKTOBPSALE) VALUES (73, 62)",
            "INSERT INTO TBLWAREHOUSE (WAREHOUSEIND, WAREHOUSE) VALUES (91, 'Yard')",
            "INSERT INTO TBLAREA (AREAIND, LINKTOWAREHOUSE, AREA) VALUES (92, 91, 'North')",
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, LOGACTIVE, LINKTOAREA) VALUES (81, 'B9', '900', -1, 92)",
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, LOGACTIVE, LINKTOAREA) VALUES (82, 'B1', '100', 0, 93)",
            "INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, LOGACTIVE) VALUES (83, 'B5', '500', -1)",
            "INSERT INTO TBLGSLIST (GSREQIND, GSNO, LINKTOBLOCK, LINKTOPROJ, LINKTOWO) VALUES (101, 2, 81, 1, 11)",
            "INSERT INTO TBLGSLIST (GSREQIND, GSNO, LINKTOBLOCK) VALUES (102, 1, 81)",
            "INSERT INTO TBLGSLIST (GSREQIND, GSNO, LINKTOBLOCK) VALUES (103, 1, 83)",
            "INSERT INTO TBLBLOCKPSRHEAD (BPSRHEADIND, BPSRHEADDESC, BPSRHEADLINKTOPROJ) VALUES (111, 'Move', 1)",
            "INSERT INTO TBLBLOCKPSR (BPSRIND, LINKTOBPSRHEAD, LINKTOBLOCK, LINKTOWO) VALUES (121, 111, 81, 11)",
            "INSERT INTO TBLBLOCKPSR (BPSRIND, LINKTOBPSRHEAD, LINKTOBLOCK) VALUES (122, 111, 82)",
            "INSERT INTO TBLBLOCKPSR (BPSRIND, LINKTOBPSRHEAD, LINKTOBLOCK) VALUES (123, 111, 83)",
            "INSERT INTO TBLREQUESTER (ID, REQUESTER, ISTO) VALUES (901, 'Across the grain', 1)",
            "INSERT INTO TBLGSREQUEST (GSREQIND, JOBNAME) VALUES (141, 'Harbour steps')",
            "INSERT INTO TBLGSREQITEM (GSRITEMIND, LINKTOGSREQ, CUTDIR) VALUES (151, 141, 'Along')",
        });
    }

    // The values of one column over the rows of an open query.
    static QVariantList column(data::LiveQuery& q, const char* name)
    {
        // Fetching everything first makes rowCount cover the whole result rather than only the
        // rows read so far.
        q.fetchAll();
        QVariantList out;
        // The column index is looked up by name once; an unknown name is not checked here.
        const int c = q.columnIndex(QString::fromLatin1(name));
        for (int row = 0; row < q.rowCount(); ++row)
            out << q.value(row, c);
        return out;
    }

    // Returns whether a row with that key was found. The wiring tests expect details and lookups
    // attached to q to follow the row it moves to.
    static bool locate(data::LiveQuery& q, const char* key, int value)
    {
        return q.locate({QString::fromLatin1(key)}, {value});
    }

    // Declared before dm, so store is built first; dm then refers to the store's own member, since
    // members initialise in declaration order.
    test::PlanningStore store;
    core::TdmLocalStore& dm = store.dm;
};

// Each detail lists the rows of its master's current row, in its order, and follows the master.
TEST_F(PlanningWiring, DetailsFollowTheirMasters)
{
    // Gives a master query and its key, two master rows to visit, and the detail with the keys it
    // must list for each, in order.
    struct Case {
        data::LiveQuery core::TdmLocalStore::*master;
        const char* masterKey;
        int first, second;
        data::LiveQuery core::TdmLocalStore::*detail;
        const char* detailKey;
        QVariantList firstRows, secondRows;
    };
    // Examples: schedule 41 lists items 52 then 51, because ITEMNO 1 sorts before 2 although 51
    // was inserted first. Block 81 on the saw log lists slips 102 (GSNO 1) then 101 (GSNO 2). The
    // request case visits 141 twice, so it checks that locating the same row again keeps its
    // items.
    const Case cases[] = {
        {&core::TdmLocalStore::IB_QJSchedule, "JOBIND", 41, 42, &core::TdmLocalStore::IB_QJScheduleItems,
         "JSITEMIND", {52, 51}, {53}},
        {&core::TdmLocalStore::IB_QBPSales, "BPSALESIND", 61, 62, &core::TdmLocalStore::IB_QBPSalesItems,
         "BPITEMIND", {71, 72}, {73}},
        {&core::TdmLocalStore::IB_QBlockSawLog, "BLOCKIND", 81, 83, &core::TdmLocalStore::IB_QGSList, "GSREQIND",
         {102, 101}, {103}},
        {&core::TdmLocalStore::IB_QGSRequest, "GSREQIND", 141, 141, &core::TdmLocalStore::IB_QGSRequestItems,
         "GSRITEMIND", {151}, {151}},
    };
    for (const Case& c : cases) {
        data::LiveQuery& master = dm.*c.master;
        data::LiveQuery& detail = dm.*c.detail;
        SCOPED_TRACE(detail.objectName().toStdString());
        // The master is opened first so the detail has a current master row to filter on.
        master.open();
        detail.open();
        ASSERT_TRUE(locate(master, c.masterKey, c.first));
        // The detail is read right after locate, without reopening it, so the check shows it
        // following the master.
        EXPECT_EQ(column(detail, c.detailKey), c.firstRows);
        ASSERT_TRUE(locate(master, c.masterKey, c.second));
        EXPECT_EQ(column(detail, c.detailKey), c.secondRows);
        detail.close();
        master.close();
    }
}

// The work-order lists of a slab line and of a slip follow the project chosen for a new line or
// slip at once, not only when the row is left and entered again.
TEST_F(PlanningWiring, WorkOrderListsFollowANewlyChosenProject)
{
    struct Case {
        data::LiveQuery core::TdmLocalStore::*master;  // opened first, when given
        data::LiveQuery core::TdmLocalStore::*row;     // the row whose project is chosen
        const char* projectColumn;
        data::LiveQuery core::TdmLocalStore::*orders;
    };
    // IB_QGSList is a detail of the saw log, so the saw log is opened first; the slip header has
    // no master.
    const Case cases[] = {
        {&core::TdmLocalStore::IB_QBlockSawLog, &core::TdmLocalStore::IB_QGSList, "LINKTOPROJ",
         &core::TdmLocalStore::IB_QWorkOrderLookup4},
        {nullptr, &core::TdmLocalStore::IB_QBlockPSRHead, "BPSRHEADLINKTOPROJ", &core::TdmLocalStore::IB_QWorkOrderLookup5},
    };
    for (const Case& c : cases) {
        data::LiveQuery& row = dm.*c.row;
        data::LiveQuery& orders = dm.*c.orders;
        SCOPED_TRACE(orders.objectName().toStdString());
        if (c.master)
            (dm.*c.master).open();
        row.open();
        orders.open();
        // A new row starts with no project, so the work-order list must be empty before one is
        // chosen.
        row.append();
        EXPECT_EQ(column(orders, "WOIND"), QVariantList{});
        // Project 1 must list work orders 11 and 13, and project 2 only 12. Both sides are sorted
        // descending by key, so only which rows are listed is checked.
        for (const auto& [project, expected] : {std::pair{1, QVariantList{13, 11}}, std::pair{2, QVariantList{12}}}) {
            // The value is set on the unposted row with no post and no move, so the list has to
            // refresh from the edit alone.
            row.setValue(QString::fromLatin1(c.projectColumn), project);
            QVariantList listed = column(orders, "WOIND");
            std::sort(listed.begin(), listed.end(), [](const QVariant& a, const QVariant& b) { return a.toInt() > b.toInt(); });
            QVariantList want = expected;
            std::sort(want.begin(), want.end(), [](const QVariant& a, const QVariant& b) { return a.toInt() > b.toInt(); });
            EXPECT_EQ(listed, want) << "project " << project;
        }
        // cancel drops the new row, so nothing reaches the database.
        row.cancel();
        orders.close();
        row.close();
    }
}

// The saw-log lists hold only what is on an open log; the sales come newest first.
TEST_F(PlanningWiring, ListsHoldTheirRowsInTheirOrder)
{
    struct Case {
        data::LiveQuery core::TdmLocalStore::*query;
        const char* column;
        QVariantList rows;
    };
    // Block 82 is dropped because its LOGACTIVE is 0. Block 83 (barcode '500') comes before 81
    // ('900'). Sales and schedules come with the higher key first. IB_QProjectLookup3 drops
    // inactive project 2. The slab saw log is empty with these seed rows.
    const Case cases[] = {
        {&core::TdmLocalStore::IB_QBlockSawLog, "BLOCKIND", {83, 81}},  // by barcode, open log only
        {&core::TdmLocalStore::IB_QBPSales, "BPSALESIND", {62, 61}},
        {&core::TdmLocalStore::IB_QJSchedule, "JOBIND", {42, 41}},
        {&core::TdmLocalStore::IB_QProjectLookup3, "PROJIND", {1}},  // active projects only
        {&core::TdmLocalStore::IB_QProjectLookup, "PROJIND", {1, 2}},
        {&core::TdmLocalStore::IB_QSlabSawLog, "SLABIND", {}},
    };
    for (const Case& c : cases) {
        data::LiveQuery& q = dm.*c.query;
        SCOPED_TRACE(q.objectName().toStdString());
        q.open();
        EXPECT_EQ(column(q, c.column), c.rows);
        q.close();
    }
}

// The slip lines keep the statement's positional order (block number) under the master
// condition, and a block whose area has no warehouse row comes from nowhere.
TEST_F(PlanningWiring, SlipLinesKeepThePositionalOrder)
{
    // The header is opened first so the slip lines carry a master condition in their prepared
    // text.
    dm.IB_QBlockPSRHead.open();
    dm.IB_QBlockPSR.open();
    // preparedSql is the text with the master condition added. It must keep the positional ORDER
    // BY 10 at its end and have a WHERE straight after FROM TBLBLOCKPSR.
    const QString prepared = dm.IB_QBlockPSR.preparedSql();
    EXPECT_TRUE(prepared.endsWith(QLatin1String(" ORDER BY 10"))) << prepared.toStdString();
    EXPECT_TRUE(prepared.contains(QLatin1String("FROM TBLBLOCKPSR WHERE "))) << prepared.toStdString();
    EXPECT_EQ(column(dm.IB_QBlockPSR, "BLOCKNO"), (QVariantList{QStringLiteral("B1"), QStringLiteral("B5"),
                                                                 QStringLiteral("B9")}));
    // Block 81 lies in area 92 of warehouse 91, giving "Yard, North". Block 82's area 93 has no
    // row and block 83 has no area, so both give null.
    EXPECT_EQ(column(dm.IB_QBlockPSR, "BFROM"),
              (QVariantList{QVariant(), QVariant(), QStringLiteral("Yard, North")}));
}

// Text literals holding ':' stay literals: the by-product stock list shows "code type, stone: price".
TEST_F(PlanningWiring, ColonInsideALiteralIsNoParameter)
{
    dm.IB_QBPSales.open();
    dm.IB_QBPSalesItems.open();
    dm.IB_QStockBPSales.open();
    // The seed has one stock code (31), so the list holds exactly one row.
    ASSERT_EQ(dm.IB_QStockBPSales.rowCount(), 1);
    const QString text = dm.IB_QStockBPSales.value(QStringLiteral("BPSTOCKCODE")).toString();
    // The text begins with the stock code, stock type and stone, then ':' and the price; the price
    // itself is not checked.
    EXPECT_TRUE(text.startsWith(QLatin1String("5001 Offcut, Granite: "))) << text.toStdString();
    // Sale 61's first item, 71, links to stock code 31, so the lookup shows the same text for it.
    ASSERT_TRUE(locate(dm.IB_QBPSales, "BPSALESIND", 61));
    EXPECT_EQ(dm.IB_QStockBPSales.lookupDisplayValue(), text);
}

// Lookups show the text for the key the row holds and write their key into it.
TEST_F(PlanningWiring, LookupsShowAndWriteTheirKeys)
{
    dm.IB_QJSchedule.open();
    dm.IB_QJScheduleItems.open();
    dm.IB_QProductTypeLookup2.open();
    dm.IB_QStockCodesLookup3.open();
    ASSERT_TRUE(locate(dm.IB_QJSchedule, "JOBIND", 41));
    // Item 51 links to product 21 ('sill'), and its schedule 41 links to stock code 31.
    ASSERT_TRUE(locate(dm.IB_QJScheduleItems, "JSITEMIND", 51));
    // Shown upper case, 'SILL', although SHORTID is stored as 'sill'.
    EXPECT_EQ(dm.IB_QProductTypeLookup2.lookupDisplayValue(), QVariant(QStringLiteral("SILL")));
    // The display joins number, stone, an empty part and stock type with ", ".
    EXPECT_EQ(dm.IB_QStockCodesLookup3.lookupDisplayValue().toString(), QStringLiteral("5001, Granite, , Offcut"));

    // Slip lines: the block number of the line, the work orders of the slip's project only.
    dm.IB_QBlockPSRHead.open();
    dm.IB_QBlockPSR.open();
    dm.IB_QBlockLookup.open();
    dm.IB_QWorkOrderLookup5.open();
    ASSERT_TRUE(locate(dm.IB_QBlockPSR, "BPSRIND", 121));
    EXPECT_EQ(dm.IB_QBlockLookup.lookupDisplayValue(), QVariant(QStringLiteral("B9")));
    // Only project 1's work orders are listed. 13 comes before 11 because its number W0 sorts
    // before W1.
    EXPECT_EQ(column(dm.IB_QWorkOrderLookup5, "WOIND"), (QVariantList{13, 11}));
    // The display joins work order number and description with " - ".
    EXPECT_EQ(dm.IB_QWorkOrderLookup5.lookupDisplayValue(), QVariant(QStringLiteral("W1 - Steps")));

    // The saw-cut pick list writes the requester's text, not its number.
    dm.IB_QGSRequest.open();
    dm.IB_QGSRequestItems.open();
    dm.IB_QCutDir.open();
    // The requester row is found by its text; it is the seed's one requester, ID 901.
    ASSERT_TRUE(dm.IB_QCutDir.locate({QStringLiteral("REQUESTER")}, {QStringLiteral("Across the grain")}));
    // choose writes the chosen row into the current request item, 151. After post and commit, a
    // separate read must find the text in CUTDIR, not the number 901.
    dm.IB_QCutDir.choose(dm.IB_QCutDir.currentRow());
    dm.IB_QGSRequestItems.post();
    dm.IB_Transaction1.commit();
    EXPECT_EQ(store.stored(QStringLiteral("SELECT CUTDIR FROM TBLGSREQITEM WHERE GSRITEMIND = 151")).toString(),
              QStringLiteral("Across the grain"));
}

// A new row stores the constants of the insert whatever was typed before the first post; a new
// schedule's program-stone flag is stored as typed.
TEST_F(PlanningWiring, InsertConstantsOverrideTypedValues)
{
    struct Case {
        data::LiveQuery core::TdmLocalStore::*query;
        data::LiveQuery core::TdmLocalStore::*master;  // opened first when set
        std::vector<std::pair<const char*, QVariant>> typed;
        const char* check;  // select of the stored values by :key
        QVariantList stored;
    };
    const QString Y = QStringLiteral("Y");
    // Examples: a new schedule typed with JSSTATUS Y stores N and JSVERNO A, but keeps JSPROG Y. A
    // new schedule item stores LINKTOITEM 0 and N flags whatever was typed. A new estimate stores
    // NULL NOTES although 'typed' was set.
    const Case cases[] = {
        {&core::TdmLocalStore::IB_QJSchedule, nullptr, {{"JSNO", QStringLiteral("S9")}, {"JSSTATUS", Y}, {"JSPROG", Y}},
         "SELECT JSSTATUS, JSPROG, JSVERNO FROM TBLJOBSCHEDULE WHERE JOBIND = ?",
         {QStringLiteral("N"), Y, QStringLiteral("A")}},
        {&core::TdmLocalStore::IB_QJScheduleItems, &core::TdmLocalStore::IB_QJSchedule,
         {{"LINKTOITEM", 7}, {"JSITEMCOMP", Y}, {"JSGOUT", Y}, {"PROGRAM", Y}},
         "SELECT LINKTOITEM, JSITEMCOMP, JSGOUT, PROGRAM FROM TBLJSITEM WHERE JSITEMIND = ?",
         {0, QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N")}},
        {&core::TdmLocalStore::IB_QBPSales, nullptr,
         {{"BPSALESNAME", QStringLiteral("NEW")}, {"BPTOTAL", 5}, {"BPGST", 3}, {"BPLOCKSTATE", Y}},
         "SELECT BPTOTAL, BPGST, BPTRANSPORTATION, BPCOSTPERM, BPLOCKSTATE FROM TBLBYPRODSALES WHERE BPSALESIND = ?",
         {0, 0, 0, 0, QStringLiteral("N")}},
        {&core::TdmLocalStore::IB_QGSRequest, nullptr, {{"JOBNAME", QStringLiteral("New")}, {"STATUS", Y}},
         "SELECT STATUS FROM TBLGSREQUEST WHERE GSREQIND = ?", {QStringLiteral("N")}},
        {&core::TdmLocalStore::IB_QEstimates, nullptr,
         {{"JSNO", QStringLiteral("E1")}, {"JSSTATUS", Y}, {"JSSTONECOST", Y}, {"NOTES", QStringLiteral("typed")}},
         "SELECT JSSTATUS, JSSTONECOST, NOTES FROM TBLESTIMATE WHERE JOBIND = ?",
         {QStringLiteral("N"), QStringLiteral("N"), QVariant()}},
    };
    for (const Case& c : cases) {
        data::LiveQuery& q = dm.*c.query;
        SCOPED_TRACE(q.objectName().toStdString());
        if (c.master)
            (dm.*c.master).open();
        q.open();
        // The order is append, type, then post, so the constants have to win at the first post.
        q.append();
        for (const auto& [column, value] : c.typed)
            q.setValue(QString::fromLatin1(column), value);
        q.post();
        // No case types the key, so a non-null key here must come from the post.
        const QVariant key = q.value(q.keyColumns().first());
        ASSERT_FALSE(key.isNull());
        // Committed and read in another transaction, so the check sees stored values, not the
        // query's row buffer.
        dm.IB_Transaction1.commit();
        data::Transaction check(dm.IB_Connection1);
        const QVariantList row = data::selectRow(check, QString::fromLatin1(c.check), {key});
        ASSERT_EQ(row.size(), c.stored.size());
        // Compared as text so 0 and 'N' match however the driver types them; nulls are checked on
        // their own because null and empty both read as empty text.
        for (int i = 0; i < row.size(); ++i) {
            if (c.stored[i].isNull())
                EXPECT_TRUE(row[i].isNull()) << i;
            else
                EXPECT_EQ(row[i].toString(), c.stored[i].toString()) << i;
        }
        q.close();
        if (c.master)
            (dm.*c.master).close();
    }
}

// The schedule cursors mark only the current schedule's items, keeping dates already set.
TEST_F(PlanningWiring, ScheduleCursorsActOnTheCurrentSchedule)
{
    // Item 52 gets a completion date before the cursors run.
    store.run({"UPDATE TBLJSITEM SET JSITEMCOMPDATE = '2001-02-03' WHERE JSITEMIND = 52"});
    dm.IB_QJSchedule.open();
    ASSERT_TRUE(locate(dm.IB_QJSchedule, "JOBIND", 41));
    // Both cursors run with schedule 41 current, and each must return true.
    EXPECT_TRUE(core::planning::executeForCurrentSchedule(dm.IB_CUpdSchedule, dm.IB_QJSchedule));
    EXPECT_TRUE(core::planning::executeForCurrentSchedule(dm.IB_CUpdGoodsOut, dm.IB_QJSchedule));
    dm.IB_Transaction1.commit();
    // Joins the two flag columns so one read gives both, e.g. "YY" for completed and goods out.
    const auto flags = [this](int item) {
        return store.stored(QStringLiteral("SELECT JSITEMCOMP || JSGOUT FROM TBLJSITEM WHERE JSITEMIND = ?"), {item})
            .toString();
    };
    EXPECT_EQ(flags(51), QStringLiteral("YY"));
    EXPECT_EQ(flags(52), QStringLiteral("NY"));  // its completion date was set already
    EXPECT_EQ(flags(53), QStringLiteral("NN"));  // another schedule
    // The date set beforehand must survive the cursors.
    EXPECT_EQ(store.stored(QStringLiteral("SELECT CAST(JSITEMCOMPDATE AS DATE) FROM TBLJSITEM WHERE JSITEMIND = 52"))
                  .toDate(),
              QDate(2001, 2, 3));
}

}  // namespace
