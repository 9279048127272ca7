#include "PlanningFixture.h"
#include "reports/stock/StockReports.h"

using namespace quarvo;
using namespace quarvo::reports;
using report::BandKind;

namespace {

class TagCastTest : public test::PlanningFixture {};

}  // namespace

// A tag of the full 25 characters lists with its five characters from the 12th in every
// block listing; a shorter cast of the tag would stop the report with a truncation error.
TEST_F(TagCastTest, FullLengthTagsDoNotStopTheBlockListings)
{
    {
        data::Transaction t(*con);
        t.execute("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, BARCODENO, RFID, LINKTOSTOCKCODE, \"LENGTH\", WIDTH, HEIGHT, "
                  "PARTIALVOL, STAGATT, AUDIT) VALUES (1, '0001', '5001', 'E2801160200000071234567AB', 1, 1000, 1000, "
                  "1000, 1, 'N', 'N')");
        t.commit();
    }
    TRptBlocks blocks(*reportRun);
    blocks.IBOQEstimate.open();
    EXPECT_EQ(column(run(blocks), BandKind::Detail, "RFID"), (QStringList{"00007"}));
    TRptBlocksStockCode byCode(*reportRun);
    setUpStockCodeInventory(byCode);
    EXPECT_EQ(column(run(byCode), BandKind::Detail, "RFID"), (QStringList{"00007"}));
    TRptBlocksAuditStockCode outstanding(*reportRun);
    setUpAuditOutstanding(outstanding, false, 0);
    EXPECT_EQ(outstanding.IBOQEstimate.rowCount(), 0);  // no event yet: not outstanding, but it ran
}
