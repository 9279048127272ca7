// Sizes keyed into a new line of either saw-log grid reach the database however the line is
// left: Enter, Down, closing the window with the last size still in its cell, or "Save Edits"
// with the cell open. A schedule and billet picked from the drop-downs by keys stay with them.
// A new line nobody keyed into is never stored, whichever save comes.
#include "SawLogFixture.h"

#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"
#include "production/sawlogs/TfrmBSawLogItems.h"
#include "production/sawlogs/TfrmSawLogItems.h"
#include "workspace/SaveEdits.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace quarvo::production {
namespace {

enum class Leave { Enter, Down, CloseWindow, SaveEditsOpenCell };

void press(int key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

void type(const char* text)
{
    for (const char* c = text; *c; ++c) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, *c);
    }
}

// Opens the drop-down of the current cell with F2 and Alt+Down, moves to its next entry and
// picks it with Return, all by keys and without waiting, as a fast typist does.
void pickNextByKeys()
{
    press(Qt::Key_F2);
    press(Qt::Key_Down, Qt::AltModifier);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
}

// Shows the gang (or bridge) log window over the fixture's log, active.
std::unique_ptr<SawLogItemsWindow> showLogWindow(core::TdmLocalStore& dm, bool bridge)
{
    std::unique_ptr<SawLogItemsWindow> window;
    if (bridge)
        window = std::make_unique<TfrmBSawLogItems>(dm);
    else
        window = std::make_unique<TfrmSawLogItems>(dm);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1000, 620);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return window;
}

// Clicks the last line's cell of `column` and presses Down there: the grid starts a new line.
void startNewLine(dataui::TvornGrid& grid, const char* column)
{
    data::LiveQuery& lines = *grid.query();
    const int c = grid.liveModel()->modelColumn(QString::fromLatin1(column));
    ASSERT_GE(c, 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.model()->index(lines.rowCount() - 1, c)).center());
    ASSERT_TRUE(grid.hasFocus());
    press(Qt::Key_Down);
    ASSERT_EQ(lines.state(), data::DatasetState::Insert);
}

TEST_F(SawLogTest, KeyedLinesAreStoredHoweverTheyAreLeft)
{
    struct Case {
        const char* name;
        bool bridge;
        bool pickScheduleAndBillet;
        Leave leave;
        const char* stored;
    };
    const Case cases[] = {
        {"gang, Enter", false, false, Leave::Enter, "2100|1000|250"},
        {"gang, Down", false, false, Leave::Down, "2100|1000|250"},
        {"gang, window closed", false, false, Leave::CloseWindow, "2100|1000|250"},
        {"gang, Save Edits", false, false, Leave::SaveEditsOpenCell, "2100|1000|250"},
        {"bridge, Enter", true, false, Leave::Enter, "||2100|1000|250"},
        {"bridge, window closed", true, false, Leave::CloseWindow, "||2100|1000|250"},
        {"bridge, Save Edits", true, false, Leave::SaveEditsOpenCell, "||2100|1000|250"},
        {"bridge, picks by keys, Enter", true, true, Leave::Enter, "1|11|2100|1000|250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const std::unique_ptr<SawLogItemsWindow> window = showLogWindow(desk->dm, c.bridge);
        ASSERT_NO_FATAL_FAILURE(
            startNewLine(*window->vornGrid2, c.pickScheduleAndBillet ? "LUJOBSCHEDULE" : (c.bridge ? "BLEN" : "GLEN")));
        if (c.pickScheduleAndBillet) {
            pickNextByKeys();
            press(Qt::Key_Tab);
            pickNextByKeys();
            press(Qt::Key_Tab);
        }
        type("2100");
        press(Qt::Key_Tab);
        type("1000");
        press(Qt::Key_Tab);
        type("250");
        switch (c.leave) {
        case Leave::Enter: press(Qt::Key_Return); break;
        case Leave::Down: press(Qt::Key_Down); break;
        case Leave::CloseWindow: EXPECT_TRUE(window->close()); break;
        case Leave::SaveEditsOpenCell: break;  // the commit below is the save
        }
        desk->dm.IB_Transaction1.commit();
        EXPECT_EQ(rows(c.bridge ? "SELECT LINKTOJOBSCHED, LINKTOITEMNO, BLEN, BWID, BHT FROM TBLBSLIST WHERE BSREQIND >= 1000"
                                : "SELECT GLEN, GWID, GHT FROM TBLGSLIST WHERE GSREQIND >= 1000"),
                  QStringList{QString::fromLatin1(c.stored)});
    }
}

// A Down on the last line starts a new line. Left as it came, no save stores it: the autosave
// tick leaves it where it is, unstored, for the user's next keys; "Save Edits" and closing the
// window drop it as Cancel would. Submit then goes through. A length typed into it (the cell
// still open at the tick) is stored as before.
TEST_F(SawLogTest, AnUntouchedNewLineIsNeverStoredAndSubmitGoesThrough)
{
    enum class Save { Tick, Command, CloseWindow };
    struct Case {
        const char* name;
        bool bridge;
        Save save;
        const char* typed;  // into the length cell; null: nothing
    };
    const Case cases[] = {
        {"gang, autosave tick", false, Save::Tick, nullptr},
        {"gang, Save Edits", false, Save::Command, nullptr},
        {"gang, window closed, then saved", false, Save::CloseWindow, nullptr},
        {"bridge, autosave tick", true, Save::Tick, nullptr},
        {"bridge, Save Edits", true, Save::Command, nullptr},
        {"gang, a length typed, autosave tick", false, Save::Tick, "2100"},
        {"bridge, a length typed, autosave tick", true, Save::Tick, "2100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        const std::unique_ptr<SawLogItemsWindow> window = showLogWindow(desk->dm, c.bridge);
        dataui::TvornGrid& grid = *window->vornGrid2;
        data::LiveQuery& lines = *grid.query();
        const int held = lines.rowCount();
        ASSERT_NO_FATAL_FAILURE(startNewLine(grid, c.bridge ? "BLEN" : "GLEN"));
        if (c.typed)
            type(c.typed);

        QString note;
        switch (c.save) {
        case Save::Tick: EXPECT_TRUE(workspace::saveEdits(desk->dm.IB_Transaction1, {}, {}, &note)); break;
        case Save::Command: EXPECT_TRUE(workspace::saveEdits(desk->dm.IB_Transaction1, {})); break;
        case Save::CloseWindow:
            EXPECT_TRUE(window->close());
            EXPECT_TRUE(workspace::saveEdits(desk->dm.IB_Transaction1, {}));
            break;
        }
        EXPECT_EQ(note, QString());
        const QStringList stored = rows(c.bridge ? "SELECT BLEN FROM TBLBSLIST WHERE BSREQIND >= 1000"
                                                 : "SELECT GLEN FROM TBLGSLIST WHERE GSREQIND >= 1000");
        if (c.typed) {
            EXPECT_EQ(stored, QStringList{QString::fromLatin1(c.typed)});
            continue;
        }
        EXPECT_EQ(stored, QStringList());
        if (c.save == Save::Tick) {
            // Still there, new and unstored, the user's place in the grid kept.
            EXPECT_EQ(lines.state(), data::DatasetState::Insert);
            EXPECT_EQ(lines.rowCount(), held + 1);
            EXPECT_EQ(grid.currentIndex().row(), held);
        } else if (c.save == Save::Command) {
            EXPECT_EQ(lines.state(), data::DatasetState::Browse);
            EXPECT_EQ(lines.rowCount(), held);
        } else {
            for (data::LiveQuery* q : {&desk->dm.IB_QBlockSawLog, &desk->dm.IB_QGSList, &desk->dm.IB_QProjectLookup3,
                                       &desk->dm.IB_QWorkOrderLookup4})
                q->open();  // as the window opens them again
        }

        ui::ScriptedAsker asker({ui::mrYes, ui::mrYes});
        const SubmitOutcome outcome = c.bridge ? submitBridgeSawLog(desk->context(), {0})
                                               : submitGangSawLog(desk->context(), {0, false, true});
        EXPECT_EQ(outcome, SubmitOutcome::Submitted) << texts(asker).join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(committed(c.bridge ? "SELECT COUNT(*) FROM TBLBSLIST" : "SELECT COUNT(*) FROM TBLGSLIST").toInt(), 0);
    }
}

// The residual sizes of a part block are typed into the block row itself: typing them keeps the
// "Part Block Remains" choice, and "Submit" stores them (its reload of the list posts the row
// first instead of dropping it).
TEST_F(SawLogTest, ResidualSizesTypedBeforeSubmitAreStored)
{
    TfrmSawLogItems window(desk->dm);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.hooks = desk->context().main;
    window.today = [] { return QDate(2026, 12, 1); };
    window.resize(1000, 620);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.rgSawType->button(1)->click();
    window.rgBlockResidual->button(1)->click();
    const std::pair<dataui::TIB_Edit*, const char*> sizes[] = {
        {window.IB_EditRlength, "1000"}, {window.IB_EditRWidth, "2000"}, {window.IB_EditRHeight, "1500"}};
    for (const auto& [box, text] : sizes) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        type(text);
        press(Qt::Key_Tab);
        EXPECT_EQ(window.rgBlockResidual->checkedId(), 1) << "after " << text;
    }
    ui::ScriptedAsker asker({ui::mrYes, ui::mrYes});
    window.BitBtn1->click();
    EXPECT_EQ(window.lastOutcome, SubmitOutcome::Submitted) << texts(asker).join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(rows("SELECT RLENGTH, RWIDTH, RHEIGHT, PARTIALVOL FROM TBLBLOCK WHERE BLOCKIND=1"),
              QStringList{"1000|2000|1500|2"});
}

}  // namespace
}  // namespace quarvo::production
