#pragma once

#include <QtGlobal>

// The arithmetic of the record events, free of datasets so that it can be checked directly.
namespace quarvo::core::events {

// Whole-number division of n by unit (> 0), halves away from zero.
qint64 divideRoundingHalfAway(qint64 n, qint64 unit);

// Square metres of a piece length x width given in millimetres, to 2 decimals, halves away
// from zero. Worked in hundredths of a square millimetre so that 1000 x 1005 gives 1.01.
double areaSquareMetres(double lengthMm, double widthMm);

// Cubic metres of length x width x height in millimetres, to 3 decimals, halves away from zero.
double volumeCubicMetres(double lengthMm, double widthMm, double heightMm);

// Total cost of an estimate or schedule item: the adjusted labour when above 0, else the
// standard labour; plus, when the job includes the stone, the adjusted material when above 0,
// else the standard material.
double itemTotalCost(double itemCost, double calProcCost, double stoneCost, double calStoneCost, bool includeStone);

// Cost of a product cost line: the adjustment when above 0, else quantity x rate.
double productLineCost(double adjust, double qty, double rate);

// Rate of a product: the cost-line total per basis quantity, or the total when there is no basis.
double productRate(double itemsTotal, double basisTotal);

// A by-product sale item as the costs need it (dimensions in millimetres).
struct SaleItem {
    double length = 0;
    double width = 0;
    double height = 0;
    double rate = 0;          // price per square metre (priced by area) or per cubic metre
    double adjustedCost = 0;  // replaces the material price when not 0
    double processedMetres = 0;
    double costPerMetre = 0;  // of the sale
    bool pricedByArea = false;
    bool includesProcessing = false;
};

struct SaleItemCosts {
    double procCost = 0;
    double totalCost = 0;
    double sqMetre = 0;
};

SaleItemCosts saleItemCosts(const SaleItem& item);

}  // namespace quarvo::core::events
