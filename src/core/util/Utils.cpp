/*
 * Text helpers built on Qt strings: zero padding capped at ten characters, strict whole and
 * decimal number parsing that throws ConversionError, the minor number of the program version
 * taken from VersionValue, degree-and-minute coordinates turned into decimal degrees or into map
 * query parts, and HTML reduced to plain text. The number parsers trim the text and reject
 * anything Qt cannot read, so the coordinate and version conversions built on them either return a
 * value or throw.
 */
#include "core/util/Utils.h"

#include "core/util/ConversionError.h"
#include "core/util/VersionInfo.h"

#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace quarvo::core {

namespace {

constexpr int maxPaddedLength = 10;

// Example: "  42" to width 5 becomes "42" and then "00042"; a 14-character text is cut to its
// first 10; a width of 0 or below adds nothing.
QString padText(const QString& text, int width)
{
    // Widths above the limit would never be reached once the text is cut to the limit.
    width = std::min(width, maxPaddedLength);
    QString s = TrimLeadingSpaces(text).left(maxPaddedLength);
    if (s.size() < width)
        s.prepend(QString(width - s.size(), QLatin1Char('0')));
    return s;
}

// Blank or empty text fails too, since toInt reports no success for it.
int wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

// Results that are not finite are rejected as well as unreadable text.
double decimalNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

// Shortest text of up to 15 significant digits, plain notation, "." as decimal point.
QString decimalText(double value)
{
    // The 'g' form is kept unless it uses an exponent; then fixed notation is trimmed, so 0.00001
    // gives "0.000010000000000" and then "0.00001". Fixed notation always has a point here, so
    // stripping zeros never reaches the integer part.
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        text = QString::number(value, 'f', 15);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

const QString degreeSign = QStringLiteral("\u00B0");
const QString escapedDegreeSign = QStringLiteral("%C2%B0");

// Only the first degree sign is escaped: "33°52.5'" gives "33%C2%B052.5'". A text without the sign
// gets the escaped sign in front.
QString escapeDegreeSign(const QString& s)
{
    const qsizetype at = s.indexOf(degreeSign);
    if (at < 0)
        return escapedDegreeSign + s;
    QString result = s;
    return result.replace(at, 1, escapedDegreeSign);
}

}  // namespace

QString TrimLeadingSpaces(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString PadWithZeros(const QString& Value, int Width)
{
    return padText(Value, Width);
}

QString IntToZeroPadded(int Value, int Width)
{
    return padText(QString::number(Value), Width);
}

// Blanks are removed from each part, so "2 . 5" reads as 2 and 5. The first part is parsed only to
// check it, so "x.5" throws while "2" alone gives -1.
int VersionMinorOf(const QString& fileVersion)
{
    QStringList parts = fileVersion.split(QLatin1Char('.'));
    for (QString& part : parts)
        part.remove(QLatin1Char(' '));
    wholeNumber(parts.at(0));
    return parts.size() > 1 ? wholeNumber(parts.at(1)) : -1;
}

int GetVersionMinor(const QStringList& Names, int Last)
{
    int result = -1;
    // Names is looked up in order up to Last; only the value at index 2 is read, and a value of
    // one character or none leaves -1.
    for (int i = 0; i <= Last && i < Names.size(); ++i) {
        const QString value = VersionValue(Names.at(i));
        if (i == 2 && value.size() > 1)
            result = VersionMinorOf(value);
    }
    return result;
}

QString LatitudeForMapQuery(const QString& s)
{
    return escapeDegreeSign(s) + QLatin1Char('S');
}

QString LongitudeForMapQuery(const QString& s)
{
    return escapeDegreeSign(s) + QLatin1Char('E');
}

// b < a also covers a missing apostrophe, whose index is -1. Example: "33°52.5'" has the sign at 2
// and the apostrophe at 7, so minutes come from "52.5" and degrees from "33", giving 33 + 52.5 /
// 60 = 33.875.
QString DegMinToDecimal(const QString& s)
{
    const qsizetype a = s.indexOf(degreeSign);
    const qsizetype b = s.indexOf(QLatin1Char('\''));
    if (a < 0 || b < a)
        throw ConversionError(QStringLiteral("'%1' is not a valid coordinate").arg(s));
    const double minutes = decimalNumber(s.mid(a + 1, b - a - 1));
    const int degrees = wholeNumber(s.left(a));
    return decimalText(degrees + minutes / 60.0);
}

QString HtmlToPlainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

}  // namespace quarvo::core
