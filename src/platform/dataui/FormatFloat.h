#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

namespace quarvo::dataui {

// Formats a number by a display mask such as "###,###,###", "###,###,##0.00" or
// "###,###,###.#0;; ".
//
// A mask has up to three sections separated by ';': positive, negative and zero values. An
// empty or missing negative section uses the positive one with a leading minus; an empty or
// missing zero section uses the positive one. A value that rounds to zero at the section's
// decimals is a zero value.
//
// In a section: '0' is a digit that is always shown, '#' a digit shown only when significant
// (so a mask of '#' alone shows 0 as an empty text), the first '.' the decimal point, ',' in
// the integer part turns on thousands grouping. Text in single or double quotes, and any other
// character before the first or after the last digit, is copied as it stands.
// Separators are the locale's (by default the process's). An empty mask gives the number's
// plain text: up to 15 significant digits, without thousands separators.
QString formatFloat(const QString& mask, double value, const QLocale& locale = QLocale());

}  // namespace quarvo::dataui
