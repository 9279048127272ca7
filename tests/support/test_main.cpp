#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

QtMessageHandler defaultHandler = nullptr;

// An exception that crossed the widget library's frames (the application's last resort writes it
// to the log) fails the test that caused it: the program's handlers catch their own.
void failOnCrossing(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (defaultHandler)
        defaultHandler(type, context, text);
    else
        std::fputs(qPrintable(qFormatLogMessage(type, context, text) + QLatin1Char('\n')), stderr);
    if (text.startsWith(QLatin1String("An exception crossed the widget library's frames")))
        ADD_FAILURE() << text.toStdString();
}

}  // namespace

// Every test executable runs inside a real application object on the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    quarvo::ui::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("vorn"));
    QApplication::setApplicationName(QStringLiteral("QuarvoTests"));
    defaultHandler = qInstallMessageHandler(&failOnCrossing);
    return RUN_ALL_TESTS();
}
