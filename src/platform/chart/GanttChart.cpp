/*
 * Draws a time-axis bar chart in a scroll area and onto any painter. setBars and addBar keep bars_
 * sorted by row and update the per-series counts and rowCount_ alongside, because painting and hit
 * testing find a row's bars with lower_bound. Layout queries each build a Frame through frame()
 * from a rectangle and font metrics. paintFrame draws from that Frame, and shapeOf places each bar
 * the same way for drawing and for barAt, so hits match what is shown. On screen the vertical
 * scroll bar value is a pixel offset into the band of rows; printing passes its own offset and row
 * height.
 */
#include "platform/chart/GanttChart.h"

#include "platform/ui/HandlerFailure.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace quarvo::chart {

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
const QString kDateFormat = QStringLiteral("d.MM.yy");
// Foot lines are bold: a little taller than a line of the chart's font.
constexpr double kFootLine = 1.2;

// Compares rows only, so stable_sort keeps the given order within a row and lower_bound finds the
// first bar of a row.
bool rowLess(const GanttBar& a, const GanttBar& b) { return a.row < b.row; }

// A time as shown on the chart: its calendar date and clock time counted in milliseconds,
// without time zones, so that a day is always a day wide and costs no zone look-up.
qint64 wallMs(const QDateTime& t)
{
    // Example: noon on Julian day 2 gives 2 * 86400000 + 43200000; the same clock time on
    // consecutive days is always exactly kDayMs apart.
    return t.date().toJulianDay() * kDayMs + t.time().msecsSinceStartOfDay();
}

// r is half the marker's width: the square is 2r wide around c, the triangle points up, and the
// diamond touches c ± r on both axes.
void drawMarker(QPainter& p, EndMarker shape, const QPointF& c, double r)
{
    switch (shape) {
    case EndMarker::None: return;
    case EndMarker::Square: p.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)); return;
    case EndMarker::Circle: p.drawEllipse(c, r, r); return;
    case EndMarker::Triangle: {
        const QPointF pts[3] = {{c.x(), c.y() - r}, {c.x() + r, c.y() + r}, {c.x() - r, c.y() + r}};
        p.drawPolygon(pts, 3);
        return;
    }
    case EndMarker::Diamond: {
        const QPointF pts[4] = {{c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}};
        p.drawPolygon(pts, 4);
        return;
    }
    }
}

}  // namespace

// Layout of one drawing; frame() overwrites every field, and the default maxMs only keeps the span
// above zero.
struct GanttChart::Frame {
    QRect area;
    QRectF plot;
    double rowHeight = GanttChart::kRowHeight;
    double lineHeight = 12;
    double pad = 4;
    QFontMetricsF metrics{QFont()};
    qint64 minMs = 0;
    qint64 maxMs = kDayMs;
};

// The horizontal bar stays off because xOf squeezes the whole axis range into the plot width;
// background filling is left to paintFrame, which paints white itself.
GanttChart::GanttChart(QWidget* parent) : QAbstractScrollArea(parent)
{
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    axisMin_ = today.addDays(-30);
    axisMax_ = today.addDays(30);
    footFont_ = font();
    footFont_.setBold(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(false);
    setMinimumSize(200, 120);
}

// barCounts_ grows with series_ so both share an index; the new series' index is returned for use
// in GanttBar::series.
int GanttChart::addSeries(const GanttSeries& series)
{
    series_.append(series);
    barCounts_.append(0);
    return series_.size() - 1;
}

// The sort is skipped for input already in row order. Counts are rebuilt from scratch; a bar whose
// series index is out of range still counts toward rowCount_ but toward no series.
void GanttChart::setBars(QVector<GanttBar> bars)
{
    if (!std::is_sorted(bars.cbegin(), bars.cend(), rowLess))
        std::stable_sort(bars.begin(), bars.end(), rowLess);
    bars_ = std::move(bars);
    barCounts_.fill(0);
    rowCount_ = 0;
    for (const GanttBar& b : std::as_const(bars_)) {
        if (b.series >= 0 && b.series < barCounts_.size())
            ++barCounts_[b.series];
        rowCount_ = std::max(rowCount_, b.row + 1);
    }
    updateScrollBar();
    viewport()->update();
}

// A bar whose row is not below the last bar's row is appended, which keeps the order. Otherwise
// the whole list goes back through setBars, where the stable sort places the new bar after the
// existing bars of its row.
void GanttChart::addBar(const GanttBar& bar)
{
    if (!bars_.isEmpty() && bar.row < bars_.last().row) {
        QVector<GanttBar> all = bars_;
        all.append(bar);
        setBars(std::move(all));
        return;
    }
    bars_.append(bar);
    if (bar.series >= 0 && bar.series < barCounts_.size())
        ++barCounts_[bar.series];
    rowCount_ = std::max(rowCount_, bar.row + 1);
    updateScrollBar();
    viewport()->update();
}

void GanttChart::clearBars() { setBars({}); }

// QVector::value yields 0 for an index out of range, so unknown series report no bars.
int GanttChart::barCount(int series) const { return barCounts_.value(series); }

// The axis range only moves bars sideways, so the scroll bar is left as it is.
void GanttChart::setAxisRange(const QDateTime& minimum, const QDateTime& maximum)
{
    axisMin_ = minimum;
    axisMax_ = maximum;
    viewport()->update();
}

// Title and foot lines take height from the plot, so the scroll range is recomputed.
void GanttChart::setTitleLines(const QStringList& lines)
{
    titleLines_ = lines;
    updateScrollBar();
    viewport()->update();
}

void GanttChart::setFootLines(const QStringList& lines)
{
    footLines_ = lines;
    updateScrollBar();
    viewport()->update();
}

// The foot font does not enter the layout: frame() sizes foot lines from the chart's own line
// height times kFootLine, so the scroll bar needs no update.
void GanttChart::setFootFont(const QFont& font)
{
    footFont_ = font;
    viewport()->update();
}

// Example: a line height of 15 gives pad 5, two title lines take 35, the axis takes 25, and the
// plot is inset 10 on each side. Rows share the plot height unless that drops below minRowHeight:
// 5 rows in a 440 px plot are 88 high, while 100 rows stay 22 high and scroll. Printing passes 0,
// so its rows, when there are any, exactly fill the plot.
GanttChart::Frame GanttChart::frame(const QRect& area, const QFontMetrics& metrics, double minRowHeight,
                                    int rowsShown) const
{
    Frame f;
    f.area = area;
    f.metrics = QFontMetricsF(metrics);
    f.lineHeight = metrics.height();
    const double pad = f.pad = std::max(4.0, f.lineHeight / 3);
    const double titleH = titleLines_.isEmpty() ? 0 : titleLines_.size() * f.lineHeight + pad;
    const double footH = footLines_.isEmpty() ? 0 : footLines_.size() * f.lineHeight * kFootLine + pad;
    const double axisH = f.lineHeight + 2 * pad;
    f.plot = QRectF(area).adjusted(2 * pad, pad + titleH, -2 * pad, -(axisH + footH + pad));
    // A tiny area still yields a plot at least one pixel in each direction.
    if (f.plot.height() < 1)
        f.plot.setHeight(1);
    if (f.plot.width() < 1)
        f.plot.setWidth(1);
    const int rows = rowsShown > 0 ? rowsShown : rowCount_;
    f.rowHeight = rows > 0 ? std::max(minRowHeight, f.plot.height() / rows) : std::max(1.0, minRowHeight);
    f.minMs = wallMs(axisMin_);
    f.maxMs = wallMs(axisMax_);
    // An empty or reversed range is widened to one day after the minimum, which also keeps xOf
    // from dividing by zero.
    if (f.maxMs <= f.minMs)
        f.maxMs = f.minMs + kDayMs;
    return f;
}

// Linear map from wall-clock milliseconds to x; times outside the axis land outside the plot and
// are clipped when painting.
double GanttChart::xOf(const Frame& f, qint64 ms) const
{
    return f.plot.left() + double(ms - f.minMs) / double(f.maxMs - f.minMs) * f.plot.width();
}

GanttChart::BarShape GanttChart::shapeOf(const Frame& f, const GanttBar& b, double offset) const
{
    // The label goes right of the bar, or left of it when it would leave the plot on the right.
    BarShape shape;
    // cy is the row's centre in the band minus the scroll offset. Example: a row height of 22 and
    // a line height of 15 give 12.1, clamped to a thickness of 10.5.
    const double cy = f.plot.top() + (b.row + 0.5) * f.rowHeight - offset;
    const double thick = std::clamp(f.rowHeight * 0.55, 1.0, f.lineHeight * 0.7);
    const double x1 = xOf(f, wallMs(b.start));
    // An end before the start is raised to the start, so the bar has no width and its two markers
    // sit together.
    const double x2 = std::max(x1, xOf(f, wallMs(b.end)));
    shape.bar = QRectF(x1, cy - thick / 2, x2 - x1, thick);
    shape.marker = std::max(1.0, thick / 2);
    if (!b.label.isEmpty()) {
        const double w = f.metrics.horizontalAdvance(b.label) + f.pad;
        const double h = std::min(f.rowHeight - 1, f.lineHeight + 2);
        double lx = x2 + shape.marker + f.pad;
        // The label moves left only if it fits there; otherwise it stays on the right and is
        // clipped at the plot edge.
        if (lx + w > f.plot.right() && x1 - shape.marker - f.pad - w >= f.plot.left())
            lx = x1 - shape.marker - f.pad - w;
        shape.label = QRectF(lx, cy - h / 2, w, h);
    }
    return shape;
}

// Everything runs between save() and restore(), so the caller gets its painter state back.
int GanttChart::paintFrame(QPainter& p, const Frame& f, double offset, bool background) const
{
    p.save();
    if (background)
        p.fillRect(f.area, Qt::white);
    const double pad = f.pad;

    // Title lines, centred above the plot.
    double y = f.area.top() + pad;
    p.setPen(Qt::black);
    for (const QString& line : titleLines_) {
        p.drawText(QRectF(f.area.left(), y, f.area.width(), f.lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += f.lineHeight;
    }

    // Date axis: a step in whole days wide enough for its labels; a dotted grey line per step.
    const double labelW = f.metrics.horizontalAdvance(QStringLiteral("30.09.00")) + 2 * pad;
    const double pxPerDay = f.plot.width() * kDayMs / double(f.maxMs - f.minMs);
    static const int steps[] = {1, 2, 7, 14, 28, 56, 91, 182, 364, 728, 1820, 3640, 7280, 36400};
    // The smallest listed step whose spacing fits a label wins, and the largest is the fallback.
    // Example: 600 px over 60 days is 10 px per day, so a 60 px label takes the 7-day step.
    int step = steps[std::size(steps) - 1];
    for (int s : steps)
        if (s * pxPerDay >= labelW) {
            step = s;
            break;
        }
    qint64 jd = f.minMs / kDayMs;
    // jd is rounded up to a multiple of the step, so grid days stay fixed as the range moves: day
    // 100 with step 7 becomes 105.
    jd += (step - jd % step) % step;
    QPen grid(QColor(Qt::gray), 0, Qt::DotLine);
    const double axisY = f.plot.bottom();
    double labelEnd = f.area.left();
    // The count limit caps the loop at 2000 grid lines.
    for (int n = 0; n < 2000; ++n, jd += step) {
        const qint64 ms = jd * kDayMs;
        if (ms > f.maxMs)
            break;
        // The first candidate day can start before minMs when the range begins after midnight; it
        // is skipped.
        if (ms < f.minMs)
            continue;
        const double x = xOf(f, ms);
        p.setPen(grid);
        p.drawLine(QPointF(x, f.plot.top()), QPointF(x, axisY));
        p.setPen(Qt::black);
        p.drawLine(QPointF(x, axisY), QPointF(x, axisY + pad / 2));
        // A label near either end of the axis is moved inside the chart rather than cut, and left
        // out when that would put it on top of its neighbour.
        const double lx = std::clamp(x - labelW / 2, double(f.area.left()), f.area.right() - labelW);
        // labelEnd holds the right edge of the last drawn label; a label starting before it is
        // dropped, though its grid line stays.
        if (lx < labelEnd)
            continue;
        p.drawText(QRectF(lx, axisY + pad / 2, labelW, f.lineHeight), Qt::AlignCenter,
                   QDate::fromJulianDay(jd).toString(kDateFormat));
        labelEnd = lx + labelW;
    }
    p.setPen(QColor(Qt::darkGray));
    p.setBrush(Qt::NoBrush);
    // The border is drawn after the grid, on top of the grid lines' ends.
    p.drawRect(f.plot);

    // Foot lines, right-aligned under the axis.
    p.save();
    p.setFont(footFont_);
    p.setPen(Qt::black);
    const double footLine = f.lineHeight * kFootLine;
    // Foot lines start below the tick marks and the axis labels.
    y = axisY + f.lineHeight + 1.5 * pad;
    for (const QString& line : footLines_) {
        p.drawText(QRectF(f.area.left(), y, f.area.width() - 2 * pad, footLine), Qt::AlignRight | Qt::AlignVCenter,
                   line);
        y += footLine;
    }
    p.restore();

    // The rows on screen, and only those.
    int painted = 0;
    if (rowCount_ > 0) {
        // The clip keeps bars and labels inside the border.
        p.setClipRect(f.plot.adjusted(1, 1, -1, -1));
        // Example: a row height of 22, an offset of 100 and a 300 px plot give rows 4 to 18; with
        // the bars sorted by row, lower_bound jumps straight to row 4.
        const int first = std::max(0, int(std::floor(offset / f.rowHeight)));
        const int last = std::min(rowCount_ - 1, int(std::floor((offset + f.plot.height()) / f.rowHeight)));
        GanttBar probe;
        probe.row = first;
        auto it = std::lower_bound(bars_.cbegin(), bars_.cend(), probe, rowLess);
        // Labels are left out when a row is lower than 0.8 of a text line.
        const bool labels = f.rowHeight >= f.lineHeight * 0.8;
        for (; it != bars_.cend() && it->row <= last; ++it) {
            const GanttBar& b = *it;
            // A bar whose series index is unknown is drawn grey without end markers.
            const GanttSeries s = series_.value(b.series, GanttSeries{{}, QColor(Qt::gray), EndMarker::None});
            const BarShape shape = shapeOf(f, b, offset);
            const QPointF left(shape.bar.left(), shape.bar.center().y());
            const QPointF right(shape.bar.right(), shape.bar.center().y());
            p.setPen(QPen(s.color.darker(140), 0));
            p.setBrush(s.color);
            p.drawRect(shape.bar);
            p.setBrush(s.color.darker(120));
            drawMarker(p, s.marker, left, shape.marker);
            drawMarker(p, s.marker, right, shape.marker);
            if (labels && !shape.label.isNull()) {
                p.setPen(QPen(s.color.darker(160), 0));
                p.setBrush(s.color.lighter(175));
                p.drawRect(shape.label);
                p.setPen(Qt::black);
                p.drawText(shape.label, Qt::AlignCenter, b.label);
            }
            // painted counts every bar in the visible rows, including bars left or right of the
            // plot that the clip hides.
            ++painted;
        }
    }
    p.restore();
    return painted;
}

// Rows are at least kRowHeight high and start at the scroll bar's pixel offset; the count drawn is
// kept for lastPaintedBars(). Any exception is handed to ui::handlerFailed so that none leaves the
// Qt event handler.
void GanttChart::paintEvent(QPaintEvent*)
try {
    QPainter p(viewport());
    p.setFont(font());
    const Frame f = frame(viewport()->rect(), fontMetrics(), kRowHeight);
    lastPaintedBars_ = paintFrame(p, f, verticalScrollBar()->value(), true);
} catch (...) {
    ui::handlerFailed(this);
}

// Font metrics come from the painter's device, so text is sized for that device's resolution; a
// minimum row height of 0 and an offset of 0 fit every row into the plot.
void GanttChart::render(QPainter& painter, const QRect& target) const
{
    painter.save();
    painter.setFont(font());
    const Frame f = frame(target, QFontMetrics(font(), painter.device()), 0);
    // What the page already holds under the chart's rectangle stays visible.
    paintFrame(painter, f, 0, false);
    painter.restore();
}

int GanttChart::rowsPerPage(QPainter& painter, const QRect& target) const
{
    const QFontMetrics metrics(font(), painter.device());
    const Frame f = frame(target, metrics, 0);
    // Example: a 600 px plot with a 40 px line holds 10 rows of a line and a half; at least 1 is
    // returned even for a chart without rows.
    const int fit = std::max(1, int(f.plot.height() / (f.lineHeight * 1.5)));
    return std::max(1, std::min(fit, rowCount_));
}

void GanttChart::render(QPainter& painter, const QRect& target, int firstRow, int rows) const
{
    painter.save();
    painter.setFont(font());
    // rows sets the row height to the plot height divided by rows, and an offset of firstRow rows
    // moves that row to the top.
    const Frame f = frame(target, QFontMetrics(font(), painter.device()), 0, std::max(1, rows));
    // The rows after the last one asked for fall outside the plot and are clipped.
    paintFrame(painter, f, firstRow * f.rowHeight, false);
    painter.restore();
}

// A new size changes the plot height and with it the scroll range.
void GanttChart::resizeEvent(QResizeEvent* event)
try {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
} catch (...) {
    ui::handlerFailed(this, event);
}

// Nothing is moved: the next paint reads the scroll bar's value as its offset.
void GanttChart::scrollContentsBy(int, int) { viewport()->update(); }

void GanttChart::updateScrollBar()
{
    const Frame f = frame(viewport()->rect(), fontMetrics(), kRowHeight);
    // Rows that fill the plot need no scrolling.
    const int page = int(f.plot.height());
    const int content = f.rowHeight > kRowHeight ? page : int(std::ceil(rowCount_ * f.rowHeight));
    QScrollBar* bar = verticalScrollBar();
    // Example: 100 rows at 22 px need 2200 px; with a 440 px page the bar runs from 0 to 1760, and
    // a single step is one row.
    bar->setRange(0, std::max(0, content - page));
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(int(f.rowHeight));
}

int GanttChart::firstVisibleRow() const
{
    const Frame f = frame(viewport()->rect(), fontMetrics(), kRowHeight);
    // The row at the top edge counts even when it is partly hidden.
    return rowCount_ > 0 ? int(verticalScrollBar()->value() / f.rowHeight) : 0;
}

int GanttChart::lastVisibleRow() const
{
    const Frame f = frame(viewport()->rect(), fontMetrics(), kRowHeight);
    if (rowCount_ == 0)
        return -1;
    // The row cut by the bottom edge counts as visible.
    return std::min(rowCount_ - 1, int((verticalScrollBar()->value() + f.plot.height()) / f.rowHeight));
}

void GanttChart::scrollToRow(int row)
{
    const Frame f = frame(viewport()->rect(), fontMetrics(), kRowHeight);
    // The scroll bar clamps the value to its range, so near the end the requested row may sit
    // below the top.
    verticalScrollBar()->setValue(int(row * f.rowHeight));
}

int GanttChart::barAt(const QPoint& point) const
{
    const Frame f = frame(viewport()->rect(), fontMetrics(), kRowHeight);
    // Points on the title, axis or margins hit nothing.
    if (rowCount_ == 0 || !f.plot.contains(point))
        return -1;
    const double offset = verticalScrollBar()->value();
    // The row comes from the point's height in the scrolled band; any height inside the row
    // counts, and both bar and label are then tested by x only.
    const int row = int(std::floor((point.y() - f.plot.top() + offset) / f.rowHeight));
    GanttBar probe;
    probe.row = row;
    for (auto it = std::lower_bound(bars_.cbegin(), bars_.cend(), probe, rowLess); it != bars_.cend() && it->row == row;
         ++it) {
        const BarShape shape = shapeOf(f, *it, offset);
        // Thin and zero-length bars take a few pixels either side.
        const double r = std::max(3.0, shape.marker);
        const bool onBar = point.x() >= shape.bar.left() - r && point.x() <= shape.bar.right() + r;
        const bool onLabel = !shape.label.isNull() && point.x() >= shape.label.left() && point.x() <= shape.label.right();
        if (onBar || onLabel)
            return int(it - bars_.cbegin());
    }
    return -1;
}

QString GanttChart::hint(int bar) const
{
    if (bar < 0 || bar >= bars_.size())
        return {};
    const GanttBar& b = bars_[bar];
    const QString from = b.start.date().toString(kDateFormat);
    // An end before the start shows the start date, and a bar within one calendar day shows a
    // single date.
    const QString to = std::max(b.start, b.end).date().toString(kDateFormat);
    return b.label + QLatin1Char('\n') + (from == to ? from : from + QStringLiteral(" - ") + to);
}

bool GanttChart::viewportEvent(QEvent* event)
try {
    if (event->type() == QEvent::ToolTip) {
        // Tooltips are handled here and the event is always consumed; with no bar under the
        // pointer, any tooltip shown is hidden.
        auto* help = static_cast<QHelpEvent*>(event);
        const int bar = barAt(help->pos());
        if (bar >= 0)
            QToolTip::showText(help->globalPos(), hint(bar), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
} catch (...) {
    ui::handlerFailed(this, event);
    // After a failure the event counts as handled.
    return true;
}

}  // namespace quarvo::chart
