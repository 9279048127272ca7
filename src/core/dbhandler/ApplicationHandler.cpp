/*
 * Adapts the database layer's user-interface calls to Qt. Update conflicts become a question box
 * and an action, login requests go to the login dialog, data errors go to the error dialog, and
 * timers, fetch progress, cursor and images go to Qt classes. One handler lives in a
 * function-local static unit. InitializeApplicationHandler makes it once, installs it as the
 * layer's handler only when none was there, and installs DefaultExceptionHandler only when the
 * application had none. FinalizeApplicationHandler undoes only those installs and destroys the
 * handler.
 */
#include "core/dbhandler/ApplicationHandler.h"

#include "core/dbhandler/FetchHandler.h"
#include "core/dbhandler/PromptUser.h"
#include "core/dbhandler/TdlgError.h"
#include "core/dbhandler/TdlgLogin.h"
#include "core/dbhandler/TimerHandler.h"
#include "core/dbhandler/UpdateConflict.h"
#include "platform/data/DbError.h"
#include "platform/ui/Application.h"
#include "platform/ui/Asker.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QMainWindow>
#include <QPixmap>

#include <memory>

namespace quarvo::dbhandler {

TIB_ApplicationHandler_VCL::TIB_ApplicationHandler_VCL()
{
    ResetColors();
}

void TIB_ApplicationHandler_VCL::ResetColors()
{
    ResetColors(ColorToRGB(clWindow));
}

void TIB_ApplicationHandler_VCL::ResetColors(TColor windowColor)
{
    colors_ = handlerStateColors(windowColor);
}

data::UpdateAction TIB_ApplicationHandler_VCL::HandleUpdateError(const data::UpdateConflict& conflict,
                                                                 data::UpdateAction aUpdateAction)
{
    const ConflictCause cause = conflictCause(conflict);
    // A row another user deleted and a value another row has are told in plain words; every
    // other failure as the pack words it.
    const ConflictPrompt prompt = conflictPrompt(cause, conflict);
    const ui::ModalResult answer = ui::ask(prompt.type, QString(), prompt.text, prompt.buttons);
    // The chosen button becomes the layer's action, given whether the dataset caches its updates
    // and the action the layer proposed.
    return conflictAction(answer, conflict.cachedUpdates, aUpdateAction);
}

ui::ModalResult TIB_ApplicationHandler_VCL::PromptUser(const QString& aMessage, int aType, bool AllowCancel)
{
    return dbhandler::PromptUser(aMessage, aType, AllowCancel);
}

bool TIB_ApplicationHandler_VCL::ShowLoginForm(data::LoginRequest& aCon)
{
    return dbhandler::ShowLoginForm(aCon, QApplication::activeWindow());
}

void TIB_ApplicationHandler_VCL::ShowDataException(const QString& aErrorMessage, const QString& aSQLMessage,
                                                   const QString& aSQL)
{
    auto dialog = std::make_unique<TdlgError>(QApplication::activeWindow());
    dialog->setTexts(aErrorMessage, aSQLMessage, aSQL);
    dialog->exec();
}

void TIB_ApplicationHandler_VCL::ShowException(std::exception_ptr E, bool& Handled)
{
    ui::ask(ui::BoxType::Error, applicationTitle(), ui::exceptionText(E), {ui::StdButton::Ok});
    // Handled is set for every exception, since the box has already been shown.
    Handled = true;
}

void TIB_ApplicationHandler_VCL::HandleException(std::exception_ptr E)
{
    bool handled = false;
    // The flag is discarded: the box is shown and nothing more is done.
    ShowException(E, handled);
}

void TIB_ApplicationHandler_VCL::ShowMessage(const QString& aMsg)
{
    ui::showMessage(aMsg);
}

std::unique_ptr<data::SessionTimer> TIB_ApplicationHandler_VCL::MakeTimer()
{
    return std::make_unique<TIB_TimerHandler_VCL>();
}

std::unique_ptr<data::FetchProgress> TIB_ApplicationHandler_VCL::MakeFetch(data::LiveQuery*)
{
    return std::make_unique<TIB_FetchHandler_VCL>();
}

void TIB_ApplicationHandler_VCL::DoWakeUp()
{
    // Without a dispatcher there is no loop to wake; wakeUp makes a blocked event loop return so
    // that pending work runs.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

void TIB_ApplicationHandler_VCL::ProcessMessages()
{
    QCoreApplication::processEvents();
}

bool TIB_ApplicationHandler_VCL::IsMainFormAssigned() const
{
    // Any top-level QMainWindow counts, shown or hidden.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w))
            return true;
    return false;
}

bool TIB_ApplicationHandler_VCL::IsGraphic(const QVariant& aGraphic)
{
    const int type = aGraphic.typeId();
    return type == QMetaType::QImage || type == QMetaType::QPixmap;
}

bool TIB_ApplicationHandler_VCL::SaveGraphicToStream(const QImage& aGraphic, QIODevice& aStream)
{
    // A null image writes nothing and reports failure; any other image is written as PNG, whatever
    // format it came from.
    return !aGraphic.isNull() && aGraphic.save(&aStream, "PNG");
}

bool TIB_ApplicationHandler_VCL::LoadGraphicFromStream(QImage& aGraphic, QIODevice& aStream)
{
    QImageReader reader(&aStream);
    QImage image = reader.read();
    // On a failed read aGraphic keeps its previous content.
    if (image.isNull())
        return false;
    aGraphic = std::move(image);
    return true;
}

QString TIB_ApplicationHandler_VCL::EXEName() const
{
    return QCoreApplication::applicationFilePath();
}

int TIB_ApplicationHandler_VCL::ScreenCursor() const
{
    // Both with no application and with no override, 0 is returned, which is Qt::ArrowCursor.
    if (!qApp)
        return 0;
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : 0;
}

void TIB_ApplicationHandler_VCL::setScreenCursor(int shape)
{
    if (!qApp)
        return;
    // One override at a time: the shape replaces whatever the screen showed.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // The arrow is the default shape, so clearing the override stack is enough and none is pushed.
    if (shape != int(Qt::ArrowCursor))
        QApplication::setOverrideCursor(QCursor(Qt::CursorShape(shape)));
}

// --- start-up and shutdown ---------------------------------------------------------------------

namespace {

// Records which of the two global hooks this unit set, so that finalising removes only its own.
struct HandlerUnit {
    std::unique_ptr<TIB_ApplicationHandler_VCL> handler;
    bool installedAsLayerHandler = false;
    bool installedExceptionHandler = false;
};

HandlerUnit& unit()
{
    static HandlerUnit u;
    return u;
}

}  // namespace

void DefaultExceptionHandler(std::exception_ptr E)
{
    TIB_ApplicationHandler_VCL* handler = applicationHandler();
    try {
        // Rethrown to branch on its type; a database error goes to the error dialog with its
        // message and engine text but no SQL.
        std::rethrow_exception(E);
    } catch (const data::AbortError&) {
        // A silent abort shows nothing.
    } catch (const data::DbError& e) {
        if (handler)
            handler->ShowDataException(e.message(), e.text(), QString());
        else
            ui::showExceptionText(E);
    } catch (...) {
        if (handler)
            handler->HandleException(E);
        else
            ui::showExceptionText(E);
    }
}

TIB_ApplicationHandler_VCL& InitializeApplicationHandler()
{
    HandlerUnit& u = unit();
    // A later call returns the existing handler and installs nothing again.
    if (!u.handler) {
        u.handler = std::make_unique<TIB_ApplicationHandler_VCL>();
        // setUiHandler returns the handler it replaced; restoring it keeps the earlier one active,
        // while applicationHandler() still returns this one.
        data::UiHandler* previous = data::setUiHandler(u.handler.get());
        if (previous) {
            data::setUiHandler(previous);  // another handler was there first: it stays
        } else {
            u.installedAsLayerHandler = true;
        }
        if (!ui::Application::hasExceptionHandler()) {
            ui::Application::setExceptionHandler(&DefaultExceptionHandler);
            u.installedExceptionHandler = true;
        }
        // The colours computed in the constructor from the window colour are applied once, at
        // first initialisation.
        applyStateColors(u.handler->colors());
    }
    return *u.handler;
}

void FinalizeApplicationHandler()
{
    HandlerUnit& u = unit();
    if (!u.handler)
        return;
    // Cleared only when this unit installed it and it is still current; a handler set since by
    // other code stays.
    if (u.installedAsLayerHandler && &data::uiHandler() == u.handler.get())
        data::setUiHandler(nullptr);
    if (u.installedExceptionHandler)
        ui::Application::setExceptionHandler({});
    u.installedAsLayerHandler = false;
    u.installedExceptionHandler = false;
    // From here applicationHandler() returns null, DefaultExceptionHandler falls back to a plain
    // text box, and a later initialisation makes a fresh handler.
    u.handler.reset();
}

TIB_ApplicationHandler_VCL* applicationHandler()
{
    return unit().handler.get();
}

}  // namespace quarvo::dbhandler
