#pragma once

#include "platform/data/ColumnDecl.h"
#include "platform/data/LiveQuery.h"

#include <QString>
#include <QStringList>

// Small helpers for the set-up functions of the data module's datasets.
namespace quarvo::core::setup {

// Changes the declaration of each column.
template <class Change>
void declare(data::LiveQuery& query, const QStringList& columns, Change change)
{
    for (const QString& column : columns) {
        data::ColumnDecl decl = query.decl(column);
        change(decl);
        query.declare(decl);
    }
}

inline void readOnly(data::LiveQuery& q, const QStringList& c) { declare(q, c, [](data::ColumnDecl& d) { d.readOnly = true; }); }
inline void computed(data::LiveQuery& q, const QStringList& c) { declare(q, c, [](data::ColumnDecl& d) { d.computed = true; }); }
inline void required(data::LiveQuery& q, const QStringList& c) { declare(q, c, [](data::ColumnDecl& d) { d.required = true; }); }
inline void money(data::LiveQuery& q, const QStringList& c) { declare(q, c, [](data::ColumnDecl& d) { d.money = true; }); }
inline void upperCase(data::LiveQuery& q, const QStringList& c) { declare(q, c, [](data::ColumnDecl& d) { d.upperCase = true; }); }
inline void trimmed(data::LiveQuery& q, const QStringList& c) { declare(q, c, [](data::ColumnDecl& d) { d.trimmed = true; }); }
inline void dateOnly(data::LiveQuery& q, const QStringList& c) { declare(q, c, [](data::ColumnDecl& d) { d.dateOnly = true; }); }

// A calculated floating-point column, filled by the calculate-fields handler.
inline void calculated(data::LiveQuery& q, const QString& column)
{
    declare(q, {column}, [](data::ColumnDecl& d) {
        d.calculated = true;
        d.computed = true;
        d.calculatedType = QMetaType::Double;
    });
}

// One grid column: name, title (empty: the name) and display format.
struct Col : data::GridColumn {
    Col(const QString& column, const QString& titleText, const QString& format = QString())
    {
        name = column;
        title = titleText;
        displayFormat = format;
    }
};

// The grid columns in order; each title and format also becomes the column's declaration, so
// that other controls bound to the column show the same.
inline void grid(data::LiveQuery& query, const QVector<Col>& grid)
{
    const QVector<data::GridColumn> columns(grid.begin(), grid.end());
    query.setGridColumns(columns);
    for (const data::GridColumn& column : columns)
        declare(query, {column.name}, [&](data::ColumnDecl& d) {
            if (!column.title.isEmpty())
                d.title = column.title;
            if (!column.displayFormat.isEmpty())
                d.displayFormat = column.displayFormat;
        });
}

// Title orders of the named columns, each ordered by its own name.
inline QVector<data::OrderItem> titleOrders(const QStringList& columns)
{
    QVector<data::OrderItem> items;
    for (const QString& column : columns)
        items.append({column, column, QString()});
    return items;
}

}  // namespace quarvo::core::setup
