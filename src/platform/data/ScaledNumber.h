#pragma once

#include <QVariant>

#include <cmath>

namespace quarvo::data {

// The server's scaled whole numbers (NUMERIC and DECIMAL columns, held as integers with a power
// of ten): 10 to the power `exponent`, from a table for the exponents a column can have.
inline double powerOfTen(int exponent)
{
    static const double table[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    return exponent >= 0 && exponent <= 18 ? table[exponent] : std::pow(10.0, exponent);
}

// A stored whole number of scale `scale` (0 or negative) as the value it stands for: a whole
// number when the scale is 0, else a double.
inline QVariant scaledValue(qint64 raw, int scale)
{
    if (scale == 0)
        return QVariant::fromValue<qlonglong>(raw);
    return QVariant(static_cast<double>(raw) / powerOfTen(-scale));
}

// A value as the whole number stored for scale `scale`.
inline qint64 unscaledValue(const QVariant& v, int scale)
{
    if (scale == 0)
        return v.toLongLong();
    return std::llround(v.toDouble() * powerOfTen(-scale));
}

}  // namespace quarvo::data
