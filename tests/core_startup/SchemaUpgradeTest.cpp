#include "UpgradeSupport.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/startup/SchemaCheck.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/SqlText.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace quarvo::core {
namespace {

using test::TempDatabase;
using namespace upgrade_test;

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
    // A site's own database: no version recorded, and nothing of the numbered steps after the
    // first.
    QStringList damage{QStringLiteral("DROP VIEW SCHEMAVERSION")};
    for (const QString& index : indexesOfStepsAfter(1))
        damage << QStringLiteral("DROP INDEX ") + index;
    run(db, damage);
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
                QStringLiteral("DROP VIEW SCHEMAVERSION"),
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
    EXPECT_EQ(recordedVersion(db.path()), -1);
}

// A database of an earlier version that already gives a number twice within its master is not
// upgraded: the upgrade names each repeated number with the keys of its rows and the option that
// renumbers them, and changes nothing. Once the rows are renumbered by hand the upgrade goes
// through, and a repeat is then refused.
TEST(SchemaUpgradeTest, RepeatedNumbersStopTheUpgradeNamingThem)
{
    TempDatabase db(true);
    makeVersion(db, 2);
    // Block 0121's log lines 1, 2, 3 and schedule JS-101's items 1, 2: the third line and the
    // second item are given number 1 again.
    run(db, {QStringLiteral("UPDATE TBLGSLIST SET GSNO = 1 WHERE GSREQIND = 3"),
             QStringLiteral("UPDATE TBLJSITEM SET ITEMNO = 1 WHERE JSITEMIND = 2")});
    const QStringList before = schemaOf(db);

    const QString refused = upgrade(db.path());
    EXPECT_TRUE(refused.contains(QStringLiteral("Nothing was changed"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("upgrade with --renumber"))) << refused.toStdString();
    for (const char* named : {R"(block 0121: saw-log line number 1 \(TBLGSLIST.GSREQIND (1, 3|3, 1)\))",
                              R"(schedule JS-101: item number 1 \(TBLJSITEM.JSITEMIND (1, 2|2, 1)\))"})
        EXPECT_TRUE(refused.contains(QRegularExpression(QString::fromLatin1(named))))
            << named << " in " << refused.toStdString();
    const QStringList after = schemaOf(db);
    EXPECT_TRUE(after == before) << difference(after, before);
    EXPECT_EQ(recordedVersion(db.path()), 2);

    run(db, {QStringLiteral("UPDATE TBLGSLIST SET GSNO = 3 WHERE GSREQIND = 3"),
             QStringLiteral("UPDATE TBLJSITEM SET ITEMNO = 2 WHERE JSITEMIND = 2")});
    ASSERT_EQ(upgrade(db.path()), QString());
    EXPECT_EQ(recordedVersion(db.path()), startup::requiredSchemaVersion());
    EXPECT_THROW(run(db, {QStringLiteral("UPDATE TBLGSLIST SET GSNO = 1 WHERE GSREQIND = 3")}), data::DbError);
}

// A database made by the previous release's create-db, with a row of its own, comes out of the
// upgrade with the schema a new database has, isql's extract line for line, and with its rows;
// a second run changes nothing. Before the upgrade, start-up names it as older with the command
// that upgrades it; after, it says nothing.
TEST(SchemaUpgradeTest, ADatabaseOfThePreviousReleaseEndsAsANewOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    // The previous release's db/ and create-db, from the project's history.
    const Ran archive = runProgram(QStringLiteral("bash"),
                                   {QStringLiteral("-c"), QStringLiteral("git -C \"$0\" archive e7d9278 db scripts/create-db "
                                                                         "| tar -x -C \"$1\""),
                                    test::sourceDir(), dir.path()});
    ASSERT_EQ(archive.code, 0) << archive.output.toStdString();
    const QString old = dir.filePath(QStringLiteral("old.fdb"));
    const Ran made = runProgram(QStringLiteral("bash"), {dir.filePath(QStringLiteral("scripts/create-db")), old,
                                                         QStringLiteral("--demo")});
    ASSERT_EQ(made.code, 0) << made.output.toStdString();
    {
        const auto connection = connectTo(old);
        data::Transaction t(*connection);
        data::execute(t, QStringLiteral("INSERT INTO TBLPROJECT (PROJNO, PROJNAME) VALUES (?, ?)"),
                      {QStringLiteral("P2699"), QStringLiteral("Old-release project")});
        t.commit();

        ui::ScriptedAsker asker;
        startup::warnOfMissingSchemaObjects(*connection);
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown().first().caption, QStringLiteral("Database Out of Date"));
        EXPECT_TRUE(asker.shown().first().text.contains(QStringLiteral("scripts/upgrade-db ") + old))
            << asker.shown().first().text.toStdString();
    }
    ASSERT_EQ(recordedVersion(old), -1);

    const TempDatabase fresh(true);
    const QStringList today = extracted(fresh.path());
    ASSERT_GT(today.size(), 1000);
    ASSERT_NE(extracted(old), today);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(upgrade(old), QString());
        const QStringList upgraded = extracted(old);
        EXPECT_TRUE(upgraded == today) << difference(upgraded, today);
        EXPECT_EQ(recordedVersion(old), startup::requiredSchemaVersion());
    }

    const auto connection = connectTo(old);
    data::Transaction t(*connection);
    EXPECT_EQ(data::selectValue(t, QStringLiteral("SELECT PROJNAME FROM TBLPROJECT WHERE PROJNO = 'P2699'")).toString(),
              QStringLiteral("Old-release project"));
    EXPECT_GT(data::selectValue(t, QStringLiteral("SELECT COUNT(*) FROM TBLBLOCK")).toInt(), 0);
    t.commit();
    ui::ScriptedAsker asker;
    startup::warnOfMissingSchemaObjects(*connection);
    EXPECT_TRUE(asker.shown().isEmpty());
}

// A copy of the upgrade script and db/ whose steps a test adds to.
class StepsTree {
public:
    StepsTree()
    {
        const QString src = test::sourceDir();
        const Ran r = runProgram(QStringLiteral("bash"),
                                 {QStringLiteral("-c"), QStringLiteral("mkdir -p \"$1/scripts\" && cp \"$0/scripts/upgrade-db\" "
                                                                       "\"$0/scripts/schema-steps\" \"$1/scripts/\" && "
                                                                       "cp -r \"$0/db\" \"$1/db\""),
                                  src, dir.path()});
        EXPECT_EQ(r.code, 0) << r.output.toStdString();
    }
    QString root() const { return dir.path(); }
    void add(const QString& name, const QString& sql) const
    {
        QFile f(dir.filePath(QStringLiteral("db/upgrade/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sql.toLatin1());
    }

private:
    QTemporaryDir dir;
};

// What the fixture steps below make, read back: "-" for what is missing.
QString stepObjects(const QString& path)
{
    const auto connection = connectTo(path);
    data::Transaction t(*connection);
    QStringList found;
    for (const char* sql : {"SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$FIELD_NAME = 'D_MONEY'",
                            "SELECT CAST(RDB$DEFAULT_SOURCE AS VARCHAR(100)) FROM RDB$RELATION_FIELDS "
                            "WHERE RDB$RELATION_NAME = 'T_NEW' AND RDB$FIELD_NAME = 'A'",
                            "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'V_AFTER'"})
        found << data::selectValue(t, QString::fromLatin1(sql)).toString();
    return found.join(QLatin1Char('|'));
}

// Steps after the database's version run as they stand, in order, in one transaction, and the
// new version is recorded with them: statements of any kind (a domain, a literal holding "--")
// are applied, and a second run changes nothing. A failing step, or steps not numbered one after
// the other, leave the database as it was.
TEST(SchemaUpgradeTest, StepsAfterTheRecordedVersionRunInOrderInOneTransaction)
{
    const int today = startup::requiredSchemaVersion();
    const auto step = [today](int after, const char* name) {
        return QStringLiteral("%1-%2.sql").arg(today + after, 3, 10, QLatin1Char('0')).arg(QLatin1String(name));
    };
    const QString domain = QStringLiteral("CREATE DOMAIN D_MONEY AS NUMERIC(15,2);\n");
    const QString literal =
        QStringLiteral("-- a table whose default holds what looks like a comment\n"
                       "CREATE TABLE T_NEW (A VARCHAR(10) DEFAULT '--none--', B D_MONEY);\nCREATE VIEW V_AFTER AS "
                       "SELECT A FROM T_NEW;\n");
    const struct {
        const char* what;
        QList<QPair<QString, QString>> steps;
        bool applies;
        const char* named;  // in the refusal
    } cases[] = {
        {"two steps", {{step(1, "domain"), domain}, {step(2, "table-and-view"), literal}}, true, ""},
        {"the second step fails",
         {{step(1, "domain"), domain}, {step(2, "table-and-view"), literal + QStringLiteral("CREATE VIEW V_BAD AS SELECT NOTHERE FROM T_NEW;\n")}},
         false, "NOTHERE"},
        {"a number used twice", {{step(1, "domain"), domain}, {step(1, "table-and-view"), literal}}, false, "table-and-view"},
        {"a number left out", {{step(1, "domain"), domain}, {step(3, "table-and-view"), literal}}, false, "table-and-view"},
        {"a step without a number", {{step(1, "domain"), domain}, {QStringLiteral("table-and-view.sql"), literal}}, false,
         "table-and-view"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StepsTree tree;
        for (const auto& [name, sql] : c.steps)
            tree.add(name, sql);
        TempDatabase db(true);
        ASSERT_EQ(recordedVersion(db.path()), today);
        const QStringList before = schemaOf(db);
        const QString result = upgrade(db.path(), tree.root());
        if (c.applies) {
            ASSERT_EQ(result, QString());
            EXPECT_EQ(stepObjects(db.path()), QStringLiteral("1|DEFAULT '--none--'|1"));
            EXPECT_EQ(recordedVersion(db.path()), today + 2);
            const QStringList once = schemaOf(db);
            EXPECT_EQ(upgrade(db.path(), tree.root()), QString());
            EXPECT_TRUE(schemaOf(db) == once) << difference(schemaOf(db), once);
        } else {
            EXPECT_TRUE(result.contains(QLatin1String(c.named))) << result.toStdString();
            EXPECT_EQ(stepObjects(db.path()), QStringLiteral("0||0"));
            EXPECT_EQ(recordedVersion(db.path()), today);
            EXPECT_TRUE(schemaOf(db) == before) << difference(schemaOf(db), before);
        }
    }
}

}  // namespace
}  // namespace quarvo::core
