#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;

namespace quarvo::chart {

// The shape drawn at both ends of a bar.
enum class EndMarker { None, Square, Circle, Triangle, Diamond };

// One series of bars: its title, the colour of its bars and marks, and its end markers.
struct GanttSeries {
    QString title;
    QColor color;
    EndMarker marker = EndMarker::Square;
};

// One bar: from start to end on row `row` (0 is the top row), in series `series`, with its
// label drawn beside it. A bar whose end is not after its start is drawn as a bar of no length.
struct GanttBar {
    QDateTime start;
    QDateTime end;
    int row = 0;
    int series = 0;
    QString label;
};

// A bar chart over a time axis: one bar per row (several may share one), rows from the top, a
// date axis at the bottom labelled "d.MM.yy" with a dotted grey grid, title lines above and
// foot lines below the plot. Rows fill the height when there are few and scroll when there are
// many; painting visits only the rows on screen, so its cost does not grow with the row count.
// The same drawing can be put into any rectangle of any painter (a printer page).
class GanttChart : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GanttChart(QWidget* parent = nullptr);

    // --- content --------------------------------------------------------------------------
    int addSeries(const GanttSeries& series);
    const QVector<GanttSeries>& series() const { return series_; }
    // Replaces every bar (kept in row order; bars of one row keep the order given).
    void setBars(QVector<GanttBar> bars);
    void addBar(const GanttBar& bar);
    // Removes every bar of every series.
    void clearBars();
    const QVector<GanttBar>& bars() const { return bars_; }
    int barCount(int series) const;
    // Rows the chart holds: one more than the highest row of a bar (0 without bars).
    int rowCount() const { return rowCount_; }

    // The bounds of the time axis. Until set, the axis runs 30 days either side of today.
    void setAxisRange(const QDateTime& minimum, const QDateTime& maximum);
    QDateTime axisMinimum() const { return axisMin_; }
    QDateTime axisMaximum() const { return axisMax_; }

    void setTitleLines(const QStringList& lines);
    const QStringList& titleLines() const { return titleLines_; }
    void setFootLines(const QStringList& lines);
    const QStringList& footLines() const { return footLines_; }
    // The foot's font (bold by default).
    void setFootFont(const QFont& font);

    // --- looking up what is drawn ---------------------------------------------------------------
    // The bar under a point of the viewport (its bar or its label), or -1.
    int barAt(const QPoint& point) const;
    // The hint shown for a bar: its label and its dates.
    QString hint(int bar) const;
    // The first and last row on screen (last < first when none).
    int firstVisibleRow() const;
    int lastVisibleRow() const;
    // Scrolls so that `row` is the top row on screen.
    void scrollToRow(int row);
    // Bars drawn by the last paint of the viewport.
    int lastPaintedBars() const { return lastPaintedBars_; }

    // Draws the whole chart, every row, into `target` of `painter`, on what is there already.
    void render(QPainter& painter, const QRect& target) const;
    // For printing across pages: how many rows `target` holds at a readable height (a line
    // and a half of the chart's font on the painter's device); every row when they all fit.
    int rowsPerPage(QPainter& painter, const QRect& target) const;
    // Draws rows [firstRow, firstRow + rows) into `target` at the height rowsPerPage() gives
    // them, with the title, axis and foot lines of the whole chart.
    void render(QPainter& painter, const QRect& target, int firstRow, int rows) const;

    // Height of a row on screen when the rows do not fill the plot.
    static constexpr int kRowHeight = 22;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Frame;
    // Where one bar, its end markers and its label go.
    struct BarShape {
        QRectF bar;
        QRectF label;
        double marker = 0;
    };
    BarShape shapeOf(const Frame& f, const GanttBar& bar, double offset) const;
    // Layout of the chart in `area` with rows at least `minRowHeight` high; with `rowsShown`
    // above 0 the plot holds that many rows.
    Frame frame(const QRect& area, const QFontMetrics& metrics, double minRowHeight, int rowsShown = 0) const;
    // Paints the chart in `f`, the rows from pixel `offset` of the row band, on a white ground
    // when `background`; returns the bars drawn.
    int paintFrame(QPainter& p, const Frame& f, double offset, bool background) const;
    void updateScrollBar();
    double xOf(const Frame& f, qint64 ms) const;

    QVector<GanttSeries> series_;
    QVector<GanttBar> bars_;
    QVector<int> barCounts_;
    int rowCount_ = 0;
    QDateTime axisMin_, axisMax_;
    QStringList titleLines_, footLines_;
    QFont footFont_;
    mutable int lastPaintedBars_ = 0;
};

}  // namespace quarvo::chart
