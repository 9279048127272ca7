#pragma once

#include "core/datamodule/planning/WriteStatements.h"
#include "platform/data/LiveQuery.h"

#include <functional>

// Small helpers that keep the dataset set-up functions declarative.
namespace quarvo::core::planning {

// Changes the declaration of each named column.
void declareEach(data::LiveQuery& q, const QStringList& columns, const std::function<void(data::ColumnDecl&)>& change);

void declareDateOnly(data::LiveQuery& q, const QStringList& columns);
void declareComputed(data::LiveQuery& q, const QStringList& columns);
void declareReadOnly(data::LiveQuery& q, const QStringList& columns);
// Calculated floating-point columns filled by the calculate-fields handler.
void declareCalculated(data::LiveQuery& q, const QStringList& columns);

// Title orders: each column sorts by itself, in both directions.
QVector<data::OrderItem> titleOrders(const QStringList& columns);

// The update, insert and delete statements of the pattern.
void setWrites(data::LiveQuery& q, const TableWrite& t, const Constants& insertConstants = {},
               const QStringList& insertLeavesOut = {});

// One column of a grid, in the order shown.
struct ColumnView {
    QString name;
    QString title;
    QString format = {};
};

// The grid columns in the listed order, each with its title and format; only `shown` of them
// (all when empty) are visible at first, the others wait for a column view to show them.
void setGrid(data::LiveQuery& q, const QVector<ColumnView>& columns, const QStringList& shown = {});

// The column name of a grid entry ("\"LENGTH\"" -> LENGTH).
QString bareName(const QString& column);

}  // namespace quarvo::core::planning
