#include "core/datamodule/TdmLocalStore.h"
#include "core/settings/Settings.h"
#include "platform/data/Statement.h"
#include "production/intake/AddStoneData.h"
#include "support/TestDatabase.h"
#include "support/TitleOrderChecks.h"

#include <gtest/gtest.h>

namespace quarvo::production {
namespace {

// The purchased-stone window's batches, shown from one far down (its place kept through a
// change of order) by date either way: the batches above and below it are the whole list's, in
// its order, read through an index.
TEST(BatchOrders, BatchesShownFromAFarOneReadUpAndDownByDateThroughAnIndex)
{
    test::TempDatabase db;
    core::TdmLocalStore dm;
    dm.IB_Connection1.setParam(QStringLiteral("PATH"), db.path());
    dm.IB_Connection1.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    dm.IB_Connection1.connect();
    // Batches on 40 days, two or three a day, a few without a date.
    data::execute(dm.IB_Transaction1,
                  QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 90) DO BEGIN "
                                 "INSERT INTO TBLADDPSREFDOC (REFDOCREF, REFDOCDATE, REFDOCACTIVE) VALUES ('Batch ' || :I, "
                                 "IIF(MOD(:I, 23) = 0, NULL, DATE '2030-01-01' + MOD(:I * 37, 40)), 'Y'); "
                                 "I = I + 1; END END"));
    // The index statistics a made or upgraded database has.
    data::execute(dm.IB_Transaction1,
                  QStringLiteral("EXECUTE BLOCK AS DECLARE NAME VARCHAR(63); BEGIN "
                                 "FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'TBLADDPSREFDOC' "
                                 "INTO :NAME DO EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || NAME || '\"'; END"));
    dm.IB_Transaction1.commit();

    AddStoneData data(dm);
    data.IB_QAddPSRefDoc.setFetchBlock(8);
    test::expectTitleOrdersReadThroughAnIndex(data.IB_QAddPSRefDoc, dm.IB_Transaction1, 90);
}

}  // namespace
}  // namespace quarvo::production
