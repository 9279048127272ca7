// Edits not saved yet are not lost when the main window is closed by its close box, nor when
// the program is asked to end from outside (a log-out): the close asks, the stop saves.
#include "MainFixture.h"

#include "core/startup/Folders.h"
#include "core/startup/StopNote.h"
#include "platform/data/ColumnDecl.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/ClosingEdits.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>

namespace quarvo::workspace {
namespace {

class ClosingEditsTest : public MainFixture {
protected:
    // Products shown, the first product current.
    TMain& onProducts()
    {
        core::LastPanel = 2;
        connect();
        TMain& main = open();
        main.show();
        EXPECT_GE(store_->IB_QProducts.rowCount(), 1);
        return main;
    }
    QVariant productKey() { return store_->IB_QProducts.value(QStringLiteral("PRODIND")); }
    QString committedComment(const QVariant& key)
    {
        return committed(QStringLiteral("SELECT COMMENTS FROM TBLPRODUCTS WHERE PRODIND = ?"), {key}).toString();
    }
};

TEST_F(ClosingEditsTest, TheCloseBoxAsksOnlyWhenEditsArePending)
{
    using R = ui::ModalResult;
    struct Case {
        const char* name;
        bool posted;          // the edit is posted (else still open in its row)
        bool pending;         // an edit is made at all
        QList<R> answers;
        bool asked;
        bool closes;
        bool saved;
    };
    const Case cases[] = {
        {"nothing pending: closes without a word", false, false, {}, false, true, false},
        {"open edit, Yes: saved, closes", false, true, {R::mrYes}, true, true, true},
        {"posted edit, Yes: saved, closes", true, true, {R::mrYes}, true, true, true},
        {"posted edit, No: let go, closes", true, true, {R::mrNo}, true, true, false},
        {"open edit, Cancel: the window stays with the edit", false, true, {R::mrCancel}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMain& main = onProducts();
        const QVariant key = productKey();
        const QString before = committedComment(key);
        const QString typed = QStringLiteral("Typed before closing: ") + QLatin1String(c.name);
        if (c.pending) {
            store_->IB_QProducts.setValue(QStringLiteral("COMMENTS"), typed);
            if (c.posted)
                store_->IB_QProducts.post();
        }
        ui::ScriptedAsker asker(c.answers);

        const bool closed = main.close();  // as the title bar's cross and Alt+F4 close it

        ASSERT_EQ(asker.shown().size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(asker.shown()[0].caption, kUnsavedEditsCaption);
            EXPECT_EQ(asker.shown()[0].text, kUnsavedEditsText);
            EXPECT_EQ(asker.shown()[0].buttons,
                      (QList<ui::StdButton>{ui::StdButton::Yes, ui::StdButton::No, ui::StdButton::Cancel}));
        }
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(main.isVisible(), !c.closes);
        EXPECT_EQ(committedComment(key), c.saved ? typed : before);
        if (!c.closes) {
            // Still there to be saved.
            EXPECT_TRUE(store_->IB_Transaction1.hasUnsavedWork());
            main.BtnSaveAsClick();
            EXPECT_EQ(committedComment(key), typed);
        }
        TearDown();
        SetUp();
    }
}

// "Exit" has saved already: its close asks nothing.
TEST_F(ClosingEditsTest, ExitSavesAndClosesWithoutAsking)
{
    TMain& main = onProducts();
    const QVariant key = productKey();
    store_->IB_QProducts.setValue(QStringLiteral("COMMENTS"), QStringLiteral("Saved by Exit"));
    ui::ScriptedAsker asker;
    main.acFileExitExecute();
    EXPECT_TRUE(asker.shown().isEmpty());
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(committedComment(key), QStringLiteral("Saved by Exit"));
}

// Asked to end from outside, the program saves what it can, as nobody is there to decide: no box
// waits for an answer. A row the server refuses (another attachment holds it) is given up and
// named, with its values, in the note the next start tells; the other rows are stored.
TEST_F(ClosingEditsTest, AStopFromOutsideSavesWhatPostsAndNamesTheRestWithoutWaitingForAnAnswer)
{
    struct Case {
        const char* name;
        bool heldByAnother;  // another attachment holds the first product: its post is refused
    };
    const Case cases[] = {
        {"the server takes the save", false},
        {"another user holds the first product", true},
    };
    // The note goes to the program's data folder: here, the session's.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", session_.path().toLocal8Bit());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMain& main = onProducts();
        const QVariant key = productKey();
        const QString before = committedComment(key);
        auto other = db_.connect();
        data::Transaction holding(*other);
        if (c.heldByAnother)
            data::execute(holding, QStringLiteral("UPDATE TBLPRODUCTS SET COMMENTS = 'held' WHERE PRODIND = ?"), {key});
        // A second product changed and posted, the first still open.
        const QString first = QStringLiteral("First, open: ") + QLatin1String(c.name);
        const QString second = QStringLiteral("Second, posted: ") + QLatin1String(c.name);
        store_->IB_QProducts.moveTo(1);
        const QVariant secondKey = productKey();
        store_->IB_QProducts.setValue(QStringLiteral("COMMENTS"), second);
        store_->IB_QProducts.post();
        store_->IB_QProducts.moveTo(0);
        const QString firstId = store_->IB_QProducts.value(QStringLiteral("SHORTID")).toString();
        store_->IB_QProducts.setValue(QStringLiteral("COMMENTS"), first);
        ui::ScriptedAsker asker;

        core::IMainWindow& window = main;
        window.saveBeforeStop();

        EXPECT_TRUE(asker.shown().isEmpty()) << "a box waited for an answer";
        if (c.heldByAnother)
            holding.rollback();
        EXPECT_EQ(committedComment(key), c.heldByAnother ? before : first);
        EXPECT_EQ(committedComment(secondKey), second);
        const QString note = core::stopNoteFile(core::applicationDataFolder(), store_->IB_Connection1);
        const QStringList named = core::readStopNote(note);
        if (c.heldByAnother) {
            ASSERT_EQ(named.size(), 1);
            EXPECT_EQ(named[0].toStdString(), QStringLiteral("Products, products, row 1 (ID %1): COMMENTS \"%2\" "
                                                             "(another user was changing the same row)")
                                                  .arg(firstId, first)
                                                  .toStdString());
        } else {
            EXPECT_TRUE(named.isEmpty()) << named.join(QLatin1Char('|')).toStdString();
        }
        QFile::remove(note);
        EXPECT_FALSE(main.autoSaveActive());
        TearDown();
        SetUp();
    }
    qputenv("XDG_DATA_HOME", dataHome);
}

// A stop while a cell of the estimate items holds a value its column refuses (the cell still
// open, or left by Tab with the refusal waiting to be told, or told and answered): the value is
// named with its list, row and column, no box waits for an answer, and the estimate's posted
// title and the item's other typed value are stored.
TEST_F(ClosingEditsTest, AStopNamesAValueRefusedInACellAndStoresTheRest)
{
    enum class Cell { Open, LeftRefusalWaiting, LeftRefusalAnswered };
    const std::pair<Cell, const char*> cases[] = {{Cell::Open, "the cell still open"},
                                                  {Cell::LeftRefusalWaiting, "left by Tab, the refusal not yet told"},
                                                  {Cell::LeftRefusalAnswered, "left by Tab, the refusal answered"}};
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", session_.path().toLocal8Bit());
    for (const auto& [cell, name] : cases) {
        SCOPED_TRACE(name);
        TMain& main = shown(3);
        data::LiveQuery& estimates = store_->IB_QEstimates;
        data::LiveQuery& items = store_->IB_QEstimateItems;
        ASSERT_GE(items.rowCount(), 1);
        const QVariant estimate = estimates.value(QStringLiteral("JOBIND"));
        const QVariant item = items.value(QStringLiteral("JSITEMIND"));
        const QString itemNo = items.value(QStringLiteral("ITEMNO")).toString();
        const int row = items.currentRow();
        const QString title = QStringLiteral("Posted before the stop: ") + QLatin1String(name);
        const QString comment = QStringLiteral("Typed in the same item: ") + QLatin1String(name);
        estimates.setValue(QStringLiteral("JSTITLE"), title);
        estimates.post();
        items.setValue(QStringLiteral("COMMENT"), comment);
        dataui::TvornGrid* grid = main.vornGrid9;
        const int column = grid->liveModel()->modelColumn(QStringLiteral("NOOFITEMS"));
        const QString columnTitle = data::plainCaption(grid->model()->headerData(column, Qt::Horizontal).toString());
        const QVariant count = committed(QStringLiteral("SELECT NOOFITEMS FROM TBLESTITEM WHERE JSITEMIND = ?"), {item});
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(grid->liveModel()->index(row, column));
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12,5"));
        ui::ScriptedAsker asker;
        if (cell != Cell::Open)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (cell == Cell::LeftRefusalAnswered) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return asker.shown().size() == 1; }, 5000));
        }
        const qsizetype told = asker.shown().size();

        core::IMainWindow& window = main;
        window.saveBeforeStop();

        EXPECT_EQ(asker.shown().size(), told) << "a box waited for an answer";
        EXPECT_EQ(committed(QStringLiteral("SELECT JSTITLE FROM TBLESTIMATE WHERE JOBIND = ?"), {estimate}).toString(), title);
        EXPECT_EQ(committed(QStringLiteral("SELECT COMMENT FROM TBLESTITEM WHERE JSITEMIND = ?"), {item}).toString(), comment);
        EXPECT_EQ(committed(QStringLiteral("SELECT NOOFITEMS FROM TBLESTITEM WHERE JSITEMIND = ?"), {item}), count);
        const QString note = core::stopNoteFile(core::applicationDataFolder(), store_->IB_Connection1);
        EXPECT_EQ(core::readStopNote(note).join(QLatin1Char('|')).toStdString(),
                  QStringLiteral("Estimates, estimate items, row %1 (# %2): %3 \"12,5\" ('12,5' is not a valid "
                                 "integer value for %3)")
                      .arg(row + 1)
                      .arg(itemNo, columnTitle)
                      .toStdString());
        QFile::remove(note);
        TearDown();
        SetUp();
    }
    qputenv("XDG_DATA_HOME", dataHome);
}

// Closing by the close box while a box of the block details holds text its row refuses: the one
// question names that text. Yes gives it up and saves the rest (another block's posted Row, the
// Row typed in the same block), No lets everything go, Cancel goes back to the box with its text.
TEST_F(ClosingEditsTest, TheCloseBoxNamesRefusedTextAndYesSavesTheOthers)
{
    using R = ui::ModalResult;
    struct Case {
        const char* name;
        R answer;
        bool closes;
        bool saved;
    };
    const Case cases[] = {
        {"Yes: the others saved, closes", R::mrYes, true, true},
        {"No: nothing saved, closes", R::mrNo, true, false},
        {"Cancel: back to the text, nothing saved", R::mrCancel, false, false},
    };
    int typed = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMain& main = shown(0);
        data::LiveQuery& blocks = store_->IB_QBlocks;
        const auto committedBlock = [this](const char* column, const QVariant& block) {
            return committed(QStringLiteral("SELECT %1 FROM TBLBLOCK WHERE BLOCKNO = ?").arg(QLatin1String(column)), {block});
        };
        blocks.moveTo(11);
        const QVariant twelfth = blocks.value(QStringLiteral("BLOCKNO"));
        const QVariant twelfthRow = committedBlock("LOCROW", twelfth);
        const int posted = ++typed;
        blocks.setValue(QStringLiteral("LOCROW"), posted);
        blocks.moveTo(12);
        const QVariant thirteenth = blocks.value(QStringLiteral("BLOCKNO"));
        const QVariant thirteenthRow = committedBlock("LOCROW", thirteenth);
        const QVariant length = committedBlock("OLENGTH", thirteenth);
        dataui::TIB_Edit* row = areaBox(main, 0, "LOCROW");
        dataui::TIB_Edit* lengthBox = areaBox(main, 0, "OLENGTH");
        ASSERT_TRUE(row && lengthBox);
        const int sameRow = ++typed;
        typeInto(row, QString::number(sameRow));
        typeInto(lengthBox, QStringLiteral("12,5"));
        ui::ScriptedAsker asker({R::mrOk, c.answer});
        QTest::keyClick(lengthBox, Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return asker.shown().size() == 1; }, 5000)) << "the refusal told";

        const bool closed = main.close();

        ASSERT_EQ(asker.shown().size(), 2) << "one question, no other box";
        EXPECT_EQ(asker.shown()[1].caption, kUnsavedEditsCaption);
        EXPECT_EQ(asker.shown()[1].text.toStdString(),
                  QStringLiteral("Some edits have not been saved, and these cannot be:\r\n\r\n"
                                 "Inventory, blocks, row 13 (No %1): Overall Dimensions \"12,5\" "
                                 "('12,5' is not a valid floating point value for Overall Dimensions)"
                                 "\r\n\r\nSave the others before closing?")
                      .arg(thirteenth.toString())
                      .toStdString());
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(committedBlock("LOCROW", twelfth), c.saved ? QVariant(posted) : twelfthRow);
        EXPECT_EQ(committedBlock("LOCROW", thirteenth), c.saved ? QVariant(sameRow) : thirteenthRow);
        EXPECT_EQ(committedBlock("OLENGTH", thirteenth), length);
        if (!c.closes) {
            EXPECT_TRUE(lengthBox->showsRefusedText());
            EXPECT_EQ(lengthBox->text(), QStringLiteral("12,5"));
            EXPECT_EQ(QApplication::focusWidget(), lengthBox);
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace quarvo::workspace
