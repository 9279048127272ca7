// Fetch speed and buffer size of the live query against the raw Firebird fetch loop.
// Usage: dataset_bench [DATABASE]  (default: a new database in a temporary folder, embedded).
// Ends with the lines fetch_ratio, first_screen_ratio and memory_ratio.

#include "platform/data/Connection.h"
#include "platform/data/Firebird.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <QCoreApplication>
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

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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

    std::printf("raw fetch of %d rows: %.1f ms; live query: %.1f ms\n", big, raw / 1e6, live / 1e6);
    std::printf("first 100 rows: %.3f ms on 1 000 rows, %.3f ms on 100 000 rows\n", small / 1e6, large / 1e6);
    std::printf("data %lld bytes, buffers %lld bytes\n", static_cast<long long>(dataBytes),
                static_cast<long long>(bufferBytes));
    std::printf("fetch_ratio: %.3f\n", live / raw);
    std::printf("first_screen_ratio: %.3f\n", large / small);
    std::printf("memory_ratio: %.3f\n", static_cast<double>(bufferBytes) / static_cast<double>(dataBytes));
    con.disconnect();
    return 0;
}
