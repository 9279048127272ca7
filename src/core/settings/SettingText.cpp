/*
 * Converts setting values to and from the text the store holds. Each reader returns an empty
 * optional when the text does not parse, so callers can fall back to a default. Integers accept
 * decimal and hex. Floats try the user's locale, then the C locale. Dates and times become
 * fractional day numbers counted from kDayZero, and a dotted date text is read as well.
 */
#include "core/settings/SettingText.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace quarvo::core {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr double kMsecsPerDay = 86400000.0;

std::optional<double> finiteNumber(const QLocale& locale, const QString& text)
{
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> integerFromText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    int value = 0;
    // "$1F" and "0x1f" both give 31; "1F" fails, and toInt also fails on text beyond int's range.
    if (t.startsWith(QLatin1Char('$')))
        value = t.mid(1).toInt(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toInt(&ok, 16);
    else
        value = t.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

QString integerToText(int value)
{
    return QString::number(value);
}

std::optional<bool> booleanFromText(const QString& text)
{
    const auto number = integerFromText(text);
    if (!number)
        return std::nullopt;
    // "2" reads true, "0" false, and "abc" gives no value.
    return *number != 0;
}

QString booleanToText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

std::optional<double> floatFromText(const QString& text)
{
    const QString t = text.trimmed();
    QLocale user;
    // Rejecting grouping keeps "1,234" under an English locale from reading as 1234; under a
    // comma-decimal locale "1,5" reads 1.5, and the C fallback still reads "1.5".
    user.setNumberOptions(QLocale::RejectGroupSeparator);
    if (auto value = finiteNumber(user, t))
        return value;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return finiteNumber(c, t);
}

QString floatToText(double value)
{
    QLocale user;
    user.setNumberOptions(QLocale::OmitGroupSeparator);
    // Grouping is left out so the text reads back through floatFromText, which rejects group
    // separators.
    return user.toString(value, 'g', 15);
}

double dateTimeToDayNumber(const QDateTime& value)
{
    // Noon gives a fraction of 0.5. One day before day zero at 06:00 gives -1 - 0.25 = -1.25,
    // which dayNumberToDateTime turns back into -1 days and 06:00.
    const double days = static_cast<double>(kDayZero.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / kMsecsPerDay;
    // Before day zero the time of day still counts forwards from midnight.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime dayNumberToDateTime(double dayNumber)
{
    qint64 days = static_cast<qint64>(std::trunc(dayNumber));
    qint64 msecs = std::llround(std::fabs(dayNumber - static_cast<double>(days)) * kMsecsPerDay);
    // Rounding can reach a whole day, for example a fraction of 0.9999999999; it then becomes
    // midnight of the next day, away from zero.
    if (msecs >= static_cast<qint64>(kMsecsPerDay)) {
        msecs = 0;
        days += dayNumber < 0 ? -1 : 1;
    }
    return QDateTime(kDayZero.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

std::optional<QDateTime> dateTimeFromText(const QString& text)
{
    // A plain number is tried first, so "45000" reads as a day number, not as a date text.
    if (const auto number = floatFromText(text))
        return dayNumberToDateTime(*number);

    const QStringList parts = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // At most a date and a time, split by spaces; a third part fails.
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    const QDate date = dateFromText(parts[0]);
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (parts.size() == 2) {
        // "7:05:30" and "7:05" both read, and a one-digit hour is allowed.
        time = QTime::fromString(parts[1], QStringLiteral("H:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(parts[1], QStringLiteral("H:mm"));
        if (!time.isValid())
            return std::nullopt;
    }
    return QDateTime(date, time);
}

QString dateTimeToText(const QDateTime& value)
{
    return floatToText(dateTimeToDayNumber(value));
}

QString dateToText(const QDate& date)
{
    return date.toString(ShortDateFormat);
}

int expandTwoDigitYear(int twoDigitYear, int currentYear)
{
    const int windowStart = currentYear - TwoDigitYearWindow;
    // With current year 2024 the window starts at 1974 and the base is 1900: 99 gives 1999, while
    // 30 gives 1930, below 1974, so 2030.
    int year = twoDigitYear + windowStart / 100 * 100;
    if (year < windowStart)
        year += 100;
    return year;
}

QDate dateFromText(const QString& text, int currentYear)
{
    // Day and month take one or two digits and the year two or four, so "1.2.24" matches and
    // "1.2.202" does not.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    int year = match.captured(3).toInt();
    if (match.capturedLength(3) == 2)
        year = expandTwoDigitYear(year, currentYear ? currentYear : QDate::currentDate().year());
    // An impossible day such as 31.02 gives an invalid QDate, which dateTimeFromText rejects.
    return QDate(year, match.captured(2).toInt(), match.captured(1).toInt());
}

}  // namespace quarvo::core
