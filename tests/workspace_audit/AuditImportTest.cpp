/*
 * Tests the import of a scanner audit file into the block tables of a temporary database. The
 * fixture seeds warehouses, areas, stock codes and blocks in a committed transaction and then
 * keeps a second transaction open on the main connection. Each import configures the separate
 * audit connection from the main one, writes the content to audit.txt and calls ImportAuditFile
 * with both transactions' connections and a progress callback. Results are checked through the
 * returned outcome, counts, message and notices, and through fresh read-committed connections that
 * see only committed rows. Other users are simulated by extra connections that hold uncommitted
 * changes.
 */
#include "platform/data/DbError.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"
#include "support/TestDatabase.h"
#include "workspace/audit/AuditImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvo::workspace::audit {
namespace {

// Every seeded block and every scan line carries these same two texts, so the position never
// differs between database and scan.
const QString kLat = QString::fromUtf8("33\xc2\xb0" "52.5'");
const QString kLon = QString::fromUtf8("151\xc2\xb0" "12.3'");

// Two warehouses with three areas, two stock codes, and one block per case the import tells apart.
class AuditImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = db_.connect();
        // Held open for the whole test and handed to every import. The seed rows use their own
        // transaction, which is committed at the end of SetUp.
        mainTransaction_ = std::make_unique<data::Transaction>(*main_);
        data::Transaction t(*main_);
        const auto run = [&](const char* sql, const QVariantList& params = {}) {
            data::execute(t, QString::fromUtf8(sql), params);
        };
        run("INSERT INTO TBLWAREHOUSE(WAREHOUSEIND, WAREHOUSE) VALUES(1, 'North')");
        run("INSERT INTO TBLWAREHOUSE(WAREHOUSEIND, WAREHOUSE) VALUES(2, 'South')");
        run("INSERT INTO TBLAREA(AREAIND, LINKTOWAREHOUSE, SMALLAREAIND, AREA) VALUES(11, 1, 1, 'N1')");
        run("INSERT INTO TBLAREA(AREAIND, LINKTOWAREHOUSE, SMALLAREAIND, AREA) VALUES(12, 1, 2, 'N2')");
        run("INSERT INTO TBLAREA(AREAIND, LINKTOWAREHOUSE, SMALLAREAIND, AREA) VALUES(21, 2, 1, 'S1')");
        run("INSERT INTO TBLSTOCKCODE(STOCKCODEIND, STOCKCODENO, MIMSPRICE) VALUES(501, 123, 10)");
        run("INSERT INTO TBLSTOCKCODE(STOCKCODEIND, STOCKCODENO, MIMSPRICE) VALUES(502, 200, 5)");
        const char* insertBlock =
            "INSERT INTO TBLBLOCK(BLOCKIND, RFID, BLOCKNO, \"LENGTH\", WIDTH, HEIGHT, LINKTOAREA, LOCROW, LOCPOS, LOCHT, "
            "LINKTOSTOCKCODE, LATITUDE, LONGITUDE, BLOCKACTIVE) VALUES(?, ?, '0017', 2400, 1200, 1000, 11, 3, 4, 5, 501, ?, ?, ?)";
        // Keys 1 to 7 are set explicitly. R-DUP is inserted twice, so two blocks share one tag.
        // Only R-INACT gets BLOCKACTIVE 'N'.
        int key = 1;
        for (const char* tag : {"R-SAME", "R-CHG", "R-MOVE", "R-NEWAREA", "R-INACT", "R-DUP", "R-DUP"})
            run(insertBlock, {key++, QString::fromLatin1(tag), kLat, kLon,
                              QString::fromLatin1(tag) == QLatin1String("R-INACT") ? "N" : "Y"});
        // R-CHG now holds LOCROW 9 while its scans give 3, so its import has a real change to
        // record.
        run("UPDATE TBLBLOCK SET LOCROW = 9 WHERE RFID = 'R-CHG'");
        // R-STAGED already waits as staged stone, so a scan of it is ignored with a notice instead
        // of being staged again.
        run("INSERT INTO TBLADDPSTONE(RFID, BLOCKNO) VALUES('R-STAGED', '0099')");
        t.commit();
    }

    // Builds one CR LF scan line with block number 17, warehouse name Yard, a warehouse number, a
    // small area number, location 3/4/5, sizes 2400/1200/1000 and a stock code number. For
    // example, line("R-MOVE", 2, 1, 123) points at warehouse 2, small area 1, which is area 21.
    static QByteArray line(const char* tag, int warehouse, int area, int stockcode, const char* when = "2026/03/05 10:00:00")
    {
        // The three-argument arg fills %5, %6 and %7 in one pass, so a percent sign inside a value
        // is not substituted again.
        return QStringLiteral("%1,17,Yard,%2,%3,3,4,5,2400,1200,1000,%4,x,%5,%6,%7\r\n")
            .arg(QString::fromLatin1(tag)).arg(warehouse).arg(area).arg(stockcode).arg(kLat, kLon, QString::fromLatin1(when))
            .toUtf8();
    }

    QString writeFile(const QByteArray& content)
    {
        const QString path = dir_.filePath(QStringLiteral("audit.txt"));
        QFile file(path);
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    // Imports `content`; the import itself shows no box whatever its ending.
    AuditImportResult import(const QByteArray& content)
    {
        // Set up again on every call; the failing cases check that an import ends with this
        // connection disconnected.
        configureAuditConnection(audit_, *main_);
        progress_.clear();
        // progress_ is cleared just before, so it holds only this import's percentages.
        AuditImportEnv env{audit_, *mainTransaction_, [this](int percent) { progress_.append(percent); }};
        ui::ScriptedAsker asker;
        AuditImportResult result = ImportAuditFile(writeFile(content), env);
        // Any box shown by the import fails the test. The streamed text is built only on failure,
        // when the list is not empty.
        EXPECT_TRUE(asker.shown().isEmpty()) << asker.shown().first().text.toStdString();
        return result;
    }

    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        auto reader = db_.connect();
        // A new connection for every query, so the check sees committed rows only, not what main_
        // or another user holds uncommitted.
        data::Transaction t(*reader, data::Isolation::ReadCommitted, true);
        return data::selectValue(t, sql, params);
    }
    QString history(const char* tag)
    {
        // Joins TRANTYPE:COMMENT pairs with '|' in the TRANIND order of the inner select. A tag
        // without history gives NULL, which the tests compare to an empty QString.
        return value(QStringLiteral("SELECT LIST(T.TRANTYPE || ':' || T.COMMENT, '|') FROM "
                                    "(SELECT TRANTYPE, COMMENT FROM TBLTRANSACTIONBLOCK X JOIN TBLBLOCK B ON "
                                    "B.BLOCKIND = X.LINKTOBLOCK WHERE B.RFID = ? ORDER BY X.TRANIND) T"),
                     {QString::fromLatin1(tag)})
            .toString();
    }
    // What the import may have written, as one text: any change shows.
    QString snapshot()
    {
        // Counts of areas, batches, staged stone and block transactions, then AUDIT, LOCROW,
        // LINKTOAREA and BLOCKACTIVE of every block. RDB$DATABASE has one row, so one text comes
        // back.
        return value(QStringLiteral(
                         "SELECT (SELECT COUNT(*) FROM TBLAREA) || '/' || (SELECT COUNT(*) FROM TBLADDPSREFDOC) || '/' || "
                         "(SELECT COUNT(*) FROM TBLADDPSTONE) || '/' || (SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK) || '/' || "
                         "(SELECT LIST(AUDIT || LOCROW || LINKTOAREA || BLOCKACTIVE, ',') FROM TBLBLOCK) FROM RDB$DATABASE"))
            .toString();
    }

    // Declared first so it is destroyed last, after the connections and the open transaction that
    // use it.
    test::TempDatabase db_;
    QTemporaryDir dir_;
    std::unique_ptr<data::Connection> main_;
    // Declared after main_ so it is destroyed before the connection it runs on.
    std::unique_ptr<data::Transaction> mainTransaction_;
    data::Connection audit_;
    QList<int> progress_;
};

TEST_F(AuditImportTest, UpdatesMatchedBlocksStagesNewTagsAndWritesHistory)
{
    // R-CHG has two scans and R-DUP none, so the duplicate blocks are never touched. Warehouse 1
    // has no small area 7, which gives the one new area. R-NEW1 and R-NEW2 match no block and are
    // staged.
    const AuditImportResult result =
        import(line("R-SAME", 1, 1, 123) + line("R-CHG", 1, 1, 999) + line("R-CHG", 1, 1, 123, "2026/03/04 10:00:00") +
               line("R-MOVE", 2, 1, 123) + line("R-NEWAREA", 1, 7, 123) + line("R-INACT", 1, 1, 123) +
               line("R-NEW1", 1, 2, 200) + line("R-NEW2", 1, 1, 999) + line("R-STAGED", 1, 1, 123));

    ASSERT_EQ(result.outcome, ImportOutcome::Completed);
    EXPECT_EQ(result.counts.blocksUpdated, 5);
    EXPECT_EQ(result.counts.newBlocks, 2);
    EXPECT_EQ(result.counts.newAreas, 1);
    EXPECT_EQ(result.notices, QStringList{QStringLiteral("Ignoring duplicate RFID: R-STAGED")});
    // The skipped tag is the last row; the bar still reaches its end.
    EXPECT_EQ(progress_.size(), 9);
    EXPECT_EQ(progress_.last(), 100);
    EXPECT_EQ(result.message,
              QStringLiteral("The details of 5 block(s) have been updated,\r\n2 new block(s) have been created - see "
                             "\"Add New Stone\" dialog,\r\nand 1 new area(s) have been created for existing warehouse "
                             "locations.\r\nPlease review these changes."));

    // Every matched block is marked found with the scan time; only real changes leave history.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM TBLBLOCK WHERE AUDIT = 'Y' AND SCANDATE = '2026-03-05 10:00:00'")).toInt(), 5);
    EXPECT_EQ(history("R-SAME"), QString());
    const QString updated = QStringLiteral("16:Details Updated via RFID Scanner Audit: (audit.txt)");
    EXPECT_EQ(history("R-CHG"), updated);
    EXPECT_EQ(value(QStringLiteral("SELECT LOCROW || '/' || LINKTOSTOCKCODE FROM TBLBLOCK WHERE RFID = 'R-CHG'")).toString(),
              QStringLiteral("3/0"));
    // R-MOVE gets two entries: the detail update first, then the movement, in TRANIND order.
    EXPECT_EQ(history("R-MOVE"), updated + QStringLiteral("|11:Movement revealed during RFID Scanner Audit: (audit.txt)"));
    // Warehouse 2, small area 1 from the scan resolves to area 21.
    EXPECT_EQ(value(QStringLiteral("SELECT LINKTOAREA FROM TBLBLOCK WHERE RFID = 'R-MOVE'")).toInt(), 21);
    EXPECT_EQ(history("R-NEWAREA"), updated);
    EXPECT_EQ(value(QStringLiteral("SELECT A.AREA || '/' || A.LINKTOWAREHOUSE || '/' || A.SMALLAREAIND FROM TBLBLOCK B "
                                   "JOIN TBLAREA A ON A.AREAIND = B.LINKTOAREA WHERE B.RFID = 'R-NEWAREA'")).toString(),
              QStringLiteral("New Area (Scanner)/1/7"));
    EXPECT_EQ(history("R-INACT"), updated);
    // A scan of an inactive block makes it active again.
    EXPECT_EQ(value(QStringLiteral("SELECT BLOCKACTIVE FROM TBLBLOCK WHERE RFID = 'R-INACT'")).toString(), QStringLiteral("Y"));

    // The new tags wait as staged stone in one batch named after the file.
    EXPECT_EQ(value(QStringLiteral("SELECT LIST(REFDOCREF) FROM TBLADDPSREFDOC")).toString(), QStringLiteral("RFID Audit - audit.txt"));
    // Stock code 200 maps to key 502 and warehouse 1, small area 2 maps to area 12. The unknown
    // 999 gives 0. Filtering on LINKTOREFDOC leaves out the R-STAGED row seeded without a batch.
    EXPECT_EQ(value(QStringLiteral(
                  "SELECT LIST(S.RFID || '/' || S.BLOCKNO || '/' || S.LINKTOSTOCKCODE || '/' || S.LINKTOAREA || '/' || S.AUDIT "
                  "|| '/' || S.COMMENTS || '/' || S.\"LENGTH\", ';') FROM (SELECT * FROM TBLADDPSTONE WHERE LINKTOREFDOC IS NOT "
                  "NULL ORDER BY RFID) S")).toString(),
              QStringLiteral("R-NEW1/0017/502/12/Y/Source:audit.txt/2400.000000000000;R-NEW2/0017/0/11/Y/Source:audit.txt/2400.000000000000"));
}

TEST_F(AuditImportTest, AnEndingPartWayLeavesTheDatabaseAsItWas)
{
    struct Case {
        const char* name;
        QByteArray file;
        ImportOutcome outcome;
        QString message;  // how the reason begins
    };
    // R-DUP matches two blocks. Warehouse 9 does not exist. "yesterday" is no scan time, so the
    // file is refused as FileRefused before any row is applied.
    const Case cases[] = {
        {"duplicate tags among blocks", line("R-SAME", 1, 1, 123) + line("R-DUP", 1, 1, 123), ImportOutcome::Refused,
         QStringLiteral("Error: There appears to be duplicate RFIDs for: \r\nR-DUP\r\nPlease correct")},
        {"missing warehouse", line("R-CHG", 1, 1, 123) + line("R-NEW9", 9, 1, 123), ImportOutcome::Refused,
         QStringLiteral("Error: There is no warehouse : \r\n9-Yard\r\nPlease ensure that this warehouse,\r\n")},
        {"bad line", line("R-CHG", 1, 1, 123) + "R-X,17,Yard,1,1,3,4,5,2400,1200,1000,123,x,,,yesterday\r\n",
         ImportOutcome::FileRefused, QStringLiteral("Line 2 of the audit file:")},
    };
    // Taken once for all cases, so each case must also leave no trace of the ones before it.
    const QString before = snapshot();
    for (const Case& c : cases) {
        const AuditImportResult result = import(c.file);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_TRUE(result.message.startsWith(c.message)) << c.name << ": " << result.message.toStdString();
        EXPECT_EQ(snapshot(), before) << c.name;
        EXPECT_FALSE(audit_.connected()) << c.name;
    }
}

TEST_F(AuditImportTest, ATagAnotherUserIsStagingStopsTheImportWithoutWaiting)
{
    auto other = db_.connect();
    data::Transaction staging(*other);
    // Left uncommitted; the import must answer with Refused while this transaction still holds its
    // row.
    data::execute(staging, QStringLiteral("INSERT INTO TBLADDPSTONE(RFID) VALUES('R-NEW1')"));
    const QString before = snapshot();

    const AuditImportResult result = import(line("R-CHG", 1, 1, 123) + line("R-NEW1", 1, 1, 123));
    EXPECT_EQ(result.outcome, ImportOutcome::Refused);
    EXPECT_EQ(result.message,
              QStringLiteral("Duplicate Barcode: R-NEW1; not allowed....\r\nPlease ensure that any new stone residing in "
                             "the \"Add New Stone\" dialog\r\nhas been posted before attempting import again.\r\n"
                             "Processing this audit will now cease"));
    // Rolled back only after the import has returned, which shows the import did not wait for it.
    staging.rollback();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(AuditImportTest, ABlockHeldByAnotherUserRollsTheWholeImportBack)
{
    auto other = db_.connect();
    data::Transaction editing(*other);
    // The uncommitted update locks R-MOVE's row, so the import's own update of that block fails.
    data::execute(editing, QStringLiteral("UPDATE TBLBLOCK SET COMMENTS = 'busy' WHERE RFID = 'R-MOVE'"));
    const QString before = snapshot();

    // The DbError passes out of import(), so the asker check there never runs. The R-CHG change
    // made before the failure must not survive either.
    EXPECT_THROW(import(line("R-CHG", 1, 1, 123) + line("R-MOVE", 2, 1, 123) + line("R-NEW1", 1, 1, 123)), data::DbError);
    EXPECT_FALSE(audit_.connected());
    editing.rollback();
    EXPECT_EQ(snapshot(), before);
}

// A size with decimals, given out in the lookup file, comes back unchanged: the block counts as
// found without a change. A staged stone keeps the decimals it was scanned with.
TEST_F(AuditImportTest, SizesWithDecimalsReadBack)
{
    {
        auto writer = db_.connect();
        data::Transaction t(*writer);
        data::execute(t, QStringLiteral("UPDATE TBLBLOCK SET \"LENGTH\" = 2592.5, WIDTH = 1436.25 WHERE RFID = 'R-SAME'"));
        t.commit();
    }
    // The scan gives back the sizes the database now holds, decimals included, so R-SAME is found
    // without any change.
    const QString kept = QStringLiteral(",17,Yard,1,1,3,4,5,2592.5,1436.25,1000,123,x,%1,%2,2026/03/05 10:00:00\r\n").arg(kLat, kLon);
    const AuditImportResult result = import("R-SAME" + kept.toUtf8() + "R-NEW1" + kept.toUtf8());
    ASSERT_EQ(result.outcome, ImportOutcome::Completed) << result.message.toStdString();
    // Counted as updated even though nothing changed, and it leaves no history.
    EXPECT_EQ(result.counts.blocksUpdated, 1);
    EXPECT_EQ(history("R-SAME"), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT \"LENGTH\" || '/' || WIDTH || '/' || AUDIT FROM TBLBLOCK WHERE RFID = 'R-SAME'")).toString(),
              QStringLiteral("2592.500000000000/1436.250000000000/Y"));
    EXPECT_EQ(value(QStringLiteral("SELECT \"LENGTH\" || '/' || WIDTH FROM TBLADDPSTONE WHERE RFID = 'R-NEW1'")).toString(),
              QStringLiteral("2592.500000000000/1436.250000000000"));
}

TEST_F(AuditImportTest, ResetClearsTheFlagAndKeepsTheScanTime)
{
    ASSERT_EQ(import(line("R-SAME", 1, 1, 123)).outcome, ImportOutcome::Completed);
    // Configured again, because reset runs on the audit connection and leaves it disconnected, as
    // the last check shows.
    configureAuditConnection(audit_, *main_);
    resetReconciliation(audit_);
    // Every block must read 'N' afterwards. Because <> skips NULL, a NULL flag would also pass
    // this count.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM TBLBLOCK WHERE AUDIT <> 'N'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT SCANDATE FROM TBLBLOCK WHERE RFID = 'R-SAME'")).toDateTime(),
              QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    EXPECT_FALSE(audit_.connected());
}

}  // namespace
}  // namespace quarvo::workspace::audit
