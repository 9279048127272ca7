/*
 * Checks display formatting against fixed masks in three ways. formatNumber is run over a table of
 * mask, number and expected text. formatValue picks its handling by the value's type: dates,
 * date-times, integers, strings, null values and an empty mask. formatValue on dates is compared
 * with QDate::toString under the mask converted by toQtDateFormat, so both must agree for every
 * mask and year tried.
 */
#include "platform/dataui/DisplayFormat.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace quarvo::dataui;

TEST(DisplayFormat, Numbers)
{
    // A '#' prints a digit only when one is there and a '0' always prints one, so 999.5 under
    // ###,###,### rounds to 1000 and is grouped as 1,000.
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
    // With hours in front, mm is read as minutes, so 14:07 comes out the same as with nn.
    EXPECT_EQ(formatValue(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QStringLiteral("hh:mm")), QStringLiteral("14:07"));
    EXPECT_EQ(formatValue(QVariant(qlonglong(1500)), QStringLiteral("###,###,###")), QStringLiteral("1,500"));
    EXPECT_EQ(formatValue(QStringLiteral("text"), QStringLiteral("###")), QStringLiteral("text"));
    // A null value gives an empty string whatever the mask, and an empty mask leaves 42 as its
    // plain text.
    EXPECT_EQ(formatValue(QVariant(), QStringLiteral("0.00")), QString());
    EXPECT_EQ(formatValue(42, QString()), QStringLiteral("42"));
}

// Dates print as the general date formatting prints them, whichever way the format is written:
// numbers alone, or with names, quotes and times that take the general way.
TEST(DisplayFormat, DatesAsTheCalendarPrintsThem)
{
    const char* formats[] = {"dd.mm.yyyy", "d/m/yy", "yyyy-mm-dd", "dd mmm yyyy", "dddd d mmmm", "dd.mm.yyyy hh:nn",
                             "'day' dd", "yyy", "ddmmyyyy", "m"};
    // Years of three and five digits and a negative year are included, so QDate::toString settles
    // their padding and sign rather than the mask.
    const QDate dates[] = {QDate(2023, 6, 20), QDate(2026, 12, 31), QDate(2001, 1, 1), QDate(999, 3, 4),
                           QDate(12345, 6, 7), QDate(-44, 3, 15)};
    for (const char* format : formats)
        for (const QDate& date : dates) {
            const QString mask = QString::fromLatin1(format);
            const QString expected = date.toString(toQtDateFormat(mask));
            EXPECT_EQ(formatValue(date, mask), expected) << format << ' ' << date.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(formatValue(QDateTime(date, QTime(7, 5)), mask), QDateTime(date, QTime(7, 5)).toString(toQtDateFormat(mask)))
                << format;
        }
}
