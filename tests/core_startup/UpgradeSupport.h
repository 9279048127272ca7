#pragma once

#include "platform/data/Connection.h"
#include "support/TestDatabase.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

// What the upgrade tests share: running scripts and statements on a database, and reading back
// its schema and version.
namespace quarvo::core::upgrade_test {

// Runs each statement in a transaction of its own.
void run(const test::TempDatabase& db, const QStringList& statements);

// Runs a program; its exit code (-1 when it did not end normally) and its output.
struct Ran {
    int code = -1;
    QString output;
};
Ran runProgram(const QString& program, const QStringList& arguments, const QString& workingDir = QString());

// The upgrade script of a checkout (by default this one) on a database file; its output on failure.
QString upgrade(const QString& path, const QString& root = test::sourceDir());
// The upgrade script of this checkout with the options given: its exit code and output.
Ran upgradeWith(const QString& path, const QStringList& options);

// A connection as SYSDBA to a database file.
std::unique_ptr<data::Connection> connectTo(const QString& path);

// The schema version a database records, -1 when it records none.
int recordedVersion(const QString& path);

// The whole schema as isql extracts it, line by line, without the line that names the file.
QStringList extracted(const QString& path);

// What the upgrade is to bring about, read from the system tables: the indexes and constraints
// with their definitions, the views' columns in order, the procedures', triggers' and functions'
// sources and every privilege.
QStringList schemaOf(const test::TempDatabase& db);

// The rows of one schema that the other lacks, for a readable failure.
std::string difference(const QStringList& actual, const QStringList& expected);

// The indexes the numbered steps after step `version` make (a database of that version has none
// of them).
QStringList indexesOfStepsAfter(int version);

// Makes a new database one of schema version `version`: it records that version and lacks the
// indexes of the steps after it.
void makeVersion(const test::TempDatabase& db, int version);

}  // namespace quarvo::core::upgrade_test
