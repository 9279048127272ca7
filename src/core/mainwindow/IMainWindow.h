#pragma once

#include <QDate>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace quarvo::core {

// What the windows of the other subsystems may ask of the main window. The main window sets
// Main when it is created and clears it when it goes, so callers need no workspace header.
class IMainWindow {
public:
    virtual ~IMainWindow() = default;

    // "Save Edits": posts pending edits, commits the default transaction and re-reads its
    // datasets keeping their rows.
    virtual void BtnSaveAsClick() = 0;
    // "Cancel Updates": rolls the default transaction back.
    virtual void acCancelUpdatesExecute() = 0;
    // The click of the block search box "Search Mode:" (the caller may tick it first).
    virtual void cbBlockSearchModeClick() = 0;
    // Sets the block search box without running its click.
    virtual void setBlockSearchModeChecked(bool on) = 0;
    // Whether the block search box is ticked.
    virtual bool blockSearchModeChecked() const { return false; }
    // The log hook of the user administration: keeps the day marker file.
    virtual void HandleError(const QString& ErrorMsg, bool Error) = 0;

    // Work-area commands other windows run.
    virtual void acInventoryExecute() = 0;
    virtual void acSalesExecute() = 0;
    virtual void acViewScheduleExecute() = 0;

    // Writes a status bar panel (0 hints, 1 the connection test's mark).
    virtual void setStatusPanel(int panel, const QString& text) = 0;
    // Switches the autosave timer: every `minutes` minutes while `on` (0 minutes: off).
    virtual void setAutoSave(bool on, int minutes) = 0;
    virtual bool autoSaveActive() const = 0;

    // The window itself, as owner of tool windows and dialogs.
    virtual QWidget* mainWidget() = 0;
    // A command of the main window by its name (acSave, acOpenPreferences, ...), for the
    // pop-up menus of other windows; null when unknown.
    virtual QAction* commandAction(const QString& /*name*/) const { return nullptr; }
    // The program is asked to end from outside (a log-out, a stop signal): pending edits are
    // saved as the autosave saves them, with no box waiting for an answer.
    virtual void saveBeforeStop() {}
};

// The main window while it exists, else null.
extern IMainWindow* Main;

// Opens the application preferences modally over `owner`. Empty until the preferences
// dialog is linked into the program; the main window's command does nothing while empty.
std::function<void(QWidget* owner)>& preferencesOpener();

// The day marker's name: year-month-day- without leading zeros (2017-2-1-).
QString DayLogFileName(const QDate& day = QDate::currentDate());
// Creates the day marker, empty, in `folder` when it is missing there. Returns false when it
// could not be created.
bool ensureDayLogFile(const QString& folder, const QDate& day = QDate::currentDate());

}  // namespace quarvo::core
