#pragma once

#include <QString>
#include <QVariant>

namespace quarvo::dataui {

// Formats a value by a display format such as "###,###,##0.000" (numbers: '0' a digit always
// shown, '#' a digit shown when significant, ',' thousands separators, '.' the decimal point)
// or "dd.mm.yy" (dates: d, dd, m, mm, yy, yyyy, hh, nn, ss). An empty format gives the value's
// plain text; null gives an empty text.
QString formatValue(const QVariant& value, const QString& format);

// Formats a number by a numeric display format.
QString formatNumber(double value, const QString& format);

// A timestamp of a date-only column as its date; any other value unchanged.
QVariant dateOnlyValue(bool dateOnly, const QVariant& value);

// A date/time format of the kind above as a Qt date/time format.
QString toQtDateFormat(const QString& format);

}  // namespace quarvo::dataui
