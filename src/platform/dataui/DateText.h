#pragma once

#include "platform/data/DbError.h"

#include <QString>
#include <QVariant>

namespace quarvo::dataui {

// Dates typed into a grid cell as the program shows them: "dd.MM.yyyy", with " hh:mm:ss" for a
// column that holds the time of day as well.
QString dateInputMask(bool withTime);
QString dateEditText(const QVariant& value, bool withTime);

// The value of typed date text: null when no digit was typed, else a QDate (a QDateTime with
// the time). Text not typed whole in the form ("1.1.27") is refused naming the form it takes,
// and a date that does not exist (31.02.2026) as such, each naming the text and the column;
// nothing is corrected silently.
QVariant parseDateText(const QString& text, bool withTime, const QString& column);
// How typed date text reads, by the rule of parseDateText: no digit typed, not typed whole in
// the form, a date that does not exist, or a date (then `value` holds it).
struct TypedDate {
    enum class Kind { Empty, NotWhole, NoSuchDate, Date } kind = Kind::Empty;
    QString typed;   // the text, blanks at both ends removed
    QVariant value;  // a QDate (a QDateTime with the time) when kind is Date
};
TypedDate readDateText(const QString& text, bool withTime);
// The form a date is typed in, as the user reads it: "dd.mm.yyyy", with " hh:mm:ss".
QString dateForm(bool withTime);

}  // namespace quarvo::dataui
