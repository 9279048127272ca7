#include "core/audit/AuditFile.h"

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

TEST(AuditFile, ReadsLatin1FilesAsWellAsUtf8)
{
    const AuditFileResult latin = parseAuditText("T,1,M\xfcnster,1,2,3,4,5,1,1,1,1,,,,2026/03/05 10:00:00");
    ASSERT_TRUE(latin.error.isEmpty()) << latin.error.toStdString();
    EXPECT_EQ(latin.rows[0].text(AuditRow::warehouse), QString::fromUtf8("M\xc3\xbcnster"));
}

}  // namespace
}  // namespace quarvo::core::audit
