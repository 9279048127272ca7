/*
 * Captures pictures of the schedule windows for a visual check: the wizard's pages, the project
 * list, both group charts and the two sketch windows. Each picture is taken by running the
 * external `import` command on the root window into the folder named by `QUARVO_SCREENSHOT_DIR`.
 * The test checks little beyond each capture exiting with status 0, the wizard existing when its
 * timer fires and the sketch import succeeding. The main window is opened by hand and filled to
 * the screen, and each area is opened before its windows are triggered.
 */
#include "ScheduleFixture.h"

#include "platform/dataui/TvornGrid.h"
#include "production/analysis/TfrmProdAnalysis.h"
#include "production/projects/TfrmProjectList.h"
#include "production/schedules/TdlgSchedWiz.h"
#include "production/sketches/TfrmSketch1.h"

#include <QAction>
#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace quarvo::workspace {
namespace {

// Pictures of the schedule windows for a visual check; runs only when QUARVO_SCREENSHOT_DIR
// names a folder (under a real X server, for example Xvfb).
class ScheduleScreenshotTest : public ScheduleFixture {
protected:
    void shoot(const QString& name)
    {
        // The pause gives the windows time to draw before the whole screen is grabbed.
        QTest::qWait(400);
        const QString file = QStringLiteral("%1/%2.png").arg(folder_, name);
        EXPECT_EQ(QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}),
                  0);
    }
    // The folder is read when the fixture is made; if it is empty, the test skips at its start.
    QString folder_ = qEnvironmentVariable("QUARVO_SCREENSHOT_DIR");
};

TEST_F(ScheduleScreenshotTest, WizardListsSketchesAndChart)
{
    if (folder_.isEmpty())
        GTEST_SKIP() << "QUARVO_SCREENSHOT_DIR is not set";
    connect();
    store_->IB_QProject.open();
    store_->IB_QWorkOrders.open();
    core::LastPanel = 3;
    TMain& main = open();
    // The main window is stretched over the screen's available area so the captures show it whole.
    main.setGeometry(QApplication::primaryScreen()->availableGeometry());
    main.show();
    main.openArea(3);

    // The wizard's three pages over the current estimate, then Cancel.
    QTimer::singleShot(100, [this] {
        production::TdlgSchedWiz* wizard = production::dlgSchedWiz;
        ASSERT_NE(wizard, nullptr);
        shoot(QStringLiteral("wizard-1"));
        wizard->BitBtn1->click();
        shoot(QStringLiteral("wizard-2"));
        wizard->BitBtn2->click();
        shoot(QStringLiteral("wizard-3"));
        wizard->CancelBtn->click();
    });
    main.acScheduleWizardExecute();

    main.acnViewProjectListExecute();
    shoot(QStringLiteral("project-list"));
    // The project list is closed so it does not cover the later captures.
    production::frmProjectList->close();

    main.openArea(2);
    ASSERT_TRUE(store_->IB_QProducts.locate({QStringLiteral("PRODIND")}, {4}));
    trigger("SummariseQGrp1");
    trigger("QGrpChart1");
    shoot(QStringLiteral("qgrp-chart"));
    trigger("RGrpChart1");
    shoot(QStringLiteral("rgrp-chart"));
    production::frmProdAnalysis->close();
    trigger("ShowAll1");

    main.openArea(5);
    trigger("Sketch11");
    trigger("Sketch21");
    // A simple sill outline is drawn, saved to a temporary file and imported into sketch 1 so that
    // window has a picture to show.
    QImage sketch(300, 200, QImage::Format_RGB32);
    sketch.fill(Qt::white);
    {
        QPainter p(&sketch);
        p.setPen(QPen(Qt::darkBlue, 3));
        p.drawRect(30, 40, 240, 90);
        p.drawLine(30, 130, 60, 170);
        p.drawLine(270, 130, 240, 170);
        p.drawText(QRect(30, 40, 240, 90), Qt::AlignCenter, QStringLiteral("Sill 1450 x 300 x 150"));
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sill.png"));
    ASSERT_TRUE(sketch.save(file));
    EXPECT_TRUE(production::frmSketch1->importSketch(file));
    // The two sketch windows are moved apart so both appear in the capture.
    production::frmSketch1->move(200, 200);
    production::frmSketch2->move(700, 200);
    shoot(QStringLiteral("sketches"));
}

}  // namespace
}  // namespace quarvo::workspace
