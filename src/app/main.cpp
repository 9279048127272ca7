#include "platform/ui/Application.h"

#include <QMainWindow>

int main(int argc, char** argv)
{
    quarvo::ui::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("vorn"));
    QApplication::setApplicationName(QStringLiteral("Quarvo"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quarvo"));
    window.showMaximized();
    return QApplication::exec();
}
