#include "platform/dataui/DisplayFormat.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace quarvo::dataui {

namespace {

bool isNumericFormat(const QString& format)
{
    return format.contains(QLatin1Char('#')) || format.contains(QLatin1Char('0'));
}

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

}  // namespace

QString formatNumber(double value, const QString& fullFormat)
{
    // Only the first section (positive numbers) is used for every sign.
    const QString format = fullFormat.section(QLatin1Char(';'), 0, 0);
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? format : format.left(point);
    const QString fracPart = point < 0 ? QString() : format.mid(point + 1);
    const int maxDecimals = int(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
    int minDecimals = 0;
    for (QChar c : fracPart) {
        if (c == QLatin1Char('0'))
            ++minDecimals;
        else if (c != QLatin1Char('#'))
            break;
    }
    const int minIntDigits = int(intPart.count(QLatin1Char('0')));
    const bool thousands = intPart.contains(QLatin1Char(','));

    QString text = QString::number(std::fabs(value), 'f', maxDecimals);
    const bool zero = text.count(QLatin1Char('0')) + text.count(QLatin1Char('.')) == text.size();
    QString digits = text.section(QLatin1Char('.'), 0, 0);
    QString decimals = maxDecimals > 0 ? text.section(QLatin1Char('.'), 1, 1) : QString();
    while (decimals.size() > minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    digits.remove(QRegularExpression(QStringLiteral("^0+")));
    while (digits.size() < minIntDigits)
        digits.prepend(QLatin1Char('0'));
    QString result = thousands ? groupThousands(digits) : digits;
    if (!decimals.isEmpty())
        result += QLatin1Char('.') + decimals;
    if (value < 0 && !zero)
        result.prepend(QLatin1Char('-'));
    return result;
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
        return value.toString();
    }
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(toQtDateFormat(format));
    case QMetaType::QDateTime: return value.toDateTime().toString(toQtDateFormat(format));
    case QMetaType::QTime: return value.toTime().toString(toQtDateFormat(format));
    default: break;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (ok && isNumericFormat(format))
        return formatNumber(number, format);
    return value.toString();
}

}  // namespace quarvo::dataui
