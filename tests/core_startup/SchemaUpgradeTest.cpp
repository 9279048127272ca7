#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/startup/SchemaCheck.h"
#include "platform/data/Connection.h"
#include "platform/data/SqlText.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"
#include "support/TestDatabase.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <string>

namespace quarvo::core {
namespace {

using test::TempDatabase;

void run(const TempDatabase& db, const QStringList& statements)
{
    const auto connection = db.connect();
    for (const QString& sql : statements) {
        data::Transaction t(*connection);
        data::execute(t, sql);
        t.commit();
    }
}

// The upgrade script on a database file; its output on failure.
QString upgrade(const QString& path)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {test::sourceDir() + QStringLiteral("/scripts/upgrade-db"), path});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("upgrade-db failed: ") + QString::fromLocal8Bit(p.readAll());
    return QString();
}

// What the upgrade is to bring about, read from the system tables: the indexes and constraints
// with their definitions, the views' columns in order, the procedures', triggers' and functions'
// sources and every privilege.
QStringList schemaOf(const TempDatabase& db)
{
    const auto connection = db.connect();
    data::Transaction t(*connection);
    QStringList rows;
    const QString queries[] = {
        QStringLiteral("SELECT 'index', I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, COALESCE(I.RDB$UNIQUE_FLAG, 0), "
                       "I.RDB$EXPRESSION_SOURCE, (SELECT LIST(TRIM(S.RDB$FIELD_NAME)) FROM RDB$INDEX_SEGMENTS S "
                       "WHERE S.RDB$INDEX_NAME = I.RDB$INDEX_NAME) FROM RDB$INDICES I"),
        QStringLiteral("SELECT 'constraint', RDB$CONSTRAINT_NAME, RDB$RELATION_NAME, RDB$CONSTRAINT_TYPE, "
                       "RDB$INDEX_NAME, '' FROM RDB$RELATION_CONSTRAINTS"),
        QStringLiteral("SELECT 'view column', F.RDB$RELATION_NAME, F.RDB$FIELD_NAME, F.RDB$FIELD_POSITION, '', '' "
                       "FROM RDB$RELATION_FIELDS F JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
                       "WHERE R.RDB$VIEW_BLR IS NOT NULL"),
        QStringLiteral("SELECT 'view', RDB$RELATION_NAME, RDB$VIEW_SOURCE, '', '', '' FROM RDB$RELATIONS "
                       "WHERE RDB$VIEW_BLR IS NOT NULL"),
        QStringLiteral("SELECT 'trigger', RDB$TRIGGER_NAME, RDB$TRIGGER_SOURCE, RDB$TRIGGER_TYPE, "
                       "RDB$TRIGGER_INACTIVE, '' FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
        QStringLiteral("SELECT 'procedure', RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE, '', '', '' FROM RDB$PROCEDURES"),
        QStringLiteral("SELECT 'function', RDB$FUNCTION_NAME, RDB$FUNCTION_SOURCE, '', '', '' FROM RDB$FUNCTIONS "
                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
        QStringLiteral("SELECT 'privilege', RDB$USER, RDB$PRIVILEGE, RDB$RELATION_NAME, "
                       "COALESCE(RDB$FIELD_NAME, ''), RDB$USER_TYPE FROM RDB$USER_PRIVILEGES "
                       "WHERE RDB$RELATION_NAME NOT STARTING 'RDB$'"),  // not the generated domains
    };
    for (const QString& sql : queries) {
        data::Statement s(t);
        s.prepare(sql);
        s.execute();
        while (s.fetch()) {
            QStringList fields;
            for (int i = 0; i < 6; ++i)
                fields << s.value(i).toString().trimmed();
            rows << fields.join(QLatin1Char('|'));
        }
    }
    rows.sort();
    return rows;
}

// The rows of one schema that the other lacks, for a readable failure.
std::string difference(const QStringList& actual, const QStringList& expected)
{
    QStringList lines;
    for (const QString& row : actual)
        if (!expected.contains(row))
            lines << QStringLiteral("+ ") + row;
    for (const QString& row : expected)
        if (!actual.contains(row))
            lines << QStringLiteral("- ") + row;
    return lines.join(QLatin1Char('\n')).toStdString();
}

// Each row takes away what databases made before have lacked, or what a site's own database may
// lack; the check names exactly that.
struct MissingCase {
    const char* what;
    QStringList damage;
    QStringList named;
};

TEST(SchemaCheckTest, NamesEachMissingObjectTheProgramNeeds)
{
    const MissingCase cases[] = {
        {"today's schema", {}, {}},
        {"report view columns added later",
         {QStringLiteral("CREATE OR ALTER VIEW PRODUCTION (JSPROG, BCOUNT) AS SELECT JSPROG, 0 FROM TBLJOBSCHEDULE")},
         {QStringLiteral("view PRODUCTION, column JSNO"), QStringLiteral("view PRODUCTION, column WOPROJIND")}},
        {"a view and the view over it",
         {QStringLiteral("DROP VIEW SLABPROCSUMMARY"), QStringLiteral("DROP VIEW SLABPROCESSING")},
         {QStringLiteral("view SLABPROCESSING"), QStringLiteral("view SLABPROCSUMMARY"),
          QStringLiteral("view SLABPROCESSING, column SMALLSLABNO")}},
        {"a table and the procedure",
         {QStringLiteral("DROP TRIGGER USERAUDIT_PASSWORD_CHANGE"), QStringLiteral("DROP TABLE USERAUDIT"),
          QStringLiteral("DROP PROCEDURE SELECTTRANSACTIONS")},
         {QStringLiteral("table USERAUDIT"), QStringLiteral("procedure SELECTTRANSACTIONS")}},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDatabase db;
        run(db, c.damage);
        const auto connection = db.connect();
        EXPECT_EQ(startup::missingSchemaObjects(*connection), c.named);

        // At start-up the same names reach the user in one warning.
        ui::ScriptedAsker asker;
        startup::warnOfMissingSchemaObjects(*connection);
        if (c.named.isEmpty()) {
            EXPECT_TRUE(asker.shown().isEmpty());
        } else {
            ASSERT_EQ(asker.shown().size(), 1);
            EXPECT_EQ(asker.shown().first().type, ui::BoxType::Warning);
            for (const QString& name : c.named)
                EXPECT_TRUE(asker.shown().first().text.contains(name)) << name.toStdString();
        }
    }
}

TEST(SchemaCheckTest, NothingIsShownWithoutAConnection)
{
    data::Connection closed;
    ui::ScriptedAsker asker;
    startup::warnOfMissingSchemaObjects(closed);
    EXPECT_TRUE(asker.shown().isEmpty());
}

// A database lacking what earlier schemas lacked (the period indexes, the report views' added
// columns, a unique constraint, a trigger's grant) and what a site's own database may lack (a view,
// an index, a trigger body of its own) comes out of the upgrade as a new database is, and a
// second run changes nothing.
TEST(SchemaUpgradeTest, AnOlderDatabaseEndsAsANewOneAndTheProgramsStatementsPrepare)
{
    const TempDatabase fresh(true);
    const QStringList today = schemaOf(fresh);

    TempDatabase db(true);
    run(db, {
                QStringLiteral("DROP INDEX IX_TBLTRANSBLOCK_MKEY"),
                QStringLiteral("DROP INDEX IX_TBLJSITEM_MKEY"),
                QStringLiteral("DROP INDEX IX_TBLTRANSBLOCK_TYPEDATE"),
                QStringLiteral("DROP INDEX IX_TBLBLOCK_RFID"),
                QStringLiteral("ALTER TABLE TBLADDPSTONE DROP CONSTRAINT UQ_TBLADDPSTONE_RFID"),
                QStringLiteral("DROP VIEW SLABPROCSUMMARY"),
                QStringLiteral("CREATE OR ALTER VIEW SLABPROCESSING (SLABNO) AS SELECT SLABNO FROM TBLSLAB"),
                QStringLiteral("CREATE OR ALTER VIEW PRODUCTION (JSPROG) AS SELECT JSPROG FROM TBLJOBSCHEDULE"),
                QStringLiteral("CREATE OR ALTER TRIGGER TBLAREA_BIU FOR TBLAREA ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS "
                               "BEGIN END"),
                QStringLiteral("REVOKE USAGE ON EXCEPTION E_USERAUDIT_OTHER_USER FROM TRIGGER USERAUDIT_BIU"),
            });
    ASSERT_NE(schemaOf(db), today);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(upgrade(db.path()), QString());
        const QStringList upgraded = schemaOf(db);
        EXPECT_TRUE(upgraded == today) << difference(upgraded, today);
    }

    // The data module's statements prepare and its lists open on the upgraded data, and the
    // start-up check finds nothing missing.
    TdmLocalStore dm;
    dm.IB_Connection1.setParam(QStringLiteral("PATH"), db.path());
    dm.IB_Connection1.setParam(QStringLiteral("USER NAME"), QStringLiteral("SYSDBA"));
    dm.IB_Connection1.connect();
    EXPECT_EQ(startup::missingSchemaObjects(dm.IB_Connection1), QStringList());
    for (data::LiveQuery* q : dm.allQueries()) {
        EXPECT_NO_THROW(q->open()) << q->name().toStdString();
        for (const QString& sql : {q->editSql(), q->insertSql(), q->deleteSql()}) {
            if (sql.isEmpty())
                continue;
            data::Statement statement(dm.IB_Transaction1);
            EXPECT_NO_THROW(statement.prepare(data::toPositional(sql).sql)) << sql.toStdString();
        }
        q->close();
    }
    data::Transaction t(dm.IB_Connection1);
    EXPECT_GT(data::selectValue(t, QStringLiteral("SELECT COUNT(*) FROM PRODUCTION WHERE JSNO IS NOT NULL")).toInt(), 0);
}

// A failing statement leaves the database as it was: the upgrade runs in one transaction.
TEST(SchemaUpgradeTest, AFailedUpgradeChangesNothing)
{
    TempDatabase db(true);
    run(db, {
                QStringLiteral("DROP INDEX IX_TBLTRANSBLOCK_MKEY"),
                QStringLiteral("CREATE OR ALTER VIEW PRODUCTION (JSPROG) AS SELECT JSPROG FROM TBLJOBSCHEDULE"),
                // Two products with one code: the unique index the upgrade makes cannot be built.
                QStringLiteral("DROP INDEX UQ_TBLPRODUCTS_SHORTID"),
                QStringLiteral("INSERT INTO TBLPRODUCTS (SHORTID) VALUES ('DUP')"),
                QStringLiteral("INSERT INTO TBLPRODUCTS (SHORTID) VALUES ('dup')"),
            });
    const QStringList before = schemaOf(db);
    EXPECT_NE(upgrade(db.path()), QString());
    const QStringList after = schemaOf(db);
    EXPECT_TRUE(after == before) << difference(after, before);
}

}  // namespace
}  // namespace quarvo::core
