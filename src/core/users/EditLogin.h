#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quarvo::data {
class Connection;
class Cursor;
}  // namespace quarvo::data

namespace quarvo::core {

class TdmLocalStore;
class TIBUserForm;

// Shows the form of the user dialog; empty: modally (see TIB_UserDialog::ShowForm).
using UserFormRunner = std::function<int(TIBUserForm&)>;

// The main window's "Edit Login": after a password change in this run it only says so;
// otherwise the logged-in user edits his own details and password (EditMyLogin).
void EditLogin(TdmLocalStore& dm, QWidget* owner);
void EditLogin(data::Connection& connection, data::Cursor& userAudit, QWidget* owner,
               const UserFormRunner& showForm = {});

// Reads the account userName, lets the user edit it in the user dialog (user name locked)
// and stores it on OK. The names end in UserFirstName and UserLastName either way.
void EditMyLogin(data::Connection& connection, data::Cursor& userAudit, const QString& userName, QWidget* owner,
                 const UserFormRunner& showForm = {});

// The login name as the dialog shows it (without the "01" prefix of the program's users),
// and the account name made again from what the dialog shows.
QString loginNameShown(const QString& userName);
QString loginNameFromShown(const QString& userName, const QString& shown);

}  // namespace quarvo::core
