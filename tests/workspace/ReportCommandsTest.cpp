#include "MainFixture.h"

#include "reports/launch/ReportCommands.h"
#include "reports/preview/TQRStandardPreview.h"

#include <QAction>

namespace quarvo::workspace {
namespace {

class ReportCommandsTest : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        core::LogoFilePath = test::sourceDir() + QStringLiteral("/src/app/resources/Orlet.bmp");
    }
    void TearDown() override
    {
        for (const QString& cls : reports::registry::openClasses())
            delete reports::registry::window(cls);
        MainFixture::TearDown();
    }
};

// "Blocks in Stock" previews its report with the logo and title lines; a second request while
// it is open brings that preview forward and builds nothing; after closing it runs again.
TEST_F(ReportCommandsTest, BlocksInStockPreviewsOnce)
{
    connect();
    TMain& main = open();
    main.action(QStringLiteral("acnrtpBlocksInStock"))->trigger();
    auto* preview = qobject_cast<reports::TQRStandardPreview*>(reports::registry::window(QStringLiteral("TRptBlocks")));
    ASSERT_NE(preview, nullptr);
    const report::ReportPages& pages = preview->QRPrinter();
    ASSERT_GT(pages.pageCount(), 0);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Report Preview : Blocks in Stock Detail"));
    const QString text = pages.pageText(0);
    for (const char* expected : {"Blocks in Stock", "Crestmoor", "Dunvale", "Page: 1", "Printed on: "})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
    main.action(QStringLiteral("acnrtpBlocksInStock"))->trigger();
    EXPECT_EQ(reports::registry::window(QStringLiteral("TRptBlocks")), preview);
    EXPECT_EQ(main.findChildren<reports::TQRStandardPreview*>().size(), 1);
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(reports::registry::isOpen(QStringLiteral("TRptBlocks")));
}

// A logo that is not there stops the report with an error naming the file; "Add Stone Batch"
// without the purchased-stone window only says where it can be used.
TEST_F(ReportCommandsTest, MissingLogoAndStoneBatchRefusal)
{
    connect();
    TMain& main = open();
    ui::ScriptedAsker asker;
    core::LogoFilePath = QStringLiteral("/nowhere/Orlet.bmp");
    main.action(QStringLiteral("acnrptOffcuts"))->trigger();
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_TRUE(asker.shown().first().text.contains(QStringLiteral("/nowhere/Orlet.bmp")));
    EXPECT_FALSE(reports::registry::isOpen(QStringLiteral("TRptOffcuts")));

    const bool transactionBefore = store_->IB_TransactionReport.active();
    main.action(QStringLiteral("acnrptAddStoneBatch"))->trigger();
    ASSERT_EQ(asker.shown().size(), 2);
    EXPECT_EQ(asker.shown().last().text, QStringLiteral("This report can only be viewed from the Add Purchased Stone Dialog"));
    EXPECT_EQ(store_->IB_TransactionReport.active(), transactionBefore);
    EXPECT_TRUE(reports::registry::openClasses().isEmpty());
}

// Every report command is enabled; the three audit hints read as given.
TEST_F(ReportCommandsTest, CommandsAndHints)
{
    connect();
    TMain& main = open();
    for (const char* name : {"acnrptBlankBSLog", "acnrptAuditImport"})
        EXPECT_TRUE(main.action(QString::fromLatin1(name))->isEnabled()) << name;
    for (const QString& name : reports::builtReportCommands())
        EXPECT_TRUE(main.action(name)->isEnabled()) << name.toStdString();
    EXPECT_FALSE(main.action(QStringLiteral("acnrptFullSchedule"))->isVisible());
    QAction* outstanding = main.action(QStringLiteral("acnrptAuditOutstanding"));
    EXPECT_EQ(outstanding->toolTip(), QStringLiteral("Outsanding Inventory"));
    EXPECT_EQ(outstanding->statusTip(), QStringLiteral("Blocks not scanned in last audit"));
    EXPECT_EQ(main.action(QStringLiteral("acnrptAuditedAnomolies"))->text(), QStringLiteral("Audit Anomolies"));
}

// Pictures of every stock report's preview for a visual check; runs only when
// QUARVO_SCREENSHOT_DIR names a folder.
TEST_F(ReportCommandsTest, PreviewPictures)
{
    const QString folder = qEnvironmentVariable("QUARVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "QUARVO_SCREENSHOT_DIR is not set";
    connect();
    TMain& main = open();
    ui::ScriptedAsker asker;  // "Add Stone Batch" refuses without its window
    for (const QString& name : reports::builtReportCommands()) {
        main.action(name)->trigger();
        for (const QString& cls : reports::registry::openClasses()) {
            QWidget* preview = reports::registry::window(cls);
            preview->resize(1200, 900);
            QTest::qWait(200);
            EXPECT_TRUE(preview->grab().save(QStringLiteral("%1/%2.png").arg(folder, name)));
            delete preview;
        }
    }
}

}  // namespace
}  // namespace quarvo::workspace
