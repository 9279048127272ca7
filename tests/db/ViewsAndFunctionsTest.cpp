// The computed columns of the views, the history procedure, the server functions and the
// transaction types.
#include "DbTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quarvo;
using test::SchemaFixture;

namespace {

// The ASSERT only returns from this helper, not from the calling test. The tolerance of 1e-9 means
// the server must already have rounded the value: 0.62271 against 0.623 fails.
void expectNear(const QVariant& value, double expected, const char* what)
{
    ASSERT_FALSE(value.isNull()) << what;
    EXPECT_NEAR(value.toDouble(), expected, 1e-9) << what;
}

// A block of 1234 x 567 x 890 mm (0.623 m3) in area 1 of warehouse 7, bought 2000 x 1000 x
// 1000, with no residual size.
void addBlock(SchemaFixture& f, int blockInd = 42)
{
    // UPDATE OR INSERT lets addBlock run twice in one test, as the history test does for blocks 42
    // and 43, without clashing on warehouse 7 and area 1.
    f.exec(QStringLiteral("UPDATE OR INSERT INTO TBLWAREHOUSE (WAREHOUSEIND, WAREHOUSE) VALUES (7, 'North Yard')"));
    f.exec(QStringLiteral("UPDATE OR INSERT INTO TBLAREA (AREAIND, LINKTOWAREHOUSE, SMALLAREAIND, AREA) "
                          "VALUES (1, 7, 1, 'Row A')"));
    // The block insert is a plain INSERT, so every call needs a new blockInd. OLENGTH, OWIDTH and
    // OHEIGHT are the bought size that OVOLUME and OGROSSMASS come from.
    f.exec(QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, RFID, \"LENGTH\", WIDTH, HEIGHT, OLENGTH, OWIDTH, "
                          "OHEIGHT, LINKTOAREA) VALUES (?, '0042', 'E2801160200000424A1F', 1234, 567, 890, 2000, 1000, "
                          "1000, 1)"),
           {blockInd});
}

}  // namespace

TEST(BlockViewTest, VolumesMassesAndLinksAreComputedFromTheBlock)
{
    SchemaFixture f;
    addBlock(f);
    // r.value(i) follows the order of the select list, from VOLUME at 0 to RFIDFULL at 9.
    const QVariantList r = f.row(QStringLiteral(
        "SELECT VOLUME, GROSSMASS, OVOLUME, OGROSSMASS, RVOLUME, SLABS, MAXTRANS, LINKTOWAREHOUSE, RFID, RFIDFULL "
        "FROM TBLBLOCKV WHERE BLOCKIND = 42"));
    expectNear(r.value(0), 0.623, "VOLUME");        // 1.234 x 0.567 x 0.890 = 0.62271...
    expectNear(r.value(1), 1.557, "GROSSMASS");     // x 2.5 = 1.55678...
    // The bought size gives 2 x 1 x 1 = 2.0 m3, and 2.0 x 2.5 = 5.0 for OGROSSMASS.
    expectNear(r.value(2), 2.0, "OVOLUME");
    expectNear(r.value(3), 5.0, "OGROSSMASS");
    EXPECT_TRUE(r.value(4).isNull()) << "no residual size, no residual volume";
    // SLABS is 0 here. Once a slab is linked to block 42 below, it becomes 1.
    EXPECT_EQ(r.value(5).toInt(), 0);
    EXPECT_TRUE(r.value(6).isNull()) << "a block without events has no MAXTRANS";
    EXPECT_EQ(r.value(7).toInt(), 7);
    EXPECT_EQ(r.value(8).toString(), QStringLiteral("00042"));  // characters 12 to 16 of the tag
    EXPECT_EQ(r.value(9).toString(), QStringLiteral("E2801160200000424A1F"));

    // The same arithmetic written into the program's own statements on the stored columns.
    f.exec(QStringLiteral("INSERT INTO TBLSLAB (SLABIND, LINKTOBLOCK, \"LENGTH\", WIDTH, HEIGHT) VALUES (1, 42, 1234, 567, 890)"));
    // Each dimension is divided by 1000 to turn millimetres into metres, and F_FIXEDPOINT rounds
    // to three places: 1234/1000*567/1000*890/1000 = 0.62271 becomes 0.623.
    expectNear(f.value(QStringLiteral("SELECT F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000,3) FROM TBLSLAB")),
               0.623, "slab volume");
    // Casting the rounded value to DECIMAL(9,3) must still give 0.623.
    expectNear(f.value(QStringLiteral("SELECT CAST(F_FIXEDPOINT(\"LENGTH\"/1000*WIDTH/1000*HEIGHT/1000,3) AS "
                                      "DECIMAL(9,3)) FROM TBLSLAB")),
               0.623, "slab volume as decimal");
    // SLABS now counts the slab inserted just above.
    EXPECT_EQ(f.value(QStringLiteral("SELECT SLABS FROM TBLBLOCKV WHERE BLOCKIND = 42")).toInt(), 1);
}

TEST(BlockViewTest, MaxTransIsTheHighestTypeNoAndDecidesFullyProcessed)
{
    SchemaFixture f;
    addBlock(f);
    const QString maxTrans = QStringLiteral("SELECT MAXTRANS FROM TBLBLOCKV WHERE BLOCKIND = 42");
    // This query counts the block only when its STAGATT is 'N' and its highest TYPENO across its
    // events is above 30.
    const QString finalNoTag = QStringLiteral(
        "SELECT COUNT(*) FROM TBLBLOCKV WHERE STAGATT='N' AND (SELECT MAX(TYPENO) FROM TBLTRANSACTIONTYPE, "
        "TBLTRANSACTIONBLOCK WHERE TBLTRANSACTIONBLOCK.TRANTYPE=TBLTRANSACTIONTYPE.TYPEIND AND "
        "TBLTRANSACTIONBLOCK.LINKTOBLOCK=TBLBLOCKV.BLOCKIND)>30");
    const QString addEvent =
        QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (42, ?, 'NOW')");

    // With no events, the subquery's MAX is NULL, so the comparison with 30 is not true and the
    // block is not counted.
    EXPECT_EQ(f.value(finalNoTag).toInt(), 0);
    // TRANTYPE holds a TYPEIND. Type index 4 maps to TYPENO 30, which is not above 30.
    f.exec(addEvent, {4});  // part processed: the highest type that leaves the block in work
    EXPECT_EQ(f.value(maxTrans).toInt(), 30);
    EXPECT_EQ(f.value(finalNoTag).toInt(), 0);
    // Type index 5 maps to a TYPENO above 30, so the block now counts as finished.
    f.exec(addEvent, {5});  // fully processed
    EXPECT_GT(f.value(maxTrans).toInt(), 30);
    EXPECT_EQ(f.value(finalNoTag).toInt(), 1);
    // Type index 16 has a TYPENO of at most 30, as the next test checks, so MAX keeps the higher
    // value from type 5.
    f.exec(addEvent, {16});  // a later status change does not lower it
    EXPECT_GT(f.value(maxTrans).toInt(), 30);
}

TEST(TransactionTypesTest, ExactlyTheFinishingTypesLieAboveThirty)
{
    SchemaFixture f;
    struct Type {
        int typeInd;
        const char* description;
        bool finishes;
    };
    // Each entry gives a TYPEIND, its expected description, and whether its TYPENO must lie above
    // 30.
    const Type types[] = {
        {1, "Purchased", false},     {2, "Created", false},         {3, "Saw Log Opened", false},
        {4, "Part Processed", false}, {5, "Fully Processed", true},  {6, "Goods Outward", true},
        {8, "Sale", true},           {11, "Audit Movement", false}, {14, "Move Requested", false},
        {15, "Move Completed", false}, {16, "Status Changed", false}, {18, "Item Completed", true},
    };
    for (const auto& t : types) {
        SCOPED_TRACE(t.typeInd);
        const QVariantList r = f.row(
            QStringLiteral("SELECT TYPENO, TYPEDESCRIPTION, TRANTYPEACTIVE FROM TBLTRANSACTIONTYPE WHERE TYPEIND = ?"),
            {t.typeInd});
        // ASSERT stops the test here if the type is missing, before r.value is read from an empty
        // row.
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(r.value(0).toInt() > 30, t.finishes);
        EXPECT_EQ(r.value(1).toString(), QString::fromLatin1(t.description));
        EXPECT_EQ(r.value(2).toString(), QStringLiteral("Y"));
    }
    // If the distinct count equals the row count, no two types share a TYPENO, so a MAX(TYPENO)
    // points to exactly one type.
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(DISTINCT TYPENO) FROM TBLTRANSACTIONTYPE")).toInt(),
              f.value(QStringLiteral("SELECT COUNT(*) FROM TBLTRANSACTIONTYPE")).toInt());
}

TEST(HistoryProcedureTest, ReturnsBlockThenSlabThenBilletEventsEachByDate)
{
    SchemaFixture f;
    addBlock(f);
    // Block 43 shares warehouse 7 and area 1 with block 42.
    addBlock(f, 43);  // another block whose events must not appear
    const QString blockEvent = QStringLiteral(
        "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\", COMMENT) VALUES (?, ?, ?, ?)");
    // The May event is inserted before the January one, so the output order has to come from
    // sorting by date, not from insert order.
    f.exec(blockEvent, {42, 5, QDateTime(QDate(2024, 5, 1), QTime(9, 0)), QStringLiteral("sawn")});
    f.exec(blockEvent, {42, 1, QDateTime(QDate(2024, 1, 10), QTime(9, 0)), QStringLiteral("bought")});
    // This 2023 event is older than every other event and would come first if the procedure did
    // not filter by block.
    f.exec(blockEvent, {43, 1, QDateTime(QDate(2023, 1, 10), QTime(9, 0)), QStringLiteral("other block")});
    f.exec(QStringLiteral("INSERT INTO TBLSLAB (SLABIND, LINKTOBLOCK, SLABNO) VALUES (7, 42, '0042/1')"));
    f.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\", COMMENT) VALUES "
                          "(7, 2, TIMESTAMP '2024-05-01 09:00:00', 'slab made')"));
    f.exec(QStringLiteral("INSERT INTO TBLITEM (ITEMIND, LINKTOSLAB, ITEMNO) VALUES (9, 7, '0042/1/1')"));
    // Billet 9 belongs to slab 7, which belongs to block 42. That chain is how the procedure
    // reaches level 3.
    f.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONITEM (LINKTOITEM, LINKTOSLABTRAN, TRANTYPE, \"DATE\", COMMENT) "
                          "VALUES (9, 0, 2, TIMESTAMP '2024-06-01 09:00:00', 'billet made')"));
    // A slab event older than the block's last event still comes after every block event.
    f.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\", COMMENT) VALUES "
                          "(7, 3, TIMESTAMP '2024-02-01 09:00:00', 'log')"));

    // The statement runs in the fixture's transaction, f.tx().
    data::Statement s(f.tx());
    s.prepare(QStringLiteral("SELECT * FROM SELECTTRANSACTIONS(?)"));
    s.execute({42});
    struct Expected {
        int level;
        const char* name;
        const char* desc;
        const char* comment;
    };
    // Level comes first, then date within each level. The slab's February event follows the
    // block's May event, and TRANDESC comes from the type's description: type 1 is Purchased and
    // type 3 is Saw Log Opened.
    const Expected expected[] = {
        {1, "Block 0042", "Purchased", "bought"},      {1, "Block 0042", "Fully Processed", "sawn"},
        {2, "Slab 0042/1", "Saw Log Opened", "log"},   {2, "Slab 0042/1", "Created", "slab made"},
        {3, "Billet 0042/1/1", "Created", "billet made"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.comment);
        // ASSERT stops the test if the procedure returns fewer rows than expected, before values
        // are read from a missing row.
        ASSERT_TRUE(s.fetch());
        EXPECT_TRUE(s.value(s.columnIndex(QStringLiteral("TRANDATE"))).toDateTime().isValid());
        EXPECT_EQ(s.value(s.columnIndex(QStringLiteral("TLEVEL"))).toInt(), e.level);
        EXPECT_EQ(s.value(s.columnIndex(QStringLiteral("TLEVELNAME"))).toString(), QString::fromLatin1(e.name));
        EXPECT_EQ(s.value(s.columnIndex(QStringLiteral("TRANDESC"))).toString(), QString::fromLatin1(e.desc));
        EXPECT_EQ(s.value(s.columnIndex(QStringLiteral("COMMENT"))).toString(), QString::fromLatin1(e.comment));
    }
    // Exactly five rows are expected, none of them from block 43.
    EXPECT_FALSE(s.fetch());
}

TEST(ServerFunctionsTest, GiveTheResultsTheStatementsRelyOn)
{
    SchemaFixture f;
    struct Case {
        const char* expression;
        QVariant expected;  // a double is compared numerically, text exactly, an invalid one means NULL
    };
    // The expected results are as follows. F_FIXEDPOINT rounds halves away from zero: 2.675 gives
    // 2.68 and -2.5 gives -3. F_PADLEFT never truncates. F_MONTH and F_YEAR return numbers.
    // F_DOLLARVAL rounds to cents before grouping, so 999.999 gives $1,000.00, and it puts the
    // minus sign before the $.
    const Case cases[] = {
        {"F_FIXEDPOINT(0.62271342, 3)", 0.623},
        {"F_FIXEDPOINT(2.675, 2)", 2.68},
        {"F_FIXEDPOINT(-2.5, 0)", -3.0},
        {"F_FIXEDPOINT(1234.5678, 0)", 1235.0},
        {"F_FIXEDPOINT(NULL, 2)", QVariant()},
        {"F_PADLEFT('7', '0', 3)", QStringLiteral("007")},
        {"F_PADLEFT('12345', '0', 3)", QStringLiteral("12345")},
        {"F_PADLEFT(F_MONTH(DATE '2024-03-09'), '0', 2) || F_YEAR(DATE '2024-03-09')", QStringLiteral("032024")},
        {"F_PADLEFT(F_MONTH(TIMESTAMP '2024-11-30 23:59:59'), '0', 2)", QStringLiteral("11")},
        {"F_MONTH(TIMESTAMP '2024-06-30 23:59:59')", 6.0},
        {"F_YEAR(DATE '1999-12-31')", 1999.0},
        {"F_CMONTHLONG(DATE '2024-02-29')", QStringLiteral("February")},
        {"F_CMONTHLONG(DATE '2024-09-01')", QStringLiteral("September")},
        {"F_LRTRIM('  a b  ')", QStringLiteral("a b")},
        {"F_DOLLARVAL(1234567.891)", QStringLiteral("$1,234,567.89")},
        {"F_DOLLARVAL(999.999)", QStringLiteral("$1,000.00")},
        {"F_DOLLARVAL(180)", QStringLiteral("$180.00")},
        {"F_DOLLARVAL(0)", QStringLiteral("$0.00")},
        {"F_DOLLARVAL(-0.5)", QStringLiteral("-$0.50")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        // Each expression is placed into a SELECT from RDB$DATABASE, the single-row system table,
        // so it yields one value.
        const QVariant v = f.value(QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(QString::fromLatin1(c.expression)));
        // The check depends on the expected value's type: an invalid QVariant means NULL, a double
        // is compared with a tolerance, and anything else is compared as text.
        if (!c.expected.isValid())
            EXPECT_TRUE(v.isNull());
        else if (c.expected.typeId() == QMetaType::Double)
            EXPECT_NEAR(v.toDouble(), c.expected.toDouble(), 1e-9);
        else
            EXPECT_EQ(v.toString(), c.expected.toString());
    }
}

TEST(ReportingViewsTest, MonthKeysVolumesAndCompletedItems)
{
    SchemaFixture f;
    addBlock(f);
    // An event at 23:30 on 30 June must still be keyed to June: MDATE is the month padded to two
    // digits followed by the year, giving 062024.
    f.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES "
                          "(42, 5, TIMESTAMP '2024-06-30 23:30:00')"));
    // BVOL is the block's rounded volume, and RFID is its short form.
    const QVariantList block = f.row(QStringLiteral("SELECT MDATE, BVOL, RFID FROM MONTHPROCESSING WHERE TRANTYPE = 5"));
    EXPECT_EQ(block.value(0).toString(), QStringLiteral("062024"));
    expectNear(block.value(1), 0.623, "BVOL");
    EXPECT_EQ(block.value(2).toString(), QStringLiteral("00042"));

    // Slabs created from the block are the processed slabs, dated by their creation event.
    f.exec(QStringLiteral("INSERT INTO TBLSLAB (SLABIND, LINKTOBLOCK, SLABNO, \"LENGTH\", WIDTH, HEIGHT, STOCKSLAB) "
                          "VALUES (1, 42, '0042/1', 1200, 500, 300, 'Y')"));
    // Slab 1's creation event, type 2 on 1 July, is the date SLABPROCESSING uses.
    f.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES "
                          "(1, 2, TIMESTAMP '2024-07-01 00:10:00')"));
    // A second slab event, type 3, is added. MONTHSECPROCESSING has a row for each event, so its
    // count becomes 2.
    f.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES "
                          "(1, 3, TIMESTAMP '2024-07-02 00:10:00')"));
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM MONTHSECPROCESSING WHERE SLABIND = 1")).toInt(), 2);
    // SLABPROCESSING gives one row per slab, dated 072024 from the creation event. SVOL is 1.2 x
    // 0.5 x 0.3 = 0.18.
    const QVariantList slab =
        f.row(QStringLiteral("SELECT MDATE, SVOL, BVOL, STOCKSLAB, BLOCKNO FROM SLABPROCESSING WHERE SLABIND = 1"));
    EXPECT_EQ(slab.value(0).toString(), QStringLiteral("072024"));
    expectNear(slab.value(1), 0.18, "SVOL");
    expectNear(slab.value(2), 0.623, "BVOL");
    EXPECT_EQ(slab.value(3).toString(), QStringLiteral("Y"));
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM SLABPROCESSING")).toInt(), 1);
    // SLABPROCSUMMARY totals SVOL by month. Its single July slab gives 0.18.
    expectNear(f.value(QStringLiteral("SELECT SVOL FROM SLABPROCSUMMARY WHERE MDATE = '072024'")), 0.18, "summary");

    // Only completed schedule items are production; their month is that of completion.
    f.exec(QStringLiteral("INSERT INTO TBLPROJECT (PROJIND, PROJNO, PROJNAME) VALUES (1, 'P1', 'Front')"));
    f.exec(QStringLiteral("INSERT INTO TBLWORKORDER (WOIND, LINKTOPROJ, WONO) VALUES (3, 1, 'KV1')"));
    f.exec(QStringLiteral("INSERT INTO TBLPRODUCTS (PRODIND, SHORTID, BASECOST) VALUES (1, 'ash', 100)"));
    f.exec(QStringLiteral("INSERT INTO TBLJOBSCHEDULE (JOBIND, LINKTOPROJ, JSNO, JSPROG, JSSTONECOST) "
                          "VALUES (1, 1, 'S1', 'Y', 'N')"));
    // Each item row is two pieces of 1000 x 500 x 300 mm, or 0.15 m3 per piece.
    const QString item = QStringLiteral(
        "INSERT INTO TBLJSITEM (LINKTOJS, LINKTOWO, LINKTOPROD, ITEMNO, NOOFITEMS, \"LENGTH\", WIDTH, HEIGHT, JSITEMCOMP, "
        "JSITEMCOMPDATE) VALUES (1, 3, 1, ?, 2, 1000, 500, 300, ?, ?)");
    f.exec(item, {1, QStringLiteral("Y"), QDateTime(QDate(2024, 3, 15), QTime(10, 0))});
    // This item is not complete and has no completion date, so PRODUCTION leaves it out and has
    // only one row.
    f.exec(item, {2, QStringLiteral("N"), QVariant()});
    // VOL is 2 x 0.15 = 0.3, and CALPROCCOST is 0.3 x BASECOST 100 = 30. PRODUCT shows the short
    // id in upper case, ASH from 'ash'.
    const QVariantList prod =
        f.row(QStringLiteral("SELECT MDATE, VOL, CALPROCCOST, PRODUCT, PROJNO, WONO, JSTONECOST, BCOUNT FROM PRODUCTION"));
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM PRODUCTION")).toInt(), 1);
    EXPECT_EQ(prod.value(0).toString(), QStringLiteral("032024"));
    expectNear(prod.value(1), 0.3, "VOL");
    expectNear(prod.value(2), 30.0, "CALPROCCOST");
    EXPECT_EQ(prod.value(3).toString(), QStringLiteral("ASH"));
    EXPECT_EQ(prod.value(4).toString(), QStringLiteral("P1"));
    EXPECT_EQ(prod.value(5).toString(), QStringLiteral("KV1"));
    EXPECT_EQ(prod.value(6).toString(), QStringLiteral("N"));
    EXPECT_EQ(prod.value(7).toInt(), 0);
}

TEST(LookupViewsTest, StockCodesBuyersAndPricedStoneDescriptions)
{
    SchemaFixture f;
    f.exec(QStringLiteral("INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEGROUP, "
                          "LINKTOSTONEDESC, LINKTOSTOCKTYPE) VALUES (1, 1101, 1450, 1, 1, 1)"));
    f.exec(QStringLiteral("INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEGROUP, "
                          "LINKTOSTONEDESC, LINKTOSTOCKTYPE) VALUES (2, 4101, 180, 4, 3, 4)"));
    // Stock code 3 has a price of 0 and no stone group or stock type.
    f.exec(QStringLiteral("INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEDESC) "
                          "VALUES (3, 1399, 0, 8)"));
    EXPECT_EQ(f.value(QStringLiteral("SELECT STOCKCODENO||', '||LUSTONEDESC||', '||LUSTONEGROUP||', '||LUSTOCKTYPE "
                                     "FROM STOCKCODE WHERE STOCKCODEIND = 1"))
                  .toString(),
              QStringLiteral("1101, Sandstone Buff, Program, Block"));
    // Only stock code 2 has a STOCKTYPE above 3, and F_DOLLARVAL formats its price of 180 as
    // $180.00.
    EXPECT_EQ(f.value(QStringLiteral("SELECT STOCKCODENO||' '||LUSTOCKTYPE||', '||LUSTONEDESC||': '||"
                                     "F_DOLLARVAL(MIMSPRICE) FROM STOCKCODE WHERE STOCKTYPE>3"))
                  .toString(),
              QStringLiteral("4101 Offcut, Sandstone Red: $180.00"));
    // Priced stone descriptions here are 1 and 3. Stock code 3's description 8 is left out because
    // its price is 0. The inner ORDER BY fixes the order LIST returns.
    EXPECT_EQ(f.value(QStringLiteral("SELECT LIST(LNKTOSTONEDESC) FROM (SELECT LNKTOSTONEDESC FROM "
                                     "DISTPRICEDSTONEDESC ORDER BY 1)"))
                  .toString(),
              QStringLiteral("1,3"));

    const QString sale =
        QStringLiteral("INSERT INTO TBLBYPRODSALES (BPSALESIND, BPSALESNAME, BPSALESADDR) VALUES (?, ?, ?)");
    // Rows 1 and 2 differ only in letter case, so UBPSALESNAME treats them as one buyer. Row 4 has
    // no name and is not counted, which leaves two buyers.
    f.exec(sale, {1, QStringLiteral("COASTAL LANDSCAPES"), QStringLiteral("old address")});
    f.exec(sale, {2, QStringLiteral("Coastal Landscapes"), QStringLiteral("new address")});
    f.exec(sale, {3, QStringLiteral("GREENWAY"), QStringLiteral("Mill Lane")});
    f.exec(sale, {4, QString(), QString()});
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM UBPSALESNAME")).toInt(), 2);
    const QVariantList buyer = f.row(
        QStringLiteral("SELECT BPSALESIND, BPSALESADDR FROM UBPSALESNAME WHERE BPSALENAME = 'COASTAL LANDSCAPES'"));
    // Of the two spellings, the row with the higher key, 2, supplies BPSALESIND and the new
    // address.
    EXPECT_EQ(buyer.value(0).toInt(), 2);
    EXPECT_EQ(buyer.value(1).toString(), QStringLiteral("new address"));
}

// Tags may use all 25 characters of RFID; every view that shows the short form (characters 12
// to 16) must read such a tag without a truncation error.
TEST(ReportingViewsTest, FullLengthTagsReadThroughEveryViewThatShortensThem)
{
    SchemaFixture f;
    // Characters 12 to 16 of this tag are ABCDE.
    const QString tag = QStringLiteral("E2801160200ABCDE123456789");  // 25 characters
    // This guards the literal itself, so the test really uses the full width of the column.
    ASSERT_EQ(tag.size(), 25);
    f.exec(QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO, RFID, \"LENGTH\", WIDTH, HEIGHT) "
                          "VALUES (1, '0001', ?, 1000, 1000, 1000)"),
           {tag});
    // A type 5 event puts the block into MONTHPROCESSING, and the slab's type 2 event below puts
    // the slab into SLABPROCESSING.
    f.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE, \"DATE\") VALUES (1, 5, 'NOW')"));
    f.exec(QStringLiteral("INSERT INTO TBLSLAB (SLABIND, LINKTOBLOCK, SLABNO) VALUES (1, 1, '0001/1')"));
    f.exec(QStringLiteral("INSERT INTO TBLTRANSACTIONSLAB (LINKTOSLAB, TRANTYPE, \"DATE\") VALUES (1, 2, 'NOW')"));
    // Each view must return the same short form, ABCDE, from the 25-character tag.
    for (const char* view : {"TBLBLOCKV", "MONTHPROCESSING", "SLABPROCESSING"}) {
        SCOPED_TRACE(view);
        EXPECT_EQ(f.value(QStringLiteral("SELECT RFID FROM %1").arg(QString::fromLatin1(view))).toString(),
                  QStringLiteral("ABCDE"));
    }
    // RFIDFULL keeps all 25 characters.
    EXPECT_EQ(f.value(QStringLiteral("SELECT RFIDFULL FROM TBLBLOCKV")).toString(), tag);
}
