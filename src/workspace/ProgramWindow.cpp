#include "workspace/ProgramWindow.h"

#include "core/datamodule/TdmLocalStore.h"
#include "workspace/TMain.h"

#include <QApplication>
#include <QScreen>

namespace quarvo::workspace {

core::MainWindowSteps programMainWindow()
{
    return {
        [] { return std::make_unique<TMain>(*core::dmLocalStore, TMain::WidgetsOnly{}); },
        [](QWidget& widget) {
            auto& window = static_cast<TMain&>(widget);
            window.start();
            // Without a window manager (a bare X server) maximising does nothing: size it ourselves too.
            window.setGeometry(QApplication::primaryScreen()->availableGeometry());
            window.showMaximized();
        },
    };
}

}  // namespace quarvo::workspace
