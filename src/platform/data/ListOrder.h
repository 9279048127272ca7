#pragma once

#include "platform/data/Statement.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

namespace quarvo::data {

// The order of a list as terms over plain columns of its select, so that the rows before or
// after a given row can be named by a condition on that row's values instead of being read.
// A row's "group" is the rows holding the same values in every term (ties); the server's order
// within a group is kept by reading groups whole.
//
// Only orders the conditions can express exactly are taken: every term a select column that
// reads a table or view column (by position or name), ascending or descending with the
// server's usual place for nulls (first ascending, last descending). Conditions that include
// the nulls of the first term ("or null") make the server sort instead of walking an index, so
// that rows tying in the order could come in another order: callers read those nulls apart.
class ListOrder {
public:
    struct Term {
        int column = -1;     // index in the select's columns
        QString expression;  // the column as a WHERE clause names it
        bool descending = false;
        bool nullable = true;  // the column may hold nulls (the server says so)
    };

    // Null when `order` (the text after ORDER BY) cannot be expressed this way.
    static std::optional<ListOrder> of(const QString& order, const QVector<ColumnInfo>& columns);

    const QVector<Term>& terms() const { return terms_; }

    // Conditions on the terms of a row whose values are `values` (one per term). Parameters are
    // named `prefix` + a number and their values added to `params`.
    // Rows of that row's group or after it. Without `firstNulls`, the rows whose first term is
    // null are left out (they come last in a descending order).
    QString atOrAfter(const QVariantList& values, const QString& prefix, QHash<QString, QVariant>& params,
                      bool firstNulls = true) const;
    // Rows strictly before that row's group. Without `firstNulls`, the rows whose first term is
    // null are left out (they come first in an ascending order: a condition without them lets
    // the server walk an index backwards from the row).
    QString before(const QVariantList& values, const QString& prefix, QHash<QString, QVariant>& params,
                   bool firstNulls = true) const;

    // Whether a select can be narrowed by conditions without changing what its rows are: no
    // grouping, union, DISTINCT, FIRST/SKIP or ROWS of its own.
    static bool canNarrow(const QString& select);
    // The top-level ORDER BY text of a select (empty when it has none).
    static QString orderByOf(const QString& select);
    // The column a plain select column is named by in a WHERE clause (empty for expressions).
    static QString columnExpression(const ColumnInfo& column);

private:
    QString chain(const QVariantList& values, const QString& prefix, QHash<QString, QVariant>& params,
                  bool includeGroup, bool firstNulls) const;
    QVector<Term> terms_;
};

}  // namespace quarvo::data
