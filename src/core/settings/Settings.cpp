#include "core/settings/Settings.h"

#include "core/settings/SettingText.h"
#include "core/settings/SettingsStore.h"
#include "core/startup/Folders.h"

#include <QCoreApplication>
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
}

QColor colorFromSetting(int bbggrr)
{
    return QColor(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
}

}  // namespace quarvo::core
