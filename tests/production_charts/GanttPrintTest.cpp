#include "platform/chart/GanttChart.h"
#include "production/charts/GanttContent.h"
#include "production/charts/GanttPrint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <stdexcept>

namespace quarvo::production {
namespace {

// Every part of the printed page at its place; each fractional product is cut, not rounded
// (W x 0.0754 = 248.82 gives 248, H x 0.061 = 155.55 gives 155), and "div" is whole division.
TEST(GanttPrintTest, PageLayoutCutsEveryProduct)
{
    struct Case {
        int W, H;
        QRect logo;
        QPoint mainText, secondText, credit;
        QPolygon foot, head;
        QRect chart;
    } cases[] = {
        {3300, 2550, QRect(146, 2341, 102, 102), {268, 2341}, {268, 2395}, {268, 2459},
         QPolygon({{126, 2341}, {126, 2508}, {3174, 2508}, {3174, 2341}}),
         QPolygon({{126, 171}, {126, 26}, {3174, 26}, {3174, 171}}), QRect(66, 63, 3168 - 66, 2423 - 63)},
        {1000, 700, QRect(44, 643, 31, 31), {81, 643}, {81, 658}, {81, 675},
         QPolygon({{38, 643}, {38, 689}, {962, 689}, {962, 643}}), QPolygon({{38, 47}, {38, 7}, {962, 7}, {962, 47}}),
         QRect(20, 17, 960 - 20, 665 - 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.W);
        const GanttPrintLayout l = ganttPrintLayout(c.W, c.H);
        EXPECT_EQ(l.logo, c.logo);
        EXPECT_EQ(l.mainText, c.mainText);
        EXPECT_EQ(l.secondText, c.secondText);
        EXPECT_EQ(l.credit, c.credit);
        EXPECT_EQ(l.foot, c.foot);
        EXPECT_EQ(l.head, c.head);
        EXPECT_EQ(l.chart, c.chart);
    }
}

class GanttPrintJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const chart::GanttSeries& s : transactionSeries())
            chart_.addSeries(s);
        chart_.setBars({{QDateTime(QDate(2024, 1, 5), QTime()), QDateTime(QDate(2024, 1, 9), QTime()), 0, 0,
                         QStringLiteral("Block 0101 - Purchased, ")}});
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(dir_.filePath(QStringLiteral("chart.pdf")));
        printer_.setPageOrientation(QPageLayout::Portrait);
    }
    QTemporaryDir dir_;
    chart::GanttChart chart_;
    QPrinter printer_{QPrinter::HighResolution};
};

// A print with a readable logo makes a page and leaves the printer's orientation and the cursor
// as they were; a logo that cannot be read fails before the job starts (no page at all) and
// restores them too.
TEST_F(GanttPrintJobTest, PrintsOrFailsBeforeTheJobAndRestoresThePrinter)
{
    const QString logo = dir_.filePath(QStringLiteral("HalvernLogo.bmp"));
    QImage picture(50, 50, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(logo, "BMP"));

    printGantt(chart_, printer_, logo);
    EXPECT_GT(QFileInfo(printer_.outputFileName()).size(), 1000);
    EXPECT_EQ(printer_.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(printer_.docName(), QStringLiteral("Quarvo Schedule Gantt"));

    printer_.setOutputFileName(dir_.filePath(QStringLiteral("second.pdf")));
    EXPECT_THROW(printGantt(chart_, printer_, dir_.filePath(QStringLiteral("missing.bmp"))), std::runtime_error);
    EXPECT_FALSE(QFileInfo::exists(printer_.outputFileName()));
    EXPECT_EQ(printer_.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The schedule chart prints across as many pages as its rows need, every page at the same
// readable row height (a few dozen rows to a landscape page), the last one partly filled.
TEST_F(GanttPrintJobTest, RowsRunOnAcrossReadablePages)
{
    const QString logo = dir_.filePath(QStringLiteral("HalvernLogo.bmp"));
    QImage picture(50, 50, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(logo, "BMP"));
    for (const int rows : {3, 5000}) {
        SCOPED_TRACE(rows);
        QVector<chart::GanttBar> bars;
        for (int r = 0; r < rows; ++r)
            bars.append({QDateTime(QDate(2024, 1, 1).addDays(r % 300), QTime()),
                         QDateTime(QDate(2024, 1, 20).addDays(r % 300), QTime()), r, 0,
                         QStringLiteral("JS-%1").arg(r)});
        chart_.setBars(bars);
        printer_.setOutputFileName(dir_.filePath(QStringLiteral("rows%1.pdf").arg(rows)));
        const int pages = printGantt(chart_, printer_, logo);
        QFile pdf(printer_.outputFileName());
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const qsizetype written = QString::fromLatin1(pdf.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
        EXPECT_EQ(written, pages);
        if (rows == 3) {
            EXPECT_EQ(pages, 1);
            continue;
        }
        // Between 20 and 60 rows to a page.
        EXPECT_GE(pages, rows / 60);
        EXPECT_LE(pages, rows / 20);
    }
}

}  // namespace
}  // namespace quarvo::production
