#include "platform/crash/CrashReporter.h"
#include "platform/ui/Application.h"

#include <QMainWindow>
#include <QScreen>

int main(int argc, char** argv)
{
    // The crash reporter is ready before anything else runs; start-up sets its folder.
    quarvo::crash::installCrashHandlers();
    quarvo::ui::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("vorn"));
    QApplication::setApplicationName(QStringLiteral("Quarvo"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quarvo"));
    // Without a window manager (a bare X server) maximising does nothing: size it ourselves too.
    window.setGeometry(QApplication::primaryScreen()->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
