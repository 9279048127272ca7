#include "workspace/totals/TotalsFormat.h"

#include <QLocale>

#include <cmath>

namespace quarvo::workspace::totals {

QString formatTotal(double value, int decimals)
{
    // A value that rounds to zero shows no minus sign.
    const double scale = std::pow(10.0, decimals);
    if (std::round(std::abs(value) * scale) == 0)
        value = 0;
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

double ratePerCubicMetre(double total, double volume)
{
    return total / (volume == 0 ? 1.0 : volume);
}

}  // namespace quarvo::workspace::totals
