/*
 * Fills an 11-row table in a temporary database, then generates one grouped report twice: once
 * walking a live query and once walking a cursor, both over the same SELECT in one transaction.
 * Each source is wrapped in its own ReportData adapter, which is all the report sees. Both runs
 * must give the same two pages, so the engine cannot tell the two kinds of source apart.
 */
#include "ReportFixture.h"
#include "support/TestDatabase.h"

#include "platform/data/Connection.h"
#include "platform/data/Cursor.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::report;

// A report walks a live query and a cursor over the same rows of a database alike, grouping
// and laying them out over pages.
TEST(ReportDataSources, LiveQueryAndCursorRowsLaidOut)
{
    test::TempDatabase db;
    auto con = db.connect();
    // Rows 1 to 4 get KIND A and rows 5 to 11 get KIND B from the condition below, so the report
    // has two groups.
    con->executeImmediate(QStringLiteral("CREATE TABLE RT (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), KIND CHAR(1))"));
    {
        data::Transaction t(*con);
        for (int i = 1; i <= 11; ++i)
            data::execute(t, QStringLiteral("INSERT INTO RT VALUES (?, ?, ?)"),
                          {i, QStringLiteral("row %1").arg(i), i <= 4 ? QStringLiteral("A") : QStringLiteral("B")});
        // Committed in its own transaction so the reading transaction opened below sees all 11
        // rows.
        t.commit();
    }
    data::Transaction tra(*con);
    const QString sql = QStringLiteral("SELECT ID, NAME, KIND FROM RT ORDER BY ID");
    data::LiveQuery query(tra);
    query.setSql(sql);
    // With 3 rows per fetch block, the 11 rows arrive in several blocks, so the report has to walk
    // past block edges.
    query.setFetchBlock(3);
    query.open();
    data::Cursor cursor(tra);
    cursor.setSql(sql);
    LiveQueryData fromQuery(query);
    CursorData fromCursor(cursor);

    // The ReportData adapter is the only thing that changes between the two runs; report, group
    // and footer are rebuilt the same way each time.
    for (ReportData* source : std::initializer_list<ReportData*>{&fromQuery, &fromCursor}) {
        ReportRun run;
        Report r(run);
        test::setUpSmallReport(r);
        // Grouping on KIND closes group A after row 4 and group B after row 11, each with a footer
        // band that prints its KIND.
        Group& g = r.addGroup(QStringLiteral("KIND"));
        g.footer.height = 10;
        g.footer.field(QStringLiteral("KIND"), QRectF(0, 0, 20, 10));
        r.data = source;
        ReportPages pages;
        r.generate(pages);
        // 11 rows and 2 group footers: 8 bands on page 1, 5 on page 2.
        ASSERT_EQ(pages.pageCount(), 2);
        EXPECT_EQ(test::texts(pages, 0),
                  (QStringList{"HEADER", "row 1", "row 2", "row 3", "row 4", "A", "row 5", "row 6", "row 7", "Page: 1"}));
        EXPECT_EQ(test::texts(pages, 1), (QStringList{"HEADER", "row 8", "row 9", "row 10", "row 11", "B", "Page: 2"}));
    }
}
