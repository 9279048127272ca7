/*
 * Tests what can be done with laid-out report pages: working out zero-based page ranges, writing a
 * PDF with its metadata, printing a chosen range, drawing one page as an image or picture, and
 * saving and loading the report file format. Most tests lay out one three-page report from twenty
 * in-memory rows and pass its ReportPages to each output function. Failures are tested too: an
 * unwritable path or an empty report throws, and a damaged or missing report file throws without
 * changing the pages it was loaded into.
 */
#include "ReportFixture.h"

#include "platform/report/ReportOutput.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quarvo;
using namespace quarvo::report;

namespace {

using test::pdfPageCount;

// The small report fixture fits eight detail rows on a page, so twenty rows give three pages of 8,
// 8 and 4 rows.
ReportPages threePages()
{
    ReportRun run;
    Report r(run);
    test::setUpSmallReport(r);
    r.title = QStringLiteral("Three");
    MemoryData data({QStringLiteral("NAME")}, test::namedRows(20));
    // r.data points at a local, so generate has to run inside this function; only the laid-out
    // pages are returned.
    r.data = &data;
    ReportPages pages;
    r.generate(pages);
    return pages;
}

}  // namespace

TEST(ReportOutput, PageRanges)
{
    struct Case {
        int count, first, last, from, to;
    };
    // Each case is {count, first, last, from, to}. A first or last of 0 means the range is open at
    // that end. For example, {3, 2, 0} runs from page 2 to the end, giving indexes 1..2. {3, 2, 9}
    // cuts last down to the final index, 2. {3, 4, 0} gives 3..2, a range with nothing in it. No
    // pages gives 0..-1.
    const Case cases[] = {
        {3, 0, 0, 0, 2}, {3, 2, 0, 1, 2}, {3, 0, 2, 0, 1}, {3, 2, 9, 1, 2}, {3, 4, 0, 3, 2}, {0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << ' ' << c.first << ' ' << c.last);
        const PageRange range = pageRange(c.count, c.first, c.last);
        EXPECT_EQ(range.first, c.from);
        EXPECT_EQ(range.last, c.to);
    }
    // When first lies past the end, last ends up below first, and count() returns zero rather than
    // a negative number.
    EXPECT_EQ(pageRange(3, 4, 0).count(), 0);
}

TEST(ReportOutput, PdfHoldsEveryPageAndPrintingHonoursTheRange)
{
    QTemporaryDir dir;
    const ReportPages pages = threePages();
    ASSERT_EQ(pages.pageCount(), 3);

    const QString pdf = dir.filePath(QStringLiteral("all.pdf"));
    PdfInfo info;
    info.title = QStringLiteral("Three");
    info.creator = QStringLiteral("test");
    info.author = QStringLiteral("Stone & Co");
    info.subject = QStringLiteral("Audit File, Blocks scanned");
    writePdf(pages, pdf, info);
    EXPECT_GT(QFile(pdf).size(), 0);
    EXPECT_EQ(pdfPageCount(pdf), 3);
    // Title, author and subject are in the document's metadata.
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The metadata is stored as XML, so the ampersand in the author shows up escaped as &amp;.
    for (const char* expected : {"<rdf:li xml:lang='x-default'>Three</rdf:li>", "<rdf:li>Stone &amp; Co</rdf:li>",
                                 "<rdf:li xml:lang='x-default'>Audit File, Blocks scanned</rdf:li>"})
        EXPECT_TRUE(bytes.contains(expected)) << expected;

    struct Case {
        int first, last, pages;
    };
    // Each case is {first, last, pages}. Pages 2 to 3 give 2 pages. Up to page 1 gives 1 page.
    // Page 3 to the end gives 1 page. Both ends open give all 3 pages.
    for (const Case& c : {Case{2, 3, 2}, Case{0, 1, 1}, Case{3, 0, 1}, Case{0, 0, 3}}) {
        SCOPED_TRACE(testing::Message() << c.first << '-' << c.last);
        const QString out = dir.filePath(QStringLiteral("print%1%2.pdf").arg(c.first).arg(c.last));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        EXPECT_EQ(printPages(pages, printer, c.first, c.last), c.pages);
        EXPECT_EQ(pdfPageCount(out), c.pages);
    }
    EXPECT_THROW(writePdf(pages, dir.filePath(QStringLiteral("no/such/folder/x.pdf"))), std::runtime_error);
}

// A report without rows gives no page, and so no PDF file: not a blank page.
TEST(ReportOutput, NoPageWritesNoPdf)
{
    QTemporaryDir dir;
    ReportRun run;
    Report r(run);
    test::setUpSmallReport(r);
    // With printIfEmpty off, zero rows lay out zero pages.
    r.printIfEmpty = false;
    MemoryData data({QStringLiteral("NAME")}, {});
    r.data = &data;
    ReportPages pages;
    r.generate(pages);
    ASSERT_EQ(pages.pageCount(), 0);
    const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
    EXPECT_THROW(writePdf(pages, pdf), NothingToPrint);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(ReportOutput, PageImageAtAResolution)
{
    ReportPages pages;
    Page& page = pages.addPage(QSizeF(50.8, 25.4));  // 2 x 1 inches
    PageOp box;
    box.kind = PageOp::Rectangle;
    box.rect = QRectF(25.4, 0, 25.4, 25.4);
    box.background = Qt::black;
    page.ops.append(box);
    for (int dpi : {96, 200}) {
        SCOPED_TRACE(dpi);
        const QImage img = pages.image(0, dpi);
        EXPECT_EQ(img.size(), QSize(2 * dpi, dpi));
        // At 96 dpi the image is 192 x 96 pixels. The pixel at (48, 48) lies in the empty left
        // half and the one at (144, 48) in the black box on the right.
        EXPECT_EQ(QColor(img.pixel(dpi / 2, dpi / 2)), QColor(Qt::white));
        EXPECT_EQ(QColor(img.pixel(dpi + dpi / 2, dpi / 2)), QColor(Qt::black));
    }
    EXPECT_FALSE(pages.picture(0).isNull());
}

TEST(ReportOutput, ReportFileRoundTripAndDamagedFiles)
{
    QTemporaryDir dir;
    ReportPages pages = threePages();
    // Orientation is set after layout, so reading back Landscape shows that it is stored in the
    // file.
    pages.orientation = QPageLayout::Landscape;
    const QString file = dir.filePath(QStringLiteral("r.QRP"));
    pages.save(file);

    ReportPages loaded;
    loaded.load(file);
    EXPECT_EQ(loaded.title, "Three");
    EXPECT_EQ(loaded.orientation, QPageLayout::Landscape);
    ASSERT_EQ(loaded.pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.pageText(i), pages.pageText(i));
        EXPECT_EQ(loaded.image(i, 50), pages.image(i, 50));
    }
    // Page index 2 holds rows 17 to 20, so "ROW 20" is found there only when the last argument is
    // false. Page 0 holds rows 1 to 8, so "row 20" is not found there.
    EXPECT_TRUE(loaded.containsText(2, QStringLiteral("ROW 20"), false));
    EXPECT_FALSE(loaded.containsText(2, QStringLiteral("ROW 20"), true));
    EXPECT_FALSE(loaded.containsText(0, QStringLiteral("row 20"), true));

    const QString garbage = dir.filePath(QStringLiteral("g.QRP"));
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("not a report");
    g.close();
    QFile whole(file), cut(dir.filePath(QStringLiteral("cut.QRP")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
    // The cut file is the first half of a valid report file. It is tested beside plain garbage and
    // a file that does not exist.
    cut.write(whole.read(whole.size() / 2));
    cut.close();
    for (const QString& bad : {garbage, cut.fileName(), dir.filePath(QStringLiteral("missing.QRP"))}) {
        SCOPED_TRACE(bad.toStdString());
        // Each bad file is loaded into a fresh three-page copy, so the check below can tell
        // whether the failed load changed it.
        ReportPages kept = pages;
        EXPECT_THROW(kept.load(bad), std::runtime_error);
        EXPECT_EQ(kept.pageCount(), 3);  // a failed load leaves the pages as they were
    }
}
