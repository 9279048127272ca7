#include "ReportFixture.h"

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::report;

namespace {

ReportItem expression(const QString& name, std::function<QVariant()> value, const QRectF& rect)
{
    ReportItem item;
    item.kind = ItemKind::Expression;
    item.name = name;
    item.expression = std::move(value);
    item.rect = rect;
    return item;
}

ReportItem systemItem(ItemKind kind, const QString& prefix, const QRectF& rect)
{
    ReportItem item;
    item.kind = kind;
    item.text = prefix;
    item.rect = rect;
    return item;
}

}  // namespace

// A group footer prints while its group's last row is current, so its data fields,
// expressions and band rules all see that group, also when the next group starts on the
// next page.
TEST(ReportEngine, GroupFooterSeesItsOwnGroupEverywhere)
{
    ReportRun run;
    Report r(run);
    test::setUpSmallReport(r);
    MemoryData data({QStringLiteral("NAME"), QStringLiteral("KIND")},
                    {{"a1", "A"}, {"a2", "A"}, {"b1", "B"}, {"c1", "C"}, {"c2", "C"}, {"c3", "C"}});
    r.data = &data;
    Group& g = r.addGroup(QStringLiteral("KIND"));
    g.footer.name = QStringLiteral("Footer");
    g.footer.height = 10;
    g.footer.field(QStringLiteral("KIND"), QRectF(0, 0, 10, 10)).name = QStringLiteral("Field");
    g.footer.add(expression(QStringLiteral("Expr"), [&] { return data.value(QStringLiteral("NAME")); },
                            QRectF(10, 0, 10, 10)));
    ReportItem& rule = g.footer.label(QString(), QRectF(20, 0, 20, 10));
    rule.name = QStringLiteral("Rule");
    g.footer.beforePrint = [&] {
        rule.text = QStringLiteral("last ") + data.value(QStringLiteral("NAME")).toString();
        return true;
    };
    BandLog log;
    r.log = &log;
    ReportPages pages;
    r.generate(pages);
    const auto footers = log.of(QStringLiteral("Footer"));
    ASSERT_EQ(footers.size(), 3) << log.dump().toStdString();
    const QStringList expected[] = {{"A", "a2", "last a2"}, {"B", "b1", "last b1"}, {"C", "c3", "last c3"}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(footers[i].texts(), expected[i]);
}

// "Page n of N": every page shows the final page count, in the pages and in the log, and a
// composite counts the pages of all its members.
TEST(ReportEngine, PageCountIsTheDocumentsFinalCount)
{
    struct Case {
        int rows;
        int pages;
    };
    for (const Case c : {Case{1, 1}, Case{8, 1}, Case{9, 2}, Case{17, 3}}) {
        SCOPED_TRACE(c.rows);
        ReportRun run;
        Report r(run);
        test::setUpSmallReport(r);
        r.pageFooter.add(systemItem(ItemKind::PageCount, QStringLiteral("of "), QRectF(40, 0, 20, 10)));
        MemoryData data({QStringLiteral("NAME")}, test::namedRows(c.rows));
        r.data = &data;
        BandLog log;
        r.log = &log;
        ReportPages pages;
        r.generate(pages);
        ASSERT_EQ(pages.pageCount(), c.pages);
        for (int p = 0; p < c.pages; ++p)
            EXPECT_TRUE(test::texts(pages, p).contains(QStringLiteral("of %1").arg(c.pages)));
        const auto footers = log.of(BandKind::PageFooter);
        ASSERT_EQ(footers.size(), c.pages);
        EXPECT_EQ(footers.first().texts().last(), QStringLiteral("of %1").arg(c.pages));
    }

    ReportRun run;
    Report a(run), b(run);
    test::setUpSmallReport(a);
    test::setUpSmallReport(b);
    MemoryData rowsA({QStringLiteral("NAME")}, test::namedRows(9)), rowsB({QStringLiteral("NAME")}, test::namedRows(3));
    a.data = &rowsA;
    b.data = &rowsB;
    b.pageFooter.add(systemItem(ItemKind::PageCount, QStringLiteral("of "), QRectF(40, 0, 20, 10)));
    CompositeReport both(run);
    both.reports = {&a, &b};
    ReportPages pages;
    both.generate(pages);
    ASSERT_EQ(pages.pageCount(), 3);
    EXPECT_TRUE(test::texts(pages, 2).contains(QStringLiteral("Page: 3")));
    EXPECT_TRUE(test::texts(pages, 2).contains(QStringLiteral("of 3")));
}

// A wrapped text stretches its band: the band is as tall as its lines need, the next band
// follows below it, and a band that no longer fits moves whole to the next page.
TEST(ReportEngine, StretchingTextGrowsItsBandAndNothingIsCut)
{
    ReportRun run;
    Report r(run);
    test::setUpSmallReport(r);
    r.detail.items().front()->autoStretch = true;
    r.detail.items().front()->rect = QRectF(0, 0, 20, 10);
    const QString longText = QStringLiteral("many words that need several lines in a narrow column of the report");
    MemoryData data({QStringLiteral("NAME")}, {{"short"}, {longText}, {"after"}, {longText}, {longText}});
    r.data = &data;
    BandLog log;
    r.log = &log;
    ReportPages pages;
    r.generate(pages);
    const auto rows = log.of(BandKind::Detail);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_DOUBLE_EQ(rows[0].height, 10);
    EXPECT_GT(rows[1].height, 10);
    EXPECT_DOUBLE_EQ(rows[2].top, rows[1].top + rows[1].height);
    EXPECT_EQ(rows[1].texts(), QStringList{longText});
    // No band crosses the page footer, which starts at 90 mm.
    for (const LoggedBand& b : rows) {
        EXPECT_LE(b.top + b.height, 90 + 1e-6) << b.page;
    }
    EXPECT_GT(rows.last().page, 1);
    // The page op of the stretched text is as tall as its band.
    for (const PageOp& op : pages.page(0).ops) {
        if (op.text == longText) {
            EXPECT_DOUBLE_EQ(op.rect.height(), rows[1].height);
        }
    }
}

// Print-time rules and band rules run once per printed band, also when the band has to move
// to the next page or is held back to keep a detail with its sub-detail rows.
TEST(ReportEngine, PrintHooksRunOncePerPrintedBand)
{
    for (const bool together : {false, true}) {
        SCOPED_TRACE(together);
        ReportRun run;
        Report r(run);
        test::setUpSmallReport(r);
        MemoryData data({QStringLiteral("NAME")}, test::namedRows(7));
        MemoryData lines({QStringLiteral("LINE")}, {{"x"}, {"y"}});
        r.data = &data;
        r.detail.keepTogether = together;
        int ruleRuns = 0, hookRuns = 0, lineRuns = 0;
        r.detail.beforePrint = [&] { return ++ruleRuns > 0; };
        r.detail.items().front()->onPrint = [&](QString& text, bool&) { text += QStringLiteral(" #%1").arg(++hookRuns); };
        SubDetail& sub = r.addSubDetail(&lines);
        sub.detail.height = 10;
        sub.detail.field(QStringLiteral("LINE"), QRectF(0, 0, 20, 10)).onPrint = [&](QString&, bool&) { ++lineRuns; };
        BandLog log;
        r.log = &log;
        ReportPages pages;
        r.generate(pages);
        EXPECT_EQ(ruleRuns, 7);
        EXPECT_EQ(hookRuns, 7);
        EXPECT_EQ(lineRuns, 14);
        const auto rows = log.of(BandKind::Detail);
        ASSERT_EQ(rows.size(), 7);
        EXPECT_EQ(rows.last().texts(), QStringList{QStringLiteral("row 7 #7")});
        // Three bands per row, 8 per page: without keep-together row 3 splits from its
        // lines; with it row 3 starts page 2 together with them.
        const auto subRows = log.of(BandKind::SubDetail);
        EXPECT_EQ(rows[2].page, together ? 2 : 1);
        EXPECT_EQ(subRows[5].page, 2);
    }
}

// Enabled, force new page, loop bands with their counter, and a sub-detail on its own data.
TEST(ReportEngine, EnabledForceNewPageLoopAndSubDetail)
{
    ReportRun run;
    Report r(run);
    test::setUpSmallReport(r);
    r.detail.forceNewPage = true;
    MemoryData data({QStringLiteral("NAME")}, test::namedRows(3));
    r.data = &data;
    LoopBand& loop = r.addLoop(3);
    loop.band.height = 5;
    loop.band.add(expression(QStringLiteral("No"), [&] { return loop.counter + 1; }, QRectF(0, 0, 10, 5)));
    r.summary.height = 10;
    r.summary.label(QStringLiteral("end"), QRectF(0, 0, 10, 10));
    r.summary.enabled = false;
    BandLog log;
    r.log = &log;
    ReportPages pages;
    r.generate(pages);
    ASSERT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(test::texts(pages, 1), (QStringList{"HEADER", "row 2", "1", "2", "3", "Page: 2"}));
    EXPECT_TRUE(log.of(BandKind::Summary).isEmpty());
    EXPECT_EQ(log.of(BandKind::Loop).size(), 9);
}

// A report whose rows carry a progress hook reports rising percentages and stops when the
// hook says so.
TEST(ReportEngine, ProgressRisesAndCanCancel)
{
    ReportRun run;
    Report r(run);
    test::setUpSmallReport(r);
    MemoryData data({QStringLiteral("NAME")}, test::namedRows(200));
    r.data = &data;
    QVector<int> seen;
    r.onProgress = [&](int percent) {
        seen.append(percent);
        return percent < 50;
    };
    ReportPages pages;
    EXPECT_FALSE(r.generate(pages));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), 50);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LT(pages.pageCount(), 25);
}

// A single-line text too wide for its column ends in an ellipsis on the page (the log keeps
// the full text); one that fits is left alone.
TEST(ReportEngine, TooWideTextsAreElidedNotClipped)
{
    ReportRun run;
    Report r(run);
    test::setUpSmallReport(r);
    r.detail.items().front()->rect = QRectF(0, 0, 15, 10);
    const QString wide = QStringLiteral("Warehouse of the northern quarry yard");
    MemoryData data({QStringLiteral("NAME")}, {{wide}, {"Row A"}});
    r.data = &data;
    BandLog log;
    r.log = &log;
    ReportPages pages;
    r.generate(pages);
    const QStringList printed = test::texts(pages, 0);
    ASSERT_EQ(printed.size(), 4);
    EXPECT_TRUE(printed[1].endsWith(QChar(0x2026))) << printed[1].toStdString();
    EXPECT_TRUE(wide.startsWith(printed[1].chopped(1)));
    EXPECT_EQ(printed[2], QStringLiteral("Row A"));
    EXPECT_EQ(log.of(BandKind::Detail)[0].texts(), QStringList{wide});
}
