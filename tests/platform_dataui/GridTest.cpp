#include "GridWindowFixture.h"
#include "support/BoxAnswerer.h"

#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_LookupCombo.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/data/DbError.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <functional>

#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

using namespace quarvo;
using namespace quarvo::dataui;

namespace {

// A window with a line edit and a grid over 30 rows; the line edit has the focus.
class GridTest : public test::GridWindowFixture {
protected:
    void SetUp() override
    {
        GridWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        edit->setFocus();
        QCoreApplication::processEvents();
    }
};

}  // namespace

TEST_F(GridTest, RightPressKeepsRowSelectionAndFocusLeftPressMovesThem)
{
    int menus = 0;
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, [&menus] { ++menus; });
    query->moveTo(2);
    ASSERT_EQ(grid->currentIndex().row(), 2);
    ASSERT_TRUE(edit->hasFocus());

    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, rowPos(7));
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, rowPos(7));
    EXPECT_EQ(query->currentRow(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->selectionModel()->selectedRows().value(0).row(), 2);
    EXPECT_TRUE(edit->hasFocus());

    // Through the window, as the platform delivers it: the pop-up menu still opens.
    QWindow* handle = window.windowHandle();
    const QPoint inWindow = grid->viewport()->mapTo(&window, rowPos(9));
    QTest::mousePress(handle, Qt::RightButton, {}, inWindow);
    QTest::mouseRelease(handle, Qt::RightButton, {}, inWindow);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(query->currentRow(), 2);
    EXPECT_TRUE(edit->hasFocus());

    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, rowPos(7));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, rowPos(7));
    EXPECT_EQ(query->currentRow(), 7);
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(GridTest, OwnMouseDownRunsFirstForEveryButton)
{
    QList<Qt::MouseButton> seen;
    grid->OnMouseDown = [&seen](TvornGrid&, Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { seen << b; };
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, rowPos(4));
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, rowPos(4));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowPos(5));
    EXPECT_EQ(seen, (QList<Qt::MouseButton>{Qt::RightButton, Qt::LeftButton}));
    EXPECT_EQ(query->currentRow(), 5);
}

TEST_F(GridTest, CurrentRowHighlightOnlyInTheFocusedGrid)
{
    TvornGrid other(&window);
    window.layout()->addWidget(&other);
    other.setDataSource(source.get());
    other.show();
    int entered = 0;
    int left = 0;
    grid->OnEnter = [&entered](TvornGrid&) { ++entered; };
    grid->OnExit = [&left](TvornGrid&) { ++left; };
    EXPECT_FALSE(grid->currentRowHighlight());
    grid->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(grid->currentRowHighlight());
    EXPECT_FALSE(other.currentRowHighlight());
    other.setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(grid->currentRowHighlight());
    EXPECT_TRUE(other.currentRowHighlight());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
}

TEST_F(GridTest, ShiftAndCtrlClicksMarkRowsPlainClicksOnlyMove)
{
    grid->setMultiSelect(true);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowPos(1));
    EXPECT_TRUE(grid->selectedRowNumbers().isEmpty());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPos(3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPos(5));
    EXPECT_EQ(grid->selectedRowNumbers(), (QList<int>{3, 5}));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPos(3));  // toggles off
    EXPECT_EQ(grid->selectedRowNumbers(), (QList<int>{5}));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowPos(8));
    EXPECT_EQ(grid->selectedRowNumbers(), (QList<int>{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(query->currentRow(), 8);
    // A plain click moves the current row and leaves the marks to the window.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowPos(12));
    EXPECT_EQ(query->currentRow(), 12);
    EXPECT_EQ(grid->selectedRowNumbers().size(), 6);
    // A right press marks nothing.
    QTest::mousePress(grid->viewport(), Qt::RightButton, Qt::ControlModifier, rowPos(20));
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, Qt::ControlModifier, rowPos(20));
    EXPECT_FALSE(grid->isRowSelected(20));
    grid->clearRowSelection();
    grid->selectAllRows();
    EXPECT_EQ(grid->selectedRowNumbers().size(), 30);
}

TEST_F(GridTest, KeysTabLeavesFromTheLastColumnAndEnterCanBeSwallowed)
{
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentDataColumn(grid->liveModel()->columnCount() - 1);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_FALSE(grid->hasFocus());

    int enters = 0;
    grid->OnKeyDown = [&enters](TvornGrid&, QKeyEvent& e) {
        if (e.key() != Qt::Key_Return)
            return false;
        ++enters;
        return true;
    };
    grid->setFocus(Qt::TabFocusReason);
    query->moveTo(4);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(query->currentRow(), 4);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(query->currentRow(), 5);

    grid->setNoInsert(true);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(query->state(), data::DatasetState::Browse);
    grid->setNoInsert(false);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(query->state(), data::DatasetState::Insert);
}

// Down on the last row starts one new row; Down again on it while nobody has begun it neither
// stores it blank nor starts another, Up gives it up; a row begun is stored by Down.
TEST_F(GridTest, DownStartsOneNewRowThatIsStoredOnlyOnceBegun)
{
    grid->setFocus(Qt::TabFocusReason);
    query->moveTo(29);
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(query->state(), data::DatasetState::Insert);
    ASSERT_EQ(query->rowCount(), 31);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(query->state(), data::DatasetState::Insert);
    EXPECT_EQ(query->rowCount(), 31);
    EXPECT_EQ(query->currentRow(), 30);

    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(query->state(), data::DatasetState::Browse);
    EXPECT_EQ(query->rowCount(), 30);
    EXPECT_EQ(query->currentRow(), 29);
    EXPECT_EQ(grid->liveModel()->rowCount(), 30);
    EXPECT_EQ(grid->liveModel()->index(0, 0).data().toInt(), 1);
    EXPECT_TRUE(query->unsavedEdits().isEmpty());

    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(query->state(), data::DatasetState::Insert);
    query->setValue(QStringLiteral("ID"), 31);
    query->setValue(QStringLiteral("NAME"), QStringLiteral("begun"));
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(query->state(), data::DatasetState::Browse);
    EXPECT_EQ(query->rowCount(), 31);
    EXPECT_EQ(query->unsavedEdits().size(), 1);
}

// A click on another row gives up a new row nobody has begun, wherever it stood, and lands on
// the row clicked: the query, the view's current row and its one selected row agree.
TEST_F(GridTest, AClickOnAnotherRowGivesUpANewRowNobodyBegan)
{
    struct Case {
        const char* name;
        int startAt;  // the row Insert is pressed on, or Down on the last row when 29
        int clicked;  // row as shown while the new row stands
    };
    const Case cases[] = {
        {"inserted, click below", 5, 8},
        {"inserted, click above", 5, 2},
        {"inserted, click on the row it pushed down", 5, 6},
        {"appended, click above", 29, 27},
    };
    test::BoxAnswerer boxes(window);  // a refusal of the blank row would show one
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setFocus(Qt::TabFocusReason);
        query->moveTo(c.startAt);
        QTest::keyClick(grid, c.startAt == 29 ? Qt::Key_Down : Qt::Key_Insert);
        ASSERT_EQ(query->state(), data::DatasetState::Insert);
        ASSERT_EQ(query->rowCount(), 31);
        const int clickedId = query->value(c.clicked, 0).toInt();  // ID
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowPos(c.clicked));
        QCoreApplication::processEvents();
        EXPECT_EQ(query->state(), data::DatasetState::Browse);
        EXPECT_EQ(query->rowCount(), 30);
        EXPECT_EQ(grid->model()->rowCount(), 30);
        EXPECT_EQ(query->value(QStringLiteral("ID")).toInt(), clickedId);
        EXPECT_EQ(grid->currentIndex().row(), query->currentRow());
        const QModelIndexList selected = grid->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.front().row(), query->currentRow());
        EXPECT_TRUE(query->unsavedEdits().isEmpty());
        EXPECT_EQ(boxes.texts, QStringList());
    }
}

TEST_F(GridTest, CtrlEndGoesToTheLastRowOfTheDatasetInOnePress)
{
    query->close();
    query->setFetchBlock(4);  // far fewer rows fetched than the table holds
    query->open();
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(query->canFetchMore());
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_FALSE(query->canFetchMore());
    EXPECT_EQ(query->value(QStringLiteral("ID")).toInt(), 30);
    EXPECT_EQ(grid->currentIndex().row(), 29);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(query->currentRow(), 0);
}

// Columns are made wide enough for their titles; a re-read keeps the sideways position.
TEST_F(GridTest, TitlesFitAndARereadKeepsTheSidewaysPosition)
{
    grid->OnGetTitleText = [](TvornGrid&, int column) {
        return column == 2 ? QStringLiteral("A much longer painted title") : QStringLiteral("T");
    };
    grid->setDataSource(source.get());  // fitted anew, once the model has been reset
    window.resize(260, 300);
    QTest::qWait(20);
    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    const int nameColumn = grid->liveModel()->modelColumn(QStringLiteral("NAME"));
    ASSERT_EQ(grid->gridColumnOf(nameColumn), 2);
    EXPECT_GE(grid->columnWidth(nameColumn), QFontMetrics(bold).horizontalAdvance(QStringLiteral("A much longer painted title")));

    QScrollBar* sideways = grid->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    sideways->setValue(sideways->maximum());
    const int position = sideways->value();
    query->refresh();
    QTest::qWait(20);
    EXPECT_EQ(sideways->value(), position);
}

// A dataset closed and opened again (a reconnect does so) brings back the same columns: each
// keeps its width, fitted or chosen by the user, rather than the default one. A master row set
// again at once reads its details a second time before the grid has given the widths back;
// a start-up does the same before the columns were ever fitted.
TEST_F(GridTest, ColumnsKeepTheirWidthsWhenTheDatasetIsClosedAndOpenedAgain)
{
    const struct {
        const char* name;
        bool rereadOnFirstOpen;
        bool rereadOnReopen;
    } cases[] = {
        {"opened again", false, false},
        {"opened again and read at once a second time", false, true},
        {"read twice at first and after opening again", true, true},
    };
    grid->OnGetTitleText = [](TvornGrid&, int column) {
        return column == 2 ? QStringLiteral("A much longer painted title") : QStringLiteral("T");
    };
    window.resize(260, 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        query->close();
        grid->setDataSource(source.get());  // nothing fitted or remembered yet
        query->open();
        if (c.rereadOnFirstOpen)
            query->refresh();
        QTest::qWait(20);
        const int nameColumn = grid->liveModel()->modelColumn(QStringLiteral("NAME"));
        const int idColumn = grid->liveModel()->modelColumn(QStringLiteral("ID"));
        const int fitted = grid->columnWidth(nameColumn);
        ASSERT_GT(fitted, grid->horizontalHeader()->defaultSectionSize());
        grid->horizontalHeader()->resizeSection(idColumn, 77);  // as the user drags it

        query->close();
        QTest::qWait(20);
        query->open();
        if (c.rereadOnReopen)
            query->refresh();
        QTest::qWait(20);
        EXPECT_EQ(grid->columnWidth(nameColumn), fitted);
        EXPECT_EQ(grid->columnWidth(idColumn), 77);
    }
}

// A number column fitted while its values are short still shows a larger value in full.
TEST_F(GridTest, NumberColumnsFitLargerValuesThanTheFirstRows)
{
    query->setGridColumns({{QStringLiteral("ID"), {}, {}, 0, true},
                           {QStringLiteral("NAME"), {}, {}, 0, true},
                           {QStringLiteral("AMOUNT"), QStringLiteral("Total"), QStringLiteral("###,###,##0.00"), 0, true}});
    query->close();
    grid->setDataSource(source.get());
    query->open();
    QTest::qWait(20);
    const int amount = grid->liveModel()->modelColumn(QStringLiteral("AMOUNT"));
    ASSERT_GE(amount, 0);
    EXPECT_GE(grid->columnWidth(amount), grid->fontMetrics().horizontalAdvance(QStringLiteral("1,520.00")) + 8);
    EXPECT_GE(grid->columnWidth(amount), grid->fontMetrics().horizontalAdvance(QStringLiteral("999,999.99")));
}

TEST_F(GridTest, TitleClickOrdersAndPicksTheGlyph)
{
    query->setOrderItems({{QStringLiteral("ID"), QStringLiteral("ID"), QString()},
                          {QStringLiteral("NAME"), QStringLiteral("NAME"), QString()}});
    const int idColumn = grid->liveModel()->modelColumn(QStringLiteral("ID"));
    const int nameColumn = grid->liveModel()->modelColumn(QStringLiteral("NAME"));
    EXPECT_EQ(grid->sortGlyphIndex(1), 2);
    QHeaderView* header = grid->horizontalHeader();
    auto clickTitle = [header](int column) {
        const QPoint p(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, p);
    };
    clickTitle(nameColumn);
    EXPECT_EQ(query->orderingColumn(), QStringLiteral("NAME"));
    EXPECT_EQ(grid->sortGlyphIndex(2), 6);
    EXPECT_EQ(grid->sortGlyphIndex(1), 2);
    clickTitle(nameColumn);
    EXPECT_TRUE(query->orderingDescending());
    EXPECT_EQ(grid->sortGlyphIndex(2), 7);
    // Descending by name: "row 9" comes first.
    EXPECT_EQ(query->value(0, query->columnIndex(QStringLiteral("NAME"))).toString(), QStringLiteral("row 9"));
    clickTitle(idColumn);
    EXPECT_EQ(grid->sortGlyphIndex(1), 6);
    EXPECT_EQ(grid->sortGlyphIndex(2), 2);
}

TEST_F(GridTest, CellHookPaintsWithTheRowBeingPainted)
{
    query->moveTo(0);
    QMap<int, int> idOfPaintedRow;  // painted row -> its ID as the hook reads it
    grid->OnDrawCell = [&idOfPaintedRow](TvornGrid& g, QPainter& p, int column, int row, const QRect& rect, bool) {
        if (column != 2)
            return;
        idOfPaintedRow[row] = g.rowValue(row, QStringLiteral("ID")).toInt();
        if (g.rowValue(row, QStringLiteral("ID")).toInt() % 2 == 0)
            TvornGrid::paintStatusBar(p, rect, 2, Qt::red);
    };
    const QImage image = grid->viewport()->grab().toImage();
    ASSERT_GE(idOfPaintedRow.size(), 5);
    for (auto it = idOfPaintedRow.cbegin(); it != idOfPaintedRow.cend(); ++it)
        EXPECT_EQ(it.value(), it.key() + 1);
    // Slot 2 of the NAME cell of row 1 (ID 2) is red; slot 1 is not; row 0 (ID 1) has no bar.
    const QRect cell = grid->visualRect(grid->liveModel()->index(1, 1));
    const int right = cell.x() + cell.width();
    const qreal dpr = image.devicePixelRatio();
    auto pixel = [&](int x, int y) { return image.pixelColor(int(x * dpr), int(y * dpr)); };
    EXPECT_EQ(pixel(right - 8, cell.center().y()), QColor(Qt::red));
    EXPECT_NE(pixel(right - 3, cell.center().y()), QColor(Qt::red));
    EXPECT_NE(pixel(right - 8, cell.center().y() - cell.height()), QColor(Qt::red));
}

TEST_F(GridTest, InCellDropDownWritesTheLookupKey)
{
    query->close();
    query->setSql(QStringLiteral("SELECT ID, NAME, LINKTOK, (SELECT KNAME FROM GK WHERE GK.KID = GT.LINKTOK) AS LUK "
                                 "FROM GT"));
    data::ColumnDecl luk;
    luk.name = QStringLiteral("LUK");
    luk.computed = true;
    query->declare(luk);
    data::LiveQuery kinds(*tra);
    kinds.setSql(QStringLiteral("SELECT KID, KNAME FROM GK"));
    kinds.setDefaultOrder(QStringLiteral("KID"));
    kinds.setLookup(source.get(), QStringLiteral("LINKTOK"), QStringLiteral("KID"), QStringLiteral("KNAME"));
    query->open();
    kinds.open();
    const int lukColumn = grid->liveModel()->modelColumn(QStringLiteral("LUK"));
    EXPECT_FALSE(grid->liveModel()->flags(grid->liveModel()->index(0, lukColumn)) & Qt::ItemIsEditable);
    // As a window installs it: the column and the lookup query, whose display column is shown.
    grid->setLookupEditor(QStringLiteral("LUK"), &kinds);
    EXPECT_EQ(grid->lookupEditor(QStringLiteral("luk")), &kinds);
    const QModelIndex cell = grid->liveModel()->index(4, lukColumn);  // ID 5: kind 3
    ASSERT_TRUE(grid->liveModel()->flags(cell) & Qt::ItemIsEditable);
    EXPECT_EQ(cell.data().toString(), QStringLiteral("kind 3"));

    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* combo = grid->findChild<TIB_LookupCombo*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("kind 3"));
    emit combo->activated(0);
    EXPECT_EQ(query->currentRow(), 4);
    EXPECT_EQ(query->value(QStringLiteral("LINKTOK")).toInt(), 1);
    EXPECT_EQ(cell.data().toString(), QStringLiteral("kind 1"));  // shown before the row is posted
    query->post();
    query->refresh();
    EXPECT_EQ(query->value(4, query->columnIndex(QStringLiteral("LUK"))).toString(), QStringLiteral("kind 1"));
    grid->removeLookupEditor(QStringLiteral("LUK"));
    EXPECT_EQ(grid->lookupEditor(QStringLiteral("LUK")), nullptr);
    EXPECT_FALSE(grid->liveModel()->flags(cell) & Qt::ItemIsEditable);
    kinds.close();
}

TEST(GridTitles, TextOriginByAlignment)
{
    const QRect cell(100, 10, 80, 20);  // Left 100, Right 180, Top 10
    struct Case { Qt::Alignment alignment; int textWidth; int left; };
    const Case cases[] = {
        {Qt::AlignLeft, 30, 102},
        {Qt::AlignRight, 30, 148},     // 180 - 30 - 2
        {Qt::AlignHCenter, 30, 125},   // 100 + (80 - 30) / 2
        {Qt::AlignHCenter, 31, 124},   // integer part of 24.5
    };
    for (const Case& c : cases) {
        const QPoint origin = TvornGrid::titleTextOrigin(cell, c.textWidth, c.alignment);
        EXPECT_EQ(origin, QPoint(c.left, 12)) << int(c.alignment) << ' ' << c.textWidth;
    }
}

TEST_F(GridTest, SortGlyphSitsNineteenPixelsLeftOfTheRightEdge)
{
    QList<QPixmap> glyphs;
    for (int i = 0; i < 9; ++i) {
        QPixmap p(3, 3);
        p.fill(QColor(20 * i, 0, 0));
        glyphs << p;
    }
    grid->setTitleGlyphs(glyphs);
    query->setOrderItems({{QStringLiteral("ID"), QStringLiteral("ID"), QString()},
                          {QStringLiteral("NAME"), QStringLiteral("NAME"), QString()}});
    query->setOrdering(QStringLiteral("NAME"), true);  // descending by order item 2
    const QRect cell(40, 5, 60, 18);
    struct Case { int orderItem; int glyph; };
    const Case cases[] = {{2, 7}, {1, 2}, {0, 2}};
    for (const Case& c : cases) {
        QImage image(120, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        grid->drawSortGlyph(painter, cell, c.orderItem);
        painter.end();
        EXPECT_EQ(image.pixelColor(100 - 19, 6), QColor(20 * c.glyph, 0, 0)) << c.orderItem;
        EXPECT_EQ(image.pixelColor(100 - 20, 6), QColor(Qt::white)) << c.orderItem;
    }
}

TEST_F(GridTest, InCellDateEditorTakesFourDigitYears)
{
    const QModelIndex cell = grid->liveModel()->index(2, grid->liveModel()->modelColumn(QStringLiteral("DDAY")));
    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), query->value(2, query->columnIndex(QStringLiteral("DDAY"))).toDate().toString(QStringLiteral("dd.MM.yyyy")));
}

// A value still in an open cell is written into its row before the query posts, re-reads or
// closes, and only a cancel drops it. A value the row refuses stops the action with the cell
// still open, holding what was typed.
TEST_F(GridTest, AnOpenCellIsWrittenBeforeTheQueryPostsOrReReads)
{
    struct Case {
        const char* name;
        std::function<void()> action;
        const char* stored;
    };
    const Case cases[] = {
        {"re-read", [this] { query->refresh(); }, "typed"},
        {"post pending", [this] { query->postPending(); }, "typed"},
        {"close", [this] { query->close(); }, "typed"},
        {"commit", [this] { tra->commit(); }, "typed"},
        {"cancel", [this] { query->cancelPending(); }, "row 3"},
        {"rollback", [this] { tra->rollback(); }, "row 3"},
    };
    const int name = grid->liveModel()->modelColumn(QStringLiteral("NAME"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!query->isOpen())
            query->open();
        const QModelIndex cell = grid->liveModel()->index(2, name);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("typed"));
        c.action();
        EXPECT_EQ(grid->indexWidget(cell), nullptr) << "the cell is closed";
        tra->commit();
        EXPECT_EQ(stored(QStringLiteral("NAME"), 3).toString(), QString::fromLatin1(c.stored));
        data::execute(*tra, QStringLiteral("UPDATE GT SET NAME = 'row 3' WHERE ID = 3"));
        tra->commit();
    }

    // A date that does not exist: reported, the re-read stops, the text stays in its cell.
    ui::Application::ExceptionHandler previous =
        ui::Application::setExceptionHandler([](std::exception_ptr) {});
    const QModelIndex date = grid->liveModel()->index(2, grid->liveModel()->modelColumn(QStringLiteral("DDAY")));
    grid->setCurrentIndex(date);
    grid->edit(date);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("31.02.2026"));
    EXPECT_THROW(query->refresh(), data::AbortError);
    QCoreApplication::processEvents();
    auto* reopened = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->text(), QStringLiteral("31.02.2026"));
    ui::Application::setExceptionHandler(std::move(previous));
}

// Scrolling past the rows read reads more and leaves the view where the user put it, by the wheel
// and by the scroll bar's thumb; only a move of the current row brings that row back into view.
TEST_F(GridTest, ReadingMoreRowsLeavesTheViewWhereTheUserScrolledIt)
{
    enum class Way { Wheel, Thumb };
    for (const Way way : {Way::Wheel, Way::Thumb}) {
        SCOPED_TRACE(way == Way::Wheel ? "wheel" : "thumb");
        // A screen of rows or so, and a block of rows read is more than a screen.
        window.resize(600, 260);
        QCoreApplication::processEvents();
        query->close();
        query->setFetchBlock(12);
        query->open();
        grid->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(query->currentRow(), 0);
        const int shown = grid->rowAt(grid->viewport()->height() - 1);
        ASSERT_TRUE(shown > 0 && shown < 11) << shown;
        int top = grid->rowAt(0);
        int steps = 0;
        while (query->canFetchMore() && steps++ < 40) {
            const int held = query->rowCount();
            if (way == Way::Wheel) {
                const QPoint at = grid->viewport()->rect().center();
                QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(grid->viewport(), &wheel);
            } else {
                QScrollBar* bar = grid->verticalScrollBar();
                bar->setSliderDown(true);
                bar->setSliderPosition(bar->maximum());
                bar->setSliderDown(false);
            }
            QCoreApplication::processEvents();
            const int now = grid->rowAt(0);
            EXPECT_GE(now, top) << "the view went back after " << held << " rows held";
            top = now;
        }
        EXPECT_FALSE(query->canFetchMore()) << "every row was read by scrolling";
        EXPECT_GT(top, 0);
        EXPECT_EQ(query->currentRow(), 0) << "the current row stays";
        // A move of the current row brings it into view.
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(query->currentRow(), 1);
        EXPECT_LE(grid->rowAt(0), 1);
    }
}
