/*
 * Tests the scanner audit report against a small fixture database of one warehouse, area, stock
 * code and four blocks, two of which have block transactions. The first test parses scan lines,
 * keeps the newest scan per tag and generates the report with a band log attached. It then checks
 * which items each detail band prints or sets bold, and the summary counts. The second test
 * launches the report through a test launch host registered with setLaunchHost. It checks the PDF
 * name, that a cancelled options step writes nothing, that a confirmed one writes a PDF, and that
 * a missing audit file shows a message.
 */
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/report/BandLog.h"
#include "platform/report/ReportPages.h"
#include "platform/ui/Asker.h"
#include "reports/audit/RptBlocksAudit.h"
#include "reports/launch/ReportLauncher.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarvo::reports {
namespace {

using core::audit::AuditRow;

// Blocks the audit file is set against: one that matches the scan exactly, one completed (type
// number 31), one part processed (30), one inactive with its tag returned and other sizes.
class AuditReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection_ = db_.connect();
        // All fixture rows go into one transaction that is committed at the end, so the read
        // transactions in the tests see them.
        data::Transaction t(*connection_);
        for (const char* sql : {
                 "INSERT INTO TBLWAREHOUSE(WAREHOUSEIND, WAREHOUSE) VALUES(1, 'North')",
                 "INSERT INTO TBLAREA(AREAIND, LINKTOWAREHOUSE, SMALLAREAIND) VALUES(11, 1, 2)",
                 "INSERT INTO TBLSTOCKCODE(STOCKCODEIND, STOCKCODENO, MIMSPRICE) VALUES(501, 123, 10)",
                 "INSERT INTO TBLBLOCK(BLOCKIND, RFID, BLOCKNO, \"LENGTH\", WIDTH, HEIGHT, LINKTOAREA, LOCROW, LOCPOS, LOCHT, "
                 "LINKTOSTOCKCODE) VALUES(1, 'SAME', '0017', 2400, 1200, 1000, 11, 3, 4, 5, 501)",
                 "INSERT INTO TBLBLOCK(BLOCKIND, RFID, BLOCKNO, \"LENGTH\", WIDTH, HEIGHT, LINKTOAREA, LOCROW, LOCPOS, LOCHT, "
                 "LINKTOSTOCKCODE) VALUES(2, 'DONE', '0017', 2400, 1200, 1000, 11, 3, 4, 5, 501)",
                 "INSERT INTO TBLBLOCK(BLOCKIND, RFID, BLOCKNO, \"LENGTH\", WIDTH, HEIGHT, LINKTOAREA, LOCROW, LOCPOS, LOCHT, "
                 "LINKTOSTOCKCODE) VALUES(3, 'PART', '0017', 2400, 1200, 1000, 11, 3, 4, 5, 501)",
                 "INSERT INTO TBLBLOCK(BLOCKIND, RFID, BLOCKNO, \"LENGTH\", WIDTH, HEIGHT, LINKTOAREA, LOCROW, LOCPOS, LOCHT, "
                 "LINKTOSTOCKCODE, BLOCKACTIVE, STAGATT) VALUES(4, 'GONE', '0018', 2000, 1200, 1000, 11, 3, 4, 5, 501, 'N', 'Y')",
                 "INSERT INTO TBLTRANSACTIONBLOCK(LINKTOBLOCK, TRANTYPE) VALUES(2, 5)",
                 "INSERT INTO TBLTRANSACTIONBLOCK(LINKTOBLOCK, TRANTYPE) VALUES(3, 4)",
             })
            data::execute(t, QString::fromLatin1(sql));
        t.commit();
    }

    // Builds one comma-separated scan line whose fields after the tag carry 17, North, sizes 2400,
    // 1200, 1000 and stock code 123, ending in CRLF; scan("SAME") therefore matches block 1 field
    // for field.
    static QByteArray scan(const char* tag, const char* when = "2026/03/05 10:00:00")
    {
        return QByteArray(tag) + ",17,North,1,2,3,4,5,2400,1200,1000,123,x,,," + when + "\r\n";
    }

    test::TempDatabase db_;
    std::unique_ptr<data::Connection> connection_;
};

TEST_F(AuditReportTest, TicksNewTagsBoldsDifferencesAndFlagsBlocks)
{
    // Six lines but five tags: NEW is scanned twice, and only its 2 March scan should survive
    // newestScanPerTag, as checked below.
    const QByteArray file = scan("SAME") + scan("NEW", "2026/03/01 10:00:00") + scan("NEW", "2026/03/02 10:00:00") +
                            scan("DONE") + scan("PART") + scan("GONE");
    const core::audit::AuditFileResult read = core::audit::parseAuditText(file);
    ASSERT_TRUE(read.error.isEmpty());
    data::Transaction transaction(*connection_, data::Isolation::ReadCommitted, true);
    report::ReportRun run(transaction);
    TRptBlocksAudit report(core::audit::newestScanPerTag(read.rows), run);
    report::BandLog log;
    // Without the log, generate records nothing for the checks that follow to read.
    report.log = &log;
    report::ReportPages pages;
    report.generate(pages);

    const QVector<report::LoggedBand> details = log.of(report::BandKind::Detail);
    // One detail band per distinct tag: SAME, NEW, DONE, PART and GONE.
    ASSERT_EQ(details.size(), 5) << log.dump().toStdString();
    // Bands are keyed by their printed RFID so each case below is looked up by its tag.
    QHash<QString, report::LoggedBand> byTag;
    for (const report::LoggedBand& band : details)
        byTag.insert(band.text(QStringLiteral("QRDBTextRFID")), band);
    // Yields false both when the item was printed plain and when it was not printed at all.
    const auto bold = [](const report::LoggedBand& band, const char* item) {
        const report::LoggedItem* logged = band.item(QString::fromLatin1(item));
        return logged && logged->bold;
    };
    const auto printed = [](const report::LoggedBand& band, const char* item) {
        return band.item(QString::fromLatin1(item)) != nullptr;
    };

    const report::LoggedBand same = byTag.value(QStringLiteral("SAME"));
    EXPECT_EQ(same.text(QStringLiteral("QRDBTextBlockNo")), QStringLiteral("0017"));
    // 2400 x 1200 x 1000 mm gives 2.4 x 1.2 x 1.0 = 2.880 m3.
    EXPECT_EQ(same.text(QStringLiteral("QRExprVolume")), QStringLiteral("2.880"));
    for (const char* item : {"QRDBTextBlockNo", "QRDBTextLength", "QRDBTextArea", "QRDBTextWarehouse", "QRDBTextStockCode"})
        EXPECT_FALSE(bold(same, item)) << item;
    for (const char* item : {"QRImageNewBlock", "QRLabel19", "QRLabel20", "QRLabel21"})
        EXPECT_FALSE(printed(same, item)) << item;

    const report::LoggedBand fresh = byTag.value(QStringLiteral("NEW"));
    EXPECT_EQ(fresh.text(QStringLiteral("QRDBTextScanDate")), QStringLiteral("2026/03/02 10:00:00"));
    // NEW has no block row in the database, so the new-block image prints and its fields are bold.
    EXPECT_TRUE(printed(fresh, "QRImageNewBlock"));
    for (const char* item : {"QRDBTextBlockNo", "QRDBTextLength", "QRDBTextRow", "QRDBTextWarehouse", "QRDBTextStockCode"})
        EXPECT_TRUE(bold(fresh, item)) << item;
    EXPECT_FALSE(printed(fresh, "QRLabel19") || printed(fresh, "QRLabel20") || printed(fresh, "QRLabel21"));

    // DONE carries a TRANTYPE 5 row and shows QRLabel21; PART, with TRANTYPE 4, does not.
    EXPECT_TRUE(printed(byTag.value(QStringLiteral("DONE")), "QRLabel21"));
    EXPECT_FALSE(printed(byTag.value(QStringLiteral("PART")), "QRLabel21"));
    const report::LoggedBand gone = byTag.value(QStringLiteral("GONE"));
    // GONE is inactive with STAGATT 'Y'; its length 2000 and number 0018 differ from the scan's
    // 2400 and 17, while its width 1200 matches and stays plain.
    EXPECT_TRUE(printed(gone, "QRLabel19") && printed(gone, "QRLabel20"));
    EXPECT_TRUE(bold(gone, "QRDBTextLength") && bold(gone, "QRDBTextBlockNo"));
    EXPECT_FALSE(bold(gone, "QRDBTextWidth"));

    const QVector<report::LoggedBand> summary = log.of(report::BandKind::Summary);
    ASSERT_EQ(summary.size(), 1);
    EXPECT_EQ(summary[0].text(QStringLiteral("QRExpr1")), QStringLiteral("5 In No"));
    EXPECT_EQ(summary[0].text(QStringLiteral("QRExpr2")), QStringLiteral("1 In No"));
}

// The program's steps with a logo of the test's own, no options dialog and errors recorded.
class TestHost : public LaunchHost {
public:
    explicit TestHost(QString logo) : logo_(std::move(logo)) {}
    void setBusyCursor(bool) override {}
    bool useReportDialog() const override { return dialog; }
    bool confirmOptions(QWidget*) override { return confirm; }
    QString logoFilePath() const override { return logo_; }
    // The error is rethrown to read its message; only exceptions derived from std::exception are
    // recorded.
    void reportError(std::exception_ptr error) override
    {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors << QString::fromUtf8(e.what());
        }
    }
    // The test flips these between calls to select the dialog path and its answer.
    bool dialog = false;
    bool confirm = true;
    QStringList errors;

private:
    QString logo_;
};

TEST_F(AuditReportTest, WritesThePdfBesideTheAuditFileUnlessTheOptionsAreCancelled)
{
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    // A real 40x20 image is written so the launch has a logo file to load.
    QImage(40, 20, QImage::Format_RGB32).save(logo);
    const QString audit = dir.filePath(QStringLiteral("yard 3.txt"));
    {
        QFile out(audit);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(scan("SAME") + scan("NEW"));
    }
    TestHost host(logo);
    setLaunchHost(&host);
    data::Transaction transaction(*connection_, data::Isolation::ReadCommitted, true);
    const QString pdf = dir.filePath(QStringLiteral("yard 3.pdf"));
    // The PDF sits beside the audit file with the same base name, space included.
    EXPECT_EQ(auditReportPdfName(audit), pdf);

    // With the dialog used and the answer false, the launch returns false and no PDF is written.
    host.dialog = true;
    host.confirm = false;
    EXPECT_FALSE(PrintAuditReport(audit, true, transaction));
    EXPECT_FALSE(QFile::exists(pdf));

    host.confirm = true;
    EXPECT_TRUE(PrintAuditReport(audit, true, transaction));
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(QLatin1Char('\n')).toStdString();
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Every PDF file begins with the bytes "%PDF-".
    EXPECT_TRUE(written.read(5) == "%PDF-");

    // The asker is created before the call so it captures the message box the missing file raises.
    ui::ScriptedAsker asker;
    EXPECT_FALSE(PrintAuditReport(dir.filePath(QStringLiteral("missing.txt")), true, transaction));
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].text, QStringLiteral("Scanner audit file is missing or Preferences not set correctly"));
    // The host is unregistered so later tests do not launch through this test's host.
    setLaunchHost(nullptr);
}

}  // namespace
}  // namespace quarvo::reports
