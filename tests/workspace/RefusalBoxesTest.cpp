// A number refused in a cell of the main window is told in the program's own error box, with its
// own event loop, answered a moment later as a user would. However the focus leaves the cell
// (Tab, a click into a box of the panel, a menu command by its keys, an area switch), and twice
// in a row, the refusal is told once, the typed text waits in its cell, nothing is stored, and
// the window goes on taking edits. A command given while the refusal is still to be told waits
// for it in every items grid.
#include "MainFixture.h"
#include "support/BoxAnswerer.h"
#include "support/RefusedCell.h"

#include "core/dbhandler/ApplicationHandler.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_Date.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>

namespace quarvo::workspace {
namespace {

// What the user does next, with a refused value in a cell.
enum class Leave { Tab, ClickIntoBox, MenuKeys, AreaSwitch, Enter, SaveEdits };

const char* leaveName(Leave leave)
{
    switch (leave) {
    case Leave::Tab: return "Tab";
    case Leave::ClickIntoBox: return "a click into a box of the panel";
    case Leave::MenuKeys: return "View > Inventory by its keys";
    case Leave::AreaSwitch: return "the Inventory button";
    case Leave::Enter: return "Enter";
    case Leave::SaveEdits: return "Save Edits";
    }
    return "";
}

// Does it, from the widget with the focus; `box` is the box of the panel a click goes into.
void leaveBy(Leave how, TMain& main, QWidget* box = nullptr)
{
    QWidget* from = QApplication::focusWidget();
    ASSERT_NE(from, nullptr);
    switch (how) {
    case Leave::Tab: QTest::keyClick(from, Qt::Key_Tab); break;
    case Leave::ClickIntoBox:
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton);
        if (QApplication::focusWidget() == from)  // the test's click does not move the focus itself
            box->setFocus(Qt::MouseFocusReason);
        break;
    case Leave::MenuKeys:
        QTest::keyClick(from, Qt::Key_I, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the View menu did not open";
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);  // Inventory
        break;
    case Leave::AreaSwitch: main.action(QStringLiteral("acInventory"))->trigger(); break;
    case Leave::Enter: QTest::keyClick(from, Qt::Key_Return); break;
    case Leave::SaveEdits: main.action(QStringLiteral("acSave"))->trigger(); break;
    }
}

class RefusalBoxes : public MainFixture {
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
};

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

// Moves the master list to a row with at least two items: the totals then walk more than
// the row the cell is on.
bool onMasterWithTwoItems(data::LiveQuery& items)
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

TEST_F(RefusalBoxes, ARefusedCellComesBackTwiceInARowWhateverWayTheFocusLeaves)
{
    TMain& main = shown(3);
    dataui::TvornGrid* grid = main.vornGrid9;  // the estimate's items
    data::LiveQuery& items = *grid->query();
    ASSERT_GE(items.rowCount(), 1);
    const int column = grid->liveModel()->modelColumn(QStringLiteral("NOOFITEMS"));
    ASSERT_GE(column, 0);
    const QModelIndex cell = grid->liveModel()->index(0, column);
    items.moveTo(0);
    const QVariant key = items.value(items.keyColumns().value(0));
    const QVariant before = items.value(QStringLiteral("NOOFITEMS"));
    dataui::TIB_Edit* title = nullptr;
    for (auto* edit : main.areaPanel(3)->findChildren<dataui::TIB_Edit*>())
        if (edit->link().dataField() == QLatin1String("JSTITLE"))
            title = edit;
    ASSERT_NE(title, nullptr);

    for (const Leave how : {Leave::Tab, Leave::ClickIntoBox, Leave::MenuKeys, Leave::AreaSwitch}) {
        SCOPED_TRACE(leaveName(how));
        test::BoxAnswerer boxes(main);
        main.openArea(3);
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(cell);
        QTest::keyClick(grid, Qt::Key_F2);
        test::refuseInTurnThenCorrect(
            boxes, *grid, cell, {QStringLiteral("12,5"), QStringLiteral("x7")}, [&] { leaveBy(how, main, title); },
            [&] { return items.value(0, items.columnIndex(QStringLiteral("NOOFITEMS"))); }, QStringLiteral("3"),
            [&] { EXPECT_EQ(main.shownArea(), 3) << "the area with the refused cell stays"; });
        if (HasFatalFailure())
            return;
        EXPECT_EQ(items.value(0, items.columnIndex(QStringLiteral("NOOFITEMS"))).toInt(), 3);
        EXPECT_EQ(boxes.texts.size(), 2) << boxes.texts.join(QLatin1Char('|')).toStdString();
        main.acCancelUpdatesExecute();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(committed(QStringLiteral("SELECT NOOFITEMS FROM TBLESTITEM WHERE JSITEMIND = ?"), {key}), before);
}

// A value refused where it was typed is told once. "Save Edits" then names it in its own box,
// and no box comes up over another: the focus the save's box takes from the value's box or cell
// is no leaving it.
TEST_F(RefusalBoxes, SaveEditsNamesARefusedValueOnceAndNoBoxComesOverAnother)
{
    struct Case {
        const char* name;
        int area;
        const char* column;
        const char* typed;
        bool inGrid;  // the estimate items' grid, the cell left open
    };
    const Case cases[] = {
        {"date box", 5, "JSSCHEDCOMPDATE", "31.02.2027", false},
        {"one-line box", 0, "OLENGTH", "12,5", false},
        {"grid cell", 3, "NOOFITEMS", "12,5", true},
    };
    TMain& main = shown(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::BoxAnswerer boxes(main);
        main.openArea(c.area);
        const QString typed = QString::fromLatin1(c.typed);
        QWidget* box = nullptr;
        if (c.inGrid) {
            dataui::TvornGrid* grid = main.vornGrid9;
            grid->setFocus(Qt::TabFocusReason);
            grid->setCurrentIndex(grid->liveModel()->index(0, grid->liveModel()->modelColumn(QString::fromLatin1(c.column))));
            QTest::keyClick(grid, Qt::Key_F2);
            box = QApplication::focusWidget();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, typed);
        } else {
            for (QWidget* w : main.areaPanel(c.area)->findChildren<QWidget*>()) {
                auto* edit = qobject_cast<dataui::TIB_Edit*>(w);
                auto* date = qobject_cast<dataui::TIB_Date*>(w);
                if ((edit && edit->link().dataField() == QLatin1String(c.column))
                    || (date && date->link().dataField() == QLatin1String(c.column)))
                    box = w;
            }
            ASSERT_NE(box, nullptr);
            box->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, typed);
            QTest::keyClick(box, Qt::Key_Tab);
            boxes.waitForBox(0);
            ASSERT_EQ(boxes.texts.size(), 1);
            EXPECT_TRUE(boxes.texts[0].startsWith(typed) || boxes.texts[0].startsWith(QLatin1Char('\'') + typed))
                << boxes.texts[0].toStdString();
        }
        const int told = boxes.texts.size();
        main.action(QStringLiteral("acSave"))->trigger();
        boxes.waitForBox(told);
        QTest::qWait(300);  // any box that would follow
        ASSERT_GT(boxes.texts.size(), told);
        EXPECT_TRUE(boxes.texts[told].contains(QStringLiteral("The edits were not saved"))) << boxes.texts[told].toStdString();
        for (int i = told + 1; i < boxes.texts.size(); ++i)
            EXPECT_FALSE(boxes.texts[i].contains(typed)) << "told again: " << boxes.texts[i].toStdString();
        EXPECT_EQ(boxes.mostUpAtOnce, 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
        main.acCancelUpdatesExecute();
        QCoreApplication::processEvents();
    }
}

// Two boxes of one row both hold text the row refuses (a title longer than its column, notes
// longer than theirs). Moving between them, Tab, "Save Edits" and "Exit" tell what is refused
// one box at a time and a bounded number of times; no box takes the focus back from the other
// without end, both keep their text, nothing is stored and the program stays.
TEST_F(RefusalBoxes, TwoBoxesHoldingRefusedTextNeverTakeTheFocusFromEachOther)
{
    TMain& main = shown(3);
    dataui::TIB_Edit* title = nullptr;
    for (auto* edit : main.areaPanel(3)->findChildren<dataui::TIB_Edit*>())
        if (edit->link().dataField() == QLatin1String("JSTITLE"))
            title = edit;
    dataui::TIB_Memo* notes = nullptr;
    for (auto* memo : main.areaPanel(3)->findChildren<dataui::TIB_Memo*>())
        if (memo->link().dataField() == QLatin1String("NOTES"))
            notes = memo;
    ASSERT_NE(title, nullptr);
    ASSERT_NE(notes, nullptr);
    data::LiveQuery& estimates = *title->link().query();
    const QVariant key = estimates.value(estimates.keyColumns().value(0));
    const QVariant storedTitle = estimates.value(QStringLiteral("JSTITLE"));
    const QString longTitle(81, QLatin1Char('t'));
    const QString longNotes(2001, QLatin1Char('n'));

    test::BoxAnswerer boxes(main);
    title->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
    title->insert(longTitle);
    notes->setFocus(Qt::MouseFocusReason);
    boxes.waitForBox(0);
    ASSERT_EQ(QApplication::focusWidget(), title) << "the refused title has the focus back";
    notes->setFocus(Qt::MouseFocusReason);
    notes->selectAll();
    notes->insertPlainText(longNotes);
    title->setFocus(Qt::MouseFocusReason);
    boxes.waitForBox(1);
    ASSERT_EQ(boxes.texts.size(), 2) << boxes.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(QApplication::focusWidget(), title) << "the focus stays in the refused title the user went to";
    ASSERT_TRUE(title->showsRefusedText());
    ASSERT_TRUE(notes->showsRefusedText());

    enum class Step { ToTheOther, Tab, SaveEdits, Exit };
    // Tab leaves the title (the notes take it as a character).
    const std::pair<Step, const char*> steps[] = {{Step::Tab, "Tab"},
                                                  {Step::ToTheOther, "a click into the other box"},
                                                  {Step::ToTheOther, "a click into the other box"},
                                                  {Step::SaveEdits, "Save Edits"},
                                                  {Step::ToTheOther, "a click into the other box"},
                                                  {Step::Exit, "Exit"}};
    for (const auto& [step, name] : steps) {
        SCOPED_TRACE(name);
        QWidget* from = QApplication::focusWidget();
        ASSERT_TRUE(from == title || from == notes);
        const int told = boxes.texts.size();
        switch (step) {
        case Step::ToTheOther: (from == title ? static_cast<QWidget*>(notes) : title)->setFocus(Qt::MouseFocusReason); break;
        case Step::Tab: ASSERT_EQ(from, title); QTest::keyClick(from, Qt::Key_Tab); break;
        case Step::SaveEdits: main.action(QStringLiteral("acSave"))->trigger(); break;
        case Step::Exit: main.action(QStringLiteral("acFileExit"))->trigger(); break;
        }
        QTest::qWait(400);
        (void)QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 5000);
        EXPECT_LE(boxes.texts.size(), told + 2) << boxes.texts.mid(told).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(boxes.mostUpAtOnce, 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(QApplication::focusWidget() == title || QApplication::focusWidget() == notes);
        EXPECT_TRUE(title->showsRefusedText());
        EXPECT_TRUE(notes->showsRefusedText());
        EXPECT_EQ(title->text(), longTitle);
        EXPECT_EQ(notes->toPlainText(), longNotes);
        EXPECT_TRUE(main.isVisible()) << "nothing was saved: the program stays";
    }
    EXPECT_EQ(committed(QStringLiteral("SELECT JSTITLE FROM TBLESTIMATE WHERE JOBIND = ?"), {key}), storedTitle);
    main.acCancelUpdatesExecute();
}

// A number refused in a cell of an items grid and not yet told (the user left the cell with Tab,
// the box comes once the event is over) meets the next command the user gives at once: Enter in
// the grid (which recalculates the items and their totals), a menu command by its keys, an area
// switch or "Save Edits". Every one of them waits for the refused value: it is told once (in its
// own box, or in the save's box that names what was not saved), the cell is open again with the
// typed text, the program goes on and nothing is stored.
TEST_F(RefusalBoxes, TheNextCommandWaitsForARefusedValueInEveryItemsGrid)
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
        for (const Leave next : {Leave::Enter, Leave::MenuKeys, Leave::AreaSwitch, Leave::SaveEdits}) {
            SCOPED_TRACE(leaveName(next));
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
            leaveBy(next, main);
            if (HasFatalFailure())
                return;
            boxes.waitForBox(0);
            QTest::qWait(200);  // any box that would follow
            // Told once: by its own box, or by the save's box that names what was not saved.
            ASSERT_FALSE(boxes.texts.isEmpty());
            EXPECT_EQ(boxes.texts.filter(QStringLiteral("abc")).size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("abc"))) << boxes.texts[0].toStdString();
            if (next == Leave::SaveEdits)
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
