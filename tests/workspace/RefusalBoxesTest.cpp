// A number refused in a cell of the main window is told in the program's own error box, with its
// own event loop, answered a moment later as a user would. However the focus leaves the cell
// (Tab, a click into a box of the panel, a menu command by its keys, an area switch), and twice
// in a row, the refusal is told once, the typed text waits in its cell, nothing is stored, and
// the window goes on taking edits.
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

enum class Leave { Tab, ClickIntoBox, MenuKeys, AreaSwitch };

const char* leaveName(Leave leave)
{
    switch (leave) {
    case Leave::Tab: return "Tab";
    case Leave::ClickIntoBox: return "a click into a box of the panel";
    case Leave::MenuKeys: return "View > Inventory by its keys";
    case Leave::AreaSwitch: return "the Inventory button";
    }
    return "";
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
        const auto leave = [&] {
            QWidget* editor = QApplication::focusWidget();
            switch (how) {
            case Leave::Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
            case Leave::ClickIntoBox:
                QTest::mouseClick(title, Qt::LeftButton);
                if (QApplication::focusWidget() == editor)  // the test's click does not move the focus itself
                    title->setFocus(Qt::MouseFocusReason);
                break;
            case Leave::MenuKeys:
                QTest::keyClick(editor, Qt::Key_I, Qt::AltModifier);
                ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the View menu did not open";
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);  // Inventory
                break;
            case Leave::AreaSwitch: main.action(QStringLiteral("acInventory"))->trigger(); break;
            }
        };
        test::refuseInTurnThenCorrect(
            boxes, *grid, cell, {QStringLiteral("12,5"), QStringLiteral("x7")}, leave,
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

}  // namespace
}  // namespace quarvo::workspace
