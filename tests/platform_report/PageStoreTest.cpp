#include "ReportFixture.h"
#include "support/TestDatabase.h"

#include "platform/data/Connection.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportQuery.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace quarvo;
using namespace quarvo::report;

namespace {

using test::pdfPageCount;

// Bytes the allocator has handed out and not had back; -1 where it cannot tell.
qint64 heapInUse()
{
#ifdef __GLIBC__
    return qint64(mallinfo2().uordblks) + qint64(mallinfo2().hblkhd);
#else
    return -1;
#endif
}

// A block list of `rows` rows in an embedded database, read by a report query, laid out as a
// list of 8 rows a page with five columns each and "Page n of m" at the foot of every page.
class PageStoreTest : public ::testing::Test {
protected:
    void fill(int rows)
    {
        con = db.connect();
        con->executeImmediate(QStringLiteral("CREATE TABLE PS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30), "
                                             "VOL DOUBLE PRECISION, MADE TIMESTAMP)"));
        data::Transaction t(*con);
        t.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                 "INSERT INTO PS VALUES (:I, 'block ' || :I, :I / 7.0, "
                                 "DATEADD(:I MINUTE TO TIMESTAMP '2024-01-01 06:00:00')); I = I + 1; END END")
                      .arg(rows));
        t.commit();
        tra = std::make_unique<data::Transaction>(*con, data::Isolation::ReadCommitted, true);
        run = std::make_unique<ReportRun>(*tra);
        query = std::make_unique<ReportQuery>(QStringLiteral("IBOQuery1"), *run);
        r = std::make_unique<Report>(*run);
        query->setSql(QStringLiteral("SELECT ID, NAME, VOL, MADE FROM PS ORDER BY ID"));
        query->open();
        test::setUpSmallReport(*r);
        r->detail.field(QStringLiteral("ID"), QRectF(50, 0, 10, 5));
        r->detail.field(QStringLiteral("VOL"), QRectF(60, 0, 20, 5), QStringLiteral("#,##0.000"));
        r->detail.field(QStringLiteral("MADE"), QRectF(50, 5, 50, 5), QStringLiteral("dd/mm/yyyy hh:nn"));
        ReportItem line;
        line.kind = ItemKind::Shape;
        line.shape = ShapeKind::HorizontalLine;
        line.rect = QRectF(0, 9, 100, 1);
        r->detail.add(line);
        ReportItem count;
        count.kind = ItemKind::PageCount;
        count.text = QStringLiteral("of ");
        count.rect = QRectF(80, 0, 20, 10);
        r->pageFooter.add(count);
        r->data = query.get();
    }

    test::TempDatabase db;
    std::unique_ptr<data::Connection> con;
    std::unique_ptr<data::Transaction> tra;
    std::unique_ptr<ReportRun> run;
    std::unique_ptr<ReportQuery> query;
    std::unique_ptr<Report> r;
};

void expectSameOps(const Page& laidOut, const Page& read)
{
    EXPECT_EQ(read.sizeMm, laidOut.sizeMm);
    ASSERT_EQ(read.ops.size(), laidOut.ops.size());
    for (int i = 0; i < read.ops.size(); ++i) {
        const PageOp& a = laidOut.ops[i];
        const PageOp& b = read.ops[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.rect, a.rect);
        EXPECT_EQ(b.text, a.text);
        EXPECT_EQ(b.font, a.font);
        EXPECT_EQ(b.flags, a.flags);
        EXPECT_EQ(b.color, a.color);
        EXPECT_EQ(b.background, a.background);
        EXPECT_EQ(b.penWidth, a.penWidth);
        EXPECT_EQ(b.image, a.image);
    }
}

}  // namespace

// A long report holds a few bytes of memory for each page, not the page's drawing steps: the
// memory a report's pages keep while previewed stays small at any length.
TEST_F(PageStoreTest, PagesOfALongReportHoldLittleMemory)
{
    fill(24000);  // 3000 pages of 44 drawing steps
    for (bool more = query->first(); more; more = query->next()) {
    }
    {
        // An allocator that does not count (as under a sanitizer) cannot show anything here.
        const qint64 before = heapInUse();
        QByteArray probe(1 << 20, 'x');
        if (before < 0 || heapInUse() - before < (1 << 20))
            GTEST_SKIP() << "the allocator does not report its use";
    }
    ReportPages pages;
    r->generate(pages);  // warms the fonts and the text measuring up
    pages.clear();
    returnFreedMemory();
    const qint64 before = heapInUse();
    ASSERT_TRUE(r->generate(pages));
    returnFreedMemory();
    const qint64 held = heapInUse() - before;
    ASSERT_EQ(pages.pageCount(), 3000);
    EXPECT_LT(held / pages.pageCount(), 400) << held << " bytes held for " << pages.pageCount() << " pages";
    EXPECT_EQ(pages.pageText(2999).split(QLatin1Char('\n')).filter(QStringLiteral("block")).last(),
              QStringLiteral("block 24000"));
}

// Every page read back is the page as the report laid it out, drawing step by drawing step,
// with the page count filled in once the last page is known; while the report runs, pages
// already laid out can be read, and none that waits for the page count counts as final.
TEST_F(PageStoreTest, PagesReadBackAsLaidOut)
{
    fill(200);  // 25 pages
    ReportPages pages;
    QVector<Page> laidOut;
    QVector<int> finalWhileRunning;
    ASSERT_TRUE(r->generate(pages, [&](int count) {
        laidOut.append(pages.page(count - 1));
        if (count > 1)
            expectSameOps(laidOut[count - 2], pages.page(count - 2));
        finalWhileRunning.append(pages.finalPageCount());
        return true;
    }));
    ASSERT_EQ(pages.pageCount(), 25);
    EXPECT_EQ(pages.finalPageCount(), 25);
    EXPECT_EQ(finalWhileRunning, QVector<int>(25, 0));
    for (int i = 0; i < pages.pageCount(); ++i) {
        SCOPED_TRACE(i);
        Page expected = laidOut[i];
        for (PageOp& op : expected.ops)
            op.text.replace(pageCountPlaceholder(), QStringLiteral("25"));
        EXPECT_TRUE(laidOut[i].ops.size() > 40);
        expectSameOps(expected, pages.page(i));
    }
    EXPECT_TRUE(test::texts(pages, 24).contains(QStringLiteral("of 25")));
    EXPECT_TRUE(test::texts(pages, 0).contains(QStringLiteral("block 1")));
}

// A PDF and a report file started while the report runs take each page as soon as it is final
// and end with the report: the same pages as written from the finished report.
TEST_F(PageStoreTest, OutputsFollowTheReportWhileItRuns)
{
    fill(100);  // 13 pages
    QTemporaryDir dir;
    struct Case {
        const char* name;
        bool pageCount;     // a "Page n of m" item waits for the end
        int drawnMidway;    // pages written when page 7 is finished
    };
    const Case cases[] = {{"without page count", false, 6}, {"with page count", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r->pageFooter.items().back()->enabled = c.pageCount;
        const QString pdfFile = dir.filePath(QStringLiteral("follow-%1.pdf").arg(c.pageCount));
        const QString qrpFile = dir.filePath(QStringLiteral("follow-%1.QRP").arg(c.pageCount));
        ReportPages pages;
        PdfStream pdf(pdfFile, PdfInfo{});
        ReportFileWriter qrp(qrpFile);
        int pdfMidway = -1;
        ASSERT_TRUE(r->generate(pages, [&](int count) {
            pdf.add(pages);
            qrp.add(pages);
            if (count == 7) {
                EXPECT_FALSE(pages.finished);
                EXPECT_EQ(pages.finalPageCount(), c.drawnMidway);
                pdfMidway = pdf.drawn();
            }
            return true;
        }));
        pdf.finish(pages);
        qrp.finish(pages);
        EXPECT_EQ(pdfMidway, c.drawnMidway);
        EXPECT_EQ(pdfPageCount(pdfFile), 13);
        ReportPages loaded;
        loaded.load(qrpFile);
        ASSERT_EQ(loaded.pageCount(), 13);
        EXPECT_EQ(test::allTexts(loaded), test::allTexts(pages));
        EXPECT_EQ(test::texts(loaded, 12).contains(QStringLiteral("of 13")), c.pageCount);
    }
}
