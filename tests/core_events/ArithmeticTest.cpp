/*
 * Checks the record arithmetic used by the data module's calculated columns: rounding integer
 * division, area and volume in square and cubic metres from millimetre sizes, and item,
 * product-line and sale-item costs. In every cost rule an adjusted cost, when used, replaces the
 * standard price.
 */
#include "core/datamodule/events/RecordArithmetic.h"

#include <gtest/gtest.h>

namespace quarvo::core::events {
namespace {

// Halves go away from zero on both signs: 5/10 = 0.5 gives 1 and -5/10 gives -1, while 4/10 and
// -4/10 both give 0.
TEST(RecordArithmetic, DivisionRoundsHalvesAwayFromZero)
{
    struct Case { qint64 n, unit, expected; };
    const Case cases[] = {{5, 10, 1}, {4, 10, 0}, {15, 10, 2}, {14, 10, 1}, {-5, 10, -1}, {-4, 10, 0}, {0, 10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(divideRoundingHalfAway(c.n, c.unit), c.expected) << c.n << " / " << c.unit;
}

// Sizes are in millimetres; area rounds to two decimals and volume to three. Example: 1234 x 567 =
// 699678 mm2, or 0.699678 m2, which rounds to 0.70.
TEST(RecordArithmetic, AreaAndVolumeRoundHalvesAwayFromZero)
{
    struct Case { double l, w, h, area, volume; };
    const Case cases[] = {
        {1234, 567, 20, 0.70, 0.014},       // 0.699678 m2, 0.01399356 m3
        {1000, 1005, 1000, 1.01, 1.005},    // 1.005 m2 is a half: up, though 1.005 as a double is below it
        {1000, 1015, 1000, 1.02, 1.015},
        {1000, 1004, 1000, 1.00, 1.004},
        {1000, 1000, 1000.5, 1.00, 1.001},  // 1.0005 m3 is a half
        {1000, 1000, 1000.4, 1.00, 1.000},
        {-1000, 1005, 1000, -1.01, -1.005}, // halves go away from zero on both sides
        {0, 1005, 1000, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(areaSquareMetres(c.l, c.w), c.area) << c.l << " x " << c.w;
        EXPECT_DOUBLE_EQ(volumeCubicMetres(c.l, c.w, c.h), c.volume) << c.l << " x " << c.w << " x " << c.h;
    }
}

// Each adjusted cost is used only above zero, otherwise its standard cost. Material is added only
// when the stone flag is set, so 70 adjusted labour plus 40 standard material gives 110.
TEST(RecordArithmetic, ItemTotalCostPrefersAdjustedCostsAboveZero)
{
    struct Case { double itemCost, calProc, stoneCost, calStone; bool stone; double expected; };
    const Case cases[] = {
        {0, 100, 0, 40, true, 140},    // both standard costs
        {0, 100, 0, 40, false, 100},   // labour alone without the stone
        {70, 100, 0, 40, true, 110},   // adjusted labour
        {0, 100, 25, 40, true, 125},   // adjusted material
        {70, 100, 25, 40, false, 70},
        {-5, 100, -1, 40, true, 140},  // negative adjustments are not used
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(itemTotalCost(c.itemCost, c.calProc, c.stoneCost, c.calStone, c.stone), c.expected)
            << c.itemCost << " " << c.stoneCost << " " << c.stone;
}

TEST(RecordArithmetic, ProductLineCostAndRate)
{
    // An adjusted line cost above zero is taken as it is; otherwise quantity times rate, 3 x 12.5
    // = 37.5.
    EXPECT_DOUBLE_EQ(productLineCost(0, 3, 12.5), 37.5);
    EXPECT_DOUBLE_EQ(productLineCost(20, 3, 12.5), 20);
    EXPECT_DOUBLE_EQ(productLineCost(-2, 3, 12.5), 37.5);
    EXPECT_DOUBLE_EQ(productRate(300, 4), 75);
    EXPECT_DOUBLE_EQ(productRate(300, 0), 300);  // no basis line: the rate is the total
}

// By volume, 1000 x 500 x 20 mm = 0.01 m3 at 1000 gives 10. By area, 0.70 m2 at 100 gives 70.
// Unlike itemTotalCost, a negative adjusted cost (-15) is kept as the total. Processing of 3 at
// 12.5 = 37.5 is added only when included, giving 47.5.
TEST(RecordArithmetic, SaleItemCosts)
{
    struct Case {
        const char* what;
        SaleItem item;
        SaleItemCosts expected;
    };
    const Case cases[] = {
        {"by volume", {1000, 500, 20, 1000, 0, 0, 0, false, false}, {0, 10, 0}},
        {"by area", {1234, 567, 20, 100, 0, 0, 0, true, false}, {0, 70, 0.70}},
        {"area half", {1000, 1005, 0, 100, 0, 0, 0, true, false}, {0, 101, 1.01}},
        {"adjusted", {1000, 500, 20, 1000, 55, 0, 0, false, false}, {0, 55, 0}},
        {"negative adjusted", {1000, 500, 20, 1000, -15, 0, 0, false, false}, {0, -15, 0}},
        {"processing", {1000, 500, 20, 1000, 0, 3, 12.5, false, true}, {37.5, 47.5, 0}},
        {"processing not included", {1000, 500, 20, 1000, 0, 3, 12.5, false, false}, {0, 10, 0}},
        {"adjusted with processing", {1000, 1000, 0, 80, 200, 2, 10, true, true}, {20, 220, 1.0}},
    };
    for (const Case& c : cases) {
        const SaleItemCosts got = saleItemCosts(c.item);
        EXPECT_DOUBLE_EQ(got.procCost, c.expected.procCost) << c.what;
        EXPECT_DOUBLE_EQ(got.totalCost, c.expected.totalCost) << c.what;
        EXPECT_DOUBLE_EQ(got.sqMetre, c.expected.sqMetre) << c.what;
    }
}

}  // namespace
}  // namespace quarvo::core::events
