#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quarvo::data {
class DataSource;
class LiveQuery;
}
namespace quarvo::dataui {
class TvornGrid;
}

namespace quarvo::workspace::filters {

// One column view of an item grid: which columns are shown and hidden (a column not named
// stays shown), the column that takes the spare width, and the number stored for it.
struct ColumnView {
    QString name;          // e.g. "View Costing"
    QStringList shown;
    QStringList hidden;
    QString stretch;
    int setting = 0;       // LastEstimate / LastSchedule
};

// The estimate-items views: 0 comments, 1 costing.
const QList<ColumnView>& estimateItemViews();
// The schedule-items views: 0 comments, 1 costing, 2 goods outward.
const QList<ColumnView>& scheduleItemViews();

// Rewrites the query's visible-column list from the view.
void setVisibleColumns(data::LiveQuery& query, const ColumnView& view);
// Hides the grid's columns that its query's list marks invisible.
void hideInvisibleColumns(dataui::TvornGrid& grid);
// Keeps the grid's hidden columns in step with its query each time the grid is filled anew.
void followVisibleColumns(dataui::TvornGrid& grid);

// Switches an item grid to a view: the grid is detached, the query prepared anew with the view's
// columns and re-read when open, `setting` takes the view's number and the grid is attached again.
// Estimate grids take their stretch column before detaching, schedule grids after the columns.
void applyColumnView(dataui::TvornGrid& grid, data::DataSource& source, const ColumnView& view, int& setting,
                     bool stretchFirst);

}  // namespace quarvo::workspace::filters
