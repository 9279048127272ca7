#include "MainFixture.h"

#include "core/failures/AppException.h"
#include "platform/ui/Application.h"

#include <QLabel>
#include <QStatusBar>
#include <QtTest/QTest>

#include <stdexcept>

namespace quarvo::workspace {
namespace {

class StatusBarTest : public MainFixture {
protected:
    void TearDown() override
    {
        ui::Application::setExceptionHandler(std::move(previous_));
        MainFixture::TearDown();
    }
    ui::Application::ExceptionHandler previous_;
};

// The failure handler, installed as at start, writes into the window's first panel; the
// connection test writes the second.
TEST_F(StatusBarTest, FailuresAndTheConnectionTestWriteTheirPanels)
{
    connect();
    TMain& main = open();
    core::FailureEffects effects;
    effects.connection = &store_->IB_Connection1;
    previous_ = ui::Application::setExceptionHandler(nullptr);
    core::installAppException(effects);
    ui::ScriptedAsker asker;

    ui::Application::handleException(std::make_exception_ptr(std::runtime_error("dataset is busy fetching data")));
    EXPECT_EQ(main.statusPanelText(0), QStringLiteral("Busy fetching records...."));
    EXPECT_TRUE(asker.shown().isEmpty());

    main.setStatusPanel(1, QStringLiteral("*"));
    EXPECT_EQ(main.statusPanelText(1), QStringLiteral("*"));
    EXPECT_EQ(main.statusPanelText(0), QStringLiteral("Busy fetching records...."));
}

// The connection test's mark names the server: it is shown whole, not cut to its last letters.
TEST_F(StatusBarTest, TheServerMarkIsShownWhole)
{
    connect();
    TMain& main = open();
    main.show();
    const QString mark = QStringLiteral("D:db-server.example");
    main.setStatusPanel(1, mark);
    QTest::qWait(20);
    QLabel* panel = nullptr;
    for (QLabel* label : main.statusBar()->findChildren<QLabel*>())
        if (label->text() == mark)
            panel = label;
    ASSERT_NE(panel, nullptr);
    EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(mark));
}

}  // namespace
}  // namespace quarvo::workspace
