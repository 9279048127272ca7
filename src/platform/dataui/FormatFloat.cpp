#include "platform/dataui/FormatFloat.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>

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

// A mask split into its sections and parsed. Reports format thousands of values with the same
// few masks, so the last masks parsed are kept (for each thread: reports lay out off the
// window's thread too).
struct ParsedMask {
    QString mask;
    std::array<Section, 3> sections;
    std::array<bool, 3> present{};  // the section exists and is not empty
    int count = 0;
};

const ParsedMask& parsedMask(const QString& mask)
{
    thread_local std::array<ParsedMask, 4> kept;
    thread_local int next = 0;
    for (const ParsedMask& p : kept)
        if (p.count > 0 && p.mask == mask)
            return p;
    ParsedMask& p = kept[std::size_t(next)];
    next = (next + 1) % int(kept.size());
    p = ParsedMask();
    p.mask = mask;
    const QStringList sections = mask.split(u';');
    p.count = int(std::min<qsizetype>(sections.size(), 3));
    for (int i = 0; i < p.count; ++i) {
        p.sections[std::size_t(i)] = parseSection(sections.at(i));
        p.present[std::size_t(i)] = !sections.at(i).isEmpty();
    }
    return p;
}

// The decimal digits of a non-negative value rounded half away from zero to `decimals`
// places, taken from its shortest 15-significant-digit form (so 2.675 rounds to 2.68): the
// integer digits without leading zeros, and exactly `decimals` fraction digits.
// The same digits by integer arithmetic, for a value whose scaled form (value x 10^decimals)
// is below 10^9 and not within 10^-5 of a tie: there the 15-digit form, which is at most
// 5 x 10^-15 of the value away, rounds the same way as the value itself. False otherwise.
bool roundedDigitsQuickly(double value, int decimals, std::string& integerPart, std::string& fractionPart)
{
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (decimals < 0 || decimals > 6 || !(value >= 0))
        return false;
    const double scaled = value * kPowers[decimals];
    if (!(scaled < 1e9))
        return false;
    const double whole = std::floor(scaled);
    const double part = scaled - whole;
    if (std::fabs(part - 0.5) < 1e-5)
        return false;
    auto n = static_cast<std::uint64_t>(whole) + (part > 0.5 ? 1 : 0);
    char digits[32];
    int at = int(sizeof digits);
    for (int i = 0; i < decimals; ++i, n /= 10)
        digits[--at] = char('0' + n % 10);
    fractionPart.assign(digits + at, std::size_t(decimals));
    at = int(sizeof digits);
    for (; n > 0; n /= 10)
        digits[--at] = char('0' + n % 10);
    integerPart.assign(digits + at, sizeof digits - std::size_t(at));
    return true;
}

void roundedDigits(double value, int decimals, std::string& integerPart, std::string& fractionPart)
{
    if (roundedDigitsQuickly(value, decimals, integerPart, fractionPart))
        return;
    integerPart.clear();
    fractionPart.clear();
    if (value != 0.0 && std::isfinite(value)) {
        // Qt's digits, as the grids show them (its rounding of a tie differs from the C library's).
        const QString text = QString::number(value, 'e', 14);  // d.dddddddddddddde+xx
        char e[40] = {};
        for (qsizetype i = 0; i < text.size() && i < qsizetype(sizeof e) - 1; ++i)
            e[i] = char(text.at(i).unicode());
        const char* ePos = std::strchr(e, 'e');
        std::string digits(1, e[0]);
        digits.append(e + 2, std::size_t(ePos - (e + 2)));
        const int pointAt = std::atoi(ePos + 1) + 1;  // digits before the decimal point
        if (pointAt <= 0) {
            fractionPart.assign(std::size_t(-pointAt), '0');
            fractionPart += digits;
        } else if (pointAt >= int(digits.size())) {
            integerPart = digits;
            integerPart.append(std::size_t(pointAt) - digits.size(), '0');
        } else {
            integerPart.assign(digits, 0, std::size_t(pointAt));
            fractionPart.assign(digits, std::size_t(pointAt), std::string::npos);
        }
    }
    if (int(fractionPart.size()) > decimals) {
        const bool roundUp = fractionPart[std::size_t(decimals)] >= '5';
        fractionPart.resize(std::size_t(decimals));
        if (roundUp) {
            std::string all = integerPart + fractionPart;
            int i = int(all.size()) - 1;
            while (i >= 0 && all[std::size_t(i)] == '9')
                all[std::size_t(i--)] = '0';
            if (i >= 0)
                ++all[std::size_t(i)];
            else
                all.insert(all.begin(), '1');
            integerPart.assign(all, 0, all.size() - std::size_t(decimals));
            fractionPart.assign(all, all.size() - std::size_t(decimals), std::string::npos);
        }
    }
    if (int(fractionPart.size()) < decimals)
        fractionPart.append(std::size_t(decimals) - fractionPart.size(), '0');
    const std::size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart.erase(0, firstNonZero == std::string::npos ? integerPart.size() : firstNonZero);
}

bool allZero(const std::string& integerPart, const std::string& fractionPart)
{
    return integerPart.find_first_not_of('0') == std::string::npos &&
           fractionPart.find_first_not_of('0') == std::string::npos;
}

// The locale's group separator and decimal point, kept for the locale met last (on each thread):
// asking the locale costs more than the rest of formatting a number.
struct Separators {
    QString group;
    QString point;
};

const Separators& separatorsOf(const QLocale& locale)
{
    thread_local QLocale kept = QLocale::c();
    thread_local Separators separators{kept.groupSeparator(), kept.decimalPoint()};
    if (locale != kept) {
        kept = locale;
        separators = {locale.groupSeparator(), locale.decimalPoint()};
    }
    return separators;
}

QString render(const Section& s, std::string integer, std::string fraction, const QLocale& locale)
{
    const Separators& separators = separatorsOf(locale);
    if (int(integer.size()) < s.minIntegerDigits)
        integer.insert(0, std::size_t(s.minIntegerDigits) - integer.size(), '0');
    while (int(fraction.size()) > s.minDecimals && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    QString text = s.prefix;
    text.reserve(s.prefix.size() + qsizetype(integer.size() + integer.size() / 3 + fraction.size()) + 2 +
                 s.suffix.size());
    if (s.grouping && integer.size() > 3) {
        const QString& separator = separators.group;
        const std::size_t head = integer.size() % 3 == 0 ? 3 : integer.size() % 3;
        text += QLatin1String(integer.data(), qsizetype(head));
        for (std::size_t at = head; at < integer.size(); at += 3) {
            text += separator;
            text += QLatin1String(integer.data() + at, 3);
        }
    } else {
        text += QLatin1String(integer.data(), qsizetype(integer.size()));
    }
    if (!fraction.empty()) {
        text += separators.point;
        text += QLatin1String(fraction.data(), qsizetype(fraction.size()));
    }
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
    const ParsedMask& parsed = parsedMask(mask);
    const bool negative = value < 0;
    const bool ownNegative = negative && parsed.count > 1 && parsed.present[1];
    const Section& section = parsed.sections[ownNegative ? 1 : 0];

    std::string integer, fraction;
    roundedDigits(std::fabs(value), section.maxDecimals, integer, fraction);
    if (allZero(integer, fraction)) {
        if (parsed.count > 2 && parsed.present[2]) {
            const Section& zero = parsed.sections[2];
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
