#include "ReportFixture.h"
#include "support/TestDatabase.h"

#include "platform/data/Connection.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportQuery.h"

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::report;

// A report query's rows arrive while the report is laid out: every row comes out in order
// with its named parameter applied, and a failure met late in the fetch stops the report with
// that error instead of ending it early as if complete.
TEST(ReportQuery, RowsArriveWhileLaidOutAndLateFailuresSurface)
{
    test::TempDatabase db;
    auto con = db.connect();
    test::addNamedRows(*con, QStringLiteral("RQ"), 3000);
    data::Transaction t(*con, data::Isolation::ReadCommitted, true);
    ReportRun run(t);
    ReportQuery q(QStringLiteral("IBOQuery1"), run);
    q.setSql(QStringLiteral("SELECT NAME, 100 / (ID - CAST(:BAD AS INTEGER)) AS RATIO FROM RQ WHERE ID >= :FIRST ORDER BY ID"));
    q.setParam(QStringLiteral("FIRST"), 11);
    q.setParam(QStringLiteral("BAD"), 0);
    q.open();
    Report r(run);
    test::setUpSmallReport(r);
    r.data = &q;
    ReportPages pages;
    EXPECT_TRUE(r.generate(pages));
    const QStringList texts = test::allTexts(pages).filter(QStringLiteral("row "));
    ASSERT_EQ(texts.size(), 2990);
    EXPECT_EQ(texts.first(), QStringLiteral("row 11"));
    EXPECT_EQ(texts.last(), QStringLiteral("row 3000"));
    EXPECT_EQ(q.rowCount(), 2990);

    // A rule that changes the column a field reads while the report runs is followed, though
    // the field's texts are formatted ahead of the layout.
    ReportItem& name = *r.detail.items().front();
    r.detail.beforePrint = [&] {
        name.column = q.currentRow() < 1000 ? QStringLiteral("NAME") : QStringLiteral("RATIO");
        return true;
    };
    EXPECT_TRUE(r.generate(pages));
    EXPECT_EQ(test::allTexts(pages).filter(QStringLiteral("row ")).size(), 1000);
    r.detail.beforePrint = nullptr;
    name.column = QStringLiteral("NAME");

    // Division by zero at the 2490th row: raised while laid out, or already by open() when the
    // fetch has met it before the first row is asked for (a busy machine).
    q.setParam(QStringLiteral("BAD"), 2500);
    EXPECT_THROW(
        {
            q.open();
            r.generate(pages);
        },
        std::exception);
    q.close();
    EXPECT_FALSE(q.isOpen());
}

// Ranked rows come out in the order of their rank and, within a rank, in the statement's order;
// a failure of the fetch is raised by open() rather than leaving the rows it read in order.
TEST(ReportQuery, RankedRowsKeepTheStatementOrderWithinARank)
{
    test::TempDatabase db;
    auto con = db.connect();
    con->executeImmediate(QStringLiteral("CREATE TABLE RQ (ID INTEGER NOT NULL PRIMARY KEY, GRP INTEGER)"));
    {
        data::Transaction t(*con);
        for (const char* values : {"1, 2", "2, 1", "3, 2", "4, 0", "5, 1", "6, NULL", "7, 0"})
            t.execute(QStringLiteral("INSERT INTO RQ VALUES (%1)").arg(QLatin1String(values)));
        t.commit();
    }
    data::Transaction t(*con, data::Isolation::ReadCommitted, true);
    ReportRun run(t);
    ReportQuery q(QStringLiteral("IBOQuery1"), run);
    q.setSql(QStringLiteral("SELECT ID, GRP, 100 / (ID - CAST(:BAD AS INTEGER)) AS RATIO FROM RQ ORDER BY ID DESC"));
    q.setRowRank([](const ReportQuery& row) {
        const QVariant group = row.value(QStringLiteral("GRP"));
        return group.isNull() ? qint64(-1) : group.toLongLong();
    });
    q.setParam(QStringLiteral("BAD"), 0);
    q.open();
    QStringList ids;
    for (bool more = q.first(); more; more = q.next())
        ids.append(q.value(QStringLiteral("ID")).toString());
    EXPECT_EQ(ids, (QStringList{"6", "7", "4", "5", "2", "3", "1"}));

    q.setParam(QStringLiteral("BAD"), 3);
    EXPECT_THROW(q.open(), std::exception);
}
