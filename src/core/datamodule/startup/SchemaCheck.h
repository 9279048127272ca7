#pragma once

#include <QString>
#include <QStringList>

namespace quarvo::data {
class Connection;
}

namespace quarvo::core::startup {

// The database objects the program reads and writes that an older database may lack, each
// named as the box names it ("view PRODUCTION, column JSNO"), in the order they are listed.
// Reads the server's system tables in a read-only transaction of its own.
QStringList missingSchemaObjects(data::Connection& connection);

// The warning shown at start-up when objects are missing.
QString missingSchemaText(const QStringList& missing);

// On a connected database with missing objects, shows the warning once; start-up then goes on
// (what does not read the missing objects works). A failure of the check itself is not shown.
void warnOfMissingSchemaObjects(data::Connection& connection);

}  // namespace quarvo::core::startup
