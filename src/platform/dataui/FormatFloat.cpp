#include "platform/dataui/FormatFloat.h"

#include <QStringList>

#include <cmath>

namespace quarvo::dataui {

namespace {

// One section of a mask, parsed.
struct Section {
    QString prefix;         // literal text before the first digit
    QString suffix;         // literal text after the last digit
    int minIntegerDigits = 0;
    bool grouping = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

Section parseSection(const QString& text)
{
    Section s;
    bool seenDigit = false;
    bool inFraction = false;
    bool seenZeroInInteger = false;
    int fractionPlaces = 0;
    QString pending;  // literal text since the last digit
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"' || c == u'\'') {
            const int end = text.indexOf(c, i + 1);
            const QString literal = text.mid(i + 1, end < 0 ? -1 : end - i - 1);
            (seenDigit || inFraction ? pending : s.prefix) += literal;
            i = end < 0 ? text.size() : end;
        } else if (c == u'0' || c == u'#') {
            seenDigit = true;
            pending.clear();  // text between digits is not shown
            if (inFraction) {
                ++fractionPlaces;
                if (c == u'0')
                    s.minDecimals = fractionPlaces;
            } else if (c == u'0' || seenZeroInInteger) {
                seenZeroInInteger = true;
                ++s.minIntegerDigits;
            }
        } else if (c == u'.' && !inFraction) {
            inFraction = true;
        } else if (c == u',' && !inFraction) {
            s.grouping = true;
        } else {
            (seenDigit || inFraction ? pending : s.prefix) += c;
        }
    }
    s.suffix = pending;
    s.maxDecimals = fractionPlaces;
    return s;
}

// The decimal digits of a non-negative value rounded half away from zero to `decimals`
// places, taken from its shortest 15-significant-digit form (so 2.675 rounds to 2.68).
void roundedDigits(double value, int decimals, QString& integerPart, QString& fractionPart)
{
    integerPart.clear();
    fractionPart.clear();
    if (value != 0.0 && std::isfinite(value)) {
        const QString e = QString::number(value, 'e', 14);  // d.dddddddddddddde+xx
        const int ePos = e.indexOf(u'e');
        const QString digits = e.left(1) + e.mid(2, ePos - 2);
        const int pointAt = e.mid(ePos + 1).toInt() + 1;  // digits before the decimal point
        if (pointAt <= 0) {
            fractionPart = QString(-pointAt, u'0') + digits;
        } else if (pointAt >= digits.size()) {
            integerPart = digits + QString(pointAt - digits.size(), u'0');
        } else {
            integerPart = digits.left(pointAt);
            fractionPart = digits.mid(pointAt);
        }
    }
    if (fractionPart.size() > decimals) {
        const bool roundUp = fractionPart.at(decimals) >= u'5';
        fractionPart.truncate(decimals);
        if (roundUp) {
            QString all = integerPart + fractionPart;
            int i = all.size() - 1;
            while (i >= 0 && all.at(i) == u'9')
                all[i--] = u'0';
            if (i >= 0)
                all[i] = QChar(all.at(i).unicode() + 1);
            else
                all.prepend(u'1');
            integerPart = all.left(all.size() - decimals);
            fractionPart = all.right(decimals);
        }
    }
    fractionPart = fractionPart.leftJustified(decimals, u'0');
    int firstNonZero = 0;
    while (firstNonZero < integerPart.size() && integerPart.at(firstNonZero) == u'0')
        ++firstNonZero;
    integerPart = integerPart.mid(firstNonZero);
}

bool allZero(const QString& integerPart, const QString& fractionPart)
{
    for (const QChar c : integerPart + fractionPart)
        if (c != u'0')
            return false;
    return true;
}

QString render(const Section& s, const QString& integerDigits, QString fraction, const QLocale& locale)
{
    QString integer = integerDigits.rightJustified(s.minIntegerDigits, u'0');
    if (s.grouping) {
        const QString separator = locale.groupSeparator();
        for (int at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, separator);
    }
    while (fraction.size() > s.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = s.prefix + integer;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    return text + s.suffix;
}

}  // namespace

QString formatFloat(const QString& mask, double value, const QLocale& locale)
{
    if (mask.isEmpty()) {
        // The plain text of the number: up to 15 significant digits, no thousands separators.
        QLocale plain = locale;
        plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
        return plain.toString(value, 'g', 15);
    }
    const QStringList sections = mask.split(u';');
    const bool negative = value < 0;
    const bool ownNegative = negative && sections.size() > 1 && !sections.at(1).isEmpty();
    const Section section = parseSection(sections.at(ownNegative ? 1 : 0));

    QString integer, fraction;
    roundedDigits(std::fabs(value), section.maxDecimals, integer, fraction);
    if (allZero(integer, fraction)) {
        if (sections.size() > 2 && !sections.at(2).isEmpty()) {
            const Section zero = parseSection(sections.at(2));
            roundedDigits(0.0, zero.maxDecimals, integer, fraction);
            return render(zero, integer, fraction, locale);
        }
        if (negative && !ownNegative)
            return render(section, integer, fraction, locale);  // no "-0"
    }
    const QString text = render(section, integer, fraction, locale);
    return negative && !ownNegative ? QStringLiteral("-") + text : text;
}

}  // namespace quarvo::dataui
