// A number refused in a cell of an items grid and not yet told (the user left the cell with Tab,
// the box comes once the event is over) meets the next command the user gives at once: Enter in
// the grid (which recalculates the items and their totals), a menu command by its keys, an area
// switch or "Save Edits". Every one of them waits for the refused value: it is told once (in its
// own box, or in the save's box that names what was not saved), the cell is open again with the
// typed text, the program goes on and nothing is stored.
#include "MainFixture.h"
#include "support/BoxAnswerer.h"

#include "core/dbhandler/ApplicationHandler.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TvornGrid.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

namespace quarvo::workspace {
namespace {

struct ItemsGrid {
    const char* name;
    int area;
    dataui::TvornGrid* TMain::*grid;
    const char* column;  // a number column of the grid
};

const ItemsGrid itemsGrids[] = {
    {"product items", 2, &TMain::vornGrid20, "QTY"},
    {"estimate items", 3, &TMain::vornGrid9, "NOOFITEMS"},
    {"sale items", 4, &TMain::vornGrid11, "BPITEMLENGTH"},
    {"schedule items", 5, &TMain::vornGrid13, "NOOFITEMS"},
};

enum class Next { Enter, MenuKeys, AreaSwitch, SaveEdits };

const char* nextName(Next next)
{
    switch (next) {
    case Next::Enter: return "Enter";
    case Next::MenuKeys: return "View > Inventory by its keys";
    case Next::AreaSwitch: return "the Inventory button";
    case Next::SaveEdits: return "Save Edits";
    }
    return "";
}

class ItemsGridRefusal : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        dbhandler::InitializeApplicationHandler();
    }
    void TearDown() override
    {
        dbhandler::FinalizeApplicationHandler();
        MainFixture::TearDown();
    }

    // Moves the master list to a row with at least two items: the totals then walk more than
    // the row the cell is on.
    static bool onMasterWithTwoItems(data::LiveQuery& items)
    {
        data::LiveQuery* master = items.masterSource() ? items.masterSource()->dataset() : nullptr;
        if (!master)
            return false;
        master->fetchAll();
        for (int row = 0; row < master->rowCount(); ++row) {
            master->moveTo(row);
            items.fetchAll();
            if (items.rowCount() >= 2)
                return true;
        }
        return false;
    }
};

TEST_F(ItemsGridRefusal, TheNextCommandWaitsForARefusedValueInEveryItemsGrid)
{
    TMain& main = shown(0);
    for (const ItemsGrid& g : itemsGrids) {
        SCOPED_TRACE(g.name);
        dataui::TvornGrid* grid = main.*(g.grid);
        ASSERT_NE(grid, nullptr);
        main.openArea(g.area);
        data::LiveQuery& items = *grid->query();
        ASSERT_TRUE(onMasterWithTwoItems(items));
        const int column = grid->liveModel()->modelColumn(QString::fromLatin1(g.column));
        ASSERT_GE(column, 0);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                .arg(QString::fromLatin1(g.column),
                                     items.columnInfo(items.columnIndex(QString::fromLatin1(g.column)))->relation,
                                     items.keyColumns().value(0));
        for (const Next next : {Next::Enter, Next::MenuKeys, Next::AreaSwitch, Next::SaveEdits}) {
            SCOPED_TRACE(nextName(next));
            main.openArea(g.area);
            items.moveTo(1);
            const QVariant key = items.value(items.keyColumns().value(0));
            const QVariant stored = committed(sql, {key});
            const QModelIndex cell = grid->liveModel()->index(1, column);
            test::BoxAnswerer boxes(main);
            grid->setFocus(Qt::TabFocusReason);
            grid->setCurrentIndex(cell);
            QTest::keyClick(grid, Qt::Key_F2);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, QStringLiteral("abc"));
            // Left by Tab: the refusal waits to be told once the event is over, and the next key
            // comes before that.
            QTest::keyClick(editor, Qt::Key_Tab);
            ASSERT_TRUE(boxes.texts.isEmpty());
            switch (next) {
            case Next::Enter: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); break;
            case Next::MenuKeys:
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
                ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the View menu did not open";
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);  // Inventory
                break;
            case Next::AreaSwitch: main.action(QStringLiteral("acInventory"))->trigger(); break;
            case Next::SaveEdits: main.action(QStringLiteral("acSave"))->trigger(); break;
            }
            boxes.waitForBox(0);
            QTest::qWait(200);  // any box that would follow
            // Told once: by its own box, or by the save's box that names what was not saved.
            ASSERT_FALSE(boxes.texts.isEmpty());
            EXPECT_EQ(boxes.texts.filter(QStringLiteral("abc")).size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("abc"))) << boxes.texts[0].toStdString();
            if (next == Next::SaveEdits)
                EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("The edits were not saved"))) << boxes.texts[0].toStdString();
            else
                EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(boxes.mostUpAtOnce, 1);
            EXPECT_TRUE(main.isVisible());
            EXPECT_EQ(main.shownArea(), g.area) << "the area with the refused cell stays";
            auto* reopened = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
            ASSERT_NE(reopened, nullptr) << "the cell is open again";
            EXPECT_EQ(reopened->text(), QStringLiteral("abc"));
            EXPECT_EQ(QApplication::focusWidget(), reopened);
            EXPECT_EQ(committed(sql, {key}), stored) << "nothing was stored";
            main.acCancelUpdatesExecute();
            QCoreApplication::processEvents();
        }
    }
}

}  // namespace
}  // namespace quarvo::workspace
