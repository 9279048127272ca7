#pragma once

#include <QString>

namespace quarvo::workspace::totals {

// A running total as the readouts show it: thousands separators, `decimals` fixed decimals,
// the separators of the process's locale.
QString formatTotal(double value, int decimals);
// Total per cubic metre; a volume of exactly 0 divides by 1, so the rate is the total.
double ratePerCubicMetre(double total, double volume);

}  // namespace quarvo::workspace::totals
