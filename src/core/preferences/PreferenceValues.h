#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace quarvo::core {

// Values of the hidden boxes that live only for the running program.
struct PreferenceRunValues {
    int conditionLevel = 1;
    int round = 0;
    int expectedLife = 0;
    int updateMode = 1;  // "Update on Idle", "Normal", "Time Critical"
};
PreferenceRunValues& preferenceRunValues();

// Index of the page shown when the preferences last closed with OK (0 at program start).
inline int PreferencesPage = 0;

// Everything the preferences dialog edits, as its controls hold it.
struct PreferenceValues {
    QString programDir, serverName, dbName, importDir, dataDir, exportDir;
    bool reportCurrentRoundOnly = false, useReportDialog = false, alwaysPreview = false, exportToPdf = false;
    int dayMonthCutoff = 15, reportMonth = 1;
    int ytdPeriod = 0;
    QString ytdYear;        // free text, converted on store
    int logSubmitCutoff = 26;
    bool useAutoSave = true;
    int autoSave = 3;
    int estimates = 0, products = 0, administration = 0, schedules = 0, byProduct = 0, inventory = 0;
    QString density;        // free text, converted on store
    int tarvItemDefYear = 2001;
    PreferenceRunValues run;
    int labourFactor = 50, labourCost = 30, defaultResource = 3;
    double yearFactor = 1.2;
    QDateTime progStartDate;
    QString mainText, secondText;
    QString logoFilePath, titlesFont;
    bool printInColor = true;
    QString smtpHost, smtpUserId, smtpPassword;
    int page = 0;
};

// The values as the settings and process-wide values hold them now, each clamped into the
// range of its control.
PreferenceValues currentPreferenceValues();

// What storing the values does besides the settings.
struct PreferenceEffects {
    // The main window's autosave timer (on, minutes); empty: no main window.
    std::function<void(bool, int)> setAutoSave;
    // Writes the settings store; empty: SaveSettings().
    std::function<void()> saveSettings;
};

// OK: takes the values into the settings in the dialog's order, sends UM_UPDATECOLORS to the
// main window, takes the mail values and saves. A density or year that is not a whole number,
// or lies outside what its setting can hold, throws ConversionError naming its box before any
// value is taken: the settings, the running program and the stored settings are unchanged.
void storePreferenceValues(const PreferenceValues& values, const PreferenceEffects& effects = {});

}  // namespace quarvo::core
