#pragma once

// Checks of a list shown from a row far down in the orders a click on its titles gives.

#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Trace.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantList>

namespace quarvo::test {

// The keys of a list from its current row to its last, and from the row before it up to its
// first, in the list's order.
inline QVariantList keysDown(data::LiveQuery& q)
{
    QVariantList keys;
    for (; !q.eof(); q.next())
        keys << q.value(q.keyColumns().front());
    return keys;
}
inline QVariantList keysUp(data::LiveQuery& q)
{
    QVariantList keys;
    for (q.prior(); !q.bof(); q.prior())
        keys.prepend(q.value(q.keyColumns().front()));
    return keys;
}

// For every order a click on one of the list's titles gives (an order item of a grid column), in
// both directions, the list (closed, with at least `rows` rows and a fetch block a fraction of
// them) is shown from a row far down: the rows then read upwards and downwards are the whole
// list's, in its order; and every statement the list runs for them reads its rows through an
// index (the server neither sorts them nor reads the table whole). `planning` prepares the
// statements again for their plans.
inline void expectTitleOrdersReadThroughAnIndex(data::LiveQuery& list, data::Transaction& planning, int rows)
{
    int orders = 0;
    for (const data::OrderItem& item : list.orderItems()) {
        bool clickable = false;
        for (const data::GridColumn& column : list.gridColumns())
            clickable = clickable || column.name.compare(item.column, Qt::CaseInsensitive) == 0;
        if (!clickable)
            continue;
        for (const bool descending : {false, true}) {
            ++orders;
            SCOPED_TRACE(QStringLiteral("%1 by %2%3")
                             .arg(list.name(), item.column, descending ? QStringLiteral(" descending") : QString())
                             .toStdString());
            list.close();
            list.setOrdering(item.column, descending);
            list.open();
            const QVariantList whole = keysDown(list);
            ASSERT_GE(whole.size(), rows);
            const int far = int(whole.size()) * 4 / 5;

            QStringList statements;
            data::setTraceListener([&](const data::TraceEntry& e) {
                if (e.kind == data::TraceKind::Prepare)
                    statements << e.sql;
            });
            list.close();
            list.open();
            const bool found = list.locate(list.keyColumns(), {whole[far]});
            const bool heldFromIt = list.canFetchBefore();
            const QVariantList up = keysUp(list);
            list.locate(list.keyColumns(), {whole[far]});
            const QVariantList down = keysDown(list);
            data::setTraceListener({});
            EXPECT_TRUE(found);
            EXPECT_TRUE(heldFromIt);
            EXPECT_EQ(up, whole.mid(0, far));
            EXPECT_EQ(down, whole.mid(far));

            // The list's own statements: its select, also narrowed to the rows before, at or
            // after a row, in its order or the other way round, and those reading only the
            // order's columns of it (whose select list holds no sub-select).
            const QString select = list.preparedSql().section(QStringLiteral(" FROM "), 0, 0);
            const QString from = list.preparedSql().mid(select.size()).section(QStringLiteral(" WHERE "), 0, 0)
                                     .section(QStringLiteral(" ORDER BY "), 0, 0);
            QStringList unindexed;
            int own = 0;
            for (const QString& sql : statements) {
                const bool narrow = sql.mid(sql.indexOf(QStringLiteral(" FROM "))).startsWith(from + QLatin1Char(' '));
                if (!sql.startsWith(select) && !narrow)
                    continue;
                ++own;
                data::Statement statement(planning);
                statement.prepare(sql);
                // The list's own stream is the last plan line; sub-selects come before it.
                const QString plan = statement.plan().trimmed().split(QLatin1Char('\n')).last();
                if (plan.contains(QStringLiteral("SORT")) || plan.contains(QStringLiteral("NATURAL")))
                    unindexed << plan + QStringLiteral(" for ") + sql.mid(sql.lastIndexOf(QStringLiteral(" WHERE ")));
            }
            EXPECT_GT(own, 2);
            unindexed.removeDuplicates();
            EXPECT_TRUE(unindexed.isEmpty()) << unindexed.join(QLatin1Char('\n')).toStdString();
        }
    }
    EXPECT_GT(orders, 0);
    list.close();
}

}  // namespace quarvo::test
