#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// How setting values are written as text in the store and read back.
namespace quarvo::core {

// Integers: decimal text; "$hex" and "0xhex" are read too. Anything else is not an integer.
std::optional<int> integerFromText(const QString& text);
QString integerToText(int value);

// Booleans: written "1" or "0"; any integer other than zero reads as true.
std::optional<bool> booleanFromText(const QString& text);
QString booleanToText(bool value);

// Floating values: general format, up to 15 significant digits, the decimal separator of the
// default locale, no digit grouping. Reading also accepts the C locale's form, so a store
// written under another locale still reads.
std::optional<double> floatFromText(const QString& text);
QString floatToText(double value);

// A date and time as a day number (whole days since 30.12.1899, the fraction the time of
// day), the form in which the store keeps dates.
double dateTimeToDayNumber(const QDateTime& value);
QDateTime dayNumberToDateTime(double dayNumber);

// Date and time settings: written as a day number in float text; a "dd.mm.yyyy" text, with
// an optional "hh:mm" or "hh:mm:ss", reads too.
std::optional<QDateTime> dateTimeFromText(const QString& text);
QString dateTimeToText(const QDateTime& value);

// The program's short date format "dd.mm.yyyy" (Qt's spelling) and the two-digit-year window:
// a two-digit year lies in the hundred years that start 50 years before the current year.
inline const QString ShortDateFormat = QStringLiteral("dd.MM.yyyy");
constexpr int TwoDigitYearWindow = 50;

QString dateToText(const QDate& date);
// Reads "d.m.yyyy" or "d.m.yy"; currentYear places two-digit years (0: this year).
QDate dateFromText(const QString& text, int currentYear = 0);
int expandTwoDigitYear(int twoDigitYear, int currentYear);

}  // namespace quarvo::core
