/*
 * Drives the main window's acImport action against audit files written to a temporary directory,
 * with the file chooser swapped for the call and a scripted asker recording each box. The first
 * test checks that each case shows exactly one box of the expected type and opening text, and
 * whether audit.pdf appears beside the file. The second checks that the blocks list shows a value
 * the import wrote on a row other than the current one.
 */
#include "MainFixture.h"

#include "workspace/audit/AuditCommands.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

namespace quarvo::workspace {
namespace {

// "Import RFID Audit" as a user runs it: the outcome is told in one box, and the audit report is
// written beside the file unless the file itself did not read.
TEST_F(MainFixture, ImportRfidAuditTellsTheOutcomeOnce)
{
    struct Case {
        const char* name;
        QByteArray content;
        ui::BoxType box;
        QString says;  // how the box begins
        bool report;
    };
    // With the tag prefixed this line has 16 comma-separated fields, so appending ",extra" gives
    // the 17 fields that the second case expects to be refused.
    const QByteArray scan = ",0901,North Yard,1,1,3,4,5,2400,1200,1000,,x,,,2026/03/05 10:00:00";
    const Case cases[] = {
        {"line ends of CR alone", "AUDIT-CMD-1" + scan + "\rAUDIT-CMD-2" + scan + "\r", ui::BoxType::Information,
         QStringLiteral("The details of 0 block(s) have been updated,\r\n2 new block(s)"), true},
        {"a line of 17 fields", "AUDIT-CMD-3" + scan + ",extra\r\n", ui::BoxType::Error,
         QStringLiteral("Line 1 of the audit file: it has 17 fields"), false},
    };
    core::LogoFilePath = test::sourceDir() + QStringLiteral("/src/app/resources/Orlet.bmp");
    connect();
    TMain& main = open();
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("audit.txt"));
        // Removed first so that a report left by the previous case cannot pass this case's check
        // on audit.pdf.
        QFile::remove(dir.filePath(QStringLiteral("audit.pdf")));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.content);
        }
        // The chooser returns the written path without a dialog and is restored straight after the
        // trigger, so later tests get the previous chooser back.
        const audit::AuditFileChooser previous = audit::setAuditFileChooser([&](QWidget*, const QString&) { return path; });
        ui::ScriptedAsker asker;
        main.action(QStringLiteral("acImport"))->trigger();
        audit::setAuditFileChooser(previous);

        QStringList boxes;
        for (const ui::Box& box : asker.shown())
            boxes << box.text;
        // Stops at a case that shows no box or several, printing all their texts, before index 0
        // is read below.
        ASSERT_EQ(asker.shown().size(), 1) << c.name << ": " << boxes.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(asker.shown()[0].type, c.box) << c.name;
        EXPECT_TRUE(asker.shown()[0].text.startsWith(c.says)) << c.name << ": " << asker.shown()[0].text.toStdString();
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QStringLiteral("audit.pdf"))), c.report) << c.name;
    }
    // Only the CR-only case adds blocks: its two tags are new, so exactly two rows carry the
    // prefix, and the 17-field file adds none.
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM TBLADDPSTONE WHERE RFID STARTING WITH 'AUDIT-CMD-'")).toInt(), 2);
}

}  // namespace
}  // namespace quarvo::workspace

namespace quarvo::workspace {
namespace {

// The import writes the blocks through a connection of its own: after it, the blocks list shows
// what it wrote on every fetched row, not only on the row the list stands on.
TEST_F(MainFixture, ImportRfidAuditShowsWhatItWroteOnEveryListedBlock)
{
    core::LogoFilePath = test::sourceDir() + QStringLiteral("/src/app/resources/Orlet.bmp");
    core::TdmLocalStore& dm = connect();
    TMain& main = open();
    data::LiveQuery& blocks = dm.IB_QBlocks;
    ASSERT_GE(blocks.rowCount(), 5);
    // Row 4 must not be the current row, so the check covers a fetched row that the list is not
    // standing on.
    ASSERT_NE(blocks.currentRow(), 4);
    const auto at = [&](int row, const char* column) { return blocks.value(row, blocks.columnIndex(QString::fromLatin1(column))); };
    const QVariant key = at(4, "BLOCKIND");
    const QString tag = committed(QStringLiteral("SELECT RFID FROM TBLBLOCK WHERE BLOCKIND=%1").arg(key.toLongLong())).toString();
    ASSERT_FALSE(tag.isEmpty());
    // The line reuses row 4's own tag and block number, with 77 in the sixth field, which the
    // committed check below expects in LOCROW.
    const QByteArray scan = tag.toLatin1() + "," + at(4, "BLOCKNO").toString().toLatin1() +
                            ",North Yard,1,1,77,4,5,2400,1200,1000,,x,,,2026/03/05 10:00:00\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("audit.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(scan);
    }
    const audit::AuditFileChooser previous = audit::setAuditFileChooser([&](QWidget*, const QString&) { return path; });
    ui::ScriptedAsker asker;
    main.action(QStringLiteral("acImport"))->trigger();
    audit::setAuditFileChooser(previous);
    ASSERT_EQ(committed(QStringLiteral("SELECT LOCROW FROM TBLBLOCK WHERE BLOCKIND=%1").arg(key.toLongLong())).toInt(), 77);

    // The row is searched by BLOCKIND rather than assumed to be index 4, so the check holds
    // wherever the list places it after the import.
    int row = -1;
    for (int r = 0; r < blocks.rowCount(); ++r)
        if (at(r, "BLOCKIND") == key)
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(at(row, "LOCROW").toInt(), 77);
}

}  // namespace
}  // namespace quarvo::workspace
