/*
 * Checks the settings' default values at two points. The first is the start of the program: a
 * namespace-scope object copies several globals while the program starts, before any test runs.
 * The second is a load from an empty store, which must also reset values a previous run left in
 * memory, set the program folder and start date and create the personal subfolders. A personal
 * folder that cannot be created must stop the load with a FolderError carrying the folder in its
 * message.
 */
#include "SettingsFixture.h"

#include "core/startup/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace core = quarvo::core;

namespace {

// Values taken while this program starts, before anything could load or change them.
struct StartValues {
    int AutoSave = core::AutoSave;
    int MinutesPerDay = core::MinutesPerDay;
    bool UseAutoSave = core::UseAutoSave;
    bool FilterActive = core::FilterActive;
    double HoursPerDay = core::HoursPerDay;
    int Inventory = core::Colors::Inventory;
    QString MainText = core::MainText;
    QString SMTPHost = core::SMTPHost;
    int QuarvoItemDefYear = core::QuarvoItemDefYear;
};
// This const object is built during static initialization, so the values it holds are those the
// globals had before any load or test could change them.
const StartValues atProgramStart;

struct Expected {
    const char* name;
    // Copied when the list is built, so it reflects the globals at the time documentedDefaults is
    // called.
    QVariant actual;
    QVariant expected;
};

// Every loaded setting against its documented default.
std::vector<Expected> documentedDefaults()
{
    using namespace core;
    // Some defaults are computed rather than fixed: the built-in server and mail host, the default
    // database name, and the logo file beside the program.
    return {
        {"ServerName", ServerName, builtinDBServer()},
        {"DBName", DBName, defaultDBName()},
        {"DBLogin", DBLogin, QString()},
        {"DBRole", DBRole, QString()},
        {"SMTPHost", SMTPHost, builtinSMTPHost()},
        {"SMTPUserID", SMTPUserID, QString()},
        {"SMTPPWord", SMTPPWord, QString()},
        {"QBlockBM", QBlockBM, QString()},
        {"QProjectBM", QProjectBM, QString()},
        {"QStockTypeBM", QStockTypeBM, QString()},
        {"QProductBM", QProductBM, QString()},
        {"QEstimateBM", QEstimateBM, QString()},
        {"QBPSaleBM", QBPSaleBM, QString()},
        {"QScheduleBM", QScheduleBM, QString()},
        {"QRequestBM", QRequestBM, QString()},
        {"QBlockSearchBM", QBlockSearchBM, QString()},
        {"MinutesPerDay", MinutesPerDay, 480},
        {"DefaultDurationDays", DefaultDurationDays, 5},
        {"DaysPerWeek", DaysPerWeek, 5},
        {"HoursPerDay", HoursPerDay, 8.0},
        {"YearFactor", YearFactor, 1.2},
        {"FullFactor", FullFactor, 1.41},
        {"LastProject", LastProject, 0},
        {"LastBlock", LastBlock, 0},
        {"LastSlab", LastSlab, 0},
        {"LastItem", LastItem, 0},
        {"LastJEstimate", LastJEstimate, 0},
        {"LastSale", LastSale, 0},
        {"LastProduct", LastProduct, 0},
        {"LastJSchedule", LastJSchedule, 0},
        {"LastRequest", LastRequest, 0},
        {"LastPanel", LastPanel, 0},
        {"LastSchedule", LastSchedule, 0},
        {"LastEstimate", LastEstimate, 0},
        {"Panel13ReqWidth", Panel13ReqWidth, 570},
        {"Panel13GLogWidth", Panel13GLogWidth, 467},
        {"Panel13BLogWidth", Panel13BLogWidth, 467},
        {"Panel13PSRWidth", Panel13PSRWidth, 467},
        {"Panel13AddStoneWidth", Panel13AddStoneWidth, 771},
        {"QuarvoItemDefYear", QuarvoItemDefYear, 2001},
        {"LabourFactor", LabourFactor, 50},
        {"LabourCost", LabourCost, 30},
        {"DefaultResource", DefaultResource, 3},
        {"HoursPerYear", HoursPerYear, 1640},
        {"DayMonthCutoff", DayMonthCutoff, 15},
        {"LogSubmitCutoff", LogSubmitCutoff, 26},
        {"UseAutoSave", UseAutoSave, true},
        {"AutoSave", AutoSave, 3},
        {"FilterActive", FilterActive, true},
        {"PSFilterActive", PSFilterActive, true},
        {"FilterWarehouse", FilterWarehouse, false},
        {"LinktoWarehouse", LinktoWarehouse, 2},
        {"FilterProject", FilterProject, false},
        {"FilterStatus", FilterStatus, false},
        {"FilterPartialBlock", FilterPartialBlock, false},
        {"BlockSearchMode", BlockSearchMode, false},
        {"StoneDensity", StoneDensity, 2500},
        {"UseReportDialog", UseReportDialog, false},
        {"ExportToPDF", ExportToPDF, false},
        {"MainText", MainText, QStringLiteral("Crestmoor")},
        {"SecondText", SecondText, QStringLiteral("Dunvale")},
        {"LogoFilePath", LogoFilePath, QCoreApplication::applicationDirPath() + QStringLiteral("/Orlet.bmp")},
        {"TitlesFont", TitlesFont, QStringLiteral("Verdana")},
        {"YTDPeriod", YTDPeriod, 0},
        {"YTDYear", YTDYear, 2011},
        {"Estimates", Colors::Estimates, 0xE1FDEF},
        {"Products", Colors::Products, 0xEAEAFF},
        {"Administration", Colors::Administration, 0xE8FFFF},
        {"Schedules", Colors::Schedules, 0xE9FFD2},
        {"ByProduct", Colors::ByProduct, 0xE0E6B9},
        {"Inventory", Colors::Inventory, 0xFFFEE1},
        {"Printing", Colors::Printing, 2},
        {"ImportDir", ImportDir, QString()},
        {"DataDir", DataDir, QString()},
        {"ExportDir", ExportDir, QString()},
        {"AuditDir", AuditDir, QString()},
        {"SessionDir", SessionDir, QString()},
    };
}

}  // namespace

TEST(SettingsStartTest, EveryValueStartsAtItsDefaultNotAtZero)
{
    // A zero here would mean the global only reached its default through a later load or reset.
    EXPECT_EQ(atProgramStart.AutoSave, 3);
    EXPECT_EQ(atProgramStart.MinutesPerDay, 480);
    EXPECT_TRUE(atProgramStart.UseAutoSave);
    EXPECT_TRUE(atProgramStart.FilterActive);
    EXPECT_DOUBLE_EQ(atProgramStart.HoursPerDay, 8.0);
    EXPECT_EQ(atProgramStart.Inventory, 0xFFFEE1);
    EXPECT_EQ(atProgramStart.MainText, QStringLiteral("Crestmoor"));
    EXPECT_EQ(atProgramStart.SMTPHost, core::builtinSMTPHost());
    EXPECT_EQ(atProgramStart.QuarvoItemDefYear, 2001);
}

using SettingsDefaultsTest = SettingsFixture;

TEST_F(SettingsDefaultsTest, EmptyStoreLoadsTheDocumentedDefaultsAndPreparesTheFolders)
{
    // Values a previous run left in memory must not survive a load from an empty store.
    core::AutoSave = 0;
    core::HoursPerDay = 0;
    core::UseAutoSave = false;
    core::Colors::Inventory = 0;
    core::SMTPHost = QStringLiteral("elsewhere");
    core::QuarvoItemDefYear = 1999;
    // The one-second margin lets a start date set within the same second still pass the lower
    // bound.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    load();

    for (const auto& e : documentedDefaults())
        EXPECT_EQ(e.actual, e.expected) << e.name;
    // The program folder ends with a slash.
    EXPECT_EQ(core::ProgramDir, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    // With no start date stored, the load sets it to the current time.
    EXPECT_GE(core::ProgFStartDate, before);
    EXPECT_LE(core::ProgFStartDate, QDateTime::currentDateTime());
    // The load creates each subfolder in the fixture's personal folder, which did not exist
    // before.
    for (const QString& sub : core::PersonalSubfolders)
        EXPECT_TRUE(QDir(personalFolder()).exists(sub)) << sub.toStdString();
}

TEST_F(SettingsDefaultsTest, UncreatablePersonalFolderStopsTheLoadWithItsMessage)
{
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder below a plain file cannot be created.
    const QString folder = blocker.fileName() + QStringLiteral("/Documents");
    // The store holds 9 and memory holds 7, so the final check shows that no stored value was
    // applied once the folder failed.
    writeStore(QStringLiteral("Performance/AutoSave"), QStringLiteral("9"));
    core::AutoSave = 7;

    try {
        // Called directly so the uncreatable folder is passed instead of the fixture's folder.
        core::LoadSettings(*store(), folder);
        FAIL() << "no error";
    } catch (const core::FolderError& error) {
        // The message is the fixed text followed by the folder path.
        EXPECT_EQ(QString::fromStdString(error.what()), "Failed to create root operating directory: " + folder);
    }
    EXPECT_EQ(core::AutoSave, 7) << "the settings keep what they held";
}
