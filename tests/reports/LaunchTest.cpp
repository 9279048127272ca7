#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportData.h"
#include "platform/ui/Application.h"
#include "platform/ui/Asker.h"
#include "reports/frame/ReportFrame.h"
#include "reports/launch/ReportLauncher.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::reports;

namespace {

// Records every step of the launch sequence and answers from its settings.
class FakeHost : public LaunchHost {
public:
    QStringList steps;
    bool dialogOn = false;
    bool dialogOk = true;
    int first = 0, last = 0;
    QString logo;
    bool failTransaction = false;
    // The preview keeps the report and its window until closeAll().
    std::vector<std::unique_ptr<report::Printable>> shown;
    std::vector<std::unique_ptr<QWidget>> windows;
    std::vector<std::function<void()>> onClose;
    std::vector<std::exception_ptr> errors;

    void setBusyCursor(bool busy) override { steps.append(busy ? "busy" : "normal"); }
    bool useReportDialog() const override { return dialogOn; }
    bool confirmOptions(QWidget*) override
    {
        steps.append("dialog");
        return dialogOk;
    }
    std::unique_ptr<data::Transaction> newReportTransaction(data::Transaction&) override
    {
        steps.append("transaction");
        if (failTransaction)
            throw std::runtime_error("lock conflict");
        return nullptr;
    }
    QString logoFilePath() const override { return logo; }
    QString mainText() const override { return "Main"; }
    QString secondText() const override { return "Second"; }
    QString titlesFont() const override { return "Verdana"; }
    int firstPage() const override { return first; }
    int lastPage() const override { return last; }
    void processEvents() override { steps.append("events"); }
    QWidget* preview(std::unique_ptr<report::Printable> report, QWidget*, std::function<void()> closed) override
    {
        steps.append(QStringLiteral("preview %1-%2").arg(report->firstPage).arg(report->lastPage));
        shown.push_back(std::move(report));
        windows.push_back(std::make_unique<QWidget>());
        onClose.push_back(std::move(closed));
        return windows.back().get();
    }
    void reportError(std::exception_ptr error) override
    {
        steps.append("error");
        errors.push_back(error);
    }
    void closeAll()
    {
        for (auto& c : onClose)
            c();
        onClose.clear();
        windows.clear();
        shown.clear();
    }
};

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        host.logo = dir.filePath("logo.bmp");
        ASSERT_TRUE(picture.save(host.logo));
        setLaunchHost(&host);
    }
    void TearDown() override
    {
        host.closeAll();
        setLaunchHost(nullptr);
    }
    static std::unique_ptr<report::Printable> framed(report::ReportRun& run)
    {
        auto r = std::make_unique<report::Report>(run);
        FrameSpec spec;
        spec.title = "Blocks in Stock Detail";
        spec.heading = "Blocks in Stock";
        spec.number = "18";
        buildFrame(*r, spec);
        r->firstPage = 0;
        return r;
    }
    LaunchResult launch(const QString& cls, const ReportSetup& setup = {}, LaunchOptions options = {})
    {
        return launchReport(cls, transaction, &LaunchTest::framed, setup ? setup : [this](report::Printable&) { host.steps.append("setup"); },
                            options);
    }

    QTemporaryDir dir;
    FakeHost host;
    // Never started: the reports of these tests read no database.
    data::Connection connection;
    data::Transaction transaction{connection};
};

}  // namespace

// The sequence's steps in order for the settings that change it, and the page range that
// a confirmed dialog leaves for later reports.
TEST_F(LaunchTest, StepsFollowTheDialogSettingAndThePageRange)
{
    struct Case {
        const char* name;
        bool dialogOn, dialogOk;
        int first, last;
        LaunchResult result;
        QStringList steps;
    };
    const Case cases[] = {
        {"no dialog, no range", false, true, 0, 0, LaunchResult::Previewed,
         {"busy", "transaction", "setup", "normal", "events", "preview 0-0"}},
        {"no dialog, range from earlier", false, true, 2, 3, LaunchResult::Previewed,
         {"busy", "transaction", "setup", "normal", "events", "preview 2-3"}},
        {"dialog ok", true, true, 0, 4, LaunchResult::Previewed,
         {"busy", "dialog", "transaction", "setup", "normal", "events", "preview 0-4"}},
        {"dialog cancelled", true, false, 0, 0, LaunchResult::Cancelled, {"busy", "dialog", "normal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.steps.clear();
        host.dialogOn = c.dialogOn;
        host.dialogOk = c.dialogOk;
        host.first = c.first;
        host.last = c.last;
        EXPECT_EQ(launch("TRptBlocks"), c.result);
        EXPECT_EQ(host.steps, c.steps);
        host.closeAll();
        EXPECT_FALSE(registry::isOpen("TRptBlocks"));
    }
}

// The frame's logo and title lines are filled from the settings before the command's set-up.
TEST_F(LaunchTest, LogoAndTitleLinesAreFilled)
{
    report::Report* seen = nullptr;
    launch("TRptBlocks", [&](report::Printable& p) { seen = static_cast<report::Report*>(&p); });
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->item("RptLogo")->image.size(), QSize(20, 10));
    EXPECT_TRUE(seen->item("RptLogo")->stretchImage);
    EXPECT_EQ(seen->item("QRLabelMainText")->text, "Main");
    EXPECT_EQ(seen->item("QRLabelSecondText")->text, "Second");
    EXPECT_EQ(seen->item("QRLabelSecondText")->font.family(), "Verdana");
}

// A second request for a report class still previewed neither frees nor reuses it; another
// class opens beside it; once closed, the class can be launched again.
TEST_F(LaunchTest, OnePreviewPerReportClass)
{
    ASSERT_EQ(launch("TRptBlocks"), LaunchResult::Previewed);
    report::Printable* first = host.shown.front().get();
    host.steps.clear();
    EXPECT_EQ(launch("TRptBlocks"), LaunchResult::AlreadyOpen);
    EXPECT_TRUE(host.steps.isEmpty());
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown.front().get(), first);
    EXPECT_EQ(registry::window("TRptBlocks"), host.windows.front().get());
    EXPECT_EQ(launch("TRptOffcuts"), LaunchResult::Previewed);
    EXPECT_EQ(registry::openClasses().size(), 2);
    host.closeAll();
    EXPECT_TRUE(registry::openClasses().isEmpty());
    EXPECT_EQ(launch("TRptBlocks"), LaunchResult::Previewed);
}

// A failure after the dialog (the transaction, a missing logo, the command's set-up) shows no
// report, restores the cursor, reaches the error handler and leaves the class free. So does a
// Cancel in a waiting state of the set-up whose wait met its rows all the same: the report's run
// is cancelled, and a cancelled report is not shown (the handler says nothing of a cancel).
TEST_F(LaunchTest, FailuresFreeTheReportAndReachTheErrorHandler)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        ReportSetup setup;
        QString message;
    };
    const QString missing = dir.filePath("Orlet.bmp");
    const Case cases[] = {
        {"transaction", [&] { host.failTransaction = true; }, {}, "lock conflict"},
        {"missing logo", [&] { host.logo = missing; }, {}, "Cannot load the report logo " + missing},
        {"set-up", [] {}, [](report::Printable&) { throw std::runtime_error("query failed"); }, "query failed"},
        {"cancelled in the set-up", [] {}, [](report::Printable& p) { p.run().cancel(); }, "Operation aborted"},
    };
    const QString goodLogo = host.logo;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.steps.clear();
        host.errors.clear();
        host.failTransaction = false;
        host.logo = goodLogo;
        c.arrange();
        EXPECT_EQ(launch("TRptBlocks", c.setup), LaunchResult::Failed);
        EXPECT_TRUE(host.shown.empty());
        EXPECT_EQ(host.steps.first(), "busy");
        EXPECT_EQ(host.steps.filter("normal").size(), 1);
        EXPECT_EQ(host.steps.last(), "error");
        ASSERT_EQ(host.errors.size(), 1u);
        try {
            std::rethrow_exception(host.errors.front());
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(c.message)) << e.what();
        }
        EXPECT_FALSE(registry::isOpen("TRptBlocks"));
    }
}

// Sheets switch steps off: no dialog even when the setting is on, no transaction, no page
// range, and the logo keeps its size.
TEST_F(LaunchTest, SheetVariantsSkipTheirSteps)
{
    host.dialogOn = true;
    host.first = 2;
    LaunchOptions sheet;
    sheet.optionsDialog = false;
    sheet.reportTransaction = false;
    sheet.stretchLogo = false;
    sheet.pageRange = false;
    report::Report* seen = nullptr;
    launch("TRptSawRequest", [&](report::Printable& p) { seen = static_cast<report::Report*>(&p); }, sheet);
    EXPECT_EQ(host.steps, (QStringList{"busy", "normal", "events", "preview 0-0"}));
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(seen->item("RptLogo")->stretchImage);
}

namespace quarvo::reports {
namespace {

// The program's own error step: an unreadable logo is a setting to mend, told in a plain error
// box naming the file; a failure of the report alone (a statement the server refused, a page that
// cannot be read back) is told in a box of its own that offers nothing but OK, as nothing else
// needs to end; what concerns the whole program (the server gone) and a cancel go to the
// application's handler.
TEST(LaunchHostErrors, EachFailureIsToldByWhatItConcerns)
{
    struct Case {
        const char* name;
        std::exception_ptr error;
        const char* caption;  // the box shown; null: the application's handler has it
        const char* text;
    };
    const Case cases[] = {
        {"logo", std::make_exception_ptr(LogoError("Cannot load the report logo /x/Orlet.bmp: File not found")), "",
         "Cannot load the report logo /x/Orlet.bmp: File not found\r\n"},
        {"server refusal",
         std::make_exception_ptr(data::DbError(
             QStringLiteral("arithmetic exception, numeric overflow, or string truncation\nISC ERROR CODE:335544321"),
             {335544321}, QStringLiteral("22000"))),
         "Report Failed", "The report could not be made. The reason given:\r\narithmetic exception"},
        {"page store", std::make_exception_ptr(std::runtime_error("A page of the report cannot be read back")),
         "Report Failed", "The report could not be made. The reason given:\r\nA page of the report cannot be read back"},
        {"server gone",
         std::make_exception_ptr(data::DbError(QStringLiteral("Unable to complete network request to host\n"
                                                              "ISC ERROR CODE:335544721"),
                                               {335544721}, QStringLiteral("08006"))),
         nullptr, nullptr},
        {"cancelled", std::make_exception_ptr(data::AbortError()), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchHost host;
        ui::ScriptedAsker asker;
        int handled = 0;
        ui::Application::ExceptionHandler previous =
            ui::Application::setExceptionHandler([&](std::exception_ptr) { ++handled; });
        host.reportError(c.error);
        ui::Application::setExceptionHandler(previous);
        if (!c.caption) {
            EXPECT_EQ(handled, 1);
            EXPECT_TRUE(asker.shown().isEmpty());
            continue;
        }
        EXPECT_EQ(handled, 0);
        ASSERT_EQ(asker.shown().size(), 1);
        const ui::Box& box = asker.shown()[0];
        EXPECT_EQ(box.type, ui::BoxType::Error);
        EXPECT_EQ(box.caption, QString::fromLatin1(c.caption));
        EXPECT_TRUE(box.text.startsWith(QString::fromLatin1(c.text))) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(QStringLiteral("exit"), Qt::CaseInsensitive));
        EXPECT_EQ(box.buttons, QList<ui::StdButton>{ui::StdButton::Ok});
    }
}

}  // namespace
}  // namespace quarvo::reports
