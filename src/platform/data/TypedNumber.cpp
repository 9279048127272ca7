/*
 * Reads a number typed by the user by building one anchored regular expression from the locale's
 * decimal point, group separator and minus sign. It then rebuilds the matched parts as C-locale
 * text, so that the value comes from the standard parser. formatDecimals and plainNumberText are
 * independent helpers for display formats and message text.
 */
#include "platform/data/TypedNumber.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quarvo::data {

std::optional<TypedNumber> readTypedNumber(const QString& text, const QLocale& locale)
{
    // Escaping keeps a separator such as '.' from acting as a wildcard inside the pattern.
    const QString point = QRegularExpression::escape(locale.decimalPoint());
    const QString group = QRegularExpression::escape(locale.groupSeparator());
    const QString minus = QRegularExpression::escape(locale.negativeSign());
    // The whole part is plain digits, or one to three digits followed by groups of three.
    const QRegularExpression pattern(
        QStringLiteral("^([+-]|%1)?(\\d{1,3}(?:%2\\d{3})+|\\d*)(?:%3(\\d*))?(?:[eE]([+-]?\\d{1,3}))?$")
            .arg(minus, group, point));
    // Blanks around the number are trimmed away; a blank inside still fails the match.
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(2);
    digits.remove(locale.groupSeparator());
    const QString decimals = m.captured(3);
    if (digits.isEmpty() && decimals.isEmpty())
        return std::nullopt;  // a sign or a point alone
    // The sign capture is "+", "-" or the locale's minus sign, and anything but "+" counts as
    // negative.
    const bool negative = !m.captured(1).isEmpty() && m.captured(1) != QLatin1String("+");
    TypedNumber n;
    // An empty whole part, as in ".5", becomes "0".
    n.whole = (negative ? QStringLiteral("-") : QString()) + (digits.isEmpty() ? QStringLiteral("0") : digits);
    n.decimals = int(decimals.size());
    const QString exponent = m.captured(4);
    bool ok = false;
    // Worked example with ',' grouping and '.' point: "-1,250.5e1" gives whole "-1250" and the
    // text "-1250.50e1", which is -12505; the appended '0' keeps "1." valid.
    n.value = QString(n.whole + QLatin1Char('.') + decimals + QLatin1Char('0') + QLatin1Char('e')
                      + (exponent.isEmpty() ? QStringLiteral("0") : exponent))
                  .toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (!exponent.isEmpty()) {
        // The power of ten moves the point: "1.25e1" is 12.5, "1e9" a whole number.
        n.decimals = std::max(0, n.decimals - exponent.toInt());
        // The whole part is recomputed from the value, so "1.25e1" has whole "12" and "5e-2" has
        // two decimals.
        n.whole = QLocale::c().toString(std::trunc(n.value), 'f', 0);
    }
    return n;
}

int formatDecimals(const QString& format)
{
    // Only the section before the first ';' counts.
    const QString positive = format.section(QLatin1Char(';'), 0, 0);
    const qsizetype point = positive.indexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    int count = 0;
    // Only '0' and '#' after the point are counted, so "0.00%" gives 2.
    for (qsizetype i = point + 1; i < positive.size(); ++i)
        if (positive[i] == QLatin1Char('0') || positive[i] == QLatin1Char('#'))
            ++count;
    return count;
}

QString plainNumberText(double value)
{
    // The 'f' format never uses an exponent, the shortest precision keeps 0.1 as "0.1", and the C
    // locale adds no group separators.
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
}

}  // namespace quarvo::data
