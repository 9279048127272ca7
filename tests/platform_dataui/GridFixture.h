/*
 * Builds the database the grid tests share. makeRows creates GT and its lookup table GK, fills
 * them, and sets up a LiveQuery with key, order and edit statements, wrapped in a DataSource that
 * widgets bind to. makeRows must run before any member other than db is used, and stored reads
 * back what the query's transaction sees once edits are posted.
 */
#pragma once

#include "support/TestDatabase.h"

#include "platform/data/Connection.h"
#include "platform/data/DataSource.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

#include <memory>

namespace quarvo::test {

// A table of `rows` numbered rows (ID 1..rows) in a fresh database, made on the server side by
// one EXECUTE BLOCK, and a live query over it bound to a data source.
class GridFixture : public ::testing::Test {
protected:
    void makeRows(int rows)
    {
        con = db.connect();
        con->executeImmediate(QStringLiteral(
            "CREATE TABLE GT (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), FLAG SMALLINT, "
            "AMOUNT NUMERIC(12,3), DDAY DATE, LINKTOK INTEGER, PIC BLOB SUB_TYPE 0, STAMP TIMESTAMP)"));
        con->executeImmediate(QStringLiteral("CREATE TABLE GK (KID INTEGER NOT NULL PRIMARY KEY, KNAME VARCHAR(20))"));
        data::Transaction t(*con);
        data::execute(t, QStringLiteral(
            "EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 1; BEGIN "
            "WHILE (I <= N) DO BEGIN "
            "INSERT INTO GT (ID, NAME, FLAG, AMOUNT, DDAY, LINKTOK, STAMP) VALUES (:I, 'row ' || :I, 0, :I * 1.5, "
            "DATE '2026-01-01' + MOD(:I, 300), MOD(:I, 3) + 1, TIMESTAMP '2026-01-01 13:45:00' + :I); "
            "I = I + 1; END END"), {rows});
        for (int k = 1; k <= 3; ++k)
            data::execute(t, QStringLiteral("INSERT INTO GK VALUES (?, ?)"), {k, QStringLiteral("kind %1").arg(k)});
        // The fill is committed on its own transaction, so the rows are committed before tra and
        // the query begin.
        t.commit();
        tra = std::make_unique<data::Transaction>(*con);
        query = std::make_unique<data::LiveQuery>(*tra);
        query->setSql(QStringLiteral("SELECT ID, NAME, FLAG, AMOUNT, DDAY, LINKTOK, PIC FROM GT"));
        query->setKeyColumns({QStringLiteral("ID")});
        query->setDefaultOrder(QStringLiteral("ID"));
        // The edit and delete statements find the row by :OLD_ID, the key as it was read. The
        // insert statement leaves out PIC and STAMP, and the select leaves out STAMP.
        query->setEditSql(QStringLiteral("UPDATE GT SET NAME = :NAME, FLAG = :FLAG, AMOUNT = :AMOUNT, DDAY = :DDAY, "
                                         "LINKTOK = :LINKTOK, PIC = :PIC WHERE ID = :OLD_ID"));
        query->setInsertSql(QStringLiteral("INSERT INTO GT (ID, NAME, FLAG, AMOUNT, DDAY, LINKTOK) "
                                           "VALUES (:ID, :NAME, :FLAG, :AMOUNT, :DDAY, :LINKTOK)"));
        query->setDeleteSql(QStringLiteral("DELETE FROM GT WHERE ID = :OLD_ID"));
        source = std::make_unique<data::DataSource>(QStringLiteral("dsGT"), query.get());
    }

    // A stored value of the row with this ID, as the query's transaction sees it.
    QVariant stored(const QString& column, int id)
    {
        // The column name is spliced into the SQL text, while the ID is passed as a parameter.
        return data::selectValue(*tra, QStringLiteral("SELECT %1 FROM GT WHERE ID = ?").arg(column), {id});
    }

    // Members are destroyed in reverse order, so source goes before query, query before tra, and
    // the database last.
    TempDatabase db;
    std::unique_ptr<data::Connection> con;
    std::unique_ptr<data::Transaction> tra;
    std::unique_ptr<data::LiveQuery> query;
    std::unique_ptr<data::DataSource> source;
};

}  // namespace quarvo::test
