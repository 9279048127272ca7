/*
 * Tests the main window's popup editing commands: flag toggles, confirmed deletes, revision
 * increments, the block log flag and the sale recalculation. Each test shows a work area, moves
 * the focus to a grid where it matters, and fires a popup item through the fixture's helpers. A
 * ScriptedAsker gives the answers to the boxes in order and records every box shown, so the tests
 * can check both the answers' effects and the exact wording.
 */
#include "MainFixture.h"

#include "platform/dataui/TvornGrid.h"
#include "workspace/editing/RecordCommands.h"

#include <QAction>

namespace quarvo::workspace {
namespace {

using editing::nextRevision;

// Its helpers act on window_, so a test calls shown() before using them.
class EditingCommandsTest : public MainFixture {
protected:
    // The short wait lets the focus change reach the window before it is checked against the grid.
    void focus(dataui::TvornGrid* grid)
    {
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        QTest::qWait(20);
        ASSERT_EQ(window_->focusWidget(), grid);
    }
    // The action is enabled by hand so that it runs even where the menu would grey it out; any
    // guard being tested is then the command's own.
    void trigger(const char* item)
    {
        QAction* action = window_->popupItem(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->setEnabled(true);
        action->trigger();
    }
};

struct ToggleCase {
    int area;
    const char* grid;        // the grid that must have the focus
    const char* otherGrid;   // a grid of the same area where the command does nothing
    const char* item;
    // A pointer to a member, applied to the current store, so one table can name a different query
    // for each area.
    data::LiveQuery core::TdmLocalStore::*dataset;
    const char* column;
};

// Each case fires its item twice: first with a sibling grid focused, which must leave the flag
// alone, then with its own grid focused, which must flip it between "Y" and anything else.
TEST_F(EditingCommandsTest, FlagTogglesSwitchOnlyWhileTheirGridHasTheFocus)
{
    const ToggleCase cases[] = {
        {0, "vornGrid18", "vornGrid17", "MenuItem24", &core::TdmLocalStore::IB_QBlocks, "BLOCKACTIVE"},
        {2, "vornGrid20", "vornGrid7", "ToggleBasis1", &core::TdmLocalStore::IB_QProdItems, "BASIS"},
        {3, "vornGrid8", "vornGrid9", "MenuItem13", &core::TdmLocalStore::IB_QEstimates, "ESTIMATEACTIVE"},
        {4, "vornGrid10", "vornGrid11", "TogglePaidStatus1", &core::TdmLocalStore::IB_QBPSales, "BPLOCKSTATE"},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.item);
        // Dropping the window and the store gives each case a fresh area, not one changed by the
        // previous case.
        window_.reset();
        store_.reset();
        shown(c.area);
        data::LiveQuery& query = (*store_).*c.dataset;
        ASSERT_GT(query.rowCount(), 0);
        const QString column = QString::fromLatin1(c.column);
        const bool before = query.value(column).toString() == QLatin1String("Y");

        focus(window_->findChild<dataui::TvornGrid*>(QString::fromLatin1(c.otherGrid)));
        trigger(c.item);
        EXPECT_EQ(query.value(column).toString() == QLatin1String("Y"), before);

        focus(window_->findChild<dataui::TvornGrid*>(QString::fromLatin1(c.grid)));
        trigger(c.item);
        EXPECT_EQ(query.value(column).toString() == QLatin1String("Y"), !before);
        // Browse means the toggle posted its change rather than leaving the row in edit.
        EXPECT_EQ(query.state(), data::DatasetState::Browse);
    }
}

struct DeleteCase {
    int area;
    const char* item;
    data::LiveQuery core::TdmLocalStore::*dataset;
    QString question;  // empty: the estimate's question, built from its title
};

// The asker answers Cancel and then Yes: the first trigger must keep every row and the second must
// remove exactly one. Both boxes must be the same Yes/Cancel warning.
TEST_F(EditingCommandsTest, DeletesAskFirstAndCancelKeepsTheRow)
{
    const DeleteCase cases[] = {
        {0, "MenuItem41", &core::TdmLocalStore::IB_QSlabs,
         QStringLiteral("Deleting a Slab will delete all associated transactions,\r\nitems and item transactions\r\n"
                        "Do you wish to continue?")},
        {3, "DeleteEstimate1", &core::TdmLocalStore::IB_QEstimates, {}},
        {4, "DeletethisSale1", &core::TdmLocalStore::IB_QBPSales,
         QStringLiteral("Deleting a Sale will delete all its sale items.\r\nDo you wish to continue?")},
        {5, "DeleteSchedule1", &core::TdmLocalStore::IB_QJSchedule,
         QStringLiteral("Deleting a Schedule will delete all its schedule items.\r\nDo you wish to continue?")},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.item);
        window_.reset();
        store_.reset();
        shown(c.area);
        data::LiveQuery& query = (*store_).*c.dataset;
        // Fetching everything first makes rowCount the whole table, so the count after the delete
        // can be compared with it.
        query.fetchAll();
        const int rows = query.rowCount();
        ASSERT_GT(rows, 0);
        // For the estimate the expected text comes from the current row's title, read before
        // anything is deleted.
        const QString question = c.question.isEmpty()
            ? QStringLiteral("Deleting Estimate \"") + query.value(QStringLiteral("JSTITLE")).toString() +
                  QStringLiteral("\", will also delete associated estimate items.\r\nDo you wish to continue?")
            : c.question;

        ui::ScriptedAsker asker({ui::mrCancel, ui::mrYes});
        trigger(c.item);
        EXPECT_EQ(query.rowCount(), rows);
        trigger(c.item);
        query.fetchAll();
        EXPECT_EQ(query.rowCount(), rows - 1);
        ASSERT_EQ(asker.shown().size(), 2);
        for (const ui::Box& box : asker.shown()) {
            EXPECT_EQ(box.type, ui::BoxType::Warning);
            EXPECT_EQ(box.text, question);
            EXPECT_EQ(box.buttons, (QList<ui::StdButton>{ui::StdButton::Yes, ui::StdButton::Cancel}));
        }
    }
}

// nextRevision looks only at the first character and returns the next one: "" gives "A", "Z" gives
// "[", and "B2" gives "C", dropping the "2".
TEST_F(EditingCommandsTest, RevisionLettersStepFromTheFirstCharacter)
{
    const struct {
        QString from, to;
    } cases[] = {{"", "A"}, {"A", "B"}, {"Z", "["}, {"B2", "C"}};
    for (const auto& c : cases)
        EXPECT_EQ(nextRevision(c.from), c.to) << c.from.toStdString();

    shown(5);
    data::LiveQuery& schedules = store_->IB_QJSchedule;
    ASSERT_GT(schedules.rowCount(), 0);
    const QString before = schedules.value(QStringLiteral("JSVERNO")).toString();
    const QString question = QStringLiteral("This action will increment the revision status \r\nof Schedule: \"") +
                             schedules.value(QStringLiteral("JSNO")).toString() + QStringLiteral(" - ") +
                             schedules.value(QStringLiteral("JSTITLE")).toString() +
                             QStringLiteral("\"\r\nDo you wish to continue?");
    // Cancel must leave JSVERNO alone; Yes must step it once. Only the second box's text is
    // checked against the question.
    ui::ScriptedAsker asker({ui::mrCancel, ui::mrYes});
    trigger("IncrementVersion1");
    EXPECT_EQ(schedules.value(QStringLiteral("JSVERNO")).toString(), before);
    trigger("IncrementVersion1");
    EXPECT_EQ(schedules.value(QStringLiteral("JSVERNO")).toString(), nextRevision(before));
    ASSERT_EQ(asker.shown().size(), 2);
    EXPECT_EQ(asker.shown()[1].text, question);
}

// A block whose MAXTRANS is above 30 counts as processed; the loop keeps the first processed row
// and the first open row.
TEST_F(EditingCommandsTest, LogFlagIsRefusedForProcessedBlocksAndSwitchedOtherwise)
{
    shown(0);
    data::LiveQuery& blocks = store_->IB_QBlocks;
    blocks.fetchAll();
    int processed = -1, open = -1;
    for (int row = 0; row < blocks.rowCount(); ++row) {
        blocks.moveTo(row);
        const int maxTrans = blocks.value(QStringLiteral("MAXTRANS")).toInt();
        if (maxTrans > 30 && processed < 0)
            processed = row;
        if (maxTrans <= 30 && open < 0)
            open = row;
    }
    ASSERT_GE(open, 0);
    ASSERT_GE(processed, 0) << "the demo works holds fully processed blocks";
    ui::ScriptedAsker asker;
    focus(window_->vornGrid18);
    blocks.moveTo(open);
    const int before = blocks.value(QStringLiteral("LOGACTIVE")).toInt();
    trigger("ToggleBlockLogActive1");
    // LOGACTIVE switches between -1 and 0: -1 becomes 0, and any other value becomes -1, without a
    // box.
    EXPECT_EQ(blocks.value(QStringLiteral("LOGACTIVE")).toInt(), before == -1 ? 0 : -1);
    EXPECT_TRUE(asker.shown().isEmpty());
    // On a processed block the flag must stay as it was and a single refusal box is shown instead.
    blocks.moveTo(processed);
    const QVariant flag = blocks.value(QStringLiteral("LOGACTIVE"));
    trigger("ToggleBlockLogActive1");
    EXPECT_EQ(blocks.value(QStringLiteral("LOGACTIVE")), flag);
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].text, QStringLiteral("Cannot re-submit processed block for further processing."));
}

// Every sale's total is written from its items, and its stored tax from that new total (not the
// tax read with the old one).
TEST_F(EditingCommandsTest, RecalcAllWritesEverySaleTotalFromItsItems)
{
    shown(4);
    data::LiveQuery& sales = store_->IB_QBPSales;
    // Every stored total and tax is set to -1 first, so any sale the command skips still shows -1
    // afterwards.
    data::execute(store_->IB_Transaction1, QStringLiteral("UPDATE TBLBYPRODSALES SET BPTOTAL = -1, BPGST = -1"));
    // The refresh makes the query read the -1 values just written instead of its earlier rows.
    sales.refresh();
    sales.fetchAll();
    ASSERT_GT(sales.rowCount(), 1);
    trigger("RecalcAll1");
    // The command walks every sale and stops on the last one, whose total must match the store's
    // item sum.
    EXPECT_EQ(sales.currentRow(), sales.rowCount() - 1);
    EXPECT_DOUBLE_EQ(sales.value(QStringLiteral("BPTOTAL")).toDouble(), store_->fnTotalItemSales);
    window_->BtnSaveAsClick();
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLBYPRODSALES WHERE BPTOTAL = -1")).toInt(), 0);
    // The tax must be 10% of the new total plus transportation, rounded to two places; for
    // example, 100 with 20 transportation gives 12.00.
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLBYPRODSALES WHERE BPGST IS DISTINCT FROM "
                                       "F_FIXEDPOINT((BPTOTAL + BPTRANSPORTATION) * 0.10, 2)"))
                  .toInt(),
              0);
    // At least one positive tax shows that the check above was made against real totals.
    EXPECT_GT(committed(QStringLiteral("SELECT COUNT(*) FROM TBLBYPRODSALES WHERE BPGST > 0")).toInt(), 0);
    // The tax shown for the last sale is the one stored.
    EXPECT_DOUBLE_EQ(sales.value(QStringLiteral("BPGST")).toDouble(),
                     committed(QStringLiteral("SELECT BPGST FROM TBLBYPRODSALES WHERE BPSALESIND = ?"),
                               {sales.value(QStringLiteral("BPSALESIND"))})
                         .toDouble());
}

}  // namespace
}  // namespace quarvo::workspace
