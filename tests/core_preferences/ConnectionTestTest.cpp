/*
 * Tests runConnectionTest and the preferences database tools. The fixture holds the program's
 * connection on one temp database as SYSDBA, a second temp database to nominate, and the dialog's
 * private connection. A recording asker gives scripted answers to message boxes, and ScriptedLogin
 * answers login prompts. The tests check which boxes appear, in what order and with what text.
 * They also check where the program's connection ends up and as which user, the flags and shared
 * values such as bConnectionOK, DBLogin and ServerName, what is written to the settings store, and
 * what becomes of unsaved edits. The DatabaseTools tests cover the order of index-rebuild
 * statements, the permission check and the server-information texts.
 */
#include "PreferencesFixture.h"

#include "core/preferences/ConnectionTest.h"
#include "core/preferences/DatabaseTools.h"
#include "platform/data/DbError.h"
#include "platform/data/LiveQuery.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "support/TcpRelay.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>

using namespace quarvo;
using namespace quarvo::core;

namespace {

// Expected box texts, built with dialogText from the lines each box shows.
const QString kProcedure = test::dialogText(
    {"This procedure will test the connection", "to the nominated database.", "Confirm to proceed........"});
// Success text begins with these lines; each case may add kSavedBefore, kCarried or kLost, each
// starting with an empty line.
const QStringList kPassed{"Database connection passed.....", "The nominated database", "is accessible.",
                          "The program now works on it with the login you gave."};
const QString kSuccess = test::dialogText(kPassed);
const QStringList kSavedBefore{"", "Your edits were saved before the test."};
const QStringList kCarried{"", "Your edits not yet saved are posted again on this connection and saved;",
                           "any that no longer apply (their row deleted meanwhile) are named then."};
const QStringList kLost{"", "Edits made by commands since the last save could not be saved",
                        "and cannot be carried over: they are lost. Please enter them again."};
const QString kError = test::dialogText({"There has been an error while trying", "to connect to the nominated database",
                                         "Please ensure your settings are correct."});

// Reads the login a connection runs as, trimmed before it is compared.
QString currentUser(data::Connection& con)
{
    data::Transaction t(con, data::Isolation::ReadCommitted, true);
    return data::selectValue(t, QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString().trimmed();
}

// The program's connection on one database as SYSDBA, and the dialog's private connection.
class ConnectionTestTest : public test::PreferencesFixture {
protected:
    // DBLogin and ServerName start as SYSDBA and "before" so tests can see whether a run changed
    // them.
    void SetUp() override
    {
        test::PreferencesFixture::SetUp();
        module = db.connect();
        module->roleList = QStringLiteral("DBADMIN;DESKTOPUSER;ENQUIRER;ACCOUNTS");
        module->userNamePrefix = QStringLiteral("01");  // as the program sets it at start
        DBLogin = QStringLiteral("SYSDBA");
        ServerName = QStringLiteral("before");
        setUpPrivateConnection(priv);
    }
    // The private connection is dropped and the program's connection released before the base
    // fixture tears down.
    void TearDown() override
    {
        priv.disconnect();
        module.reset();
        test::PreferencesFixture::TearDown();
    }

    // db holds the program's connection; other is the database the tests nominate.
    test::TempDatabase db;
    test::TempDatabase other;
    std::unique_ptr<data::Connection> module;
    data::Connection priv;
    test::RecordingMainWindow main;
    ConnectionTestFlags flags;
};

TEST_F(ConnectionTestTest, PassedTestMovesTheProgramToTheNominatedDatabaseAndSavesTheLogin)
{
    asker.answer(ui::mrYes);
    // One login: the program's connection takes the one the test accepted.
    test::ScriptedLogin login({{"DESK", "", "DESKTOPUSER"}, {"DESK", "", "DESKTOPUSER"}});
    // The nominated database is given as an empty server name plus other's path.
    ASSERT_TRUE(runConnectionTest(priv, *module, {QString(), other.path()}, flags, &main));

    // Exactly two boxes: the Yes/Cancel confirmation, then the success box.
    ASSERT_EQ(asker.shown().size(), 2);
    EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Connection Test Procedure"));
    EXPECT_EQ(asker.shown()[0].text, kProcedure);
    EXPECT_EQ(asker.shown()[0].buttonCaptions, QStringList({"Yes", "Cancel"}));
    EXPECT_EQ(asker.shown()[1].type, ui::BoxType::Confirmation);
    EXPECT_EQ(asker.shown()[1].caption, QStringLiteral("Connection Test Success"));
    EXPECT_EQ(asker.shown()[1].text, kSuccess);
    // Only one login prompt appears, although two answers are scripted.
    ASSERT_EQ(login.seen.size(), 1);
    EXPECT_EQ(login.seen[0].caption, QStringLiteral("Sentriq Test Connection"));

    EXPECT_FALSE(priv.connected());
    ASSERT_TRUE(module->connected());
    EXPECT_EQ(module->param(QStringLiteral("PATH")), other.path());
    // The user is the prefix "01" set in SetUp followed by the typed name "DESK".
    EXPECT_EQ(currentUser(*module), QStringLiteral("01DESK"));
    EXPECT_TRUE(module->loginPrompt);
    EXPECT_EQ(main.saves, 0);  // nothing was unsaved
    EXPECT_EQ(main.statusPanels.value(1), QStringLiteral("D:"));
    EXPECT_TRUE(bConnectionOK);
    EXPECT_TRUE(flags.bTestSuccess);
    EXPECT_TRUE(flags.bTestConn);
    // The stored login carries the prefix, the role is the chosen one, and the server name is
    // stored empty, as nominated.
    EXPECT_EQ(stored(QStringLiteral("FilePaths/DBLogin")), QStringLiteral("01DESK"));
    EXPECT_EQ(stored(QStringLiteral("FilePaths/DBRole")), QStringLiteral("DESKTOPUSER"));
    EXPECT_EQ(stored(QStringLiteral("FilePaths/ServerName")), QString());
}

TEST_F(ConnectionTestTest, FailedTestReportsItselfThrowsAndLeavesTheProgramConnectionAsItWas)
{
    struct Case {
        const char* name;
        bool wrongPath;
        QList<test::LoginAnswer> logins;
        bool programRefused;  // the program's connection is refused on the nominated database
    };
    const Case cases[] = {
        {"wrong path", true, {{"DESK", "", "DESKTOPUSER"}}, false},
        {"cancelled test login", false, {}, false},
        {"program connection refused", false, {{"DESK", "", "DESKTOPUSER"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asker.clear();
        main.saves = 0;
        // Reset to true before each case so the checks below show that the run cleared them.
        bConnectionOK = true;
        flags = {true, true};
        module->connect();
        int refusals = c.programRefused ? 1 : 0;
        // Throws AbortError while refusals is above zero. In the "program connection refused" case
        // only the first connect of the program's connection is refused, so its return to the
        // earlier database succeeds.
        module->beforeConnect = [&refusals] {
            if (refusals > 0) {
                --refusals;
                throw data::AbortError();
            }
        };
        asker.answer(ui::mrYes);
        test::ScriptedLogin login(c.logins);
        // Appending ".missing" to other's path gives a file the test expects not to exist.
        const QString path = c.wrongPath ? other.path() + QStringLiteral(".missing") : other.path();
        EXPECT_ANY_THROW(runConnectionTest(priv, *module, {QString(), path}, flags, &main));

        const ui::Box& last = asker.shown().last();
        EXPECT_EQ(last.type, ui::BoxType::Error);
        EXPECT_EQ(last.caption, QStringLiteral("Connection Test Error"));
        EXPECT_EQ(last.text, kError);
        EXPECT_FALSE(bConnectionOK);
        EXPECT_FALSE(flags.bTestSuccess);
        EXPECT_FALSE(flags.bTestConn);
        EXPECT_EQ(main.saves, 0);  // nothing was unsaved
        EXPECT_FALSE(priv.connected());
        ASSERT_TRUE(module->connected());
        // After every failure the program's connection is back on db as SYSDBA.
        EXPECT_EQ(module->param(QStringLiteral("PATH")), db.path());
        EXPECT_EQ(currentUser(*module), QStringLiteral("SYSDBA"));
        EXPECT_EQ(DBLogin, QStringLiteral("SYSDBA"));
        EXPECT_EQ(ServerName, QStringLiteral("before"));
        // A failed test writes no settings file.
        EXPECT_FALSE(QFile::exists(storeFile()));
        // Cleared because the hook captures refusals, a local of this loop pass, by reference.
        module->beforeConnect = nullptr;
    }
}

// The test passes, but the program's connection can be made neither on the nominated database
// nor again on the one before: the program says that the edits it carried from its lost
// connection are not saved and wait for the next connection, and keeps them for it.
TEST_F(ConnectionTestTest, AProgramLeftWithoutAConnectionSaysItsEditsAreNotSaved)
{
    // Sets up an unsaved row edit: one row of T is edited through a LiveQuery and posted in an
    // open transaction, but never committed.
    module->executeImmediate(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(10))"));
    module->executeImmediate(QStringLiteral("INSERT INTO T VALUES (1, 'read')"));
    data::Transaction editing(*module);
    data::LiveQuery rows(editing);
    rows.setSql(QStringLiteral("SELECT ID, V FROM T"));
    rows.setKeyColumns({QStringLiteral("ID")});
    rows.setEditSql(QStringLiteral("UPDATE T SET V = :V WHERE ID = :OLD_ID"));
    rows.open();
    rows.setValue(QStringLiteral("V"), QStringLiteral("typed"));
    rows.post();
    int refusals = 2;  // the connection on the nominated database, then the one before
    module->beforeConnect = [&refusals] {
        if (refusals > 0) {
            --refusals;
            throw data::AbortError();
        }
    };
    asker.answer(ui::mrYes);
    test::ScriptedLogin login({{"DESK", "", "DESKTOPUSER"}});
    // The test itself passes on the private connection; then both connects of the program's
    // connection are refused, so the call throws after the boxes checked below.
    EXPECT_ANY_THROW(runConnectionTest(priv, *module, {QString(), other.path()}, flags, &main));

    QStringList captions;
    for (const ui::Box& box : asker.shown())
        captions << box.caption;
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Connection Test Procedure"), QStringLiteral("Connection Test Success"),
                                     QStringLiteral("Connection Test Error"), QStringLiteral("Edits Not Saved")}));
    EXPECT_EQ(asker.shown().last().text,
              test::dialogText({"The program has no connection to the database now:",
                                "your edits since the last save are not saved.",
                                "They are saved once a connection test passes;", "they are lost if the program ends before."}));
    EXPECT_FALSE(module->connected());
    // The posted edit stays with the transaction as one carried edit, still pointing at rows.
    const QList<data::CarriedEdit> carried = editing.takeCarriedEdits();
    ASSERT_EQ(carried.size(), 1);
    EXPECT_EQ(carried[0].query, &rows);
    module->beforeConnect = nullptr;
}

// Save Edits runs before the test only when something is unsaved and the program's link still
// answers: on a lost link it is not tried (it could only fail, with boxes that say nothing of
// the test). Moving the connection ends its transaction: a row edit of a dataset is kept for
// the new connection; rows written by other statements are lost. The success box gives one
// account of the edits: saved before the test, carried over to be posted again and saved, or
// lost; and asks for no second login.
TEST_F(ConnectionTestTest, SavesOnlyOnALiveLinkAndTellsWhatBecomesOfTheEdits)
{
    // Needs the test server, since the program's link goes over TCP through a relay.
    QUARVO_REQUIRE_SERVER();
    // Example: "both, the link dead" expects no save, and the success box adds the carried lines
    // followed by the lost lines.
    const struct {
        const char* name;
        bool otherWrites;  // unsaved rows written by a statement of its own
        bool datasetEdit;  // an unsaved row edit of a dataset
        bool linkDead;
        int saves;
        QStringList account;  // what the success box says after its first two lines
    } cases[] = {
        {"nothing unsaved", false, false, false, 0, {}},
        {"unsaved work, stored by the save", true, false, false, 1, kSavedBefore},
        {"a row edit, stored by the save", false, true, false, 1, kSavedBefore},
        {"nothing unsaved, the link dead", false, false, true, 0, {}},
        {"unsaved work, the link dead", true, false, true, 0, kLost},
        {"a row edit, the link dead", false, true, true, 0, kCarried},
        {"both, the link dead", true, true, true, 0, kCarried + kLost},
    };
    test::ServerDatabase server;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asker.clear();
        main.saves = 0;
        // The program's connection reaches the server through a link the case may break.
        test::TcpRelay link(test::testServerPort());
        // The server connection is re-pointed at the relay's port, so cutting the relay breaks
        // only this link.
        std::unique_ptr<data::Connection> linked = server.connect();
        linked->disconnect();
        linked->setParam(QStringLiteral("SERVER"), QStringLiteral("127.0.0.1/%1").arg(link.port()));
        linked->roleList = module->roleList;
        linked->userNamePrefix = module->userNamePrefix;
        linked->connect();
        data::Transaction editing(*linked);
        // A read in the editing transaction, as the lists do.
        data::selectValue(editing, QStringLiteral("SELECT COUNT(*) FROM TBLPRODUCTS"));  // the lists read
        // An update matching no row (PRODIND -1) is still written by a statement of its own, which
        // makes it unsaved work of that kind.
        if (c.otherWrites)
            data::execute(editing, QStringLiteral("UPDATE TBLPRODUCTS SET COMMENTS = 'x' WHERE PRODIND = -1"));
        data::LiveQuery officers(editing);
        if (c.datasetEdit) {
            // Row -5 is made outside the editing transaction with UPDATE OR INSERT, so it exists
            // whatever an earlier case left.
            linked->executeImmediate(QStringLiteral("UPDATE OR INSERT INTO TBLPROJECTOFFICERS (PROJOFFIND, OFFNAME) "
                                                    "VALUES (-5, 'read') MATCHING (PROJOFFIND)"));
            officers.setSql(QStringLiteral("SELECT PROJOFFIND, OFFNAME FROM TBLPROJECTOFFICERS WHERE PROJOFFIND = -5"));
            officers.setKeyColumns({QStringLiteral("PROJOFFIND")});
            officers.setEditSql(QStringLiteral("UPDATE TBLPROJECTOFFICERS SET OFFNAME = :OFFNAME WHERE PROJOFFIND = :OLD_PROJOFFIND"));
            officers.open();
            ASSERT_GT(officers.rowCount(), 0);
            officers.setValue(QStringLiteral("OFFNAME"), QStringLiteral("kept over"));
            officers.post();
        }
        // The save commits while keeping rows; with the link cut it must not be called at all
        // (saves 0).
        main.onSave = [&] { editing.commitKeepingRows(); };
        if (c.linkDead)
            link.cut();

        asker.answer(ui::mrYes);
        test::ScriptedLogin login({{"DESK", "", "DESKTOPUSER"}});
        // The test passes in every case, so the success box is the last box shown.
        ASSERT_TRUE(runConnectionTest(priv, *linked, {QString(), other.path()}, flags, &main));
        main.onSave = nullptr;

        EXPECT_EQ(main.saves, c.saves);
        QStringList captions;
        for (const ui::Box& box : asker.shown())
            captions << box.caption;
        EXPECT_EQ(captions, (QStringList{QStringLiteral("Connection Test Procedure"), QStringLiteral("Connection Test Success")}));
        EXPECT_EQ(asker.shown().last().text, test::dialogText(kPassed + c.account));
        // Whatever the case, no unsaved work is left afterwards.
        EXPECT_FALSE(editing.hasUnsavedWork());
        const QList<data::CarriedEdit> carried = editing.takeCarriedEdits();
        // Only a row edit on a dead link is carried; on a live link the save already stored it.
        EXPECT_EQ(carried.size(), c.datasetEdit && c.linkDead ? 1 : 0);
        if (c.datasetEdit && c.linkDead && carried.size() == 1) {
            EXPECT_EQ(carried[0].query, &officers);
            // Index 1 of the edit's values is OFFNAME, the second column of the select.
            EXPECT_EQ(carried[0].edit->values.value(1).toString(), QStringLiteral("kept over"));
        }
        ASSERT_TRUE(linked->connected());
        // The program's connection now runs on the nominated database as 01DESK.
        EXPECT_EQ(currentUser(*linked), QStringLiteral("01DESK"));
    }
}

// Cancel on the first box returns false before any login, save or further box.
TEST_F(ConnectionTestTest, DeclinedTestDoesNothing)
{
    asker.answer(ui::mrCancel);
    test::ScriptedLogin login;
    EXPECT_FALSE(runConnectionTest(priv, *module, {QString(), other.path()}, flags, &main));
    EXPECT_EQ(asker.shown().size(), 1);
    EXPECT_TRUE(login.seen.isEmpty());
    EXPECT_EQ(main.saves, 0);
}

TEST(DatabaseToolsTest, RebuildSwitchesEveryUserIndexOffThenOnWithStatisticsAndReportsTheTime)
{
    test::TempDatabase db;
    auto con = db.connect();
    int count = 0;
    {
        data::Transaction t(*con);
        // The number of user indexes, read in a transaction that ends before the rebuild starts.
        count = data::selectValue(t, kCountIndexesSql).toInt();
    }
    ASSERT_GT(count, 0);
    QStringList statements, status;
    RebuildReport report;
    report.statement = [&](const QString& sql) { statements << sql; };
    report.status = [&](const QString& text) { status << text; };
    const QString done = rebuildIndexes(*con, report);

    // All switch-off statements come first, then each index gets an "active" statement followed by
    // its statistics statement. With count 3 that makes 9 statements: 0-2 inactive, 3, 5 and 7
    // active, 4, 6 and 8 statistics.
    ASSERT_EQ(statements.size(), 3 * count);
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(statements[i].endsWith(QStringLiteral(" inactive"))) << statements[i].toStdString();
        EXPECT_TRUE(statements[count + 2 * i].endsWith(QStringLiteral(" active")));
        EXPECT_TRUE(statements[count + 2 * i + 1].startsWith(QStringLiteral("set statistics index ")));
    }
    // The two phase headings sit at status[0] and status[count].
    EXPECT_EQ(status.first(), QStringLiteral("Deleting %1 old Indexes").arg(count));
    EXPECT_EQ(status[count], QStringLiteral("Creating %1 new Indexes").arg(count));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Re-indexing: \\d+ hrs, \\d+ mins, \\d+ secs$")).match(done).hasMatch());
    EXPECT_EQ(status.last(), done);
    data::Transaction t(*con);
    // After the rebuild no index is left inactive.
    EXPECT_EQ(data::selectValue(t, QStringLiteral("select count(*) from rdb$indices where rdb$index_inactive = 1")).toInt(), 0);
}

// Whether the login may rebuild is known before anything is switched off, and asking changes
// nothing.
TEST(DatabaseToolsTest, ALoginThatMayNotAlterIndexesIsKnownBeforeStarting)
{
    test::TempDatabase db;
    const struct {
        const char* user;
        bool may;
    } cases[] = {{"SYSDBA", true}, {"01CLERK", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        auto con = db.connect(QString::fromLatin1(c.user));
        EXPECT_EQ(mayRebuildIndexes(*con), c.may);
        data::Transaction t(*con);
        EXPECT_EQ(data::selectValue(t, QStringLiteral("select count(*) from rdb$indices where rdb$index_inactive = 1")).toInt(), 0);
        t.commit();
    }
}

TEST(DatabaseToolsTest, ServerInformationAndItsTexts)
{
    test::TempDatabase db;
    auto con = db.connect();
    auto second = db.connect();
    const ServerInfo info = readServerInfo(*con);
    EXPECT_TRUE(info.version.startsWith(QStringLiteral("Firebird 3."))) << info.version.toStdString();
    EXPECT_EQ(info.connectionCount, 1);
    EXPECT_GT(info.currentMemory, 0);
    EXPECT_GE(info.maxMemory, info.currentMemory);

    // The default locale is saved and set to US English so the group separator is ','; it is
    // restored at the end.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Bytes are divided by 1000 and rounded: 499 gives 0, 1500 gives 2, and 12345678 gives 12,346.
    const struct { qint64 bytes; const char* text; } cases[] = {
        {0, "0 Kb"}, {499, "0 Kb"}, {1500, "2 Kb"}, {12345678, "12,346 Kb"}};
    for (const auto& c : cases)
        EXPECT_EQ(memoryText(c.bytes), QLatin1String(c.text));
    // 3723000 ms is 3723 s, which is 1 h, 2 min and 3 s.
    EXPECT_EQ(reindexingText(3723000), QStringLiteral("Re-indexing: 1 hrs, 2 mins, 3 secs"));
    QLocale::setDefault(previous);
}

}  // namespace
