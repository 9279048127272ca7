#include "workspace/MainFixture.h"

#include "production/sawlogs/SawLogWizards.h"
#include "production/sawlogs/TfrmBSawLogItems.h"
#include "production/sawlogs/TfrmSawLogItems.h"
#include "reports/launch/ReportLauncher.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace quarvo::workspace {
namespace {

using SawLogOpenersTest = MainFixture;

// A launch host that previews nothing.
struct NoPreview : reports::LaunchHost {
    NoPreview() { reports::setLaunchHost(this); }
    ~NoPreview() override { reports::setLaunchHost(nullptr); }
    bool useReportDialog() const override { return false; }
    QString logoFilePath() const override { return {}; }
    QWidget* preview(std::unique_ptr<report::Printable>, QWidget*, std::function<void()> closed) override
    {
        ++previews;
        if (closed)
            closed();
        return nullptr;
    }
    void reportError(std::exception_ptr) override { ++errors; }
    int previews = 0, errors = 0;
};

// The entry windows open once each, on the Inventory area, and clear their reference when they
// close.
TEST_F(SawLogOpenersTest, EntryWindowsOpenOnceOnTheInventory)
{
    TMain& main = shown(core::waAdministration);
    main.action(QStringLiteral("acGangWireSawItems"))->trigger();
    production::TfrmSawLogItems* gang = production::frmSawLogItems;
    ASSERT_NE(gang, nullptr);
    EXPECT_EQ(main.shownArea(), int(core::waInventory));
    EXPECT_TRUE(gang->isVisible());
    EXPECT_EQ(gang->windowTitle(), QStringLiteral("Gang/Wire Saw Logs"));
    main.action(QStringLiteral("acGangWireSawItems"))->trigger();
    EXPECT_EQ(production::frmSawLogItems, gang);

    main.action(QStringLiteral("acBridgeWireSawItems"))->trigger();
    ASSERT_NE(production::frmBSawLogItems, nullptr);
    EXPECT_EQ(production::frmBSawLogItems->windowTitle(), QStringLiteral("Bridge/Wire Saw Logs"));

    gang->close();
    production::frmBSawLogItems->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(production::frmSawLogItems, nullptr);
    EXPECT_EQ(production::frmBSawLogItems, nullptr);
}

// "New Gang/Wire Saw Log" shows the wizard for the current block with the reason it cannot
// open a log; OK on a block in stock opens the log and "Save Edits" makes it permanent.
TEST_F(SawLogOpenersTest, GangWizardFromTheMainWindow)
{
    TMain& main = shown(core::waInventory);
    NoPreview host;
    core::TdmLocalStore& dm = *store_;
    struct Case {
        const char* blockNo;
        QString reason;
    } cases[] = {{"0101", QStringLiteral("Block is Complete")},
                 {"0121", QStringLiteral("Block already selected")},
                 {"0122", QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockNo);
        ASSERT_TRUE(dm.IB_QBlocks.locate({QStringLiteral("BLOCKNO")}, {QString::fromLatin1(c.blockNo)}));
        QString shownReason;
        bool okEnabled = false;
        QTimer::singleShot(0, [&] {
            production::TdlgGWSawLogWiz* wizard = production::dlgGWSawLogWiz;
            ASSERT_NE(wizard, nullptr);
            shownReason = wizard->stConversionText->isVisibleTo(wizard) ? wizard->stConversionText->text() : QString();
            okEnabled = wizard->OKBtn->isEnabled();
            (okEnabled ? wizard->OKBtn : wizard->CancelBtn)->click();
        });
        main.action(QStringLiteral("acGangWireSawLog"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shownReason, c.reason);
        EXPECT_EQ(okEnabled, c.reason.isEmpty());
        EXPECT_EQ(production::dlgGWSawLogWiz, nullptr);
    }
    EXPECT_EQ(committed(QStringLiteral("SELECT LOGACTIVE FROM TBLBLOCK WHERE BLOCKNO='0122'")).toInt(), -1);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK T JOIN TBLBLOCK B ON "
                                       "B.BLOCKIND=T.LINKTOBLOCK WHERE B.BLOCKNO='0122' AND T.TRANTYPE=3"))
                  .toInt(),
              1);
    // Its logo could not be read: the failure went to the error handler, the log stayed open.
    EXPECT_EQ(host.errors, 1);
}

}  // namespace
}  // namespace quarvo::workspace
