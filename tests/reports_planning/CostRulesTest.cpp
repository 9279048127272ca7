#include "platform/dataui/FormatFloat.h"
#include "reports/planning/JobReports.h"
#include "reports/planning/TRptInvoice.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::reports;

namespace {

// Money as the reports print it.
std::string cents(double value)
{
    return dataui::formatFloat(QStringLiteral("###,###,##0.00"), value, QLocale::c()).toStdString();
}

}  // namespace

// An item's cost: entered labour and material count only when above 0, else the standard
// ones; material only when the job includes it. NULL standards count as 0.
TEST(PlanningCostRules, JobItemCost)
{
    struct Case {
        const char* name;
        QVariant itemCost, standardLabour, stoneCost, standardMaterial;
        bool material;
        double expected;
    };
    const Case cases[] = {
        {"standards, with material", 0.0, 40.0, 0.0, 300.0, true, 340},
        {"standards, without material", 0.0, 40.0, 0.0, 300.0, false, 40},
        {"entered labour and material", 100.05, 40.0, 50.0, 300.0, true, 150.05},
        {"negative entries are not set", -5.0, 40.0, -1.0, 10.0, true, 50},
        {"entered labour, material left out", 95.5, 10.0, 70.0, 150.0, false, 95.5},
        {"miscellaneous line without standards", 80.0, QVariant(), QVariant(), QVariant(), true, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(jobItemCost(c.itemCost, c.standardLabour, c.stoneCost, c.standardMaterial, c.material), c.expected);
    }
}

// A product item costs its adjustment when above 0, whatever its quantity and rate;
// otherwise quantity x rate.
TEST(PlanningCostRules, ProductItemCost)
{
    struct Case {
        QVariant adjust, qty, rate;
        double expected;
    };
    const Case cases[] = {{0.0, 2.0, 12.5, 25}, {40.0, 3.0, 10.0, 40}, {-2.0, 1.5, 3.33, 4.995}, {0.0, 0.0, 5.0, 0},
                          {QVariant(), 4.0, 95.0, 380}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(productItemCost(c.adjust, c.qty, c.rate), c.expected);
}

// The invoice's item arithmetic: area to the cent of a square metre with halves away from
// zero, price by area or by the printed volume, an entered price (also negative) in place of
// the rate, processing added only when charged.
TEST(PlanningCostRules, InvoiceItem)
{
    struct Case {
        const char* name;
        InvoiceItem item;
        std::string processing, total;
        double area;
    };
    const Case cases[] = {
        {"area 1250 x 1000 by its rate", {true, 1250, 1000, 0, 95, 0, false, 0}, "0.00", "118.75", 1.25},
        {"area rounds down", {true, 1005, 1005, 0, 100, 0, false, 0}, "0.00", "101.00", 1.01},
        {"a half cent of area rounds up", {true, 1250, 1004, 0, 100, 0, false, 0}, "0.00", "126.00", 1.26},
        {"by the printed volume", {false, 1200, 800, 0.576, 180, 0, true, 4.8}, "60.00", "163.68", 0},
        {"entered price plus processing", {true, 1005, 1005, 0, 95, 200, true, 2}, "25.00", "225.00", 1.01},
        {"negative price overrides the rate", {false, 1000, 500, 0.05, 65, -10, false, 3}, "0.00", "-10.00", 0},
        {"processing metres ignored when not charged", {false, 1000, 1000, 1, 50, 0, false, 9}, "0.00", "50.00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InvoiceItemCost cost = invoiceItemCost(c.item, 12.5);
        EXPECT_EQ(cents(cost.processingCost), c.processing);
        EXPECT_EQ(cents(cost.totalCost), c.total);
        EXPECT_DOUBLE_EQ(cost.squareMetres, c.area);
    }
}

// Areas whose cents fall on a half, in both signs, and ones just either side of it.
TEST(PlanningCostRules, AreaRoundsHalvesAwayFromZero)
{
    struct Case {
        double length, width, area;
    };
    // 1005 x 1000 is 1.005 m2, which as a binary fraction lies just below the half.
    const Case cases[] = {{1250, 1004, 1.26}, {-1250, 1004, -1.26}, {1005, 1000, 1.01}, {1250, 1003.9, 1.25},
                          {1005, 1005, 1.01}, {995, 1005, 1.0}, {0, 1000, 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(roundedArea(c.length, c.width), c.area) << c.length << " x " << c.width;
}
