/*
 * Tests the text forms of settings values. Dates are read and written as day.month.year, and a
 * two-digit year is placed in a hundred-year window around the current year. Date-times convert to
 * and from day numbers counted from 30.12.1899, with the time as the fraction. dateTimeFromText
 * accepts either such a number in the locale's form or date text with an optional hours and
 * minutes.
 */
#include "core/settings/SettingText.h"

#include "Printers.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace quarvo::core;

TEST(SettingTextTest, TwoDigitYearsFallInTheWindowOfFifty)
{
    const struct {
        const char* text;
        int currentYear;
        QDate expected;
    } cases[] = {
        {"01.02.76", 2026, QDate(1976, 2, 1)},   // first year of the window
        {"01.02.75", 2026, QDate(2075, 2, 1)},   // last year of the window
        {"31.12.99", 2026, QDate(1999, 12, 31)},
        {"1.2.00", 2026, QDate(2000, 2, 1)},
        {"15.06.49", 2000, QDate(2049, 6, 15)},
        {"15.06.50", 2000, QDate(1950, 6, 15)},
        {"29.02.2024", 2026, QDate(2024, 2, 29)},
        {"30.02.2024", 2026, QDate()},           // no such day
        {"2024-02-29", 2026, QDate()},
        {"1.2.123", 2026, QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dateFromText(QString::fromLatin1(c.text), c.currentYear), c.expected) << c.text;
    EXPECT_EQ(dateToText(QDate(2024, 3, 5)), QStringLiteral("05.03.2024"));
}

TEST(SettingTextTest, DayNumbersMatchTheStoredDateForm)
{
    const struct {
        QDateTime value;
        double dayNumber;
    } cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(18, 0)), 2.75},
        {QDateTime(QDate(2000, 1, 1), QTime(12, 0)), 36526.5},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(dateTimeToDayNumber(c.value), c.dayNumber) << c.dayNumber;
        EXPECT_EQ(dayNumberToDateTime(c.dayNumber), c.value) << c.dayNumber;
    }
}

TEST(SettingTextTest, DateTimesReadFromDayNumbersAndFromDateTexts)
{
    const QLocale previous;
    // The German locale makes the day number text use a decimal comma, as in "36526,5".
    QLocale::setDefault(QLocale(QLocale::German));
    const QDateTime withMsecs(QDate(2031, 7, 9), QTime(23, 59, 59, 999));
    // Round-tripping through the day number text keeps the milliseconds.
    EXPECT_EQ(dateTimeFromText(dateTimeToText(withMsecs)), withMsecs);
    EXPECT_EQ(dateTimeToText(QDateTime(QDate(2000, 1, 1), QTime(12, 0))), QStringLiteral("36526,5"));
    EXPECT_EQ(dateTimeFromText(QStringLiteral("09.07.31 08:15")), QDateTime(QDate(2031, 7, 9), QTime(8, 15)));
    // A date without a time reads as midnight, while an hour of 25 or "nan" gives no value at all.
    EXPECT_EQ(dateTimeFromText(QStringLiteral("09.07.2031")), QDateTime(QDate(2031, 7, 9), QTime(0, 0)));
    EXPECT_FALSE(dateTimeFromText(QStringLiteral("09.07.2031 25:00")).has_value());
    EXPECT_FALSE(dateTimeFromText(QStringLiteral("nan")).has_value());
    QLocale::setDefault(previous);
}
