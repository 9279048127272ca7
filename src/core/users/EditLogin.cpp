/*
 * Lets the logged-in user edit their own login details. EditLogin refuses once a password has
 * already been changed this session; otherwise EditMyLogin reads the account, shows it in the user
 * dialog with the "01" prefix hidden, and writes an accepted edit back through AlterUser.
 * loginNameShown and loginNameFromShown are the two halves of that prefix round trip. The group
 * read from the account is passed back unchanged.
 */
#include "core/users/EditLogin.h"

#include "core/datamodule/TdmLocalStore.h"
#include "core/dialogs/MessageDialog.h"
#include "core/globals/ProcessValues.h"
#include "core/users/TIB_UserDialog.h"
#include "core/users/UserAccountCalls.h"
#include "platform/data/Connection.h"

namespace quarvo::core {

namespace {
// Both helpers below match this prefix ignoring case.
const QString kUserPrefix = QStringLiteral("01");
}

QString loginNameShown(const QString& userName)
{
    // Only a name that carries the prefix loses it: any other account (SYSDBA) shows whole.
    if (userName.startsWith(kUserPrefix, Qt::CaseInsensitive))
        return userName.mid(kUserPrefix.size(), 32);
    // For example, "01ann" shows as "ann", while "SYSDBA" shows whole.
    return userName;
}

QString loginNameFromShown(const QString& userName, const QString& shown)
{
    // The prefix is restored only when the original name had it, so "01ann" edited to "bob"
    // becomes "01bob".
    if (userName.startsWith(kUserPrefix, Qt::CaseInsensitive))
        return kUserPrefix + shown;
    return shown;
}

void EditMyLogin(data::Connection& connection, data::Cursor& userAudit, const QString& userName, QWidget* owner,
                 const UserFormRunner& showForm)
{
    QString firstName, middleName, lastName, group;
    // The dialog never edits the group, so AlterUser receives it exactly as read here.
    GetUserInfo(connection, userName, firstName, middleName, lastName, group);

    bool accepted = false;
    QString shownName, password;
    {
        // The dialog is scoped to this block, so it is destroyed before AlterUser runs.
        TIB_UserDialog dialog(owner);
        dialog.ShowForm = showForm;
        dialog.setCaption(QStringLiteral("Edit My logon details"));
        dialog.setUserName(loginNameShown(userName));
        dialog.setFirstName(firstName);
        dialog.setEmail(middleName);
        dialog.setLastName(lastName);
        dialog.SetUNameEdit(true);
        accepted = dialog.Execute();
        if (accepted) {
            shownName = dialog.UserName();
            password = dialog.Password();
            firstName = dialog.FirstName();
            middleName = dialog.Email();
            lastName = dialog.LastName();
        }
    }
    if (accepted) {
        // Every character of the password counts at login, so it is stored whole.
        AlterUser(connection, userAudit, loginNameFromShown(userName, shownName), password.trimmed(), group,
                  firstName, middleName, lastName);
    }
    // The globals are set even after a cancel; they then hold the values just read.
    UserFirstName = firstName;
    UserLastName = lastName;
}

void EditLogin(data::Connection& connection, data::Cursor& userAudit, QWidget* owner,
               const UserFormRunner& showForm)
{
    // Once this flag is set, the user must log in again before editing.
    if (bPasswordChanged) {
        TabcMessageDialog& d = SharedMessageDialog();
        d.Caption = QStringLiteral("Password Changed");
        d.ButtonCaptions = {QStringLiteral("Ok")};
        d.Buttons = {mbOK};
        d.DlgType = mtInformation;
        d.Message = {QStringLiteral("You have already changed your password during this session."),
                     QStringLiteral("You must exit and re-login to change it again.")};
        d.Execute();
        return;
    }
    // The account edited is the connection's own login, taken from its "USER NAME" parameter.
    EditMyLogin(connection, userAudit, connection.param(QStringLiteral("USER NAME")), owner, showForm);
}

void EditLogin(TdmLocalStore& dm, QWidget* owner)
{
    EditLogin(dm.IB_Connection1, dm.IB_CUserAudit, owner);
}

}  // namespace quarvo::core
