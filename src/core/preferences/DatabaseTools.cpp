/*
 * Provides maintenance helpers for the database tools: an index rebuild, a permission probe for
 * it, and a read of server figures together with their display texts. The rebuild and the probe
 * share one user-index query, so both work on the same indices. The rebuild reads the index names
 * once in a read-only transaction and then runs each ALTER INDEX as its own immediate statement.
 * It reports progress only through the optional RebuildReport callbacks, and an empty callback is
 * skipped.
 */
#include "core/preferences/DatabaseTools.h"

#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <QElapsedTimer>
#include <QLocale>

#include <ibase.h>

#include <cmath>

namespace quarvo::core {

namespace {

// The last clause drops any index that a relation constraint names, matched by name against the
// outer rdb$indices row.
const QString kUserIndexCondition = QStringLiteral(
    "where rdb$index_name not like 'RDB$%'\n"
    "and rdb$relation_name<>'CHANGES'\n"
    "and coalesce(rdb$system_flag, 0) = 0\n"
    "and not exists (select 1 from rdb$relation_constraints c where c.rdb$index_name = rdb$indices.rdb$index_name)");

// An index name as a quoted identifier.
QString quoted(const QString& name)
{
    // Index names come back blank-padded, so they are trimmed before quoting. An inner double
    // quote is doubled, so A"B becomes "A""B".
    QString inner = name.trimmed();
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

}  // namespace

const QString kCountIndexesSql = QStringLiteral("select count(*) from rdb$indices ") + kUserIndexCondition;
const QString kIndexesSql =
    QStringLiteral("select rdb$index_name from rdb$indices ") + kUserIndexCondition + QStringLiteral("\norder by rdb$index_name");

QString reindexingText(qint64 ms)
{
    // Only whole seconds count, and the rest is truncated: 3,725,999 ms gives 3725 s, shown as 1
    // hrs, 2 mins, 5 secs.
    const qint64 secs = ms / 1000;
    return QStringLiteral("Re-indexing: %1 hrs, %2 mins, %3 secs").arg(secs / 3600).arg(secs / 60 % 60).arg(secs % 60);
}

QString rebuildIndexes(data::Connection& con, const RebuildReport& report)
{
    QElapsedTimer clock;
    clock.start();
    auto status = [&](const QString& t) { if (report.status) report.status(t); };
    auto progress = [&](int p) { if (report.progress) report.progress(p); };
    auto run = [&](const QString& sql) {
        if (report.statement)
            report.statement(sql);
        con.executeImmediate(sql);
    };

    con.connect();
    progress(0);
    QStringList names;
    int count = 0;
    {
        data::Transaction read(con, data::Isolation::ReadCommitted, /*readOnly=*/true);
        read.start();
        count = data::selectValue(read, kCountIndexesSql).toInt();
        data::Statement list(read);
        list.prepare(kIndexesSql);
        list.execute();
        while (list.fetch())
            names.append(list.value(0).toString().trimmed());
        read.commit();
    }
    // Gives the percentage of indices done against the counted total. With a count of 8, the third
    // index gives 38 (37.5 rounded away from zero). A count of 0 gives 100.
    const auto step = [&](qsizetype i) { return count > 0 ? int(std::lround(double(i) / count * 100)) : 100; };

    // Every index is switched off before any is switched on again. Activating an index makes the
    // engine build it anew, and set statistics then recomputes its selectivity.
    for (qsizetype i = 0; i < names.size(); ++i) {
        status(QStringLiteral("Deleting %1 old Indexes").arg(count));
        run(QStringLiteral("alter index %1 inactive").arg(quoted(names[i])));
        progress(step(i + 1));
    }
    progress(0);
    for (qsizetype i = 0; i < names.size(); ++i) {
        status(QStringLiteral("Creating %1 new Indexes").arg(count));
        run(QStringLiteral("alter index %1 active").arg(quoted(names[i])));
        run(QStringLiteral("set statistics index %1").arg(quoted(names[i])));
        progress(step(i + 1));
    }
    const QString done = reindexingText(clock.elapsed());
    status(done);
    return done;
}

bool mayRebuildIndexes(data::Connection& con)
{
    con.connect();
    // The probe's trial change is never kept: the transaction rolls back when it goes out of scope.
    data::Transaction probe(con);
    // Only the first name in index order is tried. An empty name means there is no user index, so
    // there is nothing to refuse.
    const QString first = data::selectValue(probe, kIndexesSql).toString().trimmed();
    if (first.isEmpty())
        return true;
    try {
        probe.execute(QStringLiteral("alter index %1 inactive").arg(quoted(first)));
        return true;
    } catch (const data::DbError& e) {
        if (e.hasCode(isc_no_priv))
            return false;
        throw;
    }
}

ServerInfo readServerInfo(data::Connection& con)
{
    ServerInfo info;
    data::Transaction read(con, data::Isolation::ReadCommitted, /*readOnly=*/true);
    read.start();
    info.version = QStringLiteral("Firebird ") +
                   data::selectValue(read, QStringLiteral("select rdb$get_context('SYSTEM', 'ENGINE_VERSION') from rdb$database"))
                       .toString();
    // System attachments are left out, and one is subtracted for this program's own attachment, so
    // a lone user reads 0.
    info.connectionCount =
        data::selectValue(read, QStringLiteral("select count(*) from mon$attachments where coalesce(mon$system_flag, 0) = 0"))
            .toInt() - 1;
    // Stat group 0 is the database-level row of the monitoring tables, so these figures cover the
    // whole database and not just this attachment.
    const QVariantList memory = data::selectRow(read, QStringLiteral(
        "select mon$memory_used, mon$max_memory_used from mon$memory_usage where mon$stat_group = 0"));
    info.currentMemory = memory.value(0).toLongLong();
    info.maxMemory = memory.value(1).toLongLong();
    read.commit();
    return info;
}

QString memoryText(qint64 bytes)
{
    // Converts to decimal kilobytes rounded to the nearest whole number: 1,536,499 bytes gives
    // 1536, shown with the locale's separators, for example 1,536 Kb.
    return QLocale().toString(std::llround(double(bytes) / 1000.0)) + QStringLiteral(" Kb");
}

}  // namespace quarvo::core
