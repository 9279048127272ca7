// Edits not saved yet are not lost when the main window is closed by its close box, nor when
// the program is asked to end from outside (a log-out): the close asks, the stop saves.
#include "MainFixture.h"

#include "workspace/ClosingEdits.h"

#include <QCloseEvent>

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

// Asked to end from outside, the program saves what is pending as the autosave does; no box
// waits for an answer, and a save the server refuses writes nothing.
TEST_F(ClosingEditsTest, AStopFromOutsideSavesPendingEditsWithoutWaitingForAnAnswer)
{
    struct Case {
        const char* name;
        bool heldByAnother;  // another attachment holds the row: the server refuses the save
        bool saved;
    };
    const Case cases[] = {
        {"the server takes the save", false, true},
        {"the server refuses the save", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMain& main = onProducts();
        const QVariant key = productKey();
        const QString before = committedComment(key);
        auto other = db_.connect();
        data::Transaction holding(*other);
        if (c.heldByAnother)
            data::execute(holding, QStringLiteral("UPDATE TBLPRODUCTS SET COMMENTS = 'held' WHERE PRODIND = ?"), {key});
        // A second product changed and posted, the first still open: both go or neither.
        store_->IB_QProducts.moveTo(1);
        const QVariant secondKey = productKey();
        const QString secondBefore = committedComment(secondKey);
        store_->IB_QProducts.setValue(QStringLiteral("COMMENTS"), QStringLiteral("Second, posted"));
        store_->IB_QProducts.post();
        store_->IB_QProducts.moveTo(0);
        store_->IB_QProducts.setValue(QStringLiteral("COMMENTS"), QStringLiteral("First, open"));
        ui::ScriptedAsker asker;

        core::IMainWindow& window = main;
        window.saveBeforeStop();

        EXPECT_TRUE(asker.shown().isEmpty()) << "a box waited for an answer";
        if (c.heldByAnother)
            holding.rollback();
        EXPECT_EQ(committedComment(key), c.saved ? QStringLiteral("First, open") : before);
        EXPECT_EQ(committedComment(secondKey), c.saved ? QStringLiteral("Second, posted") : secondBefore);
        EXPECT_FALSE(main.autoSaveActive());
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace quarvo::workspace
