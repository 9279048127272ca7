/*
 * Drives the main window's filter commands, block search controls and column views, then checks
 * the global core flags, the check marks and the rows or columns that the store's live queries
 * show. Most tests call connect() and open() to get a window, switch with openArea, and compare
 * rowsMeeting snapshots taken before and after a command. A snapshot lists, for each row, whether
 * a test lambda holds. So a narrowed list is one with no false entry, and its length can be
 * compared with the number of true entries in the wider list. The filter flags are globals, so
 * cases either switch their filter off again or clear the flags before going on.
 */
#include "MainFixture.h"

#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/filters/ColumnViews.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

#include <functional>

namespace quarvo::workspace {
namespace {

using RowTest = std::function<bool(data::LiveQuery&)>;

// The values of every row of the query (all rows fetched).
QList<bool> rowsMeeting(data::LiveQuery& query, const RowTest& test)
{
    // All rows are fetched first so that rowCount and the loop cover the whole list, not only the
    // part read so far.
    query.fetchAll();
    QList<bool> result;
    // The current row is remembered and restored after the walk, so the caller keeps its position;
    // with no current row (negative) the query is left on the last row walked.
    const int keep = query.currentRow();
    for (int row = 0; row < query.rowCount(); ++row) {
        query.moveTo(row);
        result.append(test(query));
    }
    if (keep >= 0)
        query.moveTo(keep);
    return result;
}

// True when the named column's value, read as a string, equals value exactly; for example text(q,
// "AUDIT", "Y") is false for "N" or an empty value.
bool text(data::LiveQuery& q, const char* column, const char* value)
{
    return q.value(QString::fromLatin1(column)).toString() == QLatin1String(value);
}

// Empty fixture; connect(), open(), shown(), committed(), store_, db_ and window_ all come from
// MainFixture or its bases.
class FiltersTest : public MainFixture {};

// A filter command, the flag it flips, where its check mark shows, the list it narrows and
// what each row of the narrowed list must satisfy. `exact`: the narrowed list holds every row
// of the wider list that satisfies the test (not just some of them).
struct FilterCase {
    const char* command;
    // Points at the global core flag the command toggles, so it can be read after each trigger.
    bool* flag;
    // Area opened with openArea before the command is looked up and triggered.
    int area;
    // Picks the store query that the filter narrows; it returns a reference, so the same query
    // object is inspected before and after the trigger.
    std::function<data::LiveQuery&(core::TdmLocalStore&)> list;
    RowTest keeps;
    bool exact;
};

TEST_F(FiltersTest, EachFilterCommandFlipsItsFlagAndCheckAndNarrowsItsList)
{
    // Both selectors hand back members of the store rather than copies, so the rows seen are the
    // ones the filter acts on.
    const auto blocks = [](core::TdmLocalStore& s) -> data::LiveQuery& { return s.IB_QBlocks; };
    const auto schedules = [](core::TdmLocalStore& s) -> data::LiveQuery& { return s.IB_QJSchedule; };
    // With exact false only the first narrowing check applies: every remaining row must pass, but
    // some rows that pass may still be hidden.
    const FilterCase cases[] = {
        {"FilteronPartial1", &core::FilterPartialBlock, 0, blocks,
         [](data::LiveQuery& q) { return q.value(QStringLiteral("PARTIALVOL")).toInt() == 2; }, true},
        {"FilteronAudit1", &core::FilterAudit, 0, blocks, [](data::LiveQuery& q) { return text(q, "AUDIT", "Y"); },
         true},
        {"FilteronOutstanding1", &core::FilterOutstanding, 0, blocks,
         [](data::LiveQuery& q) { return text(q, "AUDIT", "N") && text(q, "STAGATT", "N"); }, false},
        {"FilterFinalNoTag1", &core::FilterFinalNoTag, 0, blocks,
         [](data::LiveQuery& q) { return text(q, "STAGATT", "N"); }, false},
        {"FilteronStatus1", &core::FilterStatus, 5, schedules,
         [](data::LiveQuery& q) { return text(q, "JSSTATUS", "N"); }, true},
    };
    connect();
    TMain& main = open();
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.command);
        main.openArea(c.area);
        data::LiveQuery& list = c.list(*store_);
        ASSERT_TRUE(list.isOpen());
        // Snapshot before filtering: its size is the unfiltered row count and its true entries are
        // the rows expected to survive an exact filter.
        const QList<bool> wide = rowsMeeting(list, c.keeps);
        QAction* item = main.popupItem(QString::fromLatin1(c.command));
        ASSERT_TRUE(item);

        // The first trigger switches the filter on.
        item->trigger();
        EXPECT_TRUE(*c.flag);
        EXPECT_TRUE(item->isChecked());
        const QList<bool> narrow = rowsMeeting(list, c.keeps);
        // No false entry means every row left passes the case's test.
        EXPECT_FALSE(narrow.contains(false));
        if (c.exact) {
            // For example, a wide snapshot of [true, false, true] requires exactly 2 rows after
            // filtering.
            EXPECT_EQ(narrow.size(), wide.count(true));
        }

        // A second trigger must switch the filter off again and restore the full row count, which
        // also leaves the flag off for the next case.
        item->trigger();
        EXPECT_FALSE(*c.flag);
        EXPECT_FALSE(item->isChecked());
        EXPECT_EQ(rowsMeeting(list, c.keeps).size(), wide.size());
    }
}

TEST_F(FiltersTest, FilterActiveAndWarehouseCommandsNarrowTheBlocks)
{
    connect();
    TMain& main = open();
    main.openArea(0);
    data::LiveQuery& blocks = store_->IB_QBlocks;
    // Freshly opened, the window already hides inactive blocks, so every shown row must be active
    // before acFilter is touched.
    const QList<bool> activeShown = rowsMeeting(blocks, [](data::LiveQuery& q) { return text(q, "BLOCKACTIVE", "Y"); });
    ASSERT_FALSE(activeShown.contains(false));

    // Triggering acFilter here turns FilterActive off, which lets inactive blocks into the list.
    main.action(QStringLiteral("acFilter"))->trigger();
    EXPECT_FALSE(core::FilterActive);
    EXPECT_FALSE(main.action(QStringLiteral("acFilter"))->isChecked());
    const QList<bool> all = rowsMeeting(blocks, [](data::LiveQuery& q) { return text(q, "BLOCKACTIVE", "Y"); });
    EXPECT_TRUE(all.contains(false)) << "the demo's inactive block shows without the filter";
    // The active rows among all rows must match, in number, the rows shown while the filter was
    // on.
    EXPECT_EQ(all.count(true), activeShown.size());

    // The warehouse filter keeps the warehouse of the block current when it is switched on.
    blocks.last();
    // Moving to the last block must already update core::LinktoWarehouse, before the warehouse
    // filter is switched on.
    const int warehouse = blocks.value(QStringLiteral("LINKTOWAREHOUSE")).toInt();
    EXPECT_EQ(core::LinktoWarehouse, warehouse);
    const auto inWarehouse = [warehouse](data::LiveQuery& q) {
        return q.value(QStringLiteral("LINKTOWAREHOUSE")).toInt() == warehouse;
    };
    const QList<bool> wide = rowsMeeting(blocks, inWarehouse);
    // Without a second warehouse the filter could hide nothing and the narrowing check below would
    // prove nothing.
    ASSERT_TRUE(wide.contains(false)) << "the demo keeps blocks in more than one warehouse";
    main.action(QStringLiteral("acFilterWarehouse"))->trigger();
    EXPECT_TRUE(core::FilterWarehouse);
    EXPECT_TRUE(main.action(QStringLiteral("acFilterWarehouse"))->isChecked());
    const QList<bool> narrow = rowsMeeting(blocks, inWarehouse);
    EXPECT_FALSE(narrow.contains(false));
    // Exact narrowing: every block of that warehouse stays and every other block is hidden.
    EXPECT_EQ(narrow.size(), wide.count(true));
}

TEST_F(FiltersTest, FilterOnProjectKeepsTheSchedulesOfTheCurrentProject)
{
    connect();
    TMain& main = open();
    main.openArea(5);
    // Opening the project query gives a current project whose PROJIND the project filter is
    // expected to match.
    store_->IB_QProject.open();
    const QVariant project = store_->IB_QProject.value(QStringLiteral("PROJIND"));
    main.popupItem(QStringLiteral("FilteronProject1"))->trigger();
    EXPECT_TRUE(core::FilterProject);
    EXPECT_TRUE(main.popupItem(QStringLiteral("FilteronProject1"))->isChecked());
    const QList<bool> shown = rowsMeeting(store_->IB_QJSchedule, [&](data::LiveQuery& q) {
        return q.value(QStringLiteral("LINKTOPROJ")) == project;
    });
    EXPECT_FALSE(shown.contains(false));
    // The expected count comes from committed data and counts only active schedules, so the filter
    // must also leave out inactive ones of that project.
    EXPECT_EQ(shown.size(), committed(QStringLiteral("SELECT COUNT(*) FROM TBLJOBSCHEDULE WHERE LINKTOPROJ=? AND "
                                                     "JOBSCHEDULEACTIVE='Y'"), {project}).toInt());
}

TEST_F(FiltersTest, BlockFiltersExcludeOneAnother)
{
    // Items chosen in turn -> the one block filter left on ("" = none).
    const struct {
        QStringList chosen;
        QString on;
    } cases[] = {
        {{"FilteronAudit1", "FilteronPartial1"}, "FilteronPartial1"},
        {{"FilteronPartial1", "FilteronPartial1"}, ""},
        {{"FilteronOutstanding1", "FilterFinalNoTag1", "FilteronAudit1"}, "FilteronAudit1"},
        {{"FilterFinalNoTag1"}, "FilterFinalNoTag1"},
    };
    // items and flags are parallel lists: flags[i] is the global toggled by items[i].
    const QStringList items{"FilteronPartial1", "FilteronAudit1", "FilteronOutstanding1", "FilterFinalNoTag1"};
    bool* flags[] = {&core::FilterPartialBlock, &core::FilterAudit, &core::FilterOutstanding, &core::FilterFinalNoTag};
    connect();
    TMain& main = open();
    main.openArea(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.join(u',').toStdString());
        // All four flags are cleared and the check marks resynced before each case, so one case's
        // state cannot leak into the next.
        for (bool* flag : flags)
            *flag = false;
        main.updateBlockFilterChecks();
        for (const QString& item : c.chosen)
            main.popupItem(item)->trigger();
        for (int i = 0; i < items.size(); ++i) {
            // For example, Audit then Partial leaves only Partial on, and Partial chosen twice
            // leaves every flag and check mark off.
            EXPECT_EQ(*flags[i], items[i] == c.on) << items[i].toStdString();
            EXPECT_EQ(main.popupItem(items[i])->isChecked(), items[i] == c.on) << items[i].toStdString();
        }
    }
}

TEST_F(FiltersTest, CheckMarksFollowTheStoredFlagsFromTheFirstShowing)
{
    // The flags are set before the window exists, so the check marks must come from the stored
    // flags and not from a toggle.
    core::FilterWarehouse = true;
    core::FilterActive = false;
    core::BlockSearchMode = true;
    connect();
    TMain& main = open();
    main.show();
    EXPECT_TRUE(main.action(QStringLiteral("acFilterWarehouse"))->isChecked());
    EXPECT_FALSE(main.action(QStringLiteral("acFilter"))->isChecked());
    EXPECT_TRUE(main.cbBlockSearchMode->isChecked());
    // BitBtn3 is enabled together with block search mode.
    EXPECT_TRUE(main.BitBtn3->isEnabled());
    for (const char* item : {"FilteronAudit1", "FilteronOutstanding1", "FilterFinalNoTag1"})
        EXPECT_FALSE(main.popupItem(QString::fromLatin1(item))->isChecked()) << item;
}

TEST_F(FiltersTest, BlockSearchNarrowsOnSearchAndWidensWhenTheBoxIsCleared)
{
    connect();
    TMain& main = open();
    main.show();
    main.openArea(0);
    data::LiveQuery& blocks = store_->IB_QBlocks;
    data::LiveQuery& descriptions = store_->IB_QSearchStoneDesc;
    ASSERT_TRUE(descriptions.isOpen());
    descriptions.fetchAll();
    ASSERT_GE(descriptions.rowCount(), 2);
    // Row 1 is used as the chosen description, which is why at least two rows are required.
    descriptions.moveTo(1);
    // The description at the search query's current row is what the search button is expected to
    // filter blocks by.
    const QVariant chosen = descriptions.value(QStringLiteral("STONEDESCIND"));
    const auto ofChosen = [&](data::LiveQuery& q) { return q.value(QStringLiteral("STONEDESCIND")) == chosen; };
    const QList<bool> wide = rowsMeeting(blocks, ofChosen);
    ASSERT_TRUE(wide.contains(false));
    // The search button stays disabled while block search mode is off.
    EXPECT_FALSE(main.BitBtn3->isEnabled());

    main.cbBlockSearchMode->click();
    EXPECT_TRUE(core::BlockSearchMode);
    EXPECT_TRUE(main.BitBtn3->isEnabled());
    EXPECT_EQ(rowsMeeting(blocks, ofChosen), wide) << "ticking the box alone does not search";

    // Only the button click applies the search.
    main.BitBtn3->click();
    const QList<bool> narrow = rowsMeeting(blocks, ofChosen);
    EXPECT_FALSE(narrow.contains(false));
    EXPECT_EQ(narrow.size(), wide.count(true));

    // Unticking the box disables the button and drops the search, restoring the full list.
    main.cbBlockSearchMode->click();
    EXPECT_FALSE(core::BlockSearchMode);
    EXPECT_FALSE(main.BitBtn3->isEnabled());
    EXPECT_EQ(rowsMeeting(blocks, ofChosen).size(), wide.size());
}

TEST_F(FiltersTest, RefreshRereadsTheWarehouses)
{
    connect();
    TMain& main = open();
    main.openArea(1);
    data::LiveQuery& warehouses = store_->IB_QWarehouse;
    ASSERT_TRUE(warehouses.isOpen());
    warehouses.fetchAll();
    const int before = warehouses.rowCount();
    {
        // A second connection inserts and commits a warehouse outside the window's own connection,
        // so only a reread can show the new row.
        auto other = db_.connect();
        data::Transaction write(*other);
        data::execute(write, QStringLiteral("INSERT INTO TBLWAREHOUSE (WAREHOUSE) VALUES (?)"), {QStringLiteral("Annex")});
        write.commit();
    }
    // Refresh1 must reread the warehouses; the row count grows by exactly the one inserted row.
    main.popupItem(QStringLiteral("Refresh1"))->trigger();
    warehouses.fetchAll();
    EXPECT_EQ(warehouses.rowCount(), before + 1);
}

// ------------------------------------------------------------------------------ column views

QStringList shownColumns(dataui::TvornGrid& grid)
{
    // Names of the columns that are not hidden, in model order; callers sort both lists before
    // comparing.
    QStringList shown;
    for (int c = 0; c < grid.liveModel()->columnCount(); ++c)
        if (!grid.isColumnHidden(c))
            shown << grid.liveModel()->columnName(c);
    return shown;
}

// One column view: the popup item that runs it, which grid and stored setting it uses, the value
// it stores and the columns it leaves visible.
struct ViewCase {
    const char* view;
    int area;
    // True selects vornGrid9 and core::LastEstimate; false selects vornGrid13 and
    // core::LastSchedule.
    bool estimate;
    int setting;
    QStringList shown;
};

// Expected visible columns for each view; their order is ignored because both sides are sorted.
const ViewCase kViews[] = {
    {"ViewComments1", 3, true, 0,
     {"ITEMNO", "ITEMID", "NOOFITEMS", "LENGTH", "WIDTH", "HEIGHT", "VOLUME", "LUPRODTYPE", "COMMENT"}},
    {"ViewCosting1", 3, true, 1,
     {"ITEMNO", "ITEMID", "NOOFITEMS", "LENGTH", "WIDTH", "HEIGHT", "VOLUME", "CALPROCCOST", "ITEMCOST",
      "CALSTONECOST", "STONECOST", "TOTALCOST"}},
    {"ViewSchedComments", 5, false, 0,
     {"ITEMNO", "ITEMID", "LUPRODTYPE", "NOOFITEMS", "LENGTH", "WIDTH", "HEIGHT", "COMMENT", "TEMPLATE",
      "LUWORKORDER"}},
    {"ViewSchedCosting", 5, false, 1,
     {"ITEMNO", "ITEMID", "NOOFITEMS", "LENGTH", "WIDTH", "HEIGHT", "LUWORKORDER", "CALPROCCOST", "ITEMCOST",
      "CALSTONECOST", "STONECOST", "TOTALCOST"}},
    {"ViewGoodsOutward1", 5, false, 2,
     {"ITEMNO", "ITEMID", "LUPRODTYPE", "NOOFITEMS", "BCOUNT", "LENGTH", "WIDTH", "HEIGHT", "LUWORKORDER",
      "JSITEMCOMPDATE", "JSDOUT"}},
};

TEST_F(FiltersTest, ColumnViewsShowTheirColumnsAndStoreTheirChoice)
{
    connect();
    TMain& main = open();
    for (const ViewCase& c : kViews) {
        SCOPED_TRACE(c.view);
        main.openArea(c.area);
        dataui::TvornGrid& grid = *(c.estimate ? main.vornGrid9 : main.vornGrid13);
        int& setting = c.estimate ? core::LastEstimate : core::LastSchedule;
        // -1 is not a value any of these views stores, so the assertion proves the trigger wrote
        // the setting.
        setting = -1;
        main.popupItem(QString::fromLatin1(c.view))->trigger();
        EXPECT_EQ(setting, c.setting);
        ASSERT_TRUE(grid.query() && grid.query()->isOpen());
        QStringList shown = shownColumns(grid), expected = c.shown;
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(FiltersTest, ViewButtonsRunTheirViews)
{
    const struct {
        const char* button;
        bool estimate;
        int setting;
    } cases[] = {{"BitBtn5", true, 0}, {"BitBtn4", true, 1}, {"BitBtn8", false, 0}, {"BitBtn9", false, 1}};
    connect();
    TMain& main = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        int& setting = c.estimate ? core::LastEstimate : core::LastSchedule;
        setting = -1;
        // The button is found by object name; a click must store the given setting in the same
        // global the popup views use.
        main.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(setting, c.setting);
    }
}

TEST_F(FiltersTest, StoredViewsApplyWhenTheWindowIsFirstShown)
{
    for (const ViewCase& c : kViews) {
        SCOPED_TRACE(c.view);
        (c.estimate ? core::LastEstimate : core::LastSchedule) = c.setting;
        connect();
        TMain& main = open();
        main.show();
        main.openArea(c.area);
        QStringList shown = shownColumns(*(c.estimate ? main.vornGrid9 : main.vornGrid13)), expected = c.shown;
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
        // The window and store are dropped after each case so that the next connect() and open()
        // build new ones, which read the new setting.
        window_.reset();
        store_.reset();
    }
}

}  // namespace
}  // namespace quarvo::workspace
