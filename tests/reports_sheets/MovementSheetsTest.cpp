/*
 * Tests the saw request form and the block picking slip against a temporary demo database. SetUp
 * adds an empty request and an empty slip, and clears the thickness on request 2's lines. Each
 * test opens a transaction and a ReportRun on it, builds a sheet for one request or slip, and
 * checks the text of the generated pages and the state of named items. It then commits. The pages
 * helper also saves the first page as an image and the whole sheet as a PDF when QUARVO_SHEET_DIR
 * is set.
 */
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportRun.h"
#include "reports/sheets/MovementSheets.h"
#include "support/ReportChecks.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

namespace quarvo::reports {
namespace {

// The demo database: request 1 (gang saw, two lines), request 2 (wire saw, one line),
// slip 2 (blocks 28 and 29, requested) and an empty request 3 and slip 9 added here.
class MovementSheets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test's transaction and ReportRun are opened on this connection.
        conn_ = db_.connect();
        data::Transaction t(*conn_);
        data::execute(t, QStringLiteral("INSERT INTO TBLGSREQUEST (GSREQIND, JOBNAME, GSWS) VALUES (3, 'Empty', 7)"));
        data::execute(t, QStringLiteral("UPDATE TBLGSREQITEM SET THICKNESS=NULL WHERE LINKTOGSREQ=2"));
        data::execute(t, QStringLiteral("INSERT INTO TBLBLOCKPSRHEAD (BPSRHEADIND, BPSRHEADDESC) VALUES (9, 'None')"));
        t.commit();
    }
    // Builds the pages of a sheet; also writes a picture and a PDF for looking at.
    template <class Sheet>
    report::ReportPages pages(Sheet& sheet, const char* file)
    {
        report::ReportPages out;
        sheet.generate(out);
        // Files are written only when there is at least one page and the variable is set. The
        // pages returned are the same either way.
        if (out.pageCount() > 0 && qEnvironmentVariableIsSet("QUARVO_SHEET_DIR")) {
            const QDir dir(qEnvironmentVariable("QUARVO_SHEET_DIR"));
            out.image(0, 90).save(dir.filePath(QLatin1String(file) + QStringLiteral(".png")));
            report::writePdf(out, dir.filePath(QLatin1String(file) + QStringLiteral(".pdf")));
        }
        return out;
    }

    test::TempDatabase db_{true};
    std::unique_ptr<data::Connection> conn_;
};

TEST_F(MovementSheets, RequestFormListsTheLinesAndTicksOnlyItsOwnSaw)
{
    data::Transaction t(*conn_);
    report::ReportRun run(t);
    struct Case { int request; bool gang, wire; int pages; };
    // Request 1 ticks only the gang saw and request 2 only the wire saw. Request 3 has no lines,
    // so it yields no page at all.
    const Case cases[] = {{1, true, false, 1}, {2, false, true, 1}, {3, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        auto sheet = sawRequestSheet(run, c.request);
        // Request 3 also gets the wire file name, but with no pages nothing is written for it.
        const report::ReportPages out = pages(*sheet, c.request == 1 ? "request-form" : "request-form-wire");
        ASSERT_EQ(out.pageCount(), c.pages);
        if (c.pages == 0)
            continue;
        const QString text = out.pageText(0);
        EXPECT_TRUE(text.contains(QStringLiteral("Gang/Wire Saw Request Form")));
        EXPECT_TRUE(text.contains(QStringLiteral("Completion Date")));
        EXPECT_TRUE(text.contains(QStringLiteral("Block Number")));
        EXPECT_TRUE(text.contains(QStringLiteral("07")));
        EXPECT_TRUE(text.contains(QStringLiteral("Masonry Shop")));
        // Counts page lines that are exactly "X", one per ticked saw box. For request 1 that is 1
        // + 0 = 1.
        const int ticks = text.split(QLatin1Char('\n')).count(QStringLiteral("X"));
        EXPECT_EQ(ticks, int(c.gang) + int(c.wire));
        EXPECT_EQ(sheet->item(QStringLiteral("QRImageGang"))->enabled, c.gang);
        EXPECT_EQ(sheet->item(QStringLiteral("QRImageWire"))->enabled, c.wire);
    }
    t.commit();
}

TEST_F(MovementSheets, ThicknessNAPrintsEmpty)
{
    {
        data::Transaction w(*conn_);
        // The change is committed in its own transaction before the sheet's transaction opens.
        data::execute(w, QStringLiteral("UPDATE TBLGSREQITEM SET CUTDIR='Cross' WHERE LINKTOGSREQ=1"));
        w.commit();
    }
    data::Transaction t(*conn_);
    report::ReportRun run(t);
    auto sheet = sawRequestSheet(run, 1);
    {
        QString value = QStringLiteral("N/A");
        bool print = true;
        // The print hook is called directly. "N/A" becomes an empty string, and the later "30"
        // passes through unchanged.
        sheet->item(QStringLiteral("QRDBTextTHICKNESS"))->onPrint(value, print);
        EXPECT_TRUE(value.isEmpty());
        value = QStringLiteral("30");
        sheet->item(QStringLiteral("QRDBTextTHICKNESS"))->onPrint(value, print);
        EXPECT_EQ(value, "30");
    }
    t.commit();
}

TEST_F(MovementSheets, PickingSlipListsBlocksInNumberOrderWithSums)
{
    data::Transaction t(*conn_);
    report::ReportRun run(t);
    auto sheet = pickSlipSheet(run, 2);
    const report::ReportPages out = pages(*sheet, "picking-slip");
    ASSERT_EQ(out.pageCount(), 1);
    const QString text = out.pageText(0);
    for (const char* expected : {"Block Movement Picking Slip", "2. Mass in tonnes.", "Total Mass", "Project:", "To:"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    // The project line comes first, then the column titles (once), then the blocks.
    const qsizetype project = text.indexOf(QStringLiteral("Project:"));
    const qsizetype titles = text.indexOf(QStringLiteral("BlockNo"));
    EXPECT_LT(project, titles);
    EXPECT_EQ(text.count(QStringLiteral("BlockNo")), 1);
    EXPECT_EQ(test::labelsRunningTogether(*sheet), QStringList());
    // Recomputes the slip's total volume from the database. Each dimension is divided by 1000, and
    // each block's product is fixed to three places before summing.
    const QString volume = data::selectValue(
        t, QStringLiteral("SELECT SUM(CAST(F_FIXEDPOINT(B.\"LENGTH\"/1000*B.WIDTH/1000*B.HEIGHT/1000,3) AS "
                          "DECIMAL(9,3))) FROM TBLBLOCKPSR P JOIN TBLBLOCK B ON B.BLOCKIND=P.LINKTOBLOCK "
                          "WHERE P.LINKTOBPSRHEAD=2")).toString();
    // Formatted to three decimals so it matches the printed total.
    EXPECT_TRUE(text.contains(QString::number(volume.toDouble(), 'f', 3))) << text.toStdString();
    ASSERT_EQ(sheet->IBOQSchedule.rowCount(), 2);
    sheet->IBOQSchedule.first();
    const QString first = sheet->IBOQSchedule.value(QStringLiteral("BLOCKNO")).toString();
    // The first block number stands on a line of its own below the column titles.
    EXPECT_LT(titles, text.indexOf(QLatin1Char('\n') + first + QLatin1Char('\n')));
    sheet->IBOQSchedule.next();
    // Rows come in ascending BLOCKNO order, compared as strings.
    EXPECT_LE(first, sheet->IBOQSchedule.value(QStringLiteral("BLOCKNO")).toString());

    // Slip 9 was added with no blocks, so it prints no page.
    auto empty = pickSlipSheet(run, 9);
    EXPECT_EQ(pages(*empty, "empty").pageCount(), 0);
    t.commit();
}

}  // namespace
}  // namespace quarvo::reports
