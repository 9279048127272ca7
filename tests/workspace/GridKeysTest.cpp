/*
 * Tests grid key and mouse handling in two layers: the pure functions enterCommand and
 * mouseUpEffect are checked against tables, then GridKeysWindowTest sends real key presses and
 * mouse clicks through QTest to the main window's grids. The window tests check that focusing a
 * grid selects its column, and that Enter runs the grid's EnterCommands callback without moving
 * the row. They also check that Ctrl clicks mark rows and set BMultiSelected, and that Select All
 * flips its caption and BAllSelected. The block search box's background changes while it has
 * focus.
 */
#include "MainFixture.h"

#include "platform/data/LiveQuery.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/gridkeys/GridKeys.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest/QTest>

namespace quarvo::workspace {
namespace {

// Only Return and Enter map to a command, and only for the grids listed with one; Tab and Down
// give None, and so do vornGrid12 and vornGrid18.
TEST(GridKeys, EnterRunsTheGridsCommandOnlyForEnter)
{
    struct Case {
        const char* grid;
        int key;
        EnterCommand command;
    };
    const Case cases[] = {
        {"vornGrid9", Qt::Key_Return, EnterCommand::RecalcEstimateItems},
        {"vornGrid13", Qt::Key_Enter, EnterCommand::RecalcScheduleItems},
        {"vornGrid11", Qt::Key_Return, EnterCommand::RecalcSaleTotal},
        {"vornGrid20", Qt::Key_Return, EnterCommand::RecalcProductItems},
        {"vornGrid10", Qt::Key_Enter, EnterCommand::SaveEdits},
        {"vornGrid10", Qt::Key_Tab, EnterCommand::None},
        {"vornGrid11", Qt::Key_Down, EnterCommand::None},
        {"vornGrid12", Qt::Key_Return, EnterCommand::None},
        {"vornGrid18", Qt::Key_Return, EnterCommand::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(enterCommand(QString::fromLatin1(c.grid), c.key), c.command) << c.grid << " " << c.key;
}

TEST(GridKeys, MouseReleaseClearsOrKeepsTheRowMarks)
{
    constexpr auto Shift = Qt::ShiftModifier;
    constexpr auto Ctrl = Qt::ControlModifier;
    struct Case {
        const char* name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool currentSelected;
        bool belowTitles;
        MouseUpEffect effect;
    };
    // Ctrl or Shift always marks, even on the titles. Without them, a release on the titles or on
    // a marked current row leaves the marks alone, and any other left or right release clears
    // them. The middle button does nothing, and Alt counts as no modifier.
    const Case cases[] = {
        {"plain left on an unmarked row", Qt::LeftButton, {}, false, true, MouseUpEffect::ClearSelection},
        {"plain right on an unmarked row", Qt::RightButton, {}, false, true, MouseUpEffect::ClearSelection},
        {"plain click on a marked current row", Qt::LeftButton, {}, true, true, MouseUpEffect::None},
        {"plain right click on a marked row", Qt::RightButton, {}, true, true, MouseUpEffect::None},
        {"plain click on the titles", Qt::LeftButton, {}, false, false, MouseUpEffect::None},
        {"ctrl click", Qt::LeftButton, Ctrl, false, true, MouseUpEffect::MarkMultiSelected},
        {"shift right click", Qt::RightButton, Shift, true, true, MouseUpEffect::MarkMultiSelected},
        {"ctrl on the titles", Qt::LeftButton, Ctrl, false, false, MouseUpEffect::MarkMultiSelected},
        {"middle button", Qt::MiddleButton, {}, false, true, MouseUpEffect::None},
        {"alt is not a marking key", Qt::LeftButton, Qt::AltModifier, false, true, MouseUpEffect::ClearSelection},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mouseUpEffect(c.button, c.modifiers, c.currentSelected, c.belowTitles), c.effect) << c.name;
}

class GridKeysWindowTest : public MainFixture {
protected:
    // Centre of a row's first cell in viewport coordinates, as visualRect returns them, so it can
    // be passed to clicks on the viewport.
    static QPoint rowPos(dataui::TvornGrid* grid, int row)
    {
        return grid->visualRect(grid->liveModel()->index(row, 0)).center();
    }
};

TEST_F(GridKeysWindowTest, EnteringAGridMakesItsColumnCurrent)
{
    struct Case {
        int area;
        const char* grid;
        const char* column;
    };
    const Case cases[] = {
        {0, "vornGrid17", "COMMENT"},     {0, "vornGrid15", "UNITNAME"}, {0, "vornGrid19", "COMMENT"},
        {0, "vornGrid16", "COMMENT"},     {0, "vornGrid14", "COMMENT"},  {1, "vornGrid4", "STOCKCODENO"},
        {4, "vornGrid11", "BPITEMTYPE"},
    };
    TMain& main = shown(0);
    // vornGrid19's scroll bar reports its value only on release, while vornGrid18's tracks the
    // drag.
    EXPECT_FALSE(main.vornGrid19->verticalScrollBar()->hasTracking());
    EXPECT_TRUE(main.vornGrid18->verticalScrollBar()->hasTracking());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        main.openArea(c.area);
        auto* grid = main.findChild<dataui::TvornGrid*>(QString::fromLatin1(c.grid));
        ASSERT_NE(grid, nullptr);
        // An empty grid has no current cell to check, so it is skipped.
        if (grid->query()->rowCount() == 0)
            continue;  // nothing to stand on
        // Processing events after the focus change lets the grid's focus-in handling run before
        // the checks.
        grid->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(grid->currentRowHighlight());
        EXPECT_EQ(grid->liveModel()->columnName(grid->currentIndex().column()), QString::fromLatin1(c.column));
    }
}

TEST_F(GridKeysWindowTest, EnterRunsItsCommandAndTheGridDoesNotMove)
{
    TMain& main = shown(4);
    QStringList ran;
    // Each callback appends its label, so the list records which commands ran and in what order.
    const EnterCommands record{[&ran] { ran << "estimate"; }, [&ran] { ran << "schedule"; },
                               [&ran] { ran << "sale total"; }, [&ran] { ran << "product"; },
                               [&ran] { ran << "save"; }};
    // Both grids get the recording callbacks and share BMultiSelected.
    for (auto* grid : {main.vornGrid10, main.vornGrid11})
        installGridKeys(*grid, record, main.BMultiSelected);
    dataui::TvornGrid* sales = main.vornGrid10;
    ASSERT_GT(sales->query()->rowCount(), 1);
    sales->query()->moveTo(0);
    sales->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sales, Qt::Key_Return);
    // Shift+Enter still counts as Enter in the sales grid, giving the second save.
    QTest::keyClick(sales, Qt::Key_Enter, Qt::ShiftModifier);
    // The row stays at 0: Enter must not act as a move to the next row.
    EXPECT_EQ(sales->query()->currentRow(), 0);
    main.vornGrid11->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main.vornGrid11, Qt::Key_Return);
    EXPECT_EQ(ran, (QStringList{"save", "save", "sale total"}));
}

TEST_F(GridKeysWindowTest, EnterInTheSalesGridSavesTheEdits)
{
    TMain& main = shown(4);
    data::LiveQuery& sales = store_->IB_QBPSales;
    ASSERT_GT(sales.rowCount(), 0);
    sales.moveTo(0);
    const QVariant key = sales.value(QStringLiteral("BPSALESIND"));
    // The edit is only posted to the query; Enter in the sales grid must carry it into committed
    // data, read back through committed().
    sales.edit();
    sales.setValue(QStringLiteral("BPSALESADDR"), QStringLiteral("12 Quarry Road"));
    sales.post();
    main.vornGrid10->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main.vornGrid10, Qt::Key_Return);
    EXPECT_EQ(committed(QStringLiteral("SELECT BPSALESADDR FROM TBLBYPRODSALES WHERE BPSALESIND = ?"), {key}).toString(),
              QStringLiteral("12 Quarry Road"));
}

TEST_F(GridKeysWindowTest, CtrlClicksMarkRowsAPlainClickElsewhereDropsThem)
{
    TMain& main = shown(5);
    dataui::TvornGrid* schedules = main.vornGrid12;
    ASSERT_GE(schedules->query()->rowCount(), 3);
    QWidget* cells = schedules->viewport();
    // Ctrl clicks on rows 0 and 2 mark both rows and set BMultiSelected.
    QTest::mouseClick(cells, Qt::LeftButton, Qt::ControlModifier, rowPos(schedules, 0));
    QTest::mouseClick(cells, Qt::LeftButton, Qt::ControlModifier, rowPos(schedules, 2));
    EXPECT_EQ(schedules->selectedRowNumbers(), (QList<int>{0, 2}));
    EXPECT_TRUE(main.BMultiSelected);

    // On a marked current row a plain click (and the right click of the menu) keeps the marks.
    QTest::mouseClick(cells, Qt::LeftButton, {}, rowPos(schedules, 2));
    QTest::mouseClick(cells, Qt::RightButton, {}, rowPos(schedules, 2));
    EXPECT_EQ(schedules->selectedRowNumbers(), (QList<int>{0, 2}));
    EXPECT_TRUE(main.BMultiSelected);

    // A plain click on unmarked row 1 clears every mark and BMultiSelected and makes row 1
    // current.
    QTest::mouseClick(cells, Qt::LeftButton, {}, rowPos(schedules, 1));
    EXPECT_TRUE(schedules->selectedRowNumbers().isEmpty());
    EXPECT_FALSE(main.BMultiSelected);
    EXPECT_EQ(schedules->query()->currentRow(), 1);
}

TEST_F(GridKeysWindowTest, SelectAllTogglesEveryItemAndItsCaption)
{
    TMain& main = shown(5);
    dataui::TvornGrid* items = main.vornGrid13;
    QAction* selectAll = main.popupItem(QStringLiteral("SelectAll1"));
    ASSERT_NE(selectAll, nullptr);
    ASSERT_GT(items->query()->rowCount(), 0);
    EXPECT_FALSE(main.BAllSelected);
    selectAll->trigger();
    // After Select All every row of the items grid is marked.
    EXPECT_EQ(items->selectedRowNumbers().size(), items->query()->rowCount());
    EXPECT_EQ(selectAll->text(), QStringLiteral("Unselect All"));
    EXPECT_TRUE(main.BAllSelected);
    selectAll->trigger();
    EXPECT_TRUE(items->selectedRowNumbers().isEmpty());
    EXPECT_EQ(selectAll->text(), QStringLiteral("Select All"));
    EXPECT_FALSE(main.BAllSelected);
}

TEST_F(GridKeysWindowTest, BlockSearchBoxIsColouredWhileFocused)
{
    TMain& main = shown(0);
    auto* box = main.findChild<QLineEdit*>(QStringLiteral("IB_IncSearch1"));
    ASSERT_NE(box, nullptr);
    // The palette's base colour is captured before focus so that the colour restored on leaving
    // can be compared with it.
    const QColor system = QApplication::palette(box).color(QPalette::Base);
    box->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(0xE1, 0xFE, 0xFF));
    main.vornGrid18->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->palette().color(QPalette::Base), system);
}

}  // namespace
}  // namespace quarvo::workspace
