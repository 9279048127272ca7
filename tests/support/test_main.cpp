#include "platform/ui/Application.h"

#include <gtest/gtest.h>

// Every test executable runs inside a real application object on the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    quarvo::ui::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("vorn"));
    QApplication::setApplicationName(QStringLiteral("QuarvoTests"));
    return RUN_ALL_TESTS();
}
