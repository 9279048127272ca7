#include "platform/dataui/DateText.h"

#include "platform/data/DbError.h"

#include <QDateTime>
#include <QRegularExpression>

namespace quarvo::dataui {

namespace {
const QString kDate = QStringLiteral("dd.MM.yyyy");
const QString kDateTime = QStringLiteral("dd.MM.yyyy hh:mm:ss");
}  // namespace

QString dateInputMask(bool withTime)
{
    return withTime ? QStringLiteral("99.99.9999 99:99:99;_") : QStringLiteral("99.99.9999;_");
}

QString dateEditText(const QVariant& value, bool withTime)
{
    if (value.isNull())
        return {};
    return withTime ? value.toDateTime().toString(kDateTime) : value.toDate().toString(kDate);
}

QString dateForm(bool withTime)
{
    return withTime ? QStringLiteral("dd.mm.yyyy hh:mm:ss") : QStringLiteral("dd.mm.yyyy");
}

QVariant parseDateText(const QString& text, bool withTime, const QString& column)
{
    const QString typed = text.trimmed();
    bool anyDigit = false;
    for (const QChar c : typed)
        anyDigit = anyDigit || c.isDigit();
    if (!anyDigit)
        return {};
    static const QRegularExpression dateWhole(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}$"));
    static const QRegularExpression dateTimeWhole(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4} \\d{2}:\\d{2}:\\d{2}$"));
    if (!(withTime ? dateTimeWhole : dateWhole).match(typed).hasMatch())
        throw data::DbError::refusal(QStringLiteral("%1 is not a date in the form %2: %3 was not changed.")
                                         .arg(typed, dateForm(withTime), column));
    if (withTime) {
        const QDateTime at = QDateTime::fromString(typed, kDateTime);
        if (at.isValid())
            return at;
    } else {
        const QDate day = QDate::fromString(typed, kDate);
        if (day.isValid())
            return day;
    }
    throw data::DbError::refusal(QStringLiteral("%1 is not a date that exists: %2 was not changed.").arg(typed, column));
}

}  // namespace quarvo::dataui
