/*
 * Checks that a listener set with setTraceListener receives an entry for each database step,
 * carrying its kind, its failed flag and its bound values. It also checks that traceText renders
 * those values as SQL literals, and that work done after the listener is cleared produces no
 * entries.
 */
#include "platform/data/DbError.h"
#include "platform/data/Statement.h"
#include "platform/data/Trace.h"
#include "platform/data/Transaction.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace quarvo::data {
namespace {

TEST(Trace, TellsTheListenerEachStepWithItsValuesAndNothingOnceRemoved)
{
    test::TempDatabase db;
    auto connection = db.connect();
    QList<TraceEntry> entries;
    setTraceListener([&](const TraceEntry& e) { entries.append(e); });
    {
        Transaction t(*connection);
        execute(t, QStringLiteral("INSERT INTO TBLWAREHOUSE(WAREHOUSEIND, WAREHOUSE) VALUES(?, ?)"), {7, QStringLiteral("O'Neill Yard")});
        // The second insert is expected to throw, which gives an execute entry marked failed.
        EXPECT_THROW(execute(t, QStringLiteral("INSERT INTO TBLWAREHOUSE(WAREHOUSEIND) VALUES(?)"), {7}), DbError);
        t.rollback();
    }
    setTraceListener({});
    QStringList kinds;
    for (const TraceEntry& e : entries)
        kinds << QString::number(int(e.kind)) + (e.failed ? QStringLiteral("!") : QString());
    // start, prepare, execute, prepare, failed execute, rollback
    EXPECT_EQ(kinds, QStringList({QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                                  QStringLiteral("1!"), QStringLiteral("4")}));
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries[2].params, QVariantList({7, QStringLiteral("O'Neill Yard")}));
    // Parameters are numbered from 1, and text values are written as literals with their quote
    // doubled.
    EXPECT_TRUE(traceText(entries[2]).contains(QStringLiteral("params: 1 = 7, 2 = 'O''Neill Yard'")));
    EXPECT_TRUE(traceText(entries[4]).contains(QStringLiteral("EXECUTE")) && traceText(entries[4]).contains(QStringLiteral("FAILED")));

    entries.clear();
    // Entries were cleared and the listener removed, so this work must add nothing and tracing()
    // must report false.
    Transaction t(*connection, Isolation::ReadCommitted, true);
    selectValue(t, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    t.commit();
    EXPECT_TRUE(entries.isEmpty());
    EXPECT_FALSE(tracing());
}

}  // namespace
}  // namespace quarvo::data
