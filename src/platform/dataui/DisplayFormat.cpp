#include "platform/dataui/DisplayFormat.h"

#include "platform/dataui/FormatFloat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>


namespace quarvo::dataui {

namespace {

bool isNumericFormat(const QString& format)
{
    return format.contains(QLatin1Char('#')) || format.contains(QLatin1Char('0'));
}

// A date format of day, month and year numbers and separators only ("dd.MM.yyyy"), written
// digit by digit: a report prints thousands of dates with one format, and the general
// formatting looks up the calendar for each. Empty when the format has anything else.
struct NumericDateFormat {
    // 'd', 'D' (two digits), 'm', 'M' (two digits), 'y' (two digits), 'Y' (four digits), or a
    // separator character.
    QString steps;

    static NumericDateFormat of(const QString& qtFormat)
    {
        NumericDateFormat f;
        for (qsizetype i = 0; i < qtFormat.size();) {
            const QChar c = qtFormat[i];
            qsizetype run = 1;
            while (i + run < qtFormat.size() && qtFormat[i + run] == c)
                ++run;
            if (c == QLatin1Char('d') && run <= 2)
                f.steps += run == 1 ? QLatin1Char('d') : QLatin1Char('D');
            else if (c == QLatin1Char('M') && run <= 2)
                f.steps += run == 1 ? QLatin1Char('m') : QLatin1Char('M');
            else if (c == QLatin1Char('y') && (run == 2 || run == 4))
                f.steps += run == 2 ? QLatin1Char('y') : QLatin1Char('Y');
            else if (!c.isLetter() && c != QLatin1Char('\'') && run == 1)
                f.steps += c;
            else
                return {};
            i += run;
        }
        return f;
    }

    QString format(const QDate& date) const
    {
        QString out;
        out.reserve(steps.size() * 2);
        const auto two = [&out](int n) {
            out += QLatin1Char(char('0' + n / 10));
            out += QLatin1Char(char('0' + n % 10));
        };
        for (const QChar step : steps) {
            switch (step.unicode()) {
            case 'd': out += QString::number(date.day()); break;
            case 'D': two(date.day()); break;
            case 'm': out += QString::number(date.month()); break;
            case 'M': two(date.month()); break;
            case 'y': two(date.year() % 100); break;
            case 'Y': two(date.year() / 100), two(date.year() % 100); break;
            default: out += step;
            }
        }
        return out;
    }
};

// toQtDateFormat() of the format last converted on this thread: a report formats every date of
// a column with the same format.
struct ConvertedDateFormat {
    QString qt;
    NumericDateFormat numeric;
};

const ConvertedDateFormat& qtDateFormat(const QString& format)
{
    thread_local QString last;
    thread_local ConvertedDateFormat converted;
    if (format != last || converted.qt.isEmpty()) {
        converted.qt = toQtDateFormat(format);
        converted.numeric = NumericDateFormat::of(converted.qt);
        last = format;
    }
    return converted;
}

QString formatDate(const QDate& date, const QString& format)
{
    const ConvertedDateFormat& f = qtDateFormat(format);
    // Years of four digits only: others print with a sign or fewer digits.
    if (!f.numeric.steps.isEmpty() && date.year() >= 1000 && date.year() <= 9999)
        return f.numeric.format(date);
    return date.toString(f.qt);
}

}  // namespace

QString formatNumber(double value, const QString& format)
{
    return formatFloat(format, value);
}

QVariant dateOnlyValue(bool dateOnly, const QVariant& value)
{
    if (dateOnly && !value.isNull() && value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return value;
}

QString toQtDateFormat(const QString& format)
{
    QString out;
    QChar lastLetter;  // 'm' right after an hour means minutes
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run].toLower() == c)
            ++run;
        if (c == QLatin1Char('d') || c == QLatin1Char('h') || c == QLatin1Char('s'))
            out += QString(run, c);
        else if (c == QLatin1Char('m'))
            out += QString(run, lastLetter == QLatin1Char('h') ? QLatin1Char('m') : QLatin1Char('M'));
        else if (c == QLatin1Char('n'))
            out += QString(run, QLatin1Char('m'));
        else if (c == QLatin1Char('y'))
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        else
            out += format.mid(i, run);
        if (c.isLetter())
            lastLetter = c;
        i += run;
    }
    return out;
}

QString formatValue(const QVariant& value, const QString& format)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (format.isEmpty()) {
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return formatFloat(QString(), value.toDouble());
        return value.toString();
    }
    switch (value.typeId()) {
    case QMetaType::QDate: return formatDate(value.toDate(), format);
    case QMetaType::QDateTime:
        if (!qtDateFormat(format).numeric.steps.isEmpty())
            return formatDate(value.toDateTime().date(), format);
        return value.toDateTime().toString(qtDateFormat(format).qt);
    case QMetaType::QTime: return value.toTime().toString(qtDateFormat(format).qt);
    default: break;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (ok && isNumericFormat(format))
        return formatNumber(number, format);
    return value.toString();
}

}  // namespace quarvo::dataui
