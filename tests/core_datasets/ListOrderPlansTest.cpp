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
