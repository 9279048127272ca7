// Scanner audit on a large database: the lookup export of every block in stock, and the import
// of an audit file that scans every one of them. Run through scripts/bench-audit, which makes the
// database (QUARVO_BENCH_DB) and prints the rows per second of each. Ends with the line
// audit_import_ratio: the import's time against its floor, the same block updates as one
// prepared statement run for each scan through the client interface alone.
#include "AuditFloor.h"

#include "platform/data/Connection.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"
#include "workspace/audit/AuditExport.h"
#include "workspace/audit/AuditImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include <benchmark/benchmark.h>

namespace {

using namespace quarvo;

std::unique_ptr<data::Connection> connectBenchDatabase()
{
    auto connection = std::make_unique<data::Connection>();
    connection->setParam(QStringLiteral("PATH"), qEnvironmentVariable("QUARVO_BENCH_DB"));
    connection->setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    connection->connect();
    return connection;
}

double importSeconds = 0;
bench::AuditFloor updateFloor;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

int lineCount(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return int(file.readAll().count('\n'));
}

void BM_ExportLookups(benchmark::State& state)
{
    auto connection = connectBenchDatabase();
    for (auto _ : state)
        workspace::audit::exportAuditLookups(*connection, folder().path());
    const int rows = lineCount(QDir(folder().path()).filePath(QStringLiteral("blocklu.txt")));
    state.counters["blocks"] = rows;
    state.counters["rows_per_second"] = benchmark::Counter(rows * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ImportAudit(benchmark::State& state)
{
    // One scan per block of the database, every other one found in another row.
    auto main = connectBenchDatabase();
    const QString auditPath = QDir(folder().path()).filePath(QStringLiteral("bench-audit.txt"));
    int rows = 0;
    {
        data::Transaction read(*main, data::Isolation::ReadCommitted, true);
        data::Statement blocks(read);
        blocks.prepare(QStringLiteral(
            "SELECT B.RFID, B.BLOCKNO, W.WAREHOUSE, A.LINKTOWAREHOUSE, A.SMALLAREAIND, B.LOCROW, B.LOCPOS, B.LOCHT, "
            "B.\"LENGTH\", B.WIDTH, B.HEIGHT, S.STOCKCODENO FROM TBLBLOCK B JOIN TBLAREA A ON A.AREAIND = B.LINKTOAREA "
            "JOIN TBLWAREHOUSE W ON W.WAREHOUSEIND = A.LINKTOWAREHOUSE "
            "LEFT JOIN TBLSTOCKCODE S ON S.STOCKCODEIND = B.LINKTOSTOCKCODE WHERE B.RFID IS NOT NULL"));
        blocks.execute();
        QFile audit(auditPath);
        audit.open(QIODevice::WriteOnly);
        while (blocks.fetch()) {
            QStringList fields;
            for (int c = 0; c < 12; ++c)
                fields << workspace::audit::lookupFieldText(blocks.value(c));
            if (rows % 2 == 0)
                fields[5] = QString::number(rows % 7 + 1);
            audit.write(fields.join(QLatin1Char(',')).toLatin1() + ",x,33\xb0" "52.5',151\xb0" "12.3',2026/12/01 10:00:00\r\n");
            ++rows;
        }
        read.commit();
    }

    data::Transaction mainTransaction(*main);
    data::Connection auditConnection;
    ui::ScriptedAsker asker;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        workspace::audit::configureAuditConnection(auditConnection, *main);
        workspace::audit::AuditImportEnv env{auditConnection, mainTransaction, {}};
        const auto result = workspace::audit::ImportAuditFile(auditPath, env);
        if (result.outcome != workspace::audit::ImportOutcome::Completed)
            state.SkipWithError("the import did not complete");
        importSeconds = timer.nsecsElapsed() / 1e9;
    }
    // After the import, on the same rows: the floor writes the values the import has written.
    updateFloor = bench::auditUpdateFloor(*main, auditPath);
    state.counters["scans"] = rows;
    state.counters["rows_per_second"] = benchmark::Counter(rows * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ExportLookups)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportAudit)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (updateFloor.seconds > 0) {
        std::printf("audit import: %.2f s; the same updates, one prepared statement through the client interface: "
                    "%lld scans, %.2f s (%.0f scans/s)\n",
                    importSeconds, updateFloor.scans, updateFloor.seconds, updateFloor.scans / updateFloor.seconds);
        std::printf("audit_import_ratio: %.2f\n", importSeconds / updateFloor.seconds);
    }
    return 0;
}
