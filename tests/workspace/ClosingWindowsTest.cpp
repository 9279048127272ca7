// The program never goes on without its main window: closing the main window (its close box or
// File > Exit) closes the program's other windows first, and one that refuses to close (a list
// holding an edit the server refuses: another user holds the row) keeps the main window, and so
// the program, open. Before, the main window went and the refusing window stayed: no quit, and
// once it was closed too the program ran on with no window at all.
#include "MainFixture.h"

#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/dataui/TvornGrid.h"
#include "production/sawlogs/TfrmBSawLogItems.h"
#include "reports/launch/ReportLauncher.h"
#include "reports/preview/TQRStandardPreview.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace quarvo::workspace {
namespace {

class ClosingWindowsTest : public MainFixture {
protected:
    // The bridge saw-log window over the main window with a height changed in its first log line,
    // while another attachment holds that line: posting the change is refused by the server (a
    // lock conflict), so the window refuses to close while the change is there.
    QPointer<production::TfrmBSawLogItems> logWithARefusedEdit(std::unique_ptr<data::Connection>& other,
                                                                std::unique_ptr<data::Transaction>& holding)
    {
        TMain& main = shown(5);
        main.action(QStringLiteral("acBridgeWireSawItems"))->trigger();
        QPointer<production::TfrmBSawLogItems> log = production::frmBSawLogItems;
        EXPECT_TRUE(log && log->isVisible());
        if (!log)
            return log;
        data::LiveQuery* lines = log->vornGrid2->query();
        EXPECT_TRUE(lines && lines->rowCount() >= 1);
        if (!lines)
            return log;
        lines->first();
        other = db_.connect();
        holding = std::make_unique<data::Transaction>(*other);
        data::execute(*holding, QStringLiteral("UPDATE TBLBSLIST SET BHT = 29 WHERE BSREQIND = ?"),
                      {lines->value(QStringLiteral("BSREQIND"))});
        lines->setValue(QStringLiteral("BHT"), lines->value(QStringLiteral("BHT")).toDouble() + 1);
        return log;
    }

    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ClosingWindowsTest, AWindowThatRefusesToCloseKeepsTheMainWindowOpen)
{
    struct Case {
        const char* how;
        std::function<void(TMain&)> close;
        QList<ui::ModalResult> answers;  // the main window's own question about unsaved edits
        const char* told;                // what a box says
    };
    const Case cases[] = {
        // Exit saves first: the server's refusal keeps everything as it was.
        {"File > Exit", [](TMain& main) { main.action(QStringLiteral("acFileExit"))->trigger(); }, {},
         "Someone else is editing this record"},
        {"the close box, edits let go", [](TMain& main) { main.close(); }, {ui::mrNo}, "lock conflict"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::unique_ptr<data::Connection> other;
        std::unique_ptr<data::Transaction> holding;
        QPointer<production::TfrmBSawLogItems> log = logWithARefusedEdit(other, holding);
        ASSERT_TRUE(log);
        TMain& main = *window_;
        ui::ScriptedAsker asker(c.answers);
        const auto openLists = [this] {
            return QList<bool>{store_->IB_QJSchedule.isOpen(), store_->IB_QProject.isOpen(), store_->IB_QBlocks.isOpen()};
        };
        const QList<bool> openBefore = openLists();

        c.close(main);
        settle();

        // Both stay, and the user has been told why; the main window still works.
        ASSERT_TRUE(log);
        EXPECT_TRUE(log->isVisible());
        EXPECT_TRUE(main.isVisible());
        const QList<ui::Box> boxes = asker.shown();
        EXPECT_TRUE(std::any_of(boxes.cbegin(), boxes.cend(),
                                [&c](const ui::Box& box) { return box.text.contains(QLatin1String(c.told)); }));
        EXPECT_EQ(openLists(), openBefore);

        // Once the other attachment has let go, the same close closes both.
        holding->rollback();
        asker.clear();
        c.close(main);
        settle();
        EXPECT_TRUE(log.isNull() || !log->isVisible());
        EXPECT_FALSE(main.isVisible());
        window_.reset();
        store_.reset();
    }
}

// Exit chosen while a report is being made, before its preview shows (the program lets events
// through while it reads the report's rows): the main window goes, the preview shows and is laid
// out after it, refusing to close while it is. The program ends once that preview is closed,
// although it was the main window's, which the platform does not count as a window of its own.
TEST_F(ClosingWindowsTest, TheProgramEndsWhenTheWindowLeftAfterTheMainWindowCloses)
{
    core::LogoFilePath = test::sourceDir() + QStringLiteral("/src/app/resources/Orlet.bmp");
    TMain& main = shown(0);
    ui::ScriptedAsker asker;
    QPointer<reports::TQRStandardPreview> preview;
    QObject thisTest;  // the test's timers go with it
    QTimer::singleShot(0, &main, [&main, &preview] {
        QTimer::singleShot(0, &main, [&main] { main.action(QStringLiteral("acFileExit"))->trigger(); });
        main.action(QStringLiteral("acrptStockCode"))->trigger();
        preview = qobject_cast<reports::TQRStandardPreview*>(reports::registry::window(QStringLiteral("TRptStockCodes")));
    });
    // Closed by the user a moment after it was laid out, if it is still there.
    QTimer::singleShot(500, &thisTest, [&preview] {
        if (preview)
            preview->close();

    });
    // A program still running long after that has no window left to end it from.
    QTimer::singleShot(10000, &thisTest, [] { QCoreApplication::exit(99); });

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(preview.isNull() || !preview->isVisible());
}

}  // namespace
}  // namespace quarvo::workspace
