#include "platform/memtable/MemTable.h"

#include <gtest/gtest.h>

using namespace quarvo::memtable;

namespace {

QStringList column(const MemTable& t, const QString& field)
{
    QStringList list;
    for (int r = 0; r < t.rowCount(); ++r)
        list.append(t.value(r, field).toString());
    return list;
}

}  // namespace

// Lines load with no quoting, short lines padded, values typed; texts are cut to their size.
TEST(MemTable, LoadsLinesWithoutQuotingAndTypesTheValues)
{
    MemTable t({{"rfid", FieldType::Text, 8}, {"scandate", FieldType::Text}, {"area", FieldType::Integer},
                {"volume", FieldType::Float}});
    t.loadLines("E2801160,2024/03/01 10:00:00,7,1.5\r\n\n\"A\",x,notanumber\nABCDEFGHIJ\n");
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(column(t, "RFID"), (QStringList{"E2801160", "\"A\"", "ABCDEFGH"}));
    EXPECT_EQ(t.value(0, "area"), QVariant(qlonglong(7)));
    EXPECT_DOUBLE_EQ(t.value(0, "volume").toDouble(), 1.5);
    EXPECT_TRUE(t.value(1, "area").isNull());  // does not convert
    EXPECT_EQ(t.value(2, "scandate"), QVariant(QString()));  // padded
    EXPECT_TRUE(t.value(2, "volume").isNull());
}

// A stable multi-key sort: descending and ascending keys, case-insensitive texts, nulls first.
TEST(MemTable, SortsStablyOnSeveralKeys)
{
    MemTable t({{"LastName", FieldType::Text}, {"UserName", FieldType::Text}, {"n", FieldType::Integer}});
    const QVariantList rows[] = {{"smith", "01B", 1}, {"", "01Z", 2}, {"Smith", "01A", 3}, {"adams", "01C", 4},
                                 {"", "01A", 5},      {"SMITH", "01A", 6}};
    for (const QVariantList& r : rows)
        t.append(r);
    t.sort(MemTable::keys("LastName; UserName", true));
    EXPECT_EQ(column(t, "n"), (QStringList{"5", "2", "4", "3", "6", "1"}));
    t.sort({{"n", true, false}});
    EXPECT_EQ(column(t, "n"), (QStringList{"6", "5", "4", "3", "2", "1"}));
    // Deleting while walking keeps the walk on the row that moved up.
    for (int r = 0; r < t.rowCount();) {
        if (t.value(r, "n").toInt() % 2 == 0)
            t.removeRow(r);
        else
            ++r;
    }
    EXPECT_EQ(column(t, "n"), (QStringList{"5", "3", "1"}));
    EXPECT_THROW(t.sort(MemTable::keys("missing")), std::invalid_argument);
}
