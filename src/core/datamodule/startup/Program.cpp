#include "core/datamodule/startup/Program.h"

#include "core/datamodule/TdmImages.h"
#include "core/datamodule/TdmLocalStore.h"
#include "core/dbhandler/ApplicationHandler.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QPointer>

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

ProgramObjects startProgram(const QStringList& arguments, const MainWindowFactory& makeMainWindow)
{
    ProgramObjects objects;
    objects.dmLocalStore.reset(new TdmLocalStore);
    TdmLocalStore& dm = *objects.dmLocalStore;
    try {
        dm.DataModuleCreate(arguments);
    } catch (...) {
        ui::Application::handleException(std::current_exception());
    }
    objects.dmImages = std::make_unique<TdmImages>();
    if (dm.terminationAsked)
        return objects;
    objects.Main = makeMainWindow();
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

int runProgram(const MainWindowFactory& makeMainWindow)
{
    dbhandler::InitializeApplicationHandler();
    int exitCode = 0;
    {
        ProgramObjects objects = startProgram(QCoreApplication::arguments().mid(1), makeMainWindow);
        if (objects.Main) {
            if (!objects.Main->isVisible())
                objects.Main->show();
            exitCode = QApplication::exec();
        }
    }
    dbhandler::FinalizeApplicationHandler();
    return exitCode;
}

}  // namespace quarvo::core
