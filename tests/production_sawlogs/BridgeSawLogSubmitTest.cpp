#include "SawLogFixture.h"

#include "production/sawlogs/SawLogTexts.h"

namespace quarvo::production {
namespace {

using ui::mrCancel;
using ui::mrYes;

// A bridge/wire log ends with one billet per line: a scheduled billet takes the schedule's
// billet work order and its item's name; a line without schedule (also one whose schedule
// reads 0) is a stock billet. Only the new billets get a creation transaction. A new line left
// untouched when Submit is pressed is dropped, not stored.
TEST_F(SawLogTest, BridgeSubmissionWritesBilletsSlabStateAndHistoryOnce)
{
    struct Case {
        const char* name;
        QStringList setup;
        int saw;
        QString comment;
        bool untouchedNewLine;
    } cases[] = {
        {"bridge saw", {}, 0, "Billets created from Bridge Saw", false},
        {"wire saw, stock line with schedule 0, an untouched new line",
         {"UPDATE TBLBSLIST SET LINKTOJOBSCHED=0 WHERE BSNO=4"}, 1, "Billets created from Wire Saw", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(c.setup);
        if (c.untouchedNewLine)
            desk->dm.IB_QBSList.append();
        ui::ScriptedAsker asker({mrYes, mrYes});
        EXPECT_EQ(submitBridgeSawLog(desk->context(), {c.saw}), SubmitOutcome::Submitted);

        EXPECT_EQ(texts(asker), (QStringList{
                             "Submitting these logged billets will create 1 new scheduled billet(s)     \n\rand 1 "
                             "stock billet(s)\n\rwith associated slab and billet transactions...\n\rDo you wish to "
                             "continue?",
                             "Slab Tag is being returned, a difference of:     \n\r0.045 m3\n\rwill be reported as "
                             "waste.\n\rDo you wish to continue?"}));

        const QString ts = committed("SELECT MAX(TRANIND) FROM TBLTRANSACTIONSLAB WHERE LINKTOSLAB=50").toString();
        EXPECT_EQ(rows("SELECT TRANTYPE, COMMENT FROM TBLTRANSACTIONSLAB WHERE LINKTOSLAB=50"),
                  QStringList{"5|" + c.comment});
        EXPECT_EQ(rows("SELECT ITEMNO, SMALLITEMNO, LINKTOJOBSCHED, LINKTOWO, LINKTOSTOCKCODE, UNITNAME, TEMPLINK, "
                       "STOCKITEM, TRANINDS FROM TBLITEM WHERE TRANINDS IS NOT NULL ORDER BY SMALLITEMNO"),
                  (QStringList{"1234/3/2|2|1|2|7|T1|11|N|" + ts, "1234/3/4|4|||7|||Y|" + ts}));
        EXPECT_EQ(committed("SELECT COUNT(DISTINCT TRANINDI) FROM TBLITEM WHERE TRANINDS IS NOT NULL").toInt(), 1);
        EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLITEM WHERE TRANINDS IS NOT NULL AND TRANINDI IS NULL").toInt(), 0);
        EXPECT_EQ(rows("SELECT I.SMALLITEMNO, T.TRANTYPE, T.COMMENT, T.LINKTOSLABTRAN FROM TBLTRANSACTIONITEM T "
                       "JOIN TBLITEM I ON I.ITEMIND=T.LINKTOITEM ORDER BY I.SMALLITEMNO"),
                  (QStringList{"2|2|" + c.comment + "|" + ts, "4|2|" + c.comment + "|" + ts}));
        EXPECT_EQ(rows("SELECT LOGACTIVE, STAGATT FROM TBLSLAB WHERE SLABIND=50"), QStringList{"0|Y"});
        EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLBSLIST").toInt(), 0);
        EXPECT_EQ(desk->saves, 2);
        EXPECT_EQ(desk->dm.IB_QSlabSawLog.rowCount(), 0);
    }
}

TEST_F(SawLogTest, BridgeRefusalsAndDeclinesWriteNothing)
{
    struct Case {
        const char* name;
        QStringList setup;
        int saw;
        QDate today;
        QList<ui::ModalResult> answers;
        QStringList texts;
        SubmitOutcome outcome;
        int saves;
    } cases[] = {
        {"the day after the cutoff", {}, 0, QDate(2026, 11, 27), {}, {sawlog::kCutoffText}, SubmitOutcome::Refused, 0},
        {"no saw chosen", {}, -1, QDate(2026, 11, 26), {}, {sawlog::kNoSawText}, SubmitOutcome::Refused, 0},
        {"no lines", {"DELETE FROM TBLBSLIST"}, 0, QDate(2026, 11, 1), {}, {sawlog::kBilletLinesMissingText},
         SubmitOutcome::Refused, 1},
        {"a line without length", {"UPDATE TBLBSLIST SET BLEN=0 WHERE BSNO=4"}, 0, QDate(2026, 11, 1), {},
         {sawlog::kBilletLinesMissingText}, SubmitOutcome::Refused, 1},
        {"a line without number", {"UPDATE TBLBSLIST SET BSNO=NULL WHERE BSNO=4"}, 0, QDate(2026, 11, 1), {},
         {sawlog::kBilletLinesMissingText}, SubmitOutcome::Refused, 1},
        {"final question declined", {}, 0, QDate(2026, 11, 1), {mrCancel}, {sawlog::createBilletsText(1, 1)},
         SubmitOutcome::Declined, 2},
        {"waste declined", {}, 0, QDate(2026, 11, 1), {mrYes, mrCancel},
         {sawlog::createBilletsText(1, 1), sawlog::slabWasteText(0.045)}, SubmitOutcome::Stopped, 1},
        {"excess declined", {"UPDATE TBLBSLIST SET BHT=300"}, 0, QDate(2026, 11, 1), {ui::mrCancel},
         {sawlog::billetExcessText(0.15 - 0.06)}, SubmitOutcome::Stopped, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(c.setup);
        ui::ScriptedAsker asker(c.answers);
        EXPECT_EQ(submitBridgeSawLog(desk->context(c.today), {c.saw}), c.outcome);
        EXPECT_EQ(texts(asker), c.texts);
        EXPECT_EQ(desk->saves, c.saves);
        EXPECT_EQ(rows("SELECT LOGACTIVE, STAGATT FROM TBLSLAB WHERE SLABIND=50"), QStringList{"-1|N"});
        EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLITEM").toInt(), 1);
        EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLTRANSACTIONSLAB").toInt(), 0);
        EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLTRANSACTIONITEM").toInt(), 0);
    }
}

// A slab number with a quote (it is built from the user's block number) is stored as typed.
TEST_F(SawLogTest, BridgeSlabNumberWithQuoteIsStoredAsTyped)
{
    fresh({"UPDATE TBLSLAB SET SLABNO='12''34/3' WHERE SLABIND=50"});
    ui::ScriptedAsker asker({mrYes, mrYes});
    EXPECT_EQ(submitBridgeSawLog(desk->context(), {0}), SubmitOutcome::Submitted);
    EXPECT_EQ(rows("SELECT ITEMNO FROM TBLITEM WHERE TRANINDS IS NOT NULL ORDER BY 1"),
              (QStringList{"12'34/3/2", "12'34/3/4"}));
}

}  // namespace
}  // namespace quarvo::production
