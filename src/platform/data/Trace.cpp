/*
 * Times data-layer steps and reports them to one process-wide listener. A TraceScope records the
 * kind, SQL, parameters and start time only while a listener is installed and only on the
 * application's main thread. Its destructor adds the elapsed time and whether an exception ended
 * the step, then calls the listener. traceText turns an entry into the lines a monitor shows.
 */
#include "platform/data/Trace.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <QTime>

#include <atomic>

namespace quarvo::data {

namespace {
TraceListener& listener()
{
    static TraceListener current;
    return current;
}
// Mirrors whether the listener is non-empty, so every TraceScope can test it cheaply without
// touching the std::function.
std::atomic<bool> listening{false};

// Formats one parameter for the trace: NULL for null, strings quoted with inner quotes doubled
// (O'Brien becomes 'O''Brien'), byte arrays only by their size.
QString valueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::QString:
        return QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    case QMetaType::QByteArray:
        return QStringLiteral("<%1 bytes>").arg(value.toByteArray().size());
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return value.toString();
    }
}
}  // namespace

void setTraceListener(TraceListener replacement)
{
    // An empty function turns tracing off, and later scopes then do nothing.
    listening = bool(replacement);
    listener() = std::move(replacement);
}

bool tracing() { return listening; }

struct TraceScope::Active {
    TraceEntry entry;
    QElapsedTimer clock;
    int exceptions = 0;
};

TraceScope::TraceScope(TraceKind kind, const QString* sql, const QVariantList* params)
{
    // The listener is a window: steps taken on another thread (a report's background fetch) are
    // not told, so that it is only ever called on the thread that owns it.
    if (!listening || (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread()))
        return;
    active_ = new Active;
    active_->entry.kind = kind;
    if (sql)
        active_->entry.sql = *sql;
    if (params)
        active_->entry.params = *params;
    // Counting the exceptions already in flight lets the destructor tell a step ended by a throw
    // from one that ended normally, even when the scope itself was made during unwinding.
    active_->exceptions = std::uncaught_exceptions();
    active_->clock.start();
}

TraceScope::~TraceScope()
{
    if (!active_)
        return;
    // Nanoseconds are truncated to whole microseconds.
    active_->entry.microseconds = active_->clock.nsecsElapsed() / 1000;
    active_->entry.failed = std::uncaught_exceptions() > active_->exceptions;
    // A listener removed meanwhile hears nothing; one that throws must not break the step.
    if (listening) {
        try {
            // The listener gets the entry before it is deleted and must not keep a reference to
            // it.
            listener()(active_->entry);
        } catch (...) {
        }
    }
    delete active_;
}

QString traceText(const TraceEntry& entry)
{
    // Indexed by the TraceKind value, so this order must stay that of the enum.
    static const char* const names[] = {"PREPARE", "EXECUTE", "START TRANSACTION", "COMMIT", "ROLLBACK"};
    // For 1250 microseconds and a failed execute this gives "hh:mm:ss.zzz EXECUTE (1.250 ms)
    // FAILED", the clock time being when the text is formatted, not when the step ran.
    QString text = QStringLiteral("%1 %2 (%3 ms)%4")
                       .arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")),
                            QString::fromLatin1(names[int(entry.kind)]))
                       .arg(double(entry.microseconds) / 1000.0, 0, 'f', 3)
                       .arg(entry.failed ? QStringLiteral(" FAILED") : QString());
    if (!entry.sql.isEmpty())
        text += QStringLiteral("\n  ") + entry.sql.trimmed().replace(QLatin1Char('\n'), QStringLiteral("\n  "));
    if (!entry.params.isEmpty()) {
        QStringList values;
        for (int i = 0; i < entry.params.size(); ++i)
            values.append(QStringLiteral("%1 = %2").arg(i + 1).arg(valueText(entry.params.at(i))));
        text += QStringLiteral("\n  params: ") + values.join(QStringLiteral(", "));
    }
    return text;
}

}  // namespace quarvo::data
