#include "platform/chart/GanttChart.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QScrollBar>

namespace quarvo::chart {
namespace {

const QDateTime kDay0(QDate(2024, 3, 1), QTime(0, 0));

GanttBar bar(int row, int series, int fromDay, int toDay, const QString& label = {})
{
    return {kDay0.addDays(fromDay), kDay0.addDays(toDay), row, series, label};
}

// A chart whose every series has its own plain colour, over days 0..100.
void setUp(GanttChart& chart, int seriesCount)
{
    for (int s = 0; s < seriesCount; ++s)
        chart.addSeries({QStringLiteral("S%1").arg(s), QColor::fromHsv(s * 360 / seriesCount, 200, 220), EndMarker::None});
    chart.setAxisRange(kDay0, kDay0.addDays(100));
    chart.resize(640, 420);
}

// The centre of the pixels of one colour in an image (invalid when there are none).
QPoint centreOf(const QImage& image, const QColor& color)
{
    qint64 sx = 0, sy = 0, n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color.rgb()) {
                sx += x;
                sy += y;
                ++n;
            }
    return n ? QPoint(int(sx / n), int(sy / n)) : QPoint(-1, -1);
}

// Whatever is drawn for a bar is what the pointer finds there: the middle of each bar's painted
// colour hits that bar, on a short chart (rows fill the height) and on a long one scrolled far
// down (rows scroll), and an empty spot hits nothing.
TEST(GanttChartTest, PointerFindsTheBarThatIsDrawnThere)
{
    struct Case {
        const char* name;
        int rows;
        int scrollTo;
    } cases[] = {{"rows fill the plot", 4, 0}, {"rows scrolled", 2000, 1500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GanttChart chart;
        // Series 0..3 each colour one of the four rows looked at; series 4 every other row.
        setUp(chart, 5);
        QVector<GanttBar> bars;
        for (int r = 0; r < c.rows; ++r) {
            const int k = r - c.scrollTo;
            bars.append(k >= 0 && k < 4 ? bar(r, k, 10 + k * 15, 30 + k * 15) : bar(r, 4, 10, 30));
        }
        chart.setBars(bars);
        chart.show();
        chart.scrollToRow(c.scrollTo);
        ASSERT_EQ(chart.firstVisibleRow(), c.scrollTo);
        const QImage shot = chart.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int k = 0; k < 4; ++k) {
            const QPoint at = centreOf(shot, chart.series()[k].color);
            ASSERT_NE(at, QPoint(-1, -1)) << "row " << k << " not drawn";
            const int hit = chart.barAt(at);
            ASSERT_GE(hit, 0) << "row " << k;
            EXPECT_EQ(chart.bars()[hit].row, c.scrollTo + k);
        }
        // Right of every bar (day 90) nothing is drawn and nothing is found.
        EXPECT_EQ(chart.barAt(QPoint(int(chart.viewport()->width() * 0.9), chart.viewport()->height() / 3)), -1);
    }
}

// A bar of no length is still found a few pixels either side of where it stands, and its label
// is found too.
TEST(GanttChartTest, BarOfNoLengthAndItsLabelAreFound)
{
    GanttChart chart;
    setUp(chart, 1);
    chart.setBars({bar(0, 0, 50, 50, QStringLiteral("zero length"))});
    chart.show();
    const QImage shot = chart.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The label box is drawn in the series colour made lighter; its middle is the label.
    const QPoint label = centreOf(shot, chart.series()[0].color.lighter(175));
    ASSERT_NE(label, QPoint(-1, -1));
    EXPECT_EQ(chart.barAt(label), 0);
    // The bar stands at day 50 on the label's line; the label starts right of it.
    const int plotLeft = 0, plotRight = chart.viewport()->width();
    int barX = -1;
    for (int x = plotLeft; x < plotRight && barX < 0; ++x)
        if (chart.barAt(QPoint(x, label.y())) == 0)
            barX = x;
    ASSERT_GE(barX, 0);
    EXPECT_LT(barX, label.x());
    EXPECT_EQ(chart.barAt(QPoint(barX - 10, label.y())), -1);
    EXPECT_NE(chart.hint(0).indexOf(QStringLiteral("zero length")), -1);
    EXPECT_TRUE(chart.hint(0).endsWith(QStringLiteral("20.04.24")));
}

// Painting visits the rows on screen only: on a history of 10 000 rows a paint draws about a
// screenful of bars, wherever the chart is scrolled.
TEST(GanttChartTest, PaintingDrawsOnlyTheRowsOnScreen)
{
    GanttChart chart;
    setUp(chart, 3);
    QVector<GanttBar> bars;
    for (int r = 0; r < 10000; ++r)
        bars.append(bar(r, r % 3, r % 90, r % 90 + 4, QStringLiteral("row %1").arg(r)));
    chart.setBars(bars);
    chart.show();
    for (int top : {0, 4321, 9990}) {
        SCOPED_TRACE(top);
        chart.scrollToRow(top);
        chart.viewport()->grab();
        const int onScreen = chart.lastVisibleRow() - chart.firstVisibleRow() + 1;
        EXPECT_GT(onScreen, 5);
        EXPECT_LT(onScreen, 40);
        EXPECT_EQ(chart.lastPaintedBars(), onScreen);
    }
    EXPECT_EQ(chart.lastVisibleRow(), 9999);
}

// Put into a rectangle (a printed page), the chart draws every row inside the rectangle and
// nothing outside it, and leaves what the page holds under its empty parts (a logo) visible.
TEST(GanttChartTest, RenderKeepsEveryRowInsideTheRectangle)
{
    GanttChart chart;
    setUp(chart, 3);
    QVector<GanttBar> bars;
    for (int r = 0; r < 300; ++r)
        bars.append(bar(r, r < 100 ? 0 : r < 200 ? 1 : 2, 20, 60));
    chart.setBars(bars);
    QImage page(1200, 900, QImage::Format_ARGB32);
    page.fill(Qt::transparent);
    const QRect target(100, 80, 900, 700);
    {
        QPainter p(&page);
        chart.render(p, target);
    }
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!target.contains(x, y)) {
                ASSERT_EQ(qAlpha(page.pixel(x, y)), 0) << x << "," << y;
            }
    EXPECT_EQ(qAlpha(page.pixel(target.left() + 1, target.bottom() - 1)), 0);
    EXPECT_EQ(qAlpha(page.pixel(target.left() + 1, target.top() + 1)), 0);
    // Each series' rows are a third of the height: top, middle and bottom thirds.
    const QImage inside = page.copy(target).convertToFormat(QImage::Format_RGB32);
    for (int s = 0; s < 3; ++s) {
        const QPoint at = centreOf(inside, chart.series()[s].color);
        ASSERT_NE(at, QPoint(-1, -1)) << s;
        EXPECT_GT(at.y(), target.height() * s / 3 - 10) << s;
        EXPECT_LT(at.y(), target.height() * (s + 1) / 3 + 10) << s;
    }
}

// Bars given out of row order are kept in row order and counted per series; clearing empties
// every series.
TEST(GanttChartTest, BarsAreKeptInRowOrderAndCountedPerSeries)
{
    GanttChart chart;
    setUp(chart, 2);
    chart.setBars({bar(5, 1, 0, 1), bar(1, 0, 0, 1), bar(3, 1, 0, 1)});
    chart.addBar(bar(2, 0, 0, 1));
    QVector<int> rows;
    for (const GanttBar& b : chart.bars())
        rows.append(b.row);
    EXPECT_EQ(rows, (QVector<int>{1, 2, 3, 5}));
    EXPECT_EQ(chart.barCount(0), 2);
    EXPECT_EQ(chart.barCount(1), 2);
    EXPECT_EQ(chart.rowCount(), 6);
    chart.clearBars();
    EXPECT_EQ(chart.barCount(0) + chart.barCount(1), 0);
    EXPECT_EQ(chart.rowCount(), 0);
}

}  // namespace
}  // namespace quarvo::chart
