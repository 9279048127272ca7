#include "core/settings/Settings.h"

#include "core/settings/SettingText.h"
#include "core/settings/SettingsStore.h"
#include "core/startup/Folders.h"

#include "platform/ui/Asker.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include <optional>

namespace quarvo::core {

namespace {

constexpr int kMaxTextLength = 255;

QString keyOf(const char* section, const char* name)
{
    return QLatin1String(section) + QLatin1Char('/') + QLatin1String(name);
}

// The stored text of a value, or nothing when the store does not have it.
std::optional<QString> storedText(QSettings& store, const QString& key)
{
    if (!store.contains(key))
        return std::nullopt;
    const QVariant value = store.value(key);
    // An unquoted text with commas comes back from an INI file as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

QString readText(QSettings& store, const char* section, const char* name, const QString& byDefault)
{
    const auto text = storedText(store, keyOf(section, name));
    return (text ? *text : byDefault).left(kMaxTextLength);
}

// A value whose text does not convert reads as its default.
template <typename T, typename Convert>
T readConverted(QSettings& store, const QString& key, const T& byDefault, Convert convert)
{
    const auto text = storedText(store, key);
    if (!text)
        return byDefault;
    return convert(*text).value_or(byDefault);
}

template <typename T, typename Convert>
T readConverted(QSettings& store, const char* section, const char* name, const T& byDefault, Convert convert)
{
    return readConverted(store, keyOf(section, name), byDefault, convert);
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

std::optional<int> readItemDefYear(QSettings& store)
{
    // The first name whose text reads as a number: an unreadable one never hides the other.
    for (const char* name : {"TarvItemDefYear", "QuarvoItemDefYear"}) {
        if (const auto text = storedText(store, keyOf("Performance", name)))
            if (const auto year = integerFromText(*text))
                return year;
    }
    return std::nullopt;
}

// The values a setting can sensibly hold (a divisor above zero, a day of the month, a day count
// of a week); a stored value outside them reads as the setting's default.
template <typename T>
struct SensibleRange {
    T& value;
    T lowest, highest, byDefault;
};

// The defaults of the number settings, as declared with them.
struct NumberDefaults {
#define QUARVO_DEFAULT_NUMBER(section, name, byDefault) decltype(::quarvo::core::name) name = byDefault;
    QUARVO_INTEGER_SETTINGS(QUARVO_DEFAULT_NUMBER)
    QUARVO_FLOAT_SETTINGS(QUARVO_DEFAULT_NUMBER)
#undef QUARVO_DEFAULT_NUMBER
};

void keepSensibleValues()
{
    const NumberDefaults d;
    const SensibleRange<int> integers[] = {
        {MinutesPerDay, 1, 1440, d.MinutesPerDay},
        {DefaultDurationDays, 1, 3660, d.DefaultDurationDays},
        {DaysPerWeek, 1, 7, d.DaysPerWeek},
        {HoursPerYear, 1, 8784, d.HoursPerYear},
        {DayMonthCutoff, 1, 31, d.DayMonthCutoff},
        {LogSubmitCutoff, 1, 31, d.LogSubmitCutoff},
        {LabourFactor, 0, 100, d.LabourFactor},
        {StoneDensity, kStoneDensityRange.lowest, kStoneDensityRange.highest, d.StoneDensity},
        {YTDPeriod, 0, 1, d.YTDPeriod},
        {YTDYear, kYTDYearRange.lowest, kYTDYearRange.highest, d.YTDYear},
        {QuarvoItemDefYear, 1900, 9999, 2001},
        // Minutes between autosaves, as the preferences allow them.
        {AutoSave, 1, 20, d.AutoSave},
    };
    for (const auto& r : integers)
        if (r.value < r.lowest || r.value > r.highest)
            r.value = r.byDefault;
    // Hours of a working day: above zero, at most a whole day.
    if (!(HoursPerDay > 0 && HoursPerDay <= 24))
        HoursPerDay = d.HoursPerDay;
}

bool& settingsFailureTold()
{
    static bool told = false;
    return told;
}

}  // namespace

void LoadSettings()
{
    LoadSettings(*openSettingsStore(), GetPersonalFolder());
}

void LoadSettings(QSettings& store, const QString& personalFolder)
{
    ProgramDir = programFolder();
    preparePersonalFolders(personalFolder);

#define QUARVO_LOAD_TEXT(section, name, byDefault) name = readText(store, #section, #name, byDefault);
    QUARVO_TEXT_SETTINGS(QUARVO_LOAD_TEXT)
#undef QUARVO_LOAD_TEXT

#define QUARVO_LOAD_INTEGER(section, name, byDefault) \
    name = readConverted(store, #section, #name, byDefault, integerFromText);
    QUARVO_INTEGER_SETTINGS(QUARVO_LOAD_INTEGER)
#undef QUARVO_LOAD_INTEGER

#define QUARVO_LOAD_BOOLEAN(section, name, byDefault) \
    name = readConverted(store, #section, #name, byDefault, booleanFromText);
    QUARVO_BOOLEAN_SETTINGS(QUARVO_LOAD_BOOLEAN)
#undef QUARVO_LOAD_BOOLEAN

#define QUARVO_LOAD_FLOAT(section, name, byDefault) \
    name = readConverted(store, #section, #name, byDefault, floatFromText);
    QUARVO_FLOAT_SETTINGS(QUARVO_LOAD_FLOAT)
#undef QUARVO_LOAD_FLOAT

#define QUARVO_LOAD_COLOR(section, name, byDefault) \
    Colors::name = readConverted(store, #section, #name, byDefault, integerFromText);
    QUARVO_COLOR_SETTINGS(QUARVO_LOAD_COLOR)
#undef QUARVO_LOAD_COLOR

    ProgFStartDate = readConverted(store, "FilePaths", "ProgFStartDate", QDateTime::currentDateTime(), dateTimeFromText);
    QuarvoItemDefYear = readItemDefYear(store).value_or(2001);
    keepSensibleValues();

    // The first title line is always the default or empty, whatever text was stored.
    if (!MainText.isEmpty())
        MainText = QStringLiteral("Crestmoor");
}

void SaveSettings()
{
    SaveSettings(*openSettingsStore());
}

void SaveSettings(QSettings& store)
{
#define QUARVO_SAVE_WRITE_ONLY(section, name) store.setValue(keyOf(#section, #name), name);
    QUARVO_WRITE_ONLY_TEXT_SETTINGS(QUARVO_SAVE_WRITE_ONLY)
#undef QUARVO_SAVE_WRITE_ONLY

#define QUARVO_SAVE_TEXT(section, name, byDefault) store.setValue(keyOf(#section, #name), name);
    QUARVO_TEXT_SETTINGS(QUARVO_SAVE_TEXT)
#undef QUARVO_SAVE_TEXT

#define QUARVO_SAVE_INTEGER(section, name, byDefault) store.setValue(keyOf(#section, #name), integerToText(name));
    QUARVO_INTEGER_SETTINGS(QUARVO_SAVE_INTEGER)
#undef QUARVO_SAVE_INTEGER

#define QUARVO_SAVE_BOOLEAN(section, name, byDefault) store.setValue(keyOf(#section, #name), booleanToText(name));
    QUARVO_BOOLEAN_SETTINGS(QUARVO_SAVE_BOOLEAN)
#undef QUARVO_SAVE_BOOLEAN

#define QUARVO_SAVE_FLOAT(section, name, byDefault) store.setValue(keyOf(#section, #name), floatToText(name));
    QUARVO_FLOAT_SETTINGS(QUARVO_SAVE_FLOAT)
#undef QUARVO_SAVE_FLOAT

#define QUARVO_SAVE_COLOR(section, name, byDefault) \
    store.setValue(keyOf(#section, #name), integerToText(Colors::name));
    QUARVO_COLOR_SETTINGS(QUARVO_SAVE_COLOR)
#undef QUARVO_SAVE_COLOR

    store.setValue(keyOf("FilePaths", "ProgFStartDate"), dateTimeToText(ProgFStartDate));
    store.setValue(keyOf("Performance", "TarvItemDefYear"), integerToText(QuarvoItemDefYear));
    store.sync();
    // A store that cannot be written (a full disk, a folder without write access) is told once
    // a run: the values hold until the program ends, and later saves would fail the same way.
    if (store.status() != QSettings::NoError && !settingsFailureTold()) {
        settingsFailureTold() = true;
        ui::ask(ui::BoxType::Warning, QStringLiteral("Settings Not Saved"),
                QStringLiteral("Your settings could not be saved to %1.\n\r"
                               "They hold until the program ends and are lost then.\n\r"
                               "Check that the disk has space and the folder can be written.")
                    .arg(QDir::toNativeSeparators(store.fileName())),
                {ui::StdButton::Ok});
    }
}

void resetSettingsToDefaults()
{
#define QUARVO_RESET_WRITE_ONLY(section, name) name.clear();
    QUARVO_WRITE_ONLY_TEXT_SETTINGS(QUARVO_RESET_WRITE_ONLY)
#undef QUARVO_RESET_WRITE_ONLY
#define QUARVO_RESET(section, name, byDefault) name = byDefault;
    QUARVO_TEXT_SETTINGS(QUARVO_RESET)
    QUARVO_INTEGER_SETTINGS(QUARVO_RESET)
    QUARVO_BOOLEAN_SETTINGS(QUARVO_RESET)
    QUARVO_FLOAT_SETTINGS(QUARVO_RESET)
#undef QUARVO_RESET
#define QUARVO_RESET_COLOR(section, name, byDefault) Colors::name = byDefault;
    QUARVO_COLOR_SETTINGS(QUARVO_RESET_COLOR)
#undef QUARVO_RESET_COLOR
    ProgFStartDate = QDateTime::currentDateTime();
    QuarvoItemDefYear = 2001;
    settingsFailureTold() = false;
}

QColor colorFromSetting(int bbggrr)
{
    return QColor(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
}

}  // namespace quarvo::core
