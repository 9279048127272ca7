#include "core/datamodule/DatasetSetup.h"

namespace quarvo::core::setup {

using data::ColumnDecl;
using data::LiveQuery;

namespace {

// The column name of a grid entry ("\"LENGTH\"" -> LENGTH).
QString bareName(const QString& column)
{
    QString name = column;
    name.remove(QLatin1Char('"'));
    return name.toUpper();
}

}  // namespace

void readOnly(LiveQuery& q, const QStringList& c) { declare(q, c, [](ColumnDecl& d) { d.readOnly = true; }); }
void computed(LiveQuery& q, const QStringList& c) { declare(q, c, [](ColumnDecl& d) { d.computed = true; }); }
void required(LiveQuery& q, const QStringList& c) { declare(q, c, [](ColumnDecl& d) { d.required = true; }); }
void money(LiveQuery& q, const QStringList& c) { declare(q, c, [](ColumnDecl& d) { d.money = true; }); }
void upperCase(LiveQuery& q, const QStringList& c) { declare(q, c, [](ColumnDecl& d) { d.upperCase = true; }); }
void trimmed(LiveQuery& q, const QStringList& c) { declare(q, c, [](ColumnDecl& d) { d.trimmed = true; }); }
void dateOnly(LiveQuery& q, const QStringList& c) { declare(q, c, [](ColumnDecl& d) { d.dateOnly = true; }); }

void calculated(LiveQuery& q, const QStringList& columns)
{
    declare(q, columns, [](ColumnDecl& d) {
        d.calculated = true;
        d.calculatedType = QMetaType::Double;
    });
}

void grid(LiveQuery& q, const QVector<Col>& columns, const QStringList& shown)
{
    QVector<data::GridColumn> entries;
    for (const Col& c : columns) {
        data::GridColumn entry = c;
        entry.name = bareName(c.name);
        entry.visible = shown.isEmpty() || shown.contains(entry.name);
        declare(q, {entry.name}, [&entry](ColumnDecl& d) {
            if (!entry.title.isEmpty())
                d.title = entry.title;
            if (!entry.displayFormat.isEmpty())
                d.displayFormat = entry.displayFormat;
        });
        entries.append(entry);
    }
    q.setGridColumns(entries);
}

QVector<data::OrderItem> titleOrders(const QStringList& columns)
{
    QVector<data::OrderItem> items;
    for (const QString& column : columns)
        items.append({column, column, QString()});
    return items;
}

void setWrites(LiveQuery& q, const TableWrite& t, const Constants& insertConstants, const QStringList& insertLeavesOut,
               const Constants& updateConstants)
{
    q.setEditSql(updateStatement(t, updateConstants));
    q.setInsertSql(insertStatement(t, insertConstants, insertLeavesOut));
    q.setDeleteSql(deleteStatement(t));
}

}  // namespace quarvo::core::setup
