#include "StoreFixture.h"

#include <QStringList>

namespace quarvo::core {
namespace {

using TypedSearchTest = StoreFixture;

// The blocks list's typed search, in every order its titles give and with the stone search mode
// on and off, lands on the first block of the whole list whose sorted column starts with the
// text, ignoring case, rows tying in the order included: whether the list is held from its top
// or from a block far down, and reading only a screen of rows from the block found.
TEST_F(TypedSearchTest, BlocksLandOnTheFirstBlockOfTheWholeListStartingWithTheText)
{
    TdmLocalStore& s = connect();
    // Block numbers and RFIDs tie in twos and threes, a few are missing; every third block is
    // of the stone the search mode looks for.
    sql(QStringLiteral("INSERT INTO TBLSTONEDESC (STONEDESCIND, STONEDESC) VALUES (901, 'Granite')"));
    sql(QStringLiteral("INSERT INTO TBLSTONEDESC (STONEDESCIND, STONEDESC) VALUES (902, 'Marble')"));
    sql(QStringLiteral("INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEDESC) "
                       "VALUES (901, 90101, 10, 901)"));
    sql(QStringLiteral("INSERT INTO TBLSTOCKCODE (STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEDESC) "
                       "VALUES (902, 90102, 10, 902)"));
    sql(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 90) DO BEGIN "
        "INSERT INTO TBLBLOCK (BLOCKNO, RFID, LINKTOSTOCKCODE) VALUES ("
        "IIF(MOD(:I, 29) = 0, NULL, 'B' || LPAD(MOD(:I * 37, 40), 3, '0') || IIF(MOD(:I, 2) = 0, 'a', 'A')), "
        "IIF(MOD(:I, 31) = 0, NULL, 'E2801160200' || LPAD(MOD(:I * 13, 50), 5, '0') || '0000'), "
        "IIF(MOD(:I, 3) = 0, 902, 901)); "
        "I = I + 1; END END"));
    s.IB_Transaction1.commit();
    s.IB_QSearchStoneDesc.open();
    ASSERT_TRUE(s.IB_QSearchStoneDesc.locate({QStringLiteral("STONEDESCIND")}, {902}));

    data::LiveQuery& blocks = s.IB_QBlocks;
    struct Order {
        const char* column;  // "": the default order, by the RFID
        bool descending;
    };
    const Order orders[] = {{"", false}, {"RFID", false}, {"RFID", true}, {"BLOCKNO", false}, {"BLOCKNO", true}};
    // Digits, letters in either case, a tied value, a text longer than the column, no such row.
    const QStringList texts = {QStringLiteral("000"), QStringLiteral("0002"),   QStringLiteral("00037"),
                               QStringLiteral("b"),   QStringLiteral("B01"),    QStringLiteral("b012A"),
                               QStringLiteral("B03"), QStringLiteral("b0390"),  QStringLiteral("0004912345678"),
                               QStringLiteral("9"),   QStringLiteral("B0121a")};
    int found = 0;
    for (const bool searchMode : {false, true}) {
        for (const Order& order : orders) {
            store::BlockSearchMode = searchMode;
            blocks.close();
            blocks.invalidateSql();
            if (*order.column) {
                ASSERT_TRUE(blocks.setOrdering(QLatin1String(order.column), order.descending));
            } else {
                blocks.clearOrdering();
            }
            // The whole list from its first row.
            blocks.setFetchBlock(200);
            blocks.open();
            blocks.fetchAll();
            const int searched = blocks.columnIndex(blocks.searchedColumn());
            ASSERT_GE(searched, 0);
            QVariantList keys;
            QStringList values;
            for (int r = 0; r < blocks.rowCount(); ++r) {
                keys << blocks.value(r, 0);
                values << blocks.value(r, searched).toString();
            }
            ASSERT_GT(keys.size(), searchMode ? 25 : 80);
            for (const QString& text : texts) {
                for (const bool far : {false, true}) {
                    SCOPED_TRACE(QStringLiteral("%1%2%3, \"%4\", held %5")
                                     .arg(*order.column ? QLatin1String(order.column) : QStringLiteral("default order"),
                                          order.descending ? QStringLiteral(" descending") : QString(),
                                          searchMode ? QStringLiteral(", search mode") : QString(), text,
                                          far ? QStringLiteral("from a block far down") : QStringLiteral("from the top"))
                                     .toStdString());
                    qsizetype first = 0;
                    while (first < values.size() && !values[first].startsWith(text, Qt::CaseInsensitive))
                        ++first;
                    blocks.close();
                    blocks.setFetchBlock(8);
                    blocks.open();
                    if (far) {
                        ASSERT_TRUE(blocks.locate({QStringLiteral("BLOCKIND")}, {keys[keys.size() * 4 / 5]}));
                    }
                    const QVariant before = blocks.value(QStringLiteral("BLOCKIND"));
                    const bool landed = blocks.incrementalSearch(text, 5);
                    EXPECT_EQ(landed, first < values.size());
                    EXPECT_EQ(blocks.value(QStringLiteral("BLOCKIND")), landed ? keys.value(first) : before);
                    found += landed ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(found, 60);
}

}  // namespace
}  // namespace quarvo::core
