#include "MainFixture.h"

#include "reports/launch/ReportLauncher.h"
#include "reports/preview/TQRStandardPreview.h"

#include <QAction>

namespace quarvo::workspace {
namespace {

class PlanningReportCommandsTest : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        core::LogoFilePath = test::sourceDir() + QStringLiteral("/src/app/resources/Orlet.bmp");
    }
    void TearDown() override
    {
        for (const QString& cls : reports::registry::openClasses())
            delete reports::registry::window(cls);
        MainFixture::TearDown();
    }
    // The text of every page of the preview of a report class.
    static QString previewText(const QString& cls)
    {
        auto* preview = qobject_cast<reports::TQRStandardPreview*>(reports::registry::window(cls));
        if (!preview)
            return QStringLiteral("<no preview of %1>").arg(cls);
        QString text;
        for (int i = 0; i < preview->QRPrinter().pageCount(); ++i)
            text += preview->QRPrinter().pageText(i) + QLatin1Char('\n');
        return text;
    }
    static int previewPages(const QString& cls)
    {
        auto* preview = qobject_cast<reports::TQRStandardPreview*>(reports::registry::window(cls));
        return preview ? preview->QRPrinter().pageCount() : -1;
    }
};

// Each command reports on the row its list stands on (demo figures checked against the
// database): estimate ES-201 with material, product SIL, sale 1, schedule JS-101, project
// P2301, and every active schedule.
TEST_F(PlanningReportCommandsTest, CommandsReportOnTheCurrentRows)
{
    connect();
    TMain& main = open();
    ui::ScriptedAsker asker;  // the estimate's question is answered "Ok"
    struct Case {
        int area;
        data::LiveQuery* query;
        const char* keyColumn;
        int key;
        const char* action;
        const char* reportClass;
        QStringList expected;
    };
    const Case cases[] = {
        {3, &store_->IB_QEstimates, "JOBIND", 1, "acrptEstimateDetails", "TRptEstimateItems",
         {"ES-201", "2,034", "1,028", "2,858", "2,007", "1.796", "$7,927"}},
        {2, &store_->IB_QProducts, "PRODIND", 4, "acnrptProductItems", "TRptProductItems",
         {"SIL", "620.00", "1,520.00", "120.00", "$2,260"}},
        {4, &store_->IB_QBPSales, "BPSALESIND", 1, "acnrptTaxInvoice", "TRptInvoice",
         {"COASTAL LANDSCAPES", "658.20", "65.82", "724.02", "PO Box 418"}},
        {5, &store_->IB_QJSchedule, "JOBIND", 1, "acnrptScheduleDetails", "TRptScheduleItems",
         {"JS-101B", "A4-01", "A5-02", "0.720", "1.796", "Gang Saw:"}},
        {5, &store_->IB_QJSchedule, "JOBIND", 1, "acrptScheduleDetailsPriced", "TRptScheduleItemsPriced",
         {"JS-101B", "$420"}},
        {5, &store_->IB_QJSchedule, "JOBIND", 2, "acnrptStoneScheduleP", "TRptBProcP", {"JS-102A", "T1", "L1"}},
        {1, &store_->IB_QProject, "PROJIND", 1, "acnrptProjectSheet", "TRptProjSheet", {"P2301", "KV2301", "KV2302"}},
        {1, &store_->IB_QProject, "PROJIND", 1, "acrptProjectProgress", "TRptProjProg", {"P2301", "JS-101", "A5-02"}},
        {5, &store_->IB_QJSchedule, "JOBIND", 1, "acnrptScheduleRevn", "TRptScheduleRevs", {"JS-098", "JS-101", "JS-102"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        main.openArea(c.area);
        if (!c.query->isOpen())
            c.query->open();
        ASSERT_TRUE(c.query->locate({QString::fromLatin1(c.keyColumn)}, {c.key}));
        main.action(QString::fromLatin1(c.action))->trigger();
        const QString text = previewText(QString::fromLatin1(c.reportClass));
        for (const QString& expected : c.expected)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n" << text.toStdString();
    }
    // Only the estimate asked, and only once.
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].caption, "No Access");
}

// "Billet Processing" from another work area shows the Schedules area first and prints one
// sheet per item of the schedule in view; "Full Stone Schedule" (not shown in the bars) saves
// the edits, then previews the production schedule and the sheets together.
TEST_F(PlanningReportCommandsTest, BilletSheetsAndFullStoneSchedule)
{
    connect();
    TMain& main = open();
    main.openArea(3);
    main.action(QStringLiteral("acnrptStoneSchedule"))->trigger();
    EXPECT_EQ(main.shownArea(), 5);
    const QVariant schedule = store_->IB_QJSchedule.value(QStringLiteral("JOBIND"));
    const int items = committed("SELECT COUNT(*) FROM TBLJSITEM WHERE LINKTOJS=?", {schedule}).toInt();
    ASSERT_GT(items, 0);
    EXPECT_EQ(previewPages(QStringLiteral("TRptBProc")), items);

    // An edit still pending is saved first, so that the schedule prints as edited.
    store_->IB_QJSchedule.setValue(QStringLiteral("JSTITLE"), QStringLiteral("Edited before printing"));
    QAction* full = main.action(QStringLiteral("acnrptFullSchedule"));
    EXPECT_FALSE(full->isVisible());
    full->trigger();
    EXPECT_EQ(committed("SELECT JSTITLE FROM TBLJOBSCHEDULE WHERE JOBIND=?", {schedule}).toString(),
              QStringLiteral("Edited before printing"));
    EXPECT_TRUE(previewText(QStringLiteral("TRptFullStoneSchedule")).contains(QStringLiteral("Edited before printing")));
    const int pages = previewPages(QStringLiteral("TRptFullStoneSchedule"));
    EXPECT_EQ(pages, items + 1);
    EXPECT_TRUE(previewText(QStringLiteral("TRptFullStoneSchedule")).contains(QStringLiteral("Production Schedule")));
    EXPECT_TRUE(previewText(QStringLiteral("TRptFullStoneSchedule")).contains(QStringLiteral("Billet Processing Sheet")));
}

}  // namespace
}  // namespace quarvo::workspace
