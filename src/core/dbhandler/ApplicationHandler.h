#pragma once

#include "core/dbhandler/StateColors.h"
#include "platform/data/UiHandler.h"
#include "platform/ui/ModalResult.h"

#include <QString>
#include <QVariant>

#include <exception>

class QIODevice;
class QImage;

namespace quarvo::dbhandler {

// The one object the dataset layer calls when it needs the user: logins, update conflicts,
// questions, fetch progress, timers, and the default display of exceptions. Every message box
// goes through the program's asker.
class TIB_ApplicationHandler_VCL : public data::UiHandler {
public:
    TIB_ApplicationHandler_VCL();

    // Sets the state colours from the window colour.
    void ResetColors();
    // The same for a given window colour.
    void ResetColors(TColor windowColor);
    const StateColors& colors() const { return colors_; }
    TColor InsertingColor() const { return colors_.InsertingColor; }

    // The update-conflict prompt; returns the update action.
    data::UpdateAction HandleUpdateError(const data::UpdateConflict& conflict, data::UpdateAction aUpdateAction);
    ui::ModalResult PromptUser(const QString& aMessage, int aType, bool AllowCancel);
    bool ShowLoginForm(data::LoginRequest& aCon);
    // The database error dialog with the three texts.
    void ShowDataException(const QString& aErrorMessage, const QString& aSQLMessage, const QString& aSQL);
    void ShowException(std::exception_ptr E, bool& Handled);
    void HandleException(std::exception_ptr E);
    void ShowMessage(const QString& aMsg);
    std::unique_ptr<data::SessionTimer> MakeTimer();
    std::unique_ptr<data::FetchProgress> MakeFetch(data::LiveQuery* aUser);
    // Wakes the event loop while the layer waits.
    void DoWakeUp();
    void ProcessMessages();
    bool IsMainFormAssigned() const;
    void UpdateDesigner() {}

    static bool IsGraphic(const QVariant& aGraphic);
    // Writes a picture as PNG; false when it holds none.
    static bool SaveGraphicToStream(const QImage& aGraphic, QIODevice& aStream);
    // Reads a picture of any supported format; false when the stream holds none.
    static bool LoadGraphicFromStream(QImage& aGraphic, QIODevice& aStream);

    QString EXEName() const;
    // The screen cursor's shape; 0 (the arrow) without an application object or override cursor.
    int ScreenCursor() const;
    void setScreenCursor(int shape);

    // The layer's interface.
    bool login(data::LoginRequest& request) override { return ShowLoginForm(request); }
    data::UpdateAction handleUpdateError(const data::UpdateConflict& conflict, data::UpdateAction proposed) override
    {
        return HandleUpdateError(conflict, proposed);
    }
    int promptUser(const QString& message, int type, bool allowCancel) override
    {
        return PromptUser(message, type, allowCancel);
    }
    void showMessage(const QString& message) override { ShowMessage(message); }
    std::unique_ptr<data::FetchProgress> makeFetch(data::LiveQuery* query) override { return MakeFetch(query); }
    std::unique_ptr<data::SessionTimer> makeTimer() override { return MakeTimer(); }
    void processMessages() override { ProcessMessages(); }

private:
    StateColors colors_;
};

// Start-up: makes the process's handler, installs it as the dataset layer's handler when
// none is installed, and installs the default exception display when the application has no
// exception handler. Returns the handler.
TIB_ApplicationHandler_VCL& InitializeApplicationHandler();
// Shutdown: undoes what the start-up installed and frees the handler.
void FinalizeApplicationHandler();
// The handler made at start-up (null before and after).
TIB_ApplicationHandler_VCL* applicationHandler();

// The default display of an exception: database errors in the error dialog, others in an
// error box.
void DefaultExceptionHandler(std::exception_ptr E);

}  // namespace quarvo::dbhandler
