#include "UpgradeSupport.h"

#include "core/datamodule/startup/SchemaCheck.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <QRegularExpression>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace quarvo::core {
namespace {

using test::TempDatabase;
using namespace upgrade_test;

// Rows of each numbered kind, none repeating a number or a name: block 0101 with slabs 0101/1
// and 0101/2 and a gang/wire log line 3 waiting; slab 0101/1 with billet 0101/1/1 and a
// bridge/wire log line 2 waiting; estimate ES-1, schedule JS-1 and product P1 with item (line) 1.
const QStringList kRows{
    QStringLiteral("INSERT INTO TBLBLOCK (BLOCKIND, BLOCKNO) VALUES (1, '0101')"),
    QStringLiteral("INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK) VALUES (11, '0101/1', 1, 1)"),
    QStringLiteral("INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK) VALUES (12, '0101/2', 2, 1)"),
    QStringLiteral("INSERT INTO TBLGSLIST (GSREQIND, GSNO, LINKTOBLOCK) VALUES (21, 3, 1)"),
    QStringLiteral("INSERT INTO TBLITEM (ITEMIND, ITEMNO, SMALLITEMNO, LINKTOSLAB) VALUES (31, '0101/1/1', 1, 11)"),
    QStringLiteral("INSERT INTO TBLBSLIST (BSREQIND, BSNO, LINKTOSLAB) VALUES (41, 2, 11)"),
    QStringLiteral("INSERT INTO TBLESTIMATE (JOBIND, JSNO) VALUES (1, 'ES-1')"),
    QStringLiteral("INSERT INTO TBLESTITEM (JSITEMIND, LINKTOJS, ITEMNO) VALUES (51, 1, 1)"),
    QStringLiteral("INSERT INTO TBLJOBSCHEDULE (JOBIND, JSNO) VALUES (1, 'JS-1')"),
    QStringLiteral("INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, ITEMNO) VALUES (61, 1, 1)"),
    QStringLiteral("INSERT INTO TBLPRODUCTS (PRODIND, SHORTID) VALUES (1, 'P1')"),
    QStringLiteral("INSERT INTO TBLPRODUCTITEMS (PRODITEMIND, LINKTOPRODUCT, SMALLPRODIND) VALUES (71, 1, 1)"),
};

// Each table's rows as "key:number[:name]", in key order.
QString rowsOf(const TempDatabase& db, const char* table, const char* key, const char* number, const char* name)
{
    const auto connection = db.connect();
    data::Transaction t(*connection);
    data::Statement s(t);
    s.prepare(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1")
                  .arg(QLatin1String(key), QLatin1String(number),
                       name ? QStringLiteral("TRIM(%1)").arg(QLatin1String(name)) : QStringLiteral("NULL"),
                       QLatin1String(table)));
    s.execute();
    QStringList rows;
    while (s.fetch())
        rows << QStringLiteral("%1:%2%3")
                    .arg(s.value(0).toString(), s.value(1).toString(),
                         name ? QStringLiteral(":") + s.value(2).toString() : QString());
    return rows.join(QLatin1Char(' '));
}

// A table's rows expected after the upgrade with the option.
struct TableRows {
    const char* table;
    const char* key;
    const char* number;
    const char* name;  // null: the rows have no name
    const char* rows;
};

struct RepeatCase {
    const char* what;
    int version;         // of the database that holds the repeats
    QStringList repeat;  // the rows that repeat a number or a name
    QStringList named;   // in the refusal without the option
    QStringList changes; // the lines printed with the option
    QList<TableRows> after;
};

// Everything the upgrade shows of the rows: each table's rows, in a line each.
QString rowsOf(const TempDatabase& db, const QList<TableRows>& tables)
{
    QStringList rows;
    for (const TableRows& t : tables)
        rows << rowsOf(db, t.table, t.key, t.number, t.name);
    return rows.join(QLatin1Char('\n'));
}

// A database of an earlier version holding rows that repeat a number (a stone's name) of their
// master: without --renumber the upgrade is refused naming the rows and the option, and nothing
// changes; with it, each later row takes the next number after the highest its master uses (for
// saw-log lines and stone counting the stone made and the lines waiting on a log, so that a line
// renumbered first moves the stone on) and a slab or billet the name that goes with it, passing
// over a number whose name another stone has; every change is printed, and the database ends
// with today's schema.
TEST(RenumberUpgradeTest, EachLaterRepeatTakesTheNextFreeNumberOnlyWithTheOption)
{
    const RepeatCase cases[] = {
        {"a number repeated in each kind of numbered row",
         2,
         {QStringLiteral("INSERT INTO TBLGSLIST (GSREQIND, GSNO, LINKTOBLOCK) VALUES (22, 3, 1)"),
          QStringLiteral("INSERT INTO TBLBSLIST (BSREQIND, BSNO, LINKTOSLAB) VALUES (42, 2, 11)"),
          QStringLiteral("INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK) VALUES (13, '0101/2', 2, 1)"),
          QStringLiteral("INSERT INTO TBLITEM (ITEMIND, ITEMNO, SMALLITEMNO, LINKTOSLAB) VALUES (32, '0101/1/1', 1, 11)"),
          QStringLiteral("INSERT INTO TBLESTITEM (JSITEMIND, LINKTOJS, ITEMNO) VALUES (52, 1, 1)"),
          QStringLiteral("INSERT INTO TBLJSITEM (JSITEMIND, LINKTOJS, ITEMNO) VALUES (62, 1, 1)"),
          QStringLiteral("INSERT INTO TBLPRODUCTITEMS (PRODITEMIND, LINKTOPRODUCT, SMALLPRODIND) VALUES (72, 1, 1)")},
         {QStringLiteral("block 0101: saw-log line number 3 (TBLGSLIST.GSREQIND"),
          QStringLiteral("slab 0101/1: saw-log line number 2 (TBLBSLIST.BSREQIND"),
          QStringLiteral("block 0101: slab number 2 (TBLSLAB.SLABIND"),
          QStringLiteral("slab 0101/1: billet number 1 (TBLITEM.ITEMIND"),
          QStringLiteral("estimate ES-1: item number 1 (TBLESTITEM.JSITEMIND"),
          QStringLiteral("schedule JS-1: item number 1 (TBLJSITEM.JSITEMIND"),
          QStringLiteral("product P1: cost line number 1 (TBLPRODUCTITEMS.PRODITEMIND")},
         {QStringLiteral("TBLGSLIST.GSREQIND 22 (block 0101): GSNO 3 -> 4"),
          QStringLiteral("TBLBSLIST.BSREQIND 42 (slab 0101/1): BSNO 2 -> 3"),
          QStringLiteral("TBLSLAB.SLABIND 13 (block 0101): SMALLSLABNO 2 -> 5, SLABNO 0101/2 -> 0101/5"),
          QStringLiteral("TBLITEM.ITEMIND 32 (slab 0101/1): SMALLITEMNO 1 -> 4, ITEMNO 0101/1/1 -> 0101/1/4"),
          QStringLiteral("TBLESTITEM.JSITEMIND 52 (estimate ES-1): ITEMNO 1 -> 2"),
          QStringLiteral("TBLJSITEM.JSITEMIND 62 (schedule JS-1): ITEMNO 1 -> 2"),
          QStringLiteral("TBLPRODUCTITEMS.PRODITEMIND 72 (product P1): SMALLPRODIND 1 -> 2")},
         {{"TBLGSLIST", "GSREQIND", "GSNO", nullptr, "21:3 22:4"},
          {"TBLBSLIST", "BSREQIND", "BSNO", nullptr, "41:2 42:3"},
          {"TBLSLAB", "SLABIND", "SMALLSLABNO", "SLABNO", "11:1:0101/1 12:2:0101/2 13:5:0101/5"},
          {"TBLITEM", "ITEMIND", "SMALLITEMNO", "ITEMNO", "31:1:0101/1/1 32:4:0101/1/4"},
          {"TBLESTITEM", "JSITEMIND", "ITEMNO", nullptr, "51:1 52:2"},
          {"TBLJSITEM", "JSITEMIND", "ITEMNO", nullptr, "61:1 62:2"},
          {"TBLPRODUCTITEMS", "PRODITEMIND", "SMALLPRODIND", nullptr, "71:1 72:2"}}},
        {"a slab's and a billet's name repeated, the next number's name made by hand",
         4,
         {QStringLiteral("INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK) VALUES (14, ' 0101/1', 5, 1)"),
          QStringLiteral("INSERT INTO TBLSLAB (SLABIND, SLABNO, SMALLSLABNO, LINKTOBLOCK) VALUES (15, '0101/6', NULL, 1)"),
          QStringLiteral("INSERT INTO TBLITEM (ITEMIND, ITEMNO, SMALLITEMNO, LINKTOSLAB) VALUES (33, '0101/1/1', 4, 11)")},
         {QStringLiteral("block 0101: slab name 0101/1 (TBLSLAB.SLABIND"),
          QStringLiteral("slab 0101/1: billet name 0101/1/1 (TBLITEM.ITEMIND")},
         {QStringLiteral("TBLSLAB.SLABIND 14 (block 0101): SMALLSLABNO 5 -> 7, SLABNO 0101/1 -> 0101/7"),
          QStringLiteral("TBLITEM.ITEMIND 33 (slab 0101/1): SMALLITEMNO 4 -> 5, ITEMNO 0101/1/1 -> 0101/1/5")},
         {{"TBLSLAB", "SLABIND", "SMALLSLABNO", "SLABNO", "11:1:0101/1 12:2:0101/2 14:7:0101/7 15::0101/6"},
          {"TBLITEM", "ITEMIND", "SMALLITEMNO", "ITEMNO", "31:1:0101/1/1 33:5:0101/1/5"}}},
    };
    const TempDatabase fresh;
    const QStringList today = schemaOf(fresh);
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDatabase db;
        makeVersion(db, c.version);
        run(db, kRows + c.repeat);
        const QStringList schemaBefore = schemaOf(db);
        const QString rowsBefore = rowsOf(db, c.after);

        const Ran refused = upgradeWith(db.path(), {});
        EXPECT_EQ(refused.code, 1);
        for (const QString& named : c.named)
            EXPECT_TRUE(refused.output.contains(named)) << named.toStdString() << " in " << refused.output.toStdString();
        EXPECT_TRUE(refused.output.contains(QLatin1String("upgrade with --renumber"))) << refused.output.toStdString();
        EXPECT_TRUE(schemaOf(db) == schemaBefore) << difference(schemaOf(db), schemaBefore);
        EXPECT_EQ(rowsOf(db, c.after).toStdString(), rowsBefore.toStdString());
        EXPECT_EQ(recordedVersion(db.path()), c.version);

        const Ran renumbered = upgradeWith(db.path(), {QStringLiteral("--renumber")});
        EXPECT_EQ(renumbered.code, 0) << renumbered.output.toStdString();
        QStringList printed = renumbered.output.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^  ")));
        for (QString& line : printed)
            line = line.trimmed();
        EXPECT_EQ(printed.join(QLatin1Char('\n')).toStdString(), c.changes.join(QLatin1Char('\n')).toStdString());
        QStringList expected;
        for (const TableRows& t : c.after)
            expected << QLatin1String(t.rows);
        EXPECT_EQ(rowsOf(db, c.after).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(recordedVersion(db.path()), startup::requiredSchemaVersion());
        EXPECT_TRUE(schemaOf(db) == today) << difference(schemaOf(db), today);
    }
}

// With nothing repeated the option renumbers nothing and says so; the upgrade goes through.
TEST(RenumberUpgradeTest, NothingRepeatedIsSaid)
{
    TempDatabase db;
    makeVersion(db, 2);
    run(db, kRows);
    const Ran r = upgradeWith(db.path(), {QStringLiteral("--renumber")});
    EXPECT_EQ(r.code, 0) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains(QLatin1String("nothing was renumbered"))) << r.output.toStdString();
    EXPECT_FALSE(r.output.contains(QLatin1String(" -> "))) << r.output.toStdString();
    EXPECT_EQ(rowsOf(db, "TBLSLAB", "SLABIND", "SMALLSLABNO", "SLABNO"), QStringLiteral("11:1:0101/1 12:2:0101/2"));
    EXPECT_EQ(recordedVersion(db.path()), startup::requiredSchemaVersion());
}

// --print writes the statements themselves, the renumbering's too, and changes nothing; run as
// written they upgrade the database as the script does.
TEST(RenumberUpgradeTest, PrintWritesTheStatementsThemselves)
{
    const TempDatabase fresh;
    TempDatabase db;
    makeVersion(db, 2);
    run(db, kRows + QStringList{QStringLiteral("INSERT INTO TBLESTITEM (JSITEMIND, LINKTOJS, ITEMNO) VALUES (52, 1, 1)")});
    const QStringList before = schemaOf(db);

    const Ran printed = upgradeWith(db.path(), {QStringLiteral("--renumber"), QStringLiteral("--print")});
    ASSERT_EQ(printed.code, 0) << printed.output.toStdString();
    EXPECT_FALSE(printed.output.contains(QLatin1String("INPUT "))) << printed.output.toStdString();
    for (const char* statement : {"CREATE UNIQUE INDEX UQ_TBLGSLIST_GSNO", "CREATE DESCENDING INDEX IX_TBLBLOCK_BLOCKNO_DESC",
                                  "CREATE UNIQUE INDEX UQ_TBLSLAB_SLABNO", "EXECUTE BLOCK RETURNS (CHANGE",
                                  "CREATE OR ALTER VIEW SCHEMAVERSION"})
        EXPECT_TRUE(printed.output.contains(QLatin1String(statement))) << statement;
    EXPECT_FALSE(printed.output.contains(QLatin1String("UQ_TBLPRODUCTS_SHORTID"))) << "step 1 is not the database's to run";
    EXPECT_TRUE(schemaOf(db) == before) << difference(schemaOf(db), before);
    EXPECT_EQ(recordedVersion(db.path()), 2);

    QTemporaryFile script;
    ASSERT_TRUE(script.open());
    script.write(printed.output.toLatin1());
    script.close();
    const Ran ran = runProgram(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"),
                                                           QStringLiteral("SYSDBA"), QStringLiteral("-ch"),
                                                           QStringLiteral("ISO8859_1"), db.path(), QStringLiteral("-i"),
                                                           script.fileName()});
    EXPECT_EQ(ran.code, 0) << ran.output.toStdString();
    EXPECT_TRUE(ran.output.contains(QLatin1String("TBLESTITEM.JSITEMIND 52 (estimate ES-1): ITEMNO 1 -> 2")))
        << ran.output.toStdString();
    EXPECT_EQ(recordedVersion(db.path()), startup::requiredSchemaVersion());
    const QStringList today = schemaOf(fresh);
    EXPECT_TRUE(schemaOf(db) == today) << difference(schemaOf(db), today);
}

}  // namespace
}  // namespace quarvo::core
