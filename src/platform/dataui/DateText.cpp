#include "platform/dataui/DateText.h"

#include "platform/data/DbError.h"

#include <QDateTime>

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

QVariant parseDateText(const QString& text, bool withTime, const QString& column)
{
    const QString typed = text.trimmed();
    bool anyDigit = false;
    for (const QChar c : typed)
        anyDigit = anyDigit || c.isDigit();
    if (!anyDigit)
        return {};
    if (withTime) {
        const QDateTime at = QDateTime::fromString(typed, kDateTime);
        if (at.isValid())
            return at;
    } else {
        const QDate day = QDate::fromString(typed, kDate);
        if (day.isValid())
            return day;
    }
    throw dateRefusal(typed, column);
}

data::DbError dateRefusal(const QString& typed, const QString& column)
{
    return data::DbError::refusal(QStringLiteral("%1 is not a date that exists: %2 was not changed.").arg(typed, column));
}

}  // namespace quarvo::dataui
