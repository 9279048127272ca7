#include "core/datamodule/startup/Program.h"

#include "core/datamodule/TdmImages.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/datamodule/startup/StartupTexts.h"
#include "core/dbhandler/ApplicationHandler.h"
#include "core/dbhandler/TdlgLogin.h"
#include "core/dbhandler/TdlgServerWait.h"
#include "core/mainwindow/IMainWindow.h"
#include "core/startup/Folders.h"
#include "core/startup/StopNote.h"
#include "platform/crash/CrashReporter.h"
#include "platform/data/ServerCall.h"
#include "platform/ui/Asker.h"
#include "platform/ui/Application.h"
#include "platform/ui/GuardedSlot.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace quarvo::core {

void DataModuleDeleter::operator()(TdmLocalStore* dm) const
{
    dm->DataModuleDestroy();
    delete dm;
}

ProgramObjects::~ProgramObjects()
{
    Main.reset();
    dmImages.reset();
    dmLocalStore.reset();
}

namespace {
// Start-up reached no connection: the user is told so once more, and the program ends.
void endWithoutConnection(TdmLocalStore& dm, const QString& text)
{
    ui::ask(ui::BoxType::Information, QString(), text, {ui::StdButton::Ok});
    dm.terminationAsked = true;
}
}  // namespace

ProgramObjects startProgram(const QStringList& arguments, const MainWindowFactory& makeMainWindow)
{
    return startProgram(arguments, MainWindowSteps{makeMainWindow, {}});
}

ProgramObjects startProgram(const QStringList& arguments, const MainWindowSteps& mainWindow)
{
    ProgramObjects objects;
    objects.dmLocalStore.reset(new TdmLocalStore);
    TdmLocalStore& dm = *objects.dmLocalStore;
    // A window made in two steps is built while the login dialog waits for the user, with the
    // image store it binds to. A window built then but not used goes before the data module.
    std::unique_ptr<TdmImages> images;
    std::unique_ptr<QWidget> built;
    if (mainWindow.start)
        dbhandler::doWhileLoginWaits([&] {
            try {
                images = std::make_unique<TdmImages>();
                built = mainWindow.build();
            } catch (...) {
                built.reset();  // built again, and its failure reported, after the login
            }
        });
    bool created = true;
    try {
        dm.DataModuleCreate(arguments);
    } catch (...) {
        created = false;
        ui::Application::handleException(std::current_exception());
    }
    dbhandler::doWhileLoginWaits({});
    objects.dmImages = images ? std::move(images) : std::make_unique<TdmImages>();
    if (dm.terminationAsked)
        return objects;
    // A start-up that stopped before its connection (the personal folder could not be made)
    // cannot go on, whatever the user chose in the failure box.
    if (!created && !dm.IB_Connection1.connected()) {
        endWithoutConnection(dm, startup::kStartFailedText);
        return objects;
    }
    try {
        // The window opens the preferences first when there is no connection yet.
        objects.Main = built ? std::move(built) : mainWindow.build();
        if (objects.Main && mainWindow.start)
            mainWindow.start(*objects.Main);
    } catch (...) {
        objects.Main.reset();
        Main = nullptr;
        ui::Application::handleException(std::current_exception());
    }
    // A box of start-up said the program now ends (the user chose to exit): it does.
    if (dm.terminationAsked) {
        objects.Main.reset();
        Main = nullptr;
        return objects;
    }
    // A main window never works on a closed connection.
    if (!dm.IB_Connection1.connected()) {
        objects.Main.reset();
        endWithoutConnection(dm, startup::kConnectionFailedText);
        return objects;
    }
    if (objects.Main) {
        dm.closeMainWindow = [window = QPointer<QWidget>(objects.Main.get())] {
            if (!window)
                return false;
            window->close();
            return true;
        };
    }
    return objects;
}

int runProgram(const MainWindowSteps& mainWindow)
{
    dbhandler::InitializeApplicationHandler();
    // A database call that does not come back within a second shows the waiting state.
    dbhandler::installServerWait();
    // SIGTERM, SIGINT and SIGHUP (a desktop log-out, a shutdown, the terminal closed or a remote
    // session dropped) end the program: the event loops end, a call that waits for the server is
    // given up within the link check's limit, every edit that posts is saved and the rest are
    // named for the next start on the same database, then the main window goes and the
    // connection is closed, which undoes whatever could not be saved.
    static bool stopAsked = false;
    const auto stop = [](int) {
        stopAsked = true;
        data::giveUpServerWaits();
        QCoreApplication::exit(0);
    };
    crash::installStopHandlers(stop);
    int exitCode = 0;
    {
        ProgramObjects objects = startProgram(QCoreApplication::arguments().mid(1), mainWindow);
        crash::installStopHandlers(stop);  // again, over the database client's own
        if (objects.Main && !stopAsked) {
            if (!objects.Main->isVisible())
                objects.Main->show();
            // Edits a stop could not save on this database are told once the window is up.
            const QString note = stopNoteFile(applicationDataFolder(), objects.dmLocalStore->IB_Connection1);
            QTimer::singleShot(0, objects.Main.get(), ui::guarded([note] { tellStopNote(note); }));
            exitCode = QApplication::exec();
            if (stopAsked && Main)
                Main->saveBeforeStop();
        }
    }
    dbhandler::removeServerWait();
    dbhandler::FinalizeApplicationHandler();
    return exitCode;
}

}  // namespace quarvo::core
