#include "workspace/TMain.h"

#include "core/mainwindow/CommandIds.h"
#include "core/about/About.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/dialogs/MessageDialog.h"
#include "core/useradmin/OpenUserList.h"
#include "core/users/EditLogin.h"
#include "platform/ui/Application.h"
#include "platform/ui/GuardedSlot.h"

#include <QAction>

namespace quarvo::workspace {

void TMain::connectOpenerCommands()
{
    connect(action(cmd::acUsersList), &QAction::triggered, this, ui::guarded([this] { acUsersListExecute(); }));
    connect(action(cmd::acChangePWord), &QAction::triggered, this, ui::guarded([this] { acnEditLoginExecute(); }));
    connect(action(cmd::About), &QAction::triggered, this, ui::guarded([this] { AboutClick(); }));
    connectReportCommands();
    connectChartOpeners();
    connectSawLogOpeners();
    connectMovementOpeners();
    connectScheduleOpeners();
    connectMonitorCommands();
    connectGeneralCommands();
}

void TMain::Preferences1Execute()
{
    if (!core::preferencesOpener())
        return;
    core::preferencesOpener()(this);
    // The dialogs that show the application's title show the window's caption from now on;
    // the captions of the other windows stay their own.
    ui::setApplicationTitle(windowTitle());
}

void TMain::acUsersListExecute()
{
    if (store_.IB_Connection1.param(QStringLiteral("USER NAME")) != QLatin1String("SYSDBA")) {
        core::TabcMessageDialog& dialog = core::SharedMessageDialog();
        dialog.Caption = QStringLiteral("No Access");
        dialog.ButtonCaptions = {QStringLiteral("Ok")};
        dialog.Buttons = {core::mbOK};
        dialog.DlgType = core::mtInformation;
        dialog.Message = {QStringLiteral("Your login does not permit User Management.")};
        dialog.Execute();
        return;
    }
    core::ShowUserList(store_, this);
}

void TMain::acnEditLoginExecute()
{
    core::EditLogin(store_, this);
}

void TMain::AboutClick()
{
    // The application owns the About box, not the main window: it is centred on the screen.
    core::TAboutBox box(nullptr);
    box.exec();
}

}  // namespace quarvo::workspace
