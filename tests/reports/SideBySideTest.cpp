#include "support/TestDatabase.h"

#include "core/datamodule/TdmLocalStore.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportPages.h"
#include "platform/ui/Asker.h"
#include "reports/launch/ReportCommands.h"
#include "reports/launch/ReportLauncher.h"
#include "reports/preview/TQRStandardPreview.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::reports;

namespace {

// The program's own launch steps, with a logo of the test's own, no options dialog, and the
// failures kept instead of shown.
class KeptErrors : public LaunchHost {
public:
    explicit KeptErrors(QString logo) : logo_(std::move(logo)) { setLaunchHost(this); }
    ~KeptErrors() override { setLaunchHost(nullptr); }
    bool useReportDialog() const override { return false; }
    QString logoFilePath() const override { return logo_; }
    void reportError(std::exception_ptr error) override
    {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors << QString::fromUtf8(e.what());
        }
    }
    QStringList errors;

private:
    QString logo_;
};

// The demo database on the server with many priced stock codes more, so that the stock-code
// list lays out for a while (its rows arriving meanwhile), and the data module connected to it.
class SideBySideTest : public ::testing::Test {
protected:
    static constexpr int kCodes = 40000;
    void SetUp() override
    {
        if (!test::ServerDatabase::configured())
            GTEST_SKIP() << "QUARVO_TEST_SERVER is not set";
        db = std::make_unique<test::ServerDatabase>(true);
        {
            auto direct = db->connect();
            data::Transaction fill(*direct);
            fill.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                        "INSERT INTO TBLSTOCKCODE (STOCKCODENO, MIMSPRICE) VALUES (900000 + :I, :I); "
                                        "I = I + 1; END END")
                             .arg(kCodes));
            fill.commit();
        }
        store = std::make_unique<core::TdmLocalStore>();
        data::Connection& c = store->IB_Connection1;
        c.setParam(QStringLiteral("SERVER"), test::ServerDatabase::server());
        c.setParam(QStringLiteral("PATH"), db->path());
        c.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
        c.setParam(QStringLiteral("PASSWORD"), test::ServerDatabase::sysdbaPassword());
        c.connect();
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        logo = dir.filePath(QStringLiteral("logo.bmp"));
        ASSERT_TRUE(picture.save(logo));
    }
    void TearDown() override
    {
        for (const QString& cls : registry::openClasses())
            registry::closePreview(cls);
        store.reset();
    }

    // The preview of a report class, or null.
    static TQRStandardPreview* previewOf(const QString& cls)
    {
        return qobject_cast<TQRStandardPreview*>(registry::window(cls));
    }

    std::unique_ptr<test::ServerDatabase> db;
    std::unique_ptr<core::TdmLocalStore> store;
    QTemporaryDir dir;
    QString logo;
    ui::ScriptedAsker asker;
};

}  // namespace

// Blocks in Stock asked for from the menu while the stock-code list still lays out its pages:
// both reports are previewed whole, nothing fails, and both previews close.
TEST_F(SideBySideTest, ASecondReportWhileTheFirstIsLaidOutLeavesBothWhole)
{
    KeptErrors host(logo);
    int pagesAtSecond = -1;
    // The second command comes as a click would, from the event loop the first preview keeps
    // turning while it lays out.
    QTimer click;
    click.setInterval(0);
    QObject::connect(&click, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TQRStandardPreview*>(w);
                pagesAtSecond < 0 && p && p->generating() && p->QRPrinter().pageCount() >= 2) {
                pagesAtSecond = p->QRPrinter().pageCount();
                runReportCommand(QStringLiteral("acnrtpBlocksInStock"), store->IB_TransactionReport, nullptr);
            }
    });
    click.start();
    runReportCommand(QStringLiteral("acrptStockCode"), store->IB_TransactionReport, nullptr);
    click.stop();
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(pagesAtSecond, 2);

    TQRStandardPreview* first = previewOf(QStringLiteral("TRptStockCodes"));
    TQRStandardPreview* second = previewOf(QStringLiteral("TRptBlocks"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->generating());
    EXPECT_FALSE(second->generating());
    EXPECT_GE(second->QRPrinter().pageCount(), 1);
    // Every stock code added is listed once, on pages well past those laid out when the second
    // report came.
    const report::ReportPages& pages = first->QRPrinter();
    EXPECT_GT(pages.pageCount(), pagesAtSecond + 10);
    QSet<int> listed;
    int lines = 0;
    for (int i = 0; i < pages.pageCount(); ++i)
        for (const QString& text : pages.pageText(i).split(QLatin1Char('\n')))
            if (const int code = text.toInt(); code > 900000 && code <= 900000 + kCodes) {
                listed.insert(code);
                ++lines;
            }
    EXPECT_EQ(lines, kCodes);
    EXPECT_EQ(listed.size(), kCodes);

    EXPECT_TRUE(registry::closePreview(QStringLiteral("TRptStockCodes")));
    EXPECT_TRUE(registry::closePreview(QStringLiteral("TRptBlocks")));
    EXPECT_TRUE(registry::openClasses().isEmpty());
}
