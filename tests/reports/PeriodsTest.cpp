#include "reports/periods/ReportPeriods.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

using namespace quarvo::reports;

TEST(ReportPeriods, MonthKeyFollowsTheCutoffDay)
{
    struct Case {
        QDate today;
        int reportMonth, cutoff, year;
        const char* key;
    };
    const Case cases[] = {
        {QDate(2024, 3, 15), 3, 15, 2024, "032024"},  // on the cut-off day: the month itself
        {QDate(2024, 3, 14), 3, 15, 2024, "022024"},  // the day before: the month before
        {QDate(2024, 1, 14), 1, 15, 2024, "122023"},  // January before the cut-off: December before
        {QDate(2024, 1, 15), 1, 15, 2024, "012024"},
        {QDate(2024, 3, 1), 3, 1, 2024, "032024"},    // cut-off 1: always the month itself
        {QDate(2024, 3, 20), 7, 15, 2024, "072024"},  // the reporting month, not today's
        {QDate(2024, 3, 10), 7, 15, 2024, "062024"},
        {QDate(2024, 3, 20), 12, 15, 2011, "122011"},  // the year source, not today's year
        {QDate(2024, 3, 10), 3, 15, 2011, "022011"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(monthKey(c.today, c.reportMonth, c.cutoff, c.year), QString::fromLatin1(c.key))
            << c.today.toString(Qt::ISODate).toStdString() << " month " << c.reportMonth;
}

TEST(ReportPeriods, HeaderTexts)
{
    EXPECT_EQ(monthlyHeader("Monthly Usage - ", "032011"), "Monthly Usage - 03.2011");
    EXPECT_EQ(workInHandHeader(QDate(2011, 3, 9), monthKey(QDate(2011, 3, 9), 3, 15, 2011)),
              "Work-in-hand to 9.02.2011");
    EXPECT_EQ(yearHeader(0, 2011), "Financial Year - 2011");
    EXPECT_EQ(yearHeader(1, 2011), "Calendar Year - 2011");
    EXPECT_EQ(yearHeader(7, 2011), "Calendar Year - 2011");
    EXPECT_EQ(ytdHeader("Usage", 0, 2011), "Financial YTD Usage - 2011");
    EXPECT_EQ(ytdHeader("Sales", 1, 2011), "Calendar YTD Sales - 2011");
    EXPECT_EQ(ytdSummaryLabel(2011), "YTD 2011");
}

// The year-to-date header names the selected year, also before the cut-off day in January
// (when the month key steps back into the year before).
TEST(ReportPeriods, YearToDateHeaderNamesTheSelectedYear)
{
    const QDate today(2011, 1, 10);
    EXPECT_EQ(monthKey(today, 1, 15, 2011).mid(2), "2010");
    EXPECT_EQ(ytdHeader("Usage", 0, 2011), "Financial YTD Usage - 2011");
    EXPECT_EQ(ytdSummaryLabel(2011), "YTD 2011");
}

TEST(ReportPeriods, YearRanges)
{
    const DateRange financial = yearRange(0, 2011);
    EXPECT_EQ(financial.begin, QDate(2010, 7, 1));
    EXPECT_EQ(financial.end, QDate(2011, 7, 1));
    const DateRange calendar = yearRange(1, 2011);
    EXPECT_EQ(calendar.begin, QDate(2011, 1, 1));
    EXPECT_EQ(calendar.end, QDate(2012, 1, 1));
    EXPECT_EQ(yearStrings(0, 2011).start, "2010");
    EXPECT_EQ(yearStrings(0, 2011).end, "2011");
    EXPECT_TRUE(yearStrings(2, 2011).start.isEmpty());
    EXPECT_EQ(yearStrings(2, 2011).end, "2011");
}
