/*
 * Tests that posting rows through the store's live queries applies each table's rules. A warehouse
 * name loses its commas, and a block may appear only once per picking slip. An estimate or
 * schedule item with no comment takes its product's name, and deleting a block event needs a Yes
 * while deleting a slab event asks nothing. Each test works on the fixture's `dm` queries and
 * reads the stored result back with `stored()`. `run()` seeds rows first, and `openPair()` opens a
 * master with its detail. The detail follows whichever master row `locate()` makes current.
 */
#include "EventsStore.h"

#include "platform/data/DbError.h"
#include "platform/ui/Asker.h"

namespace quarvo::core {
namespace {

using data::LiveQuery;

// Commas are taken out of a warehouse name before it is stored; nothing else changes.
TEST_F(EventsStore, WarehouseNameLosesItsCommas)
{
    // Spaces are neither trimmed nor collapsed, so "North, Yard,2 " stores as "North Yard2 " with
    // its trailing blank, and ",," leaves nothing.
    const QPair<QString, QString> cases[] = {
        {QStringLiteral("North, Yard,2 "), QStringLiteral("North Yard2 ")},
        {QStringLiteral(",,"), QString()},
        {QStringLiteral("South Shed"), QStringLiteral("South Shed")},
    };
    LiveQuery& w = dm.IB_QWarehouse;
    w.open();
    for (const auto& c : cases) {
        w.append();
        w.setValue(QStringLiteral("WAREHOUSE"), c.first);
        w.post();
        // The key is read after `post()` so the SELECT checks what reached TBLWAREHOUSE rather
        // than what the dataset shows.
        const QVariant key = w.value(QStringLiteral("WAREHOUSEIND"));
        EXPECT_EQ(stored(QStringLiteral("SELECT WAREHOUSE FROM TBLWAREHOUSE WHERE WAREHOUSEIND = ?"), {key}).toString(),
                  c.second)
            << c.first.toStdString();
    }
}

// A block goes on a picking slip once: a second line of the same slip with that block is refused
// when it is posted, naming the block, and stays for another block to be chosen; another slip
// may move the same block, and a line may keep its own block.
TEST_F(EventsStore, ABlockIsRefusedASecondLineOnTheSameSlip)
{
    // Two slips are needed so the last case can put block 1 on slip 2 while slip 1 already holds
    // it.
    run({"INSERT INTO TBLBLOCKPSRHEAD (BPSRHEADIND, BPSRHEADDESC, BPSRHEADSTATUS, BLOCKPSRHEADACTIVE) "
         "VALUES (1, 'First', 'N', 'Y')",
         "INSERT INTO TBLBLOCKPSRHEAD (BPSRHEADIND, BPSRHEADDESC, BPSRHEADSTATUS, BLOCKPSRHEADACTIVE) "
         "VALUES (2, 'Second', 'N', 'Y')"});
    LiveQuery& slips = dm.IB_QBlockPSRHead;
    LiveQuery& lines = dm.IB_QBlockPSR;
    openPair(slips, lines);
    struct Case {
        const char* name;
        int slip;
        int editLine;  // 0: a new line; else the n-th line of the slip (from 1) is changed
        int block;
        const char* refusal;  // nullptr: posted
    };
    const Case cases[] = {
        {"first line", 1, 0, 1, nullptr},
        {"another block", 1, 0, 2, nullptr},
        {"the same block again", 1, 0, 1, "Block BLK1 is already on this slip"},
        {"a line changed to a block the slip holds", 1, 2, 1, "Block BLK1 is already on this slip"},
        {"a line keeping its own block", 1, 1, 1, nullptr},
        {"the same block on another slip", 2, 0, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Locating the slip makes the detail show only that slip's lines, so `append()` and
        // `moveTo()` act within it.
        ASSERT_TRUE(slips.locate({QStringLiteral("BPSRHEADIND")}, {c.slip}));
        if (c.editLine == 0) {
            lines.append();
        } else {
            // Every line is fetched before counting, so the `rowCount()` check covers the whole
            // slip.
            lines.fetchAll();
            ASSERT_GE(lines.rowCount(), c.editLine);
            // `editLine` counts from 1 and `moveTo()` from 0, so `editLine` 2 moves to row 1.
            lines.moveTo(c.editLine - 1);
            lines.edit();
        }
        lines.setValue(QStringLiteral("LINKTOBLOCK"), c.block);
        if (!c.refusal) {
            EXPECT_NO_THROW(lines.post());
            continue;
        }
        try {
            lines.post();
            ADD_FAILURE() << "posted";
        } catch (const data::DbError& e) {
            EXPECT_TRUE(e.isRefusal());
            // Only the start of the refusal is compared, so text after the named block does not
            // matter.
            EXPECT_TRUE(e.text().startsWith(QLatin1String(c.refusal))) << e.text().toStdString();
        }
        // A refused row stays in insert or edit state for another block to be chosen. `cancel()`
        // drops it so the next case starts from a browsing row and the counts below exclude it.
        EXPECT_NE(lines.state(), data::DatasetState::Browse);
        lines.cancel();
    }
    // Slip 1 holds two lines, only one of them with block 1, and slip 2 holds block 1 once.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM TBLBLOCKPSR WHERE LINKTOBPSRHEAD = 1 AND LINKTOBLOCK = 1")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM TBLBLOCKPSR WHERE LINKTOBPSRHEAD = 1")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM TBLBLOCKPSR WHERE LINKTOBPSRHEAD = 2 AND LINKTOBLOCK = 1")).toInt(), 1);
}

// An estimate or schedule item posted without a comment takes the full name of the product chosen;
// a comment typed stays.
TEST_F(EventsStore, EmptyCommentTakesTheProductName)
{
    struct Case {
        // Member pointers let one loop body run against both the estimate and the schedule
        // datasets.
        LiveQuery TdmLocalStore::*master;
        LiveQuery TdmLocalStore::*items;
        LiveQuery TdmLocalStore::*lookup;
        const char* table;
    };
    const Case cases[] = {
        {&TdmLocalStore::IB_QEstimates, &TdmLocalStore::IB_QEstimateItems, &TdmLocalStore::IB_QProductTypeLookup,
         "TBLESTITEM"},
        {&TdmLocalStore::IB_QJSchedule, &TdmLocalStore::IB_QJScheduleItems, &TdmLocalStore::IB_QProductTypeLookup2,
         "TBLJSITEM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        LiveQuery& items = dm.*c.items;
        LiveQuery& lookup = dm.*c.lookup;
        openPair(dm.*c.master, items);
        lookup.open();
        ASSERT_TRUE((dm.*c.master).locate({QStringLiteral("JOBIND")}, {2}));
        // The pick list rests on product 2 whatever the item links to.
        ASSERT_TRUE(lookup.locate({QStringLiteral("PRODIND")}, {2}));
        const struct {
            QVariant product;
            QString typed, stored;
        } rows[] = {
            {2, QString(), QStringLiteral("Beta honed")},
            {2, QStringLiteral("Kerb stones"), QStringLiteral("Kerb stones")},
            {1, QString(), QStringLiteral("Alpha polished")},
            {3, QString(), QStringLiteral("Gamma retired")},  // not in the pick list (inactive)
            {QVariant(), QString(), QString()},               // no product: no comment
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.product.toString().toStdString() + " " + row.typed.toStdString());
            items.append();
            items.setValue(QStringLiteral("LINKTOPROD"), row.product);
            // The pick list is put back on product 2 after the item's product is set. The expected
            // names therefore show the comment follows LINKTOPROD, not the pick list's current
            // row. Product 3 is not in the pick list, yet its name still arrives.
            lookup.locate({QStringLiteral("PRODIND")}, {2});
            items.setValue(QStringLiteral("COMMENT"), row.typed);
            items.post();
            // Both TBLESTITEM and TBLJSITEM are read by the JSITEMIND key.
            const QVariant key = items.value(QStringLiteral("JSITEMIND"));
            const QString comment =
                stored(QStringLiteral("SELECT COMMENT FROM %1 WHERE JSITEMIND = ?").arg(QLatin1String(c.table)), {key})
                    .toString();
            EXPECT_EQ(comment, row.stored);
        }
    }
}

// Deleting a block event asks first; only Yes deletes. Slab events are deleted without a question.
TEST_F(EventsStore, BlockEventDeleteAsksFirst)
{
    // Block 1 gets two events and slab 31 one.
    run({"INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (1, 1, 1, '2024-01-02')",
         "INSERT INTO TBLTRANSACTIONBLOCK (TRANIND, LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (2, 1, 2, '2024-01-03')",
         "INSERT INTO TBLTRANSACTIONSLAB (TRANIND, LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (1, 31, 1, '2024-01-04')"});
    const ui::Box question{ui::BoxType::Warning, QString(), events::kConfirmDeleteBlockEvent,
                           {ui::StdButton::Yes, ui::StdButton::Cancel}, {}};
    // The expected box uses the shared constant, and this line pins that constant's exact wording.
    ASSERT_EQ(question.text, QStringLiteral("Confirm delete selected Transaction.\n\rDo you wish to continue?"));

    openPair(dm.IB_QBlocks, dm.IB_QTransactionsBlock);
    ASSERT_TRUE(dm.IB_QBlocks.locate({QStringLiteral("BLOCKIND")}, {1}));
    ASSERT_EQ(dm.IB_QTransactionsBlock.rowCount(), 2);
    const auto count = [this] { return stored(QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK")).toInt(); };

    struct Case { ui::ModalResult answer; int rowsAfter; };
    // Cancel and No each leave both rows. Yes comes last so that a single delete takes the count
    // from 2 to 1.
    const Case cases[] = {{ui::mrCancel, 2}, {ui::mrNo, 2}, {ui::mrYes, 1}};
    for (const Case& c : cases) {
        // A fresh asker per case answers with the scripted result and records each box shown, so
        // `shown()` holds only this case's question.
        ui::ScriptedAsker asker({c.answer});
        // An answer other than Yes ends the delete with `AbortError` rather than returning
        // quietly.
        if (c.rowsAfter == 2)
            EXPECT_THROW(dm.IB_QTransactionsBlock.deleteRow(), data::AbortError);
        else
            dm.IB_QTransactionsBlock.deleteRow();
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown().first(), question);
        EXPECT_EQ(dm.IB_QTransactionsBlock.rowCount(), c.rowsAfter) << c.answer;
        // Both the dataset and TBLTRANSACTIONBLOCK are checked, so a row hidden but not deleted
        // would fail.
        EXPECT_EQ(count(), c.rowsAfter) << c.answer;
    }

    // An asker with no scripted answers. Its empty `shown()` list proves the slab delete asked no
    // question.
    ui::ScriptedAsker asker;
    dm.IB_QSlabs.open();
    ASSERT_TRUE(dm.IB_QSlabs.locate({QStringLiteral("SLABIND")}, {31}));
    dm.IB_QTransactionsSlab.open();
    ASSERT_EQ(dm.IB_QTransactionsSlab.rowCount(), 1);
    dm.IB_QTransactionsSlab.deleteRow();
    EXPECT_EQ(dm.IB_QTransactionsSlab.rowCount(), 0);
    EXPECT_TRUE(asker.shown().isEmpty());
}

}  // namespace
}  // namespace quarvo::core
