#include "PlanningFixture.h"
#include "reports/planning/JobReports.h"

using namespace quarvo;
using namespace quarvo::reports;
using report::BandKind;

namespace {

class JobReportsTest : public test::PlanningFixture {};

}  // namespace

// The estimate: its items with their costs in whole dollars (material included: standard
// labour and material from the product's base cost and the stock code's price), the
// miscellaneous line without sizes, the totals, the tick, the job number; an estimate without
// material costs labour only and prints no tick.
TEST_F(JobReportsTest, EstimateItemsAndTotals)
{
    TRptEstimateItems r(*reportRun);
    r.open(1);
    const report::BandLog log = run(r);
    EXPECT_EQ(column(log, BandKind::Detail, "ITEMID"), (QStringList{"S1", "S2", "TR"})) << log.dump().toStdString();
    // 2 x 0.1 m3 at 100 labour + 1500 material; 95.5 entered labour + standard material 150
    // (the negative entry does not count), rounded to 246; transport 80.
    EXPECT_EQ(column(log, BandKind::Detail, "TOTALCOST"), (QStringList{"320", "246", "80"}));
    EXPECT_EQ(column(log, BandKind::Detail, "VOLUME"), (QStringList{"0.200", "0.100", ""}));
    const auto footer = log.of("QRGroupJobFooter");
    ASSERT_EQ(footer.size(), 1);
    EXPECT_EQ(footer[0].text("QRExprVolume"), "0.300");
    EXPECT_EQ(footer[0].text("QRExprCost"), "$646");
    ASSERT_EQ(log.of("QRGroupJobHeader").size(), 1);
    EXPECT_NE(log.of("QRGroupJobHeader")[0].item("QRImageMaterial"), nullptr);
    EXPECT_EQ(log.of(BandKind::PageHeader)[0].text("QRDBTextJobNo"), "ES-1");
    EXPECT_EQ(log.of(BandKind::PageFooter)[0].text("USERCREATE"), "SYSDBA");

    TRptEstimateItems labourOnly(*reportRun);
    labourOnly.open(2);
    const report::BandLog second = run(labourOnly);
    EXPECT_EQ(column(second, BandKind::Detail, "TOTALCOST"), (QStringList{"10"}));
    EXPECT_EQ(second.of("QRGroupJobHeader")[0].item("QRImageMaterial"), nullptr);
}

// The product price breakup: adjustment or quantity x rate, a zero cost blank, the basis tick
// per row, the total in whole dollars.
TEST_F(JobReportsTest, ProductPriceBreakup)
{
    TRptProductItems r(*reportRun);
    r.open(1);
    const report::BandLog log = run(r);
    EXPECT_EQ(column(log, BandKind::Detail, "ITEMCOST"), (QStringList{"25.00", "40.00", "", "5.00"}))
        << log.dump().toStdString();
    EXPECT_EQ(printed(log, BandKind::Detail, "QRImageBasis"), (QVector<bool>{true, false, false, false}));
    EXPECT_EQ(log.of("QRGroupJobFooter")[0].text("QRExprCost"), "$70");
    EXPECT_EQ(log.of("QRGroupJobHeader")[0].text("BASECOST"), "$100");
    EXPECT_EQ(log.of(BandKind::PageHeader)[0].text("QRDBTextJobNo"), "ASH");
    EXPECT_EQ(log.of(BandKind::PageHeader)[0].text("QRDBTextJobTitle"), "Ashlar");
}

// The production schedule blanks an item's zero quantity, sizes, volume and mass; the priced
// schedule prints them and its costs. Both print the job details and the titles once.
TEST_F(JobReportsTest, ProductionAndPricedSchedules)
{
    struct Case {
        const char* name;
        std::unique_ptr<ScheduleReport> report;
        QStringList zeroRow;  // qty, length, volume, mass of the item whose sizes are 0
        QStringList lastColumn;
        QString costTotal;
        QString number;
    };
    Case cases[] = {
        {"production", std::make_unique<TRptScheduleItems>(*reportRun), {"", "", "", ""},
         {"T-1", "T-2", "T-1"}, "", "03"},
        {"priced", std::make_unique<TRptScheduleItemsPriced>(*reportRun), {"0", "0", "0.000", "0.000"},
         {"340", "36", "150"}, "$526", "25"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.report->open(1);
        const report::BandLog log = run(*c.report);
        const auto rows = log.of(BandKind::Detail);
        ASSERT_EQ(rows.size(), 3) << log.dump().toStdString();
        EXPECT_EQ((QStringList{rows[1].text("NOOFITEMS"), rows[1].text("LENGTH"), rows[1].text("VOLUME"),
                               rows[1].text("MASS")}),
                  c.zeroRow);
        QStringList last;
        for (const auto& row : rows)
            last.append(row.texts().at(10));
        EXPECT_EQ(last, c.lastColumn);
        EXPECT_EQ(log.of("QRGroupJobHeader").size(), 1);
        EXPECT_EQ(log.of("QRGroupTitlesHeader").size(), 1);
        const auto footer = log.of("QRGroupJobFooter");
        ASSERT_EQ(footer.size(), 1);
        EXPECT_EQ(footer[0].text("QRExprVolume"), "0.344");
        EXPECT_EQ(footer[0].text("QRExprMass"), "0.860");
        EXPECT_EQ(footer[0].text("QRExprCost"), c.costTotal);
        EXPECT_EQ(log.of(BandKind::PageFooter)[0].text("QRLabelNumber"), c.number);
        EXPECT_EQ(log.of(BandKind::PageHeader)[0].text("QRDBTextJobNo"), "JS-1B");
    }
}

// The goods outward dockets list only the items sent out today; the priced docket adds the
// sub-total, 10 % tax and total, rounded half away from zero; a schedule with nothing sent
// out today, or without items, gives no page.
TEST_F(JobReportsTest, GoodsOutwardDockets)
{
    TRptScheduleItemsOutward plain(*reportRun);
    plain.open(1);
    const report::BandLog log = run(plain);
    EXPECT_EQ(column(log, BandKind::Detail, "ITEMID"), (QStringList{"A-01", "A-02"})) << log.dump().toStdString();
    EXPECT_EQ(column(log, BandKind::Detail, "LUWORKORDER"), (QStringList{"Ashlar", "Ashlar"}));
    const auto footer = log.of("QRGroupJobFooter");
    ASSERT_EQ(footer.size(), 1);
    EXPECT_EQ(footer[0].text("QRExprVolume"), "0.344");
    EXPECT_EQ(footer[0].text("QRExprMass"), "0.860");
    EXPECT_EQ(footer[0].item("QRExprSubTotal"), nullptr);
    EXPECT_EQ(log.of(BandKind::PageFooter)[0].text("QRLabelNote2"), "2. Total Cost in whole dollars.");

    TRptScheduleItemsOutwardPriced priced(*reportRun);
    priced.open(1);
    const report::BandLog pricedLog = run(priced);
    EXPECT_EQ(column(pricedLog, BandKind::Detail, "TOTALCOST"), (QStringList{"340.00", "150.05"}));
    const auto total = pricedLog.of("QRGroupJobFooter");
    ASSERT_EQ(total.size(), 1);
    EXPECT_EQ(total[0].text("QRExprSubTotal"), "$490.05");
    EXPECT_EQ(total[0].text("QRExprGST"), "$49.01");
    EXPECT_EQ(total[0].text("QRExprTotal"), "$539.06");

    for (const int schedule : {2, 4}) {
        SCOPED_TRACE(schedule);
        TRptScheduleItemsOutward none(*reportRun);
        none.open(schedule);
        run(none);
        EXPECT_EQ(pages.pageCount(), 0);
    }
}

// The revision list: active schedules only, earliest planned completion first, items not yet
// complete counted ("N" only), both ticks per row and the count's total.
TEST_F(JobReportsTest, ScheduleRevisionList)
{
    TRptScheduleRevs r(*reportRun);
    r.IBOQSchedule.open();
    const report::BandLog log = run(r);
    QStringList numbers;
    for (const auto& row : log.of(BandKind::Detail))
        numbers.append(row.text("JSNO") + row.text("JSVERNO"));
    EXPECT_EQ(numbers, (QStringList{"JS-1C", "JS-1B", "JS-0A", "JS-5A"})) << log.dump().toStdString();
    EXPECT_EQ(column(log, BandKind::Detail, "ITEMSACTIVE"), (QStringList{"2", "1", "0", "1"}));
    EXPECT_EQ(printed(log, BandKind::Detail, "QRImageMaterial"), (QVector<bool>{false, true, false, false}));
    EXPECT_EQ(printed(log, BandKind::Detail, "QRImageProgram"), (QVector<bool>{false, true, false, false}));
    EXPECT_EQ(log.of(BandKind::Summary)[0].text("QRExprItemsActive"), "4");
}
