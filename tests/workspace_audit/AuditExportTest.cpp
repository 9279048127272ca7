/*
 * Tests the export of three lookup text files for the scanner, the text form of single field
 * values, and the building and opening of a map address for a block's position. The export test
 * seeds a temporary database in one committed transaction, leaves empty .sch files in the output
 * folder, runs exportAuditLookups with a progress callback and compares each output file byte for
 * byte. The position test swaps the global web address opener for a recorder and restores it after
 * each case, and a scripted asker captures any message box instead of showing it.
 */
#include "core/util/WebAddress.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"
#include "support/TestDatabase.h"
#include "workspace/audit/AuditExport.h"
#include "workspace/audit/BlockPosition.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvo::workspace::audit {
namespace {

// Gives the text "<missing>" when the file cannot be opened, so an absent output fails the byte
// comparison and shows a readable value in the failure.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(AuditExport, WritesTheThreeLookupFilesByteForByte)
{
    test::TempDatabase db;
    auto connection = db.connect();
    {
        // All seed rows go in one transaction, committed before the export reads through the same
        // connection.
        data::Transaction t(*connection);
        for (const char* sql : {
                 // A comma in a name (set outside the program) must not shift the fields after it.
                 "INSERT INTO TBLWAREHOUSE(WAREHOUSEIND, WAREHOUSE) VALUES(1, 'North, Gate 2')",
                 "INSERT INTO TBLWAREHOUSE(WAREHOUSEIND, WAREHOUSE) VALUES(2, NULL)",
                 "INSERT INTO TBLAREA(AREAIND, LINKTOWAREHOUSE, SMALLAREAIND) VALUES(11, 1, 4)",
                 "INSERT INTO TBLAREA(AREAIND, LINKTOWAREHOUSE, SMALLAREAIND) VALUES(21, 2, 1)",
                 "INSERT INTO TBLSTONEDESC(STONEDESCIND, STONEDESC) VALUES(901, 'Granite')",
                 "INSERT INTO TBLSTONEGROUP(STONEGROUPIND, STONEGROUP) VALUES(901, 'Grey')",
                 "INSERT INTO TBLSTOCKTYPE(STOCKTYPEIND, STOCKTYPE) VALUES(901, 'Block')",
                 "INSERT INTO TBLSTOCKCODE(STOCKCODEIND, STOCKCODENO, MIMSPRICE, LINKTOSTONEDESC, LINKTOSTONEGROUP, "
                 "LINKTOSTOCKTYPE) VALUES(501, 123, 10, 901, 901, 901)",
                 "INSERT INTO TBLSTOCKCODE(STOCKCODEIND, STOCKCODENO, MIMSPRICE) VALUES(502, 124, 0)",
                 // In stock, ordered by bar code: B2 comes before B1.
                 "INSERT INTO TBLBLOCK(BARCODENO, RFID, BLOCKNO, \"LENGTH\", WIDTH, HEIGHT, LINKTOAREA, LOCROW, LOCPOS, "
                 "LOCHT, LINKTOSTOCKCODE) VALUES('B2', 'TAG1', '0017', 2400, 1200.5, 1000, 11, 3, 4, 5, 501)",
                 "INSERT INTO TBLBLOCK(BARCODENO, RFID, BLOCKNO, \"LENGTH\", WIDTH, HEIGHT, LINKTOAREA) "
                 "VALUES('B1', NULL, '0018', 1, 2, 3, 11)",
                 // Left out: inactive, tag returned, warehouse without a name.
                 "INSERT INTO TBLBLOCK(BARCODENO, BLOCKNO, LINKTOAREA, BLOCKACTIVE) VALUES('B3', '1', 11, 'N')",
                 "INSERT INTO TBLBLOCK(BARCODENO, BLOCKNO, LINKTOAREA, STAGATT) VALUES('B4', '2', 11, 'Y')",
                 "INSERT INTO TBLBLOCK(BARCODENO, BLOCKNO, LINKTOAREA) VALUES('B5', '3', 21)",
             })
            data::execute(t, QString::fromLatin1(sql));
        t.commit();
    }
    // QTemporaryDir removes the folder and everything in it when the test ends.
    QTemporaryDir dir;
    // Empty .sch files are made first; after the export none of them may remain.
    for (const char* name : {"blocklu.sch", "loclu.sch", "stocklu.sch"}) {
        QFile sch(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(sch.open(QIODevice::WriteOnly));
    }
    QStringList progress;
    // Each progress call is recorded as "file done/total", e.g. "blocklu.txt 2/2" for the second
    // of the two exported blocks.
    exportAuditLookups(*connection, dir.path(), [&](const QString& file, int done, int total) {
        progress << QStringLiteral("%1 %2/%3").arg(file).arg(done).arg(total);
    });

    const QDir out(dir.path());
    // B1 comes before B2 in bar code order, and lines end in CR LF. The comma is dropped from the
    // warehouse name. B1's NULL RFID, unset location and missing stock code give empty fields. B3,
    // B4 and B5 do not appear.
    EXPECT_EQ(contentOf(out.filePath(QStringLiteral("blocklu.txt"))),
              QByteArray(",0018,North Gate 2,1,4,,,,1,2,3,\r\nTAG1,0017,North Gate 2,1,4,3,4,5,2400,1200.5,1000,123\r\n"));
    // Warehouse 2 has a NULL name, yet it is still listed here with an empty second field; only
    // its block B5 is left out of blocklu.txt.
    EXPECT_EQ(contentOf(out.filePath(QStringLiteral("loclu.txt"))), QByteArray("1,North Gate 2\r\n2,\r\n"));
    // Only stock code 123 is listed, with its description, group and type joined by hyphens. Stock
    // code 124, which has no such links, does not appear.
    EXPECT_EQ(contentOf(out.filePath(QStringLiteral("stocklu.txt"))), QByteArray("123,Granite-Grey-Block\r\n"));
    for (const char* name : {"blocklu.sch", "loclu.sch", "stocklu.sch"})
        EXPECT_FALSE(out.exists(QString::fromLatin1(name))) << name;
    // The last report names stocklu.txt, so that file is written last.
    EXPECT_EQ(progress.last(), QStringLiteral("stocklu.txt 1/1"));
    EXPECT_TRUE(progress.contains(QStringLiteral("blocklu.txt 2/2")));
}

TEST(AuditExport, ValuesAsTheScannerReadsThem)
{
    // Null becomes empty text, a whole double loses its decimal point, true becomes T, and dates
    // and times take a fixed day.month.year form and a 12-hour form.
    EXPECT_EQ(lookupFieldText(QVariant()), QString());
    EXPECT_EQ(lookupFieldText(QVariant(2400.0)), QStringLiteral("2400"));
    EXPECT_EQ(lookupFieldText(QVariant(0.125)), QStringLiteral("0.125"));
    EXPECT_EQ(lookupFieldText(QVariant(true)), QStringLiteral("T"));
    // Every comma is removed, including the trailing one, without adding a space.
    EXPECT_EQ(lookupFieldText(QVariant(QStringLiteral("Yard, Gate 2,"))), QStringLiteral("Yard Gate 2"));
    // CR and LF each become one space, so a value never breaks a line of the lookup file.
    EXPECT_EQ(lookupFieldText(QVariant(QStringLiteral("Two\r\nlines"))), QStringLiteral("Two  lines"));
    EXPECT_EQ(lookupFieldText(QVariant(QDate(2026, 3, 5))), QStringLiteral("05.03.2026"));
    EXPECT_EQ(lookupFieldText(QVariant(QTime(14, 7))), QStringLiteral("2:07 PM"));
}

TEST(BlockPosition, BuildsTheMapAddressOrSaysWhyNot)
{
    const QString lat = QString::fromUtf8("33\xc2\xb0" "52.5'");
    const QString lon = QString::fromUtf8("151\xc2\xb0" "12.3'");
    // The expected ll pair follows from the minutes: 33 + 52.5/60 = 33.875, negated with S in q,
    // and 151 + 12.3/60 = 151.205 with E.
    EXPECT_EQ(blockPositionAddress(QStringLiteral("https://maps.test"), lat, lon),
              QStringLiteral("https://maps.test/maps?f=q&hl=en&geocode=&q=33%C2%B052.5'S+151%C2%B012.3'E&ie=UTF8"
                             "&ll=-33.875,151.205&spn=0.001497,0.0025&t=h&z=19&iwloc=addr"));

    struct Case {
        QString latitude, longitude;
        bool opens;
        QString box;
    };
    const Case cases[] = {
        {lat, lon, true, QString()},
        {QString(), lon, false, QStringLiteral("No GPS data available...")},
        {lat, QString(), false, QStringLiteral("No GPS data available...")},
        {QStringLiteral("33.5"), lon, false, QStringLiteral("The block's position cannot be read:")},
    };
    for (const Case& c : cases) {
        QStringList opened;
        // SetWebAddressOpener returns the opener it replaces, which is put back right after the
        // call so later tests open addresses as usual.
        const core::WebAddressOpener previous = core::SetWebAddressOpener([&](const QString& a) { opened << a; });
        ui::ScriptedAsker asker;
        showBlockPosition(c.latitude, c.longitude);
        core::SetWebAddressOpener(previous);
        // Exactly one address is opened when both values read; otherwise none, and the first box
        // shown must begin with the case's text.
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0) << c.latitude.toStdString();
        if (c.opens)
            EXPECT_TRUE(opened[0].startsWith(mapServiceBase() + QStringLiteral("/maps?f=q")));
        else
            EXPECT_TRUE(!asker.shown().isEmpty() && asker.shown()[0].text.startsWith(c.box)) << c.latitude.toStdString();
    }
}

}  // namespace
}  // namespace quarvo::workspace::audit
