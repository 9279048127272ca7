#pragma once

#include <QString>
#include <QVariantList>

#include <exception>
#include <functional>

namespace quarvo::data {

// What the layer tells a listener: statements prepared and executed, transactions started,
// committed and rolled back, with the time each took.
enum class TraceKind { Prepare, Execute, Start, Commit, Rollback };

struct TraceEntry {
    TraceKind kind;
    QString sql;          // the statement (Prepare, Execute)
    QVariantList params;  // the values it ran with (Execute)
    qint64 microseconds = 0;
    bool failed = false;  // the step ended with an error
};

// Installs the one listener (an empty function removes it). While none listens the layer
// copies, times and formats nothing.
using TraceListener = std::function<void(const TraceEntry&)>;
void setTraceListener(TraceListener listener);
bool tracing();

// Times one step and tells the listener when it ends, failed or not. Inactive (and nearly free)
// while no listener is installed.
class TraceScope {
public:
    TraceScope(TraceKind kind, const QString* sql = nullptr, const QVariantList* params = nullptr);
    ~TraceScope();
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    struct Active;
    Active* active_ = nullptr;
};

// The text a monitor shows for one entry.
QString traceText(const TraceEntry& entry);

}  // namespace quarvo::data
