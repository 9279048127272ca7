// A value typed into a cell of a main-window grid reaches the database however the user leaves
// the cell: Enter (which recalculates in the item grids), Tab, Tab then Enter, Down, a click on
// another row, "Save Edits" from the menu with the cell still open, or a switch to another area.
#include "MainFixture.h"

#include "core/settings/Settings.h"

#include "platform/data/LiveQuery.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/SaveEdits.h"

#include <QAction>
#include <QApplication>

namespace quarvo::workspace {
namespace {

enum class Leave { Enter, Tab, TabThenEnter, Down, ClickOtherRow, SaveEditsMenu, AreaSwitch };

const char* leaveName(Leave leave)
{
    switch (leave) {
    case Leave::Enter: return "Enter";
    case Leave::Tab: return "Tab";
    case Leave::TabThenEnter: return "Tab then Enter";
    case Leave::Down: return "Down";
    case Leave::ClickOtherRow: return "click on another row";
    case Leave::SaveEditsMenu: return "Save Edits with the cell open";
    case Leave::AreaSwitch: return "area switch";
    }
    return "";
}

class TypedValuesKept : public MainFixture {
protected:
    // Keys go where the user's would: to the widget holding the focus.
    static void press(int k)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key(k));
    }
    static void type(const QString& text)
    {
        for (const QChar c : text) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, c.toLatin1());
        }
    }

    // The committed value of `column` in the row of `grid` whose key is `key`.
    QVariant committedCell(const data::LiveQuery& q, const QString& column, const QVariant& key)
    {
        const data::ColumnInfo* info = q.columnInfo(q.columnIndex(column));
        const data::ColumnInfo* keyInfo = q.columnInfo(q.columnIndex(q.keyColumns().value(0)));
        if (!info || !keyInfo)
            return QStringLiteral("<no column>");
        return committed(QStringLiteral("SELECT \"%1\" FROM %2 WHERE %3 = ?").arg(info->field, info->relation, keyInfo->field),
                         {key});
    }
};

TEST_F(TypedValuesKept, EveryWayOfLeavingACellStoresTheTypedValue)
{
    struct Case {
        int area;
        const char* grid;
        const char* column;
        bool number;
    };
    const Case cases[] = {
        {0, "vornGrid18", "COMMENTS", false},    // blocks
        {0, "vornGrid17", "COMMENT", false},     // slabs
        {0, "vornGrid15", "UNITNAME", false},    // items
        {1, "vornGrid5", "WAREHOUSE", false},    // warehouses
        {2, "vornGrid7", "FULLID", false},       // products
        {2, "vornGrid20", "QTY", true},          // product items
        {3, "vornGrid8", "JSTITLE", false},      // estimates
        {3, "vornGrid9", "NOOFITEMS", true},     // estimate items
        {4, "vornGrid10", "BPSALESNAME", false}, // sales
        {4, "vornGrid11", "BPITEMLENGTH", true}, // sale items
        {5, "vornGrid12", "JSTITLE", false},     // schedules
        {5, "vornGrid13", "NOOFITEMS", true},    // schedule items
    };
    const Leave leaves[] = {Leave::Enter,         Leave::Tab,           Leave::TabThenEnter, Leave::Down,
                            Leave::ClickOtherRow, Leave::SaveEditsMenu, Leave::AreaSwitch};
    ui::ScriptedAsker asker;
    TMain& main = shown(0);
    int n = 0;
    for (const Case& c : cases) {
        for (const Leave leave : leaves) {
            SCOPED_TRACE(std::string(c.grid) + " " + c.column + ", left by " + leaveName(leave));
            ++n;
            main.openArea(c.area);
            auto* grid = main.findChild<dataui::TvornGrid*>(QString::fromLatin1(c.grid));
            ASSERT_NE(grid, nullptr);
            data::LiveQuery& q = *grid->query();
            // An item grid stands under a master row with two items at least.
            if (data::LiveQuery* master = q.masterSource() ? q.masterSource()->dataset() : nullptr)
                for (int r = 0; r < master->rowCount() && q.rowCount() < 2; ++r)
                    master->moveTo(r);
            ASSERT_GE(q.rowCount(), 2) << "the demo rows hold two";
            const int column = grid->liveModel()->modelColumn(QString::fromLatin1(c.column));
            ASSERT_GE(column, 0);
            q.moveTo(0);
            const QVariant key = q.value(q.keyColumns().value(0));
            grid->setFocus(Qt::TabFocusReason);
            grid->setCurrentIndex(grid->liveModel()->index(0, column));
            QCoreApplication::processEvents();
            const QString typed = c.number ? QString::number(10 + n) : QStringLiteral("Kept %1").arg(n);
            // F2 opens the cell; what is typed replaces its value.
            QTest::keyClick(grid, Qt::Key_F2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            type(typed);
            switch (leave) {
            case Leave::Enter: press(Qt::Key_Return); break;
            case Leave::Tab: press(Qt::Key_Tab); break;
            case Leave::TabThenEnter:
                press(Qt::Key_Tab);
                press(Qt::Key_Return);
                break;
            case Leave::Down: press(Qt::Key_Down); break;
            case Leave::ClickOtherRow:
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(grid->liveModel()->index(1, column)).center());
                break;
            case Leave::SaveEditsMenu: main.BtnSaveAsClick(); break;
            case Leave::AreaSwitch: main.openArea((c.area + 1) % 6); break;
            }
            QCoreApplication::processEvents();
            if (leave != Leave::SaveEditsMenu)
                main.BtnSaveAsClick();
            const QVariant stored = committedCell(q, QString::fromLatin1(c.column), key);
            if (c.number)
                EXPECT_DOUBLE_EQ(stored.toDouble(), typed.toDouble()) << stored.toString().toStdString();
            else
                EXPECT_EQ(stored.toString().trimmed().toUpper(), typed.toUpper());  // some columns keep upper case
        }
    }
    for (const ui::Box& box : asker.shown())
        ADD_FAILURE() << "box shown: " << box.text.toStdString();
}

// A row refused when the user leaves it (a required value blanked) stays in edit. The user goes
// to another area and back: the area opens on that row, which is corrected there and saved. The
// bookmark the area returns to names another row, as it does once the program has been left by
// "Exit".
TEST_F(TypedValuesKept, ARefusedRowIsReachedAgainThroughItsArea)
{
    struct Case {
        int area;
        const char* grid;
        const char* column;
        QString* bookmark;  // the setting the area returns to
        const char* refusal;
        const char* corrected;
    };
    const Case cases[] = {
        {0, "vornGrid18", "BLOCKNO", &core::QBlockBM, "\"No\" is a required field", "TRAP0"},
        {1, "vornGrid4", "STOCKCODENO", &core::QStockTypeBM, "\"Code No\" is a required field", "9901"},
    };
    ui::ScriptedAsker asker;
    TMain& main = shown(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        asker.clear();
        main.openArea(c.area);
        auto* grid = main.findChild<dataui::TvornGrid*>(QString::fromLatin1(c.grid));
        ASSERT_NE(grid, nullptr);
        data::LiveQuery& q = *grid->query();
        ASSERT_GE(q.rowCount(), 3);
        q.moveTo(0);
        *c.bookmark = q.bookmark();
        q.moveTo(1);
        const QVariant key = q.value(q.keyColumns().value(0));
        const int column = grid->liveModel()->modelColumn(QString::fromLatin1(c.column));
        ASSERT_GE(column, 0);
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(grid->liveModel()->index(1, column));
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Delete);
        press(Qt::Key_Down);
        QCoreApplication::processEvents();
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown()[0].text, QString::fromLatin1(c.refusal));
        ASSERT_EQ(q.state(), data::DatasetState::Edit);

        main.openArea((c.area + 3) % 6);
        asker.clear();
        EXPECT_NO_THROW(main.openArea(c.area));
        EXPECT_EQ(main.shownArea(), c.area);
        EXPECT_EQ(q.value(q.keyColumns().value(0)), key);
        EXPECT_EQ(q.state(), data::DatasetState::Edit);

        // Corrected in its cell and saved.
        const QString typed = QString::fromLatin1(c.corrected);
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(grid->liveModel()->index(q.currentRow(), column));
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        type(typed);
        press(Qt::Key_Tab);
        main.BtnSaveAsClick();
        EXPECT_EQ(committedCell(q, QString::fromLatin1(c.column), key).toString().trimmed(), typed);
        for (const ui::Box& box : asker.shown())
            ADD_FAILURE() << "box shown: " << box.text.toStdString();
    }
}

// A box of the details panel holding text its column refused keeps the row from posting: "Save
// Edits" names the row and the box. The user goes to another area and back: the area opens on that row with the focus in the box, so that
// what is typed next corrects it, and the correction is saved.
TEST_F(TypedValuesKept, ARefusedBoxHasTheFocusWhenItsAreaIsEnteredAgain)
{
    ui::ScriptedAsker asker;
    TMain& main = shown(0);
    data::LiveQuery& blocks = store_->IB_QBlocks;
    ASSERT_GE(blocks.rowCount(), 2);
    blocks.moveTo(1);
    const QVariant key = blocks.value(blocks.keyColumns().value(0));
    dataui::TIB_Edit* length = nullptr;
    for (auto* edit : main.areaPanel(0)->findChildren<dataui::TIB_Edit*>())
        if (edit->link().dataField() == QLatin1String("OLENGTH"))
            length = edit;
    ASSERT_NE(length, nullptr);
    length->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(length, Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("12,5"));
    press(Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(asker.shown().size(), 1);

    // "Save Edits" says where the refused value is, then that nothing was saved.
    asker.clear();
    main.BtnSaveAsClick();
    ASSERT_EQ(asker.shown().size(), 2);
    EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Edits Not Saved"));
    const QString said = asker.shown()[0].text;
    EXPECT_TRUE(said.contains(QStringLiteral("Inventory, blocks, row 2 (No %1)")
                                  .arg(blocks.value(QStringLiteral("BLOCKNO")).toString().trimmed())))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("'12,5'")) && said.contains(QStringLiteral("Overall Dimensions")))
        << said.toStdString();
    EXPECT_EQ(asker.shown()[1].text, QStringLiteral("Caught exception at save point"));

    main.openArea(3);
    asker.clear();
    main.openArea(0);
    EXPECT_EQ(main.shownArea(), 0);
    EXPECT_EQ(blocks.value(blocks.keyColumns().value(0)), key);
    EXPECT_EQ(QApplication::focusWidget(), length);
    EXPECT_EQ(length->selectedText(), QStringLiteral("12,5"));

    asker.clear();
    type(QStringLiteral("1234.5"));
    press(Qt::Key_Tab);
    main.BtnSaveAsClick();
    for (const ui::Box& box : asker.shown())
        ADD_FAILURE() << "box shown: " << box.text.toStdString();
    EXPECT_EQ(committedCell(blocks, QStringLiteral("OLENGTH"), key).toDouble(), 1234.5);
}

// Text typed into a box of the detail panel stays pending on the master row; Enter in the item
// grid below recalculates, and the text reaches the database with the next "Save Edits".
TEST_F(TypedValuesKept, BoxTextSurvivesEnterInTheItemGrid)
{
    struct Case {
        int area;
        const char* column;
        const char* grid;
    };
    const Case cases[] = {
        {2, "COMMENTS", "vornGrid20"},     // product, its items
        {3, "NOTES", "vornGrid9"},         // estimate, its items
        {4, "BPSALESADDR", "vornGrid11"},  // sale, its items
        {5, "NOTES", "vornGrid13"},        // schedule, its items
    };
    ui::ScriptedAsker asker;
    TMain& main = shown(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        main.openArea(c.area);
        auto* grid = main.findChild<dataui::TvornGrid*>(QString::fromLatin1(c.grid));
        ASSERT_NE(grid, nullptr);
        dataui::TIB_Memo* box = nullptr;
        for (dataui::TIB_Memo* memo : main.areaPanel(c.area)->findChildren<dataui::TIB_Memo*>())
            if (memo->link().dataField() == QLatin1String(c.column))
                box = memo;
        ASSERT_NE(box, nullptr);
        data::LiveQuery& master = *box->link().query();
        const QVariant key = master.value(master.keyColumns().value(0));
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        type(QStringLiteral(" typed in the box"));
        ASSERT_GT(grid->query()->rowCount(), 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->liveModel()->index(0, 1)).center());
        press(Qt::Key_Return);
        main.BtnSaveAsClick();
        EXPECT_TRUE(committedCell(master, QString::fromLatin1(c.column), key).toString().endsWith(QLatin1String(" typed in the box")));
    }
    for (const ui::Box& box : asker.shown())
        ADD_FAILURE() << "box shown: " << box.text.toStdString();
}

// "Copy Down" leaves the copy in the next row unposted; Enter there recalculates and keeps it.
TEST_F(TypedValuesKept, CopyDownThenEnterKeepsTheCopy)
{
    ui::ScriptedAsker asker;
    TMain& main = shown(3);
    dataui::TvornGrid* grid = main.vornGrid9;
    data::LiveQuery& items = *grid->query();
    ASSERT_GT(items.rowCount(), 0);
    items.moveTo(items.rowCount() - 1);
    const QVariant copied = items.value(QStringLiteral("NOOFITEMS"));
    ASSERT_FALSE(copied.isNull());
    items.append();  // a blank row to copy into
    items.post();
    const QVariant blank = items.value(QStringLiteral("JSITEMIND"));
    items.moveTo(items.rowCount() - 2);
    grid->setFocus(Qt::TabFocusReason);
    QAction* copy = main.popupItem(QStringLiteral("CopyEstItemDown"));
    ASSERT_NE(copy, nullptr);
    copy->setEnabled(true);
    copy->trigger();
    ASSERT_EQ(items.value(QStringLiteral("JSITEMIND")), blank);
    press(Qt::Key_Return);
    main.BtnSaveAsClick();
    EXPECT_EQ(committedCell(items, QStringLiteral("NOOFITEMS"), blank).toInt(), copied.toInt());
    for (const ui::Box& box : asker.shown())
        ADD_FAILURE() << "box shown: " << box.text.toStdString();
}

}  // namespace
}  // namespace quarvo::workspace
