#include "MainFixture.h"

#include "core/dbhandler/ApplicationHandler.h"
#include "core/failures/AppException.h"
#include "platform/data/DbError.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TIB_Edit.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/SaveEdits.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <stdexcept>

namespace quarvo::workspace {
namespace {

class SaveEditsTest : public MainFixture {
protected:
    // Products shown, the second product current with its second cost line.
    TMain& onSecondProduct()
    {
        core::LastPanel = 2;
        connect();
        TMain& main = open();
        store_->IB_QProducts.fetchAll();
        EXPECT_GE(store_->IB_QProducts.rowCount(), 2);
        store_->IB_QProducts.moveTo(1);
        return main;
    }
    QVariant productKey() { return store_->IB_QProducts.value(QStringLiteral("PRODIND")); }
    QVariant committedComment(const QVariant& key)
    {
        return committed(QStringLiteral("SELECT COMMENTS FROM TBLPRODUCTS WHERE PRODIND = ?"), {key});
    }
    void expectIdle(TMain& main)
    {
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(main.statusText().isEmpty());
    }
};

TEST_F(SaveEditsTest, AnEditSurvivesSaveAndReopenAndRowsStayPut)
{
    TMain& main = onSecondProduct();
    data::LiveQuery& items = store_->IB_QProdItems;
    items.fetchAll();
    const int itemRow = items.rowCount() > 1 ? 1 : 0;
    items.moveTo(itemRow);
    const QString itemMark = items.bookmark();
    const QVariant key = productKey();

    store_->IB_QProducts.setValue(QStringLiteral("COMMENTS"), QStringLiteral("Kept after saving"));  // left in edit
    main.BtnSaveAsClick();

    EXPECT_EQ(committedComment(key).toString(), QStringLiteral("Kept after saving"));
    EXPECT_EQ(productKey(), key);
    EXPECT_EQ(store_->IB_QProdItems.bookmark(), itemMark);
    expectIdle(main);

    // Reopened, the row still holds it.
    store_->IB_QProducts.close();
    store_->IB_QProducts.open();
    ASSERT_TRUE(store_->IB_QProducts.locate({QStringLiteral("PRODIND")}, {key}));
    EXPECT_EQ(store_->IB_QProducts.value(QStringLiteral("COMMENTS")).toString(), QStringLiteral("Kept after saving"));
}

// The location and stock-code boxes show the current block's own values after every re-read:
// the lookups behind them go back to the block's keys, not to their first rows.
TEST_F(SaveEditsTest, LookupTextsShowTheCurrentBlocksValuesAfterSaveAndCancel)
{
    const struct {
        const char* name;
        void (TMain::*run)();
    } actions[] = {{"Save Edits", &TMain::BtnSaveAsClick}, {"Cancel Updates", &TMain::acCancelUpdatesExecute}};
    core::LastPanel = 0;
    connect();
    TMain& main = open();
    data::LiveQuery& blocks = store_->IB_QBlocks;
    data::LiveQuery& areas = store_->IB_QLocationLookup;
    data::LiveQuery& codes = store_->IB_QStockCodesLookup;
    ASSERT_TRUE(areas.isOpen() && codes.isOpen());
    // A block whose area and stock code are neither lookup's first row.
    areas.fetchAll();
    codes.fetchAll();
    const QVariant firstArea = areas.value(0, areas.columnIndex(QStringLiteral("AREAIND")));
    const QVariant firstCode = codes.value(0, codes.columnIndex(QStringLiteral("STOCKCODEIND")));
    blocks.fetchAll();
    int row = 0;
    while (row < blocks.rowCount()
           && (blocks.value(row, blocks.columnIndex(QStringLiteral("LINKTOAREA"))) == firstArea
               || blocks.value(row, blocks.columnIndex(QStringLiteral("LINKTOSTOCKCODE"))) == firstCode
               || blocks.value(row, blocks.columnIndex(QStringLiteral("LINKTOSTOCKCODE"))).isNull()))
        ++row;
    ASSERT_LT(row, blocks.rowCount());
    blocks.moveTo(row);
    const QString location = main.IB_Text29->text();
    const QString code = main.IB_Text26->text();
    ASSERT_FALSE(location.isEmpty());
    ASSERT_FALSE(code.isEmpty());
    for (const auto& action : actions) {
        SCOPED_TRACE(action.name);
        blocks.setValue(QStringLiteral("COMMENTS"), QStringLiteral("lookup check"));
        (main.*action.run)();
        QCoreApplication::processEvents();
        EXPECT_EQ(blocks.currentRow(), row);
        EXPECT_EQ(main.IB_Text29->text().toStdString(), location.toStdString());
        EXPECT_EQ(main.IB_Text26->text().toStdString(), code.toStdString());
    }
}

TEST_F(SaveEditsTest, CancelUpdatesDropsPostedAndPendingEdits)
{
    TMain& main = onSecondProduct();
    const QVariant key = productKey();
    const QVariant before = store_->IB_QProducts.value(QStringLiteral("COMMENTS"));
    store_->IB_QProducts.setValue(QStringLiteral("COMMENTS"), QStringLiteral("Posted, then cancelled"));
    store_->IB_QProducts.post();
    main.acCancelUpdatesExecute();

    EXPECT_EQ(productKey(), key);
    EXPECT_EQ(store_->IB_QProducts.value(QStringLiteral("COMMENTS")), before);
    EXPECT_EQ(committedComment(key), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SaveEditsTest, CancelRightAfterSaveChangesNothing)
{
    TMain& main = onSecondProduct();
    const QVariant key = productKey();
    store_->IB_QProducts.setValue(QStringLiteral("COMMENTS"), QStringLiteral("Saved first"));
    main.BtnSaveAsClick();
    main.acCancelUpdatesExecute();
    EXPECT_EQ(productKey(), key);
    EXPECT_EQ(store_->IB_QProducts.value(QStringLiteral("COMMENTS")).toString(), QStringLiteral("Saved first"));
    EXPECT_EQ(committedComment(key).toString(), QStringLiteral("Saved first"));
}

TEST_F(SaveEditsTest, AServerRefusalIsReportedAndTheWindowIsIdleAgain)
{
    TMain& main = onSecondProduct();
    const QVariant key = productKey();
    // Another user holds the row.
    auto other = db_.connect();
    data::Transaction holder(*other);
    data::execute(holder, QStringLiteral("UPDATE TBLPRODUCTS SET COMMENTS = 'held' WHERE PRODIND = ?"), {key});

    ui::ScriptedAsker asker;
    store_->IB_QProducts.setValue(QStringLiteral("COMMENTS"), QStringLiteral("Refused"));
    main.BtnSaveAsClick();

    // The conflict is explained, then the save is reported as not done.
    ASSERT_EQ(asker.shown().size(), 2);
    EXPECT_EQ(asker.shown()[1].text, QStringLiteral("Caught exception at save point"));
    EXPECT_EQ(asker.shown()[1].buttons, QList<ui::StdButton>{ui::StdButton::Ok});
    expectIdle(main);
    holder.rollback();
}

// With the program's update-error handler: whatever the user answers in the conflict box, a
// save that could not post is reported, and the edit stays pending for the next save.
TEST_F(SaveEditsTest, ASaveStoppedByAConflictSaysSoAndKeepsTheEdits)
{
    struct Case {
        const char* name;
        bool otherUserCommits;    // false: the other user still holds the row
        const char* firstBox;     // the box that says why
    };
    const Case cases[] = {
        {"row held", false, "A lock violation occurred while updating record"},
        {"row saved since read", true, "Someone else has already saved their work on this record"},
    };
    dbhandler::InitializeApplicationHandler();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMain& main = onSecondProduct();
        const QVariant key = productKey();
        const QVariant before = committedComment(key);
        const QString kept = QStringLiteral("Kept: ") + QString::fromLatin1(c.name);
        store_->IB_QProducts.setValue(QStringLiteral("COMMENTS"), kept);
        auto other = db_.connect();
        data::Transaction holder(*other);
        data::execute(holder, QStringLiteral("UPDATE TBLPRODUCTS SET COMMENTS = 'other' WHERE PRODIND = ?"), {key});
        if (c.otherUserCommits)
            holder.commit();

        ui::ScriptedAsker asker;
        main.BtnSaveAsClick();
        ASSERT_EQ(asker.shown().size(), 2);
        EXPECT_TRUE(asker.shown()[0].text.contains(QString::fromLatin1(c.firstBox))) << asker.shown()[0].text.toStdString();
        EXPECT_EQ(asker.shown()[1].text, QStringLiteral("Caught exception at save point"));
        EXPECT_EQ(store_->IB_QProducts.state(), data::DatasetState::Edit);
        EXPECT_EQ(store_->IB_QProducts.value(QStringLiteral("COMMENTS")).toString(), kept);
        EXPECT_EQ(committedComment(key).toString(), c.otherUserCommits ? QStringLiteral("other") : before.toString());
        expectIdle(main);

        // Once the other user is done, the next save stores the kept edit.
        if (holder.active())
            holder.rollback();
        asker.clear();
        main.BtnSaveAsClick();
        EXPECT_TRUE(asker.shown().isEmpty());
        EXPECT_EQ(committedComment(key).toString(), kept);
        window_.reset();
        store_.reset();
    }
    dbhandler::FinalizeApplicationHandler();
}

// An edit of a sale that another user deleted meanwhile: the box says so in plain words, without
// table or key names, and says what each button does; OK keeps the edit, Ignore throws it away
// and the sale leaves the list.
TEST_F(SaveEditsTest, AnEditOfASaleDeletedByAnotherUserIsExplainedPlainly)
{
    struct Case {
        ui::ModalResult answer;
        bool editKept;
    };
    const Case cases[] = {{ui::mrOk, true}, {ui::mrIgnore, false}};
    dbhandler::InitializeApplicationHandler();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == ui::mrOk ? "OK" : "Ignore");
        core::LastPanel = 4;
        connect();
        TMain& main = open();
        data::LiveQuery& sales = store_->IB_QBPSales;
        ASSERT_GT(sales.rowCount(), 0);
        const QVariant key = sales.value(QStringLiteral("BPSALESIND"));
        {
            auto other = db_.connect();
            data::Transaction t(*other);
            data::execute(t, QStringLiteral("DELETE FROM TBLBYPRODITEMS WHERE LINKTOBPSALE = ?"), {key});
            data::execute(t, QStringLiteral("DELETE FROM TBLBYPRODSALES WHERE BPSALESIND = ?"), {key});
            t.commit();
        }
        sales.setValue(QStringLiteral("BPSALESADDR"), QStringLiteral("1 Quarry Road"));
        ui::ScriptedAsker asker({c.answer});
        main.BtnSaveAsClick();
        ASSERT_GE(asker.shown().size(), 1);
        const ui::Box& box = asker.shown()[0];
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Another user has deleted this sale"))) << box.text.toStdString();
        for (const char* hidden : {"TBL", "BPSALESIND", "record"})
            EXPECT_FALSE(box.text.contains(QLatin1String(hidden))) << hidden;
        EXPECT_TRUE(box.text.contains(QStringLiteral("OK: "))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("Ignore: "))) << box.text.toStdString();
        EXPECT_EQ(box.buttons, (QList<ui::StdButton>{ui::StdButton::Ok, ui::StdButton::Ignore}));
        EXPECT_EQ(sales.state() == data::DatasetState::Edit, c.editKept);
        bool listed = false;
        sales.fetchAll();
        for (int row = 0; row < sales.rowCount(); ++row)
            listed = listed || sales.value(row, sales.columnIndex(QStringLiteral("BPSALESIND"))) == key;
        EXPECT_EQ(listed, c.editKept);
        window_.reset();
        store_.reset();
    }
    dbhandler::FinalizeApplicationHandler();
}

TEST_F(SaveEditsTest, ASaveOnALostConnectionSaysTheServerIsNotAvailable)
{
    TMain& main = onSecondProduct();
    store_->IB_QProducts.setValue(QStringLiteral("COMMENTS"), QStringLiteral("Not saved"));
    // The server ends the program's attachment, as a lost link does.
    auto admin = db_.connect();
    admin->executeImmediate(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));

    ui::ScriptedAsker asker;
    main.BtnSaveAsClick();
    ASSERT_EQ(asker.shown().size(), 2);
    EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Server Not Available"));
    EXPECT_TRUE(asker.shown()[0].text.startsWith(QStringLiteral("There a problem with the server...."))) << asker.shown()[0].text.toStdString();
    EXPECT_EQ(asker.shown()[1].text, QStringLiteral("Caught exception at save point"));
    EXPECT_EQ(store_->IB_QProducts.value(QStringLiteral("COMMENTS")).toString(), QStringLiteral("Not saved"));
    EXPECT_TRUE(store_->IB_Transaction1.hasUnsavedWork());
    expectIdle(main);
}

TEST_F(SaveEditsTest, AnyOtherErrorPassesOnButTheWindowIsIdleAgain)
{
    TMain& main = onSecondProduct();
    store_->IB_QProducts.beforePost = [](data::LiveQuery&) { throw std::runtime_error("not a server error"); };
    store_->IB_QProducts.setValue(QStringLiteral("COMMENTS"), QStringLiteral("x"));
    ui::ScriptedAsker asker;
    EXPECT_THROW(main.BtnSaveAsClick(), std::runtime_error);
    EXPECT_TRUE(asker.shown().isEmpty());
    expectIdle(main);
}

// A value the program refuses to store, pending in a work area the user has left, or still in
// the cell of a detail list where it was typed and refused: "Save Edits" and "Exit" say which
// area, list and row hold it and why, before the save is reported as not done. "Exit" then
// stops: nothing is closed or lost, and no further box follows.
TEST_F(SaveEditsTest, ARefusedRowIsNamedWithItsAreaListAndRow)
{
    struct Case {
        int area;
        data::LiveQuery core::TdmLocalStore::*query;
        const char* column;
        const char* place;  // area and list; the row follows
        const char* idTitle;
        const char* refusal;
        bool exit;
        dataui::TvornGrid* TMain::*grid = nullptr;  // typed into this grid's cell (else left blank)
        const char* typed = nullptr;
        const char* idColumn = nullptr;  // names the row, when not the column refused
    };
    const Case cases[] = {
        {0, &core::TdmLocalStore::IB_QBlocks, "BLOCKNO", "Inventory, blocks", "No", "\"No\" is a required field", false},
        {0, &core::TdmLocalStore::IB_QBlocks, "BLOCKNO", "Inventory, blocks", "No", "\"No\" is a required field", true},
        {1, &core::TdmLocalStore::IB_QStockCodes, "STOCKCODENO", "Administration, stock codes", "Code No",
         "\"Code No\" is a required field", false},
        {3, &core::TdmLocalStore::IB_QEstimateItems, "LENGTH", "Estimates, estimate items", "#",
         "'-0' is out of range for Length", false, &TMain::vornGrid9, "-0", "ITEMNO"},
        {3, &core::TdmLocalStore::IB_QEstimateItems, "LENGTH", "Estimates, estimate items", "#",
         "'-0' is out of range for Length", true, &TMain::vornGrid9, "-0", "ITEMNO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place) + (c.exit ? ", Exit" : ", Save Edits"));
        connect();
        TMain& main = open();
        main.openArea(c.area);
        data::LiveQuery& q = (*store_).*c.query;
        q.fetchAll();
        ASSERT_GE(q.rowCount(), 3);
        q.moveTo(2);
        const QString old = q.value(QString::fromLatin1(c.column)).toString().trimmed();
        const QVariant key = q.value(q.keyColumns().value(0));
        const QString id = q.value(QString::fromLatin1(c.idColumn ? c.idColumn : c.column)).toString().trimmed();

        ui::ScriptedAsker asker;
        if (c.grid) {
            main.resize(1400, 900);
            main.show();
            main.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
            dataui::TvornGrid* grid = main.*c.grid;
            const int column = grid->liveModel()->modelColumn(QString::fromLatin1(c.column));
            ASSERT_GE(column, 0);
            grid->setFocus(Qt::TabFocusReason);
            grid->setCurrentIndex(grid->liveModel()->index(2, column));
            QTest::keyClick(grid, Qt::Key_F2);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::qWait(50);
            ASSERT_EQ(asker.shown().size(), 1);  // refused where it was typed; the cell keeps it
            EXPECT_TRUE(asker.shown()[0].text.contains(QString::fromLatin1(c.refusal))) << asker.shown()[0].text.toStdString();
            asker.clear();
        } else {
            q.setTypedValue(QString::fromLatin1(c.column), QVariant());
            main.openArea(3);
        }

        if (c.exit)
            EXPECT_NO_THROW(main.acFileExitExecute());
        else
            main.BtnSaveAsClick();
        ASSERT_EQ(asker.shown().size(), 2);
        EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Edits Not Saved"));
        const QString text = asker.shown()[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("%1, row 3 (%2 %3):").arg(QLatin1String(c.place), QLatin1String(c.idTitle), id)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.refusal))) << text.toStdString();
        EXPECT_EQ(asker.shown()[1].text, QStringLiteral("Caught exception at save point"));
        EXPECT_TRUE(q.isOpen());
        if (!c.grid) {
            EXPECT_EQ(q.state(), data::DatasetState::Edit);
        }
        EXPECT_EQ(q.value(q.keyColumns().value(0)), key);
        const data::ColumnInfo* info = q.columnInfo(q.columnIndex(QString::fromLatin1(c.column)));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(committed(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                .arg(info->field, info->relation, q.keyColumns().value(0)),
                            {key})
                      .toString()
                      .trimmed(),
                  old);
        expectIdle(main);
        window_.reset();
        store_.reset();
    }
}

// The autosave tick shows no box for a refusal the user has already been shown: the status bar
// says what was not saved and where, the focus stays where the user is, the edits stay pending;
// once the value is corrected the next tick saves everything.
TEST_F(SaveEditsTest, TheAutosaveTickNotesARefusalInTheStatusBar)
{
    core::LastPanel = 0;
    connect();
    TMain& main = open();
    main.resize(1400, 900);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const auto tick = [&main] {
        main.TransactionTimer->start(1);
        QSignalSpy ticks(main.TransactionTimer, &QTimer::timeout);
        EXPECT_TRUE(ticks.wait(2000));
        main.TransactionTimer->stop();
    };

    struct Case {
        const char* name;
        bool blockNumber;  // else the estimate's title box
        const char* note;  // what the status bar says after "Not saved automatically: "
    };
    const Case cases[] = {
        {"blank block number", true, "Inventory, blocks, row 3 (No %1): \"No\" is a required field"},
        {"letter the estimate title box cannot store", false,
         "Estimates, estimates, row 1 (No ES-201): The character 'ł' cannot be stored in Estimate."},
    };
    data::LiveQuery& blocks = store_->IB_QBlocks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptedAsker asker;
        QString note = QStringLiteral("Not saved automatically: ") + QString::fromUtf8(c.note);
        std::function<void()> correct;
        if (c.blockNumber) {
            main.openArea(0);
            blocks.fetchAll();
            blocks.moveTo(2);
            const QString old = blocks.value(QStringLiteral("BLOCKNO")).toString().trimmed();
            note = note.arg(old);
            blocks.setTypedValue(QStringLiteral("BLOCKNO"), QVariant());
            EXPECT_THROW(blocks.moveTo(3), data::DbError);  // what the user is shown on leaving the row
            correct = [&blocks] { blocks.setTypedValue(QStringLiteral("BLOCKNO"), QStringLiteral("AUTO1")); };
        } else {
            main.openArea(3);
            dataui::TIB_Edit* title = nullptr;
            for (dataui::TIB_Edit* edit : main.areaPanel(3)->findChildren<dataui::TIB_Edit*>())
                if (edit->link().dataField() == QLatin1String("JSTITLE"))
                    title = edit;
            ASSERT_NE(title, nullptr);
            title->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(title, Qt::Key_End);
            QTest::keyClick(title, Qt::Key_Space);
            QKeyEvent letter(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u0142"));
            QApplication::sendEvent(title, &letter);
            main.vornGrid9->setFocus(Qt::MouseFocusReason);  // leaving the box shows the refusal
            QCoreApplication::processEvents();
            ASSERT_GE(asker.shown().size(), 1);
            EXPECT_TRUE(asker.shown()[0].text.startsWith(QStringLiteral("The character"))) << asker.shown()[0].text.toStdString();
            // The user goes on in the items grid.
            main.vornGrid9->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
            correct = [title, &main] {
                title->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(title, Qt::Key_End);
                QTest::keyClick(title, Qt::Key_Backspace);
                QTest::keyClick(title, Qt::Key_Backspace);
                main.vornGrid9->setFocus(Qt::MouseFocusReason);
                QCoreApplication::processEvents();
            };
        }
        // Another edit, pending beside the refused one.
        const QVariant warehouse = committed(QStringLiteral("SELECT MIN(WAREHOUSEIND) FROM TBLWAREHOUSE"));
        store_->IB_QWarehouse.open();
        ASSERT_TRUE(store_->IB_QWarehouse.locate({QStringLiteral("WAREHOUSEIND")}, {warehouse}));
        const QString name = QStringLiteral("Tick %1").arg(QLatin1String(c.name).left(5));
        store_->IB_QWarehouse.setValue(QStringLiteral("WAREHOUSE"), name);
        asker.clear();
        QWidget* focus = QApplication::focusWidget();

        tick();
        for (const ui::Box& box : asker.shown())
            ADD_FAILURE() << "box shown: " << box.text.toStdString();
        EXPECT_TRUE(main.statusText().startsWith(note)) << main.statusText().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), focus);
        EXPECT_NE(committed(QStringLiteral("SELECT WAREHOUSE FROM TBLWAREHOUSE WHERE WAREHOUSEIND = ?"), {warehouse})
                      .toString(),
                  name);

        correct();
        asker.clear();
        tick();
        for (const ui::Box& box : asker.shown())
            ADD_FAILURE() << "box shown after the correction: " << box.text.toStdString();
        EXPECT_EQ(committed(QStringLiteral("SELECT WAREHOUSE FROM TBLWAREHOUSE WHERE WAREHOUSEIND = ?"), {warehouse})
                      .toString(),
                  name);
    }
}

// The autosave tick never runs under a box or a modal window the user has before him: nothing is
// saved while it is up (a save under the conflict box would store the user's value before he
// chose, or put a second box over it), and the held tick saves once it is gone.
TEST_F(SaveEditsTest, TheAutosaveTickWaitsUntilTheBoxOrModalWindowIsGone)
{
    const struct {
        const char* name;
        bool conflict;  // else a modal window is up
        ui::ModalResult answer;
        const char* storedAfter;
    } cases[] = {{"conflict box, Keep Mine", true, ui::mrOk, "mine"},
                 {"conflict box, Take Theirs", true, ui::mrNo, "theirs"},
                 {"modal window", false, ui::mrOk, "mine"}};
    int row = 0;  // a row of its own for each case
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        row += 2;
        core::LastPanel = 0;
        connect();
        TMain& main = open();
        data::LiveQuery& blocks = store_->IB_QBlocks;
        blocks.fetchAll();
        blocks.moveTo(row);
        const QVariant key = blocks.value(QStringLiteral("BLOCKIND"));
        const auto stored = [&] {
            return committed(QStringLiteral("SELECT COMMENTS FROM TBLBLOCK WHERE BLOCKIND = ?"), {key}).toString();
        };
        if (c.conflict) {
            auto other = db_.connect();
            other->executeImmediate(QStringLiteral("UPDATE TBLBLOCK SET COMMENTS = 'theirs' WHERE BLOCKIND = %1").arg(key.toInt()));
        }
        blocks.setValue(QStringLiteral("COMMENTS"), QStringLiteral("mine"));
        const QString before = stored();

        // The autosave timer runs fast while the box or window is up.
        int boxesMeanwhile = -1;
        QString storedMeanwhile;
        const auto ticksWhileUp = [&] {
            main.TransactionTimer->start(5);
            QTest::qWait(200);
            main.setAutoSave(true, 3);
            storedMeanwhile = stored();
        };
        ui::ScriptedAsker asker;
        if (c.conflict) {
            asker.whileShown = [&](const ui::Box&) {
                if (boxesMeanwhile >= 0)
                    return;
                boxesMeanwhile = 0;
                ticksWhileUp();
                boxesMeanwhile = static_cast<int>(asker.shown().size());
            };
            asker.answer(c.answer);
            try {
                blocks.moveTo(row + 1);  // posts the row: the other user saved it first
                ADD_FAILURE() << "no conflict";
            } catch (...) {
                core::AppException(std::current_exception(), core::FailureEffects{});
            }
        } else {
            QDialog window(&main);
            QTimer::singleShot(0, &window, [&] {
                ticksWhileUp();
                boxesMeanwhile = static_cast<int>(asker.shown().size());
                window.accept();
            });
            window.exec();
        }
        EXPECT_EQ(boxesMeanwhile, c.conflict ? 1 : 0);
        EXPECT_EQ(storedMeanwhile, before);

        // Once it is gone, the save held back runs by itself (Keep Mine: the next save stores
        // the user's value over the other's).
        QTest::qWait(600);
        main.setAutoSave(false, 3);
        EXPECT_EQ(stored(), QString::fromLatin1(c.storedAfter));
        EXPECT_FALSE(store_->IB_Transaction1.hasUnsavedWork());
        ASSERT_EQ(asker.shown().size(), c.conflict ? 1 : 0);
        if (c.conflict) {
            EXPECT_EQ(asker.shown()[0].buttonCaptions, (QStringList{QStringLiteral("Take Theirs"), QStringLiteral("Keep Mine")}));
        }
        window_.reset();
        store_.reset();
    }
}

TEST_F(SaveEditsTest, TheAutosaveTimerSavesAndIsOffForAZeroInterval)
{
    struct Case {
        bool use;
        int minutes;
        bool active;
        int interval;
    };
    const Case cases[] = {{true, 3, true, 180000}, {true, 1, true, 60000}, {true, 0, false, -1},
                          {false, 3, false, -1}, {true, -2, false, -1},
                          // Minutes whose milliseconds do not fit an int still save, once a day.
                          {true, 36000, true, 86400000}};
    QTimer timer;
    for (const Case& c : cases) {
        configureAutoSave(timer, c.use, c.minutes);
        EXPECT_EQ(timer.isActive(), c.active) << c.use << " " << c.minutes;
        if (c.active) {
            EXPECT_EQ(timer.interval(), c.interval);
        }
    }

    // At start the window follows the settings; a tick is a full save.
    core::AutoSave = 0;
    TMain& main = onSecondProduct();
    EXPECT_FALSE(main.autoSaveActive());
    main.setAutoSave(true, 3);
    EXPECT_EQ(main.TransactionTimer->interval(), 180000);
    const QVariant key = productKey();
    store_->IB_QProducts.setValue(QStringLiteral("COMMENTS"), QStringLiteral("Saved by the timer"));
    main.TransactionTimer->start(1);
    QSignalSpy ticks(main.TransactionTimer, &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(2000));
    main.TransactionTimer->stop();
    EXPECT_EQ(committedComment(key).toString(), QStringLiteral("Saved by the timer"));
}

}  // namespace
}  // namespace quarvo::workspace
