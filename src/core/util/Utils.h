#pragma once

#include <QString>
#include <QStringList>

// Small text routines shared across the program.
namespace quarvo::core {

// The text without its leading blanks (U+0020 only; tabs stay).
QString TrimLeadingSpaces(const QString& s);

// Leading blanks removed, then "0" put in front until the text is Width long. The result never
// exceeds 10 characters: longer texts are cut to 10 and widths above 10 count as 10.
QString PadWithZeros(const QString& Value, int Width);
// The same padding applied to the decimal text of Value ("-5" to width 3 gives "0-5").
QString IntToZeroPadded(int Value, int Width);

// The minor number of the program's file version ("2.5.0.0" gives 5), read from the version
// value Names[2] once Names[0..Last] have been looked up. -1 when Last < 2 or when the value
// or its second part is missing; a part that is not a whole number raises ConversionError.
int GetVersionMinor(const QStringList& Names, int Last);
// The second dot-separated part of a version text as a whole number (blanks ignored); -1 when
// there is none. Raises ConversionError when the first or second part is not a whole number.
int VersionMinorOf(const QString& fileVersion);

// A stored coordinate such as 33°52.5' made ready for a web-map query: the degree sign
// escaped for a URL and the hemisphere letter appended (south for latitudes, east for longitudes).
QString LatitudeForMapQuery(const QString& s);
QString LongitudeForMapQuery(const QString& s);

// 33°52.5' gives "33.875": degrees plus minutes / 60, always with "." as decimal point
// (stored texts and web addresses never follow the user's locale). Raises ConversionError
// when a mark is missing or a part is not a number.
QString DegMinToDecimal(const QString& s);

// The rendered text of an HTML document, without markup.
QString HtmlToPlainText(const QString& html);

}  // namespace quarvo::core
