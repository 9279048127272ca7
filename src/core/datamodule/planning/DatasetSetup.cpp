/*
 * Implements the helpers that keep dataset set-up declarative. Each declaration helper reads a
 * column's current declaration, changes fields in it and declares it again, so several calls on
 * one column add up instead of replacing one another. setWrites installs the update, insert and
 * delete statements built from one table pattern. setGrid declares titles and formats and builds
 * the grid column list in a single pass.
 */
#include "core/datamodule/planning/DatasetSetup.h"

namespace quarvo::core::planning {

using data::ColumnDecl;
using data::LiveQuery;

QString bareName(const QString& column)
{
    // "\"length\"" becomes LENGTH: the quotes are removed, then the name is upper-cased, so quoted
    // and bare spellings reach the same declaration.
    QString name = column;
    name.remove(QLatin1Char('"'));
    return name.toUpper();
}

void declareEach(LiveQuery& q, const QStringList& columns, const std::function<void(ColumnDecl&)>& change)
{
    for (const QString& column : columns) {
        // Starts from the existing declaration and forces its name to the bare form before the
        // change runs.
        ColumnDecl d = q.decl(bareName(column));
        d.name = bareName(column);
        change(d);
        q.declare(d);
    }
}

void declareDateOnly(LiveQuery& q, const QStringList& columns)
{
    declareEach(q, columns, [](ColumnDecl& d) { d.dateOnly = true; });
}

void declareComputed(LiveQuery& q, const QStringList& columns)
{
    declareEach(q, columns, [](ColumnDecl& d) { d.computed = true; });
}

void declareReadOnly(LiveQuery& q, const QStringList& columns)
{
    declareEach(q, columns, [](ColumnDecl& d) { d.readOnly = true; });
}

void declareCalculated(LiveQuery& q, const QStringList& columns)
{
    declareEach(q, columns, [](ColumnDecl& d) {
        d.calculated = true;
        // The type is set to Double with the flag, so every calculated column declared here is
        // floating point.
        d.calculatedType = QMetaType::Double;
    });
}

QVector<data::OrderItem> titleOrders(const QStringList& columns)
{
    QVector<data::OrderItem> items;
    for (const QString& c : columns)
        items.append({c, c, QString()});
    return items;
}

void setWrites(LiveQuery& q, const TableWrite& t, const Constants& insertConstants, const QStringList& insertLeavesOut)
{
    q.setEditSql(updateStatement(t));
    q.setInsertSql(insertStatement(t, insertConstants, insertLeavesOut));
    q.setDeleteSql(deleteStatement(t));
}

void setGrid(LiveQuery& q, const QVector<ColumnView>& columns, const QStringList& shown)
{
    QVector<data::GridColumn> grid;
    for (const ColumnView& c : columns) {
        const QString name = bareName(c.name);
        declareEach(q, {name}, [&c](ColumnDecl& d) {
            // An empty title or format keeps whatever was declared before.
            if (!c.title.isEmpty())
                d.title = c.title;
            if (!c.format.isEmpty())
                d.displayFormat = c.format;
        });
        // An empty `shown` makes every column visible; otherwise a column is matched by its bare
        // name, so `shown` must list bare names.
        grid.append({name, c.title, c.format, 0, shown.isEmpty() || shown.contains(name)});
    }
    q.setGridColumns(grid);
}

}  // namespace quarvo::core::planning
