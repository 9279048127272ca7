#pragma once

#include <QDate>
#include <QString>

namespace quarvo::reports {

// Reporting periods: the month a monthly report covers, the year a year-to-date report
// covers, and the header texts. Every function takes "today" from its caller so that a test
// can fix the date; commands pass QDate::currentDate() once when they run.

// The month key MMYYYY: on or after the cut-off day the reporting month itself, before it the
// month before (December of year - 1 when the reporting month is January).
QString monthKey(const QDate& today, int reportMonth, int dayMonthCutoff, int year);
// "MM.YYYY" of a month key.
QString keyText(const QString& monthKey);
// The prefix followed by MM.YYYY ("Monthly Usage - 03.2011").
QString monthlyHeader(const QString& prefix, const QString& monthKey);
// "Work-in-hand to " + today's day without a leading zero + "." + MM.YYYY of the key.
QString workInHandHeader(const QDate& today, const QString& monthKey);

// YTDPeriod: 0 is the financial year (1 July of Y - 1 to 30 June of Y), anything else the
// calendar year.
bool isFinancial(int ytdPeriod);

// A half-open date range [begin, end).
struct DateRange {
    QDate begin;
    QDate end;
};
DateRange yearRange(int ytdPeriod, int year);
// "Financial Year - 2011" / "Calendar Year - 2011".
QString yearHeader(int ytdPeriod, int year);

// The year strings of the usage and sales year-to-date reports: IMDATESTART (empty for a
// calendar year) and IMDATEEND.
struct YearStrings {
    QString start;
    QString end;
};
YearStrings yearStrings(int ytdPeriod, int year);
// The usage and sales year-to-date header: "Financial YTD Usage - " / "Calendar YTD Sales - "
// etc. followed by the selected year; `what` is "Usage" or "Sales".
QString ytdHeader(const QString& what, int ytdPeriod, int year);
// The summary label "YTD " + the selected year.
QString ytdSummaryLabel(int year);

}  // namespace quarvo::reports
