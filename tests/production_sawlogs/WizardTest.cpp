#include "SawLogFixture.h"
#include "SheetHost.h"

#include "production/common/DataReadout.h"
#include "reports/sheets/SawLogSheets.h"
#include "production/sawlogs/SawLogWizards.h"

#include "platform/report/ReportOutput.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>

namespace quarvo::production {
namespace {

using reports::blankBridgeSawLogSheet;
using reports::bridgeSawLogSheet;
using reports::gangSawLogSheet;
using reports::kGangSawLogClass;

class SawLogWizardTest : public SawLogTest {
protected:
    // The inventory on block 1 and its slab 50, the schedules on schedule 1.
    void openInventory()
    {
        core::TdmLocalStore& dm = desk->dm;
        dm.IB_QBlocks.open();
        ASSERT_TRUE(dm.IB_QBlocks.locate({QStringLiteral("BLOCKIND")}, {1}));
        dm.IB_QSlabs.open();
        dm.IB_QSlabs.locate({QStringLiteral("SLABIND")}, {50});
        dm.IB_QJSchedule.open();
        dm.IB_QJSchedule.locate({QStringLiteral("JOBIND")}, {1});
    }
    // Rows as the default transaction sees them (written, not yet saved).
    int pending(const QString& sql) { return data::selectValue(desk->dm.IB_Transaction1, sql).toInt(); }
};

// OK opens the log exactly once in the default transaction, whatever becomes of the sheet: a
// cancelled options dialog or a failed preview still closes the wizard with OK (so the main
// window saves the log), and a second OK writes nothing more. Nothing is committed by the wizard.
TEST_F(SawLogWizardTest, OkOpensTheLogOnceWhateverHappensToTheSheet)
{
    struct Case {
        const char* name;
        bool dialogOn, dialogOk, failPreview;
        size_t printed, errors;
    } cases[] = {
        {"printed", false, true, false, 1, 0},
        {"options dialog cancelled", true, false, false, 0, 0},
        {"preview failed", false, true, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh({"UPDATE TBLBLOCK SET LOGACTIVE=0 WHERE BLOCKIND=1"});
        openInventory();
        SheetHost host;
        host.dialogOn = c.dialogOn;
        host.dialogOk = c.dialogOk;
        host.failPreview = c.failPreview;
        TdlgGWSawLogWiz wizard(desk->dm);
        wizard.applyInventoryState();
        ASSERT_TRUE(wizard.OKBtn->isEnabled());
        // The readouts show the block; typing into one changes nothing.
        EXPECT_EQ(wizard.IB_Text1->text(), QStringLiteral("1234"));
        QTest::keyClicks(wizard.IB_Text1, QStringLiteral("99"));
        EXPECT_EQ(desk->dm.IB_QBlocks.state(), data::DatasetState::Browse);
        wizard.OKBtnClick();
        wizard.OKBtnClick();
        EXPECT_EQ(wizard.result(), QDialog::Accepted);
        EXPECT_EQ(host.printed.size(), c.printed * 2);
        EXPECT_EQ(host.errors.size(), c.errors * 2);
        EXPECT_EQ(pending("SELECT LOGACTIVE FROM TBLBLOCK WHERE BLOCKIND=1"), -1);
        EXPECT_EQ(pending("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK WHERE LINKTOBLOCK=1 AND TRANTYPE=3 AND "
                          "COMMENT='Gang Wire Saw Request Generated'"),
                  1);
        EXPECT_EQ(committed("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK").toInt(), 0);
    }
}

// A log another user opened (and saved) after the wizard was shown: OK says so, writes nothing
// and leaves OK disabled with the wizard's own refusal.
TEST_F(SawLogWizardTest, OkOnALogOpenedMeanwhileByAnotherUserWritesNothing)
{
    fresh({"UPDATE TBLBLOCK SET LOGACTIVE=0 WHERE BLOCKIND=1"});
    openInventory();
    SheetHost host;
    ui::ScriptedAsker asker;
    TdlgGWSawLogWiz wizard(desk->dm);
    wizard.applyInventoryState();
    ASSERT_TRUE(wizard.OKBtn->isEnabled());
    auto other = db_->connect();
    runCommitted(*other, {"UPDATE TBLBLOCK SET LOGACTIVE=-1 WHERE BLOCKIND=1"});
    other->disconnect();
    wizard.OKBtnClick();
    EXPECT_NE(wizard.result(), QDialog::Accepted);
    EXPECT_FALSE(wizard.OKBtn->isEnabled());
    EXPECT_EQ(wizard.stConversionText->text(), QStringLiteral("Block already selected"));
    ASSERT_EQ(texts(asker).size(), 1);
    EXPECT_TRUE(texts(asker).first().startsWith(QStringLiteral("Another user has put this block on a saw log")));
    EXPECT_TRUE(host.printed.empty());
    EXPECT_EQ(pending("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK WHERE LINKTOBLOCK=1"), 0);
}

// "Print" and "Cancel" write nothing; the bridge wizard writes its slab's log opening.
TEST_F(SawLogWizardTest, PrintAndCancelWriteNothingAndTheBridgeWizardOpensTheSlabLog)
{
    fresh({"UPDATE TBLSLAB SET LOGACTIVE=0 WHERE SLABIND=50", "UPDATE TBLBLOCK SET LOGACTIVE=0 WHERE BLOCKIND=1"});
    openInventory();
    SheetHost host;
    {
        TdlgGWSawLogWiz wizard(desk->dm);
        wizard.HelpBtnClick();
        wizard.HelpBtnClick();
        wizard.CancelBtn->click();
        EXPECT_EQ(wizard.result(), QDialog::Rejected);
        EXPECT_EQ(host.printed.size(), 2u);
    }
    EXPECT_EQ(pending("SELECT COUNT(*) FROM TBLTRANSACTIONBLOCK"), 0);
    EXPECT_EQ(pending("SELECT LOGACTIVE FROM TBLBLOCK WHERE BLOCKIND=1"), 0);

    TdlgBRSawLogWiz bridge(desk->dm);
    bridge.applyInventoryState();
    bridge.OKBtnClick();
    EXPECT_EQ(bridge.result(), QDialog::Accepted);
    EXPECT_EQ(pending("SELECT LOGACTIVE FROM TBLSLAB WHERE SLABIND=50"), -1);
    EXPECT_EQ(pending("SELECT COUNT(*) FROM TBLTRANSACTIONSLAB WHERE LINKTOSLAB=50 AND TRANTYPE=3 AND "
                      "COMMENT='Bridge Saw Request Generated' AND LINKTOBLOCKTRAN IS NULL"),
              1);
    ASSERT_EQ(host.printed.size(), 3u);
    EXPECT_TRUE(host.lastText().contains(QStringLiteral("1234/3")));
}

// "Print" previews the sheet as a window of the wizard (usable while the modal wizard is open);
// OK afterwards prints a new sheet with the schedule chosen since, not the earlier preview.
TEST_F(SawLogWizardTest, PrintPreviewsInTheWizardAndOkPrintsTheScheduleThenChosen)
{
    fresh({"UPDATE TBLBLOCK SET LOGACTIVE=0 WHERE BLOCKIND=1",
           "INSERT INTO TBLJOBSCHEDULE (JOBIND, LINKTOPROJ, JSNO, JSTITLE, LINKTOBSAWWO) VALUES (2, 1, 'S2', "
           "'Garden steps', 2)"});
    openInventory();
    SheetHost host;
    host.keepOpen = true;
    QWidget mainWindow;
    TdlgGWSawLogWiz wizard(desk->dm, &mainWindow);
    wizard.applyInventoryState();
    wizard.HelpBtnClick();
    ASSERT_EQ(host.printed.size(), 1u);
    EXPECT_EQ(host.owners.back(), &wizard);
    EXPECT_TRUE(host.lastText().contains(QStringLiteral("Sills")));

    ASSERT_TRUE(desk->dm.IB_QJSchedule.locate({QStringLiteral("JOBIND")}, {2}));
    wizard.OKBtnClick();
    ASSERT_EQ(host.printed.size(), 2u);
    EXPECT_EQ(host.owners.back(), &mainWindow);
    EXPECT_TRUE(host.lastText().contains(QStringLiteral("Garden steps")));
    EXPECT_EQ(reports::registry::openClasses(), QStringList{kGangSawLogClass});
    reports::registry::closePreview(kGangSawLogClass);
}

// The checks the main window's command makes before the wizard shows: a later failing check
// replaces the text of an earlier one, and OK stays disabled.
TEST_F(SawLogWizardTest, ChecksShowTheirReasonAndDisableOk)
{
    struct Case {
        const char* name;
        QStringList setup;
        QString reason;  // empty: OK enabled
    } cases[] = {
        {"a block in stock", {"UPDATE TBLBLOCK SET LOGACTIVE=0"}, QString()},
        {"already on a log", {}, QStringLiteral("Block already selected")},
        {"complete", {"UPDATE TBLBLOCK SET LOGACTIVE=0", "INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE) VALUES (1, 5)"},
         QStringLiteral("Block is Complete")},
        {"complete and on a log", {"INSERT INTO TBLTRANSACTIONBLOCK (LINKTOBLOCK, TRANTYPE) VALUES (1, 5)"},
         QStringLiteral("Block already selected")},
        {"no block", {"DELETE FROM TBLSLAB", "DELETE FROM TBLGSLIST", "DELETE FROM TBLBLOCK"},
         QStringLiteral("No Block selected")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(c.setup);
        core::TdmLocalStore& dm = desk->dm;
        dm.IB_QBlocks.open();
        TdlgGWSawLogWiz wizard(dm);
        wizard.applyInventoryState();
        EXPECT_EQ(wizard.OKBtn->isEnabled(), c.reason.isEmpty());
        EXPECT_EQ(wizard.stConversionText->isVisibleTo(&wizard), !c.reason.isEmpty());
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(wizard.stConversionText->text(), c.reason);
        }
    }
}

// The sheets: the block's head and 18 numbered rows; a part block prints its residual size;
// the blank bridge log prints one page with no slab's data even where no slab has key 1.
TEST_F(SawLogWizardTest, SheetsPrintTheirRowsAndTheBlankLogNeedsNoSlab)
{
    fresh({"UPDATE TBLBLOCK SET RFID='E200-77', RLENGTH=1100, RWIDTH=900, RHEIGHT=800 WHERE BLOCKIND=1"});
    data::Transaction& t = desk->dm.IB_Transaction1;
    report::ReportRun run(t);
    report::ReportPages pages;
    const QString shots = qEnvironmentVariable("QUARVO_SHOTS");
    const auto text = [&](report::Report& sheet) {
        sheet.generate(pages);
        if (!shots.isEmpty() && pages.pageCount() > 0)
            pages.image(0, 100).save(shots + QLatin1Char('/') + sheet.name + QString::number(sheet.data == nullptr) +
                                     QStringLiteral(".png"));
        QString all;
        for (int i = 0; i < pages.pageCount(); ++i)
            all += pages.pageText(i) + QLatin1Char('\n');
        return all;
    };

    const QString gang = text(*gangSawLogSheet(run, 1, 1));
    EXPECT_EQ(pages.pageCount(), 1);
    for (const char* expected : {"Gang/Wire Saw Log", "1234", "E200-77", "S1", "Sills", "P1", "Front", "3000",
                                    "2000", "1500", "9.000", "Job Name", "TOTAL", "WASTAGE", "08"})
        EXPECT_TRUE(gang.contains(QLatin1String(expected))) << expected;
    QStringList numbers;
    for (const QString& line : gang.split(QLatin1Char('\n')))
        if (line.toInt() > 0 && line.toInt() <= 18 && line == QString::number(line.toInt()))
            numbers << line;
    QStringList oneTo18;
    for (int n = 1; n <= 18; ++n)
        oneTo18 << QString::number(n);
    EXPECT_EQ(numbers, oneTo18);

    auto admin = db_->connect();
    runCommitted(*admin, {"UPDATE TBLBLOCK SET PARTIALVOL=2 WHERE BLOCKIND=1"});
    t.commit();
    const QString part = text(*gangSawLogSheet(run, 1, 1));
    for (const char* expected : {"1100", "900", "800", "0.792"})
        EXPECT_TRUE(part.contains(QLatin1String(expected))) << expected;
    EXPECT_FALSE(part.contains("3000"));

    // The gang log as a PDF file, as the preview's export writes it.
    QTemporaryDir pdfDir;
    const QString pdf = pdfDir.filePath(QStringLiteral("log.pdf"));
    report::writePdf(pages, pdf);
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5).startsWith("%PDF"));
    EXPECT_GT(written.size(), 1000);

    const QString slab = text(*bridgeSawLogSheet(run, 50, 1));
    EXPECT_TRUE(slab.contains("Bridge Saw Log"));
    EXPECT_TRUE(slab.contains("1234/3"));
    EXPECT_TRUE(slab.contains("Project"));
    EXPECT_FALSE(slab.contains("Stone Type:"));

    runCommitted(*admin, {"DELETE FROM TBLITEM", "DELETE FROM TBLBSLIST", "DELETE FROM TBLSLAB WHERE SLABIND=1"});
    t.commit();
    const QString blank = text(*blankBridgeSawLogSheet(run, 1));
    EXPECT_EQ(pages.pageCount(), 1);
    for (const char* expected : {"Bridge Saw Log", "Project:", "Stone Type:", "18", "09"})
        EXPECT_TRUE(blank.contains(QLatin1String(expected))) << expected;
    for (const char* absent : {"1234", "Sills", "Front", "2000"})
        EXPECT_FALSE(blank.contains(QLatin1String(absent))) << absent;
}

}  // namespace
}  // namespace quarvo::production
