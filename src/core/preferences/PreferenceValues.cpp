/*
 * Moves preference values between the dialog's form and the process-wide settings.
 * currentPreferenceValues reads the globals into a PreferenceValues, clamping each number into its
 * control's range and turning the density and the year into text. storePreferenceValues does the
 * reverse once both text numbers have passed wholeNumber, then notifies the main window and saves.
 * The run values live only in the object held by preferenceRunValues and are copied in both
 * directions along with the rest.
 */
#include "core/preferences/PreferenceValues.h"

#include "core/datamodule/events/UserMessages.h"
#include "core/settings/Settings.h"
#include "core/util/ConversionError.h"

#include <QCoreApplication>

#include <algorithm>

namespace quarvo::core {

PreferenceRunValues& preferenceRunValues()
{
    // The object is created on the first call and kept for the life of the process, and every
    // caller shares it.
    static PreferenceRunValues values;
    return values;
}

namespace {

// The whole number typed into the box with the caption `box`, refused when it is none or lies
// outside what its setting can hold.
int wholeNumber(const QString& text, const char* box, SettingRange range)
{
    bool ok = false;
    // Blanks around the number are ignored. Anything else that toInt refuses, such as 4.2 or an
    // empty box, throws. The message quotes the text as it was typed, and both bounds of the range
    // are inclusive.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value for %2").arg(text, QLatin1String(box)));
    if (value < range.lowest || value > range.highest)
        throw ConversionError(QStringLiteral("'%1' is out of range for %2: it must be at least %3 and at most %4")
                                  .arg(text, QLatin1String(box))
                                  .arg(range.lowest)
                                  .arg(range.highest));
    return value;
}

}  // namespace

PreferenceValues currentPreferenceValues()
{
    PreferenceValues v;
    v.programDir = ProgramDir;
    v.serverName = ServerName;
    v.dbName = DBName;
    v.importDir = ImportDir;
    v.dataDir = DataDir;
    v.exportDir = ExportDir;
    v.reportCurrentRoundOnly = ReportCurrentRoundOnly;
    v.useReportDialog = UseReportDialog;
    v.alwaysPreview = ReportAlwaysPreview;
    v.exportToPdf = ExportToPDF;
    // Clamping only shapes what the dialog shows: a stored cutoff of 31 appears as 28, and 28 is
    // written back only if the user presses OK.
    v.dayMonthCutoff = std::clamp(DayMonthCutoff, 1, 28);
    v.reportMonth = std::clamp(ReportMonth, 1, 12);
    v.ytdPeriod = std::clamp(YTDPeriod, 0, 1);
    v.ytdYear = QString::number(YTDYear);
    v.logSubmitCutoff = std::clamp(LogSubmitCutoff, 1, 28);
    v.useAutoSave = UseAutoSave;
    v.autoSave = std::clamp(AutoSave, 1, 20);
    v.estimates = Colors::Estimates;
    v.products = Colors::Products;
    v.administration = Colors::Administration;
    v.schedules = Colors::Schedules;
    v.byProduct = Colors::ByProduct;
    v.inventory = Colors::Inventory;
    v.density = QString::number(StoneDensity);
    v.tarvItemDefYear = std::clamp(QuarvoItemDefYear, 1997, 2006);
    v.run = preferenceRunValues();
    v.labourFactor = std::clamp(LabourFactor, 20, 80);
    v.labourCost = std::clamp(LabourCost, 20, 50);
    v.defaultResource = std::clamp(DefaultResource, 1, 10);
    v.yearFactor = YearFactor;
    v.progStartDate = ProgFStartDate;
    v.mainText = MainText;
    v.secondText = SecondText;
    v.logoFilePath = LogoFilePath;
    v.titlesFont = TitlesFont;
    // Colors::Printing holds 2 for colour, so any other value shows as not in colour. Storing
    // writes back either 2 or 1.
    v.printInColor = Colors::Printing == 2;
    v.smtpHost = SMTPHost;
    v.smtpUserId = SMTPUserID;
    v.smtpPassword = SMTPPWord;
    v.page = PreferencesPage;
    return v;
}

void storePreferenceValues(const PreferenceValues& v, const PreferenceEffects& effects)
{
    // Every typed number is checked before any value is taken: a refused one leaves everything
    // as it was.
    const int density = wholeNumber(v.density, "Default Stone Density", kStoneDensityRange);
    const int year = wholeNumber(v.ytdYear, "YTD Report Year", kYTDYearRange);
    // Paths, names and mail values are cut to 255 characters; the two titles below are cut to 40
    // and 80.
    ImportDir = v.importDir.left(255);
    ExportDir = v.exportDir.left(255);
    DataDir = v.dataDir.left(255);
    ServerName = v.serverName.left(255);
    DBName = v.dbName.left(255);
    // The program folder always comes from the running executable's location, with a trailing
    // slash; the dialog's programDir is not used.
    ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    UseReportDialog = v.useReportDialog;
    ReportCurrentRoundOnly = v.reportCurrentRoundOnly;
    ReportAlwaysPreview = v.alwaysPreview;
    ExportToPDF = v.exportToPdf;
    PreferenceRunValues& run = preferenceRunValues();
    run.updateMode = v.run.updateMode;
    QuarvoItemDefYear = v.tarvItemDefYear;
    run.expectedLife = v.run.expectedLife;
    run.conditionLevel = v.run.conditionLevel;
    run.round = v.run.round;
    LabourFactor = v.labourFactor;
    LabourCost = v.labourCost;
    DefaultResource = v.defaultResource;
    ProgFStartDate = v.progStartDate;
    DayMonthCutoff = v.dayMonthCutoff;
    ReportMonth = v.reportMonth;
    UseAutoSave = v.useAutoSave;
    AutoSave = v.autoSave;
    // The timer receives the new autosave values as soon as they are stored, before the rest of
    // the page is taken.
    if (effects.setAutoSave)
        effects.setAutoSave(UseAutoSave, AutoSave);
    MainText = v.mainText.left(40);
    SecondText = v.secondText.left(80);
    StoneDensity = density;
    Colors::Estimates = v.estimates;
    Colors::Products = v.products;
    Colors::Administration = v.administration;
    Colors::Schedules = v.schedules;
    Colors::ByProduct = v.byProduct;
    Colors::Inventory = v.inventory;
    LogSubmitCutoff = v.logSubmitCutoff;
    PreferencesPage = v.page;
    YTDPeriod = v.ytdPeriod;
    YTDYear = year;
    Colors::Printing = v.printInColor ? 2 : 1;
    // All colours and the print mode are stored before this message is sent, so the main window
    // reads the new values; the mail values follow after it.
    userMessages().send(MessageReceiver::MainWindow, UM_UPDATECOLORS);
    SMTPHost = v.smtpHost.left(255);
    SMTPUserID = v.smtpUserId.left(255);
    SMTPPWord = v.smtpPassword.left(255);
    // When a saveSettings callback is supplied, it is called instead of SaveSettings(), never in
    // addition to it.
    if (effects.saveSettings)
        effects.saveSettings();
    else
        SaveSettings();
}

}  // namespace quarvo::core
