#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quarvo::data { class Connection; }

namespace quarvo::core {

// The user indices the rebuild works on: not the system's, not those of CHANGES, and not those
// that carry a primary, unique or foreign key (the engine refuses to switch those off).
extern const QString kCountIndexesSql;
extern const QString kIndexesSql;

// What the rebuild reports while it runs.
struct RebuildReport {
    std::function<void(const QString&)> status;
    std::function<void(int)> progress;     // 0 to 100
    std::function<void(const QString&)> statement;  // each statement just before it runs
};

// Switches every user index off, then on again with fresh statistics, each statement committed
// on its own. Returns the final status text "Re-indexing: h hrs, m mins, s secs". A failing
// statement stops the rebuild there and throws; the other indices keep their state.
QString rebuildIndexes(data::Connection& con, const RebuildReport& report = {});

// Whether the connection's login may switch the indexes off and on: the first index is switched
// off in a transaction that is then undone. True when there is no index.
bool mayRebuildIndexes(data::Connection& con);

// The elapsed-time text of the rebuild.
QString reindexingText(qint64 milliseconds);

// The server information page.
struct ServerInfo {
    QString version;
    int connectionCount = 0;    // other attachments to the database
    qint64 currentMemory = 0;   // bytes
    qint64 maxMemory = 0;
};
ServerInfo readServerInfo(data::Connection& con);
// Bytes / 1000 with thousands separators and no decimals, then " Kb".
QString memoryText(qint64 bytes);

}  // namespace quarvo::core
