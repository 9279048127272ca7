#pragma once

#include "platform/chart/GanttChart.h"

#include <QDate>
#include <QDateTime>
#include <QVector>

// What the two production charts draw, worked out from their rows without a window.
namespace quarvo::production {

// What a chart shows after a rebuild: its bars and, when valid, the new bounds of its axis.
struct GanttContent {
    QVector<chart::GanttBar> bars;
    QDateTime axisMinimum;
    QDateTime axisMaximum;
};

// --- transaction chart ---------------------------------------------------------------------

// One row of a block's history: when, at which level (1 block, 2 slab, 3 billet), the name of
// the record, the type of the transaction and its comment.
struct TransactionRow {
    QDateTime date;
    int level = 0;
    QString levelName;
    QString description;
    QString comment;
};

// The series of the transaction chart: one per level.
enum TransactionSeries { BlockTrans = 0, SlabTrans = 1, ItemTrans = 2 };
QVector<chart::GanttSeries> transactionSeries();

// One bar per row, four days wide around the row's date, on the row's own line (its position
// over all rows), in the series of its level and labelled "name - type, comment". Rows of any
// other level, and rows without a date, add no bar but keep their line. The axis runs from 60
// days before the first row to 60 days after the last billet row, and never ends earlier than
// 60 days after the latest row; without billet rows it ends 60 days after the latest row.
// No rows: no bars and no axis bounds.
GanttContent transactionContent(const QVector<TransactionRow>& rows);

// --- schedule chart ------------------------------------------------------------------------

// One schedule: its planned start and completion and its title.
struct ScheduleRow {
    QDate start;
    QDate completion;
    QString title;
};

QVector<chart::GanttSeries> scheduleSeries();

// One bar per schedule from its planned start to its planned completion, on line n for the
// n-th schedule; a completion that is empty or not after the start gives a bar of no length at
// the start. Labels are the titles cut to 255 characters.
QVector<chart::GanttBar> scheduleBars(const QVector<ScheduleRow>& rows);
// The schedule chart's axis: three days before the earliest start to three days after the
// latest completion (three days after the earliest start when no schedule has a completion
// after it).
// No start (no schedule): invalid bounds.
QPair<QDateTime, QDateTime> scheduleAxis(const QDate& earliestStart, const QDate& latestCompletion);

}  // namespace quarvo::production
