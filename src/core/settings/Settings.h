#pragma once

#include "core/globals/ProcessValues.h"
#include "core/settings/InstallationValues.h"

#include <QColor>
#include <QDateTime>
#include <QString>

class QSettings;

// The program's settings: process-wide values loaded from the user's settings store by
// LoadSettings and written back whole by SaveSettings. Each list below gives the store's
// section, the value's name (also the name of the variable) and its default; every variable
// starts at its default.
//
// Store layout (organisation "vorn", application "Quarvo"): one group per section, every
// value a text. Integers are decimal text, Booleans "1" or "0", floating values the default
// locale's general number format, the date a day number in that format, colours integers
// holding 0x00BBGGRR (red in the low byte).

// Strings, loaded and written. In memory each holds at most 255 characters.
#define QUARVO_TEXT_SETTINGS(X)                                     \
    X(FilePaths, ServerName, builtinDBServer())                     \
    X(FilePaths, DBName, defaultDBName())                           \
    X(FilePaths, DBLogin, QString())                                \
    X(FilePaths, DBRole, QString())                                 \
    X(FilePaths, SMTPHost, builtinSMTPHost())                       \
    X(FilePaths, SMTPUserID, QString())                             \
    X(FilePaths, SMTPPWord, QString())                              \
    X(FilePaths, QBlockBM, QString())                               \
    X(FilePaths, QProjectBM, QString())                             \
    X(FilePaths, QStockTypeBM, QString())                           \
    X(FilePaths, QProductBM, QString())                             \
    X(FilePaths, QEstimateBM, QString())                            \
    X(FilePaths, QBPSaleBM, QString())                              \
    X(FilePaths, QScheduleBM, QString())                            \
    X(FilePaths, QRequestBM, QString())                             \
    X(FilePaths, QBlockSearchBM, QString())                         \
    X(Reports, MainText, QStringLiteral("Crestmoor"))               \
    X(Reports, SecondText, QStringLiteral("Dunvale"))               \
    X(Reports, LogoFilePath, ProgramDir + QStringLiteral("Orlet.bmp")) \
    X(Reports, TitlesFont, QStringLiteral("Verdana"))

// Strings that are written but never loaded: they start empty in every run. ProgramDir is set
// by every LoadSettings to the program's folder with a trailing slash.
#define QUARVO_WRITE_ONLY_TEXT_SETTINGS(X) \
    X(FilePaths, ImportDir)                \
    X(FilePaths, DataDir)                  \
    X(FilePaths, ExportDir)                \
    X(FilePaths, AuditDir)                 \
    X(FilePaths, SessionDir)               \
    X(FilePaths, ProgramDir)

#define QUARVO_INTEGER_SETTINGS(X)               \
    X(TimeValues, MinutesPerDay, 480)            \
    X(TimeValues, DefaultDurationDays, 5)        \
    X(TimeValues, DaysPerWeek, 5)                \
    X(Performance, LastProject, 0)               \
    X(Performance, LastBlock, 0)                 \
    X(Performance, LastSlab, 0)                  \
    X(Performance, LastItem, 0)                  \
    X(Performance, LastJEstimate, 0)             \
    X(Performance, LastSale, 0)                  \
    X(Performance, LastProduct, 0)               \
    X(Performance, LastJSchedule, 0)             \
    X(Performance, LastRequest, 0)               \
    X(Performance, LastPanel, 0)                 \
    X(Performance, LastSchedule, 0)              \
    X(Performance, LastEstimate, 0)              \
    X(Performance, Panel13ReqWidth, 570)         \
    X(Performance, Panel13GLogWidth, 467)        \
    X(Performance, Panel13BLogWidth, 467)        \
    X(Performance, Panel13PSRWidth, 467)         \
    X(Performance, Panel13AddStoneWidth, 771)    \
    X(Performance, LabourFactor, 50)             \
    X(Performance, LabourCost, 30)               \
    X(Performance, DefaultResource, 3)           \
    X(Performance, HoursPerYear, 1640)           \
    X(Performance, DayMonthCutoff, 15)           \
    X(Performance, LogSubmitCutoff, 26)          \
    X(Performance, LinktoWarehouse, 2)           \
    X(Performance, AutoSave, 3)                  \
    X(Performance, StoneDensity, 2500)           \
    X(Reports, YTDPeriod, 0)                     \
    X(Reports, YTDYear, 2011)

#define QUARVO_BOOLEAN_SETTINGS(X)             \
    X(Performance, UseAutoSave, true)          \
    X(Performance, PSFilterActive, true)       \
    X(Performance, FilterActive, true)         \
    X(Performance, FilterWarehouse, false)     \
    X(Performance, FilterProject, false)       \
    X(Performance, FilterPartialBlock, false)  \
    X(Performance, FilterStatus, false)        \
    X(Performance, BlockSearchMode, false)     \
    X(Performance, UseReportDialog, false)     \
    X(Performance, ExportToPDF, false)

#define QUARVO_FLOAT_SETTINGS(X)      \
    X(TimeValues, HoursPerDay, 8.0)   \
    X(TimeValues, YearFactor, 1.2)    \
    X(TimeValues, FullFactor, 1.41)

// Work-area background colours (0x00BBGGRR) and the print mode (2 colour, 1 monochrome), in
// the section Colors and the namespace Colors.
#define QUARVO_COLOR_SETTINGS(X)           \
    X(Colors, Estimates, 0xE1FDEF)         \
    X(Colors, Products, 0xEAEAFF)          \
    X(Colors, Administration, 0xE8FFFF)    \
    X(Colors, Schedules, 0xE9FFD2)         \
    X(Colors, ByProduct, 0xE0E6B9)         \
    X(Colors, Inventory, 0xFFFEE1)         \
    X(Colors, Printing, 2)

namespace quarvo::core {

#define QUARVO_DECLARE_WRITE_ONLY(section, name) inline QString name;
QUARVO_WRITE_ONLY_TEXT_SETTINGS(QUARVO_DECLARE_WRITE_ONLY)
#undef QUARVO_DECLARE_WRITE_ONLY

#define QUARVO_DECLARE_TEXT(section, name, byDefault) inline QString name = byDefault;
QUARVO_TEXT_SETTINGS(QUARVO_DECLARE_TEXT)
#undef QUARVO_DECLARE_TEXT

#define QUARVO_DECLARE_INTEGER(section, name, byDefault) inline int name = byDefault;
QUARVO_INTEGER_SETTINGS(QUARVO_DECLARE_INTEGER)
#undef QUARVO_DECLARE_INTEGER

#define QUARVO_DECLARE_BOOLEAN(section, name, byDefault) inline bool name = byDefault;
QUARVO_BOOLEAN_SETTINGS(QUARVO_DECLARE_BOOLEAN)
#undef QUARVO_DECLARE_BOOLEAN

#define QUARVO_DECLARE_FLOAT(section, name, byDefault) inline double name = byDefault;
QUARVO_FLOAT_SETTINGS(QUARVO_DECLARE_FLOAT)
#undef QUARVO_DECLARE_FLOAT

namespace Colors {
#define QUARVO_DECLARE_COLOR(section, name, byDefault) inline int name = byDefault;
QUARVO_COLOR_SETTINGS(QUARVO_DECLARE_COLOR)
#undef QUARVO_DECLARE_COLOR
}  // namespace Colors

// Program start date shown by the preferences (FilePaths); default: the current date and time.
inline QDateTime ProgFStartDate = QDateTime::currentDateTime();

// Current coding round (year) of the items (Performance), stored as TarvItemDefYear. A store
// that has only the older name QuarvoItemDefYear is read from that name.
inline int QuarvoItemDefYear = 2001;

// The values the stone density (Kg/m3) and the year-to-date report year can hold; a stored value
// outside them reads as its default.
struct SettingRange {
    int lowest, highest;
};
inline constexpr SettingRange kStoneDensityRange{1, 100000};
inline constexpr SettingRange kYTDYearRange{1900, 9999};

// Loads every setting from the user's store (see SettingsStore.h), preparing the personal
// folders first. A number outside what its setting can mean (no hours in a day, a day of the
// month below 1) reads as its default. Throws FolderError (core/startup/Folders.h) when the personal folder cannot be created; the settings
// then keep the values they held.
void LoadSettings();
// The same on the given store and personal folder.
void LoadSettings(QSettings& store, const QString& personalFolder);

// Writes every setting to the user's store, or to the given one. A store that cannot be
// written is told to the user once a run.
void SaveSettings();
void SaveSettings(QSettings& store);

// Puts every setting back to its default, and forgets that a failed save was told (for tests
// that run several start-ups in one process).
void resetSettingsToDefaults();

// A colour setting (0x00BBGGRR) as a colour.
QColor colorFromSetting(int bbggrr);

}  // namespace quarvo::core
