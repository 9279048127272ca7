#include "core/datamodule/events/RecordArithmetic.h"

#include <cmath>

namespace quarvo::core::events {

namespace {
// Beyond this many units a product no longer fits the whole-number path.
constexpr double kLargestExact = 9.0e15;

// value / 10^places in the given unit count, halves away from zero, where `scaled` is the value
// already expressed in whole units of the smallest measure.
double roundScaled(double scaled, qint64 unitsPerStep, int places)
{
    const double step = std::pow(10.0, places);
    if (!std::isfinite(scaled))
        return 0;
    if (std::abs(scaled) > kLargestExact)
        return std::round(scaled / static_cast<double>(unitsPerStep)) / step;
    return static_cast<double>(divideRoundingHalfAway(std::llround(scaled), unitsPerStep)) / step;
}
}  // namespace

qint64 divideRoundingHalfAway(qint64 n, qint64 unit)
{
    const qint64 magnitude = (n < 0 ? -n : n);
    const qint64 q = magnitude / unit + ((magnitude % unit) * 2 >= unit ? 1 : 0);
    return n < 0 ? -q : q;
}

double areaSquareMetres(double lengthMm, double widthMm)
{
    // Hundredths of a square millimetre; 0.01 square metre is 1,000,000 of them.
    return roundScaled(lengthMm * widthMm * 100.0, 1000000, 2);
}

double volumeCubicMetres(double lengthMm, double widthMm, double heightMm)
{
    // Cubic millimetres; 0.001 cubic metre is 1,000,000 of them.
    return roundScaled(lengthMm * widthMm * heightMm, 1000000, 3);
}

double itemTotalCost(double itemCost, double calProcCost, double stoneCost, double calStoneCost, bool includeStone)
{
    const double labour = itemCost > 0 ? itemCost : calProcCost;
    const double material = stoneCost > 0 ? stoneCost : calStoneCost;
    return includeStone ? labour + material : labour;
}

double productLineCost(double adjust, double qty, double rate)
{
    return adjust > 0 ? adjust : qty * rate;
}

double productRate(double itemsTotal, double basisTotal)
{
    return basisTotal != 0 ? itemsTotal / basisTotal : itemsTotal;
}

SaleItemCosts saleItemCosts(const SaleItem& item)
{
    const double area = areaSquareMetres(item.length, item.width);
    const double material = item.pricedByArea ? area * item.rate
                                              : volumeCubicMetres(item.length, item.width, item.height) * item.rate;
    const double processing = item.includesProcessing ? item.processedMetres * item.costPerMetre : 0;
    SaleItemCosts costs;
    costs.procCost = processing;
    costs.totalCost = (item.adjustedCost != 0 ? item.adjustedCost : material) + processing;
    costs.sqMetre = item.pricedByArea ? area : 0;
    return costs;
}

}  // namespace quarvo::core::events
