#pragma once

class QWidget;

namespace quarvo::core {

class TdmLocalStore;

// The main window's user administration command: creates the user list once (owned by
// `owner`), connects it with the data module connection's server, path and login, fills it
// and shows it. Refusing logins other than the server administrator is the caller's part.
void ShowUserList(TdmLocalStore& dm, QWidget* owner);

}  // namespace quarvo::core
