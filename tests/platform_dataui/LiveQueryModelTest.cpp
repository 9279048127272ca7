#include "GridFixture.h"

#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/ThumbPlace.h"
#include "platform/dataui/TvornGrid.h"

#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QTest>

using namespace quarvo;
using namespace quarvo::dataui;

namespace {
class ModelTest : public test::GridFixture {
protected:
    // The grid over the query, opened and shown.
    void show(TvornGrid& grid)
    {
        grid.resize(500, 400);
        grid.setDataSource(source.get());
        query->open();
        grid.show();
        QCoreApplication::processEvents();
    }
};
}  // namespace

TEST_F(ModelTest, PassesTheModelTesterThroughFetchEditAndReorder)
{
    makeRows(120);
    query->setFetchBlock(25);
    query->setOrderItems({{QStringLiteral("NAME"), QStringLiteral("NAME"), QString()}});
    LiveQueryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setDataSource(source.get());
    EXPECT_EQ(model.rowCount(), 0);  // closed
    // The tester itself asks for more rows after every insertion, so the model ends up
    // announcing every block, one notification at a time.
    query->open();
    EXPECT_EQ(model.rowCount(), query->rowCount());
    EXPECT_EQ(model.columnCount(), 7);
    EXPECT_EQ(model.rowCount(), 120);
    query->moveTo(3);
    query->insert();
    EXPECT_EQ(model.rowCount(), 121);
    query->setValue(QStringLiteral("ID"), 1000);
    query->setValue(QStringLiteral("NAME"), QStringLiteral("new"));
    query->post();
    query->moveTo(10);
    query->deleteRow();
    EXPECT_EQ(model.rowCount(), 120);
    EXPECT_TRUE(model.orderByTitle(model.modelColumn(QStringLiteral("NAME"))));
    EXPECT_EQ(model.currentOrderingItem(), 1);
    EXPECT_TRUE(model.orderByTitle(model.modelColumn(QStringLiteral("NAME"))));
    EXPECT_EQ(model.currentOrderingItem(), -1);
    EXPECT_FALSE(model.orderByTitle(model.modelColumn(QStringLiteral("AMOUNT"))));  // no title order
    EXPECT_EQ(model.rowCount(), 120);
    EXPECT_FALSE(model.canFetchMore({}));

    // Re-pointing the source at another query, and at none.
    data::LiveQuery other(*tra);
    other.setSql(QStringLiteral("SELECT KID, KNAME FROM GK"));
    other.open();
    source->setDataset(&other);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    source->setDataset(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    query->close();
}

TEST_F(ModelTest, ShowsGridColumnsTitlesFormatsFlagsAndHints)
{
    makeRows(5);
    query->setGridColumns({{QStringLiteral("NAME"), QStringLiteral("Name"), QString(), 0},
                           {QStringLiteral("AMOUNT"), QStringLiteral("Amount"), QStringLiteral("###,##0.00"), 0},
                           {QStringLiteral("FLAG"), QString(), QString(), 0}});
    query->declareFlags({QStringLiteral("FLAG")}, -1, 0);
    data::ColumnDecl name = query->decl(QStringLiteral("NAME"));
    name.readOnly = true;
    query->declare(name);
    LiveQueryModel::setTitleHints(*query, {QStringLiteral("AMOUNT=first\n\rsecond")});
    query->setFetchBlock(2);
    LiveQueryModel model;
    model.setDataSource(source.get());
    query->open();
    // Rows come a block at a time, as the view asks.
    EXPECT_EQ(model.rowCount(), 2);
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("FLAG"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("first\nsecond"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("3.00"));
    EXPECT_EQ(model.data(model.index(1, 2), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsUserCheckable);
    // Ticking stores the declared value into that row.
    ASSERT_TRUE(model.setData(model.index(1, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(query->currentRow(), 1);
    EXPECT_EQ(query->value(QStringLiteral("FLAG")).toInt(), -1);
    EXPECT_EQ(model.data(model.index(1, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    query->post();
    EXPECT_EQ(stored(QStringLiteral("FLAG"), 2).toInt(), -1);
}

TEST_F(ModelTest, GridOverManyRowsFetchesOnlyWhatItShows)
{
    makeRows(100000);
    query->setFetchBlock(100);
    TvornGrid grid;
    show(grid);
    ASSERT_EQ(grid.liveModel()->rowCount(), query->rowCount());
    EXPECT_LE(query->rowCount(), 200);  // a screenful comes from the first block or two
    EXPECT_GT(query->rowCount(), 0);

    // Scrolling to the end of what is fetched asks for one more block, not for the table.
    const int before = query->rowCount();
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_GT(query->rowCount(), before);
    EXPECT_LE(query->rowCount(), before + 200);
    EXPECT_TRUE(query->canFetchMore());
    query->close();
}

// The scroll bar of a list held from a row far down spans only the rows held: its thumb
// dragged to the top (or to within a few pixels of it) goes to the list's first row at once, as
// Ctrl+Home does; dragged elsewhere it only scrolls; a list read from its first row just scrolls.
TEST_F(ModelTest, ThumbDraggedToTheTopOfAListHeldFarDownGoesToItsFirstRow)
{
    makeRows(5000);
    query->setFetchBlock(2000);  // many rows held: a pixel of the thumb's travel is several rows
    TvornGrid grid;
    show(grid);
    QScrollBar& bar = *grid.verticalScrollBar();
    auto shownId = [&](int row) {
        return grid.liveModel()->data(grid.liveModel()->index(row, grid.liveModel()->modelColumn(QStringLiteral("ID")))).toInt();
    };
    // The thumb taken by its middle and dragged so that its top stands `offset` pixels below the
    // top of its track (past it when negative).
    auto dragThumbTo = [&](int offset) {
        const QPoint from = thumbRect(bar).center();
        const QPoint to(from.x(), from.y() - thumbOffset(bar) + offset);
        QTest::mousePress(&bar, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(&bar, from + (to - from) * i / 4);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };

    struct Case {
        const char* name;
        bool heldFarDown;
        int offset;
        bool toFirstRow;
    };
    const Case cases[] = {
        {"past the top", true, -20, true},
        {"to within a few pixels of the top", true, TvornGrid::kThumbNearTop - 1, true},
        {"to the middle", true, 150, false},
        {"well short of the top", true, TvornGrid::kThumbNearTop + 12, false},
        {"to the top of a list read from its first row", false, -20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        query->first();
        if (c.heldFarDown)
            ASSERT_TRUE(query->locate({QStringLiteral("ID")}, {4000}));
        else
            query->moveTo(1500);
        QCoreApplication::processEvents();
        const int current = query->value(QStringLiteral("ID")).toInt();
        const int held = query->rowCount();
        ASSERT_GT(bar.maximum(), 0);
        dragThumbTo(c.offset);
        EXPECT_FALSE(bar.isSliderDown());
        if (c.toFirstRow) {
            EXPECT_FALSE(query->canFetchBefore());
            EXPECT_EQ(query->currentRow(), 0);
            EXPECT_EQ(query->value(QStringLiteral("ID")).toInt(), 1);
            EXPECT_EQ(grid.rowAt(0), 0);
            EXPECT_EQ(shownId(0), 1);
        } else {
            // Only the view moved: the same rows held, the same current row.
            EXPECT_EQ(query->canFetchBefore(), c.heldFarDown);
            EXPECT_EQ(query->rowCount(), held);
            EXPECT_EQ(query->value(QStringLiteral("ID")).toInt(), current);
            EXPECT_EQ(shownId(grid.rowAt(0)) - shownId(0), grid.rowAt(0));
        }
    }
    query->close();
}

TEST_F(ModelTest, DateOnlyTimestampShowsAndTakesTheDateAlone)
{
    makeRows(3);
    query->setSql(QStringLiteral("SELECT ID, NAME, STAMP FROM GT"));
    query->setEditSql(QStringLiteral("UPDATE GT SET NAME = :NAME, STAMP = :STAMP WHERE ID = :OLD_ID"));
    LiveQueryModel model;
    model.setDataSource(source.get());
    query->open();
    const QModelIndex cell = model.index(1, model.modelColumn(QStringLiteral("STAMP")));  // ID 2
    EXPECT_EQ(cell.data().toString(), QStringLiteral("03.01.2026 13:45:00"));
    data::ColumnDecl stamp = query->decl(QStringLiteral("STAMP"));
    stamp.name = QStringLiteral("STAMP");
    stamp.dateOnly = true;
    query->declare(stamp);
    EXPECT_EQ(cell.data().toString(), QStringLiteral("03.01.2026"));
    EXPECT_EQ(cell.data(Qt::EditRole), QVariant(QDate(2026, 1, 3)));
    query->moveTo(1);
    TIB_Edit readout;
    readout.setDataSource(source.get());
    readout.setDataField(QStringLiteral("STAMP"));
    EXPECT_EQ(readout.text(), QStringLiteral("03.01.2026"));
    ASSERT_TRUE(model.setData(cell, QDate(2026, 5, 9)));
    query->post();
    // The new date keeps the time of day the column held.
    EXPECT_EQ(stored(QStringLiteral("STAMP"), 2).toDateTime(), QDateTime(QDate(2026, 5, 9), QTime(13, 45)));
    query->close();
}

TEST_F(ModelTest, GridOnAFarRowReadsTheRowsAboveAsItScrollsUp)
{
    makeRows(5000);
    query->setFetchBlock(50);
    TvornGrid grid;
    show(grid);

    ASSERT_TRUE(query->locate({QStringLiteral("ID")}, {4000}));
    QCoreApplication::processEvents();
    EXPECT_LE(query->rowCount(), 200);  // not the 3999 rows before it
    // Checked from here on (the tester reads to the end of the list, not above it).
    QAbstractItemModelTester tester(grid.liveModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto shownId = [&](int row) {
        return grid.liveModel()->data(grid.liveModel()->index(row, grid.liveModel()->modelColumn(QStringLiteral("ID"))));
    };
    auto consistent = [&] {
        if (grid.liveModel()->rowCount() != query->rowCount())
            return false;
        for (int r = 0; r < query->rowCount(); r += 37)
            if (shownId(r).toInt() != query->value(r, 0).toInt())
                return false;
        return true;
    };
    ASSERT_TRUE(consistent());
    EXPECT_EQ(query->value(QStringLiteral("ID")).toInt(), 4000);
    EXPECT_EQ(grid.currentIndex().row(), query->currentRow());

    // Scrolled to the top again and again: the rows above come, the rows shown stay on screen.
    for (int step = 0; step < 5; ++step) {
        const int topRow = grid.rowAt(0);
        const int topId = shownId(topRow).toInt();
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->minimum());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_TRUE(consistent()) << step;
        EXPECT_EQ(query->value(QStringLiteral("ID")).toInt(), 4000) << step;
        EXPECT_EQ(grid.currentIndex().row(), query->currentRow()) << step;
        EXPECT_EQ(shownId(grid.rowAt(0)).toInt(), shownId(0).toInt() + grid.rowAt(0)) << step;
        EXPECT_LT(shownId(grid.rowAt(0)).toInt(), topId) << step;
        EXPECT_EQ(shownId(0).toInt(), query->value(0, 0).toInt());
        EXPECT_EQ(shownId(query->rowCount() - 1).toInt() - shownId(0).toInt(), query->rowCount() - 1);
    }
    EXPECT_TRUE(query->canFetchBefore());

    // Ctrl+Home: the list's first row.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(query->value(QStringLiteral("ID")).toInt(), 1);
    EXPECT_EQ(query->currentRow(), 0);
    EXPECT_FALSE(query->canFetchBefore());
    EXPECT_TRUE(consistent());
    query->close();
}
