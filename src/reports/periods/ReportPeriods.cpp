/*
 * Works out the reporting periods and header texts for the monthly and year-to-date reports. A
 * month key holds the month and year as MMYYYY. keyText turns a key into MM.YYYY, and the monthly
 * and work-in-hand headers build on that. A ytdPeriod of 0 selects the financial year and any
 * other value the calendar year. yearRange, yearHeader, yearStrings and ytdHeader all branch on
 * isFinancial.
 */
#include "reports/periods/ReportPeriods.h"

#include "core/util/Utils.h"

namespace quarvo::reports {

QString monthKey(const QDate& today, int reportMonth, int dayMonthCutoff, int year)
{
    int month = reportMonth;
    // Before the cut-off day the previous month is reported. For example, with cut-off 10 and
    // reportMonth 1 in 2011, the 5th gives 12 and 2010, so the key is "122010", while the 15th
    // gives "012011".
    if (today.day() < dayMonthCutoff) {
        if (reportMonth == 1) {
            month = 12;
            --year;
        } else {
            month = reportMonth - 1;
        }
    }
    return core::IntToZeroPadded(month, 2) + QString::number(year);
}

QString keyText(const QString& key)
{
    // Splits at a fixed offset, so it expects a six-character key: "032011" gives "03.2011".
    return key.left(2) + QLatin1Char('.') + key.mid(2, 4);
}

QString monthlyHeader(const QString& prefix, const QString& key)
{
    return prefix + keyText(key);
}

QString workInHandHeader(const QDate& today, const QString& key)
{
    return QStringLiteral("Work-in-hand to ") + QString::number(today.day()) + QLatin1Char('.') + keyText(key);
}

bool isFinancial(int ytdPeriod)
{
    return ytdPeriod == 0;
}

DateRange yearRange(int ytdPeriod, int year)
{
    // For the financial year 2011 this returns [2010-07-01, 2011-07-01), so 30 June is the last
    // day included.
    if (isFinancial(ytdPeriod))
        return {QDate(year - 1, 7, 1), QDate(year, 7, 1)};
    return {QDate(year, 1, 1), QDate(year + 1, 1, 1)};
}

QString yearHeader(int ytdPeriod, int year)
{
    return (isFinancial(ytdPeriod) ? QStringLiteral("Financial Year - ") : QStringLiteral("Calendar Year - ")) +
           QString::number(year);
}

YearStrings yearStrings(int ytdPeriod, int year)
{
    if (isFinancial(ytdPeriod))
        return {QString::number(year - 1), QString::number(year)};
    return {QString(), QString::number(year)};
}

QString ytdHeader(const QString& what, int ytdPeriod, int year)
{
    return (isFinancial(ytdPeriod) ? QStringLiteral("Financial YTD ") : QStringLiteral("Calendar YTD ")) + what +
           QStringLiteral(" - ") + QString::number(year);
}

QString ytdSummaryLabel(int year)
{
    return QStringLiteral("YTD ") + QString::number(year);
}

}  // namespace quarvo::reports
