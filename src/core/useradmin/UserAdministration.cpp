/*
 * Implements the user-administration commands: listing a server's accounts and the roles each
 * holds, adding, editing and deleting accounts, resetting their passwords, and granting, revoking
 * and purging role grants. Every function takes a UserAdminSite, which bundles the connection, the
 * shared transaction, the grant cursor and optional hooks. Its note, alert and newPassword methods
 * fall back to the main window, EmailAlertUser and CreatePassword when those hooks are unset.
 * Account changes go through SecurityService and are followed by a log note and, for new accounts,
 * edits and resets, an alert mail. Role commands run in the site's transaction through
 * inRoleTransaction, which commits on success and rolls back, rereads and rethrows on failure.
 */
#include "core/useradmin/UserAdministration.h"

#include "core/dialogs/MessageDialog.h"
#include "core/globals/ProcessValues.h"
#include "core/mainwindow/IMainWindow.h"
#include "core/useradmin/AlertMail.h"
#include "core/useradmin/PasswordMaker.h"
#include "platform/data/Connection.h"
#include "platform/data/Cursor.h"
#include "platform/data/DbError.h"
#include "platform/data/SecurityService.h"
#include "platform/data/SqlText.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionScope.h"
#include "platform/ui/Asker.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace quarvo::core {

using data::quoteIdentifier;

// ---- site ----------------------------------------------------------------------------------------

QString UserAdminSite::server() const { return connection.param(QStringLiteral("SERVER")); }
QString UserAdminSite::database() const { return connection.databaseString(); }

// Sends the text as a non-error message to the first target that is set: the log hook, else the
// main window's HandleError. With neither, only ensureDayLogFile is called for the current
// directory, and the text is not passed to it.
void UserAdminSite::note(const QString& text) const
{
    if (log)
        log(text, false);
    else if (Main)
        Main->HandleError(text, false);
    else
        ensureDayLogFile(QDir::currentPath());
}

QString UserAdminSite::newPassword() const
{
    // Temporary passwords are eight characters long; a set createPassword hook replaces
    // CreatePassword entirely.
    return createPassword ? createPassword(8) : CreatePassword(8);
}

void UserAdminSite::alert(const QString& email, const QString& first, const QString& body, const QString& user,
                          const QString& last) const
{
    // With alerts switched off, nothing is sent and nothing is logged, whichever hook is set.
    if (!EmailAlertsActive)
        return;
    if (emailAlert)
        emailAlert(email, first, body, user, last);
    else
        EmailAlertUser(email, first, body, user, last, [this](const QString& text, bool error) {
            if (log)
                log(text, error);
            else if (Main)
                Main->HandleError(text, error);
        });
}

namespace {

// A lone blank counts as absent, just like an empty value, so a last name of " " adds nothing to a
// caption.
bool absent(const QString& value) { return value.isEmpty() || value == QLatin1String(" "); }

const QString kLogonAdvice = QStringLiteral(
    "<p>Please logon as soon as practical and <b>change this temporary password</b> to something you prefer."
    "<br>Until you have done this, it will considered a security risk to the system.");

QString passwordResetPart(const QString& password)
{
    // Shared by EditUser and ResetUserPassword, so both mails announce a new password in the same
    // words, followed by the logon advice.
    return QStringLiteral("<br>Your password has been reset to <b>") + password + QStringLiteral("</b>.</p>") +
           kLogonAdvice;
}

QString detailsUpdatedHead(const UserAdminSite& site, const QString& first, const QString& last,
                           const QString& userName)
{
    // The server named in the mail is the connection's SERVER parameter.
    return QStringLiteral("Dear ") + first + QLatin1Char(' ') + last +
           QStringLiteral(",<br>Certain user details for UserName: <b>") + userName +
           QStringLiteral("</b> has been updated for you on server: ") + site.server();
}

// Sets all five shown fields of the shared dialog on every call, so nothing from an earlier
// message is relied on. The dialog's result is written out only when result is given.
void showShared(const QString& caption, const QStringList& buttonCaptions, const TMsgDlgButtons& buttons,
                TMsgDlgType type, const QStringList& lines, int* result = nullptr)
{
    TabcMessageDialog& d = SharedMessageDialog();
    d.Caption = caption;
    d.ButtonCaptions = buttonCaptions;
    d.Buttons = buttons;
    d.DlgType = type;
    d.Message = lines;
    const int r = d.Execute();
    if (result)
        *result = r;
}

bool confirmedWithOkCancel(const QString& caption, const QStringList& lines)
{
    int r = ui::mrCancel;
    showShared(caption, {QStringLiteral("OK"), QStringLiteral("Cancel")}, {mbOK, mbCancel}, mtConfirmation, lines,
               &r);
    // Only an explicit OK confirms; any other result counts as cancel.
    return r == ui::mrOk;
}

bool confirmDelete(const QString& shownName)
{
    // Yes confirms; Cancel or closing the box leaves the account in place.
    return ui::ask(ui::BoxType::Confirmation, QStringLiteral("Confirm"),
                   QStringLiteral("Confirm delete User: ") + shownName + QStringLiteral("... continue?"),
                   {ui::StdButton::Yes, ui::StdButton::Cancel}) == ui::mrYes;
}

// The comparison ignores case, so "sysdba" is protected too.
bool isSysdba(const QString& userName) { return userName.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0; }

qlonglong countOf(data::Transaction& transaction, const QString& sql, const QVariantList& params)
{
    // Returns the first column of the single row as a number, so a COUNT(*) of 0 gives 0.
    return data::selectValue(transaction, sql, params).toLongLong();
}

bool roleGranted(data::Transaction& transaction, const QString& role, const QString& userName)
{
    // Privilege 'M' is role membership, and the role's name is kept in RDB$RELATION_NAME.
    return countOf(transaction,
                   QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER=? "
                                  "AND RDB$PRIVILEGE='M' AND RDB$RELATION_NAME=?"),
                   {userName, role}) > 0;
}

// Runs a role command in the site's transaction: committed when it succeeds, rolled back
// (nothing of it left pending) when a statement fails. Either way the roles grid's query reads
// again: the commit does it; after a failure it is done once the rollback is over, and the
// failure then goes on.
template <typename Work>
void inRoleTransaction(const UserAdminSite& site, Work work)
{
    // The exception is captured rather than handled in place, so the scope is destroyed and its
    // rollback finished before the reread starts.
    std::exception_ptr failure;
    try {
        data::TransactionScope scope(site.transaction);
        work();
        // Commit sits inside the try, so a failing commit takes the same rollback-and-reread path
        // as a failing statement.
        scope.commit();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        data::rereadAndRethrow(site.transaction, failure);
}

}  // namespace

// ---- the list ------------------------------------------------------------------------------------

QString accountNameText(const QString& firstName, const QString& emailAddress, const QString& lastName)
{
    // Worked cases: last "Smith" and first "Ann" give " : Smith, Ann"; only "Ann" gives " : Ann";
    // only "Smith" gives " : Smith, " with the comma kept; no names but "a@b" gives " : a@b".
    QString text;
    if (!absent(lastName))
        text = lastName + QStringLiteral(", ");
    if (!absent(firstName))
        text += firstName;
    // The email stands in only when both names are absent.
    if (text.isEmpty() && !absent(emailAddress))
        text = emailAddress;
    return text.isEmpty() ? text : QStringLiteral(" : ") + text;
}

QString withoutPrefix(const QString& userName, const QString& prefix)
{
    // The test is case-sensitive here, so "01ann" loses "01", but a name starting with the prefix
    // in another case stays whole.
    return userName.startsWith(prefix) ? userName.mid(prefix.size()) : userName;
}

QString entryName(const QString& caption)
{
    // Splits at the first " : ", so "ANN : Smith, Ann" gives "ANN". A caption without the
    // separator comes back whole.
    const qsizetype at = caption.indexOf(QStringLiteral(" : "));
    return at < 0 ? caption : caption.left(at);
}

QList<UserEntry> userEntries(const QList<data::UserAccount>& accounts, const QString& prefix)
{
    QList<UserEntry> entries;
    for (const data::UserAccount& a : accounts) {
        // An empty prefix lists nothing rather than everything. Accounts without the prefix, such
        // as SYSDBA, never appear.
        if (prefix.isEmpty() || !a.userName.startsWith(prefix))
            continue;
        UserEntry e;
        // The name loses the prefix and is cut to 32 characters. For example, "01ANN" with last
        // name Smith and first name Ann becomes "ANN : Smith, Ann". The middle name is passed as
        // the email argument because accounts keep the email there.
        e.caption = a.userName.mid(prefix.size(), 32) + accountNameText(a.firstName, a.middleName, a.lastName);
        e.data = {a.userName, a.firstName, a.lastName, a.middleName, a.groupId};
        entries << e;
    }
    // stable_sort keeps the server's order for equal captions. QString's < compares code units, so
    // upper-case names sort before lower-case ones.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const UserEntry& x, const UserEntry& y) { return x.caption < y.caption; });
    return entries;
}

QList<UserEntry> GetUsersList(const UserAdminSite& site)
{
    // The account list is fetched from the server again on every call.
    return userEntries(data::SecurityService(site.connection).list(), site.loginPrefix);
}

QList<RoleRow> rolesFor(data::Transaction& transaction, const QString& userName)
{
    data::Statement s(transaction);
    // Returns one row per role except RDB$ADMIN, in name order. The subquery turns the user's
    // membership count into 'Y' or 'N', and TRIM drops the padding of the name column.
    s.prepare(QStringLiteral(
        "SELECT TRIM(RDB$ROLE_NAME), case when (select count(*) from rdb$user_privileges where rdb$user=? "
        "AND RDB$PRIVILEGE='M' AND RDB$RELATION_NAME=RDB$ROLES.RDB$ROLE_NAME)>0 then 'Y' else 'N' end COUNTACTIVE "
        "FROM RDB$ROLES WHERE RDB$ROLE_NAME<>'RDB$ADMIN' ORDER BY RDB$ROLE_NAME"));
    s.execute({userName});
    QList<RoleRow> rows;
    while (s.fetch())
        rows << RoleRow{s.value(0).toString(), s.value(1).toString() == QLatin1String("Y")};
    return rows;
}

QString lastUpdateText(data::Transaction& transaction, const QString& userName)
{
    // With no audit rows for the user, MAX yields null.
    const QVariant last = data::selectValue(
        transaction, QStringLiteral("SELECT MAX(RCDCREATE) LASTUPDATE FROM USERAUDIT WHERE USER_NAME=?"), {userName});
    // A null or unparsable timestamp both read as "Never updated".
    if (last.isNull() || !last.toDateTime().isValid())
        return QStringLiteral("Never updated");
    // The year has two digits, so an update at 14:05 on 3 March 2024 shows as "03.03.24 14:05".
    return QStringLiteral("Last Update: ") + last.toDateTime().toString(QStringLiteral("dd.MM.yy hh:mm"));
}

// ---- account commands ----------------------------------------------------------------------------

QString passwordToSend(const QString& entered) { return entered.trimmed(); }

QString NotifyNewUser(const UserAdminSite& site, const QString& email, const QString& firstName,
                      const QString& password, const QString& userName, const QString& lastName)
{
    // The mail shows the name without the prefix, while the log note records the full name.
    const QString shown = withoutPrefix(userName, site.loginPrefix);
    const QString body = QStringLiteral("Dear ") + firstName + QLatin1Char(' ') + lastName +
                         QStringLiteral(",<br>UserName: <b>") + shown +
                         QStringLiteral("</b> has been created for you on server: ") + site.server() +
                         QStringLiteral("<br>The temporary password for this username is <b>") + password +
                         QStringLiteral("</b>.</p>") + kLogonAdvice;
    site.note(QStringLiteral("Added User: ") + userName + QStringLiteral(" to ") + site.server() +
              QStringLiteral("; Password=") + password);
    // The alert goes out only while EmailAlertsActive is on; the body is returned either way.
    site.alert(email, firstName, body, shown, lastName);
    return body;
}

AddOutcome AddUser(const UserAdminSite& site, const UserEntries& entries)
{
    // A name typed with its prefix keeps it once; names the login never prefixes cannot be
    // program users, since the login would send them without the prefix.
    const QString typed = entries.userName.trimmed();
    // Reserved names are checked against the typed text before any prefixing, ignoring case.
    for (const char* reserved : {"SYSDBA", "PUBLIC"})
        if (typed.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0)
            throw data::DbError::refusal(QStringLiteral("The user name %1 is reserved").arg(typed));
    // The prefix test ignores case, so "01ann" is kept as typed and "ann" becomes "01ann".
    const QString name = typed.startsWith(site.loginPrefix, Qt::CaseInsensitive) ? typed : site.loginPrefix + typed;
    data::checkUserName(name);
    data::SecurityService service(site.connection);
    data::UserAccount existing;
    // This one lookup decides both the confirmation wording and, later, whether add or modify
    // runs.
    const bool exists = service.find(name, existing);
    const QString question =
        exists ? QStringLiteral("Confirm modify existing user?") : QStringLiteral("Confirm add new user?");
    // The box offers only OK; any other result abandons before anything is written.
    if (ui::ask(ui::BoxType::Confirmation, QStringLiteral("Confirm"), question, {ui::StdButton::Ok}) != ui::mrOk)
        return AddOutcome::Abandoned;

    // The grant runs in the cursor's own transaction, which is committed only after both the
    // account change and the grant succeed. A throw leaves the scope uncommitted.
    data::TransactionScope grantScope(site.userUpdate.transaction());
    try {
        data::UserAccount account;
        account.userName = name;
        account.firstName = entries.firstName;
        account.middleName = entries.email;
        account.lastName = entries.lastName;
        account.password = passwordToSend(entries.password);
        account.groupId = entries.group;
        if (exists) {
            service.modify(account);
        } else {
            service.add(account);
            // Only a new account is announced; modifying an existing one sends no mail.
            NotifyNewUser(site, entries.email, entries.firstName, account.password, name, entries.lastName);
        }
        // The minimum role is granted on both paths, added or modified, with both identifiers
        // quoted.
        site.userUpdate.setSql(QStringLiteral("GRANT %1 TO %2")
                                   .arg(quoteIdentifier(QString::fromLatin1(MinimumRole)), quoteIdentifier(name)));
        site.userUpdate.execute();
        grantScope.commit();
    } catch (const data::DbError& e) {
        // The rethrow adds the prefix to the text but keeps the error's kind: refusals stay
        // refusals, and other errors keep their codes and SQL state.
        if (e.isRefusal())
            throw data::DbError::refusal(QStringLiteral("User admininstration error! ") + e.text());
        throw data::DbError(QStringLiteral("User admininstration error! ") + e.text(), e.codes(), e.sqlState());
    }
    return exists ? AddOutcome::Modified : AddOutcome::Added;
}

QString EditUser(const UserAdminSite& site, const QString& uUserName, const UserEntries& entries)
{
    data::SecurityService service(site.connection);
    data::UserAccount account;
    account.userName = uUserName;
    account.firstName = entries.firstName;
    account.middleName = entries.email;
    account.lastName = entries.lastName;
    account.groupId = entries.group;
    account.password = passwordToSend(entries.password);  // empty: the password stays
    service.modify(account);

    const QString& password = account.password;
    QString body = detailsUpdatedHead(site, entries.firstName, entries.lastName, uUserName);
    // Whether the mail and the note mention a new password depends only on the trimmed entry being
    // non-empty.
    if (!password.isEmpty()) {
        body += passwordResetPart(password);
        site.note(QStringLiteral("Updated Details for: ") + uUserName + QStringLiteral(", Password set to: ") +
                  password + QStringLiteral("; to server: ") + site.server());
    } else {
        body += QStringLiteral("<br>Your password has not changed.</p>");
        site.note(QStringLiteral("Updated Details for: ") + uUserName + QStringLiteral("; on server: ") +
                  site.server());
    }
    // The mail goes to the address just stored in the account.
    site.alert(entries.email, entries.firstName, body, uUserName, entries.lastName);
    return body;
}

bool DeleteServerUser(const UserAdminSite& site, const QString& userName)
{
    // A failing remove propagates, so returning true only means no exception occurred.
    data::SecurityService(site.connection).remove(userName);
    site.note(QStringLiteral("User deleted: ") + userName + QStringLiteral(", from server: ") + site.server());
    return true;
}

bool DeleteUsers(const UserAdminSite& site, const QStringList& ticked, const QString& selected)
{
    bool dropped = false;
    // Ticked accounts take precedence; when any are ticked, the selected one is ignored.
    if (!ticked.isEmpty()) {
        if (!confirmedWithOkCancel(QStringLiteral("Multiple Operation"),
                                   {QStringLiteral("There are multiple records selected."),
                                    QStringLiteral("Delete multiple users?")}))
            return false;
        // A single SYSDBA among the ticked names stops the whole batch before any account is
        // deleted.
        if (std::any_of(ticked.begin(), ticked.end(), isSysdba)) {
            showShared(QStringLiteral("Delete Error"), {QStringLiteral("OK")}, {mbOK}, mtError,
                       {QStringLiteral("Cannot delete SYSDBA")});
            return false;
        }
        for (const QString& name : ticked) {
            // Each ticked account gets its own confirmation, and cancelling one skips only that
            // account.
            if (confirmDelete(name) && DeleteServerUser(site, name))
                dropped = true;
        }
        return dropped;
    }
    if (selected.isEmpty())
        return false;
    // The confirmation shows the selected name without its first two characters. The SYSDBA test
    // comes after the answer, so SYSDBA is asked about but never dropped.
    if (confirmDelete(selected.mid(2)) && !isSysdba(selected))
        dropped = DeleteServerUser(site, selected);
    return dropped;
}

bool ResetUserPassword(const UserAdminSite& site, const QString& userName)
{
    QString password;
    data::UserAccount account;
    try {
        data::SecurityService service(site.connection);
        // An unknown account returns false with nothing changed and nothing shown.
        if (!service.find(userName, account))
            return false;
        password = site.newPassword();
        account.password = password;  // the details stay as the server holds them
        service.modify(account);
    } catch (const data::DbError& e) {
        // No message: only the log hook hears of it.
        if (site.log)
            site.log(QStringLiteral("Password reset failed for user: ") + userName + QStringLiteral(": ") + e.text(),
                     true);
        // A failing lookup or modify returns false before any note, mail or box.
        return false;
    }
    const QString body = detailsUpdatedHead(site, account.firstName, account.lastName, userName) +
                         passwordResetPart(password);
    site.note(QStringLiteral("Password reset for user: ") + userName + QStringLiteral(", Password set to: ") +
              password + QStringLiteral("; on server: ") + site.server());
    // The address is the account's middle name, as the server holds it.
    site.alert(account.middleName, account.firstName, body, userName, account.lastName);
    // The new password must reach someone, or the account is locked: without an alert mail (off,
    // or no address to send it to) the administrator who reset it is shown it, once, to pass on.
    if (EmailAlertsActive && !account.middleName.trimmed().isEmpty())
        ui::ask(ui::BoxType::Information, QStringLiteral("Password Reset"),
                QStringLiteral("The new temporary password of %1 was sent to %2.").arg(userName, account.middleName.trimmed()),
                {ui::StdButton::Ok});
    else
        ui::ask(ui::BoxType::Information, QStringLiteral("Password Reset"),
                QStringLiteral("The password of %1 has been reset.\nAlert mails are off: please give the user "
                               "this temporary password yourself.\n\n%2")
                    .arg(userName, password),
                {ui::StdButton::Ok});
    return true;
}

bool ResetPasswords(const UserAdminSite& site, const QStringList& ticked, const QString& selected)
{
    bool reset = false;
    if (!ticked.isEmpty()) {
        if (!confirmedWithOkCancel(QStringLiteral("Multiple Operation"),
                                   {QStringLiteral("There are multiple records selected."),
                                    QStringLiteral("Reset password operation will be applied to all "),
                                    QStringLiteral("selected users across all servers."), QStringLiteral("Continue?")}))
            return false;
        for (const QString& name : ticked) {
            // SYSDBA is skipped silently. Each successful reset still shows its own box from
            // ResetUserPassword.
            if (!isSysdba(name) && ResetUserPassword(site, name))
                reset = true;
        }
        return reset;
    }
    // A single selected SYSDBA is refused without a message.
    if (selected.isEmpty() || isSysdba(selected))
        return false;
    return ResetUserPassword(site, selected);
}

// ---- role commands -------------------------------------------------------------------------------

void GrantRoleToUser(const UserAdminSite& site, const QString& role, const QString& uUserName)
{
    // All statements run in the site's transaction and are not committed here; the menu commands
    // wrap this function in inRoleTransaction.
    data::Transaction& t = site.transaction;
    if (countOf(t, QStringLiteral("SELECT COUNT(*) ROLEEXISTS FROM RDB$ROLES WHERE RDB$ROLE_NAME=?"), {role}) == 0) {
        try {
            // The savepoint confines a failed CREATE ROLE to this step, which is then only noted.
            // The grant below is still attempted.
            data::SavepointScope step(t, QStringLiteral("CREATE_ROLE"));
            t.execute(QStringLiteral("CREATE ROLE ") + quoteIdentifier(role));
            step.release();
            site.note(QStringLiteral("Role: ") + role + QStringLiteral(", Created on server/database ") +
                      site.database());
        } catch (const data::DbError&) {
            site.note(QStringLiteral("Failed to create Role: ") + role + QStringLiteral(", on server/database ") +
                      site.database());
        }
    }
    // A role the user already holds is left alone, so granting twice neither executes nor notes
    // anything.
    if (roleGranted(t, role, uUserName))
        return;
    t.execute(QStringLiteral("GRANT %1 TO %2").arg(quoteIdentifier(role), quoteIdentifier(uUserName)));
    site.note(QStringLiteral("Granted role: ") + role + QStringLiteral(", to user: ") + uUserName +
              QStringLiteral(", on server: ") + site.server());
}

void RevokeRoleFromUser(const UserAdminSite& site, const QString& role, const QString& uUserName)
{
    // Only a grant that exists is revoked, so revoking a role the user lacks is silent.
    if (!roleGranted(site.transaction, role, uUserName))
        return;
    site.transaction.execute(QStringLiteral("REVOKE %1 FROM %2").arg(quoteIdentifier(role), quoteIdentifier(uUserName)));
    site.note(QStringLiteral("Revoked role: ") + role + QStringLiteral(", from user: ") + uUserName +
              QStringLiteral(", on server: ") + site.server());
}

void GrantThisRole(const UserAdminSite& site, const QString& role, const QString& uUserName)
{
    inRoleTransaction(site, [&] { GrantRoleToUser(site, role, uUserName); });
}

void RevokeThisRole(const UserAdminSite& site, const QString& role, const QString& uUserName)
{
    // The comparison is exact and happens before any transaction begins.
    if (role == QLatin1String(MinimumRole)) {
        showShared(QStringLiteral("Minimum Role required"), {QStringLiteral("OK")}, {mbOK}, mtConfirmation,
                   {QStringLiteral("The minimum role required is ENQUIRER."),
                    QStringLiteral("Delete user or grant/revoke other roles.")});
        return;
    }
    inRoleTransaction(site, [&] { RevokeRoleFromUser(site, role, uUserName); });
}

void GrantAllRoles(const UserAdminSite& site, const QStringList& roles, const QString& uUserName)
{
    // The whole batch shares one transaction, so one failing grant rolls back every earlier grant
    // in it.
    inRoleTransaction(site, [&] {
        for (const QString& role : roles)
            GrantRoleToUser(site, role, uUserName);
    });
}

void RevokeAllRoles(const UserAdminSite& site, const QStringList& roles, const QString& uUserName)
{
    // The whole batch shares one transaction, so a failing revoke undoes the revokes already made.
    inRoleTransaction(site, [&] {
        for (const QString& role : roles)
            RevokeRoleFromUser(site, role, uUserName);
    });
}

int PurgeUnusedRoles(const UserAdminSite& site)
{
    // Returning -1 keeps "not confirmed" apart from "nothing purged", which returns 0.
    if (!confirmedWithOkCancel(QStringLiteral("Purge unused Grants"),
                               {QStringLiteral("This action will purge the database:"), site.database(),
                                QStringLiteral("of privileges which no longer match the user list on server:"),
                                site.server(), QStringLiteral("Click OK to continue......")}))
        return -1;

    // Account names are read once, before the transaction, and compared exactly with the trimmed
    // grantees.
    QSet<QString> accounts;
    for (const data::UserAccount& a : data::SecurityService(site.connection).list())
        accounts.insert(a.userName);

    int count = 0;
    inRoleTransaction(site, [&] {
        // The begin note is written inside the transaction and the end note after it. A failure
        // propagates before the end note or the summary appears.
        site.note(QStringLiteral("************* Begin Purging Roles *************"));
        struct Grant {
            QString grantee, role, grantor;
        };
        QList<Grant> grants;
        {
            // The statement lives in its own block, so all grants are read and the cursor is
            // closed before any revoke runs.
            data::Statement s(site.transaction);
            // Role memberships of users only (user type 8).
            s.prepare(QStringLiteral(
                "SELECT TRIM(P.RDB$USER), TRIM(R.RDB$ROLE_NAME), TRIM(P.RDB$GRANTOR) FROM RDB$USER_PRIVILEGES P "
                "JOIN RDB$ROLES R ON P.RDB$RELATION_NAME=R.RDB$ROLE_NAME "
                "WHERE P.RDB$PRIVILEGE='M' AND P.RDB$USER_TYPE=8"));
            s.execute();
            while (s.fetch())
                grants << Grant{s.value(0).toString(), s.value(1).toString(), s.value(2).toString()};
        }
        for (const Grant& g : grants) {
            // Grants to current accounts and to PUBLIC are kept.
            if (accounts.contains(g.grantee) || g.grantee == QLatin1String("PUBLIC"))
                continue;
            QString sql = QStringLiteral("REVOKE %1 FROM %2").arg(quoteIdentifier(g.role), quoteIdentifier(g.grantee));
            // Naming the recorded grantor targets the grant as it was made; an empty grantor
            // leaves the clause off.
            if (!g.grantor.isEmpty())
                sql += QStringLiteral(" GRANTED BY ") + quoteIdentifier(g.grantor);
            site.transaction.execute(sql);
            site.note(QStringLiteral("Revoked role: ") + g.role + QStringLiteral(", from user: ") + g.grantee +
                      QStringLiteral(", on server: ") + site.server());
            // The count rises only after a revoke has executed. If a later revoke fails, every
            // revoke is rolled back and no count is shown.
            ++count;
        }
    });
    site.note(QStringLiteral("************* End Purging Roles *************"));
    // The summary reports the number of revokes committed.
    showShared(QStringLiteral("Grants Purged"), {QStringLiteral("OK")}, {mbOK}, mtInformation,
               {QStringLiteral("There were"), QString::number(count) + QStringLiteral(" unused grants purged from:"),
                site.server(), QStringLiteral("All actions were logged for file.")});
    return count;
}

}  // namespace quarvo::core
