/*
 * Drives the stone-intake window's datasets (AddStoneData) against a demo database. SetUp seeds
 * active batch 60 with two staged rows, replaces the main-window hooks with spies that count saves
 * and block searches, opens the datasets and makes batch 60 current. Each test calls one window
 * action (the insert button, copy down, new batch, the active toggle, a refresh) while asker_
 * supplies the queued answers and records every box shown. Results are read back through run() and
 * stored(), each in its own committed transaction, so they only see what the window has committed.
 * core::FilterActive is cleared for every test and set back to true in TearDown.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "core/settings/Settings.h"
#include "platform/data/DbError.h"
#include "platform/data/Statement.h"
#include "platform/ui/Asker.h"
#include "production/intake/AddStoneData.h"
#include "production/intake/StoneBatchInsert.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace quarvo::production {
namespace {

// The window's datasets over a demo database with batch 60 ("Barge 60", two staged rows)
// and spies in place of the main window.
class AddStoneFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before the data module opens anything; TearDown sets it back to true so later
        // tests start from that value.
        core::FilterActive = false;
        // The connection parameters have to be set before connect() so it opens the temporary
        // database.
        dm_.IB_Connection1.setParam(QStringLiteral("PATH"), db_.path());
        dm_.IB_Connection1.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
        dm_.IB_Connection1.connect();
        // Batch 60 starts active and with a non-blank reference, so neither batch-level refusal
        // applies unless a test changes it.
        run("INSERT INTO TBLADDPSREFDOC (REFDOCIND, REFDOCREF, REFDOCDATE, REFDOCACTIVE) "
            "VALUES (60, 'Barge 60', '2030-01-01', 'Y')");
        // Row 601 has a barcode, an RFID and original (O) dimensions; row 602 has none of these.
        // Both are ADDED='N', so both count as rows to add.
        run("INSERT INTO TBLADDPSTONE (ID, LINKTOREFDOC, BARCODENO, RFID, BLOCKNO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, "
            "HEIGHT, OLENGTH, OWIDTH, OHEIGHT, LINKTOAREA, ADDED) VALUES (601, 60, '7001', 'RF601', '601', 1, 2000, "
            "1000, 1000, 2100, 1100, 1100, 1, 'N')");
        run("INSERT INTO TBLADDPSTONE (ID, LINKTOREFDOC, BLOCKNO, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
            "LINKTOAREA, ADDED) VALUES (602, 60, '602', 1, 3000, 1000, 1000, 1, 'N')");
        // The datasets are built only after seeding, so open() reads batch 60 and its two rows.
        data_ = std::make_unique<AddStoneData>(dm_);
        // The save spy commits dm_'s transaction as well as counting, which is what makes the
        // window's edits visible to stored().
        data_->main.saveEdits = [this] {
            ++saves_;
            dm_.IB_Transaction1.commit();
        };
        // searchTicked_ is false by default, so runBlockSearch is only expected to run in tests
        // that set it.
        data_->main.blockSearchTicked = [this] { return searchTicked_; };
        data_->main.runBlockSearch = [this] { ++searches_; };
        data_->open();
        // ASSERT stops the test, so no test ever acts on a batch other than 60.
        ASSERT_TRUE(data_->IB_QAddPSRefDoc.locate({QStringLiteral("REFDOCIND")}, {60}));
    }
    void TearDown() override
    {
        data_.reset();
        core::FilterActive = true;
    }
    // Writes straight to the database in its own committed transaction; the window's datasets see
    // the change only after a test calls RefreshStoneItems.
    void run(const char* sql)
    {
        data::Transaction t(dm_.IB_Connection1);
        data::execute(t, QString::fromLatin1(sql));
        t.commit();
    }
    // Counts come back as text, so the tests compare against strings such as "0".
    QString stored(const char* sql)
    {
        data::Transaction t(dm_.IB_Connection1);
        const QString v = data::selectValue(t, QString::fromLatin1(sql)).toString();
        t.commit();
        return v;
    }

    test::TempDatabase db_{true};
    core::TdmLocalStore dm_;
    // Declared after dm_, so it is destroyed first; TearDown also resets it explicitly.
    std::unique_ptr<AddStoneData> data_;
    int saves_ = 0;
    int searches_ = 0;
    bool searchTicked_ = false;
    // Tests call clear() between cases so shown() holds only the boxes of the current click.
    ui::ScriptedAsker asker_;
};

// Each refusal shows exactly one warning and inserts nothing. The batch-level checks (processed,
// blank reference) refuse before any save, while the incomplete-row check refuses after one save.
TEST_F(AddStoneFlow, RefusalsShowTheirWarningAndInsertNothing)
{
    struct Case { const char* name; const char* change; QString text; int saves; };
    const Case cases[] = {
        {"processed", "UPDATE TBLADDPSREFDOC SET REFDOCACTIVE='N' WHERE REFDOCIND=60", kBatchProcessedMessage, 0},
        {"no reference", "UPDATE TBLADDPSREFDOC SET REFDOCREF='  ' WHERE REFDOCIND=60", kBatchNoReferenceMessage, 0},
        {"zero width", "UPDATE TBLADDPSTONE SET WIDTH=0 WHERE ID=602", kBatchIncompleteMessage, 1},
        {"no location", "UPDATE TBLADDPSTONE SET LINKTOAREA=NULL WHERE ID=602", kBatchIncompleteMessage, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undo the previous case's change first, so every case breaks exactly one thing.
        run("UPDATE TBLADDPSREFDOC SET REFDOCACTIVE='Y', REFDOCREF='Barge 60' WHERE REFDOCIND=60");
        run("UPDATE TBLADDPSTONE SET WIDTH=1000, LINKTOAREA=1 WHERE ID=602");
        run(c.change);
        // Reread after the direct writes, then locate batch 60 again so the click acts on it.
        data_->RefreshStoneItems();
        ASSERT_TRUE(data_->IB_QAddPSRefDoc.locate({QStringLiteral("REFDOCIND")}, {60}));
        saves_ = 0;
        asker_.clear();
        data_->BitBtn1Click();
        ASSERT_EQ(asker_.shown().size(), 1);
        EXPECT_EQ(asker_.shown()[0].type, ui::BoxType::Warning);
        EXPECT_EQ(asker_.shown()[0].text, c.text);
        EXPECT_EQ(saves_, c.saves);
        // Batch 60 never gets a block, whatever the refusal.
        EXPECT_EQ(stored("SELECT COUNT(*) FROM TBLBLOCK WHERE LINKTOREFDOC=60"), "0");
    }
}

// Cancelling the batch question still saves twice and, with the search box ticked, runs the block
// search once; no block is inserted.
TEST_F(AddStoneFlow, CancelStillSearchesSavesAndRefreshes)
{
    searchTicked_ = true;
    asker_.answer(ui::mrCancel);
    data_->BitBtn1Click();
    ASSERT_EQ(asker_.shown().size(), 1);
    // The question counts the two seeded rows still to add.
    EXPECT_EQ(asker_.shown()[0].text, batchConfirmation(2));
    EXPECT_EQ(asker_.shown()[0].buttons, (QList<ui::StdButton>{ui::StdButton::Yes, ui::StdButton::Cancel}));
    EXPECT_EQ(saves_, 2);
    EXPECT_EQ(searches_, 1);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM TBLBLOCK WHERE LINKTOREFDOC=60"), "0");
}

// A staged number that a block in inventory already has is asked about before the batch's own
// question; only Yes to both inserts, and the blocks then carry the numbers as staged.
TEST_F(AddStoneFlow, ANumberAlreadyInInventoryIsAskedAboutFirst)
{
    // Uses the earliest inventory block that has a non-blank number, so the demo data must contain
    // one.
    const QString taken = stored("SELECT FIRST 1 TRIM(BLOCKNO) FROM TBLBLOCK WHERE TRIM(BLOCKNO)<>'' ORDER BY BLOCKIND");
    ASSERT_FALSE(taken.isEmpty());
    const struct {
        const char* name;
        QList<ui::ModalResult> answers;
        const char* inserted;
    } cases[] = {
        {"cancelled at the number question", {ui::mrCancel}, "0"},
        {"cancelled at the batch question", {ui::mrYes, ui::mrCancel}, "0"},
        {"both confirmed", {ui::mrYes, ui::mrYes}, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data::Transaction t(dm_.IB_Connection1);
        // The number is padded with spaces. The inventory question still appearing shows the
        // comparison trims both sides.
        data::execute(t, QStringLiteral("UPDATE TBLADDPSTONE SET BLOCKNO=? WHERE ID=602"), {QStringLiteral(" %1 ").arg(taken)});
        t.commit();
        data_->RefreshStoneItems();
        ASSERT_TRUE(data_->IB_QAddPSRefDoc.locate({QStringLiteral("REFDOCIND")}, {60}));
        asker_.clear();
        for (ui::ModalResult a : c.answers)
            asker_.answer(a);
        saves_ = 0;
        data_->BitBtn1Click();
        // One box per queued answer: a Cancel at the number question ends the run before the batch
        // question is asked.
        ASSERT_EQ(asker_.shown().size(), c.answers.size());
        EXPECT_EQ(asker_.shown()[0].text, blocksInInventoryQuestion({taken}));
        EXPECT_EQ(asker_.shown()[0].buttons, (QList<ui::StdButton>{ui::StdButton::Yes, ui::StdButton::Cancel}));
        // Two saves in every case, even when the first question is cancelled.
        EXPECT_EQ(saves_, 2);
        EXPECT_EQ(stored("SELECT COUNT(*) FROM TBLBLOCK WHERE LINKTOREFDOC=60"), QString::fromLatin1(c.inserted));
    }
    // After the last case, exactly one block of batch 60 carries the taken number, so it was
    // inserted unchanged.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM TBLBLOCK WHERE LINKTOREFDOC=60 AND TRIM(BLOCKNO)=(SELECT FIRST 1 "
                     "TRIM(BLOCKNO) FROM TBLBLOCK WHERE TRIM(BLOCKNO)<>'' ORDER BY BLOCKIND)"),
              "1");
}

TEST_F(AddStoneFlow, YesInsertsTheBatchAndPutsTheBlockListOnTheCurrentRowsTag)
{
    // The blocks dataset is opened first so its current row can be checked after the insert.
    dm_.IB_QBlocks.open();
    ASSERT_TRUE(data_->IB_QAddPStone.locate({QStringLiteral("ID")}, {601}));
    asker_.answer(ui::mrYes);
    data_->BitBtn1Click();
    // Both staged rows become blocks and the batch is closed.
    EXPECT_EQ(stored("SELECT LIST(BLOCKNO, ',') FROM (SELECT BLOCKNO FROM TBLBLOCK WHERE LINKTOREFDOC=60 ORDER BY 1)"),
              "601,602");
    EXPECT_EQ(stored("SELECT REFDOCACTIVE FROM TBLADDPSREFDOC WHERE REFDOCIND=60"), "N");
    EXPECT_EQ(saves_, 2);
    // searchTicked_ is false here, so Yes runs no search.
    EXPECT_EQ(searches_, 0);
    // The blocks dataset ends on the block made from row 601, the staged row that was current.
    EXPECT_EQ(dm_.IB_QBlocks.value(QStringLiteral("RFIDFULL")).toString(), "RF601");
    // The batch list shows the batch processed.
    ASSERT_TRUE(data_->IB_QAddPSRefDoc.locate({QStringLiteral("REFDOCIND")}, {60}));
    EXPECT_EQ(data_->IB_QAddPSRefDoc.value(QStringLiteral("REFDOCACTIVE")).toString(), "N");
}

// A new row whose barcode 7001 already belongs to row 601 is refused: post() throws AbortError and
// shows one error box. An empty barcode and an unused one both post.
TEST_F(AddStoneFlow, NewRowsWithATakenBarcodeAreRefusedEmptyOnesPost)
{
    auto& rows = data_->IB_QAddPStone;
    struct Case { QVariant barcode; bool refused; };
    const Case cases[] = {{QStringLiteral("7001"), true}, {QVariant(), false}, {QStringLiteral("7002"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barcode.toString().toStdString());
        asker_.clear();
        rows.append();
        rows.setValue(QStringLiteral("BLOCKNO"), QStringLiteral("650"));
        rows.setValue(QStringLiteral("BARCODENO"), c.barcode);
        if (c.refused) {
            EXPECT_THROW(rows.post(), data::AbortError);
            ASSERT_EQ(asker_.shown().size(), 1);
            EXPECT_EQ(asker_.shown()[0].type, ui::BoxType::Error);
            EXPECT_EQ(asker_.shown()[0].text, QStringLiteral("Duplicate Barcodes not allowed....\n\rPlease try again."));
            // cancel() drops the refused append so the next case's append() starts on a clean row.
            rows.cancel();
        } else {
            EXPECT_NO_THROW(rows.post());
            EXPECT_TRUE(asker_.shown().isEmpty());
        }
    }
    dm_.IB_Transaction1.commit();
    // The two seeded rows plus the two that posted give 4.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM TBLADDPSTONE WHERE LINKTOREFDOC=60"), "4");
}

TEST_F(AddStoneFlow, CopyDownFillsAnEmptyRowAndOnlyTheStockCodeOfAnother)
{
    auto& rows = data_->IB_QAddPStone;
    // An empty row is posted and committed, and its key is kept to find it after reordering.
    rows.append();
    rows.post();
    const QVariant emptyId = rows.value(QStringLiteral("ID"));
    dm_.IB_Transaction1.commit();
    // Rows by barcode: NULL barcodes first (602 and the new one, by key), then 601.
    ASSERT_TRUE(rows.locate({QStringLiteral("ID")}, {601}));
    // Row 601's stock code becomes 2, so the second copy can show it being overwritten.
    rows.setValue(QStringLiteral("LINKTOSTOCKCODE"), 2);
    rows.post();
    rows.first();
    ASSERT_EQ(rows.value(QStringLiteral("ID")).toInt(), 602);
    // Copying down from row 602 onto the empty row below it fills every listed column from row 0.
    data_->CopyDown1Click();
    ASSERT_EQ(rows.value(QStringLiteral("ID")), emptyId);
    for (const char* c : {"BLOCKNO", "LENGTH", "WIDTH", "LINKTOAREA", "LINKTOSTOCKCODE"})
        EXPECT_EQ(rows.value(QLatin1String(c)).toString(),
                  rows.value(0, rows.columnIndex(QLatin1String(c))).toString()) << c;
    rows.post();
    // Onto a row already filled in: the stock code alone, then the lists are read again.
    data_->CopyDown1Click();
    dm_.IB_Transaction1.commit();
    EXPECT_EQ(stored("SELECT LINKTOSTOCKCODE||'/'||\"LENGTH\"||'/'||BLOCKNO FROM TBLADDPSTONE WHERE ID=601"),
              "1/2000.000000000000/601");
}

TEST_F(AddStoneFlow, NewBatchIsSavedOpenAndTheToggleFlipsIt)
{
    const int batches = stored("SELECT COUNT(*) FROM TBLADDPSREFDOC").toInt();
    // newBatch saves once and leaves the new batch current.
    data_->newBatch();
    EXPECT_EQ(saves_, 1);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM TBLADDPSREFDOC").toInt(), batches + 1);
    const QVariant batch = data_->IB_QAddPSRefDoc.value(QStringLiteral("REFDOCIND"));
    data::Transaction t(dm_.IB_Connection1);
    const QVariantList row = data::selectRow(
        t, QStringLiteral("SELECT REFDOCACTIVE, REFDOCREF, REFDOCDATE FROM TBLADDPSREFDOC WHERE REFDOCIND=?"), {batch});
    t.commit();
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row[0].toString(), "Y");
    EXPECT_TRUE(row[1].isNull());
    // The batch date is the current time, within a minute.
    EXPECT_LE(qAbs(row[2].toDateTime().secsTo(QDateTime::currentDateTime())), 60);

    data_->toggleBatchActive();
    // The toggle's change is committed here before the read on a separate transaction.
    dm_.IB_Transaction1.commit();
    data::Transaction r(dm_.IB_Connection1);
    EXPECT_EQ(data::selectValue(r, QStringLiteral("SELECT REFDOCACTIVE FROM TBLADDPSREFDOC WHERE REFDOCIND=?"), {batch})
                  .toString(),
              "N");
    r.commit();
}

// The desk role's grants cover every statement of the run.
TEST_F(AddStoneFlow, TheDeskRoleMayInsertABatch)
{
    // A separate connection as 01DESK calls insertStoneBatch directly, without the window, so only
    // that account's grants are used.
    auto desk = db_.connect(QStringLiteral("01DESK"), QStringLiteral("DESKTOPUSER"));
    WindowTransaction own(*desk);
    const BatchResult result = insertStoneBatch(own, 60, QStringLiteral("Barge 60"));
    // On failure the step text is printed to show which statement was refused.
    EXPECT_EQ(result.outcome, BatchOutcome::Done) << result.stepText.toStdString();
    EXPECT_TRUE(asker_.shown().isEmpty());
    // Both purchase transactions record 01DESK as their creator.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK T JOIN TBLBLOCK B ON B.BLOCKIND=T.LINKTOBLOCK "
                     "WHERE B.LINKTOREFDOC=60 AND T.USERCREATE='01DESK'"),
              "2");
}

TEST_F(AddStoneFlow, TotalsAddEveryStagedRow)
{
    // Row 602 is marked added, yet the totals still include it.
    run("UPDATE TBLADDPSTONE SET ADDED='Y' WHERE ID=602");
    data_->RefreshStoneItems();
    EXPECT_EQ(data_->iCount, 2);
    // Volumes in cubic metres: 2000x1000x1000 mm gives 2 and 3000x1000x1000 gives 3, so the total
    // is 5.0; the mass 12.5 is 2.5 times that.
    EXPECT_DOUBLE_EQ(data_->fnTotalLogVolume, 5.0);
    EXPECT_DOUBLE_EQ(data_->fnTotalLogMass, 12.5);
    // Only row 601 has original dimensions: 2100x1100x1100 gives 2.541. Then 2.541 times 2.5 is
    // 6.3525, expected as 6.353.
    EXPECT_NEAR(data_->fnTotalLogOVolume, 2.541, 1e-9);
    EXPECT_NEAR(data_->fnTotalLogOMass, 6.353, 1e-9);
    EXPECT_EQ(data_->IB_QAddPStone.currentRow(), 0);
}

}  // namespace
}  // namespace quarvo::production
