#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quarvo::data {
class Connection;
class Cursor;
class Transaction;
struct UserAccount;
}  // namespace quarvo::data

namespace quarvo::core {

// The account behind one entry of the user list.
struct TUserData {
    QString uUserName;   // the full database user name, prefix included
    QString uFirstName;
    QString uLastName;
    QString uEmail;      // kept in the account's middle name
    int uGroupID = 0;
};

// One entry of the user list: "NAME : Last, First" and its account.
struct UserEntry {
    QString caption;
    TUserData data;
};

// What the administration works on. Every account change runs with the rights of the
// connection's login (the server administrator).
struct UserAdminSite {
    data::Connection& connection;     // the user list's own connection
    data::Transaction& transaction;   // the user list's transaction: every role statement runs in it
    data::Cursor& userUpdate;         // grants the minimum role to new accounts; its transaction is committed
    QString loginPrefix = QStringLiteral("01");
    // The log hook; not given: the main window's HandleError.
    std::function<void(const QString& ErrorMsg, bool Error)> log;
    // Makes temporary passwords; not given: CreatePassword.
    std::function<QString(int length)> createPassword;
    // Sends an alert mail (email, first name, HTML body, user name, last name); used only while
    // EmailAlertsActive is on. Not given: EmailAlertUser, logging through the log hook.
    std::function<void(const QString&, const QString&, const QString&, const QString&, const QString&)> emailAlert;

    QString server() const;
    QString database() const;
    void note(const QString& text) const;
    QString newPassword() const;
    void alert(const QString& email, const QString& first, const QString& body, const QString& user,
               const QString& last) const;
};

// The role every account holds at least.
inline constexpr char MinimumRole[] = "ENQUIRER";

// ---- the list ----------------------------------------------------------------------------------

// " : Last, First", " : email" or empty (a name of a single blank counts as absent).
QString accountNameText(const QString& firstName, const QString& emailAddress, const QString& lastName);
// The entries of the accounts whose name begins with the prefix, sorted by caption.
QList<UserEntry> userEntries(const QList<data::UserAccount>& accounts, const QString& prefix);
// The server's accounts as the list shows them.
QList<UserEntry> GetUsersList(const UserAdminSite& site);
// The caption up to " : ".
QString entryName(const QString& caption);
// The user name without the prefix, when it begins with it.
QString withoutPrefix(const QString& userName, const QString& prefix);

// One role of the database and whether the account holds it.
struct RoleRow {
    QString role;
    bool granted = false;
};
QList<RoleRow> rolesFor(data::Transaction& transaction, const QString& userName);
// "Last Update: dd.MM.yy hh:mm" of the last password change, or "Never updated".
QString lastUpdateText(data::Transaction& transaction, const QString& userName);

// ---- account commands --------------------------------------------------------------------------

// What the user dialog returned.
struct UserEntries {
    QString userName;   // without the prefix
    QString password;
    QString firstName;
    QString email;
    QString lastName;
    int group = 0;
};

// A password as it is sent: without leading and trailing blanks.
QString passwordToSend(const QString& entered);

enum class AddOutcome { Abandoned, Added, Modified };

// Add User after the dialog: asks to confirm, creates the account (or changes the existing one)
// and grants it the minimum role. A refusal of the server is raised as "User admininstration
// error! " + its text.
AddOutcome AddUser(const UserAdminSite& site, const UserEntries& entries);
// The notice and mail of a new account; returns the mail body.
QString NotifyNewUser(const UserAdminSite& site, const QString& email, const QString& firstName,
                      const QString& password, const QString& userName, const QString& lastName);

// Edit Details after the dialog: changes the account uUserName (its password only when one was
// entered). Returns the mail body.
QString EditUser(const UserAdminSite& site, const QString& uUserName, const UserEntries& entries);

// Drops the account; its role grants stay until the purge.
bool DeleteServerUser(const UserAdminSite& site, const QString& userName);
// Delete User: the ticked accounts (full names) or else the selected one, each confirmed.
// Returns whether any account was dropped.
bool DeleteUsers(const UserAdminSite& site, const QStringList& ticked, const QString& selected);

// Gives the account a new generated password; false (and nothing shown) when that failed.
bool ResetUserPassword(const UserAdminSite& site, const QString& userName);
// Reset Password: the ticked accounts after a confirmation, or else the selected one.
// Returns whether any password was reset.
bool ResetPasswords(const UserAdminSite& site, const QStringList& ticked, const QString& selected);

// ---- role commands -----------------------------------------------------------------------------

// Grant or revoke one role in the site's transaction (not committed).
void GrantRoleToUser(const UserAdminSite& site, const QString& role, const QString& uUserName);
void RevokeRoleFromUser(const UserAdminSite& site, const QString& role, const QString& uUserName);

// The commands of the roles menu; each commits the site's transaction, or rolls it back and
// raises when a statement fails. Revoke this Role refuses the minimum role.
void GrantThisRole(const UserAdminSite& site, const QString& role, const QString& uUserName);
void RevokeThisRole(const UserAdminSite& site, const QString& role, const QString& uUserName);
void GrantAllRoles(const UserAdminSite& site, const QStringList& roles, const QString& uUserName);
void RevokeAllRoles(const UserAdminSite& site, const QStringList& roles, const QString& uUserName);

// Purge unused Roles: after a confirmation, revokes every role grant whose grantee is no
// account of the server. Returns the number revoked, -1 when not confirmed.
int PurgeUnusedRoles(const UserAdminSite& site);

}  // namespace quarvo::core
