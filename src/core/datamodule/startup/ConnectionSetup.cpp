#include "core/datamodule/startup/ConnectionSetup.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/startup/StartupTexts.h"
#include "core/dbhandler/StateColors.h"
#include "core/failures/AppException.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"

#include <QApplication>
#include <QDialog>


namespace quarvo::core::startup {

void setUpConnection(TdmLocalStore& dm)
{
    data::Connection& con = dm.IB_Connection1;
    con.loginCaption = kLoginCaption;
    con.roleList = kRoleList;
    con.loginPrompt = true;
    con.setParam(QStringLiteral("PAGE SIZE"), QStringLiteral("4096"));
    con.setParam(QStringLiteral("SQL DIALECT"), QStringLiteral("3"));
    con.setParam(QStringLiteral("PROTOCOL"), QStringLiteral("TCP/IP"));
    con.setParam(QStringLiteral("CHARACTER SET"), QStringLiteral("ISO8859_1"));
    con.setParam(QStringLiteral("ROLE NAME"), QStringLiteral("DESKTOPUSER"));
    con.beforeConnect = [&dm] { dm.IB_Connection1BeforeConnect(); };
    con.onLoginFailure = [&dm] { dm.IB_Connection1LoginFailure(); };
    // The session's state colours (editing yellow, inserting lime, ...) stand over the
    // handler's computed defaults for every data-aware control.
    quarvo::dbhandler::applyStateColors(quarvo::dbhandler::sessionStateColors(quarvo::dbhandler::clWindow));
}

namespace {

// The handler in force before the data module took over, and the module that did.
struct TakenHandler {
    const TdmLocalStore* owner = nullptr;
    ui::Application::ExceptionHandler previous;
};

TakenHandler& takenHandler()
{
    static TakenHandler taken;
    return taken;
}

}  // namespace

void takeOverExceptionHandler(TdmLocalStore& dm)
{
    FailureEffects effects;
    effects.connection = &dm.IB_Connection1;
    effects.terminate = [&dm] { askToTerminate(dm); };
    effects.capsLockOn = [] { return ui::capsLockOn(); };
    TakenHandler& taken = takenHandler();
    ui::Application::ExceptionHandler previous = ui::Application::setExceptionHandler(nullptr);
    if (taken.owner == nullptr)
        taken.previous = std::move(previous);
    taken.owner = &dm;
    installAppException(std::move(effects));
}

void giveBackExceptionHandler(const TdmLocalStore& dm)
{
    TakenHandler& taken = takenHandler();
    if (taken.owner != &dm)
        return;
    // The failure handler refers to this module's connection: it must not outlive it.
    ui::Application::setExceptionHandler(std::move(taken.previous));
    taken = {};
}

void askToTerminate(TdmLocalStore& dm)
{
    dm.terminationAsked = true;
    if (dm.onTerminate) {
        dm.onTerminate();
        return;
    }
    terminateApplication();
    // Start-up is still running (the main loop has not begun, so a quit would be lost): the
    // dialogs open now (the preferences the start-up opened) are closed, and start-up, seeing
    // the request, ends the program instead of going on.
    if (!dm.closeMainWindow)
        for (int guard = 0; guard < 16 && QApplication::activeModalWidget(); ++guard) {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
}

}  // namespace quarvo::core::startup
