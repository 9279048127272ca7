#pragma once

#include "platform/data/Connection.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace quarvo::test {

// A fresh database built from db/ in a temporary folder, opened with the embedded engine and
// removed when the object goes. The schema is built once per test process and copied for each
// database, so a new database costs a file copy.
class TempDatabase {
public:
    // demo: the database also holds the demo rows.
    explicit TempDatabase(bool demo = false);
    ~TempDatabase();

    QString path() const { return path_; }

    // A new connection to this database as the given user and role (embedded: no password).
    std::unique_ptr<data::Connection> connect(const QString& user = QStringLiteral("SYSDBA"),
                                              const QString& role = QString()) const;

private:
    QTemporaryDir dir_;
    QString path_;
};

// A fresh database on the local Firebird server named by QUARVO_TEST_SERVER (for example
// "localhost"), with the SYSDBA password from QUARVO_TEST_PASSWORD (default "masterkey").
// Tests that need it call ServerDatabase::required() first: it skips the test when the
// environment names no server, and fails it when the server named does not answer.
class ServerDatabase {
public:
    explicit ServerDatabase(bool demo = false);
    ~ServerDatabase();

    // Whether the environment names a test server.
    static bool configured();
    static QString server();
    static QString sysdbaPassword();

    // "server:path" of this database.
    QString databaseString() const;
    QString path() const { return path_; }

    std::unique_ptr<data::Connection> connect(const QString& user = QStringLiteral("SYSDBA"),
                                              const QString& password = QString(),
                                              const QString& role = QString()) const;

private:
    QString dir_;
    QString path_;
};

// Creates the table `table` (ID INTEGER primary key, NAME VARCHAR(20)) with `count` rows whose
// names are "row 1", "row 2", ...: rows for a report to walk.
void addNamedRows(data::Connection& connection, const QString& table, int count);

// Where the source tree is (for db/ and scripts/).
QString sourceDir();

// The path of a schema template built once per process (demo rows or not).
QString templateDatabase(bool demo);

}  // namespace quarvo::test

// Skips the current test when no server is configured; fails it when the configured server
// does not answer.
#define QUARVO_REQUIRE_SERVER()                                                                 \
    do {                                                                                         \
        if (!quarvo::test::ServerDatabase::configured())                                         \
            GTEST_SKIP() << "QUARVO_TEST_SERVER is not set";                                     \
    } while (0)
