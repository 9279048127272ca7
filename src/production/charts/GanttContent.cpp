/*
 * Turns a block's history rows or schedule rows into bars and axis bounds without any window. The
 * series lists fix the order, colours and end markers that each bar's series index refers to.
 */
#include "production/charts/GanttContent.h"

namespace quarvo::production {

QVector<chart::GanttSeries> transactionSeries()
{
    // The order matters: a bar's series is its level minus one, so block, slab and billet take 0,
    // 1 and 2, as in TransactionSeries.
    return {{QStringLiteral("BlockTrans"), QColor(214, 64, 52), chart::EndMarker::Square},
            {QStringLiteral("SlabTrans"), QColor(46, 150, 72), chart::EndMarker::Circle},
            {QStringLiteral("ItemTrans"), QColor(52, 102, 206), chart::EndMarker::Diamond}};
}

GanttContent transactionContent(const QVector<TransactionRow>& rows)
{
    GanttContent content;
    QDateTime latest, lastBillet;
    for (int n = 0; n < rows.size(); ++n) {
        const TransactionRow& row = rows[n];
        if (!row.date.isValid())
            continue;
        // The first dated row in the list sets the minimum, whatever dates later rows hold.
        if (!content.axisMinimum.isValid())
            content.axisMinimum = row.date.addDays(-60);
        if (!latest.isValid() || row.date > latest)
            latest = row.date;
        // Rows with a level outside 1 to 3 still count towards latest but add no bar.
        if (row.level < 1 || row.level > 3)
            continue;
        chart::GanttBar bar;
        bar.start = row.date.addDays(-2);
        bar.end = row.date.addDays(2);
        // The line is the row's index over all rows, so a skipped row leaves its line empty.
        bar.row = n;
        bar.series = row.level - 1;
        bar.label = row.levelName + QStringLiteral(" - ") + row.description + QStringLiteral(", ") + row.comment;
        content.bars.append(bar);
        // Rows are walked in order, so this keeps the date of the last billet row met, not the
        // latest billet date.
        if (row.level == 3)
            lastBillet = row.date;
    }
    if (latest.isValid()) {
        // The last billet row sets the end; no bar may fall off it, and a history without billet
        // rows ends after its latest row rather than where the previous block's chart ended.
        const QDateTime byLatest = latest.addDays(60);
        const QDateTime byBillet = lastBillet.isValid() ? lastBillet.addDays(60) : byLatest;
        content.axisMaximum = std::max(byBillet, byLatest);
    }
    return content;
}

QVector<chart::GanttSeries> scheduleSeries()
{
    return {{QStringLiteral("Series1"), QColor(70, 110, 190), chart::EndMarker::Square}};
}

QVector<chart::GanttBar> scheduleBars(const QVector<ScheduleRow>& rows)
{
    QVector<chart::GanttBar> bars;
    bars.reserve(rows.size());
    for (int n = 0; n < rows.size(); ++n) {
        const ScheduleRow& row = rows[n];
        chart::GanttBar bar;
        // Each bar starts and ends at midnight of its dates.
        bar.start = QDateTime(row.start, QTime(0, 0));
        // A missing completion, or one on or before the start, gives end equal to start: start day
        // 10 with completion day 8 draws a bar of no length at day 10.
        const bool hasLength = row.completion.isValid() && row.start < row.completion;
        bar.end = hasLength ? QDateTime(row.completion, QTime(0, 0)) : bar.start;
        bar.row = n;
        bar.series = 0;
        bar.label = row.title.left(255);
        bars.append(bar);
    }
    return bars;
}

QPair<QDateTime, QDateTime> scheduleAxis(const QDate& earliestStart, const QDate& latestCompletion)
{
    // An invalid earliest start means the bounds query found no schedule; the empty pair's invalid
    // dates tell the caller to leave the axis alone.
    if (!earliestStart.isValid())
        return {};
    // An axis never runs backwards, even when every completion lies before the earliest start.
    const QDate end = latestCompletion.isValid() && latestCompletion > earliestStart ? latestCompletion : earliestStart;
    // Example: earliest start day 10 and latest completion day 20 give an axis from midnight of
    // day 7 to midnight of day 23.
    return {QDateTime(earliestStart.addDays(-3), QTime(0, 0)), QDateTime(end.addDays(3), QTime(0, 0))};
}

}  // namespace quarvo::production
