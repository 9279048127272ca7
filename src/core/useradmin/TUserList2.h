#pragma once

#include "core/useradmin/UserAdministration.h"
#include "platform/data/Connection.h"
#include "platform/data/Transaction.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quarvo::data {
class Cursor;
}

namespace quarvo::core {

class TIBUserForm;

// The user list: the server administrator's window for the program's accounts and their
// roles. Created once; closing only hides it. The work of each command is in
// UserAdministration.h; the window collects the selection and refreshes what it shows.
class TUserList2;

// The users report as the program installs it: (window, Filtered, Role).
std::function<void(TUserList2&, bool Filtered, const QString& Role)>& userReportPrinter();

class TUserList2 : public QWidget {
    Q_OBJECT
public:
    // userUpdate: the data module's cursor that grants the minimum role to new accounts.
    explicit TUserList2(data::Cursor& userUpdate, QWidget* parent = nullptr);
    ~TUserList2() override;

    // Takes server, path, user and password of `source`, connects (when there is a path),
    // fills the list, shows the window and selects the first entry.
    void Open(const data::Connection& source);

    data::Connection IB_Connection1;
    data::Transaction IB_Transaction1{IB_Connection1, data::Isolation::ReadCommitted};
    QString loginPrefix = QStringLiteral("01");

    QTreeWidget* UserList1;
    QPushButton* AddUserBtn;
    QPushButton* DelUserBtn;
    QPushButton* BitBtnEdit;
    QPushButton* PermissionsRefreshBtn;
    QProgressBar* ProgressBar1;
    QLabel* lblUserName;
    QLabel* lblFullName;
    QLabel* lblEmail;
    QLabel* lblLastUpdate;
    QLabel* lblNoDatabase;
    QTableWidget* vornGrid1;
    QPushButton* BitBtn1;
    QPushButton* Button2;
    QPushButton* Button3;
    QMenu* PopupActionBarEx1;  // roles grid
    QMenu* PopupActionBarEx2;  // user list
    QPixmap ledgrn;

    // Shows the account form of the user dialog; empty: modally. Tests answer the form here.
    std::function<int(TIBUserForm&)> ShowUserForm;
    // The log hook and password maker handed to the commands (empty: the program's own).
    std::function<void(const QString&, bool)> LogHook;
    std::function<QString(int)> PasswordMaker;

    // The site the commands work on.
    UserAdminSite site();

    // The users report of every account (Filtered false, Role "All") or of the accounts
    // holding Role; it does nothing until the program installs the report (userReportPrinter).
    void PrintUserReport(bool Filtered, const QString& Role);

    // Refills the list from the server.
    void GetUsersList();
    // The account of the selected entry, if any.
    std::optional<TUserData> selectedUser() const;
    // The user names of the entries whose box is ticked.
    QStringList tickedUsers() const;
    // True when at least one entry is ticked.
    bool AnyUserChecked() const;
    // Selects the first entry whose caption begins with `text` (the top entry when empty).
    void selectEntry(const QString& text = QString());
    // The roles grid's role names, top to bottom, and the current row's.
    QStringList roleNames() const;
    QString currentRole() const;

    // Command handlers.
    void AddUserBtnClick();
    void DelUserBtnClick();
    void BitBtnEditClick();
    void PermissionsRefreshBtnClick();
    void BitBtn1Click();
    void ResetPassword1Click();
    void GrantthisRole1Click();
    void RevokethisRole1Click();
    void ReportthisRole1Click();
    void GrantAllRoles1Click();
    void RevokeAllRoles1Click();
    void PurgeunusedRoles1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    data::Cursor& userUpdate_;
    QAction* purgeAction_ = nullptr;

    void buildWindow();
    void buildMenus();
    void UserList1SelectItem();
    void showRoles(const QString& userName);
    void afterRoleCommand(bool toFirstRow);
    // Runs `command` on the selected user's name, when an entry is selected, then refreshes the roles.
    void roleCommandForSelectedUser(const std::function<void(const QString&)>& command, bool toFirstRow);
};

// The one user list of the run while it exists.
extern QPointer<TUserList2> UserList2;

}  // namespace quarvo::core
