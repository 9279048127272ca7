#include "StoreFixture.h"

#include "platform/data/SqlText.h"

namespace quarvo::core {
namespace {

using ListOrderPlansTest = StoreFixture;

// The lists the main window opens at start-up and on an area switch whose tables grow with the
// business read their rows in their default order through an index (with the default filters
// on), so the first screen comes without the server sorting every row first.
TEST_F(ListOrderPlansTest, DefaultOrdersOfGrowingListsReadThroughAnIndex)
{
    TdmLocalStore& s = connect();
    // Projects as a business gathers them: most finished, the active ones the latest by number.
    sql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 500) DO BEGIN "
                       "INSERT INTO TBLPROJECT (PROJNO, PROJNAME, PROJECTACTIVE) "
                       "VALUES ('P' || LPAD(:I, 5, '0'), 'Project', IIF(:I > 480, 'Y', 'N')); I = I + 1; END END"));
    // The index statistics a made or upgraded database has: the server picks among the indexes
    // that could serve a list by them.
    sql(QStringLiteral("EXECUTE BLOCK AS DECLARE NAME VARCHAR(63); BEGIN "
                       "FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES INTO :NAME DO "
                       "EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || NAME || '\"'; END"));
    s.IB_Transaction1.commit();
    struct Case {
        data::LiveQuery* list;
        const char* index;
    };
    const Case cases[] = {
        {&s.IB_QBlocks, "IX_TBLBLOCK_RFIDSHORT"},
        {&s.IB_QEstimates, "IX_TBLESTIMATE_JSNO_DESC"},
        {&s.IB_QJSchedule, "IX_TBLJOBSCHEDULE_JSNO_DESC"},
        {&s.IB_QBPSales, "IX_TBLBYPRODSALES_IND_DESC"},
        {&s.IB_QBPSalesName, "IX_TBLBYPRODSALES_UNAME"},
        {&s.IB_QProject, "IX_TBLPROJECT_ACTIVE_PROJNO"},
        {&s.IB_QProjectLookup, "IX_TBLPROJECT_PROJNO"},
        {&s.IB_QWorkOrderLookup, "IX_TBLWORKORDER_WONO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list->name().toStdString());
        c.list->open();
        data::Statement statement(s.IB_Transaction1);
        statement.prepare(data::toPositional(c.list->preparedSql()).sql);
        // The list's own stream is the last plan line; sub-selects come before it.
        const QString plan = statement.plan().trimmed().split(QLatin1Char('\n')).last();
        EXPECT_TRUE(plan.contains(QStringLiteral("ORDER ") + QLatin1String(c.index))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("SORT"))) << plan.toStdString();
    }
}

}  // namespace
}  // namespace quarvo::core
