#include "core/audit/AuditFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvo::core::audit {
namespace {

QByteArray scan(const QByteArray& tag, const QByteArray& when, const QByteArray& blockno = "17")
{
    return tag + "," + blockno + ",North,1,2,3,4,5,2400,1200,1000,123,x,33\xc2\xb0" "52.5',151\xc2\xb0" "12.3'," + when;
}

TEST(AuditFile, KeepsTheNewestScanOfEachExactTag)
{
    const QByteArray text = scan("TAG-B", "2026/03/05 10:00:00") + "\r\n" + scan("TAG-A", "2026/03/05 09:00:00") + "\r\n" +
                            scan("TAG-B", "2026/03/05 14:07:09xx") + "\r\n" + scan("TAG-B", "2026/03/04 23:59:59") + "\r\n" +
                            scan("tag-a", "2026/01/01 00:00:00") + "\r\n" + scan("TAG-A ", "2026/01/01 00:00:00") + "\r\n\r\n";
    const AuditFileResult file = parseAuditText(text);
    ASSERT_TRUE(file.error.isEmpty()) << file.error.toStdString();
    ASSERT_EQ(file.rows.size(), 6);

    const QVector<AuditRow> kept = newestScanPerTag(file.rows);
    QStringList tags;
    for (const AuditRow& row : kept)
        tags << row.text(AuditRow::rfid) + QLatin1Char('@') + row.text(AuditRow::scandate);
    // Case and blanks count; the ascending order is the order of the texts.
    EXPECT_EQ(tags, QStringList({QStringLiteral("TAG-A@2026/03/05 09:00:00"), QStringLiteral("TAG-A @2026/01/01 00:00:00"),
                                 QStringLiteral("TAG-B@2026/03/05 14:07:09xx"), QStringLiteral("tag-a@2026/01/01 00:00:00")}));
    EXPECT_EQ(kept[2].scanTime(), QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(kept[0].text(AuditRow::latitude), QString::fromUtf8("33\xc2\xb0" "52.5'"));
}

TEST(AuditFile, ShortLinesReadEmptyFieldsAndAnEmptyFileHasNoRows)
{
    EXPECT_TRUE(parseAuditText(QByteArray()).rows.isEmpty());
    EXPECT_TRUE(parseAuditText(QByteArray()).error.isEmpty());
    // Only the fields the scanner left out are empty; numbers read 0.
    const AuditFileResult file = parseAuditText("T1,9,,1,2,,,,,,,,,,,2026/01/02 03:04:05");
    ASSERT_TRUE(file.error.isEmpty()) << file.error.toStdString();
    EXPECT_EQ(file.rows[0].number(AuditRow::row), 0);
    EXPECT_EQ(file.rows[0].text(AuditRow::latitude), QString());
}

TEST(AuditFile, RefusesABadLineNamingIt)
{
    struct Case {
        QByteArray line;
        const char* says;
    };
    const Case cases[] = {
        {scan("T", "2026/03/05 10:00:00") + ",extra", "has 17 fields"},
        {"T,17,North,one,2,3,4,5,2400,1200,1000,123,x,,,2026/03/05 10:00:00", "linktowarehouse is not a whole number"},
        {scan("T", "05.03.2026 10:00"), "scan time"},
        {scan("T", "2026/02/31 10:00:00"), "scan time"},
        {"T,17,North,1,2,3,4,5", "scan time"},
        {scan("T", "2026/03/05 10:00:00", "1234567"), "blockno is longer than 6"},
        {scan("T12345678901234567890123456", "2026/03/05 10:00:00"), "rfid is longer than 25"},
        {scan("T\xe5\xad\x97", "2026/03/05 10:00:00"), "cannot store"},
        {scan("", "2026/03/05 10:00:00"), "no RFID"},
    };
    for (const Case& c : cases) {
        const AuditFileResult file = parseAuditText(scan("OK", "2026/03/05 10:00:00") + "\n" + c.line + "\n");
        EXPECT_TRUE(file.error.startsWith(QStringLiteral("Line 2 of the audit file:"))) << file.error.toStdString();
        EXPECT_TRUE(file.error.contains(QString::fromLatin1(c.says))) << file.error.toStdString();
    }
}

// Devices and editors end lines with CR LF, LF or CR alone; each reads the same, and a bad line is
// named by its number whatever the line ends are.
TEST(AuditFile, EveryKindOfLineEndEndsALine)
{
    for (const QByteArray& end : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        const QByteArray good = scan("T1", "2026/03/05 10:00:00") + end + end + scan("T2", "2026/03/05 11:00:00") + end;
        const AuditFileResult file = parseAuditText(good);
        ASSERT_TRUE(file.error.isEmpty()) << file.error.toStdString();
        ASSERT_EQ(file.rows.size(), 2);
        EXPECT_EQ(file.rows[1].text(AuditRow::rfid), QStringLiteral("T2"));
        EXPECT_EQ(file.rows[1].line, 3);
        EXPECT_EQ(file.rows[1].text(AuditRow::scandate), QStringLiteral("2026/03/05 11:00:00"));

        const AuditFileResult bad = parseAuditText(good + "T3,17" + end + "T4,x,y,z");
        EXPECT_TRUE(bad.error.startsWith(QStringLiteral("Line 4 of the audit file: the scan time"))) << bad.error.toStdString();
    }
}

// The lookup file gives sizes out as the database holds them, decimals included; they come back
// in the audit file and read as numbers. The other number fields stay whole numbers.
TEST(AuditFile, SizesMayCarryDecimals)
{
    const AuditFileResult file = parseAuditText("T,17,North,1,2,3,4,5,2592.5,1436.25,524,123,,,,2026/03/05 10:00:00");
    ASSERT_TRUE(file.error.isEmpty()) << file.error.toStdString();
    EXPECT_EQ(file.rows[0].number(AuditRow::blength), 2593);
    EXPECT_EQ(file.rows[0].number(AuditRow::width), 1436);
    EXPECT_EQ(file.rows[0].number(AuditRow::row), 3);

    struct Case {
        QByteArray line;
        const char* says;
    };
    const Case refused[] = {
        {"T,17,North,1,2,3.5,4,5,2400,1200,1000,123,,,,2026/03/05 10:00:00", "row is not a whole number"},
        {"T,17,North,1,2,3,4,5,2400,12x0,1000,123,,,,2026/03/05 10:00:00", "width is not a number"},
        {"T,17,North,1,2,3,4,5,2400,1200,inf,123,,,,2026/03/05 10:00:00", "height is not a number"},
    };
    for (const Case& c : refused)
        EXPECT_TRUE(parseAuditText(c.line).error.contains(QString::fromLatin1(c.says))) << c.says;
}

// Reading a file keeps the newest scan of each tag as it goes: the same rows as reading every
// line and then keeping the newest; a bad line still refuses the file.
TEST(AuditFile, ReadingAFileKeepsTheNewestScanAsItGoes)
{
    const QByteArray text = scan("TAG-B", "2026/03/05 10:00:00") + "\r" + scan("TAG-A", "2026/03/05 09:00:00", "1") + "\r" +
                            scan("TAG-B", "2026/03/05 14:07:09") + "\r" + scan("TAG-A", "2026/03/05 09:00:00", "2") + "\r" +
                            scan("TAG-B", "2026/03/04 23:59:59") + "\r" + scan("tag-a", "2026/01/01 00:00:00") + "\r";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("audit.txt"));
    const auto write = [&](const QByteArray& content) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    };
    write(text);
    const AuditFileResult read = readAuditFile(path);
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    const QVector<AuditRow> expected = newestScanPerTag(parseAuditText(text).rows);
    ASSERT_EQ(read.rows.size(), expected.size());
    ASSERT_EQ(read.rows.size(), 3);
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read.rows[i].fields, expected[i].fields) << i;
        EXPECT_EQ(read.rows[i].line, expected[i].line) << i;
    }
    EXPECT_EQ(read.rows[0].text(AuditRow::blockno), QStringLiteral("1"));  // of two equal times, the first stays

    write(text + "T,17,North,1,2,3,4,5,2400,1200,1000,123,,,,,x,y");
    EXPECT_TRUE(readAuditFile(path).error.startsWith(QStringLiteral("Line 7 of the audit file: it has 18 fields")));
    EXPECT_TRUE(readAuditFile(path).rows.isEmpty());
    EXPECT_TRUE(readAuditFile(dir.filePath(QStringLiteral("none.txt"))).error.contains(QStringLiteral("cannot be read")));
}

// The kept rows are read again from their place in the file: across the pieces the file is read
// in, after every kind of line end and a byte-order mark, they are the rows a whole reading keeps.
// A file changed between finding and reading is refused, not read as something else.
TEST(AuditFile, KeptScansAreReadAgainFromTheirPlaceInTheFile)
{
    const QByteArray ends[] = {"\r\n", "\n", "\r", "\r\n\r\n"};
    QByteArray text = "\xef\xbb\xbf";
    for (int i = 0; i < 3000; ++i) {  // about 300 KB: several pieces
        const QByteArray when = "2026/03/" + QByteArray::number(10 + i % 7) + " 10:00:00";
        text += scan("TAG-" + QByteArray::number(i % 1100), when, QByteArray::number(i % 999)) + ends[i % 4];
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("audit.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    const QVector<AuditRow> expected = newestScanPerTag(parseAuditText(text).rows);
    const NewestScans scans = findNewestScans(path);
    ASSERT_TRUE(scans.error.isEmpty()) << scans.error.toStdString();
    ASSERT_EQ(scans.count(), 1100);
    QVector<AuditRow> read;
    EXPECT_EQ(scans.forEach([&](const AuditRow& row) { read.append(row); }), QString());
    ASSERT_EQ(read.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(read[i].fields, expected[i].fields) << i;
        ASSERT_EQ(read[i].line, expected[i].line) << i;
    }

    // The same length, the same line ends, every line still good: only the texts differ.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(text).replace("North", "South"));
    file.close();
    int taken = 0;
    EXPECT_TRUE(scans.forEach([&](const AuditRow&) { ++taken; }).contains(QStringLiteral("changed")));
    EXPECT_EQ(taken, 0);
}

TEST(AuditFile, ReadsLatin1FilesAsWellAsUtf8)
{
    const AuditFileResult latin = parseAuditText("T,1,M\xfcnster,1,2,3,4,5,1,1,1,1,,,,2026/03/05 10:00:00");
    ASSERT_TRUE(latin.error.isEmpty()) << latin.error.toStdString();
    EXPECT_EQ(latin.rows[0].text(AuditRow::warehouse), QString::fromUtf8("M\xc3\xbcnster"));
    const AuditFileResult marked = parseAuditText("\xef\xbb\xbfT,1,M\xc3\xbcnster,1,2,3,4,5,1,1,1,1,,,,2026/03/05 10:00:00");
    ASSERT_TRUE(marked.error.isEmpty()) << marked.error.toStdString();
    EXPECT_EQ(marked.rows[0].text(AuditRow::rfid), QStringLiteral("T"));
    EXPECT_EQ(marked.rows[0].text(AuditRow::warehouse), QString::fromUtf8("M\xc3\xbcnster"));
}

}  // namespace
}  // namespace quarvo::core::audit
