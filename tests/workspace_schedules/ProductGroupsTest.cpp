/*
 * Checks the product area's group summaries and group charts against totals worked out directly
 * from the stored product items, and checks the pie-slicing helpers on fixed lists.
 * `expectedTotals` builds the reference list with one query per group. The tests run grid menu
 * items through `ScheduleFixture::trigger`, then compare what the summary queries and the analysis
 * window show with that list. The chart test expects a single analysis window, reached through
 * `production::frmProdAnalysis`, which is reused by both chart items and is null again once the
 * window closes.
 */
#include "ScheduleFixture.h"

#include "platform/dataui/TvornGrid.h"
#include "production/analysis/GroupSlices.h"
#include "production/analysis/TfrmProdAnalysis.h"

#include <QAction>
#include <QBarSeries>
#include <QPieSeries>
#include <QPieSlice>

namespace quarvo::workspace {
namespace {

class ProductGroupsTest : public ScheduleFixture {
protected:
    // The committed totals of the current product per group, as the grid should list them.
    QList<production::GroupTotal> expectedTotals(const char* groupColumn)
    {
        QList<production::GroupTotal> totals;
        const QVariant product = store_->IB_QProducts.value(QStringLiteral("PRODIND"));
        const QString column = QString::fromLatin1(groupColumn);
        // The groups are counted first, then each one is fetched by its position in the sorted,
        // grouped list. For example, i = 0 gives `ROWS 1 TO 1`, the first group in ascending
        // order. The list therefore comes out in group order, and the comparisons with
        // `readGroupTotals` depend on that order.
        const int groups = committed(QStringLiteral("SELECT COUNT(DISTINCT ") + column +
                                         QStringLiteral(") FROM TBLPRODUCTITEMS WHERE LINKTOPRODUCT=?"),
                                     {product})
                               .toInt();
        for (int i = 0; i < groups; ++i) {
            const QString group =
                committed(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM TBLPRODUCTITEMS WHERE LINKTOPRODUCT=? "
                                                                              "GROUP BY ") +
                              column + QStringLiteral(" ORDER BY 1 ROWS ") + QString::number(i + 1) +
                              QStringLiteral(" TO ") + QString::number(i + 1),
                          {product})
                    .toString();
            // The total of one group is the sum of quantity times rate over that product's items
            // whose group column equals the group just fetched.
            const double total = committed(QStringLiteral("SELECT SUM(QTY*RATE) FROM TBLPRODUCTITEMS WHERE "
                                                          "LINKTOPRODUCT=? AND ") +
                                               column + QStringLiteral("=?"),
                                           {product, group})
                                     .toDouble();
            totals.append({group, total});
        }
        return totals;
    }
};

TEST_F(ProductGroupsTest, SummariesReplaceTheItemsAndShowAllClosesEveryOne)
{
    shown(2);
    // Product 4 is chosen for its three quantity groups, which the bar-series count further down
    // also relies on.
    ASSERT_TRUE(store_->IB_QProducts.locate({QStringLiteral("PRODIND")}, {4}));  // three quantity groups
    dataui::TvornGrid* grid = window_->vornGrid20;
    const struct {
        const char* item;
        data::LiveQuery core::TdmLocalStore::*summary;
        const char* column;
    } summaries[] = {{"SummariseQGrp1", &core::TdmLocalStore::IB_QProdItemsQGrp, "QGRP"},
                     {"SummariseRGrp1", &core::TdmLocalStore::IB_QProdItemsRGrp, "RGRP"}};
    // Each summary menu item must point both the grid and `dsQProdItemsGrp` at its own summary
    // query. The totals read from that query must equal the reference list in value and order.
    for (const auto& c : summaries) {
        SCOPED_TRACE(c.item);
        trigger(c.item);
        // The pointer-to-member selects this case's summary query inside the store.
        data::LiveQuery& summary = (*store_).*c.summary;
        EXPECT_EQ(grid->query(), &summary);
        EXPECT_EQ(store_->dsQProdItemsGrp.dataset(), &summary);
        const QList<production::GroupTotal> shownTotals =
            production::readGroupTotals(summary, QString::fromLatin1(c.column));
        EXPECT_EQ(shownTotals, expectedTotals(c.column));
    }
    // `ShowAll1` returns the grid to the plain item query and closes both summary queries, not
    // just the last one used.
    trigger("ShowAll1");
    EXPECT_EQ(grid->query(), &store_->IB_QProdItems);
    EXPECT_FALSE(store_->IB_QProdItemsQGrp.isOpen());
    EXPECT_FALSE(store_->IB_QProdItemsRGrp.isOpen());
}

TEST_F(ProductGroupsTest, GroupChartsShareOneWindowAndSliceTheGroupTotals)
{
    shown(2);
    ASSERT_TRUE(store_->IB_QProducts.locate({QStringLiteral("PRODIND")}, {4}));
    trigger("QGrpChart1");
    production::TfrmProdAnalysis* chart = production::frmProdAnalysis;
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("QGrp Analysis"));
    // A single-group chart shows only the pie: the second and third series stay hidden.
    EXPECT_FALSE(chart->Series2->isVisible());
    EXPECT_FALSE(chart->Series3->isVisible());
    // The expected slices come from applying `pieSlices` to the reference totals. Each shown slice
    // must match in value, and its label must start with the group name.
    const QList<production::GroupTotal> slices = production::pieSlices(expectedTotals("QGRP"));
    ASSERT_EQ(chart->Series1->count(), slices.size());
    ASSERT_GE(slices.size(), 2);
    for (int i = 0; i < slices.size(); ++i) {
        EXPECT_DOUBLE_EQ(chart->Series1->slices()[i]->value(), slices[i].total);
        EXPECT_TRUE(chart->Series1->slices()[i]->label().startsWith(slices[i].group));
    }

    // The second chart item reuses the same window and only changes its title and slices.
    trigger("RGrpChart1");
    EXPECT_EQ(production::frmProdAnalysis, chart);
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("RGrp Analysis"));
    EXPECT_EQ(chart->Series1->count(), production::pieSlices(expectedTotals("RGRP")).size());

    // The two-group bars hide the pie for good.
    chart->AddQRSlices();
    EXPECT_FALSE(chart->Series1->isVisible());
    EXPECT_EQ(chart->Series2->count(), 3);  // quantity groups A, B, C
    trigger("QGrpChart1");
    EXPECT_FALSE(chart->Series1->isVisible());
    // Closing the window clears the shared pointer; the short wait lets the close be processed
    // before the pointer is checked.
    chart->close();
    QTest::qWait(20);
    EXPECT_EQ(production::frmProdAnalysis, nullptr);
}

// Totals of zero or below are dropped. Positive groups under 3 per cent of the positive sum are
// merged into one "Other" slice. For example, with 1000, 2 and 1 the sum is 1003 and 3 per cent is
// about 30.09, so 2 and 1 become "Other" with 3. An empty list gives no slices.
TEST(PieSlices, SmallGroupsAreGatheredIntoOther)
{
    using production::GroupTotal;
    const struct {
        QList<GroupTotal> totals;
        QList<GroupTotal> slices;
    } cases[] = {
        {{}, {}},
        {{{"A", 620}, {"B", 1520}}, {{"A", 620}, {"B", 1520}}},
        // 2 and 1 of 1003 are below 3 per cent; nothing and negative totals are no slices.
        {{{"A", 1000}, {"B", 2}, {"C", 1}, {"D", 0}, {"E", -5}}, {{"A", 1000}, {"Other", 3}}},
        // Exactly 3 per cent keeps its slice.
        {{{"A", 97}, {"B", 3}}, {{"A", 97}, {"B", 3}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(production::pieSlices(c.totals), c.slices);
}

// Zero is not listed, since only negative totals are. Each negative group is named in input order
// with two decimals and thousands separators. A "together" sum follows only when there are two or
// more, e.g. -1000.5 + -0.25 = -1000.75.
TEST(PieSlices, NegativeGroupsLeftOutAreNamedWithTheirSum)
{
    using production::GroupTotal;
    const struct {
        QList<GroupTotal> totals;
        const char* note;
    } cases[] = {
        {{{"A", 620}, {"D", 0}}, ""},
        {{{"A", 620}, {"F", -100}}, "Not in the chart (negative totals): F -100.00"},
        {{{"F", -1000.5}, {"A", 620}, {"G", -0.25}},
         "Not in the chart (negative totals): F -1,000.50, G -0.25; together -1,000.75"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(production::leftOutNote(c.totals), QString::fromLatin1(c.note));
}

}  // namespace
}  // namespace quarvo::workspace
