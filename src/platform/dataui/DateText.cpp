/*
 * Converts between dates and the masked texts "dd.MM.yyyy" and "dd.MM.yyyy hh:mm:ss". readDateText
 * sorts typed text into four kinds, and parseDateText turns each kind into a value or a refusal.
 * The Qt formats, the input masks and the regular expressions must agree on every digit count, or
 * text that is typed whole would fail to parse.
 */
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
    // '9' requires a digit in that place, and ";_" shows '_' where no digit has been typed yet.
    return withTime ? QStringLiteral("99.99.9999 99:99:99;_") : QStringLiteral("99.99.9999;_");
}

QString dateEditText(const QVariant& value, bool withTime)
{
    // A null value gives empty text, so the masked box shows only its dots and blanks.
    if (value.isNull())
        return {};
    return withTime ? value.toDateTime().toString(kDateTime) : value.toDate().toString(kDate);
}

QString dateForm(bool withTime)
{
    return withTime ? QStringLiteral("dd.mm.yyyy hh:mm:ss") : QStringLiteral("dd.mm.yyyy");
}

TypedDate readDateText(const QString& text, bool withTime)
{
    TypedDate read;
    read.typed = text.trimmed();
    // Text with no digit counts as Empty rather than NotWhole: an untouched masked box, "  .  .
    // ", means no value.
    bool anyDigit = false;
    for (const QChar c : read.typed)
        anyDigit = anyDigit || c.isDigit();
    if (!anyDigit)
        return read;
    static const QRegularExpression dateWhole(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}$"));
    static const QRegularExpression dateTimeWhole(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4} \\d{2}:\\d{2}:\\d{2}$"));
    // The exact digit counts refuse "1.1.27" or a partly filled mask as NotWhole before Qt parses
    // anything.
    if (!(withTime ? dateTimeWhole : dateWhole).match(read.typed).hasMatch()) {
        read.kind = TypedDate::Kind::NotWhole;
        return read;
    }
    if (withTime) {
        // Parsing fails when a field is out of range: "31.02.2027" passes the pattern but is
        // invalid here, so it becomes NoSuchDate.
        const QDateTime at = QDateTime::fromString(read.typed, kDateTime);
        if (at.isValid())
            read.value = at;
    } else {
        const QDate day = QDate::fromString(read.typed, kDate);
        if (day.isValid())
            read.value = day;
    }
    read.kind = read.value.isValid() ? TypedDate::Kind::Date : TypedDate::Kind::NoSuchDate;
    return read;
}

QVariant parseDateText(const QString& text, bool withTime, const QString& column)
{
    const TypedDate read = readDateText(text, withTime);
    switch (read.kind) {
    case TypedDate::Kind::Empty: return {};
    case TypedDate::Kind::Date: return read.value;
    case TypedDate::Kind::NotWhole:
        throw data::DbError::refusal(QStringLiteral("%1 is not a date in the form %2: %3 was not changed.")
                                         .arg(read.typed, dateForm(withTime), column));
    // NoSuchDate leaves the switch and reaches the refusal below, so every kind ends in a return
    // or a throw.
    case TypedDate::Kind::NoSuchDate: break;
    }
    throw data::DbError::refusal(QStringLiteral("%1 is not a date that exists: %2 was not changed.").arg(read.typed, column));
}

}  // namespace quarvo::dataui
