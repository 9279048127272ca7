#include "StoreFixture.h"

#include "support/TitleOrderChecks.h"

namespace quarvo::core {
namespace {

using TitleOrdersTest = StoreFixture;

// The lists over tables that grow with the business, shown from a row far down (a search, a
// bookmark, an order changed on a row) in every order a click on a title gives: they read the
// rows above and below that row as the whole list has them, and through an index, so that the
// server never sorts the rows before the row it starts from, however many they are.
TEST_F(TitleOrdersTest, ListsShownFromAFarRowReadUpAndDownInTheirOrderThroughAnIndex)
{
    TdmLocalStore& s = connect();
    // Rows whose title columns tie in twos and threes; a few block numbers and RFIDs are missing.
    sql(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE T VARCHAR(20); BEGIN WHILE (I <= 90) DO BEGIN "
        "T = LPAD(MOD(:I * 37, 40), 3, '0'); "
        "INSERT INTO TBLBLOCK (BLOCKNO, RFID) VALUES (IIF(MOD(:I, 29) = 0, NULL, 'B' || :T), "
        "IIF(MOD(:I, 31) = 0, NULL, 'E2801160200' || LPAD(MOD(:I * 13, 50), 5, '0') || '0000')); "
        "INSERT INTO TBLPROJECT (PROJNO, PROJNAME) VALUES ('P' || :T, 'Project ' || MOD(:I * 11, 35)); "
        "INSERT INTO TBLJOBSCHEDULE (JSNO, JSTITLE) VALUES ('S' || :T, 'Schedule ' || MOD(:I * 11, 35)); "
        "INSERT INTO TBLESTIMATE (JSNO, JSTITLE) VALUES ('E' || :T, 'Estimate ' || MOD(:I * 11, 35)); "
        "INSERT INTO TBLBYPRODSALES (BPSALESNAME) VALUES ('Buyer ' || :T); "
        "INSERT INTO TBLBLOCKPSRHEAD (BPSRHEADDESC) VALUES ('Slip ' || :T); "
        "INSERT INTO TBLGSREQUEST (JOBNAME) VALUES ('Job ' || MOD(:I * 11, 35)); "
        "I = I + 1; END END"));
    // The index statistics a made or upgraded database has.
    sql(QStringLiteral("EXECUTE BLOCK AS DECLARE NAME VARCHAR(63); BEGIN "
                       "FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES INTO :NAME DO "
                       "EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || NAME || '\"'; END"));
    s.IB_Transaction1.commit();

    for (data::LiveQuery* list : {&s.IB_QBlocks, &s.IB_QProject, &s.IB_QJSchedule, &s.IB_QEstimates, &s.IB_QBPSales,
                                  &s.IB_QBlockPSRHead, &s.IB_QGSRequest}) {
        SCOPED_TRACE(list->name().toStdString());
        list->setFetchBlock(8);  // the rows of a few blocks are far down already
        test::expectTitleOrdersReadThroughAnIndex(*list, s.IB_Transaction1, 90);
    }
}

}  // namespace
}  // namespace quarvo::core
