/*
 * Runs server-backed tests of the calls that let program users read and change their own account.
 * Each test gets a fresh user created by SYSDBA with role ENQUIRER, and UserSession logs in as
 * that user with a Concurrency transaction and an audit cursor on UserAuditSql. The tests drive
 * GetUserInfo, AlterUser and EditLogin, then check their effects in four ways: the message boxes
 * ScriptedAsker recorded, process globals such as bPasswordChanged, the account read back by
 * SYSDBA, and real login attempts plus USERAUDIT row counts. Process values are reset around each
 * test because these calls write globals, and TearDown drops every user the test created.
 */
#include "core/globals/ProcessValues.h"
#include "core/users/EditLogin.h"
#include "core/users/TIBUserForm.h"
#include "core/users/UserAccountCalls.h"
#include "platform/data/Cursor.h"
#include "platform/data/DbError.h"
#include "platform/data/SecurityService.h"
#include "platform/data/SqlText.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QUuid>

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::core;

namespace {

// The expected box texts are compared exactly, including each "\r\n" line break.
const QString kPasswordChanged = QStringLiteral(
    "Your system password has now been changed\r\nand will be current from the next time you logon.\r\n"
    "Please exit the application now and restart\r\nfor your new password to take effect.\r\n");
const QString kPasswordNotChanged =
    QStringLiteral("Your system password has NOT been changed\r\nAudit update not achieved.\r\n");
const QString kActionFailed = QStringLiteral("This action has failed.\r\nNo report of this failure has been sent.\r\n");

// A database on the test server and a program user "01..." created by SYSDBA with the
// role ENQUIRER; dropped again afterwards.
class UserAccountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUARVO_REQUIRE_SERVER();
        resetProcessValues();
        db = std::make_unique<test::ServerDatabase>();
        sysdba = db->connect();
        // Eight upper-cased hex characters of a new UUID follow "01U", giving an 11-character name
        // that no other run is likely to share.
        userName = QStringLiteral("01U") + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
        createUser(userName, password);
    }
    void TearDown() override
    {
        resetProcessValues();
        // If SetUp stopped before connecting there is no SYSDBA connection, and nothing was
        // created.
        if (!sysdba)
            return;
        // A DbError from one removal is ignored, so the remaining users are still removed and the
        // test's own result is not replaced by a cleanup failure.
        for (const QString& name : created) {
            try {
                data::SecurityService(*sysdba).remove(name);
            } catch (const data::DbError&) {
            }
        }
    }

    // Every account gets the same names, e-mail and group 5, and later expectations compare
    // against exactly these values.
    void createUser(const QString& name, const QString& pw)
    {
        data::UserAccount a;
        a.userName = name;
        a.password = pw;
        a.firstName = QStringLiteral("Ann");
        a.middleName = QStringLiteral("ann@example.org");
        a.lastName = QStringLiteral("Lee");
        a.groupId = 5;
        data::SecurityService(*sysdba).add(a);
        created << name;
        // quoteIdentifier keeps names containing quotes, as used in
        // HostileNamesAndPasswordsStayData, as a single identifier in the GRANT.
        sysdba->executeImmediate(QStringLiteral("GRANT ENQUIRER TO %1").arg(data::quoteIdentifier(name)));
    }

    // Whether the account can log in with the password.
    bool canLogin(const QString& name, const QString& pw)
    {
        // Any DbError while connecting counts as a refused login, and a successful connection is
        // closed at once.
        try {
            db->connect(name, pw, QStringLiteral("ENQUIRER"))->disconnect();
            return true;
        } catch (const data::DbError&) {
            return false;
        }
    }

    // Committed audit rows of a user, read by SYSDBA.
    int auditRows(const QString& name)
    {
        // A separate SYSDBA transaction that is committed afterwards, so rows only count once the
        // user's own transaction has committed them.
        data::Transaction t(*sysdba);
        data::Statement s(t);
        s.prepare(QStringLiteral("SELECT COUNT(*) FROM USERAUDIT WHERE USER_NAME = ?"));
        s.execute({name});
        s.fetch();
        const int n = s.value(0).toInt();
        s.close();
        t.commitNoRefresh();
        return n;
    }

    data::UserAccount account(const QString& name)
    {
        data::UserAccount a;
        EXPECT_TRUE(data::SecurityService(*sysdba).find(name, a)) << name.toStdString();
        return a;
    }

    std::unique_ptr<test::ServerDatabase> db;
    std::unique_ptr<data::Connection> sysdba;
    QString userName;
    QString password = QStringLiteral("Start123");
    QStringList created;
};

// The user's own connection, audit cursor and user-management transaction.
struct UserSession {
    // Members are built in declaration order, so the transaction is opened on an existing
    // connection and the cursor on an existing transaction. They are destroyed in the reverse
    // order.
    std::unique_ptr<data::Connection> connection;
    std::unique_ptr<data::Transaction> userManagement;
    std::unique_ptr<data::Cursor> audit;

    UserSession(const test::ServerDatabase& db, const QString& user, const QString& pw,
                const QString& role = QStringLiteral("ENQUIRER"))
        : connection(db.connect(user, pw, role)),
          userManagement(std::make_unique<data::Transaction>(*connection, data::Isolation::Concurrency)),
          audit(std::make_unique<data::Cursor>(*userManagement))
    {
        audit->setSql(QString::fromLatin1(UserAuditSql));
    }
};

TEST_F(UserAccountTest, GetUserInfoFindsTheAccountTypedInLowerCase)
{
    UserSession me(*db, userName, password);
    // Presetting "x" shows that each output parameter really gets overwritten.
    QString first = "x", middle = "x", last = "x", group = "x";
    EXPECT_TRUE(GetUserInfo(*me.connection, userName.toLower(), first, middle, last, group));
    EXPECT_EQ(first, QStringLiteral("Ann"));
    EXPECT_EQ(middle, QStringLiteral("ann@example.org"));
    EXPECT_EQ(last, QStringLiteral("Lee"));
    // The group comes back empty although the account was created with group 5.
    EXPECT_EQ(group, QString());

    // For an unknown name the call returns false and empties the three name outputs.
    EXPECT_FALSE(GetUserInfo(*me.connection, QStringLiteral("01NOBODY"), first, middle, last, group));
    EXPECT_TRUE(first.isEmpty() && middle.isEmpty() && last.isEmpty());
}

TEST_F(UserAccountTest, AlterUserChangesDetailsAndRecordsOnlyARealPasswordChange)
{
    struct Case {
        const char* name;
        QString newPassword;
        QString caption;
        QString text;
        bool changed;
    } cases[] = {
        {"empty password", "", "Password not Changed", kPasswordNotChanged, false},
        {"same password", "Start123", "Password not Changed", kPasswordNotChanged, false},
        // Every character counts: the ninth and later ones are part of the password.
        {"new password", "NewPassw0rd12", "Password Changed", kPasswordChanged, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // bPasswordChanged is a process global, so each case starts from false.
        resetProcessValues();
        UserSession me(*db, userName, password);
        ui::ScriptedAsker asker;
        const QString last = QStringLiteral("Lee-") + QString::fromLatin1(c.name).left(3);
        AlterUser(*me.connection, *me.audit, userName, c.newPassword, QStringLiteral("9"), QStringLiteral("Anna"),
                  QStringLiteral("anna@example.org"), last);

        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown()[0].caption, c.caption);
        EXPECT_EQ(asker.shown()[0].text, c.text);
        EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Confirmation);
        EXPECT_EQ(asker.shown()[0].buttonCaptions, QStringList{QStringLiteral("OK")});
        EXPECT_EQ(bPasswordChanged, c.changed);
        EXPECT_EQ(auditRows(userName), c.changed ? 1 : 0);
        // AlterUser leaves the user-management transaction inactive in every case.
        EXPECT_FALSE(me.userManagement->active());

        const data::UserAccount a = account(userName);
        EXPECT_EQ(a.firstName, QStringLiteral("Anna"));
        EXPECT_EQ(a.middleName, QStringLiteral("anna@example.org"));
        EXPECT_EQ(a.lastName, last);
        EXPECT_EQ(a.groupId, 5);  // the group on the server is kept

        // What was stored in the middle name is what GetUserInfo returns there.
        QString first, middle, lastRead, group;
        GetUserInfo(*me.connection, userName, first, middle, lastRead, group);
        EXPECT_EQ(middle, QStringLiteral("anna@example.org"));

        if (c.changed) {
            EXPECT_TRUE(canLogin(userName, c.newPassword));
            // The first eight characters alone are refused, so the whole password was stored.
            EXPECT_FALSE(canLogin(userName, c.newPassword.left(8)));
            EXPECT_FALSE(canLogin(userName, password));
        } else {
            EXPECT_TRUE(canLogin(userName, password));
        }
    }
}

// SYSDBA adds a CHECK constraint that rejects audit rows for this user's name, so the audit insert
// fails inside AlterUser. The expectations show the account change, the password and the audit row
// are all undone, and "Action Failed" is shown.
TEST_F(UserAccountTest, AFailedAuditLeavesNeitherPasswordNorRowBehind)
{
    // The database refuses this user's audit row, so recording the change fails after the
    // account change was asked for: both are undone.
    sysdba->executeImmediate(QStringLiteral("ALTER TABLE USERAUDIT ADD CONSTRAINT CK_NO_AUDIT CHECK (USER_NAME <> %1)")
                                 .arg(data::quoteLiteral(userName)));
    UserSession me(*db, userName, password);
    ui::ScriptedAsker asker;
    AlterUser(*me.connection, *me.audit, userName, QStringLiteral("Another99"), QString(), QStringLiteral("Zed"),
              QStringLiteral("z@example.org"), QStringLiteral("Zed"));

    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Action Failed"));
    EXPECT_EQ(asker.shown()[0].text, kActionFailed);
    EXPECT_FALSE(bPasswordChanged);
    EXPECT_FALSE(me.userManagement->active());
    EXPECT_EQ(auditRows(userName), 0);
    EXPECT_TRUE(canLogin(userName, password));
    EXPECT_FALSE(canLogin(userName, QStringLiteral("Another99")));
    EXPECT_EQ(account(userName).firstName, QStringLiteral("Ann"));
}

// No role may write an audit row of its own: only the server's record of a real password
// change (the user's own ALTER USER with a password) adds one, whatever else the statement holds.
TEST_F(UserAccountTest, OnlyTheServerRecordsAPasswordChange)
{
    // The extra grants let the user connect under every role that is tried below.
    for (const char* role : {"DBADMIN", "DESKTOPUSER", "ACCOUNTS"})
        sysdba->executeImmediate(QStringLiteral("GRANT %1 TO %2").arg(QLatin1String(role), data::quoteIdentifier(userName)));
    for (const char* role : {"DBADMIN", "DESKTOPUSER", "ENQUIRER", "ACCOUNTS"}) {
        SCOPED_TRACE(role);
        auto me = db->connect(userName, password, QString::fromLatin1(role));
        data::Transaction t(*me);
        // A direct insert into USERAUDIT must fail under each role.
        EXPECT_THROW(data::execute(t, QStringLiteral("INSERT INTO USERAUDIT (USER_NAME) VALUES (?)"), {userName}),
                     data::DbError);
        // Rolling back closes the failed transaction before the next role's connection.
        t.rollback();
    }
    const QString name = data::quoteIdentifier(userName);
    const QString second = QStringLiteral("Second22");
    // The first three statements mention PASSWORD only inside a literal, a tag or a comment and
    // record nothing. The last two change the password and add one row each.
    const struct {
        QString sql;
        int recorded;
    } cases[] = {
        {QStringLiteral("ALTER USER %1 FIRSTNAME %2").arg(name, data::quoteLiteral(QStringLiteral("PASSWORD 'x'"))), 0},
        {QStringLiteral("ALTER USER %1 TAGS (PASSWORD = 'x')").arg(name), 0},
        {QStringLiteral("ALTER USER %1 /* PASSWORD 'x' */ LASTNAME 'y'").arg(name), 0},
        {QStringLiteral("ALTER USER %1 PASSWORD %2").arg(name, data::quoteLiteral(second)), 1},
        {QStringLiteral("ALTER CURRENT USER SET PASSWORD %1").arg(data::quoteLiteral(password)), 1},
    };
    int expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        // The password is the second one between the two changes.
        auto me = db->connect(userName, expected == 1 ? second : password, QStringLiteral("ENQUIRER"));
        data::Transaction t(*me);
        t.execute(c.sql);
        t.commit();
        me->disconnect();
        expected += c.recorded;
        // Rows are counted after the user's transaction has committed and the connection is
        // closed.
        EXPECT_EQ(auditRows(userName), expected);
    }
}

TEST_F(UserAccountTest, HostileNamesAndPasswordsStayData)
{
    struct Case {
        const char* name;
        QString user;          // account to create ("" : none, AlterUser must fail)
        QString alterName;     // name given to AlterUser
        QString newPassword;
        QString firstName;
    } cases[] = {
        {"quotes in every value", "01Q'\"X", "01Q'\"X", "p'w\"d; --x", "a'; DROP USER SYSDBA; --"},
        {"name that would close the identifier", "", "SYSDBA\" PASSWORD 'owned", "owned", "x"},
        {"password that would add a clause", "01QPW", "01QPW", "a' LASTNAME 'b", "a\" ADMIN ROLE --"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProcessValues();
        // createUser adds each name to created, so TearDown drops these users as well.
        if (!c.user.isEmpty())
            createUser(c.user, QStringLiteral("first1"));
        // The user changes his own account (SYSDBA where there is none): the audit then records
        // the (hostile) name as given.
        std::unique_ptr<UserSession> me;
        if (!c.user.isEmpty())
            me = std::make_unique<UserSession>(*db, c.user, QStringLiteral("first1"));
        // When a case has no user, AlterUser runs on the SYSDBA connection with this transaction's
        // cursor instead of a UserSession's.
        data::Transaction userManagement(*sysdba, data::Isolation::Concurrency);
        data::Cursor sysdbaAudit(userManagement);
        ui::ScriptedAsker asker;
        AlterUser(me ? *me->connection : *sysdba, me ? *me->audit : sysdbaAudit, c.alterName, c.newPassword, QString(),
                  c.firstName, QStringLiteral("m"), QStringLiteral("L"));
        ASSERT_EQ(asker.shown().size(), 1);
        if (c.user.isEmpty()) {
            EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Action Failed"));
            // The injected password must not log in as SYSDBA, and SYSDBA's normal connection must
            // still work.
            EXPECT_FALSE(canLogin(QStringLiteral("SYSDBA"), c.newPassword));
            EXPECT_NO_THROW(db->connect()->disconnect());  // SYSDBA's password unchanged
            continue;
        }
        EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Password Changed"));
        const data::UserAccount a = account(c.user);
        EXPECT_EQ(a.firstName, c.firstName);
        EXPECT_EQ(a.lastName, QStringLiteral("L"));
        // Text naming the ADMIN ROLE in the first name is stored as the name and grants no admin
        // flag.
        EXPECT_FALSE(a.admin);
        EXPECT_TRUE(canLogin(c.user, c.newPassword));
        // The audit is queried with the name in upper case.
        EXPECT_EQ(auditRows(c.user.toUpper()), 1);
    }
}

TEST_F(UserAccountTest, EditLoginStoresTheWholePasswordAndRefusesASecondChange)
{
    UserSession me(*db, userName, password);
    ui::ScriptedAsker asker;
    QString shownName;
    int shows = 0;
    // The runner stands in for showing the form. It counts showings, checks the prepared form,
    // fills in a twelve-character password with its confirmation and a last name with leading
    // blanks, and closes with OK.
    const UserFormRunner user = [&](TIBUserForm& form) {
        ++shows;
        shownName = form.Edit1->text();
        EXPECT_FALSE(form.Edit1->isEnabled());
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit My logon details"));
        EXPECT_EQ(form.Edit6->text(), QStringLiteral("ann@example.org"));
        form.Edit2->setText(QStringLiteral("LongerPass12"));
        form.Edit3->setText(QStringLiteral("LongerPass12"));
        form.Edit5->setText(QStringLiteral("  Lee-Smith"));
        return int(ui::mrOk);
    };
    EditLogin(*me.connection, *me.audit, nullptr, user);

    // The name box shows the login without its "01" prefix.
    EXPECT_EQ(shownName, userName.mid(2));
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Password Changed"));
    EXPECT_TRUE(bPasswordChanged);
    // UserFirstName keeps the name read from the server, while UserLastName gets the typed value
    // with its leading blanks removed.
    EXPECT_EQ(UserFirstName, QStringLiteral("Ann"));
    EXPECT_EQ(UserLastName, QStringLiteral("Lee-Smith"));
    EXPECT_EQ(account(userName).lastName, QStringLiteral("Lee-Smith"));
    EXPECT_EQ(auditRows(userName), 1);
    EXPECT_TRUE(canLogin(userName, QStringLiteral("LongerPass12")));

    // A second "Edit Login" in the same run only says so.
    asker.clear();
    EditLogin(*me.connection, *me.audit, nullptr, user);
    // The form is not shown again, and only an information box with "Ok" appears.
    EXPECT_EQ(shows, 1);
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Password Changed"));
    EXPECT_EQ(asker.shown()[0].type, ui::BoxType::Information);
    EXPECT_EQ(asker.shown()[0].buttonCaptions, QStringList{QStringLiteral("Ok")});
    EXPECT_EQ(asker.shown()[0].text,
              QStringLiteral("You have already changed your password during this session.\r\n"
                             "You must exit and re-login to change it again.\r\n"));
}

TEST_F(UserAccountTest, EditLoginCancelledKeepsTheNamesAsRead)
{
    UserSession me(*db, userName, password);
    ui::ScriptedAsker asker;
    // A change in Edit4 is dropped on cancel: no box, the globals hold the names as read, and the
    // server keeps "Ann".
    EditLogin(*me.connection, *me.audit, nullptr, [](TIBUserForm& form) {
        form.Edit4->setText(QStringLiteral("Changed"));
        return int(ui::mrCancel);
    });
    EXPECT_TRUE(asker.shown().isEmpty());
    EXPECT_EQ(UserFirstName, QStringLiteral("Ann"));
    EXPECT_EQ(UserLastName, QStringLiteral("Lee"));
    EXPECT_EQ(account(userName).firstName, QStringLiteral("Ann"));
}

// Only a leading "01" is hidden, and loginNameFromShown adds it back only for logins that had it.
// For "01" itself the shown name is empty and the original comes back.
TEST(LoginNameTest, OnlyTheProgramPrefixIsHiddenAndAddedBack)
{
    struct Case {
        QString login, shown, back;
    } cases[] = {
        {"01ENQ", "ENQ", "01ENQ"},
        {"SYSDBA", "SYSDBA", "SYSDBA"},
        {"JOHN", "JOHN", "JOHN"},
        {"01", "", "01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loginNameShown(c.login), c.shown) << c.login.toStdString();
        EXPECT_EQ(loginNameFromShown(c.login, c.shown), c.back) << c.login.toStdString();
    }
}

}  // namespace
