// Report speed: the blocks-in-stock report against the raw Firebird fetch of its statement,
// and pages rendered to PDF against QPdfWriter drawing the same texts directly.
// Usage: report_bench DATABASE [PDF_FOLDER]  (a database made with scripts/create-db --bench N).
// With PDF_FOLDER, also writes every stock report of that database there as PDF and stops.
// Ends with the lines report_query_ratio, pages_per_second and pdf_floor_ratio.

#include "platform/data/Connection.h"
#include "platform/data/Firebird.h"
#include "platform/data/Timestamps.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportRun.h"
#include "reports/frame/ReportFrame.h"
#include "reports/launch/ReportLauncher.h"
#include "reports/stock/StockReports.h"
#include "reports/users/TrptUserList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quarvo;

namespace {

template <typename F>
double bestOf(int runs, F f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()));
    }
    return best;
}

// The raw client: prepare, execute and fetch every row into one message buffer.
qint64 rawFetch(data::Connection& con, const QString& sql)
{
    // Each call opens its own read-committed transaction and commits it at the end, so no call
    // shares a transaction with the report runs.
    data::Transaction t(con, data::Isolation::ReadCommitted, true);
    data::Status st;
    const QByteArray text = sql.toLatin1();
    // The text is converted to Latin-1 and passed with length 0, so the client reads it up to its
    // terminating null; 3 is the SQL dialect.
    Firebird::IStatement* s = con.attachment()->prepare(&st, t.handle(), 0, text.constData(), 3,
                                                          Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    Firebird::IMessageMetadata* meta = s->getOutputMetadata(&st);
    // One buffer sized for one output message; every fetched row overwrites it, so memory stays
    // the same whatever the row count.
    std::vector<char> buffer(meta->getMessageLength(&st));
    // The statement's own output metadata is the cursor's format, so rows arrive in their native
    // layout with nothing converted.
    Firebird::IResultSet* rs = s->openCursor(&st, t.handle(), nullptr, nullptr, meta, 0);
    st.check();
    qint64 rows = 0;
    // Any result other than RESULT_OK ends the loop, whether the data ended or an error occurred;
    // st.check() after the loop reports an error status.
    while (rs->fetchNext(&st, buffer.data()) == Firebird::IStatus::RESULT_OK) {
        ++rows;
        // Keeps the compiler from treating the fetched buffer as unused and dropping the fetch
        // work.
        benchmark::DoNotOptimize(buffer.data());
    }
    st.check();
    // Released in the reverse order of acquisition: cursor, statement, then metadata.
    rs->close(&st);
    s->free(&st);
    meta->release();
    t.commitNoRefresh();
    return rows;
}

// From the command to the last page: the report, its query opened, every page laid out.
int blocksReport(data::Transaction& t, QString* sql)
{
    // The run and the report are built on every call, so each timed call also pays for
    // constructing the report.
    report::ReportRun run(t);
    reports::TRptBlocks r(run);
    // A non-null `sql` marks the untimed first call: it hands back the statement text for rawFetch
    // and prints nothing.
    if (sql)
        *sql = r.IBOQEstimate.sql();
    QElapsedTimer timer;
    timer.start();
    // The query is opened here, before generate, so the time up to `fetched` is the query and the
    // rest is page layout.
    r.IBOQEstimate.open();
    const qint64 fetched = timer.nsecsElapsed();
    report::ReportPages pages;
    r.generate(pages);
    // Printing happens inside the timed lambda of main's bestOf, so it counts toward the report
    // time.
    if (!sql)
        std::printf("  query opened in %.1f ms, pages laid out in %.1f ms\n", fetched / 1e6,
                    (timer.nsecsElapsed() - fetched) / 1e6);
    return pages.pageCount();
}

// A listing of `rows` rows in memory on the report frame (45 rows to a page).
struct Listing {
    // Declared before `report`, which binds to it in its initializer; members are constructed in
    // declaration order, so this order must stay.
    report::ReportRun run;
    report::Report report{run};
    // Kept in the Listing because report.data points at it; the Listing must outlive every
    // generate call on its report.
    report::MemoryData data;
    explicit Listing(int rows)
    {
        reports::FrameSpec spec;
        spec.title = QStringLiteral("Blocks in Stock Detail");
        spec.heading = QStringLiteral("Blocks in Stock");
        spec.number = QStringLiteral("18");
        spec.notes = {QStringLiteral("1. Dimensions in millimetres, Volume in cubic metres.")};
        const QStringList names{"BLOCKNO", "RFID", "LENGTH", "WIDTH", "HEIGHT", "VOLUME", "GROSSMASS", "WAREHOUSE", "AREA",
                                "STOCKCODENO"};
        // Lefts and widths use the page ops' units, which floorPdf scales by 300/25.4, so
        // millimetres; the WAREHOUSE column starts at 108 mm, about 1276 px at 300 dpi.
        const double lefts[] = {0, 17, 31, 45, 59, 73, 89, 108, 143, 168};
        const double widths[] = {16, 14, 13, 13, 13, 15, 15, 34, 24, 22};
        for (int i = 0; i < names.size(); ++i)
            spec.columns.append({names[i].left(5), lefts[i], widths[i], Qt::AlignLeft});
        reports::buildFrame(report, spec);
        report.detail.height = 5.3;
        for (int i = 0; i < names.size(); ++i) {
            report::ReportItem& f = report.detail.field(names[i], QRectF(lefts[i], 0, widths[i], 4.5),
                                                        i == 5 ? QStringLiteral("0.#00") : QString());
            f.font = reports::reportFont(7.5);
        }
        QVector<QVariantList> values;
        values.reserve(rows);
        // Example row n = 1234: "01234", "01234", 3034, 934, 934, 1.234, 4.936, "Bench Yard",
        // "Bench Row 1", 9001.
        for (int n = 1; n <= rows; ++n)
            values.append({QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')), QStringLiteral("%1").arg(n % 99999, 5, 10, QLatin1Char('0')),
                           1800 + n % 1400, 900 + n % 600, 700 + n % 500, (n % 5000) / 1000.0, (n % 9000) / 250.0,
                           QStringLiteral("Bench Yard"), QStringLiteral("Bench Row %1").arg(n % 2 + 1), 9001 + n % 2});
        data = report::MemoryData(names, values);
        report.data = &data;
    }
};

// Our path: lay the pages out and write them to a PDF.
double ourPdf(int rows, const QString& file, int* pageCount)
{
    // The listing and its data are built outside the timer, so each timing covers only layout and
    // writing the PDF.
    Listing listing(rows);
    return bestOf(3, [&] {
        report::ReportPages pages;
        listing.report.generate(pages);
        // Each of the three runs overwrites the same file.
        report::writePdf(pages, file, {});
        *pageCount = pages.pageCount();
    });
}

// The floor: QPdfWriter drawing the same texts at the same positions, nothing else.
double floorPdf(int rows, const QString& file)
{
    // Layout happens once and is untimed; the floor timing covers only the drawing.
    Listing listing(rows);
    report::ReportPages pages;
    listing.report.generate(pages);
    return bestOf(3, [&] {
        QPdfWriter writer(file);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // With no margins, page coordinates map directly onto the paper.
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        // Pixels per millimetre at 300 dpi, about 11.81: a 4.5 mm high field becomes about 53 px.
        const qreal scale = 300 / 25.4;
        for (int p = 0; p < pages.pageCount(); ++p) {
            // The writer starts on its first page, so newPage is called only between pages.
            if (p > 0)
                writer.newPage();
            for (const report::PageOp& op : pages.page(p).ops) {
                // Only text ops are drawn; every other op kind is skipped, which keeps the floor's
                // work to text alone.
                if (op.kind != report::PageOp::Text)
                    continue;
                painter.setFont(op.font);
                painter.drawText(QRectF(op.rect.x() * scale, op.rect.y() * scale, op.rect.width() * scale,
                                        op.rect.height() * scale),
                                 op.flags, op.text);
            }
        }
    });
}

// Each report below gets its own block, so its ReportRun and report are destroyed before the next
// one starts; all of them read in `t`.
void writeStockPdfs(data::Transaction& t, const QString& folder)
{
    // A plain grey 280x78 image used for the logo when the bitmap beside the program does not
    // load.
    QImage logo(280, 78, QImage::Format_RGB32);
    logo.fill(Qt::lightGray);
    const auto save = [&](report::Report& r, const QString& name) {
        // Items are looked up by name, so a report that lacks one simply skips that step.
        if (report::ReportItem* item = r.item(QStringLiteral("RptLogo"))) {
            const QImage picture(QDir(QCoreApplication::applicationDirPath()).filePath("../src/app/Orlet.bmp"));
            item->image = picture.isNull() ? logo : picture;
        }
        if (report::ReportItem* item = r.item(QStringLiteral("QRLabelMainText")))
            item->text = QStringLiteral("Crestmoor");
        if (report::ReportItem* item = r.item(QStringLiteral("QRLabelSecondText")))
            item->text = QStringLiteral("Dunvale");
        report::ReportPages pages;
        r.generate(pages);
        // An empty report writes no file but still prints its count of 0.
        if (pages.pageCount() > 0)
            report::writePdf(pages, QDir(folder).filePath(name + ".pdf"), {r.title, QStringLiteral("Quarvo"), 300, {}, {}});
        std::printf("%s: %d pages\n", qPrintable(name), pages.pageCount());
    };
    {
        report::ReportRun run(t);
        reports::TRptStockCodes r(run);
        // save only generates pages, so reports without a set-up function have their query opened
        // here first.
        r.IBOQuery2.open();
        save(r, "StockCodes");
    }
    {
        report::ReportRun run(t);
        reports::TRptBlocks r(run);
        r.IBOQEstimate.open();
        save(r, "Blocks");
    }
    {
        report::ReportRun run(t);
        reports::TRptBlocksStockCode r(run);
        reports::setUpStockCodeInventory(r);
        save(r, "StockCodeInventory");
    }
    {
        report::ReportRun run(t);
        reports::TRptBlocksStockCode r(run);
        reports::setUpStockCodeAuditSummary(r);
        save(r, "StockCodeAuditSummary");
    }
    {
        report::ReportRun run(t);
        reports::TRptBlocksAuditStockCode r(run);
        reports::setUpAuditAnomalies(r, false, 0);
        save(r, "AuditAnomalies");
    }
    {
        report::ReportRun run(t);
        reports::TRptBlocksAuditStockCode r(run);
        reports::setUpAuditOutstanding(r, true, 1);
        save(r, "AuditOutstanding");
    }
    {
        report::ReportRun run(t);
        reports::TRptBlocksAddSStockCode r(run);
        // The parameter must be set before open for the query to use it.
        r.IBOQEstimate.setParam("LINKTOREFDOC", 1);
        r.IBOQEstimate.open();
        save(r, "AddStoneBatch");
    }
    {
        report::ReportRun run(t);
        reports::TRptOrphSlabs r(run);
        r.IBOQEstimate.open();
        save(r, "OrphanSlabs");
    }
    {
        report::ReportRun run(t);
        reports::TRptOffcuts r(run);
        r.IBOQEstimate.open();
        save(r, "Offcuts");
    }
    {
        report::ReportRun run(t);
        reports::TrptUserList r(run);
        QList<data::UserAccount> accounts;
        for (const char* name : {"01ADMIN", "01DESK", "01ENQ", "01ACC"}) {
            data::UserAccount a;
            a.userName = QString::fromLatin1(name);
            a.firstName = QStringLiteral("First");
            a.lastName = QString::fromLatin1(name).mid(2).toLower();
            a.middleName = a.lastName + QStringLiteral("@works.example");
            accounts.append(a);
        }
        reports::fillUserList(r.kbmMemTableUserList, accounts, QStringLiteral("01"));
        save(r, "Users");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    data::keepLocalZoneLoaded();  // as the program does at start
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: report_bench DATABASE [PDF_FOLDER]\n");
        return 2;
    }
    // This mode needs no database, yet the argc check above still requires an argument.
    if (qEnvironmentVariableIsSet("QUARVO_BENCH_LAYOUT_ONLY")) {
        // The variable's value is the row count; qEnvironmentVariableIntValue gives 0 for a
        // non-number.
        Listing listing(qEnvironmentVariableIntValue("QUARVO_BENCH_LAYOUT_ONLY"));
        const double layout = bestOf(3, [&] {
            report::ReportPages pages;
            listing.report.generate(pages);
        });
        std::printf("layout only: %.1f ms\n", layout / 1e6);
        return 0;
    }
    data::Connection con;
    con.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    con.setParam(QStringLiteral("PATH"), QString::fromLocal8Bit(argv[1]));
    con.connect();
    // One transaction serves the PDF export and every blocksReport call, timed or not.
    data::Transaction t(con, data::Isolation::ReadCommitted, true);
    if (argc > 2) {
        writeStockPdfs(t, QString::fromLocal8Bit(argv[2]));
        return 0;
    }

    QString sql;
    // Besides warming the cache, this untimed call fills `sql` for the raw fetches.
    int pages = blocksReport(t, &sql);  // warms the page cache
    const qint64 rows = rawFetch(con, sql);
    const double raw = bestOf(3, [&] { rawFetch(con, sql); });
    // `pages` ends up holding the page count of the last timed run.
    const double ours = bestOf(3, [&] { pages = blocksReport(t, nullptr); });
    std::printf("blocks in stock: %lld rows, %d pages; raw fetch %.1f ms, report %.1f ms\n", static_cast<long long>(rows),
                pages, raw / 1e6, ours / 1e6);

    if (qEnvironmentVariableIsSet("QUARVO_BENCH_QUERY_ONLY")) {
        std::printf("report_query_ratio: %.3f\n", ours / raw);
        return 0;
    }
    QTemporaryDir dir;
    double perPage1000 = 0, ratio1000 = 0;
    for (const int wanted : {10, 100, 1000}) {
        int count = 0;
        // Five rows short of `wanted` pages at 45 rows a page: 10 gives 445 rows. `count` reports
        // the pages actually laid out.
        const int listingRows = wanted * 45 - 5;
        const double our = ourPdf(listingRows, dir.filePath("ours.pdf"), &count);
        const double bare = floorPdf(listingRows, dir.filePath("floor.pdf"));
        std::printf("%d pages: ours %.1f ms (%.0f pages/s), QPdfWriter alone %.1f ms, ratio %.3f\n", count, our / 1e6,
                    count / (our / 1e9), bare / 1e6, our / bare);
        // Only the 1000-page round feeds the final summary lines.
        if (wanted == 1000) {
            perPage1000 = count / (our / 1e9);
            ratio1000 = our / bare;
        }
    }
    std::printf("report_query_ratio: %.3f\n", ours / raw);
    std::printf("pages_per_second: %.1f\n", perPage1000);
    std::printf("pdf_floor_ratio: %.3f\n", ratio1000);
    // Commit and disconnect happen only on this path; the earlier returns leave cleanup to
    // destructors.
    t.commitNoRefresh();
    con.disconnect();
    return 0;
}
