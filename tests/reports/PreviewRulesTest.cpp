/*
 * Checks the plain helpers behind the report preview: the progress panel text, page numbers and
 * go-to-page parsing, the choice of save file and format, thumbnail sizes, and the mail command.
 * Each helper is called with plain values and no window, so every expectation states the rule
 * itself.
 */
#include "reports/preview/PreviewRules.h"

#include <gtest/gtest.h>

using namespace quarvo::reports;

TEST(PreviewRules, ProgressPanelShowsRisesOfFiveAndEmptiesAtTheEnds)
{
    // last carries the last percentage shown from one call to the next; the panel text is passed
    // back in so that a call can keep it.
    int last = 0;
    QString panel = QStringLiteral("0%");
    QStringList shown;
    for (int percent : {0, 3, 5, 9, 10, 100}) {
        panel = progressPanelText(percent, last, panel);
        shown.append(panel);
    }
    // 0 and 100 empty the panel, 3 is less than 5 above 0 and keeps it empty, 5 shows, 9 keeps
    // "5%", and 10 is a rise of 5 and shows.
    EXPECT_EQ(shown, (QStringList{"", "", "5%", "5%", "10%", ""}));
}

TEST(PreviewRules, PagingNumbers)
{
    EXPECT_EQ(pageInfoText(2, 7), "Page 2 of 7");
    // With false the result is one less than the count (7 gives 6); with true it is the count
    // itself, and a single page gives 1.
    EXPECT_EQ(lastPageNumber(7, false), 6);
    EXPECT_EQ(lastPageNumber(7, true), 7);
    EXPECT_EQ(lastPageNumber(1, true), 1);
    struct Case {
        const char* entry;
        int page;
    };
    // With 3 pages, only a whole number from 1 to 3, with surrounding spaces allowed, is taken;
    // letters, zero, negatives, numbers past the end, empty text and decimals all give page 1.
    for (const Case& c : {Case{"abc", 1}, Case{"0", 1}, Case{"4", 1}, Case{"-2", 1}, Case{"", 1}, Case{"3", 3},
                          Case{" 2 ", 2}, Case{"2.5", 1}}) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(goToPageNumber(QString::fromLatin1(c.entry), 3), c.page);
    }
}

TEST(PreviewRules, SaveTargetTakesTheNamesExtensionElseTheChosenFilters)
{
    struct Case {
        const char* name;
        int filter;
        const char* file;
        const char* extension;
    };
    // An extension already in the name decides the format whatever the filter, and it is reported
    // in upper case ("html" as HTM). Without one, filter 2 adds .PDF and any other filter adds the
    // default .QRP.
    const Case cases[] = {
        {"/tmp/report", 1, "/tmp/report.QRP", "QRP"},
        {"/tmp/report", 2, "/tmp/report.PDF", "PDF"},
        {"/tmp/report", 9, "/tmp/report.QRP", "QRP"},
        {"/tmp/report.pdf", 1, "/tmp/report.pdf", "PDF"},
        {"/tmp/report.qrp", 2, "/tmp/report.qrp", "QRP"},
        {"/tmp/page.html", 1, "/tmp/page.html", "HTM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveTarget t = saveTarget(QString::fromLatin1(c.name), c.filter, QStringLiteral(".QRP"), {"pdf"});
        EXPECT_EQ(t.fileName, QString::fromLatin1(c.file));
        EXPECT_EQ(t.extension, QString::fromLatin1(c.extension));
    }
}

TEST(PreviewRules, ThumbnailGeometryFollowsThePaper)
{
    // A4 portrait in a 124-pixel grid: column 120, drawing 100 wide and 141 - 14 high.
    ThumbGeometry g = thumbGeometry(124, 14, 210, 297);
    EXPECT_EQ(g.columnWidth, 120);
    EXPECT_EQ(g.drawWidth, 100);
    EXPECT_EQ(g.drawHeight, 127);
    EXPECT_EQ(g.rowHeight, 127);
    EXPECT_EQ(g.leftMargin, 10);
    g = thumbGeometry(124, 14, 297, 210);
    // Landscape paper gives a shorter drawing: 71 high before the same 14 is taken off.
    EXPECT_EQ(g.drawHeight, 71 - 14);
}

TEST(PreviewRules, MailHandOffCommand)
{
    // Empty names leave nothing after the sign-off's trailing space.
    EXPECT_EQ(reportMailBody(QString(), QString()), "Please find enclosed report for \n\r\n\rRegards \n\r ");
    const quarvo::report::Command c = reportMailCommand("/tmp/r.pdf", "Ann", "Lee");
    // The names are joined with one space at the end of the body, and the file is passed last
    // after --attach.
    EXPECT_EQ(c.program, "xdg-email");
    EXPECT_EQ(c.arguments, (QStringList{"--utf8", "--subject", "Nolt Report", "--body",
                                        "Please find enclosed report for \n\r\n\rRegards \n\rAnn Lee", "--attach",
                                        "/tmp/r.pdf"}));
}
