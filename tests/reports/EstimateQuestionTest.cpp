/*
 * Checks reports::estimateQuestion against a demo database where estimate 1 has an extra line with
 * only a comment and job 999 has no lines. The ScriptedAsker supplies the answers and records each
 * box shown. One cursor is shared by all three cases.
 */
#include "core/dialogs/MessageDialog.h"
#include "platform/data/Cursor.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"
#include "reports/launch/ReportCommands.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace quarvo;

// The estimate report asks before it runs only when the estimate has no miscellaneous line
// (no product, quantity or sizes); Cancel stops it. The cursor is closed either way.
TEST(EstimateQuestion, AskedOnlyWithoutAMiscellaneousLine)
{
    test::TempDatabase db(true);
    auto con = db.connect();
    data::Transaction t(*con);
    // A line with no product, quantity or sizes counts as miscellaneous, so the job 1 case needs
    // no question.
    t.execute("INSERT INTO TBLESTITEM (LINKTOJS, ITEMNO, COMMENT) VALUES (1, 99, 'Transport')");
    data::Cursor cursor(t);
    struct Case {
        int job;
        QList<ui::ModalResult> answers;
        bool goOn;
        int boxes;
    };
    // Job 999 has no lines, so the box is shown: Cancel stops the report, and the Yes answer lets
    // it go on.
    for (const Case& c : {Case{1, {}, true, 0}, Case{999, {ui::mrCancel}, false, 1}, Case{999, {ui::mrYes}, true, 1}}) {
        SCOPED_TRACE(c.job);
        ui::ScriptedAsker asker(c.answers);
        EXPECT_EQ(reports::estimateQuestion(cursor, c.job), c.goOn);
        // The cursor is reused by the next case, so each call must leave it closed whatever the
        // answer.
        EXPECT_FALSE(cursor.isOpen());
        ASSERT_EQ(asker.shown().size(), c.boxes);
        if (c.boxes) {
            const ui::Box& box = asker.shown().first();
            EXPECT_EQ(box.caption, QStringLiteral("No Access"));
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("There are no miscellaneous, non-production items,")));
            EXPECT_TRUE(box.text.contains(QStringLiteral("for example, 'Transport'. Do you wish to contine?")));
            EXPECT_EQ(box.buttonCaptions, (QStringList{QStringLiteral("Ok"), QStringLiteral("Cancel")}));
        }
    }
}
