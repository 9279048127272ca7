// Drawing and scrolling the transaction chart over long histories.
// Usage: gantt_bench [--benchmark_filter=...]; with QUARVO_BENCH_DB naming a database and
// QUARVO_BENCH_BLOCK a block number of it, also the reading of that block's history.
//
// The paint benchmarks draw one screen of the chart scrolled to the middle of N rows: their
// time should stay flat as N grows, since painting visits only the rows on screen.

#include "platform/chart/GanttChart.h"
#include "platform/data/Connection.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "production/charts/GanttContent.h"
#include "production/charts/TfrmTransGantt.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

using namespace quarvo;

namespace {

QVector<production::TransactionRow> history(int rows)
{
    QVector<production::TransactionRow> result;
    result.reserve(rows);
    const QDateTime start(QDate(2022, 1, 1), QTime(8, 0));
    for (int i = 0; i < rows; ++i) {
        const int level = i < rows * 2 / 5 ? 1 : i < rows * 4 / 5 ? 2 : 3;
        result.append({start.addSecs(qint64(i) * 9000), level, QStringLiteral("Block 000001"),
                       QStringLiteral("Moved"), QStringLiteral("PS %1: Move requested").arg(i)});
    }
    return result;
}

// A chart on a 1200 x 700 window holding `rows` rows of history.
struct Chart {
    explicit Chart(int rows)
    {
        for (const chart::GanttSeries& s : production::transactionSeries())
            widget.addSeries(s);
        const production::GanttContent content = production::transactionContent(history(rows));
        widget.setBars(content.bars);
        widget.setAxisRange(content.axisMinimum, content.axisMaximum);
        widget.resize(1200, 700);
        widget.show();
        image = QImage(widget.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    void paint() { widget.viewport()->render(&image); }
    chart::GanttChart widget;
    QImage image;
};

void BM_RowsToBars(benchmark::State& state)
{
    const auto rows = history(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(production::transactionContent(rows));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RowsToBars)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SetBars(benchmark::State& state)
{
    Chart chart(0);
    const production::GanttContent content = production::transactionContent(history(int(state.range(0))));
    for (auto _ : state)
        chart.widget.setBars(content.bars);
}
BENCHMARK(BM_SetBars)->Arg(10000)->Unit(benchmark::kMillisecond);

// One screen drawn in the middle of N rows.
void BM_PaintScreen(benchmark::State& state)
{
    Chart chart(int(state.range(0)));
    chart.widget.scrollToRow(int(state.range(0)) / 2);
    for (auto _ : state)
        chart.paint();
    state.counters["bars_drawn"] = chart.widget.lastPaintedBars();
}
BENCHMARK(BM_PaintScreen)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Scrolling through 10 000 rows a page at a time, drawing each page.
void BM_ScrollPage(benchmark::State& state)
{
    Chart chart(int(state.range(0)));
    QScrollBar* bar = chart.widget.verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        chart.paint();
    }
}
BENCHMARK(BM_ScrollPage)->Arg(10000)->Unit(benchmark::kMillisecond);

// The whole chart of 10 000 rows on a printed page (every row drawn).
void BM_PrintPage(benchmark::State& state)
{
    Chart chart(int(state.range(0)));
    QImage page(3300, 2550, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&page);
        chart.widget.render(p, QRect(66, 63, 3100, 2360));
    }
}
BENCHMARK(BM_PrintPage)->Arg(10000)->Unit(benchmark::kMillisecond);

// Reading one block's history from the database as the chart reads it: the procedure run once,
// every row fetched, each row read once.
void BM_ReadHistory(benchmark::State& state)
{
    const QString path = qEnvironmentVariable("QUARVO_BENCH_DB");
    const QString blockNo = qEnvironmentVariable("QUARVO_BENCH_BLOCK");
    if (path.isEmpty() || blockNo.isEmpty()) {
        state.SkipWithError("QUARVO_BENCH_DB and QUARVO_BENCH_BLOCK are not set");
        return;
    }
    data::Connection con;
    con.setParam(QStringLiteral("PATH"), path);
    con.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    con.connect();
    data::Transaction t(con, data::Isolation::ReadCommitted, true);
    const QVariant block =
        data::selectValue(t, QStringLiteral("SELECT BLOCKIND FROM TBLBLOCK WHERE BLOCKNO=?"), {blockNo});
    data::LiveQuery query(t);
    query.setSql(QStringLiteral("SELECT * FROM SELECTTRANSACTIONS(:BLOCKIND)"));
    query.setParam(QStringLiteral("BLOCKIND"), block);
    const bool fetchOnly = state.range(0) == 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        query.close();
        query.open();
        if (fetchOnly) {
            query.fetchAll();
            rows = query.rowCount();
        } else {
            rows = production::transactionContent(production::readTransactionRows(query)).bars.size();
        }
    }
    state.counters["rows"] = double(rows);
}
// 0: the procedure run and every row fetched; 1: and the rows read and turned into bars.
BENCHMARK(BM_ReadHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
