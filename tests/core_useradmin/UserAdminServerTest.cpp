/*
 * Tests of the user-administration commands and of the TUserList2 window against a real database
 * server, logged in as SYSDBA. The fixture makes a fresh server database, a role transaction, a
 * concurrency transaction with a cursor for user updates, and a random tag so account names differ
 * between runs. Each account name recorded in created is removed from the security database
 * afterwards. site() bundles these with a log hook that appends to notes and a password maker
 * returning nextPassword. The helpers check results independently: hasAccount through the security
 * service, grantedRoles by a committed catalogue query, and canLogin by actually connecting.
 */
#include "core/globals/ProcessValues.h"
#include "core/useradmin/TUserList2.h"
#include "core/useradmin/UserAdministration.h"
#include "core/users/TIBUserForm.h"
#include "platform/data/Cursor.h"
#include "platform/data/DbError.h"
#include "platform/data/SecurityService.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/ui/Asker.h"
#include "support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUuid>

#include <gtest/gtest.h>

#include <QTest>

using namespace quarvo;
using namespace quarvo::core;
using ui::ModalResult;

namespace {

// A database on the test server, administered as SYSDBA; every account made here is dropped
// afterwards.
class UserAdminTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUARVO_REQUIRE_SERVER();
        resetProcessValues();
        db = std::make_unique<test::ServerDatabase>();
        sysdba = db->connect();
        // Both transactions need the SYSDBA connection, and the cursor needs userManagement, so
        // this order of creation is required.
        roleTransaction = std::make_unique<data::Transaction>(*sysdba);
        userManagement = std::make_unique<data::Transaction>(*sysdba, data::Isolation::Concurrency);
        userUpdate = std::make_unique<data::Cursor>(*userManagement);
        // "T" plus the first seven hex digits of a UUID, upper-cased, for example "T3F9A0C1":
        // eight characters in all.
        tag = QStringLiteral("T") + QUuid::createUuid().toString(QUuid::Id128).left(7).toUpper();
    }
    void TearDown() override
    {
        // sysdba stays null if SetUp stopped before connecting, and then there is nothing to
        // remove.
        if (!sysdba)
            return;
        // Removal errors are swallowed, so an account a test already deleted, or never managed to
        // make, does not fail the teardown.
        for (const QString& name : created) {
            try {
                data::SecurityService(*sysdba).remove(name);
            } catch (const data::DbError&) {
            }
        }
    }

    // A new value on each call, so a test can change one copy, as the mailing case does, without
    // affecting others. The password maker ignores its argument and returns nextPassword.
    UserAdminSite site()
    {
        return UserAdminSite{*sysdba,
                             *roleTransaction,
                             *userUpdate,
                             QStringLiteral("01"),
                             [this](const QString& text, bool) { notes << text; },
                             [this](int) { return nextPassword; },
                             {}};
    }

    // Adds the account "01" + shortName through Add User, confirmed.
    QString addUser(const QString& shortName, const QString& password = QStringLiteral("Start123"))
    {
        // One OK answers Add User's confirmation.
        ui::ScriptedAsker asker({ui::mrOk});
        EXPECT_EQ(AddUser(site(), {shortName, password, QStringLiteral("Ann"), QStringLiteral("ann@x.org"),
                                   QStringLiteral("Lee"), 4}),
                  AddOutcome::Added);
        // The stored name is the site prefix "01" followed by the short name, and it is recorded
        // for removal in TearDown.
        created << QStringLiteral("01") + shortName;
        return created.last();
    }

    bool hasAccount(const QString& name)
    {
        data::UserAccount a;
        return data::SecurityService(*sysdba).find(name, a);
    }

    // The committed role memberships of a user.
    QStringList grantedRoles(const QString& name)
    {
        data::Transaction t(*sysdba);
        data::Statement s(t);
        // The privilege code 'M' marks role membership. ORDER BY keeps the list sorted, so tests
        // can compare it with sorted literals.
        s.prepare(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ? "
                                 "AND RDB$PRIVILEGE = 'M' ORDER BY 1"));
        s.execute({name});
        QStringList roles;
        while (s.fetch())
            roles << s.value(0).toString();
        s.close();
        // A transaction of its own, ended here, so each call sees only what is committed at that
        // moment.
        t.commitNoRefresh();
        return roles;
    }

    bool canLogin(const QString& name, const QString& password)
    {
        try {
            // Any DbError, whether a wrong password, a missing account or a refused role, counts
            // as a failed login.
            db->connect(name, password, QStringLiteral("ENQUIRER"))->disconnect();
            return true;
        } catch (const data::DbError&) {
            return false;
        }
    }

    // Declared in order of dependence, so destruction runs from the cursor back to the database.
    std::unique_ptr<test::ServerDatabase> db;
    std::unique_ptr<data::Connection> sysdba;
    std::unique_ptr<data::Transaction> roleTransaction;
    std::unique_ptr<data::Transaction> userManagement;
    std::unique_ptr<data::Cursor> userUpdate;
    QString tag;
    QStringList created;
    QStringList notes;
    // Returned by site()'s password maker. Tests change it to tell one reset's password from
    // another's.
    QString nextPassword = QStringLiteral("0a1b2c3d");
};

TEST_F(UserAdminTest, AccountLifeFromAddToPurge)
{
    // The surrounding spaces are trimmed: the account logs in with "Secret99", and the note shows
    // it trimmed.
    const QString name = addUser(tag, QStringLiteral("  Secret99 "));
    EXPECT_TRUE(canLogin(name, QStringLiteral("Secret99")));
    EXPECT_EQ(grantedRoles(name), QStringList{QStringLiteral("ENQUIRER")});
    EXPECT_TRUE(notes.contains(QStringLiteral("Added User: ") + name + QStringLiteral(" to localhost; Password=Secret99")));

    const QList<UserEntry> entries = GetUsersList(site());
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const UserEntry& e) { return e.data.uUserName == name; });
    ASSERT_NE(entry, entries.end());
    // The caption drops the "01" prefix and shows the surname before the first name.
    EXPECT_EQ(entry->caption, tag + QStringLiteral(" : Lee, Ann"));
    EXPECT_EQ(entry->data.uGroupID, 4);
    // SYSDBA is left out of the list.
    EXPECT_FALSE(std::any_of(entries.begin(), entries.end(),
                             [](const UserEntry& e) { return e.data.uUserName == QLatin1String("SYSDBA"); }));

    // Adding the same name again changes the account, after its own question.
    {
        ui::ScriptedAsker asker({ui::mrOk});
        EXPECT_EQ(AddUser(site(), {tag, QStringLiteral("Second12"), QStringLiteral("Bo"), QString(),
                                   QStringLiteral("Lee"), 2}),
                  AddOutcome::Modified);
        // Only the modify question is shown, not the add confirmation.
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown()[0].text, QStringLiteral("Confirm modify existing user?"));
        EXPECT_TRUE(canLogin(name, QStringLiteral("Second12")));
    }

    // Edit Details: an empty password keeps the password; a long one is kept whole.
    QString body = EditUser(site(), name, {QString(), QString(), QStringLiteral("Cy"), QStringLiteral("cy@x.org"),
                                           QStringLiteral("Dee"), 9});
    // EditUser returns the body text, which says the password is unchanged when none was given.
    EXPECT_TRUE(body.endsWith(QStringLiteral("<br>Your password has not changed.</p>")));
    EXPECT_EQ(notes.last(), QStringLiteral("Updated Details for: ") + name + QStringLiteral("; on server: localhost"));
    EXPECT_TRUE(canLogin(name, QStringLiteral("Second12")));
    data::UserAccount account;
    ASSERT_TRUE(data::SecurityService(*sysdba).find(name, account));
    EXPECT_EQ(account.firstName, QStringLiteral("Cy"));
    // The second detail field is stored in the account's middle name.
    EXPECT_EQ(account.middleName, QStringLiteral("cy@x.org"));
    EXPECT_EQ(account.groupId, 9);
    // An eleven-character password logs in whole.
    EditUser(site(), name, {QString(), QStringLiteral("LongerThan8"), QStringLiteral("Cy"), QString(),
                            QStringLiteral("Dee"), 9});
    EXPECT_TRUE(canLogin(name, QStringLiteral("LongerThan8")));

    // Reset Password: the generated password, the details untouched. Alert mails are off, so
    // the administrator is shown the new password once, to pass it on.
    {
        ui::ScriptedAsker asker({ui::mrOk});
        EXPECT_TRUE(ResetUserPassword(site(), name));
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Password Reset"));
        EXPECT_TRUE(asker.shown()[0].text.contains(nextPassword)) << asker.shown()[0].text.toStdString();
        EXPECT_TRUE(asker.shown()[0].text.contains(name));
    }
    EXPECT_TRUE(canLogin(name, nextPassword));
    ASSERT_TRUE(data::SecurityService(*sysdba).find(name, account));
    EXPECT_EQ(account.lastName, QStringLiteral("Dee"));
    // The log line carries the new password.
    EXPECT_EQ(notes.last(), QStringLiteral("Password reset for user: ") + name +
                                QStringLiteral(", Password set to: 0a1b2c3d; on server: localhost"));
    {
        // With alert mails on, the password goes by mail and the box says to whom.
        EditUser(site(), name, {QString(), QString(), QStringLiteral("Cy"), QStringLiteral("dee@x.org"),
                                QStringLiteral("Dee"), 9});
        // A global switch, turned off again once the reset returns.
        EmailAlertsActive = true;
        UserAdminSite mailing = site();
        QStringList mails;
        // Replaces the mail sender with a recorder of "recipient|body". The recipient comes from
        // the middle name set just above.
        mailing.emailAlert = [&mails](const QString& to, const QString&, const QString& body, const QString&,
                                      const QString&) { mails << to + QLatin1Char('|') + body; };
        nextPassword = QStringLiteral("9f8e7d6c");
        ui::ScriptedAsker asker({ui::mrOk});
        EXPECT_TRUE(ResetUserPassword(mailing, name));
        EmailAlertsActive = false;
        ASSERT_EQ(mails.size(), 1);
        EXPECT_TRUE(mails[0].startsWith(QStringLiteral("dee@x.org|")));
        EXPECT_TRUE(mails[0].contains(QStringLiteral("9f8e7d6c")));
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_TRUE(asker.shown()[0].text.contains(QStringLiteral("sent to dee@x.org")));
        // When the password goes by mail, the box names the recipient but not the password.
        EXPECT_FALSE(asker.shown()[0].text.contains(QStringLiteral("9f8e7d6c")));
        EXPECT_TRUE(canLogin(name, QStringLiteral("9f8e7d6c")));
        nextPassword = QStringLiteral("0a1b2c3d");
    }
    // Resetting an account that does not exist returns false.
    EXPECT_FALSE(ResetUserPassword(site(), QStringLiteral("01NOBODY") + tag));

    // Delete User drops the account but not its grants; the purge revokes them.
    {
        ui::ScriptedAsker asker({ui::mrYes});
        EXPECT_TRUE(DeleteUsers(site(), {}, name));
        // The confirmation names the account without the "01" prefix.
        EXPECT_EQ(asker.shown()[0].text, QStringLiteral("Confirm delete User: ") + tag + QStringLiteral("... continue?"));
    }
    EXPECT_FALSE(hasAccount(name));
    // The deleted account's ENQUIRER grant is still there.
    EXPECT_EQ(grantedRoles(name), QStringList{QStringLiteral("ENQUIRER")});

    // A live account whose grant the purge must keep.
    const QString kept = addUser(tag + QStringLiteral("K"));
    {
        // The first OK confirms the purge, the second closes the result box.
        ui::ScriptedAsker asker({ui::mrOk, ui::mrOk});
        const int purged = PurgeUnusedRoles(site());
        // At least the deleted account's grant is purged. The box reports the same count.
        EXPECT_GE(purged, 1);
        ASSERT_EQ(asker.shown().size(), 2);
        EXPECT_EQ(asker.shown()[1].caption, QStringLiteral("Grants Purged"));
        EXPECT_EQ(asker.shown()[1].text, QStringLiteral("There were\r\n") + QString::number(purged) +
                                             QStringLiteral(" unused grants purged from:\r\nlocalhost\r\n"
                                                            "All actions were logged for file.\r\n"));
    }
    EXPECT_TRUE(grantedRoles(name).isEmpty());
    EXPECT_EQ(grantedRoles(kept), QStringList{QStringLiteral("ENQUIRER")});
    EXPECT_TRUE(notes.contains(QStringLiteral("Revoked role: ENQUIRER, from user: ") + name +
                               QStringLiteral(", on server: localhost")));
}

TEST_F(UserAdminTest, AddUserNotConfirmedOrRefusedByTheServer)
{
    {
        ui::ScriptedAsker asker({ui::mrCancel});
        // Cancelling the confirmation gives Abandoned, and no account is made.
        EXPECT_EQ(AddUser(site(), {tag, QStringLiteral("Start123"), {}, {}, {}, 0}), AddOutcome::Abandoned);
        EXPECT_EQ(asker.shown()[0].text, QStringLiteral("Confirm add new user?"));
    }
    EXPECT_FALSE(hasAccount(QStringLiteral("01") + tag));

    // A new account needs a password: the refusal carries the administration's wording.
    ui::ScriptedAsker asker({ui::mrOk});
    try {
        // A password of spaces counts as empty and is refused after the confirmation.
        AddUser(site(), {tag, QStringLiteral("   "), {}, {}, {}, 0});
        ADD_FAILURE() << "no error";
    } catch (const data::DbError& e) {
        // The refusal text starts with the literal prefix shown here.
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("User admininstration error! "))) << e.what();
    }
    EXPECT_FALSE(hasAccount(QStringLiteral("01") + tag));
}

// Names are taken as the login will send them: a typed prefix is kept once, names the login
// never prefixes are refused, and so is a name the server cannot take; an empty password is
// the administrator's slip, told plainly.
TEST_F(UserAdminTest, AddUserTakesNamesAsTheLoginSendsThem)
{
    {
        ui::ScriptedAsker asker({ui::mrOk});
        // Recorded before the add, so TearDown removes it even if a later check fails.
        created << QStringLiteral("01") + tag;
        EXPECT_EQ(AddUser(site(), {QStringLiteral("01") + tag, QStringLiteral("Start123"), {}, {}, {}, 0}),
                  AddOutcome::Added);
    }
    EXPECT_TRUE(hasAccount(QStringLiteral("01") + tag));
    // A typed "01" prefix is not doubled.
    EXPECT_FALSE(hasAccount(QStringLiteral("0101") + tag));

    // Eight tag characters plus 22 X make 30, and the "01" prefix brings the name to 32, one over
    // the 31 the server accepts.
    const QString tooLong = tag + QString(30 - tag.size(), QLatin1Char('X'));
    struct Case {
        QString name, password;
        const char* says;
        bool confirmed;  // the refusal comes after the confirmation box
    } cases[] = {
        {QStringLiteral("PUBLIC"), QStringLiteral("Start123"), "reserved", false},
        {QStringLiteral("sysdba"), QStringLiteral("Start123"), "reserved", false},
        {tooLong, QStringLiteral("Start123"), "longer than 31", false},
        {tag + QStringLiteral("P"), QStringLiteral("   "), "needs a password", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ui::ScriptedAsker asker({ui::mrOk});
        try {
            AddUser(site(), {c.name, c.password, {}, {}, {}, 0});
            ADD_FAILURE() << "no refusal";
        } catch (const data::DbError& e) {
            EXPECT_TRUE(e.isRefusal()) << e.what();
            EXPECT_TRUE(e.text().contains(QLatin1String(c.says))) << e.what();
        }
        // Only the password case reaches the confirmation box. Name refusals come before it.
        EXPECT_EQ(asker.shown().size(), c.confirmed ? 1 : 0);
    }
    EXPECT_FALSE(hasAccount(QStringLiteral("01") + tag + QStringLiteral("P")));
}

TEST_F(UserAdminTest, RoleCommandsGrantAndRevoke)
{
    const QString name = addUser(tag);
    GrantThisRole(site(), QStringLiteral("DBADMIN"), name);
    // Sorted by grantedRoles, so DBADMIN precedes ENQUIRER.
    EXPECT_EQ(grantedRoles(name), (QStringList{QStringLiteral("DBADMIN"), QStringLiteral("ENQUIRER")}));
    EXPECT_EQ(notes.last(), QStringLiteral("Granted role: DBADMIN, to user: ") + name +
                                QStringLiteral(", on server: localhost"));
    // Read through the fixture's role transaction. It lists every role in the database with
    // whether this user has it, sorted by name.
    const QList<RoleRow> rows = rolesFor(*roleTransaction, name);
    QStringList shown;
    for (const RoleRow& r : rows)
        shown << r.role + (r.granted ? QStringLiteral("=Y") : QStringLiteral("=N"));
    EXPECT_EQ(shown, (QStringList{"ACCOUNTS=N", "DBADMIN=Y", "DESKTOPUSER=N", "ENQUIRER=Y"}));

    // Granting twice is no error and no second notice.
    const qsizetype noticed = notes.size();
    // A second grant of the same role adds no note.
    GrantThisRole(site(), QStringLiteral("DBADMIN"), name);
    EXPECT_EQ(notes.size(), noticed);

    {
        // No answers are needed; the only box is the OK-only refusal to revoke the minimum role.
        ui::ScriptedAsker asker;
        RevokeThisRole(site(), QStringLiteral("ENQUIRER"), name);
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Minimum Role required"));
    }
    RevokeThisRole(site(), QStringLiteral("DBADMIN"), name);
    EXPECT_EQ(grantedRoles(name), QStringList{QStringLiteral("ENQUIRER")});

    QStringList all;
    for (const RoleRow& r : rows)
        all << r.role;
    // Both lists are sorted by name, so equality means every listed role was granted.
    GrantAllRoles(site(), all, name);
    EXPECT_EQ(grantedRoles(name), all);
    RevokeAllRoles(site(), all, name);
    // RevokeAllRoles removes ENQUIRER too, without the minimum-role box.
    EXPECT_TRUE(grantedRoles(name).isEmpty());

    // A role the database lacks is created first.
    const QString newRole = QStringLiteral("R") + tag;
    // The role does not exist yet; the grant creates it and logs that with the database string.
    GrantThisRole(site(), newRole, name);
    EXPECT_EQ(grantedRoles(name), QStringList{newRole});
    EXPECT_TRUE(notes.contains(QStringLiteral("Role: ") + newRole + QStringLiteral(", Created on server/database ") +
                               sysdba->databaseString()));
}

TEST_F(UserAdminTest, HostileNamesStayData)
{
    // The name carries a double quote, an apostrophe and a comment marker, and the account is
    // still made under exactly that name.
    const QString name = addUser(tag + QStringLiteral("\"x'; --"));
    EXPECT_TRUE(hasAccount(name));
    const QString role = QStringLiteral("R\"; DROP TABLE USERAUDIT; --");
    GrantThisRole(site(), role, name);
    GrantThisRole(site(), QStringLiteral("ACCOUNTS"), name);
    EXPECT_EQ(grantedRoles(name), (QStringList{QStringLiteral("ACCOUNTS"), QStringLiteral("ENQUIRER"), role}));
    RevokeThisRole(site(), role, name);
    EXPECT_EQ(grantedRoles(name), (QStringList{QStringLiteral("ACCOUNTS"), QStringLiteral("ENQUIRER")}));
    // USERAUDIT still answers the query, with no rows, so the role name never reached the SQL as
    // code.
    EXPECT_EQ(data::selectValue(*roleTransaction, QStringLiteral("SELECT COUNT(*) FROM USERAUDIT")).toInt(), 0);

    // OK for the multiple-record box, Yes for the per-user confirmation.
    ui::ScriptedAsker asker({ui::mrOk, ui::mrYes});
    EXPECT_TRUE(DeleteUsers(site(), {name}, QString()));
    EXPECT_FALSE(hasAccount(name));
    // The ticked-list delete leaves SYSDBA in place.
    EXPECT_TRUE(hasAccount(QStringLiteral("SYSDBA")));
}

TEST_F(UserAdminTest, WindowListsAddsAndOnlyHidesOnClose)
{
    const QString name = addUser(tag);
    // The window shares the fixture's update cursor, and its log lines go into notes.
    TUserList2 window(*userUpdate);
    window.LogHook = [this](const QString& text, bool) { notes << text; };
    window.Open(*sysdba);
    // Entries are selected by the short name, without the "01" prefix.
    window.selectEntry(tag);
    const auto selected = window.selectedUser();
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(selected->uUserName, name);
    EXPECT_EQ(window.lblUserName->text(), tag);
    EXPECT_EQ(window.lblLastUpdate->text(), QStringLiteral("Never updated"));
    EXPECT_FALSE(window.vornGrid1->isHidden());
    EXPECT_EQ(window.roleNames(), (QStringList{"ACCOUNTS", "DBADMIN", "DESKTOPUSER", "ENQUIRER"}));

    // Add User through the dialog: the new account is listed and selected.
    const QString added = tag + QStringLiteral("N");
    created << QStringLiteral("01") + added;
    // Stands in for the modal dialog: it checks the title and the preset password, fills Edit1
    // with the new short name and Edit4, and returns OK as if the dialog were accepted.
    window.ShowUserForm = [&](TIBUserForm& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Add user"));
        EXPECT_EQ(form.Edit2->text(), QStringLiteral("mavoke"));
        form.Edit1->setText(added);
        form.Edit4->setText(QStringLiteral("Di"));
        return int(ui::mrOk);
    };
    {
        ui::ScriptedAsker asker({ui::mrOk});
        window.AddUserBtnClick();
    }
    ASSERT_TRUE(window.selectedUser().has_value());
    EXPECT_EQ(window.selectedUser()->uUserName, QStringLiteral("01") + added);
    EXPECT_EQ(grantedRoles(QStringLiteral("01") + added), QStringList{QStringLiteral("ENQUIRER")});
    // The login works with the preset password, so the form's default was the one used.
    EXPECT_TRUE(canLogin(QStringLiteral("01") + added, QStringLiteral("mavoke")));

    // A right click on another role opens the menu over the current row without moving it.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.vornGrid1->setCurrentCell(0, 0);
    QTest::mouseClick(window.vornGrid1->viewport(), Qt::RightButton, {},
                      window.vornGrid1->visualItemRect(window.vornGrid1->item(2, 0)).center());
    // The right click on the third row left the current row at the first.
    EXPECT_EQ(window.vornGrid1->currentRow(), 0);
    window.GrantthisRole1Click();  // the grid's first row
    EXPECT_EQ(grantedRoles(QStringLiteral("01") + added), (QStringList{"ACCOUNTS", "ENQUIRER"}));
    // The grid's second column shows the new grant as Y.
    EXPECT_EQ(window.vornGrid1->item(0, 1)->text(), QStringLiteral("Y"));

    window.close();
    EXPECT_TRUE(window.isHidden());
    EXPECT_FALSE(window.IB_Connection1.connected());
    // Closing disconnects the window's own connection but keeps the list filled.
    EXPECT_GT(window.UserList1->topLevelItemCount(), 0);  // hidden, not torn down
}

// After Reset Password the list is read again and no account is selected: the roles grid then
// shows no account's roles, rather than the Y/N of the account that was reset.
TEST_F(UserAdminTest, ResetPasswordLeavesNoStaleRolesInTheGrid)
{
    const QString name = addUser(tag);
    TUserList2 window(*userUpdate);
    window.LogHook = [this](const QString& text, bool) { notes << text; };
    window.PasswordMaker = [this](int) { return nextPassword; };
    window.Open(*sysdba);
    window.selectEntry(tag);
    ASSERT_TRUE(window.selectedUser().has_value());
    // The grid shows the four roles of the selected account.
    ASSERT_EQ(window.vornGrid1->rowCount(), 4);
    {
        ui::ScriptedAsker asker({ui::mrOk});
        window.ResetPassword1Click();
        ASSERT_EQ(asker.shown().size(), 1);
        EXPECT_EQ(asker.shown()[0].caption, QStringLiteral("Password Reset"));
    }
    EXPECT_TRUE(canLogin(name, nextPassword));
    EXPECT_FALSE(window.selectedUser().has_value());
    EXPECT_EQ(window.lblUserName->text(), QString());
    // After the reset no account is selected, so the grid is emptied and no current role remains.
    EXPECT_EQ(window.vornGrid1->rowCount(), 0);
    EXPECT_EQ(window.currentRole(), QString());

    // Choosing an account shows its roles again.
    window.selectEntry(tag);
    EXPECT_EQ(window.roleNames(), (QStringList{"ACCOUNTS", "DBADMIN", "DESKTOPUSER", "ENQUIRER"}));
}

}  // namespace
