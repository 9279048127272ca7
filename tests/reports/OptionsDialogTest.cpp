/*
 * Checks the report options dialog against the process-wide report values and the stored settings
 * file. Each test points the settings store at a file in a fresh temporary directory and resets
 * settings and process values, so nothing set in one test reaches the next. Building the dialog
 * reads the globals into its controls and zeroes the page range. OK writes the controls back and
 * saves the settings, while Cancel leaves both as they were.
 */
#include "core/globals/ProcessValues.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "reports/options/TOKHelpRightDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::reports;

namespace {

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store file lives in dir, which QTemporaryDir removes with the fixture, so every test
        // starts with no stored settings.
        core::setSettingsStoreFile(dir.filePath("Quarvo.conf"));
        core::resetSettingsToDefaults();
        core::resetProcessValues();
    }
    void TearDown() override
    {
        // The store file is cleared before dir is deleted with the fixture, and the globals are
        // reset so later suites see defaults.
        core::setSettingsStoreFile(QString());
        core::resetSettingsToDefaults();
        core::resetProcessValues();
    }
    // Reads a key straight from the INI file through a separate QSettings, so the result shows
    // what reached the disk rather than what the process holds; a key never written gives an empty
    // string.
    QString stored(const QString& key) const
    {
        return QSettings(dir.filePath("Quarvo.conf"), QSettings::IniFormat).value(key).toString();
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(OptionsDialogTest, OpeningClearsThePageRangeAndShowsTheValues)
{
    // A nonzero range set before construction shows that the dialog itself clears it.
    core::ReportFirstPage = 3;
    core::ReportLastPage = 5;
    core::UseReportDialog = true;
    core::ReportCurrentRoundOnly = true;
    // 2004 lies inside the year box's range, so the box shows it unchanged.
    core::QuarvoItemDefYear = 2004;
    TOKHelpRightDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Report Options Dialog");
    EXPECT_EQ(core::ReportFirstPage, 0);
    EXPECT_EQ(core::ReportLastPage, 0);
    EXPECT_TRUE(dlg.CBShowPrintDialog->isChecked());
    EXPECT_TRUE(dlg.CBReportYear->isChecked());
    EXPECT_TRUE(dlg.CBPreview->isChecked());
    EXPECT_EQ(dlg.SpinEditYear->value(), 2004);
    EXPECT_EQ(dlg.SpinEditStart->value(), 0);
    EXPECT_EQ(dlg.CBReportYear->text(), "Export to PDF");
    EXPECT_EQ(dlg.Label1->text(),
              "Hint: These options can be set once via the system preferences dialog. This dialog may be avoided by "
              "unchecking the \"Show Print Dialog before printing\" checkbox.");

    // Cancel must neither write back nor save: the global stays true and the key is still absent
    // from the file, which reads as empty.
    dlg.CancelBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(core::ReportFirstPage, 0);
    EXPECT_TRUE(core::UseReportDialog);
    EXPECT_EQ(stored("Performance/UseReportDialog"), "");
}

TEST_F(OptionsDialogTest, OkStoresTheChoicesAndSavesTheSettings)
{
    struct Case {
        int start, end, year;
        bool showDialog, exportBox, preview;
        int keptYear;
    };
    // Each case sets every control, then lists what OK must leave behind. The year box clamps to
    // 1997 to 2006, so 2010 becomes 2006 and 1990 becomes 1997, and that clamped value is what
    // reaches the global and the file. A negative start page is passed through as set.
    const Case cases[] = {
        {2, 4, 2003, false, true, false, 2003},
        {-3, 0, 2010, true, false, true, 2006},  // the year box holds 1997 to 2006
        {0, 0, 1990, true, true, true, 1997},
    };
    for (const Case& c : cases) {
        // Start pages differ between cases, so they label a failing case.
        SCOPED_TRACE(c.start);
        TOKHelpRightDlg dlg;
        dlg.SpinEditStart->setValue(c.start);
        dlg.SpinEditEnd->setValue(c.end);
        dlg.SpinEditYear->setValue(c.year);
        dlg.CBShowPrintDialog->setChecked(c.showDialog);
        dlg.CBReportYear->setChecked(c.exportBox);
        dlg.CBPreview->setChecked(c.preview);
        dlg.OKBtn->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(core::ReportFirstPage, c.start);
        EXPECT_EQ(core::ReportLastPage, c.end);
        EXPECT_EQ(core::UseReportDialog, c.showDialog);
        EXPECT_EQ(core::ReportCurrentRoundOnly, c.exportBox);
        EXPECT_EQ(core::ReportAlwaysPreview, c.preview);
        EXPECT_EQ(core::QuarvoItemDefYear, c.keptYear);
        // The INI file holds the flag as 1 or 0 and the year as its number, which shows that OK
        // saved the settings and did not only set the globals.
        EXPECT_EQ(stored("Performance/UseReportDialog"), c.showDialog ? "1" : "0");
        EXPECT_EQ(stored("Performance/TarvItemDefYear"), QString::number(c.keptYear));

        // The next dialog shows what was stored, with the range cleared again.
        TOKHelpRightDlg next;
        EXPECT_EQ(next.CBShowPrintDialog->isChecked(), c.showDialog);
        EXPECT_EQ(next.CBReportYear->isChecked(), c.exportBox);
        EXPECT_EQ(next.SpinEditYear->value(), c.keptYear);
        EXPECT_EQ(core::ReportFirstPage, 0);
    }
}
