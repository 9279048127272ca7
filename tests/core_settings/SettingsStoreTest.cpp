/*
 * Tests SaveSettings and LoadSettings through the fixture's temporary INI store under a
 * decimal-comma locale. The QUARVO_*_SETTINGS lists expand a macro once per setting with its
 * section, name and default. With them, one helper moves every setting off its default and the
 * round-trip test checks every setting without naming each one. Further tests cover numbers out of
 * range, texts that do not convert, a store that cannot be written, the stored form of floats, the
 * item year's two key names and the title line rules.
 */
#include "SettingsFixture.h"

#include "platform/ui/Asker.h"

#include <QFile>

namespace core = quarvo::core;

using SettingsStoreTest = SettingsFixture;

namespace {

// Settings whose values have a sensible range, each with a value inside it unlike its default.
struct RangedValue {
    // A reference to the global, so assigning through it sets the setting itself.
    int& integer;
    int value;
};

// Gives every stored setting a value unlike its default, each different from the others.
void setEveryValueAwayFromItsDefault()
{
    // Counts integers in list order, giving -1001, -1002 and so on; the check counts the same way,
    // so each setting gets its own expected value.
    int n = 0;
// The comma and the accented letter make the store's quoting and text encoding take part in the
// round trip.
#define QUARVO_SET_TEXT(section, name, byDefault) core::name = QStringLiteral(#name "-\u00e9, x");
    QUARVO_TEXT_SETTINGS(QUARVO_SET_TEXT)
#undef QUARVO_SET_TEXT
#define QUARVO_SET_INTEGER(section, name, byDefault) core::name = -1000 - ++n;
    QUARVO_INTEGER_SETTINGS(QUARVO_SET_INTEGER)
#undef QUARVO_SET_INTEGER
#define QUARVO_SET_BOOLEAN(section, name, byDefault) core::name = !(byDefault);
    QUARVO_BOOLEAN_SETTINGS(QUARVO_SET_BOOLEAN)
#undef QUARVO_SET_BOOLEAN
    n = 0;
// 0.5625 is 9/16 and exact in binary, so the value is written without rounding.
#define QUARVO_SET_FLOAT(section, name, byDefault) core::name = 1234.5625 + ++n;
    QUARVO_FLOAT_SETTINGS(QUARVO_SET_FLOAT)
#undef QUARVO_SET_FLOAT
#define QUARVO_SET_COLOR(section, name, byDefault) core::Colors::name = 0x102030 + ++n;
    QUARVO_COLOR_SETTINGS(QUARVO_SET_COLOR)
#undef QUARVO_SET_COLOR
    core::ProgFStartDate = QDateTime(QDate(2024, 2, 29), QTime(17, 45, 12, 345));
    core::QuarvoItemDefYear = 2005;
}

// The values given to the settings with a sensible range (and HoursPerDay, 7.25 hours).
QList<RangedValue> rangedValues()
{
    // These replace the -1000-based values for settings whose load rejects numbers outside a
    // range; each value lies inside the range the range test below accepts.
    return {{core::MinutesPerDay, 450}, {core::DefaultDurationDays, 9}, {core::DaysPerWeek, 6},
            {core::HoursPerYear, 1700}, {core::DayMonthCutoff, 20},      {core::LogSubmitCutoff, 22},
            {core::LabourFactor, 60},   {core::StoneDensity, 2700},      {core::YTDPeriod, 1},
            {core::YTDYear, 2019},      {core::AutoSave, 7}};
}

void setRangedValues()
{
    // Runs after setEveryValueAwayFromItsDefault, so these values win.
    for (const RangedValue& r : rangedValues())
        r.integer = r.value;
    core::HoursPerDay = 7.25;
}

}  // namespace

TEST_F(SettingsStoreTest, EveryValueSurvivesSaveAndLoadUnderADecimalCommaLocale)
{
    setEveryValueAwayFromItsDefault();
    // Values outside their setting's sense read as the default: those get sensible ones.
    setRangedValues();
    // Saved but, as checked later, not loaded back.
    core::ImportDir = QStringLiteral("/data/import");
    save();

    // Resetting before the load means every matching value must have come from the store.
    core::resetSettingsToDefaults();
    load();

    int n = 0;
    // The first title line never loads as stored (checked on its own below).
    const auto expectedText = [](const char* name) {
        return qstrcmp(name, "MainText") == 0 ? QStringLiteral("Crestmoor")
                                              : QString::fromLatin1(name) + QStringLiteral("-\u00e9, x");
    };
#define QUARVO_CHECK_TEXT(section, name, byDefault) EXPECT_EQ(core::name, expectedText(#name)) << #name;
    QUARVO_TEXT_SETTINGS(QUARVO_CHECK_TEXT)
#undef QUARVO_CHECK_TEXT
    const auto expectedInteger = [](const int& setting, int byNumber) {
        // The byNumber argument, with its ++n, is evaluated on every call, so the counter stays in
        // step for ranged settings as well.
        for (const RangedValue& r : rangedValues())
            if (&r.integer == &setting)
                return r.value;
        return byNumber;
    };
#define QUARVO_CHECK_INTEGER(section, name, byDefault) \
    EXPECT_EQ(core::name, expectedInteger(core::name, -1000 - ++n)) << #name;
    QUARVO_INTEGER_SETTINGS(QUARVO_CHECK_INTEGER)
#undef QUARVO_CHECK_INTEGER
#define QUARVO_CHECK_BOOLEAN(section, name, byDefault) EXPECT_EQ(core::name, !(byDefault)) << #name;
    QUARVO_BOOLEAN_SETTINGS(QUARVO_CHECK_BOOLEAN)
#undef QUARVO_CHECK_BOOLEAN
    n = 0;
#define QUARVO_CHECK_FLOAT(section, name, byDefault) \
    EXPECT_DOUBLE_EQ(core::name, &core::name == &core::HoursPerDay ? (++n, 7.25) : 1234.5625 + ++n) << #name;
    QUARVO_FLOAT_SETTINGS(QUARVO_CHECK_FLOAT)
#undef QUARVO_CHECK_FLOAT
#define QUARVO_CHECK_COLOR(section, name, byDefault) EXPECT_EQ(core::Colors::name, 0x102030 + ++n) << #name;
    QUARVO_COLOR_SETTINGS(QUARVO_CHECK_COLOR)
#undef QUARVO_CHECK_COLOR

    EXPECT_EQ(core::ProgFStartDate, QDateTime(QDate(2024, 2, 29), QTime(17, 45, 12, 345)));
    EXPECT_EQ(core::QuarvoItemDefYear, 2005);
    EXPECT_TRUE(core::ImportDir.isEmpty()) << "folders set by the preferences are not loaded";

    // The stored texts themselves: decimal comma, no digit grouping, Booleans as 1 and 0.
    EXPECT_EQ(storedText(QStringLiteral("TimeValues/YearFactor")), QStringLiteral("1236,5625"));
    // UseAutoSave defaults to true, so the flipped value is stored as "0".
    EXPECT_EQ(storedText(QStringLiteral("Performance/UseAutoSave")), QStringLiteral("0"));
    // MinutesPerDay lives in the TimeValues section, not in Performance.
    EXPECT_EQ(storedText(QStringLiteral("Performance/MinutesPerDay")), QString());
    EXPECT_EQ(storedText(QStringLiteral("TimeValues/MinutesPerDay")), QStringLiteral("450"));
    EXPECT_EQ(storedText(QStringLiteral("Performance/LastProject")), QStringLiteral("-1004"));
    EXPECT_EQ(storedText(QStringLiteral("FilePaths/ImportDir")), QStringLiteral("/data/import"));
    // The item year is written under the key TarvItemDefYear.
    EXPECT_EQ(storedText(QStringLiteral("Performance/TarvItemDefYear")), QStringLiteral("2005"));
    // The date is a floating value like the others: days since 30.12.1899, the time as fraction.
    EXPECT_EQ(storedText(QStringLiteral("FilePaths/ProgFStartDate")), QStringLiteral("45351,7397262153"));
}

TEST_F(SettingsStoreTest, NumbersWithoutSenseReadAsTheirDefaults)
{
    const struct {
        const char* key;
        const char* text;
        const int& integer;
        int expected;
    } cases[] = {
        {"TimeValues/MinutesPerDay", "0", core::MinutesPerDay, 480},
        {"TimeValues/DaysPerWeek", "8", core::DaysPerWeek, 5},
        {"TimeValues/DaysPerWeek", "7", core::DaysPerWeek, 7},
        {"Performance/DayMonthCutoff", "-7", core::DayMonthCutoff, 15},
        {"Performance/DayMonthCutoff", "31", core::DayMonthCutoff, 31},
        {"Performance/LogSubmitCutoff", "0", core::LogSubmitCutoff, 26},
        {"Performance/HoursPerYear", "0", core::HoursPerYear, 1640},
        {"Performance/StoneDensity", "-2500", core::StoneDensity, 2500},
        {"Reports/YTDYear", "-2147483648", core::YTDYear, 2011},
        {"Performance/TarvItemDefYear", "99999999", core::QuarvoItemDefYear, 2001},
        // Minutes between autosaves: the preferences' range, else the default (not autosave off).
        {"Performance/AutoSave", "0", core::AutoSave, 3},
        {"Performance/AutoSave", "-4", core::AutoSave, 3},
        {"Performance/AutoSave", "21", core::AutoSave, 3},
        {"Performance/AutoSave", "36000", core::AutoSave, 3},
        {"Performance/AutoSave", "1", core::AutoSave, 1},
        {"Performance/AutoSave", "20", core::AutoSave, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SCOPED_TRACE(c.text);
        // Keys written by earlier rows stay in the store file; only the row's own setting is
        // checked.
        core::resetSettingsToDefaults();
        writeStore(QString::fromLatin1(c.key), QString::fromLatin1(c.text));
        load();
        EXPECT_EQ(c.integer, c.expected);
    }
    const struct {
        const char* text;
        double expected;
    } hours[] = {{"0", 8.0}, {"-3", 8.0}, {"25", 8.0}, {"7,5", 7.5}, {"24", 24.0}};
    for (const auto& h : hours) {
        SCOPED_TRACE(h.text);
        writeStore(QStringLiteral("TimeValues/HoursPerDay"), QString::fromLatin1(h.text));
        load();
        EXPECT_DOUBLE_EQ(core::HoursPerDay, h.expected);
    }
}

// A store that cannot be written (here its folder is a file) is told once, however often the
// settings are saved.
TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsToldOnce)
{
    QFile blocker(dir.filePath(QStringLiteral("notafolder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings unwritable(dir.filePath(QStringLiteral("notafolder/Quarvo.conf")), QSettings::IniFormat);
    // The asker records the message boxes raised while it exists, so shown() lists what the saves
    // reported.
    quarvo::ui::ScriptedAsker asker;
    core::SaveSettings(unwritable);
    core::SaveSettings(unwritable);
    // Two failed saves produce one warning.
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].type, quarvo::ui::BoxType::Warning);
    EXPECT_TRUE(asker.shown()[0].text.contains(QStringLiteral("could not be saved")));
    // A store that can be written says nothing.
    asker.clear();
    // A store that can be written, saved after the failures, adds no message.
    core::resetSettingsToDefaults();
    save();
    EXPECT_TRUE(asker.shown().isEmpty());
}

TEST_F(SettingsStoreTest, DefaultFloatsAreStoredInTheLocaleForm)
{
    save();
    // 8.0 is written as "8" and 1.2 as "1,2", while a colour is written as a plain decimal
    // integer.
    EXPECT_EQ(storedText(QStringLiteral("TimeValues/HoursPerDay")), QStringLiteral("8"));
    EXPECT_EQ(storedText(QStringLiteral("TimeValues/YearFactor")), QStringLiteral("1,2"));
    EXPECT_EQ(storedText(QStringLiteral("TimeValues/FullFactor")), QStringLiteral("1,41"));
    EXPECT_EQ(storedText(QStringLiteral("Colors/Inventory")), QString::number(0xFFFEE1));
}

TEST_F(SettingsStoreTest, ValuesThatDoNotConvertReadAsTheirDefaultsAndTheLoadGoesOn)
{
    const struct {
        const char* key;
        const char* text;
    } stored[] = {
        {"TimeValues/HoursPerDay", "acht"},     // malformed float
        {"TimeValues/YearFactor", "1,5"},       // the locale's own form
        {"TimeValues/FullFactor", "2.25"},      // written under a decimal-point locale
        {"Performance/AutoSave", "12x"},        // malformed integer
        {"Performance/LabourCost", " 45 "},
        {"Performance/UseAutoSave", "yes"},     // malformed Boolean
        {"Performance/FilterStatus", "-1"},     // any non-zero integer is true
        {"Colors/Estimates", "$FF00AA"},        // hexadecimal colour
        {"FilePaths/ProgFStartDate", "never"},  // malformed date
        {"Performance/TarvItemDefYear", "20x5"},  // unreadable: the older name is read instead
        {"Performance/QuarvoItemDefYear", "2003"},
        {"Reports/YTDYear", "2020"},            // read after all of the above
    };
    // Each value is read on its own, so a bad one falls back to its default while the next is
    // still read.
    for (const auto& s : stored)
        writeStore(QString::fromLatin1(s.key), QString::fromUtf8(s.text));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    // No failed conversion may throw out of the load.
    ASSERT_NO_THROW(load());

    EXPECT_DOUBLE_EQ(core::HoursPerDay, 8.0);
    EXPECT_DOUBLE_EQ(core::YearFactor, 1.5);
    // A decimal point is read as well as the locale's comma.
    EXPECT_DOUBLE_EQ(core::FullFactor, 2.25);
    EXPECT_EQ(core::AutoSave, 3);
    // The surrounding spaces are accepted.
    EXPECT_EQ(core::LabourCost, 45);
    EXPECT_TRUE(core::UseAutoSave);
    EXPECT_TRUE(core::FilterStatus);
    EXPECT_EQ(core::Colors::Estimates, 0xFF00AA);
    // The unreadable start date falls back to the current time.
    EXPECT_GE(core::ProgFStartDate, before);
    EXPECT_EQ(core::YTDYear, 2020);
    EXPECT_EQ(core::QuarvoItemDefYear, 2003);
}

TEST_F(SettingsStoreTest, ItemCodingRoundSurvivesARestart)
{
    // A save and load carry the year through the key TarvItemDefYear.
    core::QuarvoItemDefYear = 2005;
    save();
    core::resetSettingsToDefaults();
    load();
    EXPECT_EQ(core::QuarvoItemDefYear, 2005);

    // A store that has only the older name still reads.
    QFile::remove(storeFile());
    writeStore(QStringLiteral("Performance/QuarvoItemDefYear"), QStringLiteral("2003"));
    load();
    EXPECT_EQ(core::QuarvoItemDefYear, 2003);
}

TEST_F(SettingsStoreTest, TitleLineAndTextLengthRules)
{
    // A stored main title other than empty loads as "Crestmoor", and a second title of 300
    // characters is cut to 255.
    writeStore(QStringLiteral("Reports/MainText"), QStringLiteral("Our Works"));
    writeStore(QStringLiteral("Reports/SecondText"), QString(300, QLatin1Char('s')));
    load();
    EXPECT_EQ(core::MainText, QStringLiteral("Crestmoor"));
    EXPECT_EQ(core::SecondText, QString(255, QLatin1Char('s')));

    // An empty stored main title, unlike other text, loads as empty.
    writeStore(QStringLiteral("Reports/MainText"), QString());
    load();
    EXPECT_EQ(core::MainText, QString());
}
