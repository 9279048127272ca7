/*
 * Checks the preferences dialog end to end without an event loop or real pickers. Each test sets
 * the global settings, builds a TPreferences that reads them when it is constructed, and checks
 * its widgets. It then edits widgets and calls the slot methods directly. Results are read back
 * from the globals, from the RecordingMainWindow autosave record, from the store file, and, after
 * reload(), from a simulated next run. The pickColor and pickFolder hooks replace the interactive
 * choosers. A refused number makes OKBtnClick throw ConversionError, which AppException turns into
 * a box that the scripted asker answers.
 */
#include "PreferencesFixture.h"

#include "core/datamodule/events/UserMessages.h"
#include "core/failures/AppException.h"
#include "core/preferences/TPreferences.h"
#include "core/util/ConversionError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTabWidget>
#include <QFile>

using namespace quarvo;
using namespace quarvo::core;

namespace {

using PreferencesDialogTest = test::PreferencesFixture;

TEST_F(PreferencesDialogTest, OpeningShowsTheSettingsAndOkStoresEditsThatTheNextRunLoads)
{
    // These are set before the dialog is built because the constructor copies the globals into the
    // widgets.
    ServerName = QStringLiteral("db.works");
    DBName = QStringLiteral("/data/prod.fdb");
    YTDYear = 2020;  // not in the year list: still shown, so OK keeps it
    StoneDensity = 2650;
    AutoSave = 45;   // out of the box's range: shown clamped
    MainText = QStringLiteral("Crestmoor");
    Colors::Printing = 2;

    TPreferences dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quarvo Preferences"));
    EXPECT_EQ(dialog.ServerName->text(), QStringLiteral("db.works"));
    EXPECT_EQ(dialog.ComboBoxDBList->currentText(), QStringLiteral("/data/prod.fdb"));
    EXPECT_EQ(dialog.ComboBoxYear->currentText(), QStringLiteral("2020"));
    EXPECT_EQ(dialog.EditDensity->text(), QStringLiteral("2650"));
    // The spin box tops out at 20, so 45 is displayed as 20; OK then stores whatever the box
    // holds.
    EXPECT_EQ(dialog.SpinEditSave->value(), 20);
    EXPECT_EQ(dialog.Label23->text(), QStringLiteral("Crestmoor"));
    EXPECT_TRUE(dialog.cbPrintColor->isChecked());
    // A colour box that is not touched shows the current global, and after reload
    // Colors::Estimates is still 0xE1FDEF.
    EXPECT_EQ(TPreferences::boxColor(dialog.EstimatesColor), Colors::Estimates);

    // The constructor registers this object as core::Main, so the setAutoSave call made by OK is
    // recorded here; it must exist before OKBtnClick.
    test::RecordingMainWindow main;
    dialog.ServerName->setText(QStringLiteral("other.host"));
    dialog.ComboBoxDBList->setEditText(QStringLiteral("quarvodata"));
    dialog.ImportDir->setText(QStringLiteral("/in"));
    dialog.ExportDir->setText(QStringLiteral("/out"));
    dialog.CBShowPrintDialog->setChecked(true);
    dialog.cbPDFReports->setChecked(true);
    dialog.SpinEditMonthCutOff->setValue(99);  // clamps to 28
    dialog.SpinEditLogCutoff->setValue(12);
    dialog.SpinEditRepMonth->setValue(7);
    // The combo index itself is stored: index 1 reloads as YTDPeriod 1.
    dialog.ComboBoxYrPeriod->setCurrentIndex(1);
    dialog.ComboBoxYear->setEditText(QStringLiteral("2014"));
    dialog.cbAutoSave->setChecked(false);
    dialog.SpinEditSave->setValue(3);
    // The leading space is tolerated, so " 2700" is taken as 2700.
    dialog.EditDensity->setText(QStringLiteral(" 2700"));
    dialog.rptSecondText->setText(QStringLiteral("Second line"));
    dialog.cbPrintColor->setChecked(false);
    dialog.EditSMTPHost->setText(QStringLiteral("mail.works"));
    dialog.EditSMTPUserID->setText(QStringLiteral("mailer"));
    dialog.EditSMTPPWord->setText(QStringLiteral("pw"));
    // The password box masks each character, so two typed characters display as "**".
    EXPECT_EQ(dialog.EditSMTPPWord->displayText(), QStringLiteral("**"));
    dialog.pickColor = [](const QColor&) { return QColor(0x11, 0x22, 0x33); };
    // The picker receives the box's colour and returns 0x11,0x22,0x33; the box takes that colour,
    // and OK copies it to the global.
    dialog.ColorBoxClick(dialog.SchedulesColor);
    dialog.TabbedPrefs->setCurrentIndex(3);
    // OK is invoked as a plain call, so everything it does has finished when it returns.
    dialog.OKBtnClick();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Autosave is switched off but the minutes are still passed on: off, 3.
    EXPECT_FALSE(main.autoSaveOn);
    EXPECT_EQ(main.autoSaveMinutes, 3);
    EXPECT_EQ(PreferencesPage, 3);
    EXPECT_EQ(ReportMonth, 7);
    EXPECT_EQ(Colors::Printing, 1);
    // The colour is kept with red in the low byte: red 0x11, green 0x22, blue 0x33 gives 0x332211.
    EXPECT_EQ(Colors::Schedules, 0x332211);
    // The folder paths are read straight from the store file under the FilePaths group.
    EXPECT_EQ(stored(QStringLiteral("FilePaths/ImportDir")), QStringLiteral("/in"));
    EXPECT_EQ(stored(QStringLiteral("FilePaths/ExportDir")), QStringLiteral("/out"));

    // reload() resets every setting to its default before loading, so each check below proves the
    // value was persisted, not just left in a global.
    reload();
    EXPECT_EQ(ServerName, QStringLiteral("other.host"));
    EXPECT_EQ(DBName, QStringLiteral("quarvodata"));
    EXPECT_TRUE(UseReportDialog);
    EXPECT_TRUE(ExportToPDF);
    EXPECT_EQ(DayMonthCutoff, 28);
    EXPECT_EQ(LogSubmitCutoff, 12);
    EXPECT_EQ(YTDPeriod, 1);
    EXPECT_EQ(YTDYear, 2014);
    EXPECT_FALSE(UseAutoSave);
    EXPECT_EQ(AutoSave, 3);
    EXPECT_EQ(StoneDensity, 2700);
    EXPECT_EQ(SecondText, QStringLiteral("Second line"));
    EXPECT_EQ(Colors::Printing, 1);
    EXPECT_EQ(Colors::Schedules, 0x332211);
    EXPECT_EQ(Colors::Estimates, 0xE1FDEF);
    EXPECT_EQ(SMTPHost, QStringLiteral("mail.works"));
    EXPECT_EQ(SMTPUserID, QStringLiteral("mailer"));
    EXPECT_EQ(SMTPPWord, QStringLiteral("pw"));

    // The next opening shows the page of the last OK; Cancel leaves it.
    TPreferences again;
    // OK saved PreferencesPage 3, so a new dialog opens on that tab.
    EXPECT_EQ(again.TabbedPrefs->currentIndex(), 3);
    again.TabbedPrefs->setCurrentIndex(1);
    again.CancelBtnClick();
    // Cancel does not write the current tab back, so the page stays at 3 rather than 1.
    EXPECT_EQ(PreferencesPage, 3);
}

TEST_F(PreferencesDialogTest, EveryTabTitleIsInSightAtTheDialogsNaturalSize)
{
    TPreferences dialog;
    // The dialog is sized to its size hint and must be exposed before the tab geometry is final.
    dialog.adjustSize();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTabBar* bar = dialog.TabbedPrefs->tabBar();
    ASSERT_GE(bar->count(), 6);
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << bar->tabText(i).toStdString();
}

TEST_F(PreferencesDialogTest, OkAnnouncesTheNewColoursOnceAfterTakingThem)
{
    TPreferences dialog;
    dialog.pickColor = [](const QColor&) { return QColor(0x40, 0x50, 0x60); };
    dialog.ColorBoxClick(dialog.ProductsColor);
    // Resetting the Inventory box gives its default colour, which OK stores as 0xFFFEE1.
    dialog.DefaultColorClick(dialog.InventoryColor);

    QList<int> productsAtMessage;
    QObject receiver;
    // A direct connection runs the lambda inside OKBtnClick, so it records Colors::Products at the
    // moment UM_UPDATECOLORS is sent. This proves the colours are assigned before the
    // announcement.
    QObject::connect(&userMessages(), &UserMessageBus::toMainWindow, &receiver,
                     [&](UserMessage m) { if (m == UM_UPDATECOLORS) productsAtMessage.append(Colors::Products); },
                     Qt::DirectConnection);
    dialog.OKBtnClick();
    // Exactly one UM_UPDATECOLORS is sent, however many colour boxes changed.
    ASSERT_EQ(productsAtMessage.size(), 1);
    EXPECT_EQ(productsAtMessage[0], 0x605040);
    EXPECT_EQ(Colors::Inventory, 0xFFFEE1);

    // A cancelled picker keeps the box as it was.
    TPreferences second;
    // An invalid QColor stands for a picker that was cancelled.
    second.pickColor = [](const QColor&) { return QColor(); };
    second.ColorBoxClick(second.ProductsColor);
    // The second dialog shows 0x605040 because the first dialog's OK set Colors::Products to it.
    EXPECT_EQ(TPreferences::boxColor(second.ProductsColor), 0x605040);
}

// A density or year OK cannot take (not a whole number, or one its setting cannot hold) stops
// OK before anything is taken: no value of the dialog is in effect for the running program, the
// autosave timer is as it was, nothing is stored.
TEST_F(PreferencesDialogTest, ARefusedNumberStopsOkBeforeAnythingIsTaken)
{
    struct Case {
        const char* density;
        const char* year;
    };
    // The cases are a fraction, a word, a negative number, zero (density must be at least 1) and a
    // year below 1900.
    const Case cases[] = {{"27.5", "2012"}, {"2600", "next"}, {"-5", "2012"}, {"0", "2012"}, {"2600", "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.density) + " " + c.year);
        // All cases share one test, so the defaults and the store file are reset by hand for each.
        resetSettingsToDefaults();
        QFile::remove(storeFile());
        test::RecordingMainWindow main;
        TPreferences dialog;
        dialog.ServerName->setText(QStringLiteral("never.taken"));
        dialog.SpinEditSave->setValue(7);
        dialog.EditSMTPHost->setText(QStringLiteral("never.taken"));
        dialog.EditDensity->setText(QLatin1String(c.density));
        dialog.ComboBoxYear->setEditText(QLatin1String(c.year));
        EXPECT_THROW(dialog.OKBtnClick(), ConversionError);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_NE(ServerName, QStringLiteral("never.taken"));
        // The defaults AutoSave 3, StoneDensity 2500 and YTDYear 2011 survive, even though the
        // spin box was set to 7.
        EXPECT_EQ(AutoSave, 3);
        // -1 is the recorder's initial value, so it shows setAutoSave was never called.
        EXPECT_EQ(main.autoSaveMinutes, -1);  // the timer was not touched
        EXPECT_EQ(StoneDensity, 2500);
        EXPECT_EQ(YTDYear, 2011);
        EXPECT_NE(SMTPHost, QStringLiteral("never.taken"));
        // The store file was removed above, so its absence shows OK wrote nothing.
        EXPECT_FALSE(QFile::exists(storeFile()));
    }
}

// The typing slip is told plainly, naming the box by its caption; OK goes back to the dialog,
// nothing ends.
TEST_F(PreferencesDialogTest, NumberThatIsNotWholeIsToldPlainly)
{
    const struct {
        const char* density;
        const char* year;
        const char* says;
    } cases[] = {
        {"25.5", "2012", "'25.5' is not a valid integer value for Default Stone Density"},
        {"2600", "next", "'next' is not a valid integer value for YTD Report Year"},
        {"-5", "2012", "'-5' is out of range for Default Stone Density: it must be at least 1 and at most 100000"},
        {"0", "2012", "'0' is out of range for Default Stone Density: it must be at least 1 and at most 100000"},
        {"2600", "12", "'12' is out of range for YTD Report Year: it must be at least 1900 and at most 9999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        TPreferences dialog;
        dialog.EditDensity->setText(QLatin1String(c.density));
        dialog.ComboBoxYear->setEditText(QLatin1String(c.year));
        // The exception is captured as an exception_ptr so it can be given to AppException in the
        // way the program's failure handler receives it.
        std::exception_ptr error;
        try {
            dialog.OKBtnClick();
        } catch (...) {
            error = std::current_exception();
        }
        ASSERT_TRUE(error);
        // The asker answers the single message box with OK.
        ui::ScriptedAsker asker({ui::mrOk});
        int terminations = 0;
        // The third failure effect is the termination callback; the count stays 0 because a
        // conversion slip only shows the "Invalid Data" box.
        AppException(error, FailureEffects{nullptr, {}, [&terminations] { ++terminations; }, {}, {}, nullptr});
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Invalid Data"));
        EXPECT_TRUE(asker.shown()[0].text.contains(QLatin1String(c.says))) << asker.shown()[0].text.toStdString();
        EXPECT_EQ(terminations, 0);
    }
}

TEST_F(PreferencesDialogTest, FolderPickersStartInTheBoxAndWriteOnlyAConfirmedChoice)
{
    TPreferences dialog;
    QStringList asked;
    QString answer = QStringLiteral("/picked");
    // The hook records each picker's caption and start folder and returns the current answer; an
    // empty answer stands for a cancelled chooser.
    dialog.pickFolder = [&](const QString& caption, const QString&, const QString& start) {
        asked << caption + QLatin1Char('|') + start;
        return answer;
    };
    dialog.ImportDir->setText(QStringLiteral("/a"));
    dialog.ImportDirDblClick();
    dialog.DataDir->setText(QStringLiteral("/b"));
    dialog.DataDirRightButtonClick();
    // With the answer now empty, the export box keeps "/c".
    answer.clear();
    dialog.ExportDir->setText(QStringLiteral("/c"));
    dialog.ExportDirRightButtonClick();
    // The double-click and right-button handlers each open the picker at the folder already in
    // their own box.
    EXPECT_EQ(asked, QStringList({"Import Folder|/a", "Document Folder|/b", "Export Folder|/c"}));
    EXPECT_EQ(dialog.ImportDir->text(), QStringLiteral("/picked"));
    EXPECT_EQ(dialog.DataDir->text(), QStringLiteral("/picked"));
    EXPECT_EQ(dialog.ExportDir->text(), QStringLiteral("/c"));
}

}  // namespace
