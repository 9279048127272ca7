#pragma once

#include "core/datamodule/StatementPattern.h"
#include "platform/data/ColumnDecl.h"
#include "platform/data/LiveQuery.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Small helpers that keep the set-up functions of the data module's datasets declarative.
namespace quarvo::core::setup {

// Changes the declaration of each column (quoted names such as "\"LENGTH\"" are declared bare).
template <class Change>
void declare(data::LiveQuery& query, const QStringList& columns, Change change)
{
    for (const QString& column : columns) {
        data::ColumnDecl decl = query.decl(column);
        change(decl);
        query.declare(decl);
    }
}

void readOnly(data::LiveQuery& q, const QStringList& columns);
void computed(data::LiveQuery& q, const QStringList& columns);
void required(data::LiveQuery& q, const QStringList& columns);
void money(data::LiveQuery& q, const QStringList& columns);
void upperCase(data::LiveQuery& q, const QStringList& columns);
void trimmed(data::LiveQuery& q, const QStringList& columns);
void dateOnly(data::LiveQuery& q, const QStringList& columns);
// Floating-point columns not in the select, filled by the calculate-fields handler.
void calculated(data::LiveQuery& q, const QStringList& columns);

// One grid column: name, title (empty: the name) and display format.
struct Col : data::GridColumn {
    Col(const QString& column, const QString& titleText, const QString& format = QString())
    {
        name = column;
        title = titleText;
        displayFormat = format;
    }
};

// The grid columns in the listed order; each title and format also becomes the column's
// declaration, so that other controls bound to the column show the same. Only `shown` of
// them (all when empty) are visible at first, the others wait for a column view to show them.
void grid(data::LiveQuery& q, const QVector<Col>& columns, const QStringList& shown = {});

// Title orders of the named columns, each ordered by its own name, in both directions.
QVector<data::OrderItem> titleOrders(const QStringList& columns);

// The largest size in millimetres a user may give a block, slab, item or line. It keeps the
// volume of one piece at the largest size (in cubic metres, three decimals) within the lists'
// nine-digit volume columns: 99.999 m cubed is 999 970 m3.
inline constexpr double kMaxSizeMm = 99999;

// Sizes in millimetres: more than 0 and at most kMaxSizeMm.
void sizes(data::LiveQuery& q, const QStringList& columns);
// Counts and places (number of items, row in the yard): not negative.
void counts(data::LiveQuery& q, const QStringList& columns);
// The bounds above for each of `columns` whose name says what it holds (LENGTH, GLEN,
// NOOFITEMS, LOCROW, ...); other columns keep only the bounds of their type.
void numberBounds(data::LiveQuery& q, const QStringList& columns);

// The update, insert and delete statements of the pattern; the numbers they write get their
// bounds (numberBounds).
void setWrites(data::LiveQuery& q, const TableWrite& t, const Constants& insertConstants = {},
               const QStringList& insertLeavesOut = {}, const Constants& updateConstants = {});

}  // namespace quarvo::core::setup
