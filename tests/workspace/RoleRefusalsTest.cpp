// A login whose role may read but not write (ENQUIRER) reaches commands that the window leaves
// enabled for it. Each write the server refuses is told in the permission box, and the program
// goes on: nothing ends it, nothing is written.
#include "core/datamodule/TdmLocalStore.h"
#include "core/failures/AppException.h"
#include "core/globals/ProcessValues.h"
#include "core/mainwindow/CommandIds.h"
#include "core/settings/Settings.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/dataui/TvornGrid.h"
#include "platform/ui/Application.h"
#include "platform/ui/Asker.h"
#include "production/intake/TfrmAddNewStone.h"
#include "support/TestDatabase.h"
#include "workspace/TMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace quarvo::workspace {
namespace {

// The login this test creates in SetUp and drops in TearDown; start() connects with it under the
// ENQUIRER role.
const QString kUser = QStringLiteral("01EXITENQ");
const QString kPassword = QStringLiteral("exitenq1");

class RoleRefusals : public ::testing::Test {
protected:
    // The loop at the end of the test calls TearDown and SetUp between cases, so SetUp must be
    // repeatable: settings and process values go back to defaults, and CREATE OR ALTER USER
    // accepts an account that already exists.
    void SetUp() override
    {
        QUARVO_REQUIRE_SERVER();
        core::resetSettingsToDefaults();
        core::resetProcessValues();
        core::SessionDir = session_.path();
        server_ = std::make_unique<test::ServerDatabase>(true);
        admin_ = server_->connect();
        // The server's accounts are shared by every test: this one brings its own.
        admin_->executeImmediate(
            QStringLiteral("CREATE OR ALTER USER \"%1\" PASSWORD '%2'").arg(kUser, kPassword));
        // start() connects with ROLE NAME ENQUIRER, which the server allows only once this grant
        // is in place.
        admin_->executeImmediate(QStringLiteral("GRANT ENQUIRER TO USER \"%1\"").arg(kUser));
    }
    // Objects are freed in the reverse order of their use: the purchased-stone window before the
    // main window it was opened over, and the main window before the store, because TMain holds
    // the store by reference.
    void TearDown() override
    {
        if (production::frmAddNewStone)
            delete production::frmAddNewStone;
        window_.reset();
        store_.reset();
        if (admin_) {
            admin_->executeImmediate(QStringLiteral("DROP USER \"%1\"").arg(kUser));
            admin_->disconnect();
        }
        core::resetSettingsToDefaults();
        core::resetProcessValues();
    }

    // The main window as ENQUIRER sees it after start-up, on `area`.
    TMain& start(int area)
    {
        // Each call builds a fresh store whose connection points at the test server with this
        // test's login. ApplyRoleGate runs only after the connection is up and before TMain is
        // built.
        store_ = std::make_unique<core::TdmLocalStore>();
        data::Connection& c = store_->IB_Connection1;
        c.setParam(QStringLiteral("SERVER"), test::ServerDatabase::server());
        c.setParam(QStringLiteral("PATH"), server_->path());
        c.setParam(QStringLiteral("USER NAME"), kUser);
        c.setParam(QStringLiteral("PASSWORD"), kPassword);
        c.setParam(QStringLiteral("ROLE NAME"), QStringLiteral("ENQUIRER"));
        c.connect();
        store_->ApplyRoleGate();
        core::bConnectionOK = true;
        // Chooses the area the window opens on: in the cases, 0 is used for the purchased-stone
        // commands and 5 for the schedule-item commands.
        core::LastPanel = area;
        window_ = std::make_unique<TMain>(*store_, TMain::Environment{});
        window_->resize(1300, 850);
        window_->show();
        window_->activateWindow();
        // The window must be active for the commands to reach it; the Toggle Log Active case also
        // moves focus inside it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return *window_;
    }

    // Reads as the admin in a separate transaction, so the result shows only committed rows and
    // never the ENQUIRER session's pending edits.
    QString committed(const QString& sql)
    {
        data::Transaction read(*admin_);
        const QString value = data::selectValue(read, sql).toString();
        read.commit();
        return value;
    }
    // Commits as the admin before start(), so the ENQUIRER session reads this state when it opens.
    void write(const QString& sql)
    {
        data::Transaction t(*admin_);
        data::execute(t, sql);
        t.commit();
    }

    QTemporaryDir session_;
    std::unique_ptr<test::ServerDatabase> server_;
    std::unique_ptr<data::Connection> admin_;
    std::unique_ptr<core::TdmLocalStore> store_;
    std::unique_ptr<TMain> window_;
};

// The purchased-stone window over the main window.
production::TfrmAddNewStone& addPurchasedStone(TMain& main)
{
    // If the role gate left this command disabled, the case would prove nothing, so its enabled
    // state is checked before it is triggered.
    QAction* command = main.action(cmd::acAddPStone);
    EXPECT_TRUE(command->isEnabled());
    command->trigger();
    EXPECT_NE(production::frmAddNewStone, nullptr);
    return *production::frmAddNewStone;
}

TEST_F(RoleRefusals, EachRefusedCommandShowsThePermissionBoxAndTheProgramGoesOn)
{
    struct Case {
        const char* name;
        int area;
        const char* before;  // state written as SYSDBA first (empty: none)
        std::function<void(TMain&)> command;
        const char* watched;  // what the command would change, read back as SYSDBA
    };
    // Each `watched` query joins everything the command could change into one string with '/', so
    // a single comparison catches any write.
    const Case cases[] = {
        {"Add Purchased Stone: New Batch", 0, "",
         [](TMain& main) { addPurchasedStone(main).BitBtn4->click(); },
         "SELECT COUNT(*) || '/' || MAX(REFDOCIND) FROM TBLADDPSREFDOC"},
        {"Add Purchased Stone: Insert Batch", 0, "",
         [](TMain& main) {
             production::TfrmAddNewStone& window = addPurchasedStone(main);
             // An ASSERT inside a lambda returns only from the lambda, so the click below is
             // skipped while the loop carries on.
             ASSERT_TRUE(window.data.IB_QAddPSRefDoc.locate({QStringLiteral("REFDOCIND")}, {3}));
             window.BitBtn1->click();
         },
         "SELECT (SELECT COUNT(*) FROM TBLBLOCK) || '/' || REFDOCACTIVE || '/' || "
         "(SELECT LIST(ADDED) FROM TBLADDPSTONE WHERE LINKTOREFDOC = 3) FROM TBLADDPSREFDOC WHERE REFDOCIND = 3"},
        {"Add Purchased Stone: Toggle Log Active", 0, "",
         [](TMain& main) {
             production::TfrmAddNewStone& window = addPurchasedStone(main);
             window.ShowDocumentList1Click();
             ASSERT_TRUE(window.data.IB_QAddPSRefDoc.locate({QStringLiteral("REFDOCIND")}, {3}));
             window.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
             window.vornGrid1->setFocus();
             // If no popup entry has this text, nothing is triggered and the later check for
             // exactly one permission box fails.
             for (QAction* item : window.PopupMenu1->actions())
                 if (item->text() == QLatin1String("Toggle Log Active"))
                     item->trigger();
         },
         "SELECT REFDOCACTIVE FROM TBLADDPSREFDOC WHERE REFDOCIND = 3"},
        {"schedule item: Clear Complete", 5,
         "UPDATE TBLJSITEM SET JSITEMCOMP = 'Y', JSGOUT = 'Y'",
         [](TMain& main) { main.popupItem(QStringLiteral("ClearComplete1"))->trigger(); },
         "SELECT LIST(JSITEMCOMP || JSGOUT) FROM TBLJSITEM"},
        {"schedule item: Clear Outward", 5,
         "UPDATE TBLJSITEM SET JSITEMCOMP = 'Y', JSGOUT = 'Y'",
         [](TMain& main) { main.popupItem(QStringLiteral("ClearOutward1"))->trigger(); },
         "SELECT LIST(JSITEMCOMP || JSGOUT) FROM TBLJSITEM"},
    };
    // Compared with the box text after splitting it on CRLF and dropping empty parts.
    const QStringList permissionLines{"You do not have permission", "to edit data under the current login."};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.before)
            write(QString::fromLatin1(c.before));
        TMain& main = start(c.area);
        // Read after start(), so anything committed during start-up is already part of the
        // baseline.
        const QString before = committed(QString::fromLatin1(c.watched));

        // The application's handler as start-up installs it; an end of the program is counted.
        int terminations = 0;
        // The previous handler is kept and restored at the end of the case; installAppException
        // then sets the program's own handler, with a terminate hook that only counts calls.
        const ui::Application::ExceptionHandler previous = ui::Application::setExceptionHandler(nullptr);
        core::FailureEffects effects;
        effects.connection = &store_->IB_Connection1;
        effects.terminate = [&terminations] { ++terminations; };
        core::installAppException(effects);
        ui::ScriptedAsker asker;  // questions answered Yes, boxes OK

        // Run from the event loop, as a click is: what the command throws reaches the handler.
        bool ran = false;
        // Running the command from the event loop sends what it throws to the application's
        // handler instead of out of the test. `ran` is set first, so the wait ends even when the
        // command throws.
        QTimer::singleShot(0, &main, [&] {
            ran = true;
            c.command(main);
        });
        ASSERT_TRUE(QTest::qWaitFor([&ran] { return ran; }, 5000));
        // Lets boxes that were queued after the throw appear before they are counted.
        QCoreApplication::processEvents();

        QList<ui::Box> permission, others;
        for (const ui::Box& box : asker.shown())
            (box.caption == QLatin1String("Permissions Error") ? permission : others).append(box);
        // Exactly one permission box is required; other boxes are allowed as long as none is a
        // Database Error.
        ASSERT_EQ(permission.size(), 1) << "boxes shown: " << asker.shown().size();
        EXPECT_EQ(permission[0].text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), permissionLines);
        for (const ui::Box& box : others)
            EXPECT_NE(box.caption, QStringLiteral("Database Error")) << box.text.toStdString();
        EXPECT_EQ(terminations, 0);
        EXPECT_EQ(committed(QString::fromLatin1(c.watched)), before);
        // The program goes on: the window is there, its connection too, and Save Edits runs.
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(store_->IB_Connection1.connected());
        // Cleared so that any box shown by Save Edits is caught by the next check.
        asker.clear();
        main.BtnSaveAsClick();
        EXPECT_TRUE(asker.shown().isEmpty());

        ui::Application::setExceptionHandler(previous);
        // Resets the whole state between cases: the account is dropped and recreated, and the
        // store and window are rebuilt by the next start().
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace quarvo::workspace
