/*
 * Tests submitCurrentSlip, the Submit path a window runs, over the data module's slip list
 * positioned on slip 90, with MainHooks::saveEdits replaced by a lambda that counts calls and
 * commits the data module's transaction. Each press passes the list, a WindowTransaction over the
 * same connection and the hooks, while the ScriptedAsker answers and records the boxes. The tests
 * check the order of steps: a completion without a destination is refused with a warning before
 * any question or save, Cancel saves nothing, and Yes saves once before the stage and once after,
 * so edits typed into the list are stored first and the list then shows the new flags.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "platform/data/Statement.h"
#include "platform/ui/Asker.h"
#include "production/movement/PickingSlipSubmission.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace quarvo::production {
namespace {

// "Submit" as the window runs it, over the data module's slip list, with spies in place of
// the main window's "Save Edits".
class SlipSubmitFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm_.IB_Connection1.setParam(QStringLiteral("PATH"), db_.path());
        dm_.IB_Connection1.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
        dm_.IB_Connection1.connect();
        // Slip 90 has no destination and no requested flag, so its first press is a request; its
        // one line moves block 22.
        run("INSERT INTO TBLBLOCKPSRHEAD (BPSRHEADIND, BPSRHEADDESC, BPSRHEADDATE, LINKTOAREA, BPSRHEADSTATUS, "
            "BLOCKPSRHEADACTIVE) VALUES (90, 'Flow', '2026-02-03', NULL, 'N', 'Y')");
        run("INSERT INTO TBLBLOCKPSR (LINKTOBPSRHEAD, LINKTOBLOCK) VALUES (90, 22)");
        dm_.IB_QBlockPSRHead.open();
        // The list's current row is slip 90, which is the slip press submits.
        ASSERT_TRUE(dm_.IB_QBlockPSRHead.locate({QStringLiteral("BPSRHEADIND")}, {90}));
        // Counts every save; the commit stands in for the main window's "Save Edits".
        main_.saveEdits = [this] {
            ++saves_;
            dm_.IB_Transaction1.commit();
        };
    }
    // Runs one statement in its own committed transaction, outside the data module's transaction.
    void run(const char* sql)
    {
        data::Transaction t(dm_.IB_Connection1);
        data::execute(t, QString::fromLatin1(sql));
        t.commit();
    }
    QString stored(const char* sql)
    {
        data::Transaction t(dm_.IB_Connection1);
        const QString v = data::selectValue(t, QString::fromLatin1(sql)).toString();
        t.commit();
        return v;
    }
    SlipOutcome press() { return submitCurrentSlip(dm_.IB_QBlockPSRHead, window_, main_); }

    // dm_ must be declared before window_, since members are built in declaration order and
    // window_ uses dm_'s connection.
    test::TempDatabase db_{true};
    core::TdmLocalStore dm_;
    WindowTransaction window_{dm_.IB_Connection1};
    MainHooks main_;
    int saves_ = 0;
    ui::ScriptedAsker asker_;
};

TEST_F(SlipSubmitFlow, CancelStopsEverythingAndYesSavesBeforeAndAfter)
{
    asker_.answer(ui::mrCancel);
    EXPECT_EQ(press(), SlipOutcome::Cancelled);
    EXPECT_EQ(saves_, 0);
    ASSERT_EQ(asker_.shown().size(), 1);
    EXPECT_EQ(asker_.shown()[0].type, ui::BoxType::Confirmation);
    EXPECT_EQ(asker_.shown()[0].buttons, (QList<ui::StdButton>{ui::StdButton::Yes, ui::StdButton::Cancel}));
    EXPECT_EQ(asker_.shown()[0].text, kSlipRequestQuestion);
    EXPECT_EQ(stored("SELECT BPSRHEADREQUESTED FROM TBLBLOCKPSRHEAD WHERE BPSRHEADIND=90"), "N");

    // A title typed in the window is committed by the first save, before the stage reads.
    dm_.IB_QBlockPSRHead.setValue(QStringLiteral("BPSRHEADDESC"), QStringLiteral("Typed"));
    asker_.clear();
    asker_.answer(ui::mrYes);
    EXPECT_EQ(press(), SlipOutcome::Done);
    // Two saves: one before the stage and one after it.
    EXPECT_EQ(saves_, 2);
    EXPECT_EQ(stored("SELECT BPSRHEADDESC||BPSRHEADREQUESTED FROM TBLBLOCKPSRHEAD WHERE BPSRHEADIND=90"), "TypedY");
    // One history row for slip 90's single line.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK WHERE TRANTYPE=14 AND COMMENT STARTING 'PS 90:'"), "1");
    // The list shows the new flag after the save that follows the stage.
    EXPECT_EQ(dm_.IB_QBlockPSRHead.value(QStringLiteral("BPSRHEADREQUESTED")).toString(), "Y");
}

TEST_F(SlipSubmitFlow, CompletionWithoutDestinationIsRefusedBeforeTheQuestion)
{
    // The requested flag is set outside the list and the list refreshed, so the next press is a
    // completion.
    run("UPDATE TBLBLOCKPSRHEAD SET BPSRHEADREQUESTED='Y' WHERE BPSRHEADIND=90");
    dm_.IB_QBlockPSRHead.refresh();
    EXPECT_EQ(press(), SlipOutcome::NoDestination);
    ASSERT_EQ(asker_.shown().size(), 1);
    EXPECT_EQ(asker_.shown()[0].type, ui::BoxType::Warning);
    EXPECT_EQ(asker_.shown()[0].text, kSlipNoDestinationMessage);
    EXPECT_EQ(saves_, 0);
    EXPECT_EQ(stored("SELECT BPSRHEADSTATUS FROM TBLBLOCKPSRHEAD WHERE BPSRHEADIND=90"), "N");

    // With a destination chosen it completes.
    dm_.IB_QBlockPSRHead.setValue(QStringLiteral("LINKTOAREA"), 4);
    asker_.clear();
    EXPECT_EQ(press(), SlipOutcome::Done);
    EXPECT_EQ(asker_.shown()[0].text, kSlipCompletionQuestion);
    EXPECT_EQ(stored("SELECT LINKTOAREA FROM TBLBLOCK WHERE BLOCKIND=22"), "4");
    // Completed, the slip is inactive and leaves the list while "Filter on active" is ticked.
    EXPECT_FALSE(dm_.IB_QBlockPSRHead.locate({QStringLiteral("BPSRHEADIND")}, {90}));
}

// The desk role's grants cover both stages.
TEST_F(SlipSubmitFlow, TheDeskRoleMaySubmitBothStages)
{
    run("UPDATE TBLBLOCKPSRHEAD SET LINKTOAREA=4 WHERE BPSRHEADIND=90");
    // A separate connection as 01DESK with DESKTOPUSER; both stages run on it without any message.
    auto desk = db_.connect(QStringLiteral("01DESK"), QStringLiteral("DESKTOPUSER"));
    WindowTransaction own(*desk);
    EXPECT_EQ(submitSlipStage(own, 90, SlipStage::Request), SlipOutcome::Done);
    EXPECT_EQ(submitSlipStage(own, 90, SlipStage::Completion), SlipOutcome::Done);
    EXPECT_TRUE(asker_.shown().isEmpty());
    EXPECT_EQ(stored("SELECT BPSRHEADSTATUS||LINKTOAREA FROM TBLBLOCKPSRHEAD WHERE BPSRHEADIND=90"), "Y4");
    // The history rows carry 01DESK in USERCREATE, one for each stage: "1401DESK" is type 14
    // joined to that name.
    EXPECT_EQ(stored("SELECT LIST(T, ',') FROM (SELECT TRANTYPE||USERCREATE T FROM TBLTRANSACTIONBLOCK "
                     "WHERE COMMENT STARTING 'PS 90:' ORDER BY TRANTYPE)"),
              "1401DESK,1501DESK");
}

}  // namespace
}  // namespace quarvo::production
