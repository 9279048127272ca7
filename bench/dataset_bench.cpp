// Fetch speed and buffer size of the live query against the raw Firebird fetch loop.
// Usage: dataset_bench [DATABASE]  (default: a new database in a temporary folder, embedded).
// Ends with the lines fetch_ratio, first_screen_ratio, memory_ratio, save_edits_ratio,
// sort_ratio and search_ratio. The last three run a grid over the query (offscreen), as the
// main window does, so that what the views do with the rows is part of the time.
// save_edits_ratio is the main window's Save Edits against the same statements through the
// client interface alone, the worse of two cases: every row fetched, and rows fetched part way
// (the save cuts the open cursor, the next scroll resumes it).

#include "platform/data/Connection.h"
#include "platform/data/DataSource.h"
#include "platform/data/Firebird.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Timestamps.h"
#include "platform/data/Transaction.h"
#include "platform/dataui/TvornGrid.h"
#include "workspace/SaveEdits.h"

#include "RawClient.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <ibase.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace quarvo::data;

namespace {

// Rows a list has fetched part way through, and rows of one screen.
constexpr int kPartWayRows = 50000;
constexpr int kScreenRows = 30;

const char* kColumns = "TRANIND, LINKTOBLOCK, TRANTYPE, \"DATE\", PRICE, COMMENT, TRANCREATE, TRANUPDATE, TRANACTIVE";

void createTable(Connection& con, const QString& table, int rows)
{
    con.executeImmediate(QStringLiteral("CREATE TABLE %1 (TRANIND INTEGER NOT NULL PRIMARY KEY, LINKTOBLOCK INTEGER, "
                                        "TRANTYPE INTEGER, \"DATE\" TIMESTAMP, PRICE NUMERIC(15,2), COMMENT VARCHAR(60), "
                                        "TRANCREATE TIMESTAMP, TRANUPDATE TIMESTAMP, TRANACTIVE CHAR(1))")
                             .arg(table));
    con.executeImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                        "INSERT INTO %2 VALUES (:I, :I / 7, MOD(:I, 40), DATEADD(MOD(:I, 3650) DAY TO "
                                        "DATE '2010-01-01'), MOD(:I, 100000) / 3.0, 'moved to area ' || MOD(:I, 97), "
                                        "CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 'Y'); I = I + 1; END END")
                             .arg(rows)
                             .arg(table));
}

// The raw interface loop: fetch every row into one message buffer; returns the rows and the
// size of their data (text by its length, other values by their binary size).
qint64 rawFetch(Connection& con, const QString& sql, qint64* dataBytes)
{
    Transaction t(con, Isolation::ReadCommitted, true);
    Status st;
    const QByteArray text = sql.toLatin1();
    Firebird::IStatement* s = con.attachment()->prepare(&st, t.handle(), 0, text.constData(), 3,
                                                          Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    Firebird::IMessageMetadata* meta = s->getOutputMetadata(&st);
    const unsigned n = meta->getCount(&st);
    std::vector<unsigned> types(n), offsets(n), nulls(n), lengths(n);
    for (unsigned i = 0; i < n; ++i) {
        types[i] = meta->getType(&st, i) & ~1u;
        offsets[i] = meta->getOffset(&st, i);
        nulls[i] = meta->getNullOffset(&st, i);
        lengths[i] = meta->getLength(&st, i);
    }
    std::vector<char> buffer(meta->getMessageLength(&st));
    Firebird::IResultSet* rs = s->openCursor(&st, t.handle(), nullptr, nullptr, meta, 0);
    st.check();
    qint64 rows = 0, bytes = 0;
    while (rs->fetchNext(&st, buffer.data()) == Firebird::IStatus::RESULT_OK) {
        ++rows;
        if (dataBytes)
            for (unsigned i = 0; i < n; ++i) {
                if (*reinterpret_cast<const short*>(buffer.data() + nulls[i]))
                    continue;
                if (types[i] == SQL_VARYING) {
                    unsigned short len;
                    std::memcpy(&len, buffer.data() + offsets[i], 2);
                    bytes += len;
                } else {
                    bytes += types[i] == SQL_SHORT ? 2 : types[i] == SQL_LONG ? 4 : lengths[i];
                }
            }
        benchmark::DoNotOptimize(buffer.data());
    }
    st.check();
    rs->close(&st);
    s->free(&st);
    meta->release();
    t.commitNoRefresh();
    if (dataBytes)
        *dataBytes = bytes;
    return rows;
}

qint64 liveFetch(Connection& con, const QString& sql, qint64* bufferBytes)
{
    Transaction t(con, Isolation::ReadCommitted, true);
    LiveQuery q(t);
    q.setSql(sql);
    q.setFetchProgressEnabled(false);
    q.open();
    q.fetchAll();
    if (bufferBytes)
        *bufferBytes = q.bufferBytes();
    const qint64 rows = q.rowCount();
    q.close();
    return rows;
}

double firstScreen(Connection& con, const QString& table)
{
    Transaction t(con, Isolation::ReadCommitted, true);
    std::vector<double> times;
    for (int i = 0; i < 30; ++i) {
        LiveQuery q(t);
        q.setSql(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(kColumns), table));
        q.setDefaultOrder(QStringLiteral("TRANIND"));
        QElapsedTimer timer;
        timer.start();
        q.open();
        q.moveTo(99);
        benchmark::DoNotOptimize(q.value(99, 5));
        times.push_back(static_cast<double>(timer.nsecsElapsed()));
        q.close();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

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


// A query over `table` ordered by TRANIND, with the key, title orders and a grid on it, as the
// main window's lists are.
struct GridQuery {
    Transaction t;
    LiveQuery q;
    DataSource source;
    quarvo::dataui::TvornGrid grid;
    // withCode adds CODE: the row number as six-digit text, like the tag numbers users type into
    // the search.
    GridQuery(Connection& con, const QString& table, bool withCode = false)
        : t(con, Isolation::ReadCommitted, false), q(t)
    {
        q.setSql(QStringLiteral("SELECT %1%2 FROM %3")
                     .arg(QLatin1String(kColumns),
                          withCode ? QStringLiteral(", LPAD(CAST(TRANIND AS VARCHAR(10)), 6, '0') AS CODE") : QString(),
                          table));
        q.setKeyColumns({QStringLiteral("TRANIND")});
        q.setEditSql(QStringLiteral("UPDATE %1 SET COMMENT = :COMMENT WHERE TRANIND = :OLD_TRANIND").arg(table));
        q.setDefaultOrder(QStringLiteral("TRANIND"));
        q.setOrderItems({{QStringLiteral("TRANIND"), QStringLiteral("TRANIND"), {}},
                         {QStringLiteral("PRICE"), QStringLiteral("PRICE"), {}}});
        if (withCode)
            q.setOrderItems(q.orderItems() + QVector<OrderItem>{{QStringLiteral("CODE"), QStringLiteral("CODE"), {}}});
        q.setFetchProgressEnabled(false);
        source.setDataset(&q);
        grid.resize(800, 600);
        grid.setDataSource(&source);
        grid.show();
        q.open();
        QCoreApplication::processEvents();
    }
    // Fetches every row and stands on the last.
    void toEnd()
    {
        q.fetchAll();
        q.moveTo(q.rowCount() - 1);
        QCoreApplication::processEvents();
    }
};

// Save Edits as the window runs it (workspace::saveEdits: post, commit keeping the rows
// fetched, back to the row each list was on), one field of the current row edited each time.
// `partWay`: only part of the rows fetched, so the cursor is still open when the save cuts
// it; the time then includes the scroll to the next screen past the rows held, which resumes
// the cursor where it stood. Otherwise every row is fetched and the list stands on the last.
// Returns the best time of one save (and scroll), in nanoseconds.
double saveEdits(Connection& con, const QString& table, bool partWay)
{
    GridQuery g(con, table);
    if (partWay) {
        g.q.moveTo(kPartWayRows - 1);
        QCoreApplication::processEvents();
        if (!g.q.canFetchMore())
            std::printf("save edits: the cursor was not left open\n");
    } else {
        g.toEnd();
    }
    int round = 0;
    return bestOf(5, [&] {
        const QString mark = g.q.bookmark();
        g.q.setValue(QStringLiteral("COMMENT"), QStringLiteral("saved %1").arg(++round));
        if (!quarvo::workspace::saveEdits(g.t, {}))
            std::printf("save edits failed\n");
        QCoreApplication::processEvents();
        if (g.q.bookmark() != mark)
            std::printf("save edits lost the row\n");
        if (partWay) {
            const int target = g.q.rowCount() + kScreenRows - 1;
            g.q.moveTo(target);
            QCoreApplication::processEvents();
            if (g.q.currentRow() != target || g.q.value(QStringLiteral("TRANIND")).toInt() != target)
                std::printf("the scroll after the save did not resume at its row\n");
        }
    });
}

// The same work through the client interface alone: the update of the one field by key, the
// commit, the row read again by key, and (`partWay`) the next screen read from where the
// held rows end, as a cursor re-opened after the commit would. Nanoseconds, best of 5.
double saveEditsFloor(Connection& con, const QString& table, bool partWay)
{
    const int row = partWay ? kPartWayRows - 1 : 99999;
    int round = 0;
    return bestOf(5, [&] {
        {
            Transaction t(con, Isolation::ReadCommitted, false);
            quarvo::bench::RawStatement update(con, t, QStringLiteral("UPDATE %1 SET COMMENT = ? WHERE TRANIND = ?").arg(table));
            update.run({QStringLiteral("floor %1").arg(++round), QString::number(row)});
            t.commitNoRefresh();
        }
        Transaction t(con, Isolation::ReadCommitted, true);
        quarvo::bench::RawStatement reread(
            con, t, QStringLiteral("SELECT %1 FROM %2 WHERE TRANIND = ?").arg(QLatin1String(kColumns), table));
        reread.run({QString::number(row)});
        if (partWay) {
            quarvo::bench::RawStatement resume(
                con, t,
                QStringLiteral("SELECT %1 FROM %2 ORDER BY TRANIND OFFSET ? ROWS").arg(QLatin1String(kColumns), table));
            resume.run({QString::number(row + 1)}, kScreenRows);
        }
        t.commitNoRefresh();
    });
}

// Title ordering of the fetched rows by PRICE descending, keeping the current row (TRANIND 0,
// price 0: the last row of the new order).
double sortDescending(Connection& con, const QString& table)
{
    GridQuery g(con, table);
    g.toEnd();
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        g.q.clearOrdering();
        g.q.fetchAll();
        g.q.moveTo(0);
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        g.q.setOrdering(QStringLiteral("PRICE"), true);
        QCoreApplication::processEvents();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()));
        if (g.q.value(QStringLiteral("TRANIND")).toInt() != 0)
            std::printf("sorting lost the row\n");
    }
    return best;
}

// Typing `prefix` character by character into the search of the ordered text column, with every
// row fetched; the time of the whole typing (the last row is the first match of the full prefix).
double searchTyping(Connection& con, const QString& table, const QString& prefix)
{
    GridQuery g(con, table, true);
    g.toEnd();
    g.q.setOrdering(QStringLiteral("CODE"), false);
    g.q.fetchAll();
    QCoreApplication::processEvents();
    const int last = g.q.rowCount() - 1;
    return bestOf(5, [&] {
        g.q.moveTo(0);
        for (int n = 1; n <= prefix.size(); ++n)
            g.q.incrementalSearch(prefix.left(n));
        QCoreApplication::processEvents();
        if (g.q.currentRow() != last)
            std::printf("search missed the row\n");
    });
}
}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    keepLocalZoneLoaded();  // as the program does at start
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Connection con;
    con.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    const QString given = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int big = qEnvironmentVariableIntValue("QUARVO_BENCH_ROWS") > 0 ? qEnvironmentVariableIntValue("QUARVO_BENCH_ROWS")
                                                                          : 1000000;
    if (given.isEmpty()) {
        con.setParam(QStringLiteral("PATH"), dir.filePath(QStringLiteral("bench.fdb")));
        con.createDatabase(8192);
    } else {
        con.setParam(QStringLiteral("PATH"), given);
        con.connect();
    }
    std::printf("creating tables (%d rows)...\n", big);
    std::fflush(stdout);
    createTable(con, QStringLiteral("BENCH_BIG"), big);
    createTable(con, QStringLiteral("BENCH_1K"), 1000);
    createTable(con, QStringLiteral("BENCH_100K"), 100000);

    const QString all = QStringLiteral("SELECT %1 FROM BENCH_BIG").arg(QLatin1String(kColumns));
    qint64 dataBytes = 0, bufferBytes = 0;
    rawFetch(con, all, &dataBytes);  // warms the page cache
    const double raw = bestOf(3, [&] { rawFetch(con, all, nullptr); });
    const double live = bestOf(3, [&] { liveFetch(con, all, &bufferBytes); });
    const double small = firstScreen(con, QStringLiteral("BENCH_1K"));
    const double large = firstScreen(con, QStringLiteral("BENCH_100K"));

    const QString hundred = QStringLiteral("SELECT %1 FROM BENCH_100K").arg(QLatin1String(kColumns));
    const double raw100k = bestOf(5, [&] { rawFetch(con, hundred + QStringLiteral(" ORDER BY TRANIND"), nullptr); });
    const double rawSorted = bestOf(5, [&] { rawFetch(con, hundred + QStringLiteral(" ORDER BY PRICE DESC"), nullptr); });
    const double save = saveEdits(con, QStringLiteral("BENCH_100K"), false);
    const double saveFloor = saveEditsFloor(con, QStringLiteral("BENCH_100K"), false);
    const double saveCut = saveEdits(con, QStringLiteral("BENCH_100K"), true);
    const double saveCutFloor = saveEditsFloor(con, QStringLiteral("BENCH_100K"), true);
    const double sorted = sortDescending(con, QStringLiteral("BENCH_100K"));
    const double search1k = searchTyping(con, QStringLiteral("BENCH_1K"), QStringLiteral("000999"));
    const double search100k = searchTyping(con, QStringLiteral("BENCH_100K"), QStringLiteral("099999"));

    std::printf("raw fetch of %d rows: %.1f ms; live query: %.1f ms\n", big, raw / 1e6, live / 1e6);
    std::printf("first 100 rows: %.3f ms on 1 000 rows, %.3f ms on 100 000 rows\n", small / 1e6, large / 1e6);
    std::printf("data %lld bytes, buffers %lld bytes\n", static_cast<long long>(dataBytes),
                static_cast<long long>(bufferBytes));
    std::printf("fetch_ratio: %.3f\n", live / raw);
    std::printf("first_screen_ratio: %.3f\n", large / small);
    std::printf("memory_ratio: %.3f\n", static_cast<double>(bufferBytes) / static_cast<double>(dataBytes));
    std::printf("raw fetch of 100 000 rows: %.1f ms, ordered by price descending %.1f ms\n", raw100k / 1e6,
                rawSorted / 1e6);
    std::printf("save edits at row 100 000, all rows fetched: %.2f ms, client interface alone %.2f ms\n", save / 1e6,
                saveFloor / 1e6);
    std::printf("save edits at row %d, cursor open, and the scroll past the rows held: %.2f ms, client interface "
                "alone %.2f ms\n",
                kPartWayRows, saveCut / 1e6, saveCutFloor / 1e6);
    std::printf("order by price descending: %.1f ms\n", sorted / 1e6);
    std::printf("search typing to the last row: %.3f ms on 1 000 rows, %.3f ms on 100 000 rows\n", search1k / 1e6,
                search100k / 1e6);
    // The worse of the two saves against its own floor.
    std::printf("save_edits_ratio: %.3f\n", std::max(save / saveFloor, saveCut / saveCutFloor));
    std::printf("sort_ratio: %.3f\n", sorted / rawSorted);
    std::printf("search_ratio: %.3f\n", search100k / search1k);
    con.disconnect();
    return 0;
}
