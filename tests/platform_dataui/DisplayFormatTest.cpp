#include "platform/dataui/DisplayFormat.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace quarvo::dataui;

TEST(DisplayFormat, Numbers)
{
    struct Case { const char* format; double value; const char* text; };
    const Case cases[] = {
        {"###,###,##0.000", 1234567.5, "1,234,567.500"},
        {"###,###,##0.000", 0, "0.000"},
        {"###,###,##0.000", -12.3456, "-12.346"},
        {"###,###,###", 0, ""},          // no digit is forced
        {"###,###,###", 1234.4, "1,234"},
        {"###,###,###", 999.5, "1,000"},
        {"#,##0.00", -0.001, "0.00"},    // rounds to zero: no sign
        {"0.##", 2.5, "2.5"},
        {"0.##", 2, "2"},
        {"000", 7, "007"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromLatin1(c.format)).toStdString(), c.text) << c.format << ' ' << c.value;
}

TEST(DisplayFormat, ValuesByType)
{
    EXPECT_EQ(formatValue(QDate(2026, 3, 5), QStringLiteral("dd.mm.yy")), QStringLiteral("05.03.26"));
    EXPECT_EQ(formatValue(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QStringLiteral("dd/mm/yyyy hh:nn")),
              QStringLiteral("05/03/2026 14:07"));
    EXPECT_EQ(formatValue(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QStringLiteral("hh:mm")), QStringLiteral("14:07"));
    EXPECT_EQ(formatValue(QVariant(qlonglong(1500)), QStringLiteral("###,###,###")), QStringLiteral("1,500"));
    EXPECT_EQ(formatValue(QStringLiteral("text"), QStringLiteral("###")), QStringLiteral("text"));
    EXPECT_EQ(formatValue(QVariant(), QStringLiteral("0.00")), QString());
    EXPECT_EQ(formatValue(42, QString()), QStringLiteral("42"));
}
