#include "MainFixture.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QtTest/QTest>

namespace quarvo::workspace {
namespace {

// Pictures of every work area for a visual check; runs only when QUARVO_SCREENSHOT_DIR names
// a folder (under a real X server, for example Xvfb).
class ScreenshotTest : public MainFixture {};

TEST_F(ScreenshotTest, EveryWorkArea)
{
    const QString folder = qEnvironmentVariable("QUARVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "QUARVO_SCREENSHOT_DIR is not set";
    connect();
    // The projects are open from the start of the program.
    store_->IB_QProject.open();
    store_->IB_QWorkOrders.open();
    TMain& main = open();
    main.setGeometry(QApplication::primaryScreen()->availableGeometry());
    main.show();
    for (int area = 0; area < 6; ++area) {
        main.openArea(area);
        QTest::qWait(400);
        const QString file = QStringLiteral("%1/area-%2.png").arg(folder).arg(area);
        EXPECT_EQ(QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}), 0);
    }
}

}  // namespace
}  // namespace quarvo::workspace
