/*
 * A window that lists the server's accounts in a checkable, sortable tree and shows, for the
 * selected account, its details and a grid of roles marking which ones it holds. Open copies the
 * connection parameters, connects when a database path is set, fills the list and selects an
 * entry; each selection change refreshes the detail area through UserList1SelectItem. Command
 * handlers gather the selected and ticked accounts, call the UserAdministration functions with a
 * fresh site(), and then refill the list or the roles. Closing commits, disconnects and only hides
 * the window, so the one UserList2 instance is reused by later opens.
 */
#include "core/useradmin/TUserList2.h"

#include "core/settings/FormPlacement.h"
#include "core/users/TIB_UserDialog.h"
#include "platform/data/Cursor.h"
#include "platform/data/SecurityService.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quarvo::core {

// QPointer becomes null once the window is destroyed, which is what lets ShowUserList create a new
// one.
QPointer<TUserList2> UserList2;

namespace {

// Right presses on a grid leave its current row, selection and focus as they are, as in every
// grid of the program; the pop-up menu still opens.
class RightPressFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Mouse events for the cells reach the grid's viewport, where this filter is installed; the
    // context menu arrives as a separate event, so it still opens. Any exception is handed to
    // handlerFailed and the event is treated as handled.
    bool eventFilter(QObject* watched, QEvent* event) override
    try {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
                return true;
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    } catch (...) {
        ui::handlerFailed(watched, event);
        return true;
    }
};

// Shows the hourglass for its lifetime.
class WaitCursor {
public:
    // Override cursors stack, so each WaitCursor pushes one and its destructor pops it, which also
    // restores the cursor when the wrapped call throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The lamp picture lives next to the executable; when the file is missing the pixmap stays null
// and the roles grid shows Y and N instead.
QString ledgrnFile() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ledgrn.bmp")); }

QLabel* boldLine(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Column 0 of each list entry carries the account's user name in this role, and column 1 carries
// first name, last name and email as a string list.
constexpr int kUserDataRole = Qt::UserRole + 1;

}  // namespace

TUserList2::TUserList2(data::Cursor& userUpdate, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowContextHelpButtonHint),
      userUpdate_(userUpdate)
{
    setObjectName(QStringLiteral("UserList2"));
    setWindowTitle(tr("User List"));
    setMinimumSize(365, 500);
    // Loading only an existing file keeps ledgrn null otherwise, which showRoles tests.
    if (QFile::exists(ledgrnFile()))
        ledgrn.load(ledgrnFile());
    // The windows must be built before the menus, because buildMenus connects to signals of
    // UserList1 and vornGrid1 and dereferences those pointers.
    buildWindow();
    buildMenus();
}

TUserList2::~TUserList2() = default;

void TUserList2::buildWindow()
{
    UserList1 = new QTreeWidget(this);
    UserList1->setObjectName(QStringLiteral("UserList1"));
    UserList1->setHeaderLabels({tr("Users"), tr("Grp")});
    UserList1->setRootIsDecorated(false);
    UserList1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With sorting on, entries appear by caption in ascending order whatever order GetUsersList
    // inserts them, and selectEntry's "first" entry is the first in that sorted order.
    UserList1->setSortingEnabled(true);
    UserList1->sortByColumn(0, Qt::AscendingOrder);
    UserList1->header()->setStretchLastSection(false);
    UserList1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    UserList1->header()->setMinimumSectionSize(30);
    UserList1->header()->resizeSection(1, 30);
    UserList1->setCursor(Qt::PointingHandCursor);
    // CustomContextMenu makes the tree emit customContextMenuRequested, which buildMenus connects
    // to the user list menu.
    UserList1->setContextMenuPolicy(Qt::CustomContextMenu);

    AddUserBtn = new QPushButton(tr("Add User"), this);
    DelUserBtn = new QPushButton(tr("Delete User"), this);
    BitBtnEdit = new QPushButton(tr("Edit Details"), this);
    PermissionsRefreshBtn = new QPushButton(tr("Refresh"), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->hide();
    auto* buttons = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(AddUserBtn), static_cast<QWidget*>(DelUserBtn),
                       static_cast<QWidget*>(BitBtnEdit), static_cast<QWidget*>(PermissionsRefreshBtn),
                       static_cast<QWidget*>(ProgressBar1)})
        buttons->addWidget(w);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(UserList1, 1);
    top->addLayout(buttons);

    auto* details = new QGroupBox(tr("Roles for:"), this);
    lblUserName = boldLine(details);
    lblFullName = boldLine(details);
    lblEmail = boldLine(details);
    lblLastUpdate = boldLine(details);
    vornGrid1 = new QTableWidget(0, 2, details);
    vornGrid1->setObjectName(QStringLiteral("vornGrid1"));
    vornGrid1->setHorizontalHeaderLabels({tr("Role"), tr("Set")});
    vornGrid1->verticalHeader()->hide();
    vornGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    vornGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    vornGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vornGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    vornGrid1->horizontalHeader()->resizeSection(1, 30);
    vornGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter is parented to the grid, so it is destroyed together with it.
    vornGrid1->viewport()->installEventFilter(new RightPressFilter(vornGrid1));
    lblNoDatabase = new QLabel(tr("No related database."), details);
    lblNoDatabase->setAlignment(Qt::AlignCenter);
    auto* gridArea = new QWidget(details);
    // StackAll lets both children be visible at once; UserList1SelectItem shows exactly one of the
    // grid and the no-database label, and until the first selection only the label shows.
    auto* stack = new QStackedLayout(gridArea);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(vornGrid1);
    stack->addWidget(lblNoDatabase);
    vornGrid1->hide();
    auto* detailLines = new QVBoxLayout(details);
    for (QLabel* l : {lblUserName, lblFullName, lblEmail, lblLastUpdate})
        detailLines->addWidget(l);
    detailLines->addWidget(gridArea, 1);

    BitBtn1 = new QPushButton(tr("Report All"), this);
    Button2 = new QPushButton(tr("Help"), this);
    Button3 = new QPushButton(tr("Close"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BitBtn1);
    bottom->addStretch();
    bottom->addWidget(Button2);
    bottom->addWidget(Button3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(details, 1);
    layout->addLayout(bottom);

    connect(AddUserBtn, &QPushButton::clicked, this, ui::guarded(this, &TUserList2::AddUserBtnClick));
    connect(DelUserBtn, &QPushButton::clicked, this, ui::guarded(this, &TUserList2::DelUserBtnClick));
    connect(BitBtnEdit, &QPushButton::clicked, this, ui::guarded(this, &TUserList2::BitBtnEditClick));
    connect(PermissionsRefreshBtn, &QPushButton::clicked, this, ui::guarded(this, &TUserList2::PermissionsRefreshBtnClick));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded(this, &TUserList2::BitBtn1Click));
    // Close goes through closeEvent, which only hides the window.
    connect(Button3, &QPushButton::clicked, this, &QWidget::close);
    connect(UserList1, &QTreeWidget::itemSelectionChanged, this, ui::guarded(this, &TUserList2::UserList1SelectItem));
    // A double-click on an entry acts as the Edit Details button.
    connect(UserList1, &QTreeWidget::itemDoubleClicked, this, ui::guarded([this] { BitBtnEditClick(); }));
}

void TUserList2::buildMenus()
{
    PopupActionBarEx2 = new QMenu(this);
    connect(PopupActionBarEx2->addAction(tr("Reset Password")), &QAction::triggered, this,
            ui::guarded(this, &TUserList2::ResetPassword1Click));
    connect(PopupActionBarEx2->addAction(tr("Close")), &QAction::triggered, this, &QWidget::close);
    connect(UserList1, &QWidget::customContextMenuRequested, this,
            ui::guarded([this](const QPoint& at) { PopupActionBarEx2->popup(UserList1->viewport()->mapToGlobal(at)); }));

    PopupActionBarEx1 = new QMenu(this);
    connect(PopupActionBarEx1->addAction(tr("Grant this Role")), &QAction::triggered, this,
            ui::guarded(this, &TUserList2::GrantthisRole1Click));
    connect(PopupActionBarEx1->addAction(tr("Revoke this Role")), &QAction::triggered, this,
            ui::guarded(this, &TUserList2::RevokethisRole1Click));
    connect(PopupActionBarEx1->addAction(tr("Report this Role")), &QAction::triggered, this,
            ui::guarded(this, &TUserList2::ReportthisRole1Click));
    connect(PopupActionBarEx1->addAction(tr("Grant All Roles")), &QAction::triggered, this,
            ui::guarded(this, &TUserList2::GrantAllRoles1Click));
    connect(PopupActionBarEx1->addAction(tr("Revoke All Roles")), &QAction::triggered, this,
            ui::guarded(this, &TUserList2::RevokeAllRoles1Click));
    purgeAction_ = PopupActionBarEx1->addAction(tr("Purge unused Roles"));
    purgeAction_->setToolTip(tr("Remove roles granted to users which  do not exist"));
    PopupActionBarEx1->setToolTipsVisible(true);
    connect(purgeAction_, &QAction::triggered, this, ui::guarded(this, &TUserList2::PurgeunusedRoles1Click));
    // Purge is enabled only while the roles grid is visible, and this is re-evaluated each time
    // the menu is about to appear.
    connect(PopupActionBarEx1, &QMenu::aboutToShow, this, ui::guarded([this] { purgeAction_->setEnabled(!vornGrid1->isHidden()); }));
    connect(vornGrid1, &QWidget::customContextMenuRequested, this,
            ui::guarded([this](const QPoint& at) { PopupActionBarEx1->popup(vornGrid1->viewport()->mapToGlobal(at)); }));
}

UserAdminSite TUserList2::site()
{
    // A new site is built on every call from the current connection, transaction, prefix and
    // hooks, so changes to those members take effect on the next command.
    return UserAdminSite{IB_Connection1, IB_Transaction1, userUpdate_, loginPrefix, LogHook, PasswordMaker, {}};
}

void TUserList2::Open(const data::Connection& source)
{
    // Disconnecting first lets the newly copied parameters take effect when the window is opened
    // again.
    if (IB_Connection1.connected())
        IB_Connection1.disconnect();
    for (const char* name : {"PATH", "SERVER", "USER NAME", "PASSWORD"})
        IB_Connection1.setParam(QString::fromLatin1(name), source.param(QString::fromLatin1(name)));
    // Without a PATH the connection stays closed; the list is still filled, and the detail area
    // shows the no-database label instead of roles.
    if (!IB_Connection1.param(QStringLiteral("PATH")).isEmpty())
        IB_Connection1.connect();
    // The comparison ignores case, so "sysdba" also counts; only that login gets Add, Delete and
    // Refresh, while Edit Details stays enabled for everyone.
    const bool administrator =
        IB_Connection1.param(QStringLiteral("USER NAME")).compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0;
    for (QPushButton* b : {AddUserBtn, DelUserBtn, PermissionsRefreshBtn})
        b->setEnabled(administrator);
    // The list is filled before showing, and the selection comes after show() so that setFocus
    // applies to a visible window.
    GetUsersList();
    show();
    selectEntry();
}

void TUserList2::GetUsersList()
{
    // Updates are off during the refill, so the tree repaints once rather than once per inserted
    // entry.
    UserList1->setUpdatesEnabled(false);
    UserList1->clear();
    for (const UserEntry& e : core::GetUsersList(site())) {
        // The group ID is stored as text in column 1, and selectedUser reads it back with toInt.
        auto* item = new QTreeWidgetItem(UserList1, {e.caption, QString::number(e.data.uGroupID)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setData(0, kUserDataRole, QVariant::fromValue(e.data.uUserName));
        item->setData(1, kUserDataRole, QStringList{e.data.uFirstName, e.data.uLastName, e.data.uEmail});
    }
    UserList1->setUpdatesEnabled(true);
}

std::optional<TUserData> TUserList2::selectedUser() const
{
    const QTreeWidgetItem* item = UserList1->currentItem();
    // A current item can exist without being selected, so both are required before an account
    // counts as selected.
    if (!item || !item->isSelected())
        return std::nullopt;
    // value() gives an empty string for a missing position, so a short or absent list yields empty
    // names rather than failing.
    const QStringList names = item->data(1, kUserDataRole).toStringList();
    return TUserData{item->data(0, kUserDataRole).toString(), names.value(0), names.value(1), names.value(2),
                     item->text(1).toInt()};
}

bool TUserList2::AnyUserChecked() const
{
    for (int i = 0; i < UserList1->topLevelItemCount(); ++i)
        if (UserList1->topLevelItem(i)->checkState(0) == Qt::Checked)
            return true;
    return false;
}

void TUserList2::selectEntry(const QString& text)
{
    UserList1->setFocus();
    for (int i = 0; i < UserList1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = UserList1->topLevelItem(i);
        // With the default empty text every caption matches, so the top entry in sorted order is
        // chosen; selecting it triggers UserList1SelectItem through itemSelectionChanged.
        if (item->text(0).startsWith(text)) {
            UserList1->setCurrentItem(item);
            item->setSelected(true);
            return;
        }
    }
    // When nothing matches, including an empty list, the selection does not change, so the details
    // are refreshed directly.
    UserList1SelectItem();
}

void TUserList2::UserList1SelectItem()
{
    const std::optional<TUserData> user = selectedUser();
    if (!user) {
        for (QLabel* l : {lblUserName, lblFullName, lblEmail, lblLastUpdate})
            l->clear();
        lblEmail->setToolTip(QString());
        // The roles shown were the previous account's: with no account there are none to show.
        vornGrid1->setRowCount(0);
        return;
    }
    // Roles can be read only when a path was given and the connection is actually open.
    const bool withDatabase = !IB_Connection1.param(QStringLiteral("PATH")).isEmpty() && IB_Connection1.connected();
    vornGrid1->setVisible(withDatabase);
    lblNoDatabase->setVisible(!withDatabase);
    lblUserName->setText(entryName(UserList1->currentItem()->text(0)));
    lblFullName->setText(user->uFirstName + QLatin1Char(' ') + user->uLastName);
    lblEmail->setText(user->uEmail);
    // An email of a single space gets no tooltip.
    lblEmail->setToolTip(user->uEmail == QLatin1String(" ") ? QString() : user->uEmail);
    if (withDatabase) {
        showRoles(user->uUserName);
        lblLastUpdate->setText(lastUpdateText(IB_Transaction1, user->uUserName));
    } else {
        lblLastUpdate->clear();
    }
}

void TUserList2::showRoles(const QString& userName)
{
    const QList<RoleRow> rows = rolesFor(IB_Transaction1, userName);
    // The previous current row is kept across the refill: with row 7 current and 5 roles the
    // cursor lands on row 4, and with no current row (-1) it lands on row 0.
    const int current = vornGrid1->currentRow();
    // Clearing to zero rows first deletes every old item, so no cell of the previous account
    // survives the refill.
    vornGrid1->setRowCount(0);
    vornGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        vornGrid1->setItem(r, 0, new QTableWidgetItem(rows[r].role));
        auto* set = new QTableWidgetItem;
        set->setTextAlignment(Qt::AlignCenter);
        // With the lamp picture a held role shows the lamp and no text.
        if (ledgrn.isNull())
            set->setText(rows[r].granted ? QStringLiteral("Y") : QStringLiteral("N"));
        else if (rows[r].granted)
            set->setIcon(QIcon(ledgrn));
        vornGrid1->setItem(r, 1, set);
    }
    if (!rows.isEmpty())
        vornGrid1->setCurrentCell(std::clamp(current, 0, int(rows.size()) - 1), 0);
}

QStringList TUserList2::roleNames() const
{
    QStringList names;
    // This relies on every row having a column-0 item, which showRoles always creates.
    for (int r = 0; r < vornGrid1->rowCount(); ++r)
        names << vornGrid1->item(r, 0)->text();
    return names;
}

QString TUserList2::currentRole() const
{
    const int r = vornGrid1->currentRow();
    // An empty name means no row is current, and the role commands then do nothing.
    return r < 0 ? QString() : vornGrid1->item(r, 0)->text();
}

// ---- commands ------------------------------------------------------------------------------------

void TUserList2::AddUserBtnClick()
{
    // The entries are copied out of the dialog's scope, so the dialog is gone before the wait
    // cursor appears and the server call runs.
    UserEntries entries;
    {
        TIB_UserDialog dialog(this);
        dialog.ShowForm = ShowUserForm;
        dialog.setCaption(tr("Add user"));
        dialog.SetUNameEdit(false);
        dialog.setPassword(QStringLiteral("mavoke"));
        if (!dialog.Execute())
            return;
        entries = {dialog.UserName(), dialog.Password(), dialog.FirstName(), dialog.Email(), dialog.LastName(),
                   dialog.Group()};
    }
    {
        WaitCursor wait;
        AddUser(site(), entries);
    }
    GetUsersList();
    // After the refill, the first entry whose caption begins with the entered user name is
    // selected.
    selectEntry(entries.userName);
}

void TUserList2::BitBtnEditClick()
{
    const std::optional<TUserData> selected = selectedUser();
    if (!selected)
        return;
    const QString userName = selected->uUserName;
    data::UserAccount account;
    // The dialog is filled from the server's record; its email field takes the account's middle
    // name field.
    data::SecurityService(IB_Connection1).find(userName, account);

    TIB_UserDialog dialog(this);
    dialog.ShowForm = ShowUserForm;
    dialog.setCaption(tr("Modify user"));
    dialog.setUserName(withoutPrefix(userName, loginPrefix));
    dialog.SetUNameEdit(true);
    dialog.setFirstName(account.firstName);
    dialog.setEmail(account.middleName);
    dialog.setLastName(account.lastName);
    dialog.setGroup(account.groupId);
    dialog.setPassword(QString());
    dialog.SetPWordEdit(true);
    if (!dialog.Execute())
        return;
    // The user name is left empty in the entries because EditUser receives the full name
    // separately.
    const UserEntries entries{QString(), dialog.Password(), dialog.FirstName(), dialog.Email(), dialog.LastName(),
                              dialog.Group()};
    {
        WaitCursor wait;
        EditUser(site(), userName, entries);
    }
    // The list is refilled and the edited account is selected again by its name without the login
    // prefix.
    PermissionsRefreshBtnClick();
    selectEntry(withoutPrefix(userName, loginPrefix));
}

QStringList TUserList2::tickedUsers() const
{
    QStringList ticked;
    // Ticked names are collected in the tree's current sorted order.
    for (int i = 0; i < UserList1->topLevelItemCount(); ++i)
        if (UserList1->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked << UserList1->topLevelItem(i)->data(0, kUserDataRole).toString();
    return ticked;
}

void TUserList2::DelUserBtnClick()
{
    const QStringList ticked = tickedUsers();
    const std::optional<TUserData> selected = selectedUser();
    // Nothing happens when no entry is ticked and none is selected; otherwise both are passed on,
    // with an empty selected name when nothing is selected.
    if (ticked.isEmpty() && !selected)
        return;
    bool dropped = false;
    {
        WaitCursor wait;
        dropped = DeleteUsers(site(), ticked, selected ? selected->uUserName : QString());
    }
    // The list is refilled only when DeleteUsers reports that an account was dropped.
    if (dropped)
        GetUsersList();
    // With no entries left, the roles grid is hidden so no roles of a deleted account remain
    // visible.
    if (UserList1->topLevelItemCount() == 0)
        vornGrid1->hide();
    // The top entry is selected again, which also refreshes the details.
    selectEntry();
}

void TUserList2::ResetPassword1Click()
{
    const QStringList ticked = tickedUsers();
    const std::optional<TUserData> selected = selectedUser();
    if (ticked.isEmpty() && !selected)
        return;
    bool reset = false;
    {
        WaitCursor wait;
        reset = ResetPasswords(site(), ticked, selected ? selected->uUserName : QString());
    }
    // The list is refilled only when ResetPasswords reports success, and an emptied list hides the
    // roles grid as in deletion.
    if (reset) {
        GetUsersList();
        if (UserList1->topLevelItemCount() == 0)
            vornGrid1->hide();
    }
}

void TUserList2::PermissionsRefreshBtnClick()
{
    GetUsersList();
    selectEntry();
}

std::function<void(TUserList2&, bool, const QString&)>& userReportPrinter()
{
    // A function-local static gives one printer for the whole run, which stays empty until the
    // program assigns it.
    static std::function<void(TUserList2&, bool, const QString&)> printer;
    return printer;
}

void TUserList2::PrintUserReport(bool Filtered, const QString& Role)
{
    // With no installed printer both report commands do nothing.
    if (userReportPrinter())
        userReportPrinter()(*this, Filtered, Role);
}

void TUserList2::BitBtn1Click()
{
    PrintUserReport(false, QStringLiteral("All"));
}

void TUserList2::ReportthisRole1Click()
{
    const int row = vornGrid1->currentRow();
    // The report is skipped when no row is current or the row has no role item.
    if (row < 0 || !vornGrid1->item(row, 0))
        return;
    PrintUserReport(true, vornGrid1->item(row, 0)->text());
}

void TUserList2::afterRoleCommand(bool toFirstRow)
{
    // The roles are reread after any change; without toFirstRow, showRoles keeps the current row,
    // clamped to the new row count.
    if (const std::optional<TUserData> user = selectedUser())
        showRoles(user->uUserName);
    // The all-roles commands move to the first row, so the grid no longer points at a role chosen
    // before the change.
    if (toFirstRow && vornGrid1->rowCount() > 0)
        vornGrid1->setCurrentCell(0, 0);
    vornGrid1->setFocus();
}

void TUserList2::roleCommandForSelectedUser(const std::function<void(const QString&)>& command, bool toFirstRow)
{
    const std::optional<TUserData> user = selectedUser();
    if (!user)
        return;
    command(user->uUserName);
    afterRoleCommand(toFirstRow);
}

void TUserList2::GrantthisRole1Click()
{
    if (currentRole().isEmpty())
        return;
    roleCommandForSelectedUser([this](const QString& user) { GrantThisRole(site(), currentRole(), user); }, false);
}

void TUserList2::RevokethisRole1Click()
{
    if (currentRole().isEmpty())
        return;
    roleCommandForSelectedUser([this](const QString& user) { RevokeThisRole(site(), currentRole(), user); }, false);
}

void TUserList2::GrantAllRoles1Click()
{
    roleCommandForSelectedUser([this](const QString& user) { GrantAllRoles(site(), roleNames(), user); }, true);
}

void TUserList2::RevokeAllRoles1Click()
{
    roleCommandForSelectedUser([this](const QString& user) { RevokeAllRoles(site(), roleNames(), user); }, true);
}

void TUserList2::PurgeunusedRoles1Click()
{
    // Purging is skipped while the roles grid is hidden, that is, when no database is open, as the
    // menu's enabling also ensures.
    if (!!vornGrid1->isHidden())
        return;
    PurgeUnusedRoles(site());
    afterRoleCommand(false);
}

// ---- life cycle ----------------------------------------------------------------------------------

void TUserList2::showEvent(QShowEvent* event)
try {
    // The saved size and position are restored each time the window is shown, not only the first
    // time.
    LoadFormPlacement(*this);
    QWidget::showEvent(event);
} catch (...) {
    ui::handlerFailed(this, event);
}

void TUserList2::closeEvent(QCloseEvent* event)
try {
    SaveFormPlacement(*this);
    // Pending work is committed before the connection closes, so changes made through the window's
    // transaction are kept.
    if (IB_Transaction1.active())
        IB_Transaction1.commit();
    if (IB_Connection1.connected())
        IB_Connection1.disconnect();
    // Ignoring the close and hiding instead keeps the object alive for the next Open, which
    // reconnects.
    event->ignore();
    hide();
} catch (...) {
    ui::handlerFailed(this, event);
}

}  // namespace quarvo::core
