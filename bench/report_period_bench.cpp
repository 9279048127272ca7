// Year-to-date period reports against the raw client: for each report family, the time from
// the command's set-up to the last page laid out, against the time the prepared statements
// alone take to run the same statements as often as the report runs them and fetch their rows
// (a bare cursor: no values decoded, none of the report's own work on the rows, such as reading
// look-up tables into the rows or summing events by block); and that statement time against a
// full scan of the biggest history table the family reads.
// Usage: report_period_bench DATABASE  (a database made with scripts/create-db --bench N).
// Prints per family the lines "ytd_report_ratio: X family" and "ytd_scan_ratio: Y family".
// With "report_period_bench DATABASE PDF_FOLDER YYYY-MM-DD YTDYEAR" it instead writes every
// period report, as its command sets it up on that day, to PDF files in the folder.

#include "platform/data/Connection.h"
#include "platform/data/Cursor.h"
#include "platform/data/Statement.h"
#include "platform/data/Timestamps.h"
#include "platform/data/Transaction.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportRun.h"
#include "reports/periodic/PeriodicReports.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

using namespace quarvo;
using namespace quarvo::reports;

namespace {

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// The best of `runs` runs, in seconds; `cpu` (when given) receives the least processor time the
// process (the embedded engine included) spent in a run: on a machine shared with other work it
// shows what the wall time would be without waiting for a processor.
double seconds(const std::function<void()>& f, int runs = 3, double* cpu = nullptr)
{
    double best = 1e300, bestCpu = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const double cpuStart = cpuSeconds();
        timer.start();
        f();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
        bestCpu = std::min(bestCpu, cpuSeconds() - cpuStart);
    }
    if (cpu)
        *cpu = bestCpu;
    return best;
}

// Runs a prepared statement with the given parameter sets and fetches every row.
qint64 runStatement(data::Transaction& t, const report::ReportQuery& q, const QVector<QVariantMap>& runs)
{
    data::Cursor c(t);
    c.setSql(q.sql());
    qint64 rows = 0;
    for (const QVariantMap& values : runs) {
        for (const QString& name : c.paramNames())
            c.setParam(name, values.contains(name) ? values.value(name) : q.param(name));
        for (bool more = c.open(); more; more = c.next())
            ++rows;
    }
    c.close();
    return rows;
}

// The parameter sets a detail gets from the master's rows: one for each run of rows with the
// same values of `linked` (master column = parameter name), as the report reads it.
QVector<QVariantMap> linkedRuns(report::ReportQuery& master, const QStringList& linked)
{
    QVector<QVariantMap> runs;
    QVariantMap last;
    for (bool more = master.first(); more; more = master.next()) {
        QVariantMap values;
        for (const QString& name : linked)
            values.insert(name, master.value(name));
        if (runs.isEmpty() || values != last)
            runs.append(values);
        last = values;
    }
    return runs;
}

struct Statement {
    const report::ReportQuery* query;
    QVector<QVariantMap> runs;
};

qint64 run(data::Transaction& t, const Statement& s)
{
    return runStatement(t, *s.query, s.runs);
}

struct Family {
    const char* name;
    const char* floorTable;
    const char* floorColumn;
    // Builds the report, sets it up and lays out every page; fills in the statements it ran.
    std::function<int(data::Transaction&, QVector<Statement>*)> report;
};

// A report in a run of its own that reads in `t`, as a launch makes it.
template <typename R>
std::unique_ptr<R> make(data::Transaction& t)
{
    auto own = std::make_unique<report::ReportRun>(t);
    auto r = std::make_unique<R>(*own);
    r->keepRun(std::move(own));
    return r;
}

int pagesOf(report::Report& r)
{
    report::ReportPages pages;
    r.generate(pages);
    return pages.pageCount();
}

}  // namespace

// Every period report as its command sets it up, written to PDF.
void writePdfs(data::Transaction& t, const PeriodInputs& in, const QString& folder)
{
    const auto save = [&](report::Report& r, const QString& name) {
        report::ReportPages pages;
        r.generate(pages);
        if (pages.pageCount() > 0)
            report::writePdf(pages, QDir(folder).filePath(name + ".pdf"), {r.title, QStringLiteral("Quarvo"), 300, {}, {}});
        std::printf("%s: %d pages\n", qPrintable(name), pages.pageCount());
    };
    const auto one = [&](auto r, auto setup, const char* name) {
        setup(*r, in);
        save(*r, QString::fromLatin1(name));
    };
    one(make<TRptVizoUse>(t), setUpUsageMonthly, "UsageMonthly");
    one(make<TRptVizoUse>(t), setUpUsageYtd, "UsageYTD");
    one(make<TRptVizoSales>(t), setUpSalesMonthly, "SalesMonthly");
    one(make<TRptVizoSales>(t), setUpSalesYtd, "SalesYTD");
    one(make<TRptBlckYield>(t), setUpYield, "BlockYield");
    one(make<TRptBlckYieldYTD>(t), setUpYield, "BlockYieldYTD");
    one(make<TRptSlbYield>(t), setUpYield, "SlabYield");
    one(make<TRptSlbYieldYTD>(t), setUpYield, "SlabYieldYTD");
    one(make<TRptProductn>(t), setUpProductionSummary, "ProductionSummary");
    one(make<TRptProductn>(t), setUpProductionDetail, "ProductionDetail");
    one(make<TRptProductnYTD>(t), setUpWorkInHand, "WorkInHand");
    one(make<TRptProductnFinYTD>(t), setUpProductionYtd, "ProductionYTD");
}

int main(int argc, char** argv)
{
    data::keepLocalZoneLoaded();  // as the program does at start
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: report_period_bench DATABASE\n");
        return 2;
    }
    data::Connection con;
    con.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    con.setParam(QStringLiteral("PATH"), QString::fromLocal8Bit(argv[1]));
    con.connect();

    PeriodInputs in;
    in.today = QDate(2023, 6, 20);
    in.reportMonth = 6;
    in.dayMonthCutoff = 15;
    in.ytdPeriod = 0;
    in.ytdYear = 2023;
    if (argc > 4) {
        in.today = QDate::fromString(QString::fromLatin1(argv[3]), Qt::ISODate);
        in.reportMonth = in.today.month();
        in.ytdYear = QString::fromLatin1(argv[4]).toInt();
        data::Transaction t(con, data::Isolation::ReadCommitted, true);
        writePdfs(t, in, QString::fromLocal8Bit(argv[2]));
        return 0;
    }

    const Family families[] = {
        {"usage", "TBLTRANSACTIONSLAB", "LINKTOSLAB",
         [&](data::Transaction& t, QVector<Statement>* s) {
             auto r = make<TRptVizoUse>(t);
             setUpUsageYtd(*r, in);
             const int pages = pagesOf(*r);
             if (s) {
                 *s = {{&r->IBOQStockCodes, {{}}},
                       {&r->IBOQWorkOrders, {{}}},
                       {&r->IBOQEstimate, {{}}},
                       {&r->IBOQBlockState, {{}}},
                       {&r->IBOQPrevious, {{}}},
                       {&r->IBOQuery1, linkedRuns(r->IBOQEstimate, {"LINKTOSTOCKCODE"})}};
                 static std::unique_ptr<TRptVizoUse> keep;
                 keep = std::move(r);
             }
             return pages;
         }},
        {"sales", "TBLTRANSACTIONBLOCK", "LINKTOBLOCK",
         [&](data::Transaction& t, QVector<Statement>* s) {
             auto r = make<TRptVizoSales>(t);
             setUpSalesYtd(*r, in);
             const int pages = pagesOf(*r);
             if (s) {
                 *s = {{&r->IBOQEstimate, {{}}}, {&r->IBOQuery1, linkedRuns(r->IBOQEstimate, {"LINKTOSTOCKCODE"})}};
                 static std::unique_ptr<TRptVizoSales> keep;
                 keep = std::move(r);
             }
             return pages;
         }},
        {"block_yield", "TBLTRANSACTIONBLOCK", "LINKTOBLOCK",
         [&](data::Transaction& t, QVector<Statement>* s) {
             auto r = make<TRptBlckYieldYTD>(t);
             setUpYield(*r, in);
             const int pages = pagesOf(*r);
             if (s) {
                 *s = {{&r->IBOQSchedule, {{}}}, {&r->IBOQSchedItems, {{}}}, {&r->IBOQuery3, {{}}}};
                 static std::unique_ptr<TRptBlckYieldYTD> keep;
                 keep = std::move(r);
             }
             return pages;
         }},
        {"slab_yield", "TBLTRANSACTIONSLAB", "LINKTOSLAB",
         [&](data::Transaction& t, QVector<Statement>* s) {
             auto r = make<TRptSlbYieldYTD>(t);
             setUpYield(*r, in);
             const int pages = pagesOf(*r);
             if (s) {
                 *s = {{&r->IBOQSchedule, {{}}}, {&r->IBOQSchedItems, {{}}}, {&r->IBOQuery3, {{}}}};
                 static std::unique_ptr<TRptSlbYieldYTD> keep;
                 keep = std::move(r);
             }
             return pages;
         }},
        {"production", "TBLJSITEM", "LINKTOJS",
         [&](data::Transaction& t, QVector<Statement>* s) {
             auto r = make<TRptProductnFinYTD>(t);
             setUpProductionYtd(*r, in);
             const int pages = pagesOf(*r);
             if (s) {
                 *s = {{&r->IBOQSchedule, {{}}}, {&r->IBOQuery3, {{}}}};
                 static std::unique_ptr<TRptProductnFinYTD> keep;
                 keep = std::move(r);
             }
             return pages;
         }},
    };

    for (const Family& f : families) {
        data::Transaction t(con, data::Isolation::ReadCommitted, true);
        QVector<Statement> statements;
        const int pages = f.report(t, &statements);  // warms the cache, records the statements
        qint64 rows = 0;
        double sqlCpu = 0, wholeCpu = 0;
        const double sql = seconds([&] {
            rows = 0;
            for (const Statement& s : statements)
                rows += run(t, s);
        }, 3, &sqlCpu);
        const double whole = seconds([&] { f.report(t, nullptr); }, 3, &wholeCpu);
        data::Cursor scan(t);
        scan.setSql(QStringLiteral("SELECT COUNT(*), SUM(%1) FROM %2").arg(QLatin1String(f.floorColumn), QLatin1String(f.floorTable)));
        double floorCpu = 0;
        const double floor = seconds([&] {
            scan.open();
            scan.close();
        }, 3, &floorCpu);
        int runs = 0;
        for (const Statement& s : statements) {
            runs += s.runs.size();
            qint64 statementRows = 0;
            const double statementTime = seconds([&] { statementRows = run(t, s); });
            std::printf("statement %s %s: %d runs, %lld rows, %.3f s\n", f.name, qPrintable(s.query->name),
                        static_cast<int>(s.runs.size()), static_cast<long long>(statementRows), statementTime);
            data::Statement prepared(t);
            prepared.prepare(QString(s.query->sql()).replace(QRegularExpression(QStringLiteral(":[A-Z]+")), QStringLiteral("?")));
            std::printf("plan %s %s: %s\n", f.name, qPrintable(s.query->name), qPrintable(prepared.plan().simplified()));
        }
        std::printf("%s: %d pages, %d statement runs, %lld rows; report %.3f s, statements %.3f s, scan of %s %.3f s; "
                    "processor time: report %.3f s, statements %.3f s, scan %.3f s (ratios %.2f and %.1f)\n",
                    f.name, pages, runs, static_cast<long long>(rows), whole, sql, f.floorTable, floor, wholeCpu, sqlCpu,
                    floorCpu, wholeCpu / sqlCpu, sqlCpu / floorCpu);
        std::printf("ytd_report_ratio: %.2f %s\n", whole / sql, f.name);
        std::printf("ytd_scan_ratio: %.1f %s\n", sql / floor, f.name);
        std::fflush(stdout);
    }
    return 0;
}
