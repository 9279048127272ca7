#pragma once

#include <QString>
#include <QStringList>

namespace quarvo::data {
class Connection;
}

namespace quarvo::core::startup {

// The schema version this program is built for: the number of the last numbered upgrade step
// of db/upgrade/ (counted when the program is configured).
int requiredSchemaVersion();

// What start-up reads of a database's schema.
struct SchemaState {
    int version = 0;      // its schema version; 0: made before versions were recorded
    QStringList missing;  // the objects of missingSchemaObjects() it lacks
};

// Reads the schema version and the objects below in one read-only transaction of its own.
SchemaState readSchemaState(data::Connection& connection);

// The database objects the program reads and writes that an older database may lack, each
// named as the box names it ("view PRODUCTION, column JSNO"), in the order they are listed.
// Reads the server's system tables in a read-only transaction of its own.
QStringList missingSchemaObjects(data::Connection& connection);

// The warning shown at start-up when objects are missing from a database of the current version.
QString missingSchemaText(const QStringList& missing);

// The warning shown at start-up on a database of an older schema version: the two versions,
// what it lacks (when the list above finds anything) and the command that upgrades it.
QString olderSchemaText(int version, int required, const QString& database, const QStringList& missing);

// The database as the upgrade script takes it: host:path on a server, the path of a file.
QString upgradeTarget(const data::Connection& connection);

// On a connected database of an older schema version, or with missing objects, shows the
// warning once; start-up then goes on (what does not read the missing objects works). A
// failure of the check itself is not shown.
void warnOfMissingSchemaObjects(data::Connection& connection);

}  // namespace quarvo::core::startup
