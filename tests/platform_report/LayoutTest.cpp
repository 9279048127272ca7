/*
 * Checks how a report lays its bands out over pages: rows running onto new pages under a repeated
 * header and numbered footer, band tops in millimetres, group and summary totals, sub-detail rows
 * under their master rows, print-time rules, composite reports and headings kept with their first
 * row. Each test builds a Report on a ReportRun, usually shaped by setUpSmallReport, gives it
 * MemoryData rows, generates ReportPages and compares the texts or op rectangles of each page. The
 * report is generated only after its bands and data are set up. With setUpSmallReport a page is
 * 100 by 100 mm and holds eight 10 mm detail rows.
 */
#include "ReportFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::report;

TEST(ReportLayout, RowsRunOnToNewPagesWithHeaderAndNumberedFooterOnEach)
{
    struct Case {
        int rows;
        bool printIfEmpty;
        // Rows expected on each page in order; an empty list means no page at all.
        QVector<int> rowsPerPage;
    };
    // Zero rows give one page with only header and footer when printIfEmpty is set and no page
    // otherwise; past 8 rows a new page starts, so 17 rows split 8, 8, 1.
    const Case cases[] = {
        {0, true, {0}},  {0, false, {}},   {1, false, {1}},        {8, true, {8}},
        {9, true, {8, 1}}, {16, true, {8, 8}}, {17, true, {8, 8, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        ReportRun run;
        Report r(run);
        test::setUpSmallReport(r);
        MemoryData data({QStringLiteral("NAME")}, test::namedRows(c.rows));
        r.data = &data;
        r.printIfEmpty = c.printIfEmpty;
        ReportPages pages;
        EXPECT_TRUE(r.generate(pages));
        ASSERT_EQ(pages.pageCount(), c.rowsPerPage.size());
        int row = 0;
        for (int p = 0; p < pages.pageCount(); ++p) {
            // Row numbering carries over from page to page, so for 17 rows the third page holds
            // only "row 17" between HEADER and "Page: 3".
            QStringList expected{QStringLiteral("HEADER")};
            for (int i = 0; i < c.rowsPerPage[p]; ++i)
                expected.append(QStringLiteral("row %1").arg(++row));
            expected.append(QStringLiteral("Page: %1").arg(p + 1));
            EXPECT_EQ(test::texts(pages, p), expected);
        }
    }
}

TEST(ReportLayout, BandsSitAtTheirPlaceAndTheFooterAtThePageBottom)
{
    ReportRun run;
    Report r(run);
    test::setUpSmallReport(r);
    // QMarginsF takes left, top, right, bottom: 5 mm left and right, 7 mm at the top, 3 mm at the
    // bottom.
    r.margins = QMarginsF(5, 7, 5, 3);
    r.titleBand.height = 6;
    r.titleBand.label(QStringLiteral("TITLE"), QRectF(0, 0, 50, 6));
    r.columnHeader.height = 4;
    r.columnHeader.label(QStringLiteral("COLUMNS"), QRectF(0, 0, 50, 4));
    MemoryData data({QStringLiteral("NAME")}, test::namedRows(12));
    r.data = &data;
    ReportPages pages;
    r.generate(pages);
    ASSERT_EQ(pages.pageCount(), 2);
    // Top of the first op on the page with exactly this text, or -1 when the page has none.
    auto top = [&](int page, const QString& text) {
        for (const PageOp& op : pages.page(page).ops)
            if (op.text == text)
                return op.rect.top();
        return -1.0;
    };
    // Page 1: header at 7, title at 17, column header at 23, rows from 27; the footer at 87
    // leaves room for six rows (27..87).
    EXPECT_DOUBLE_EQ(top(0, QStringLiteral("TITLE")), 17);
    // The page header takes 10 mm from the top margin at 7, so the title sits at 17 and, being 6
    // mm tall, puts the column header at 23.
    EXPECT_DOUBLE_EQ(top(0, QStringLiteral("COLUMNS")), 23);
    EXPECT_DOUBLE_EQ(top(0, QStringLiteral("row 1")), 27);
    EXPECT_DOUBLE_EQ(top(0, QStringLiteral("row 6")), 77);
    // 100 mm page less the 3 mm bottom margin less the 10 mm footer puts the footer at 87.
    EXPECT_DOUBLE_EQ(top(0, QStringLiteral("Page: 1")), 87);
    // Page 2: no title; the column header repeats.
    EXPECT_EQ(top(1, QStringLiteral("TITLE")), -1.0);
    EXPECT_DOUBLE_EQ(top(1, QStringLiteral("COLUMNS")), 17);
    // The 4 mm column header at 17 puts the first row at 21; 21 to 87 is 66 mm, room for six 10 mm
    // rows, so rows 7 to 12 all land on page 2.
    EXPECT_DOUBLE_EQ(top(1, QStringLiteral("row 7")), 21);
    EXPECT_EQ(test::texts(pages, 1).filter(QStringLiteral("row ")).size(), 6);
    // The 5 mm left margin shifts the first op, the page header, to x = 5.
    EXPECT_DOUBLE_EQ(pages.page(0).ops.first().rect.left(), 5);
}

TEST(ReportLayout, GroupsCloseWithTheirOwnRowsTotals)
{
    ReportRun run;
    Report r(run);
    // A 400 mm tall page keeps all groups on one page, and without setUpSmallReport the expected
    // texts hold no page header or footer.
    r.pageSize = QPageSize(QSizeF(100, 400), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    r.detail.height = 5;
    r.detail.field(QStringLiteral("NAME"), QRectF(0, 0, 50, 5));
    Group& g = r.addGroup(QStringLiteral("KIND"));
    g.header.height = 5;
    g.header.label(QStringLiteral("Kind:"), QRectF(0, 0, 20, 5));
    g.header.field(QStringLiteral("KIND"), QRectF(20, 0, 20, 5));
    g.footer.height = 5;
    // The footer's field must still read its own group's last row.
    g.footer.field(QStringLiteral("KIND"), QRectF(0, 0, 20, 5));
    // A Count aggregate with no column counts the rows of its group: 2, 1 and 3 here.
    ReportItem count;
    count.kind = ItemKind::Aggregate;
    count.aggregate = AggregateKind::Count;
    count.rect = QRectF(20, 0, 20, 5);
    g.footer.add(count);
    // Copied from count, then switched to a Sum over QTY printed with the mask "0.0": 1.5 + 2
    // gives "3.5" for A, then "4.0" and "3.0".
    ReportItem sum = count;
    sum.aggregate = AggregateKind::Sum;
    sum.column = QStringLiteral("QTY");
    sum.mask = QStringLiteral("0.0");
    g.footer.add(sum);
    // The same sum in the summary runs over all rows and is not reset by the group breaks: 3.5 + 4
    // + 3 gives "10.5".
    ReportItem total = sum;
    total.name = QStringLiteral("GRAND");
    r.summary.height = 5;
    r.summary.add(total);

    MemoryData data({QStringLiteral("KIND"), QStringLiteral("NAME"), QStringLiteral("QTY")},
                    {{"A", "a1", 1.5}, {"A", "a2", 2}, {"B", "b1", 4}, {"C", "c1", 1}, {"C", "c2", 1}, {"C", "c3", 1}});
    r.data = &data;
    ReportPages pages;
    r.generate(pages);
    ASSERT_EQ(pages.pageCount(), 1);
    // Each group prints its heading label and KIND, its rows, then its footer's KIND, count and
    // sum; the grand total comes last.
    const QStringList expected{"Kind:", "A", "a1", "a2", "A", "2", "3.5",  //
                               "Kind:", "B", "b1", "B", "1", "4.0",        //
                               "Kind:", "C", "c1", "c2", "c3", "C", "3", "3.0", "10.5"};
    EXPECT_EQ(test::texts(pages, 0), expected);
}

TEST(ReportLayout, SubDetailRowsFollowEachMasterRow)
{
    ReportRun run;
    Report r(run);
    test::setUpSmallReport(r);
    r.pageHeader.enabled = false;
    MemoryData master({QStringLiteral("NAME")}, {{"M1"}, {"M2"}, {"M3"}});
    // Starts empty; beforeOpen fills it for each master row.
    MemoryData items({QStringLiteral("ITEM")}, {});
    r.data = &master;
    SubDetail& s = r.addSubDetail(&items);
    // Runs for each master row before its sub-detail opens, reading the master's current NAME.
    s.beforeOpen = [&] {
        const QString m = master.value(QStringLiteral("NAME")).toString();
        // M2 has no items: its header and footer stay out.
        items.setRows(m == "M2" ? QVector<QVariantList>{} : QVector<QVariantList>{{m + ".1"}, {m + ".2"}});
    };
    s.header.height = 5;
    s.header.label(QStringLiteral("items:"), QRectF(0, 0, 20, 5));
    s.detail.height = 5;
    s.detail.field(QStringLiteral("ITEM"), QRectF(0, 0, 20, 5));
    s.footer.height = 5;
    ReportItem n;
    n.kind = ItemKind::Aggregate;
    n.aggregate = AggregateKind::Count;
    n.rect = QRectF(0, 0, 20, 5);
    // Counts only the items of the current master row, so M1 and M3 each show 2.
    s.footer.add(n);
    ReportPages pages;
    r.generate(pages);
    const QStringList expected{"M1", "items:", "M1.1", "M1.2", "2", "M2", "M3", "items:", "M3.1", "M3.2", "2"};
    // The negative lookahead drops the "Page: n" footer texts; with the page header off, only
    // master and sub-detail texts remain.
    QStringList body = test::allTexts(pages).filter(QRegularExpression("^(?!Page: )"));
    EXPECT_EQ(body, expected);
    EXPECT_EQ(pages.pageCount(), 1);
}

TEST(ReportLayout, PrintTimeRulesDisabledItemsAndPictures)
{
    ReportRun run;
    Report r(run);
    test::setUpSmallReport(r);
    r.pageHeader.enabled = false;
    r.pageFooter.enabled = false;
    ReportItem& thickness = *r.detail.items().front();
    // Blanks only exact matches: "0.0" and "n/a" are not in the list, so they still print, as the
    // expected texts show.
    thickness.onPrint = blankWhen({QStringLiteral("N/A"), QStringLiteral("0"), QStringLiteral("0.000")});
    ReportItem& hidden = r.detail.label(QStringLiteral("never"), QRectF(50, 0, 10, 5));
    // A disabled item is never drawn, so "never" appears on no page.
    hidden.enabled = false;
    ReportItem picture;
    picture.kind = ItemKind::Image;
    picture.image = QImage(4, 4, QImage::Format_RGB32);
    picture.image.fill(Qt::red);
    picture.rect = QRectF(60, 0, 10, 10);
    r.detail.add(picture);
    // A rule may also leave an item out of one row.
    ReportItem& tick = r.detail.label(QStringLiteral("tick"), QRectF(80, 0, 10, 5));
    // print stays true only on the row "5", so "tick" follows "5" once and no other row.
    tick.onPrint = [&](QString&, bool& print) { print = r.data->value(QStringLiteral("NAME")) == "5"; };

    MemoryData data({QStringLiteral("NAME")}, {{"N/A"}, {"0"}, {"0.000"}, {"5"}, {"0.0"}, {"n/a"}});
    r.data = &data;
    // Both runs share the report; showPictures alone decides whether each of the six rows adds an
    // image op.
    for (bool pictures : {true, false}) {
        SCOPED_TRACE(pictures);
        r.showPictures = pictures;
        ReportPages pages;
        r.generate(pages);
        ASSERT_EQ(pages.pageCount(), 1);
        // A blanked text is not drawn at all.
        EXPECT_EQ(test::texts(pages, 0), (QStringList{"5", "tick", "0.0", "n/a"}));
        int images = 0;
        for (const PageOp& op : pages.page(0).ops)
            images += op.kind == PageOp::Image;
        EXPECT_EQ(images, pictures ? 6 : 0);
    }
}

// Pages of a long report are drawn over the steps of pages packed before them: a page holds its
// own steps only, whatever the pages before held (pictures, more steps, texts where it draws lines).
TEST(ReportLayout, APageHoldsNoneOfTheStepsOfAnEarlierPage)
{
    ReportRun run;
    Report r(run);
    test::setUpSmallReport(r);  // 8 rows a page
    // A horizontal line in every detail band adds one non-text op per row.
    ReportItem rule;
    rule.kind = ItemKind::Shape;
    rule.shape = ShapeKind::HorizontalLine;
    rule.rect = QRectF(0, 9, 100, 1);
    r.detail.add(rule);
    ReportItem picture;
    picture.kind = ItemKind::Image;
    picture.image = QImage(4, 4, QImage::Format_RGB32);
    picture.image.fill(Qt::red);
    picture.rect = QRectF(60, 0, 10, 10);
    // Pictures on every fourth page only.
    const auto pictured = [](int row) { return (row - 1) / 8 % 4 == 0; };
    picture.onPrint = [&](QString&, bool& print) {
        // The row number is read back from its "row n" text; mid(4) skips "row ".
        print = pictured(r.data->value(QStringLiteral("NAME")).toString().mid(4).toInt());
    };
    r.detail.add(picture);
    // 237 rows give 29 full pages and 5 rows on the thirtieth.
    const int rows = 30 * 8 - 3;
    MemoryData data({QStringLiteral("NAME")}, test::namedRows(rows));
    r.data = &data;
    ReportPages pages;
    r.generate(pages);
    ASSERT_EQ(pages.pageCount(), 30);
    for (int p = 0; p < pages.pageCount(); ++p) {
        SCOPED_TRACE(p);
        QStringList expected{QStringLiteral("HEADER")};
        int images = 0;
        // The rows of page p, cut at the last row on the final page.
        for (int row = 8 * p + 1; row <= std::min(rows, 8 * p + 8); ++row) {
            expected.append(QStringLiteral("row %1").arg(row));
            images += pictured(row);
        }
        expected.append(QStringLiteral("Page: %1").arg(p + 1));
        EXPECT_EQ(test::texts(pages, p), expected);
        const Page page = pages.page(p);
        // One op per text and one line op per row; rows are expected.size() - 2, so a full page
        // has 10 + 8 = 18 ops, plus 8 images on a pictured page.
        EXPECT_EQ(page.ops.size(), 2 * expected.size() - 2 + images);
        for (const PageOp& op : page.ops) {
            // An op holds an image only when it is an image op and a text only when it is a text
            // op.
            EXPECT_EQ(op.kind == PageOp::Image, !op.image.isNull());
            EXPECT_EQ(op.kind == PageOp::Text, !op.text.isEmpty());
        }
    }
}

TEST(ReportLayout, DisabledDetailBandLeavesGroupsAndBeforePrintSkipsABand)
{
    ReportRun run;
    Report r(run);
    test::setUpSmallReport(r);
    r.pageHeader.enabled = false;
    r.pageFooter.enabled = false;
    // With the detail disabled the rows print nothing, yet groups still break on NAME, giving
    // footers for "a", "skip" and "b".
    r.detail.enabled = false;
    Group& g = r.addGroup(QStringLiteral("NAME"));
    g.footer.height = 5;
    g.footer.field(QStringLiteral("NAME"), QRectF(0, 0, 20, 5));
    // Returning false skips this footer, so only "a" (one footer for its two rows) and "b" remain.
    g.footer.beforePrint = [&] { return r.data->value(QStringLiteral("NAME")) != "skip"; };
    MemoryData data({QStringLiteral("NAME")}, {{"a"}, {"a"}, {"skip"}, {"b"}});
    r.data = &data;
    ReportPages pages;
    r.generate(pages);
    EXPECT_EQ(test::allTexts(pages), (QStringList{"a", "b"}));
}

TEST(ReportLayout, CompositePageNumbersRunOnAndAHookCanStop)
{
    ReportRun run;
    Report first(run), second(run);
    test::setUpSmallReport(first);
    test::setUpSmallReport(second);
    // Ten rows take two pages and three rows one more, so the composite has three pages.
    MemoryData a({QStringLiteral("NAME")}, test::namedRows(10, "a"));
    MemoryData b({QStringLiteral("NAME")}, test::namedRows(3, "b"));
    first.data = &a;
    second.data = &b;
    CompositeReport both(run);
    both.title = QStringLiteral("Both");
    both.reports = {&first, &second};

    ReportPages pages;
    QList<int> seen;
    // The hook gets the running page count after each page, and page numbers keep counting across
    // member reports.
    EXPECT_TRUE(both.generate(pages, [&](int count) { seen.append(count); return true; }));
    ASSERT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
    EXPECT_EQ(pages.title, "Both");
    EXPECT_TRUE(test::texts(pages, 2).contains("Page: 3"));
    EXPECT_TRUE(test::texts(pages, 2).contains("b1"));
    // Pages keep the size of the member reports, 100 by 100 mm.
    EXPECT_EQ(pages.page(0).sizeMm, QSizeF(100, 100));

    // The hook returns false once the count reaches 2, so generation stops with two pages, reports
    // false and still marks the pages finished.
    EXPECT_FALSE(both.generate(pages, [](int count) { return count < 2; }));
    EXPECT_EQ(pages.pageCount(), 2);
    EXPECT_TRUE(pages.finished);
}

// A group heading that would be the last band of a page moves to the next page with its
// first line; one that fits with its first line stays.
TEST(ReportLayout, GroupHeadingStaysWithItsFirstLine)
{
    struct Case {
        const char* name;
        int rowsOfA;
        bool nested;
        // Texts of each page with the page header and footer removed.
        QVector<QStringList> bodies;  // per page, between the page header and footer
    };
    // A page holds eight 10 mm bands: five rows plus A and B leave room for b1, while six rows
    // leave B as the eighth band with no room for b1, so B moves; nested, A and A.x plus five rows
    // leave B and B.x both for the foot.
    const Case cases[] = {
        {"fits", 5, false, {{"A", "a1", "a2", "a3", "a4", "a5", "B", "b1"}, {"b2"}}},
        {"heading at the foot", 6, false, {{"A", "a1", "a2", "a3", "a4", "a5", "a6"}, {"B", "b1", "b2"}}},
        {"two headings at the foot", 5, true,
         {{"A", "A.x", "a1", "a2", "a3", "a4", "a5"}, {"B", "B.x", "b1", "b2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportRun run;
        Report r(run);
        test::setUpSmallReport(r);
        Group& kind = r.addGroup(QStringLiteral("KIND"));
        kind.header.height = 10;
        kind.header.field(QStringLiteral("KIND"), QRectF(0, 0, 50, 10));
        if (c.nested) {
            Group& sub = r.addGroup(QStringLiteral("SUB"));
            sub.header.height = 10;
            sub.header.field(QStringLiteral("SUB"), QRectF(0, 0, 50, 10));
        }
        QVector<QVariantList> rows;
        // SUB changes exactly when KIND changes, so the nested group breaks together with the
        // outer one.
        for (int i = 1; i <= c.rowsOfA; ++i)
            rows.append({"A", "A.x", QStringLiteral("a%1").arg(i)});
        rows.append({"B", "B.x", "b1"});
        rows.append({"B", "B.x", "b2"});
        MemoryData data({QStringLiteral("KIND"), QStringLiteral("SUB"), QStringLiteral("NAME")}, rows);
        r.data = &data;
        ReportPages pages;
        r.generate(pages);
        ASSERT_EQ(pages.pageCount(), c.bodies.size());
        for (int p = 0; p < pages.pageCount(); ++p) {
            // Drops the first text (HEADER) and the last ("Page: n").
            const QStringList body = test::texts(pages, p).mid(1, test::texts(pages, p).size() - 2);
            EXPECT_EQ(body, c.bodies[p]) << p;
        }
    }
}

// A report whose group heading carries the column titles leaves its column header off the
// first page; later pages still begin with it.
TEST(ReportLayout, ColumnHeaderCanLeaveTheFirstPage)
{
    ReportRun run;
    Report r(run);
    test::setUpSmallReport(r);
    r.columnHeader.height = 10;
    r.columnHeader.label(QStringLiteral("COLUMNS"), QRectF(0, 0, 50, 10));
    // The column header is left off the first page only; from page 2 on it still prints.
    r.columnHeaderOnFirstPage = false;
    MemoryData data({QStringLiteral("NAME")}, test::namedRows(10));
    r.data = &data;
    ReportPages pages;
    r.generate(pages);
    ASSERT_EQ(pages.pageCount(), 2);
    EXPECT_FALSE(test::texts(pages, 0).contains(QStringLiteral("COLUMNS")));
    // On page 2 the column header comes right after the page header.
    EXPECT_EQ(test::texts(pages, 1).value(1), QStringLiteral("COLUMNS"));
}
