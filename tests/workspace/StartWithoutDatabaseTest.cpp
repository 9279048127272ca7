#include "core_startup/StartupFixture.h"

#include "core/datamodule/startup/Program.h"
#include "core/mainwindow/IMainWindow.h"
#include "workspace/TMain.h"

#include <QFile>

using namespace quarvo;
using quarvo::test::ScriptedLogin;

namespace {

using StartWithoutDatabaseTest = test::StartupFixture;

const QString kConnectionFailed = QStringLiteral(
    "\n\rServer name or database name is incorrect...\n\rPlease correct preference settings\n\rand start again.");

// Start-up with the real main window on a database it cannot reach: the preferences open, the
// user closes them without a working connection, and the program ends with its message. No
// main window is left on a closed connection, and nothing escapes.
TEST_F(StartWithoutDatabaseTest, NoWorkingConnectionEndsCleanlyWithAMessage)
{
    const QString notADatabase = dir.filePath(QStringLiteral("notes.fdb"));
    {
        QFile f(notADatabase);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    struct Case {
        const char* what;
        QStringList arguments;
    } cases[] = {
        {"missing file", {QStringLiteral("/d=") + dir.filePath(QStringLiteral("nowhere/none.fdb"))}},
        {"not a database", {QStringLiteral("/d=") + notADatabase}},
        {"server that does not answer", {QStringLiteral("/s=localhost/1"), QStringLiteral("/d=/tmp/none.fdb")}},
    };
    const auto previousOpener = core::preferencesOpener();
    int preferences = 0;
    core::preferencesOpener() = [&preferences](QWidget*) { ++preferences; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::resetProcessValues();
        core::resetSettingsToDefaults();
        preferences = 0;
        asker.clear();
        ScriptedLogin login({{QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")},
                             {QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")}});
        bool windowMade = false;
        {
            core::ProgramObjects objects = core::startProgram(c.arguments, [&windowMade] {
                windowMade = true;
                return std::make_unique<workspace::TMain>(*core::dmLocalStore);
            });
            EXPECT_TRUE(windowMade);
            EXPECT_EQ(preferences, 1);
            EXPECT_EQ(objects.Main, nullptr);
            EXPECT_EQ(core::Main, nullptr);
            ASSERT_TRUE(objects.dmLocalStore);
            EXPECT_TRUE(objects.dmLocalStore->terminationAsked);
            EXPECT_FALSE(objects.dmLocalStore->IB_Connection1.connected());
            // The failed connection is told at start and again as the program ends.
            ASSERT_EQ(asker.shown().size(), 2);
            for (const ui::Box& box : asker.shown())
                EXPECT_EQ(box.text, kConnectionFailed);
        }
    }
    core::preferencesOpener() = previousOpener;
}

// A login without a role may read nothing: the permission box says the program now ends, and
// after its OK nothing more is shown (no database error, no second login dialog, no connection
// message) and no main window is made.
TEST_F(StartWithoutDatabaseTest, ALoginWithoutARoleEndsRightAfterThePermissionBox)
{
    test::TempDatabase db(true);
    ScriptedLogin login({{QStringLiteral("ADMIN"), QString(), QString()}, {QStringLiteral("ADMIN"), QString(), QString()}});
    bool windowMade = false;
    core::ProgramObjects objects = core::startProgram({QStringLiteral("/d=") + db.path()}, [&windowMade] {
        windowMade = true;
        return std::make_unique<workspace::TMain>(*core::dmLocalStore);
    });
    EXPECT_FALSE(windowMade);
    EXPECT_EQ(objects.Main, nullptr);
    ASSERT_TRUE(objects.dmLocalStore);
    EXPECT_TRUE(objects.dmLocalStore->terminationAsked);
    EXPECT_EQ(login.seen.size(), 1);
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Permissions Error"));
    EXPECT_TRUE(asker.shown()[0].text.contains(QStringLiteral("The application will now exit.")));
}

// The personal folder cannot be made: the failure box is shown; whatever the user answers, the
// program ends with a message instead of aborting.
TEST_F(StartWithoutDatabaseTest, PersonalFolderFailureEndsCleanlyOnEitherAnswer)
{
    test::TempDatabase db(true);
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    core::setPersonalFolderOverride(blocker + QStringLiteral("/Documents"));
    for (const ui::ModalResult answer : {ui::mrOk, ui::mrCancel}) {
        SCOPED_TRACE(answer == ui::mrOk ? "OK" : "Continue");
        core::resetProcessValues();
        asker.clear();
        asker.answer(answer);
        ScriptedLogin login({{QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")}});
        bool windowMade = false;
        core::ProgramObjects objects = core::startProgram({QStringLiteral("/d=") + db.path()}, [&windowMade] {
            windowMade = true;
            return std::make_unique<workspace::TMain>(*core::dmLocalStore);
        });
        EXPECT_FALSE(windowMade);
        EXPECT_EQ(objects.Main, nullptr);
        EXPECT_TRUE(objects.dmLocalStore->terminationAsked);
        ASSERT_FALSE(asker.shown().isEmpty());
        EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Unknown Error"));
        EXPECT_TRUE(asker.shown()[0].text.contains(QLatin1String("Failed to create root operating directory")));
        // OK ends the program at once; Continue is told that start-up cannot go on.
        if (answer == ui::mrCancel) {
            ASSERT_EQ(asker.shown().size(), 2);
            EXPECT_EQ(asker.shown()[1].text,
                      QStringLiteral("The program could not complete its start-up and will now end."));
        } else {
            EXPECT_EQ(asker.shown().size(), 1);
        }
    }
}

}  // namespace
