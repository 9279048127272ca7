#include "support/TestDatabase.h"

#include "platform/data/Connection.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportQuery.h"
#include "platform/ui/Asker.h"
#include "reports/launch/ReportLauncher.h"
#include "reports/preview/TQRStandardPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::reports;

namespace {

constexpr int kRows = 20000;

// The program's launch steps without the options dialog; failures are told as the program tells them.
class NoDialog : public LaunchHost {
public:
    NoDialog() { setLaunchHost(this); }
    ~NoDialog() override { setLaunchHost(nullptr); }
    bool useReportDialog() const override { return false; }
};

// RQ's rows, 8 to a page; the statement fails at the row whose ID is :BAD (0: none).
struct RowsReport : report::Report {
    explicit RowsReport(report::ReportRun& run) : Report(run), q(QStringLiteral("IBOQuery1"), run)
    {
        pageSize = QPageSize(QSizeF(100, 100), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        margins = QMarginsF(0, 0, 0, 0);
        detail.height = 10;
        detail.field(QStringLiteral("NAME"), QRectF(0, 0, 50, 10));
        pageFooter.height = 20;
        q.setSql(QStringLiteral("SELECT NAME, 100 / (ID - CAST(:BAD AS INTEGER)) AS RATIO FROM RQ ORDER BY ID"));
        data = &q;
    }
    report::ReportQuery q;
};

class PreviewRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = db.connect();
        test::addNamedRows(*con, QStringLiteral("RQ"), kRows);
        model = std::make_unique<data::Transaction>(*con, data::Isolation::ReadCommitted, true);
    }
    void TearDown() override
    {
        for (const QString& cls : registry::openClasses())
            registry::closePreview(cls);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    LaunchResult launch(int badRow)
    {
        LaunchOptions options;
        options.frame = false;
        return launchReport(
            QStringLiteral("RowsReport"), *model,
            [](report::ReportRun& run) { return std::make_unique<RowsReport>(run); },
            [badRow](report::Printable& p) {
                auto& r = static_cast<RowsReport&>(p);
                r.q.setParam(QStringLiteral("BAD"), badRow);
                r.q.open();
            },
            options);
    }
    // The report's preview windows still there once closed ones are gone.
    static int previews()
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            count += qobject_cast<TQRStandardPreview*>(w) != nullptr;
        return count;
    }
    // Runs `act` on the preview from the event loop it turns while its report is laid out, once
    // `pages` pages exist.
    static void whileLaidOut(QTimer& timer, int pages, std::function<void(TQRStandardPreview&)> act)
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&timer, pages, act = std::move(act)] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<TQRStandardPreview*>(w);
                    p && p->generating() && p->QRPrinter().pageCount() >= pages) {
                    timer.stop();
                    act(*p);
                    return;
                }
        });
        timer.start();
    }

    test::TempDatabase db;
    std::unique_ptr<data::Connection> con;
    std::unique_ptr<data::Transaction> model;
    NoDialog host;
    ui::ScriptedAsker asker;
};

}  // namespace

// A report that fails part way closes its preview and says why in a box that offers nothing but
// OK (nothing else needs to end); the same report can then be launched again.
TEST_F(PreviewRunTest, AReportFailingPartWayClosesItsPreviewAndCanRunAgain)
{
    EXPECT_EQ(launch(kRows / 2), LaunchResult::Failed);
    EXPECT_EQ(previews(), 0);
    EXPECT_FALSE(registry::isOpen(QStringLiteral("RowsReport")));
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Report Failed"));
    EXPECT_TRUE(asker.shown()[0].text.contains(QStringLiteral("ISC ERROR CODE:335544778"))) << asker.shown()[0].text.toStdString();
    EXPECT_EQ(asker.shown()[0].buttons, QList<ui::StdButton>{ui::StdButton::Ok});

    EXPECT_EQ(launch(0), LaunchResult::Previewed);
    auto* preview = qobject_cast<TQRStandardPreview*>(registry::window(QStringLiteral("RowsReport")));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->QRPrinter().pageCount(), kRows / 8);
    EXPECT_TRUE(registry::closePreview(QStringLiteral("RowsReport")));
    EXPECT_EQ(previews(), 0);
}

// Closing the preview (its close box, Escape) while the report is laid out ends the report as
// Cancel does, and the window goes as soon as the layout has stopped; Cancel keeps the window with
// the pages made so far, and Close then closes it. Either way the report can be launched again.
TEST_F(PreviewRunTest, ClosingOrCancellingWhileLaidOutEndsTheReport)
{
    struct Case {
        const char* name;
        std::function<void(TQRStandardPreview&)> act;
        bool windowStays;
    };
    const Case cases[] = {
        {"close", [](TQRStandardPreview& p) { p.close(); }, false},
        {"escape",
         [](TQRStandardPreview& p) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&p, &escape);
         },
         false},
        {"cancel", [](TQRStandardPreview& p) { p.CancelButtonClick(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTimer timer;
        whileLaidOut(timer, 2, c.act);
        EXPECT_EQ(launch(0), LaunchResult::Previewed);
        EXPECT_TRUE(asker.shown().isEmpty());
        EXPECT_EQ(previews(), c.windowStays ? 1 : 0);
        EXPECT_EQ(registry::isOpen(QStringLiteral("RowsReport")), c.windowStays);
        if (c.windowStays) {
            auto* preview = qobject_cast<TQRStandardPreview*>(registry::window(QStringLiteral("RowsReport")));
            ASSERT_NE(preview, nullptr);
            EXPECT_FALSE(preview->generating());
            EXPECT_GE(preview->QRPrinter().pageCount(), 2);
            EXPECT_LT(preview->QRPrinter().pageCount(), kRows / 8);
            EXPECT_TRUE(registry::closePreview(QStringLiteral("RowsReport")));
        }
    }
    EXPECT_EQ(launch(0), LaunchResult::Previewed);
    auto* preview = qobject_cast<TQRStandardPreview*>(registry::window(QStringLiteral("RowsReport")));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->QRPrinter().pageCount(), kRows / 8);
}
