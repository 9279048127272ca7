#include "ChartsFixture.h"

#include "platform/chart/GanttChart.h"
#include "production/charts/GanttContent.h"
#include "production/charts/TfrmSchedGantt.h"
#include "production/charts/TfrmTransGantt.h"

#include "platform/ui/Asker.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPrinter>

namespace quarvo::production {
namespace {

class ChartWindowsTest : public ChartsFixture {
protected:
    // The bars the chart should show for a block, worked out from the database's own rows.
    QVector<chart::GanttBar> expectedBars(int blockInd)
    {
        QVector<TransactionRow> rows;
        for (const QVariantList& r : committedRows(
                 QStringLiteral("SELECT TRANDATE, TLEVEL, TLEVELNAME, TRANDESC, COMMENT FROM SELECTTRANSACTIONS(?)"),
                 {blockInd}))
            rows.append({r[0].toDateTime(), r[1].toInt(), r[2].toString(), r[3].toString(), r[4].toString()});
        return transactionContent(rows).bars;
    }
    static void expectSameBars(const QVector<chart::GanttBar>& shown, const QVector<chart::GanttBar>& expected)
    {
        ASSERT_EQ(shown.size(), expected.size());
        for (int i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shown[i].row, expected[i].row);
            EXPECT_EQ(shown[i].series, expected[i].series);
            EXPECT_EQ(shown[i].start, expected[i].start);
            EXPECT_EQ(shown[i].label, expected[i].label);
        }
    }
};

// "Transactions" draws the current block's history; a second command brings the same window
// back and rebuilds its bars; moving to another block redraws the open chart at once, and once
// the window is closed nothing is redrawn.
TEST_F(ChartWindowsTest, TransactionChartFollowsTheCommandAndTheBlock)
{
    workspace::TMain& main = shown(0);
    data::LiveQuery& blocks = store_->IB_QBlocks;
    ASSERT_TRUE(blocks.isOpen());
    ASSERT_TRUE(blocks.locate({QStringLiteral("BLOCKNO")}, {QStringLiteral("0102")}));
    main.action(QStringLiteral("acGntTransactions"))->trigger();
    TfrmTransGantt* window = frmTransGantt;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Transaction Gantt"));
    EXPECT_EQ(window->DBChartTransGannt->footLines(), QStringList{QStringLiteral("Blocks/Slabs/Items....")});
    const int block2 = blocks.value(QStringLiteral("BLOCKIND")).toInt();
    const QVector<chart::GanttBar> expected2 = expectedBars(block2);
    ASSERT_EQ(expected2.size(), 14);
    expectSameBars(window->DBChartTransGannt->bars(), expected2);
    const QDateTime first = committedRows(QStringLiteral("SELECT FIRST 1 TRANDATE FROM SELECTTRANSACTIONS(?)"),
                                          {block2})[0][0].toDateTime();
    EXPECT_EQ(window->DBChartTransGannt->axisMinimum(), first.addDays(-60));

    // Second command: same window, bars rebuilt.
    window->DBChartTransGannt->clearBars();
    main.action(QStringLiteral("acGntTransactions"))->trigger();
    EXPECT_EQ(frmTransGantt, window);
    expectSameBars(window->DBChartTransGannt->bars(), expected2);

    // Another block: the chart's query runs again and the chart shows the new block.
    ASSERT_TRUE(blocks.locate({QStringLiteral("BLOCKNO")}, {QStringLiteral("0109")}));
    expectSameBars(window->DBChartTransGannt->bars(), expectedBars(blocks.value(QStringLiteral("BLOCKIND")).toInt()));
    EXPECT_EQ(window->DBChartTransGannt->bars().size(), 6);

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmTransGantt, nullptr);
    EXPECT_FALSE(store_->IB_QTransactionGantt.isOpen());
    ASSERT_TRUE(blocks.locate({QStringLiteral("BLOCKNO")}, {QStringLiteral("0101")}));
    EXPECT_FALSE(store_->IB_QTransactionGantt.isOpen());
}

// "Schedules" draws every active schedule with a planned start, in schedule number order, over
// the bounds of their dates; inactive schedules and those without a start are left out of both.
TEST_F(ChartWindowsTest, ScheduleChartShowsActiveSchedulesWithAStart)
{
    execute(QStringLiteral("UPDATE TBLJOBSCHEDULE SET JOBSCHEDULEACTIVE='N' WHERE JSNO='JS-098'"));
    execute(QStringLiteral("UPDATE TBLJOBSCHEDULE SET JSSCHEDCOMPDATE=NULL WHERE JSNO='JS-102'"));
    workspace::TMain& main = shown(5);
    main.action(QStringLiteral("acGntSchedules"))->trigger();
    TfrmSchedGantt* window = frmSchedGantt;
    ASSERT_NE(window, nullptr);
    const chart::GanttChart& chart = *window->DBChartTransGannt;
    EXPECT_EQ(chart.footLines(), QStringList{QStringLiteral("Active Schedules")});
    const QList<QVariantList> rows = committedRows(
        QStringLiteral("SELECT JSTITLE, JSSCHEDDATE, JSSCHEDCOMPDATE FROM TBLJOBSCHEDULE WHERE JOBSCHEDULEACTIVE='Y' "
                       "AND JSSCHEDDATE IS NOT NULL ORDER BY JSNO"));
    ASSERT_EQ(rows.size(), 2);
    ASSERT_EQ(chart.bars().size(), 2);
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chart.bars()[i].label, rows[i][0].toString());
        EXPECT_EQ(chart.bars()[i].start.date(), rows[i][1].toDate());
    }
    // JS-101 runs to its completion; JS-102 has none and has no length.
    EXPECT_EQ(chart.bars()[0].end.date(), rows[0][2].toDate());
    EXPECT_EQ(chart.bars()[1].end, chart.bars()[1].start);
    // Bounds: earliest start of the two less 3 days, the only completion plus 3 days.
    EXPECT_EQ(chart.axisMinimum().date(), rows[0][1].toDate().addDays(-3));
    EXPECT_EQ(chart.axisMaximum().date(), rows[0][2].toDate().addDays(3));

    // A second command brings the same window back; "Refresh" re-reads the bounds only.
    execute(QStringLiteral("UPDATE TBLJOBSCHEDULE SET JSSCHEDCOMPDATE=DATE '2028-01-01' WHERE JSNO='JS-102'"));
    main.action(QStringLiteral("acGntSchedules"))->trigger();
    EXPECT_EQ(frmSchedGantt, window);
    EXPECT_EQ(chart.axisMaximum().date(), QDate(2028, 1, 4));
    EXPECT_EQ(chart.bars()[1].end, chart.bars()[1].start);
}

// "Print" of either chart on a machine without a printer ends in a plain message that says so;
// nothing reaches the application's error handler (whose box offers to end the program).
TEST_F(ChartWindowsTest, PrintingWithoutAPrinterIsAPlainMessage)
{
    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    ASSERT_TRUE(logo.save(session_.filePath(QStringLiteral("HalvernLogo.bmp")), "BMP"));
    core::ProgramDir = session_.path() + QLatin1Char('/');
    workspace::TMain& main = shown(0);
    for (const char* command : {"acGntTransactions", "acGntSchedules"}) {
        SCOPED_TRACE(command);
        main.action(QLatin1String(command))->trigger();
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(QStringLiteral("no printer of this name"));
        ui::ScriptedAsker asker;
        if (QByteArray(command) == "acGntTransactions")
            EXPECT_NO_THROW(frmTransGantt->print(printer));
        else
            EXPECT_NO_THROW(frmSchedGantt->print(printer));
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Plain);
        EXPECT_TRUE(asker.shown()[0].text.contains(QStringLiteral("No printer is available")))
            << asker.shown()[0].text.toStdString();
    }
}

}  // namespace
}  // namespace quarvo::production
