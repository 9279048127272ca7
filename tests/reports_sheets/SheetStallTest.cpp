#include "support/ScriptedWait.h"
#include "support/TcpRelay.h"
#include "support/TestDatabase.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/ServerCall.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportPages.h"
#include "reports/launch/ReportLauncher.h"
#include "reports/sheets/MovementSheets.h"
#include "reports/stock/StockReports.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace quarvo::reports {
namespace {

// The launch steps of the program with a logo of the test's own and no options dialog; the
// reports previewed are kept (not laid out) and the failures noted instead of told.
class KeepingHost : public LaunchHost {
public:
    explicit KeepingHost(QString logo) : logo_(std::move(logo)) { setLaunchHost(this); }
    ~KeepingHost() override { setLaunchHost(nullptr); }
    bool useReportDialog() const override { return false; }
    QString logoFilePath() const override { return logo_; }
    QWidget* preview(std::unique_ptr<report::Printable> report, QWidget*, std::function<void()> closed) override
    {
        if (onPreview)
            onPreview();
        kept.push_back(std::move(report));
        if (closed)
            closed();
        return nullptr;
    }
    void reportError(std::exception_ptr error) override { errors.push_back(error); }

    std::function<void()> onPreview;
    std::vector<std::unique_ptr<report::Printable>> kept;
    std::vector<std::exception_ptr> errors;

private:
    QString logo_;
};

// The program's waiting state as a user meets it while a sheet's rows do not come: when it shows,
// the link has stopped moving as well; the user presses Cancel, and a moment later the link moves
// again and the row is let go (`release`).
class StallWhenShown : public test::ScriptedWait {
public:
    StallWhenShown(test::TcpRelay& relay, std::function<void()> release)
        : ScriptedWait(true), relay_(relay), release_(std::move(release))
    {
    }
    ~StallWhenShown() override
    {
        if (resume_.joinable())
            resume_.join();
    }
    void waitForServer(data::ServerWait& wait) override
    {
        if (!resume_.joinable()) {
            relay_.stall();
            clock.start();
            resume_ = std::thread([this] {
                QThread::msleep(300);
                release_();
                relay_.resume();
            });
        }
        ScriptedWait::waitForServer(wait);
    }
    // Runs from the first showing on.
    QElapsedTimer clock;

private:
    test::TcpRelay& relay_;
    std::function<void()> release_;
    std::thread resume_;
};

struct StallCase {
    const char* name;
    const char* hold;  // the statement whose uncommitted change holds the sheet's first row
    LaunchResult (*print)(data::Transaction&);
    const QString& reportClass;
};

}  // namespace

// A sheet whose rows do not come while its queries open (the link stalls, the server holds the
// row) shows the program's waiting state after the patience, as every wait for the server does;
// its Cancel ends that sheet's launch at once, told by nothing, while a report previewed before
// it, on the same link, stays whole. Once the link moves again the sheet prints as ever.
TEST(SheetStall, CancelInTheWaitingStateWhileASheetsQueriesOpenEndsThatSheetAlone)
{
    QUARVO_REQUIRE_SERVER();
    const StallCase cases[] = {
        {"picking slip", "UPDATE TBLBLOCKPSR SET LINKTOBLOCK = LINKTOBLOCK WHERE LINKTOBPSRHEAD = 2",
         [](data::Transaction& t) { return printPickingSlip(t, 2); }, kPickSlipClass},
        {"saw request", "UPDATE TBLGSREQUEST SET JOBNAME = JOBNAME WHERE GSREQIND = 1",
         [](data::Transaction& t) { return printSawRequestForm(t, 1); }, kSawRequestClass},
    };
    test::ServerDatabase db(true);
    QTemporaryDir dir;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString logo = dir.filePath(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(picture.save(logo));

    for (const StallCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TcpRelay relay(test::testServerPort());
        auto con = db.connect();
        con->disconnect();
        con->setParam(QStringLiteral("SERVER"), QStringLiteral("127.0.0.1/%1").arg(relay.port()));
        con->connect();
        // As the program's sheets read: in the window's transaction, here one that waits for a
        // row another user is changing.
        data::Transaction t(*con, data::Isolation::ReadCommitted, true, true);
        t.setRecordVersion(false);
        KeepingHost host(logo);

        // A report previewed first, its rows read, on the same link.
        ASSERT_EQ(launchReport(
                      QStringLiteral("TRptStockCodes"), t,
                      [](report::ReportRun& run) {
                          auto r = std::make_unique<TRptStockCodes>(run);
                          r->IBOQuery2.open();
                          return r;
                      },
                      {}),
                  LaunchResult::Previewed);
        ASSERT_EQ(host.kept.size(), 1U);

        // Another user changes the sheet's first row: the server holds the sheet's fetch there.
        auto holder = db.connect();
        data::Transaction holding(*holder);
        holding.execute(QString::fromLatin1(c.hold));
        LaunchResult result = LaunchResult::Previewed;
        qint64 sinceShown = -1;
        int shown = 0;
        qint64 shownAfter = 0;
        {
            StallWhenShown handler(relay, [&holding] { holding.rollback(); });
            data::setServerWaitHandler(&handler, 300);
            result = c.print(t);
            sinceShown = handler.clock.isValid() ? handler.clock.elapsed() : -1;
            shown = handler.shown;
            shownAfter = handler.shownAfter;
        }
        data::setServerWaitHandler(nullptr);

        EXPECT_GE(shown, 1);
        EXPECT_GE(shownAfter, 250);
        // Ended at once by the Cancel; what the sheet still waits for ends as the link moves again.
        EXPECT_GE(sinceShown, 0);
        EXPECT_LT(sinceShown, 5000);
        EXPECT_EQ(result, LaunchResult::Failed);
        EXPECT_EQ(host.kept.size(), 1U);
        EXPECT_FALSE(registry::isOpen(c.reportClass));
        ASSERT_EQ(host.errors.size(), 1U);
        EXPECT_THROW(std::rethrow_exception(host.errors.front()), data::AbortError);  // told by nothing

        // The report previewed before is untouched: it is laid out whole.
        report::ReportPages pages;
        EXPECT_TRUE(host.kept.front()->generate(pages));
        EXPECT_GE(pages.pageCount(), 1);
        EXPECT_FALSE(host.kept.front()->run().cancelled());
        // The link and the sheet work as ever.
        EXPECT_EQ(c.print(t), LaunchResult::Previewed);
        ASSERT_EQ(host.kept.size(), 2U);
        EXPECT_TRUE(host.kept.back()->generate(pages));
        EXPECT_EQ(pages.pageCount(), 1);
        EXPECT_EQ(host.errors.size(), 1U);
        host.kept.clear();
        t.commit();
    }
}

// A picking slip of many blocks is previewed while its rows still arrive, and the link stalls.
// Closing the preview ends the report's run, and with it the fetch of the query its set-up
// opened, cut short, before the report goes (through the program's waiting state, where the
// link moves again, when the fetch is held up by the link).
TEST(SheetStall, ClosingASheetsPreviewEndsTheFetchOfTheQueryItsSetUpOpened)
{
    QUARVO_REQUIRE_SERVER();
    const int lines = 40000;
    test::ServerDatabase db(true);
    {
        auto direct = db.connect();
        data::Transaction fill(*direct);
        fill.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                    "INSERT INTO TBLBLOCKPSR (LINKTOBPSRHEAD, LINKTOBLOCK, LINKTOWO) VALUES (2, 28, 3); "
                                    "I = I + 1; END END")
                         .arg(lines));
        fill.commit();
    }
    QTemporaryDir dir;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString logo = dir.filePath(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(picture.save(logo));
    test::TcpRelay relay(test::testServerPort());
    auto con = db.connect();
    con->disconnect();
    con->setParam(QStringLiteral("SERVER"), QStringLiteral("127.0.0.1/%1").arg(relay.port()));
    con->connect();
    data::Transaction t(*con, data::Isolation::ReadCommitted, true);
    KeepingHost host(logo);
    host.onPreview = [&relay] { relay.stall(); };

    ASSERT_EQ(printPickingSlip(t, 2), LaunchResult::Previewed);
    ASSERT_EQ(host.kept.size(), 1U);
    auto& sheet = static_cast<PickSlipSheet&>(*host.kept.front());
    EXPECT_EQ(sheet.IBOQSchedule.rowCountIfKnown(), -1);  // rows still to come

    // The link moves again if the waiting state shows.
    struct Resume : test::ScriptedWait {
        explicit Resume(test::TcpRelay& relay) : ScriptedWait(false), relay_(relay) {}
        void waitForServer(data::ServerWait& wait) override
        {
            relay_.resume();
            ScriptedWait::waitForServer(wait);
        }
        test::TcpRelay& relay_;
    } resume(relay);
    data::setServerWaitHandler(&resume, 300);
    sheet.run().end();  // as closing the preview does
    data::setServerWaitHandler(nullptr);
    relay.resume();
    const int fetched = sheet.IBOQSchedule.rowCountIfKnown();  // its fetch has ended, cut short
    EXPECT_GE(fetched, 1);
    EXPECT_LT(fetched, lines + 2);
    host.kept.clear();
    EXPECT_TRUE(con->connected());
    EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT COUNT(*) FROM TBLBLOCKPSR WHERE LINKTOBPSRHEAD = 2")).toInt(),
              lines + 2);
}

}  // namespace quarvo::reports
