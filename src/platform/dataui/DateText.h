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
// the time). A date that does not exist (31.02.2026) or half-typed text is refused with a
// message naming the text and the column; nothing is corrected silently.
QVariant parseDateText(const QString& text, bool withTime, const QString& column);
// The refusal of typed text that is no date that exists, naming the text and the column.
data::DbError dateRefusal(const QString& typed, const QString& column);

}  // namespace quarvo::dataui
