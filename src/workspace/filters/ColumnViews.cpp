/*
 * Defines the fixed column views of the estimate-item and schedule-item grids and applies them to
 * a grid. A view's hidden list rewrites the visible flags of the query's grid columns, and the
 * grid then hides each column its query marks invisible. applyColumnView detaches the grid,
 * prepares the query anew under a ControlsOff hold, re-reads it when open, stores the view's
 * number and attaches the grid again. followVisibleColumns repeats the hiding after every model
 * reset, so a refill does not bring hidden columns back.
 */
#include "workspace/filters/ColumnViews.h"

#include "platform/data/ControlsOff.h"
#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/dataui/TvornGrid.h"

#include <QApplication>

namespace quarvo::workspace::filters {

namespace {

QStringList words(const QString& text)
{
    // SkipEmptyParts drops the empty pieces left by the trailing and doubled spaces of the joined
    // lists.
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Every list ends in a space, so two lists can be joined without fusing the last name of one with
// the first name of the next.
const QString kKeys = QStringLiteral("JSITEMIND LINKTOJS LINKTOWO LINKTOITEM LINKTOPROD ");
const QString kCosts = QStringLiteral("ITEMCOST CALPROCCOST STONECOST CALSTONECOST TOTALCOST ");

}  // namespace

const QList<ColumnView>& estimateItemViews()
{
    const QString sizes = QStringLiteral("LENGTH WIDTH HEIGHT ITEMNO ITEMID NOOFITEMS VOLUME ");
    const QString stamps = QStringLiteral("ESTITEMCREATE ESTITEMUPDATE ESTITEMACTIVE USERUPDATE USERCREATE ");
    const QString unused = QStringLiteral("TEMPLATE JSITEMCOMP JSITEMCOMPDATE ");
    // The list is built once, on the first call, so the local strings above are read only then.
    // Only the hidden list decides visibility in setVisibleColumns; the shown list is not read in
    // this file.
    static const QList<ColumnView> views{
        {QStringLiteral("View Comments"), words((QStringLiteral("LUPRODTYPE COMMENT ") + sizes)),
         words((kKeys + unused + kCosts + stamps)),
         QStringLiteral("COMMENT"), 0},
        {QStringLiteral("View Costing"), words((sizes + kCosts)),
         words((kKeys + QStringLiteral("LUPRODTYPE COMMENT ") + unused + stamps)),
         QStringLiteral("ITEMID"), 1},
    };
    return views;
}

const QList<ColumnView>& scheduleItemViews()
{
    const QString sizes = QStringLiteral("LENGTH WIDTH HEIGHT ITEMNO ITEMID NOOFITEMS ");
    const QString pictures = QStringLiteral("JSITEMPIC1 JSITEMPIC2 SKETCH1 SKETCH2 JSGOUT PROGRAM ");
    const QString stamps = QStringLiteral("JSITEMCREATE JSITEMUPDATE JSITEMACTIVE USERUPDATE USERCREATE ");
    const QString& keys = kKeys;
    const QString& costs = kCosts;
    static const QList<ColumnView> views{
        {QStringLiteral("View Comments"),
         words((QStringLiteral("LUWORKORDER LUPRODTYPE COMMENT TEMPLATE ") + sizes)),
         words((keys + QStringLiteral("VOLUME BCOUNT JSITEMCOMP JSITEMCOMPDATE JSDOUT ") + pictures + costs
                          + stamps)),
         QStringLiteral("COMMENT"), 0},
        {QStringLiteral("View Costing"), words((QStringLiteral("LUWORKORDER ") + sizes + costs)),
         words((keys + QStringLiteral("LUPRODTYPE VOLUME COMMENT BCOUNT TEMPLATE JSITEMCOMP JSITEMCOMPDATE "
                                                "JSDOUT ")
                          + pictures + stamps)),
         QStringLiteral("ITEMID"), 1},
        // The work-order column is not named here and so stays shown.
        {QStringLiteral("View Goods Outward"),
         words((QStringLiteral("LUPRODTYPE BCOUNT JSITEMCOMPDATE JSDOUT ") + sizes)),
         words((keys + QStringLiteral("VOLUME COMMENT TEMPLATE JSITEMCOMP ") + pictures + costs + stamps)),
         QStringLiteral("ITEMID"), 2},
    };
    return views;
}

void setVisibleColumns(data::LiveQuery& query, const ColumnView& view)
{
    QVector<data::GridColumn> columns = query.gridColumns();
    for (data::GridColumn& column : columns)
        column.visible = !view.hidden.contains(column.name.toUpper());
    query.setGridColumns(columns);
}

void hideInvisibleColumns(dataui::TvornGrid& grid)
{
    data::LiveQuery* query = grid.query();
    if (!query)
        return;
    for (int c = 0; c < grid.liveModel()->columnCount(); ++c) {
        bool visible = true;
        // A model column with no matching entry stays visible; when several entries match, the
        // last one decides.
        for (const data::GridColumn& column : query->gridColumns())
            if (column.name.compare(grid.liveModel()->columnName(c), Qt::CaseInsensitive) == 0)
                visible = column.visible;
        grid.setColumnHidden(c, !visible);
    }
}

void followVisibleColumns(dataui::TvornGrid& grid)
{
    QObject::connect(grid.liveModel(), &QAbstractItemModel::modelReset, &grid,
                     [&grid] { hideInvisibleColumns(grid); });
    hideInvisibleColumns(grid);
}

void applyColumnView(dataui::TvornGrid& grid, data::DataSource& source, const ColumnView& view, int& setting,
                     bool stretchFirst)
{
    // The RestoreCursor guard restores the wait cursor on every way out, the rethrow included.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    if (stretchFirst)
        grid.setStretchColumn(view.stretch);
    // The grid is detached while the query is prepared anew; if any step throws, the catch
    // attaches it again before the exception goes on.
    grid.setDataSource(nullptr);
    data::LiveQuery& query = *source.dataset();
    try {
        data::ControlsOff held(query);
        query.invalidateSql();
        setVisibleColumns(query, view);
        if (!stretchFirst)
            grid.setStretchColumn(view.stretch);
        // A closed query takes the columns when its area opens it.
        if (query.isOpen())
            query.refresh();
        held.release();
    } catch (...) {
        grid.setDataSource(&source);
        throw;
    }
    // The stored number changes only after the query was prepared without throwing, so a failed
    // switch keeps the old number.
    setting = view.setting;
    grid.setDataSource(&source);
    // Hides the columns directly after attaching, without waiting for a model reset.
    hideInvisibleColumns(grid);
    grid.viewport()->update();
}

}  // namespace quarvo::workspace::filters
