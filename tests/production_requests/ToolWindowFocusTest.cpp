/*
 * Drives TfrmSawRequest and TfrmGMBlockLogItems over the data module on a demo database with real
 * key events, offscreen, checking that values typed into their grids are stored and that the
 * toggle and Submit buttons follow the focus and the current slip. show builds a window on the
 * given global pointer, shows it and waits until it is active; TearDown deletes both pointers.
 * Settings are reset before and after each test because tests change global filters such as
 * PSFilterActive.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/events/UserMessages.h"
#include "core/settings/Settings.h"
#include "platform/data/Statement.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/ui/Asker.h"
#include "production/movement/TfrmGMBlockLogItems.h"
#include "production/requests/TfrmSawRequest.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace quarvo::production {
namespace {

// The windows over the data module on a demo database, shown offscreen.
class ToolWindowFocus : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetSettingsToDefaults();
        dm_.IB_Connection1.setParam(QStringLiteral("PATH"), db_.path());
        dm_.IB_Connection1.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
        dm_.IB_Connection1.connect();
    }
    // One template serves both window types; it uses EXPECT, since gtest allows fatal ASSERTs only
    // in functions returning void.
    template <class Window>
    Window& show(Window*& reference)
    {
        reference = new Window(dm_);
        reference->clearOnDestroy(reference);
        reference->show();
        reference->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(reference));
        return *reference;
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so this holds whether or not a test opened each
        // window.
        delete frmSawRequest;
        delete frmGMBlockLogItems;
        core::resetSettingsToDefaults();
    }

    test::TempDatabase db_{true};
    core::TdmLocalStore dm_;
    ui::ScriptedAsker asker_;
};

// A value keyed into a request line or a slip title reaches the database however the cell is
// left: Enter, Down, closing the window with the cell still open, or "Save Edits" with it open.
TEST_F(ToolWindowFocus, KeyedValuesAreStoredHoweverTheCellIsLeft)
{
    enum class Leave { Enter, Down, CloseWindow, SaveEditsOpenCell };
    struct Case {
        const char* name;
        bool slips;
        const char* column;
        Leave leave;
    };
    const Case cases[] = {
        {"request line, Enter", false, "NOOFSLABS", Leave::Enter},
        {"request line, Down", false, "NOOFSLABS", Leave::Down},
        {"request line, window closed", false, "NOOFSLABS", Leave::CloseWindow},
        {"request line, Save Edits", false, "NOOFSLABS", Leave::SaveEditsOpenCell},
        {"slip title, Enter", true, "BPSRHEADDESC", Leave::Enter},
        {"slip title, window closed", true, "BPSRHEADDESC", Leave::CloseWindow},
        {"slip title, Save Edits", true, "BPSRHEADDESC", Leave::SaveEditsOpenCell},
    };
    // Each case types a new value (21, 22, and so on), so a value left by an earlier case cannot
    // pass the check.
    int n = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolWindow* window = nullptr;
        dataui::TvornGrid* grid = nullptr;
        if (c.slips) {
            window = &show(frmGMBlockLogItems);
            grid = frmGMBlockLogItems->vornGrid1;
        } else {
            window = &show(frmSawRequest);
            ASSERT_TRUE(dm_.IB_QGSRequest.locate({QStringLiteral("GSREQIND")}, {1}));
            grid = frmSawRequest->vornGrid2;
        }
        data::LiveQuery& q = *grid->query();
        ASSERT_GT(q.rowCount(), 0);
        q.moveTo(0);
        // The first row's key is read before editing, so the stored row can be found again by key.
        const QVariant key = q.value(q.keyColumns().value(0));
        const QString typed = c.slips ? QStringLiteral("Slip %1").arg(++n) : QString::number(++n);
        grid->setFocus();
        // The current cell is put on the case's column; F2 opens its editor and Ctrl+A selects the
        // text, so the typed value replaces it.
        grid->setCurrentIndex(grid->liveModel()->index(0, grid->liveModel()->modelColumn(QString::fromLatin1(c.column))));
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        switch (c.leave) {
        case Leave::Enter: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); break;
        case Leave::Down: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); break;
        // Closing must be accepted while the editor is still open.
        case Leave::CloseWindow: EXPECT_TRUE(window->close()); break;
        case Leave::SaveEditsOpenCell: break;  // the commit below is the save
        }
        // The commit stands for "Save Edits"; in the SaveEditsOpenCell case the editor is still
        // open when it runs.
        dm_.IB_Transaction1.commit();
        // The column's base table and field let the select read the stored value directly by the
        // row's key.
        const data::ColumnInfo* info = q.columnInfo(q.columnIndex(QString::fromLatin1(c.column)));
        const data::ColumnInfo* keyInfo = q.columnInfo(q.columnIndex(q.keyColumns().value(0)));
        ASSERT_TRUE(info && keyInfo);
        data::Transaction read(dm_.IB_Connection1);
        EXPECT_EQ(data::selectValue(read, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(info->field, info->relation, keyInfo->field),
                                    {key})
                      .toString()
                      .trimmed(),
                  typed);
        read.commit();
        // Both windows are deleted each case so the next case opens a fresh one.
        delete frmSawRequest;
        delete frmGMBlockLogItems;
    }
    EXPECT_TRUE(asker_.shown().isEmpty());
}

// The lists keep the focus when entered, so their toggles act; from the detail grid they do
// nothing, as before. Entering a detail grid starts at its second column.
TEST_F(ToolWindowFocus, TogglesActOnlyFromTheListWhichKeepsTheFocus)
{
    TfrmSawRequest& requests = show(frmSawRequest);
    auto& list = dm_.IB_QGSRequest;
    // Request 2 is complete, so the toggle may act without a warning.
    ASSERT_TRUE(list.locate({QStringLiteral("GSREQIND")}, {2}));  // complete, active

    requests.vornGrid2->setFocus();
    QCoreApplication::processEvents();
    // Entering the detail grid puts its current cell on NOOFSLABS.
    EXPECT_EQ(requests.vornGrid2->currentIndex().column(), requests.vornGrid2->liveModel()->modelColumn(
                                                               QStringLiteral("NOOFSLABS")));
    // From the detail grid the toggle leaves the request active.
    requests.ToggleActive2Click();
    EXPECT_EQ(list.value(QStringLiteral("GSREQUESTACTIVE")).toString(), "Y");

    requests.vornGrid1->setFocus();
    QCoreApplication::processEvents();
    // The list keeps the focus once entered, and the toggle then flips the flag to 'N'.
    EXPECT_EQ(requests.focusWidget(), requests.vornGrid1);
    requests.ToggleActive2Click();
    EXPECT_EQ(list.value(QStringLiteral("GSREQUESTACTIVE")).toString(), "N");
    EXPECT_TRUE(asker_.shown().isEmpty());

    TfrmGMBlockLogItems& slips = show(frmGMBlockLogItems);
    auto& heads = dm_.IB_QBlockPSRHead;
    // The slip list needs a current row for its flag to be compared.
    ASSERT_GE(heads.currentRow(), 0);
    const QString before = heads.value(QStringLiteral("BLOCKPSRHEADACTIVE")).toString();
    slips.vornGrid2->setFocus();
    QCoreApplication::processEvents();
    slips.ToggleActive2Click();
    // From the slip lines the toggle leaves the flag unchanged; from the slip list it changes it.
    EXPECT_EQ(heads.value(QStringLiteral("BLOCKPSRHEADACTIVE")).toString(), before);
    slips.vornGrid1->setFocus();
    QCoreApplication::processEvents();
    slips.ToggleActive2Click();
    EXPECT_NE(heads.value(QStringLiteral("BLOCKPSRHEADACTIVE")).toString(), before);
}

// "Submit" is enabled exactly while the current slip is not complete, following the list.
TEST_F(ToolWindowFocus, SubmitFollowsTheCurrentSlipsState)
{
    // With the active filter off, slips 1 and 2 are both in the list whatever their active flag.
    core::PSFilterActive = false;
    TfrmGMBlockLogItems& slips = show(frmGMBlockLogItems);
    auto& heads = dm_.IB_QBlockPSRHead;
    // Visiting 1, 2 and then 1 again checks that the button follows the list both ways.
    for (int slip : {1, 2, 1}) {
        ASSERT_TRUE(heads.locate({QStringLiteral("BPSRHEADIND")}, {slip}));
        EXPECT_EQ(slips.BitBtn1->isEnabled(), !heads.flag(QStringLiteral("BPSRHEADSTATUS"))) << slip;
    }
    // Slip 1 is complete in the demo data, slip 2 only requested.
    ASSERT_TRUE(heads.locate({QStringLiteral("BPSRHEADIND")}, {1}));
    EXPECT_FALSE(slips.BitBtn1->isEnabled());
    ASSERT_TRUE(heads.locate({QStringLiteral("BPSRHEADIND")}, {2}));
    EXPECT_TRUE(slips.BitBtn1->isEnabled());
}

}  // namespace
}  // namespace quarvo::production
