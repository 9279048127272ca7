#include "StartupFixture.h"

#include "core/datamodule/TdmImages.h"
#include "core/datamodule/startup/Program.h"
#include "core/dbhandler/ApplicationHandler.h"
#include "core/dbhandler/TdlgLogin.h"
#include "platform/data/DbError.h"
#include "platform/ui/Asker.h"
#include "platform/ui/GuardedSlot.h"

#include <ibase.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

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

// A box that says the program ends now, answered OK while start-up still runs (here while the
// preferences it opened show), ends the program: the dialog closes and no main window is left,
// with no further box.
TEST_F(ProgramTest, ABoxThatEndsTheProgramDuringStartUpEndsIt)
{
    test::TempDatabase db(true);
    resetProcessValues();
    ScriptedLogin login({{QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")}});
    ui::ScriptedAsker asker({ui::mrOk});
    bool closedByTheProgram = false;
    MainWindowSteps steps{[] { return std::make_unique<QWidget>(); },
                          [&closedByTheProgram](QWidget& window) {
                              QDialog preferences(&window);
                              // A failure of the dialog's own work reaches the application's handler.
                              QTimer::singleShot(0, &preferences, ui::guarded([] {
                                  throw data::DbError(QStringLiteral("I/O error during \"lock\" operation"),
                                                      {isc_io_error}, QString());
                              }));
                              // Left open by the program, the dialog is closed here after a while.
                              QTimer::singleShot(3000, &preferences, &QDialog::accept);
                              closedByTheProgram = preferences.exec() == QDialog::Rejected;
                          }};
    {
        ProgramObjects objects = startProgram({QStringLiteral("/d=") + db.path()}, steps);
        EXPECT_TRUE(closedByTheProgram);
        EXPECT_EQ(objects.Main, nullptr);
        ASSERT_TRUE(objects.dmLocalStore);
        EXPECT_TRUE(objects.dmLocalStore->terminationAsked);
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Database Error"));
    }
    EXPECT_EQ(dmLocalStore, nullptr);
}

// A window made in two steps is built while the login dialog waits for the user, before the
// connection, and started once connected; with no dialog shown it is built after the login.
TEST_F(ProgramTest, TwoStepWindowIsBuiltWhileTheLoginDialogWaits)
{
    test::TempDatabase db(true);
    for (const bool dialog : {true, false}) {
        SCOPED_TRACE(dialog ? "login dialog" : "no dialog");
        resetProcessValues();
        dbhandler::TIB_ApplicationHandler_VCL handler;
        std::optional<ScriptedLogin> scripted;
        data::UiHandler* previous = data::setUiHandler(&handler);
        if (!dialog)
            scripted.emplace(QList<LoginAnswer>{{QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")}});
        int builds = 0;
        bool builtConnected = true, builtWhileDialogShown = false, startedConnected = false;
        QWidget* built = nullptr;
        QWidget* started = nullptr;
        // The user answers the dialog once the window has been built (or after two seconds).
        QTimer answer;
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* d = qobject_cast<dbhandler::TdlgLogin*>(QApplication::activeModalWidget());
            if (!d || (builds == 0 && waited.elapsed() < 2000))
                return;
            answer.stop();
            d->edUserName->setText(QStringLiteral("DESK"));
            d->edPassword->clear();
            d->cbSQLRole->setEditText(QStringLiteral("DESKTOPUSER"));
            d->OKBtn->click();
        });
        answer.start(10);
        {
            MainWindowSteps steps{[&] {
                                      ++builds;
                                      builtConnected = dmLocalStore->IB_Connection1.connected();
                                      builtWhileDialogShown = QApplication::activeModalWidget() != nullptr;
                                      auto w = std::make_unique<QWidget>();
                                      built = w.get();
                                      return w;
                                  },
                                  [&](QWidget& w) {
                                      started = &w;
                                      startedConnected = dmLocalStore->IB_Connection1.connected();
                                  }};
            ProgramObjects objects = startProgram({QStringLiteral("/d=") + db.path()}, steps);
            ASSERT_TRUE(objects.Main);
            EXPECT_EQ(builds, 1);
            EXPECT_EQ(builtConnected, !dialog);
            EXPECT_EQ(builtWhileDialogShown, dialog);
            EXPECT_EQ(built, objects.Main.get());
            EXPECT_EQ(started, objects.Main.get());
            EXPECT_TRUE(startedConnected);
            EXPECT_TRUE(objects.dmImages);
        }
        scripted.reset();
        data::setUiHandler(previous);
    }
}

}  // namespace
