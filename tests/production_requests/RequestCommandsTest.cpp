/*
 * Tests the saw request commands on the data module's request list IB_QGSRequest and its line list
 * IB_QGSRequestItems: toggling a request's active flag, inserting a request from a job schedule
 * row, and copying a request line into the next line. The commands edit these datasets, and their
 * changes reach the database only when IB_Transaction1 commits, so tests read stored values
 * through stored, which uses a separate transaction. The ScriptedAsker records any warning a
 * command shows.
 */
#include "core/datamodule/TdmLocalStore.h"
#include "core/settings/Settings.h"
#include "platform/data/Statement.h"
#include "platform/ui/Asker.h"
#include "production/requests/SawRequestCommands.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace quarvo::production {
namespace {

// The data module over a fresh demo database: request 1 is open, request 2 complete.
class RequestCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm_.IB_Connection1.setParam(QStringLiteral("PATH"), db_.path());
        dm_.IB_Connection1.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
        dm_.IB_Connection1.connect();
        dm_.IB_QGSRequest.open();
        dm_.IB_QGSRequestItems.open();
    }
    // Reads in a transaction of its own, so it sees only what the data module's transaction has
    // committed.
    QVariant stored(const QString& sql)
    {
        data::Transaction t(dm_.IB_Connection1);
        const QVariant v = data::selectValue(t, sql);
        t.commit();
        return v;
    }
    void goToRequest(int key)
    {
        // Moves the list's current row to the given request; the commands act on that row.
        ASSERT_TRUE(dm_.IB_QGSRequest.locate({QStringLiteral("GSREQIND")}, {key}));
    }

    test::TempDatabase db_{true};
    core::TdmLocalStore dm_;
    ui::ScriptedAsker asker_;
};

TEST_F(RequestCommands, ToggleNeedsACompleteRequestAndIsKeptOnlyBySaving)
{
    goToRequest(1);
    // Request 1 is open, so the toggle is refused with a warning and the flag stays 'Y'.
    EXPECT_FALSE(toggleRequestActive(dm_.IB_QGSRequest));
    ASSERT_EQ(asker_.shown().size(), 1);
    EXPECT_EQ(asker_.shown()[0].type, ui::BoxType::Warning);
    EXPECT_EQ(asker_.shown()[0].text, QStringLiteral("Request must be complete before changing active status.\n\r"
                                                     "Please mark complete and try again."));
    EXPECT_EQ(dm_.IB_QGSRequest.value(QStringLiteral("GSREQUESTACTIVE")).toString(), "Y");

    goToRequest(2);
    EXPECT_TRUE(toggleRequestActive(dm_.IB_QGSRequest));
    EXPECT_EQ(dm_.IB_QGSRequest.value(QStringLiteral("GSREQUESTACTIVE")).toString(), "N");
    // The toggle changes the list's value only; the stored value changes with the commit.
    EXPECT_EQ(stored("SELECT GSREQUESTACTIVE FROM TBLGSREQUEST WHERE GSREQIND=2").toString(), "Y");
    dm_.IB_Transaction1.commit();
    EXPECT_EQ(stored("SELECT GSREQUESTACTIVE FROM TBLGSREQUEST WHERE GSREQIND=2").toString(), "N");
    // Under the active filter the inactive request has left the list; without it, it flips back.
    EXPECT_FALSE(dm_.IB_QGSRequest.locate({QStringLiteral("GSREQIND")}, {2}));
    // FilterActive is a global; invalidateSql makes the list rebuild its query without the filter,
    // and the flag is set back so later code sees the default.
    core::FilterActive = false;
    dm_.IB_QGSRequest.invalidateSql();
    dm_.IB_QGSRequest.refresh();
    core::FilterActive = true;
    goToRequest(2);
    EXPECT_TRUE(toggleRequestActive(dm_.IB_QGSRequest));
    dm_.IB_Transaction1.commit();
    EXPECT_EQ(stored("SELECT GSREQUESTACTIVE FROM TBLGSREQUEST WHERE GSREQIND=2").toString(), "Y");
    // Still only the one warning from request 1: toggling a complete request shows none.
    EXPECT_EQ(asker_.shown().size(), 1);
}

TEST_F(RequestCommands, WizardRequestTakesTheSchedulesLinksTitleAndSaw)
{
    dm_.IB_QJSchedule.open();
    ASSERT_TRUE(dm_.IB_QJSchedule.locate({QStringLiteral("JOBIND")}, {2}));
    const QVariantList schedule = {dm_.IB_QJSchedule.value(QStringLiteral("LINKTOPROJ")),
                                   dm_.IB_QJSchedule.value(QStringLiteral("LINKTOBSAWWO"))};
    // The schedule must have a billet work order, or the LINKTOWO check below would pass on two
    // NULLs.
    ASSERT_FALSE(schedule[1].isNull());
    for (int saw : {0, 1}) {
        SCOPED_TRACE(saw);
        // Saw 0 and 1 are stored in GSWS as 1 and 2; the title holds a quote and must be stored as
        // typed.
        insertRequestForSchedule(dm_.IB_QGSRequest, dm_.IB_QJSchedule, QStringLiteral("O'Neill steps"), saw);
        const QVariant key = dm_.IB_QGSRequest.value(QStringLiteral("GSREQIND"));
        // The insert is pending in the data module's transaction until this commit.
        dm_.IB_Transaction1.commit();
        data::Transaction t(dm_.IB_Connection1);
        const QVariantList row = data::selectRow(
            t, QStringLiteral("SELECT LINKTOPROJ, LINKTOWO, LINKTOJS, JOBNAME, GSWS, STATUS, GSREQUESTACTIVE "
                              "FROM TBLGSREQUEST WHERE GSREQIND=?"),
            {key});
        t.commit();
        ASSERT_EQ(row.size(), 7);
        EXPECT_EQ(row[0], schedule[0]);
        EXPECT_EQ(row[1], schedule[1]);  // the schedule's billet work order
        EXPECT_EQ(row[2].toInt(), 2);
        EXPECT_EQ(row[3].toString(), "O'Neill steps");
        EXPECT_EQ(row[4].toInt(), saw + 1);
        EXPECT_EQ(row[5].toString(), "N");
        EXPECT_EQ(row[6].toString(), "Y");
    }
}

// A title the database cannot hold is refused; corrected and given again, it makes one
// request, not a second blank one left over from the refused attempt.
TEST_F(RequestCommands, RefusedWizardTitleCorrectedMakesOneRequest)
{
    dm_.IB_QJSchedule.open();
    ASSERT_TRUE(dm_.IB_QJSchedule.locate({QStringLiteral("JOBIND")}, {2}));
    // Total and untitled counts are taken first so the check below shows only one titled row was
    // added.
    const int before = stored("SELECT COUNT(*) FROM TBLGSREQUEST").toInt();
    const int blankBefore = stored("SELECT COUNT(*) FROM TBLGSREQUEST WHERE JOBNAME IS NULL").toInt();
    EXPECT_ANY_THROW(insertRequestForSchedule(dm_.IB_QGSRequest, dm_.IB_QJSchedule,
                                              QString::fromUtf8("\xc5\xbb\xc3\xb3\xc5\x82\xc4\x87 steps"), 1));
    // After the refused title the list is back in Browse, with no half-made insert left to be
    // saved with the next one.
    EXPECT_EQ(dm_.IB_QGSRequest.state(), data::DatasetState::Browse);
    insertRequestForSchedule(dm_.IB_QGSRequest, dm_.IB_QJSchedule, QStringLiteral("Caf\u00e9 steps"), 1);
    dm_.IB_Transaction1.commit();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM TBLGSREQUEST").toInt(), before + 1);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM TBLGSREQUEST WHERE JOBNAME IS NULL").toInt(), blankBefore);
}

TEST_F(RequestCommands, CopyDownFillsOnlyAnEmptyNextLine)
{
    goToRequest(1);
    // A third line, empty but for one column set by the case.
    struct Case { const char* name; const char* column; QVariant value; dataui::CopyDownResult result; };
    const Case cases[] = {
        {"empty", nullptr, {}, dataui::CopyDownResult::Written},
        {"stone type", "LINKTOSTONEDESC", 2, dataui::CopyDownResult::NextRowNotEmpty},
        {"quantity", "NOOFSLABS", 3, dataui::CopyDownResult::NextRowNotEmpty},
        {"thickness", "THICKNESS", 30.0, dataui::CopyDownResult::NextRowNotEmpty},
        {"issue to", "ISSTO", QStringLiteral("Carving Shop"), dataui::CopyDownResult::NextRowNotEmpty},
        {"saw cut", "CUTDIR", QStringLiteral("Edge Bed"), dataui::CopyDownResult::NextRowNotEmpty},
    };
    auto& lines = dm_.IB_QGSRequestItems;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.append();
        if (c.column)
            lines.setValue(QLatin1String(c.column), c.value);
        // posted, so the added line is a stored row and currentRow is its position.
        lines.post();
        const int added = lines.currentRow();
        ASSERT_TRUE(lines.moveTo(added - 1));
        QVariantList requestRow;
        // Copying writes only into a wholly empty next line; either way the current row ends on
        // that next line and requestRow gets the five source columns.
        EXPECT_EQ(copyDownRequestLine(lines, requestRow), c.result);
        EXPECT_EQ(lines.currentRow(), added);
        EXPECT_EQ(requestRow, (QVariantList{lines.value(added - 1, lines.columnIndex(QStringLiteral("LINKTOSTONEDESC"))),
                                            lines.value(added - 1, lines.columnIndex(QStringLiteral("NOOFSLABS"))),
                                            lines.value(added - 1, lines.columnIndex(QStringLiteral("THICKNESS"))),
                                            lines.value(added - 1, lines.columnIndex(QStringLiteral("ISSTO"))),
                                            lines.value(added - 1, lines.columnIndex(QStringLiteral("CUTDIR")))}));
        const QString issueTo = lines.value(QStringLiteral("ISSTO")).toString();
        // On a write the next line takes the source line's "Carving Shop"; otherwise it stays
        // empty unless the case itself set ISSTO.
        if (c.result == dataui::CopyDownResult::Written) {
            EXPECT_EQ(issueTo, "Carving Shop");
        } else if (QLatin1String(c.column) != QLatin1String("ISSTO")) {
            EXPECT_TRUE(issueTo.isEmpty());
        }
        // Drops any copied edit and deletes the added line, so each case starts from the same
        // lines.
        lines.cancelPending();
        lines.deleteRow();
    }
    // On the last line there is nothing to copy into.
    lines.last();
    const int last = lines.currentRow();
    QVariantList requestRow;
    // With no next line nothing is copied, the row does not move and no edit is left open.
    EXPECT_EQ(copyDownRequestLine(lines, requestRow), dataui::CopyDownResult::NoNextRow);
    EXPECT_EQ(lines.currentRow(), last);
    EXPECT_EQ(lines.state(), data::DatasetState::Browse);
}

}  // namespace
}  // namespace quarvo::production
