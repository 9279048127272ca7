#include "PlanningFixture.h"
#include "reports/planning/SheetReports.h"

using namespace quarvo;
using namespace quarvo::reports;
using report::BandKind;

namespace {

class SheetReportsTest : public test::PlanningFixture {};

}  // namespace

// One page per schedule item, each under the schedule's details and with the item's column
// titles, sketches and sign-off blocks: four blocks and both sketches in landscape, three and
// the first sketch in portrait. A missing sketch leaves its frame empty.
TEST_F(SheetReportsTest, BilletSheetsPrintOneItemPerPage)
{
    struct Case {
        const char* name;
        std::unique_ptr<ScheduleReport> report;
        int blocks;
        bool secondSketch;
        QString number;
    };
    Case cases[] = {
        {"landscape", std::make_unique<TRptBProc>(*reportRun), 4, true, "10"},
        {"portrait", std::make_unique<TRptBProcP>(*reportRun), 3, false, "26"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.report->open(1);
        const report::BandLog log = run(*c.report);
        EXPECT_EQ(pages.pageCount(), 3);
        const auto rows = log.of(BandKind::Detail);
        ASSERT_EQ(rows.size(), 3) << log.dump().toStdString();
        const auto heads = log.of(BandKind::ColumnHeader);
        ASSERT_EQ(heads.size(), 3);
        const auto below = log.of("QRBandSketches");
        ASSERT_EQ(below.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].page, i + 1);
            EXPECT_EQ(heads[i].page, i + 1);
            EXPECT_EQ(below[i].page, i + 1);
            EXPECT_TRUE(rows[i].texts().contains("Billet ID"));
            EXPECT_EQ(heads[i].text("PROJNAME"), "Library");
            EXPECT_EQ(below[i].texts().count("Finish Time:"), c.blocks);
            EXPECT_NE(below[i].item("SKETCH1Frame"), nullptr);
            EXPECT_EQ(below[i].item("SKETCH2Frame") != nullptr, c.secondSketch);
            EXPECT_EQ(below[i].item("SKETCH2"), nullptr);
        }
        EXPECT_EQ(column(log, BandKind::Detail, "ITEMID"), (QStringList{"A-01", "C-01", "A-02"}));
        // Only the first item has a sketch.
        EXPECT_NE(below[0].item("SKETCH1"), nullptr);
        EXPECT_EQ(below[1].item("SKETCH1"), nullptr);
        EXPECT_EQ(log.of(BandKind::PageFooter)[0].text("QRLabelNumber"), c.number);
        EXPECT_EQ(log.of(BandKind::PageFooter)[0].text("JOBSCHEDULECREATE").size(), 10);
    }
}

// The full stone schedule: the production schedule's page first, then one sheet per item,
// numbered on through the document.
TEST_F(SheetReportsTest, FullStoneScheduleJoinsBothReports)
{
    TRptFullStoneSchedule r(*reportRun);
    r.open(1);
    const report::BandLog log = run(r);
    ASSERT_EQ(pages.pageCount(), 4) << log.dump().toStdString();
    QStringList numbers;
    for (const auto& footer : log.of(BandKind::PageFooter))
        numbers.append(footer.text("QRLabelNumber") + "/" + footer.text("QRSysDataPage"));
    EXPECT_EQ(numbers, (QStringList{"03/Page: 1", "10/Page: 2", "10/Page: 3", "10/Page: 4"}));
    EXPECT_EQ(log.of("QRGroupJobFooter").size(), 1);
    EXPECT_EQ(log.of("QRGroupJobFooter")[0].page, 1);
    EXPECT_EQ(r.title, "Full Stone Schedule");
}

// Project progress: items of the project's schedules by schedule number (two versions with
// the same number share a group, headed by its first row); items without a work order and
// schedules without a stone description are left out; sums per group and for the project.
TEST_F(SheetReportsTest, ProjectProgressGroupsAndSums)
{
    TRptProjProg r(*reportRun);
    r.IBOQSchedule.setParam("PROJIND", 1);
    r.IBOQSchedule.open();
    const report::BandLog log = run(r);
    EXPECT_EQ(column(log, BandKind::Detail, "ITEMID"), (QStringList{"A-01", "A-02", "C-01", "C-02", "P-01"}))
        << log.dump().toStdString();
    EXPECT_EQ(column(log, BandKind::Detail, "BCOUNT"), (QStringList{"1", "0", "0", "0", "2"}));
    EXPECT_EQ(column(log, BandKind::Detail, "JSDOUT").at(0), QDate::currentDate().toString("dd.MM.yy"));
    const auto heads = log.of("QRGroupScheduleHeader");
    ASSERT_EQ(heads.size(), 2);
    EXPECT_EQ(heads[0].text("JSVERNO"), "B");
    EXPECT_EQ(heads[0].text("WONO"), "WO-1");
    EXPECT_NE(heads[0].item("QRImageProgram"), nullptr);
    EXPECT_EQ(heads[1].item("QRImageProgram"), nullptr);
    const auto sums = [](const report::LoggedBand& b, const QString& prefix) {
        return QStringList{b.text(prefix + "Qty"), b.text(prefix + "Volume"), b.text(prefix + "Mass"),
                           b.text(prefix + "Billets")};
    };
    const auto feet = log.of("QRGroupScheduleFooter");
    ASSERT_EQ(feet.size(), 2);
    EXPECT_EQ(sums(feet[0], "QRExprGroup"), (QStringList{"6", "0.644", "1.610", "1"}));
    EXPECT_EQ(sums(feet[1], "QRExprGroup"), (QStringList{"2", "0.250", "0.625", "2"}));
    EXPECT_EQ(sums(log.of(BandKind::Summary)[0], "QRExprTotal"), (QStringList{"8", "0.894", "2.235", "3"}));
    EXPECT_EQ(log.of(BandKind::PageHeader)[0].text("QRDBTextJobNo"), "P-1");
}

// The cover sheet: the project once, then its work orders; no work orders, no page.
TEST_F(SheetReportsTest, ProjectCoverSheet)
{
    TRptProjSheet r(*reportRun);
    r.IBOQEstimate.setParam("PROJIND", 1);
    r.IBOQEstimate.open();
    const report::BandLog log = run(r);
    ASSERT_EQ(log.of("QRGroupProjectHeader").size(), 1);
    EXPECT_EQ(log.of("QRGroupProjectHeader")[0].texts(), (QStringList{"P-1", "Library", "Library restoration"}));
    EXPECT_EQ(column(log, BandKind::Detail, "WONO"), (QStringList{"WO-1", "WO-2"}));
    EXPECT_EQ(column(log, BandKind::Detail, "WODESC"), (QStringList{"Ashlar", "Copings"}));

    TRptProjSheet none(*reportRun);
    none.IBOQEstimate.setParam("PROJIND", 2);
    none.IBOQEstimate.open();
    run(none);
    EXPECT_EQ(pages.pageCount(), 0);
}
