/*
 * Checks the SQL texts of the planning, sales and sawing queries of TdmLocalStore. kPlanned lists
 * each query by its expected object name and member pointer, and says whether it has write
 * statements. The first test reads texts from a store with no connection. In it, each writing list
 * must update, insert and delete the table its select reads, with update and delete keyed on OLD_
 * parameters; each lookup must have no write text at all. The second test opens every select and
 * prepares every write statement on a fresh test::PlanningStore database, then executes the two
 * schedule cursors.
 */
#include "PlanningStore.h"

#include "platform/data/SqlText.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using quarvo::core::TdmLocalStore;
using namespace quarvo;

namespace {

// Every planning, sales and sawing list; the lists write, the lookups write nothing.
struct Planned {
    // Checked against the query's objectName, so a member pointer paired with the wrong name fails
    // the first test.
    const char* name;
    data::LiveQuery TdmLocalStore::*query;
    // True demands edit, insert and delete texts that name one table; false demands all three be
    // empty.
    bool writes;
};

const Planned kPlanned[] = {
    {"IB_QEstimates", &TdmLocalStore::IB_QEstimates, true},
    {"IB_QEstimateItems", &TdmLocalStore::IB_QEstimateItems, true},
    {"IB_QProductTypeLookup", &TdmLocalStore::IB_QProductTypeLookup, false},
    {"IB_QStockCodesLookup2", &TdmLocalStore::IB_QStockCodesLookup2, false},
    {"IB_QJSchedule", &TdmLocalStore::IB_QJSchedule, true},
    {"IB_QJScheduleItems", &TdmLocalStore::IB_QJScheduleItems, true},
    {"IB_QProductTypeLookup2", &TdmLocalStore::IB_QProductTypeLookup2, false},
    {"IB_QStockCodesLookup3", &TdmLocalStore::IB_QStockCodesLookup3, false},
    {"IB_QStockCodeLookupNew", &TdmLocalStore::IB_QStockCodeLookupNew, false},
    {"IB_QProjectLookup", &TdmLocalStore::IB_QProjectLookup, false},
    {"IB_QWorkOrderLookup2", &TdmLocalStore::IB_QWorkOrderLookup2, false},
    {"IB_QWorkOrderLookup", &TdmLocalStore::IB_QWorkOrderLookup, false},
    {"IB_QBPSales", &TdmLocalStore::IB_QBPSales, true},
    {"IB_QBPSalesItems", &TdmLocalStore::IB_QBPSalesItems, true},
    {"IB_QBPSalesName", &TdmLocalStore::IB_QBPSalesName, false},
    {"IB_QStockBPSales", &TdmLocalStore::IB_QStockBPSales, false},
    {"IB_QGSRequest", &TdmLocalStore::IB_QGSRequest, true},
    {"IB_QGSRequestItems", &TdmLocalStore::IB_QGSRequestItems, true},
    {"IB_QStoneDescLookup2", &TdmLocalStore::IB_QStoneDescLookup2, false},
    {"IB_QIssueto", &TdmLocalStore::IB_QIssueto, false},
    {"IB_QCutDir", &TdmLocalStore::IB_QCutDir, false},
    {"IB_QBlockSawLog", &TdmLocalStore::IB_QBlockSawLog, true},
    {"IB_QGSList", &TdmLocalStore::IB_QGSList, true},
    {"IB_QProjectLookup3", &TdmLocalStore::IB_QProjectLookup3, false},
    {"IB_QWorkOrderLookup4", &TdmLocalStore::IB_QWorkOrderLookup4, false},
    {"IB_QSlabSawLog", &TdmLocalStore::IB_QSlabSawLog, true},
    {"IB_QBSList", &TdmLocalStore::IB_QBSList, true},
    {"IB_QScheduleLookup", &TdmLocalStore::IB_QScheduleLookup, false},
    {"IB_QItemLookup", &TdmLocalStore::IB_QItemLookup, false},
    {"IB_QBlockPSRHead", &TdmLocalStore::IB_QBlockPSRHead, true},
    {"IB_QBlockPSR", &TdmLocalStore::IB_QBlockPSR, true},
    {"IB_QBlockLookup", &TdmLocalStore::IB_QBlockLookup, false},
    {"IB_QWorkOrderLookup5", &TdmLocalStore::IB_QWorkOrderLookup5, false},
};

// The table a write statement names ("UPDATE T", "INSERT INTO T(", "DELETE FROM T").
QString tableOf(const QString& sql)
{
    // Anchored at the start of the trimmed text, it captures the word after the verb: "INSERT INTO
    // T(" gives T because \w stops at the parenthesis. Text that starts with none of the three
    // verbs gives an empty string, which the caller asserts against.
    static const QRegularExpression table(QStringLiteral("^(?:UPDATE|INSERT INTO|DELETE FROM)\\s+(\\w+)"));
    return table.match(sql.trimmed()).captured(1);
}

// A list's update and delete act on the row read (keyed by its OLD_ values), all three on the
// table the list reads; a lookup has no write statements.
TEST(PlanningStatements, ListsWriteTheirRowAndLookupsWriteNothing)
{
    TdmLocalStore dm;
    for (const Planned& p : kPlanned) {
        SCOPED_TRACE(p.name);
        const data::LiveQuery& q = dm.*p.query;
        EXPECT_EQ(q.objectName(), QLatin1String(p.name));
        if (!p.writes) {
            // All three are compared in one list so a failure message shows which of them is set.
            EXPECT_EQ((QStringList{q.editSql(), q.insertSql(), q.deleteSql()}), (QStringList{QString(), QString(), QString()}));
            continue;
        }
        // The edit statement's table is the reference; insert and delete must name the same one.
        const QString table = tableOf(q.editSql());
        ASSERT_FALSE(table.isEmpty()) << q.editSql().toStdString();
        // The leading space in " FROM " keeps the match on the FROM clause of the select rather
        // than inside another word.
        EXPECT_TRUE(q.sql().contains(QStringLiteral(" FROM ") + table)) << q.sql().toStdString();
        EXPECT_EQ(tableOf(q.insertSql()), table);
        EXPECT_EQ(tableOf(q.deleteSql()), table);
        // Only the text after the first " WHERE " is searched. The row must therefore be found by
        // OLD_ parameters, the values as read, not by edited values.
        for (const QString& keyed : {q.editSql(), q.deleteSql()})
            EXPECT_TRUE(keyed.section(QStringLiteral(" WHERE "), 1).contains(QStringLiteral(":OLD_")))
                << keyed.toStdString();
    }
}

// Every select opens and every write statement prepares on a fresh database.
TEST(PlanningStatements, PrepareOnAFreshDatabase)
{
    // A fresh database connected as SYSDBA, so role rules cannot stop a select or a prepare.
    test::PlanningStore store;
    for (const Planned& p : kPlanned) {
        SCOPED_TRACE(p.name);
        data::LiveQuery& q = store.dm.*p.query;
        // open runs the select. A throw, or a query left closed, fails the case.
        EXPECT_NO_THROW(q.open());
        EXPECT_TRUE(q.isOpen());
        q.close();
        for (const QString& sql : {q.editSql(), q.insertSql(), q.deleteSql()}) {
            if (sql.isEmpty())
                continue;
            SCOPED_TRACE(sql.toStdString());
            // Each statement is prepared on the store's IB_Transaction1 but not executed. What is
            // prepared is the text data::toPositional returns, not the named-parameter form.
            data::Statement statement(store.dm.IB_Transaction1);
            EXPECT_NO_THROW(statement.prepare(data::toPositional(sql).sql));
        }
    }
    // These two cursors are executed, not only prepared, with JOBIND set to 1, and must not throw.
    for (data::Cursor* cursor : {&store.dm.IB_CUpdSchedule, &store.dm.IB_CUpdGoodsOut}) {
        cursor->setParam(QStringLiteral("JOBIND"), 1);
        EXPECT_NO_THROW(cursor->execute());
    }
}

}  // namespace
