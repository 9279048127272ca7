#include "StartupFixture.h"

#include "core/datamodule/TdmImages.h"
#include "core/datamodule/startup/Program.h"

using namespace quarvo;
using namespace quarvo::core;
using quarvo::test::LoginAnswer;
using quarvo::test::ScriptedLogin;

namespace {

using ProgramTest = test::StartupFixture;

// The main window is made last, on a started data module, and only when start-up goes on.
TEST_F(ProgramTest, ObjectsAreMadeInOrderAndNoMainWindowAfterACancelledLogin)
{
    test::TempDatabase db(true);
    struct Case {
        const char* what;
        LoginAnswer answer;
        bool mainWindow;
    };
    const Case cases[] = {
        {"login accepted", {QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")}, true},
        {"login cancelled", {QString(), QString(), QString(), /*cancel=*/true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProcessValues();
        ScriptedLogin login({c.answer});
        bool made = false, afterModules = false, connectedThen = false;
        QPointer<QWidget> window;
        {
            ProgramObjects objects = startProgram({QStringLiteral("/d=") + db.path()}, [&] {
                made = true;
                afterModules = dmLocalStore != nullptr && dmImages != nullptr;
                connectedThen = dmLocalStore && dmLocalStore->IB_Connection1.connected();
                auto w = std::make_unique<QWidget>();
                window = w.get();
                return w;
            });
            EXPECT_EQ(made, c.mainWindow);
            EXPECT_EQ(objects.Main != nullptr, c.mainWindow);
            EXPECT_EQ(afterModules, c.mainWindow);
            EXPECT_EQ(connectedThen, c.mainWindow);
            ASSERT_TRUE(objects.dmLocalStore);
            EXPECT_EQ(objects.dmLocalStore->terminationAsked, !c.mainWindow);
            if (c.mainWindow) {
                // A later failed login closes the main window instead of ending at once.
                window->show();
                ASSERT_TRUE(objects.dmLocalStore->closeMainWindow);
                EXPECT_TRUE(objects.dmLocalStore->closeMainWindow());
                EXPECT_FALSE(window->isVisible());
            }
        }
        EXPECT_EQ(dmLocalStore, nullptr);
        EXPECT_EQ(dmImages, nullptr);
        EXPECT_TRUE(window.isNull());
    }
}

}  // namespace
