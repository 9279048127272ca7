/*
 * Tests the start-up and shutdown of TdmLocalStore against temporary or server databases. Each
 * test scripts the login dialog's answers with ScriptedLogin and runs the fixture's start(), or
 * DataModuleCreate directly when a hook must be set first. It then checks the connection, the
 * global process flags, the boxes the fixture's asker recorded, the settings written to the store
 * file, and which queries are open or gated. Loops over case tables reset the process values and
 * finish the previous module on each pass, because those flags are globals that the previous run
 * changed.
 */
#include "StartupFixture.h"

#include "core/datamodule/startup/SchemaCheck.h"
#include "core/settings/InstallationValues.h"
#include "platform/crash/CrashReporter.h"
#include "platform/data/DbError.h"
#include "platform/data/Statement.h"
#include "platform/data/Trace.h"
#include "platform/data/Transaction.h"
#include "platform/dataui/LiveQueryModel.h"
#include "platform/ui/Application.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QFileInfo>

using namespace quarvo;
using namespace quarvo::core;
using quarvo::test::LoginAnswer;
using quarvo::test::ScriptedLogin;

namespace {

// Exact text of the information box shown when the first connection fails, "\n\r" breaks included;
// tests compare it whole or as a prefix.
const QString kConnectionFailed = QStringLiteral(
    "\n\rServer name or database name is incorrect...\n\rPlease correct preference settings\n\rand start again.");
// Exact text of the error box shown once three logins have been refused.
const QString kLoginFailed =
    QStringLiteral("Error logging on....,\n\r3 attempts are over, the application will terminate.");
// The single title hint expected on the block grid once start-up has finished.
const QString kBlockLegend = QStringLiteral(
    "COMMENTS=Right to Left....\n\rblue bar=Block Active\n\rlight green bar=Audit Flag\n\rred bar=fully processed"
    "\n\rdark green bar=Tag Active\n\rmaroon bar=Partial Volume\n\rorange bar=gang/wire saw log active"
    "\n\raqua bar=GPS Data recorded");

// Builds the "/d=" command-line argument that names the database file.
QString dbArg(const QString& path) { return QStringLiteral("/d=") + path; }

using StartupTest = test::StartupFixture;

TEST_F(StartupTest, AcceptedLoginConnectsSilentlyWithTheTypedUserRoleAndPassword)
{
    test::TempDatabase db(true);
    // Answer fields, in order: user, password and role; later tests add a cancel flag and a typed
    // database.
    ScriptedLogin login({{QStringLiteral("ENQ"), QStringLiteral("secret"), QStringLiteral("ENQUIRER")}});
    // The command line suggests user "desk" and role "accounts", while the scripted answer types
    // ENQ with role ENQUIRER.
    TdmLocalStore& m = start({dbArg(db.path()), QStringLiteral("/u=desk"), QStringLiteral("/R=accounts")});

    // One dialog, pre-filled from the command line, the user shown without its prefix.
    ASSERT_EQ(login.seen.size(), 1);
    EXPECT_EQ(login.seen[0].caption, QStringLiteral("Quarvo Login"));
    // The lower-case user from the command line comes back upper-cased in the dialog.
    EXPECT_EQ(login.seen[0].userName, QStringLiteral("DESK"));
    EXPECT_EQ(login.seen[0].role, QStringLiteral("ACCOUNTS"));
    EXPECT_EQ(login.seen[0].roles,
              QStringList({"DBADMIN", "DESKTOPUSER", "ENQUIRER", "ACCOUNTS"}));

    data::Connection& con = m.IB_Connection1;
    ASSERT_TRUE(con.connected());
    EXPECT_FALSE(con.loginPrompt);
    EXPECT_EQ(con.loginAttempts, 3);
    EXPECT_EQ(con.param(QStringLiteral("PASSWORD")), QStringLiteral("secret"));
    const QVariantList who = data::selectRow(m.IB_Transaction1, QStringLiteral(
        "SELECT CURRENT_USER, CURRENT_ROLE FROM RDB$DATABASE"));
    // The server user is the typed name with "01" in front, while the dialog showed it without.
    EXPECT_EQ(who.value(0).toString().trimmed(), QStringLiteral("01ENQ"));
    EXPECT_EQ(who.value(1).toString().trimmed(), QStringLiteral("ENQUIRER"));

    EXPECT_TRUE(bConnectionOK);
    EXPECT_TRUE(bLoginAccepted);
    EXPECT_FALSE(bLoginAborted);
    EXPECT_TRUE(asker.shown().isEmpty());
    EXPECT_EQ(terminations, 0);

    // The accepted login is saved; the projects are open; the block grid has its legend.
    EXPECT_EQ(stored(QStringLiteral("FilePaths/DBLogin")), QStringLiteral("01ENQ"));
    EXPECT_EQ(stored(QStringLiteral("FilePaths/DBRole")), QStringLiteral("ENQUIRER"));
    EXPECT_EQ(stored(QStringLiteral("FilePaths/DBName")), db.path());
    EXPECT_TRUE(m.IB_QProject.isOpen());
    EXPECT_TRUE(m.IB_QWorkOrders.isOpen());
    EXPECT_TRUE(m.IB_QProjOffsLookup.isOpen());
    EXPECT_EQ(dataui::LiveQueryModel::titleHints(m.IB_QBlocks), QStringList{kBlockLegend});
}

// The silent connection takes over the attachment the login made when it would attach to the
// same database as the same user; when the login dialog named another database, the program
// still ends on the stored one.
TEST_F(StartupTest, SilentConnectionReusesTheLoginsAttachmentOnlyForTheSameDatabase)
{
    test::TempDatabase stored(true);
    test::TempDatabase typed(true);
    // typedDatabase is what the dialog answer names; attachments is how many times the connection
    // is expected to attach.
    struct Case {
        const char* what;
        QString typedDatabase;
        int attachments;
    };
    const Case cases[] = {
        {"the database shown", QString(), 1},
        {"another database typed in the dialog", typed.path(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProcessValues();
        ScriptedLogin login(
            {{QStringLiteral("DESK"), QStringLiteral("secret"), QStringLiteral("DESKTOPUSER"), false, c.typedDatabase}});
        // The fixture's start() is not used because afterConnect has to be hooked before
        // DataModuleCreate runs.
        finish();
        dm = std::make_unique<TdmLocalStore>();
        int attachments = 0;
        dm->IB_Connection1.afterConnect = [&attachments] { ++attachments; };
        dm->DataModuleCreate({dbArg(stored.path())});

        data::Connection& con = dm->IB_Connection1;
        ASSERT_TRUE(con.connected());
        EXPECT_EQ(attachments, c.attachments);
        EXPECT_FALSE(con.loginPrompt);
        EXPECT_EQ(con.loginAttempts, 3);
        const QVariantList who = data::selectRow(dm->IB_Transaction1, QStringLiteral(
            "SELECT RDB$GET_CONTEXT('SYSTEM', 'DB_NAME'), CURRENT_USER, CURRENT_ROLE FROM RDB$DATABASE"));
        // Both paths are canonicalised so that different spellings of the same file compare equal.
        EXPECT_EQ(QFileInfo(who.value(0).toString().trimmed()).canonicalFilePath(),
                  QFileInfo(stored.path()).canonicalFilePath());
        EXPECT_EQ(who.value(1).toString().trimmed(), QStringLiteral("01DESK"));
        EXPECT_EQ(who.value(2).toString().trimmed(), QStringLiteral("DESKTOPUSER"));
        EXPECT_TRUE(dm->IB_QProject.isOpen());
        EXPECT_TRUE(asker.shown().isEmpty());
    }
}

// Start-up waits for every statement it runs: none runs twice with the same values, and the
// check for missing objects reads the system tables once.
TEST_F(StartupTest, StartUpRunsEachStatementOnce)
{
    test::TempDatabase db(true);
    ScriptedLogin login({{QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")}});
    QStringList executed;
    // Each executed statement is kept as "sql|p1,p2"; two entries are equal only when the SQL and
    // every parameter value match.
    data::setTraceListener([&executed](const data::TraceEntry& e) {
        if (e.kind == data::TraceKind::Execute)
            executed << e.sql + QLatin1Char('|') + QVariant(e.params).toStringList().join(QLatin1Char(','));
    });
    start({dbArg(db.path())});
    // Cleared before the checks so that nothing after start-up is recorded and the listener stops
    // referring to the local list.
    data::setTraceListener({});

    ASSERT_TRUE(dm->IB_QWorkOrders.isOpen());
    QStringList twice;
    // Each repeated entry is listed once so the failure message names it a single time.
    for (const QString& e : executed)
        if (executed.count(e) > 1 && !twice.contains(e))
            twice << e;
    EXPECT_TRUE(twice.isEmpty()) << twice.join(QLatin1Char('\n')).toStdString();
    // The filter matches any statement naming a table that starts with RDB$RELATION; exactly one
    // such read is expected.
    EXPECT_EQ(executed.filter(QStringLiteral("RDB$RELATION")).size(), 1) << executed.join(QLatin1Char('\n')).toStdString();
}

TEST_F(StartupTest, InstallationValuesReplaceStoredOnesAndMailOptionsHoldForOneRun)
{
    test::TempDatabase db(true);
    // Stored values that start-up must replace.
    store(QStringLiteral("FilePaths/SMTPUserID"), QStringLiteral("someone"));
    store(QStringLiteral("FilePaths/SMTPPWord"), QStringLiteral("guess"));
    store(QStringLiteral("FilePaths/SMTPHost"), QStringLiteral("old.mail"));
    ScriptedLogin login({{QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")}});
    // /ES, /us and /ps give this run's mail host, login and an empty password.
    start({dbArg(db.path()), QStringLiteral("/ES=run.mail"), QStringLiteral("/us=runner"), QStringLiteral("/ps=")});

    // The crash reporter keeps this run's mail options and has no way of sending.
    EXPECT_EQ(crash::options().smtpHost, QStringLiteral("run.mail"));
    EXPECT_EQ(crash::options().smtpLogin, QStringLiteral("runner"));
    // The empty "/ps=" yields an empty password rather than the stored one.
    EXPECT_EQ(crash::options().smtpPassword, QString());
    EXPECT_TRUE(crash::options().senderClasses.isEmpty());
    // The folder lies under the XDG_DATA_HOME that the fixture set.
    EXPECT_EQ(crash::options().outputFolder, dataHome() + QStringLiteral("/vorn"));

    // The settings get the installation's values back before they are saved.
    EXPECT_EQ(stored(QStringLiteral("FilePaths/SMTPHost")), builtinSMTPHost());
    // What is saved is neither the run's options nor the values stored before start.
    EXPECT_EQ(stored(QStringLiteral("FilePaths/SMTPUserID")), QStringLiteral("pawlin"));
    EXPECT_EQ(stored(QStringLiteral("FilePaths/SMTPPWord")), QStringLiteral("Tilvan47"));
    // The global value agrees with the saved one.
    EXPECT_EQ(SMTPUserID, QStringLiteral("pawlin"));
}

TEST_F(StartupTest, FailedFirstConnectionShowsTheBoxOnceAndStartUpGoesOn)
{
    // Neither the folder nor the file exists, so the first connection fails.
    const QString missing = dir.filePath(QStringLiteral("nowhere/none.fdb"));
    // Two answers, because both the first and the second connection show the dialog.
    ScriptedLogin login({{QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")},
                         {QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")}});
    TdmLocalStore& m = start({dbArg(missing)});

    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Information);
    EXPECT_EQ(asker.shown()[0].text, kConnectionFailed);
    EXPECT_EQ(asker.shown()[0].buttons, QList<ui::StdButton>{ui::StdButton::Ok});
    EXPECT_FALSE(bConnectionOK);
    EXPECT_FALSE(bLoginAborted);
    EXPECT_EQ(terminations, 0);
    // The second connection is still tried, with the dialog; it fails quietly.
    EXPECT_EQ(login.seen.size(), 2);
    EXPECT_FALSE(m.IB_Connection1.connected());
    // Settings saved, projects left closed, the rest of start-up done.
    EXPECT_EQ(stored(QStringLiteral("FilePaths/DBName")), missing);
    EXPECT_FALSE(m.IB_QProject.isOpen());
    EXPECT_EQ(dataui::LiveQueryModel::titleHints(m.IB_QBlocks), QStringList{kBlockLegend});
}

// A database one schema version behind the program, or one made before versions were
// recorded, is named at start-up in one box with the command that upgrades it; start-up then
// goes on.
TEST_F(StartupTest, ADatabaseOfAnOlderSchemaIsNamedWithTheCommandThatUpgradesIt)
{
    const int required = startup::requiredSchemaVersion();
    // Each case holds SQL that makes the database look older and a phrase the warning must
    // contain.
    const struct {
        const char* what;
        QString change;
        QString says;
    } cases[] = {
        {"one step behind",
         QStringLiteral("CREATE OR ALTER VIEW SCHEMAVERSION (STEPNO) AS SELECT CAST(%1 AS INTEGER) FROM RDB$DATABASE")
             .arg(required - 1),
         QStringLiteral("needs")},
        {"made before versions", QStringLiteral("DROP VIEW SCHEMAVERSION"),
         QStringLiteral("made before its schema version was recorded")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own database, so one case's change cannot affect the other.
        test::TempDatabase db(true);
        {
            // Confined to a block so this connection closes before start-up attaches.
            const auto connection = db.connect();
            connection->executeImmediate(c.change);
        }
        // Clears the previous case's boxes so that exactly one is counted.
        asker.clear();
        ScriptedLogin login({{QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")}});
        TdmLocalStore& m = start({dbArg(db.path())});

        ASSERT_EQ(asker.shown().size(), 1);
        const ui::Box& box = asker.shown().first();
        EXPECT_EQ(box.caption, QStringLiteral("Database Out of Date"));
        EXPECT_EQ(box.type, ui::BoxType::Warning);
        EXPECT_TRUE(box.text.contains(c.says)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("version %1").arg(required))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("scripts/upgrade-db ") + db.path())) << box.text.toStdString();
        // Start-up goes on after the warning, and the projects are open.
        EXPECT_TRUE(m.IB_QProject.isOpen());
        EXPECT_EQ(terminations, 0);
        // Detaches before db is destroyed at the end of the iteration.
        finish();
    }
}

// A database file that another program holds open with its own engine cannot be mended in the
// settings: the start-up box says so with the engine's reason below its usual text.
TEST_F(StartupTest, AFileHeldByAnotherProgramIsNamedAsTheReason)
{
    test::TempDatabase db(true);
    QProcess holder;
    // A second engine process opens the same file; without isql-fb the test is skipped.
    holder.start(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"), db.path()});
    if (!holder.waitForStarted(5000))
        GTEST_SKIP() << "isql-fb is not there to hold the file";
    holder.write("SELECT 'held' FROM RDB$DATABASE;\n");
    QElapsedTimer waited;
    waited.start();
    QByteArray said;
    // Reads in 500 ms steps for up to about 10 s until the query's answer appears, so the file is
    // surely held before start-up.
    while (!said.contains("held") && waited.elapsed() < 10000 && holder.waitForReadyRead(500))
        said += holder.readAll();
    ASSERT_TRUE(said.contains("held")) << "the other program did not open the file: " << said.toStdString();

    // Two answers, one for each connection attempt that prompts.
    ScriptedLogin login({{QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")},
                         {QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")}});
    TdmLocalStore& m = start({dbArg(db.path())});

    ASSERT_EQ(asker.shown().size(), 1);
    const QString text = asker.shown()[0].text;
    // The usual text comes first, then a blank line ("\n\r\n\r"), then the engine's reason.
    EXPECT_TRUE(text.startsWith(kConnectionFailed + QStringLiteral("\n\r\n\r"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("lock"))) << text.toStdString();
    EXPECT_TRUE(text.contains(db.path())) << text.toStdString();
    EXPECT_FALSE(m.IB_Connection1.connected());

    // Lets the holder end on its own, and kills it if it has not finished within 5 s.
    holder.write("QUIT;\n");
    holder.closeWriteChannel();
    if (!holder.waitForFinished(5000))
        holder.kill();
}

TEST_F(StartupTest, CancelledLoginAsksToTerminateAndNeverPromptsAgain)
{
    test::TempDatabase db(true);
    // A cancelled dialog; the other fields are left empty.
    ScriptedLogin login({{QString(), QString(), QString(), /*cancel=*/true}});
    TdmLocalStore& m = start({dbArg(db.path())});

    EXPECT_EQ(login.seen.size(), 1);
    EXPECT_TRUE(bLoginAborted);
    EXPECT_TRUE(m.terminationAsked);
    // At least one terminate request is expected; more than one does not fail the test.
    EXPECT_GE(terminations, 1);
    EXPECT_FALSE(m.IB_Connection1.connected());
    // The failed first connection still shows its information box, once, while the program ends.
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Information);
    EXPECT_EQ(asker.shown()[0].text, kConnectionFailed);
    // Any later attempt (the preferences' connection test) is refused silently.
    EXPECT_THROW(m.IB_Connection1.connect(), data::AbortError);
    EXPECT_EQ(login.seen.size(), 1);
}

TEST_F(StartupTest, ThreeRefusedLoginsShowTheErrorBoxAndEndTheProgram)
{
    QUARVO_REQUIRE_SERVER();
    test::ServerDatabase db(true);
    struct Case {
        const char* what;
        bool mainWindow;
        // closes and terminations are the expected counts of main-window closes and terminate
        // requests.
        int closes, terminations;
    };
    const Case cases[] = {
        {"during start-up, before the main window", false, 0, 1},
        {"with a main window", true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asker.clear();
        terminations = 0;
        resetProcessValues();
        const LoginAnswer wrong{QStringLiteral("DESK"), QStringLiteral("wrong"), QStringLiteral("DESKTOPUSER")};
        // The fourth, correct answer must never be used, since the end is announced after the
        // third refusal.
        ScriptedLogin login({wrong, wrong, wrong, {QStringLiteral("DESK"), QStringLiteral("desk01"), QString()}});
        int closes = 0;
        finish();
        dm = std::make_unique<TdmLocalStore>();
        dm->onTerminate = [this] { ++terminations; };
        if (c.mainWindow)
            dm->closeMainWindow = [&closes] { return ++closes > 0; };
        // "/s=" names the server for this database.
        dm->DataModuleCreate({QStringLiteral("/s=") + test::ServerDatabase::server(), dbArg(db.path())});

        EXPECT_EQ(login.seen.size(), 3);  // no fourth dialog after the end was announced
        // The error box, then the failed first connection's information box.
        ASSERT_EQ(asker.shown().size(), 2);
        EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Error);
        EXPECT_EQ(asker.shown()[0].text, kLoginFailed);
        EXPECT_EQ(asker.shown()[0].buttons, QList<ui::StdButton>{ui::StdButton::Ok});
        EXPECT_EQ(asker.shown()[1].type, ui::BoxType::Information);
        EXPECT_EQ(asker.shown()[1].text, kConnectionFailed);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(terminations, c.terminations);
        EXPECT_TRUE(dm->terminationAsked);
        EXPECT_FALSE(dm->IB_Connection1.connected());
        EXPECT_FALSE(bConnectionOK);
        EXPECT_FALSE(bLoginAborted);
    }
}

TEST_F(StartupTest, RoleGateAfterStart)
{
    test::TempDatabase db(true);
    // The only edit statement ACCOUNTS keeps on sales: it changes the lock state alone.
    const QString lockOnly =
        QStringLiteral("UPDATE TBLBYPRODSALES SET BPLOCKSTATE=:BPLOCKSTATE WHERE BPSALESIND=:OLD_BPSALESIND");
    struct Case {
        const char* user;
        const char* role;
        // gated means the edit, insert and delete SQL are emptied; salesLockOnly means sales keep
        // only the lock-state update.
        bool gated;
        bool salesLockOnly;
    };
    const Case cases[] = {
        {"ADMIN", "DBADMIN", false, false},
        {"DESK", "DESKTOPUSER", false, false},
        {"ENQ", "ENQUIRER", true, false},
        {"ACC", "ACCOUNTS", true, true},
        {"ENQ", "enquirer", false, false},  // roles compare exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        ScriptedLogin login({{QString::fromLatin1(c.user), QString(), QString::fromLatin1(c.role)}});
        TdmLocalStore& m = start({dbArg(db.path())});
        ASSERT_TRUE(m.IB_Connection1.connected());

        // Opened at start (prepared, so the preparation rules ran too) and never opened.
        for (data::LiveQuery* q : {&m.IB_QProject, &m.IB_QWorkOrders, &m.IB_QProjOffsEdit, &m.IB_QEstimates,
                                   &m.IB_QGSList, &m.IB_QTransactionsBlock}) {
            SCOPED_TRACE(q->name().toStdString());
            EXPECT_EQ(q->editSql().isEmpty(), c.gated);
            EXPECT_EQ(q->insertSql().isEmpty(), c.gated);
            EXPECT_EQ(q->deleteSql().isEmpty(), c.gated);
        }
        // Sales keep the lock-only update for ACCOUNTS, lose editing for ENQUIRER, and keep the
        // full statements for the other roles.
        EXPECT_EQ(m.IB_QBPSales.editSql() == lockOnly, c.salesLockOnly);
        EXPECT_EQ(m.IB_QBPSales.editSql().isEmpty(), c.gated && !c.salesLockOnly);
        EXPECT_EQ(m.IB_QBPSales.deleteSql().isEmpty(), c.gated);
        EXPECT_EQ(m.IB_QSlabs.readOnly(), c.gated);
        // The blocks' scroll handler is set only for ungated roles.
        EXPECT_EQ(static_cast<bool>(m.IB_QBlocks.afterScroll), !c.gated);

        // The layer itself refuses an edit of a gated project.
        ASSERT_FALSE(m.IB_QProject.isEmpty());
        // For a gated role, posting a change to a project must throw DbError; cancelPending then
        // drops the edit so the next case starts clean.
        if (c.gated) {
            m.IB_QProject.first();
            try {
                m.IB_QProject.edit();
                m.IB_QProject.setValue(QStringLiteral("PROJDESC"), QStringLiteral("changed"));
                m.IB_QProject.post();
                ADD_FAILURE() << "a gated project was posted";
            } catch (const data::DbError& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String("Cannot Edit current Row"))) << e.what();
            }
            m.IB_QProject.cancelPending();
        }
        if (c.salesLockOnly) {
            // ACCOUNTS still changes the lock state of a sale, on the server too.
            m.IB_QBPSales.open();
            ASSERT_FALSE(m.IB_QBPSales.isEmpty());
            const QVariant key = m.IB_QBPSales.value(QStringLiteral("BPSALESIND"));
            // Flips the lock state: "Y" becomes "N", and any other value becomes "Y".
            const QString locked =
                m.IB_QBPSales.value(QStringLiteral("BPLOCKSTATE")).toString() == QStringLiteral("Y") ? "N" : "Y";
            m.IB_QBPSales.setValue(QStringLiteral("BPLOCKSTATE"), locked);
            EXPECT_NO_THROW(m.IB_QBPSales.post());
            EXPECT_EQ(data::selectValue(m.IB_Transaction1,
                                        QStringLiteral("SELECT BPLOCKSTATE FROM TBLBYPRODSALES WHERE BPSALESIND = ?"),
                                        {key}).toString(),
                      locked);
            // The database is shared by every case, so the change is rolled back before the next
            // one.
            m.IB_Transaction1.rollback();
        }
    }
}

TEST_F(StartupTest, ProjectsOpenAtTheStoredBookmark)
{
    test::TempDatabase db(true);
    const LoginAnswer desk{QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")};
    QString bookmark;
    {
        ScriptedLogin login({desk});
        TdmLocalStore& m = start({dbArg(db.path())});
        // At least two projects are needed so that the last row differs from the first.
        ASSERT_GE(m.IB_QProject.rowCount(), 2);
        EXPECT_EQ(m.IB_QProject.currentRow(), 0);
        m.IB_QProject.last();
        bookmark = m.IB_QProject.bookmark();
        finish();
    }
    resetProcessValues();
    // The bookmark of the last row is stored where the next start-up reads it.
    store(QStringLiteral("FilePaths/QProjectBM"), bookmark);
    ScriptedLogin login({desk});
    TdmLocalStore& m = start({dbArg(db.path())});
    EXPECT_GT(m.IB_QProject.currentRow(), 0);
    EXPECT_EQ(m.IB_QProject.bookmark(), bookmark);
    // The controls are enabled again once the query has been positioned at the bookmark.
    EXPECT_FALSE(m.IB_QProject.controlsDisabled());
}

TEST_F(StartupTest, DestroyReleasesADeadAttachmentAfterOneTry)
{
    test::TempDatabase db(true);
    ScriptedLogin login({{QStringLiteral("DESK"), QString(), QStringLiteral("DESKTOPUSER")}});
    TdmLocalStore& m = start({dbArg(db.path())});
    ASSERT_TRUE(m.IB_Connection1.connected());
    // The server's id for the module's own attachment.
    const QVariant id = data::selectValue(m.IB_Transaction1, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));

    auto admin = db.connect();
    data::Transaction kill(*admin, data::Isolation::ReadCommitted);
    // Another connection deletes the module's row in MON$ATTACHMENTS, which ends that attachment;
    // the commit makes it take effect.
    data::execute(kill, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
    kill.commit();

    m.DataModuleDestroy();  // returns: the attachment is let go even though the detach fails
    EXPECT_FALSE(m.IB_Connection1.connected());
    // The failure handler that referred to this connection is no longer in force.
    EXPECT_FALSE(ui::Application::hasExceptionHandler());
}

}  // namespace
