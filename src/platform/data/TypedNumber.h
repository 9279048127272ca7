#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace quarvo::data {

// A number as a user types it, read whole in the program's number format (the separators the
// program shows numbers with): an optional sign, the whole part, an optional decimal point with
// the decimals, and an optional power of ten ("1e9"). A thousands separator is allowed only where
// it groups thousands ("1,250", "12,500.5"); "12,5", "1,25" or "1,2500" are no numbers, and
// nor is anything with another letter or a blank inside.
struct TypedNumber {
    double value = 0;
    QString whole;     // the sign and the digits of the whole part, without separators ("-1250")
    int decimals = 0;  // how many decimals the number has as typed ("1.25e1" has one)
};
std::optional<TypedNumber> readTypedNumber(const QString& text, const QLocale& locale = QLocale());

// How many decimals a numeric display format shows ("###,##0.00" shows 2, "###,###" none).
int formatDecimals(const QString& format);

// A number written back in plain digits for a message: 100000 reads "100000", never "1e+05".
QString plainNumberText(double value);

}  // namespace quarvo::data
