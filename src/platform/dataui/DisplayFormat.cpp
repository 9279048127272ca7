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

// toQtDateFormat() of the format last converted on this thread: a report formats every date of
// a column with the same format.
const QString& qtDateFormat(const QString& format)
{
    thread_local QString last, converted;
    if (format != last || converted.isEmpty()) {
        converted = toQtDateFormat(format);
        last = format;
    }
    return converted;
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
    case QMetaType::QDate: return value.toDate().toString(qtDateFormat(format));
    case QMetaType::QDateTime: return value.toDateTime().toString(qtDateFormat(format));
    case QMetaType::QTime: return value.toTime().toString(qtDateFormat(format));
    default: break;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (ok && isNumericFormat(format))
        return formatNumber(number, format);
    return value.toString();
}

}  // namespace quarvo::dataui
