#include "PlanningFixture.h"
#include "reports/planning/TRptInvoice.h"

using namespace quarvo;
using namespace quarvo::reports;
using report::BandKind;

namespace {

class InvoiceReportTest : public test::PlanningFixture {};

}  // namespace

// One row per item with its costs; a square-metre item shows its area in place of height,
// volume and mass; processing shows only where charged. The totals add the unrounded volumes
// and masses; the net amount, tax and total sale come from the stored sale total and
// transportation, not from the items (10 % of 658.25 is 65.825, a half cent, to 65.83).
TEST_F(InvoiceReportTest, ItemsTotalsAndSaleAmounts)
{
    TRptInvoice r(*reportRun);
    r.open(1);
    const report::BandLog log = run(r);
    const auto rows = log.of(BandKind::Detail);
    ASSERT_EQ(rows.size(), 4) << log.dump().toStdString();
    struct Row {
        QString id, height, volume, mass, area, metres, processing, total;
        bool tick;
    };
    const Row expected[] = {
        {"1", "600", "0.576", "1.440", "-", "4.80", "60.00", "163.68", true},
        {"2", "-", "-", "-", "1.25", "-", "-", "118.75", false},
        {"3", "-", "-", "-", "1.01", "2.00", "25.00", "225.00", true},
        {"4", "100", "0.050", "0.125", "-", "-", "-", "-10.00", false},
    };
    // "-": the item is left out of the row.
    const auto shown = [](const report::LoggedBand& b, const char* item) {
        return b.item(item) ? b.text(item) : QStringLiteral("-");
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Row& e = expected[i];
        EXPECT_EQ(rows[i].text("BPITEMIND"), e.id);
        EXPECT_EQ(shown(rows[i], "BPITEMHEIGHT"), e.height);
        EXPECT_EQ(shown(rows[i], "VOLUME"), e.volume);
        EXPECT_EQ(shown(rows[i], "MASS"), e.mass);
        EXPECT_EQ(shown(rows[i], "SQMETRE"), e.area);
        EXPECT_EQ(shown(rows[i], "BPPROCLM"), e.metres);
        EXPECT_EQ(shown(rows[i], "PROCCOST"), e.processing);
        EXPECT_EQ(rows[i].text("TOTALCOST"), e.total);
        EXPECT_EQ(rows[i].item("QRImageProcessing") != nullptr, e.tick);
        EXPECT_NE(rows[i].item("QRImageProcessingBox"), nullptr);
    }
    const auto footer = log.of("QRGroupBuyerFooter");
    ASSERT_EQ(footer.size(), 1);
    const QStringList totals{footer[0].text("QRExprVolume"), footer[0].text("QRExprMass"), footer[0].text("QRExprArea"),
                             footer[0].text("QRExprCost")};
    EXPECT_EQ(totals, (QStringList{"0.626", "1.565", "2.26", "497.43"}));
    const QStringList sale{footer[0].text("BPTRANSPORTATION"), footer[0].text("BPNETT"), footer[0].text("BPGST"),
                           footer[0].text("TOTALSALES")};
    EXPECT_EQ(sale, (QStringList{"120.00", "658.25", "65.83", "724.08"}));
    EXPECT_EQ(log.of("QRGroupBuyerHeader")[0].text("BPSALESNAME"), "COASTAL LANDSCAPES");
    const auto header = log.of(BandKind::PageHeader);
    EXPECT_EQ(header[0].text("QRLabel7"), "SALE OF BY-PRODUCT");
    EXPECT_EQ(header[0].text("BPSALESIND"), "1");
    EXPECT_TRUE(header[0].texts().contains("ABN 26 104 758 332"));
    EXPECT_EQ(log.of(BandKind::PageFooter)[0].item("QRLabelNotes"), nullptr);

    // A sale without items gives no page.
    TRptInvoice empty(*reportRun);
    empty.open(2);
    run(empty);
    EXPECT_EQ(pages.pageCount(), 0);
}
