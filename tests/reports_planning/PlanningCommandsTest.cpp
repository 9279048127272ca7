/*
 * Drives the planning report commands through a recording launch host, then checks which report
 * class each one previews, the order of its launch steps and what the previewed report prints once
 * generated. The fixture writes a logo PNG into a temporary directory and installs a
 * RecordingHost. The host logs each step as a string, keeps the previewed report and its close
 * callback, and can note how many asker boxes were shown when the options dialog opened. Tests
 * generate the kept report with the fixture's run and inspect its bands; TearDown closes any
 * preview before uninstalling the host.
 */
#include "PlanningFixture.h"
#include "platform/data/Cursor.h"
#include "platform/ui/Asker.h"
#include "reports/launch/ReportLauncher.h"
#include "reports/planning/PlanningCommands.h"
#include "reports/planning/SheetReports.h"
#include "reports/planning/TRptInvoice.h"

#include <QTemporaryDir>
#include <QWidget>

using namespace quarvo;
using namespace quarvo::reports;
using report::BandKind;

namespace {

// Records the launch steps; the preview keeps the report so that the test can print it.
class RecordingHost : public LaunchHost {
public:
    // Step names in call order; tests clear this before each launch and compare it whole, so an
    // added or reordered step changes the expected list.
    QStringList steps;
    QString logo;
    // Kept alive past the launch call so the test can still generate the previewed report; close()
    // releases it.
    std::unique_ptr<report::Printable> shown;
    std::function<void()> onClose;
    std::unique_ptr<QWidget> window;
    std::vector<std::exception_ptr> errors;
    // Boxes shown before the options dialog opened.
    const ui::ScriptedAsker* asker = nullptr;
    // Stays -1 until the options dialog opens, which lets the estimate test tell a Cancel before
    // the dialog from a run that reached it.
    int boxesBeforeDialog = -1;

    void setBusyCursor(bool busy) override { steps.append(busy ? "busy" : "normal"); }
    bool useReportDialog() const override { return true; }
    bool confirmOptions(QWidget*) override
    {
        steps.append("dialog");
        if (asker)
            boxesBeforeDialog = int(asker->shown().size());
        // Accepting the options lets the launch go on to the report transaction and the preview.
        return true;
    }
    std::unique_ptr<data::Transaction> newReportTransaction(data::Transaction& like) override
    {
        steps.append("transaction");
        // Logs the step, then delegates to the base, so the report still reads in a transaction
        // made like the given one.
        return LaunchHost::newReportTransaction(like);
    }
    QString logoFilePath() const override { return logo; }
    QString mainText() const override { return "Main"; }
    QString secondText() const override { return "Second"; }
    QString titlesFont() const override { return "Verdana"; }
    // Page 2 to 3 shows up as "preview 2-3" when a launch applies the host's range; the full stone
    // schedule shows "preview 0-0".
    int firstPage() const override { return 2; }
    int lastPage() const override { return 3; }
    void processEvents() override {}
    QWidget* preview(std::unique_ptr<report::Printable> report, QWidget*, std::function<void()> closed) override
    {
        // Logs the page range the report carries at preview time, before ownership moves into
        // shown.
        steps.append(QStringLiteral("preview %1-%2").arg(report->firstPage).arg(report->lastPage));
        shown = std::move(report);
        onClose = std::move(closed);
        window = std::make_unique<QWidget>();
        return window.get();
    }
    void reportError(std::exception_ptr error) override
    {
        steps.append("error");
        errors.push_back(error);
    }
    void close()
    {
        // The callback runs while the window and report still exist; clearing it afterwards makes
        // a second close(), as in TearDown after a test's own close, do nothing.
        if (onClose)
            onClose();
        onClose = {};
        window.reset();
        shown.reset();
    }
};

class PlanningCommandsTest : public test::PlanningFixture {
protected:
    void SetUp() override
    {
        PlanningFixture::SetUp();
        // A 20 x 10 blue image saved as the logo; the full stone schedule test expects every
        // report's RptLogo to hold a non-null image.
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        host.logo = dir.filePath("logo.png");
        ASSERT_TRUE(picture.save(host.logo));
        setLaunchHost(&host);
    }
    void TearDown() override
    {
        // Closes any preview left open while the host is still installed, then uninstalls it.
        host.close();
        setLaunchHost(nullptr);
    }

    QTemporaryDir dir;
    RecordingHost host;
    ui::ScriptedAsker asker;
};

}  // namespace

// Each command previews its report class for the key it is given, through the whole launch
// sequence (dialog, report transaction, page range), with the frame's title lines filled.
TEST_F(PlanningCommandsTest, CommandsPreviewTheirReportForTheKey)
{
    struct Case {
        const char* action;
        QVariant key;
        const char* detailItem;
        QString firstRow;
    };
    const Case cases[] = {
        {"acnrptProductItems", 1, "COMMENT", "Primary sawing"},
        {"acnrptProjectSheet", 1, "WONO", "WO-1"},
        {"acnrptTaxInvoice", 1, "BPITEMTYPE", "Offcuts"},
        {"acnrptScheduleDetails", 1, "ITEMID", "A-01"},
        {"acrptScheduleDetailsPriced", 2, "ITEMID", "C-02"},
        {"acnrptStoneSchedule", 5, "ITEMID", "P-01"},
        {"acnrptStoneScheduleP", 1, "ITEMID", "A-01"},
        {"acrptProjectProgress", 1, "ITEMID", "A-01"},
        {"acnrptScheduleRevn", QVariant(), "JSNO", "JS-1"},
        {"acnrptGoodsOutward", 1, "ITEMID", "A-01"},
        {"acnrptGoodsOutwardPriced", 1, "ITEMID", "A-01"},
    };
    // The command list must match the cases in size, so a command added without a case fails here.
    EXPECT_EQ(planningReportCommands().size(), int(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        host.steps.clear();
        ASSERT_TRUE(runPlanningReport(c.action, *reportTransaction, c.key, nullptr));
        EXPECT_EQ(host.steps, (QStringList{"busy", "dialog", "transaction", "normal", "preview 2-3"}));
        ASSERT_NE(host.shown, nullptr);
        // The cast assumes each of these commands previews a single report::Report, which gives
        // access to its name and items.
        auto& r = static_cast<report::Report&>(*host.shown);
        EXPECT_EQ(r.name, planningReportClass(c.action));
        EXPECT_TRUE(registry::isOpen(r.name));
        const report::BandLog log = run(r);
        ASSERT_FALSE(log.of(BandKind::Detail).isEmpty());
        EXPECT_EQ(log.of(BandKind::Detail)[0].text(c.detailItem), c.firstRow);
        EXPECT_EQ(log.of(BandKind::PageFooter)[0].text("QRLabelMainText"), "Main");
        host.close();
    }
    // A command outside the planning set is refused with false.
    EXPECT_FALSE(runPlanningReport("acrptStockCode", *reportTransaction, 1, nullptr));
}

// The estimate asks its question only when the estimate has no miscellaneous line; "Cancel"
// ends the command before the options dialog, "Ok" goes on to the report.
TEST_F(PlanningCommandsTest, EstimateQuestion)
{
    data::Transaction work(*con);
    data::Cursor cursor(work);
    struct Case {
        const char* name;
        int estimate;
        QList<ui::ModalResult> answers;
        int questions;
        LaunchResult result;
    };
    const Case cases[] = {
        {"has a miscellaneous line", 1, {}, 0, LaunchResult::Previewed},
        {"none, Cancel", 2, {ui::mrCancel}, 1, LaunchResult::Cancelled},
        {"none, Ok", 2, {ui::mrYes}, 1, LaunchResult::Previewed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asker.clear();
        for (ui::ModalResult a : c.answers)
            asker.answer(a);
        host.steps.clear();
        host.asker = &asker;
        host.boxesBeforeDialog = -1;
        // Answers are queued before the call; the question is shown only for estimate 2, which has
        // no miscellaneous line.
        EXPECT_EQ(estimateDetailsReport(*reportTransaction, cursor, c.estimate, nullptr), c.result);
        ASSERT_EQ(asker.shown().size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(asker.shown()[0].caption, "No Access");
            EXPECT_TRUE(asker.shown()[0].text.startsWith("There are no miscellaneous, non-production items,\r\n"
                                                         "for example, 'Transport'. Do you wish to contine?"))
                << asker.shown()[0].text.toStdString();
        }
        // The question comes before the options dialog, which Cancel never reaches.
        EXPECT_EQ(host.boxesBeforeDialog, c.result == LaunchResult::Previewed ? c.questions : -1);
        // The cursor handed to the command must be closed again on return, whether it ended
        // Previewed or Cancelled.
        EXPECT_FALSE(cursor.isOpen());
        if (c.result == LaunchResult::Previewed) {
            ASSERT_NE(host.shown, nullptr);
            const report::BandLog log = run(*host.shown);
            EXPECT_EQ(log.of(BandKind::PageHeader)[0].text("QRDBTextJobNo"), c.estimate == 1 ? "ES-1" : "ES-2");
        }
        host.close();
    }
}

// The full stone schedule shows no options dialog, leaves the report transaction alone and
// applies no page range; both reports carry the logo and title lines.
TEST_F(PlanningCommandsTest, FullStoneScheduleSequence)
{
    EXPECT_EQ(fullStoneScheduleReport(*reportTransaction, 1, nullptr), LaunchResult::Previewed);
    // Neither "dialog" nor "transaction" is logged, and the report carries no page range.
    EXPECT_EQ(host.steps, (QStringList{"busy", "normal", "preview 0-0"}));
    ASSERT_NE(host.shown, nullptr);
    auto& full = static_cast<TRptFullStoneSchedule&>(*host.shown);
    EXPECT_TRUE(registry::isOpen("TRptFullStoneSchedule"));
    int reports = 0;
    full.forEachReport([&](report::Report& r) {
        ++reports;
        EXPECT_EQ(r.item("QRLabelSecondText")->text, "Second");
        EXPECT_FALSE(r.item("RptLogo")->image.isNull());
    });
    // The composite holds exactly two reports, each with the host's second title line and the
    // logo.
    EXPECT_EQ(reports, 2);
    run(full);
    // The two reports together generate four pages.
    EXPECT_EQ(pages.pageCount(), 4);
}
