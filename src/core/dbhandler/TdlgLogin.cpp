/*
 * Provides the login dialog and ShowLoginForm, which fills the dialog from a LoginRequest, runs it
 * modally and writes the fields back only on OK. doWhileLoginWaits parks one piece of work in a
 * static slot. The next ShowLoginForm takes that work and runs it from the event loop after the
 * dialog's first paint, so it runs at most once. The dialog filters its children's key presses to
 * toggle a Caps Lock warning, and forces the user name and role to upper case as they are typed.
 */
#include "core/dbhandler/TdlgLogin.h"

#include "platform/data/Connection.h"
#include "platform/data/UiHandler.h"
#include "platform/ui/Application.h"
#include "platform/ui/StarEcho.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace quarvo::dbhandler {

namespace {

std::function<void()>& workWhileLoginWaits()
{
    // A function-local static gives one slot for the whole process, empty until doWhileLoginWaits
    // fills it.
    static std::function<void()> work;
    return work;
}

// Runs its work once, after the first paint of the widget it watches, from the event loop; it
// goes with the widget, and its work with it when not yet done.
class AfterFirstPaint : public QObject {
public:
    // Parented to the widget, so Qt deletes this filter, and any work not yet run, together with
    // the widget.
    AfterFirstPaint(QWidget* widget, std::function<void()> work) : QObject(widget), work_(std::move(work))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    try {
        if (event->type() == QEvent::Paint) {
            // Removed at once so that later paints do not schedule the work again.
            watched->removeEventFilter(this);
            // A zero timer defers the work until after the paint event. exchange empties work_
            // before the call, and the timer's context object drops the call if this object is
            // gone.
            QTimer::singleShot(0, this, ui::guarded([this] { std::exchange(work_, nullptr)(); }));
        }
        // Events are never consumed here; the paint goes on to the widget.
        return false;
    } catch (...) {
        ui::handlerFailed(watched, event);
        return true;
    }

private:
    std::function<void()> work_;
};

// Keeps a line edit's text in upper case as the user types.
void forceUpperCase(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, ui::guarded([edit](const QString& text) {
        // The text is rewritten only when needed, because setText moves the cursor to the end; the
        // saved position puts it back. setText does not emit textEdited, so this slot is not
        // re-entered.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(pos);
        }
    }));
}

void setBase(QWidget* widget, const QColor& color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, color);
    widget->setPalette(p);
}

}  // namespace

QString applicationTitle()
{
    const QString title = ui::applicationTitle();
    // An empty program title falls back to the Qt application name.
    return title.isEmpty() ? QApplication::applicationName() : title;
}

TdlgLogin::TdlgLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgLogin"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);

    edPassword = new QLineEdit(this);
    ui::setStarEcho(*edPassword);
    cbSQLRole = new QComboBox(this);
    cbSQLRole->setEditable(true);
    // NoInsert means a typed role is used as text but is never added to the list.
    cbSQLRole->setInsertPolicy(QComboBox::NoInsert);
    forceUpperCase(cbSQLRole->lineEdit());
    OKBtn = new QPushButton(this);
    CancelBtn = new QPushButton(this);
    HelpBtn = new QPushButton(this);
    // Help starts hidden; loadFrom shows it only for a nonzero help context.
    HelpBtn->setVisible(false);
    edDatabase = new QLineEdit(this);
    edDatabase->setVisible(false);
    edUserName = new QLineEdit(this);
    forceUpperCase(edUserName);
    // The name goes to the server with its two-character prefix: 31 characters in all.
    edUserName->setMaxLength(data::kMaxUserNameLength - 2);
    lbUser = new QLabel(this);
    lbPassword = new QLabel(this);
    lbSQLRole = new QLabel(QStringLiteral("SQL Role"), this);
    lbDatabase = new QLabel(this);
    lbDatabase->setVisible(false);
    Label1 = new QLabel(QStringLiteral("CAPS ON"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);
    Label1->setVisible(false);

    auto* grid = new QGridLayout;
    grid->addWidget(lbDatabase, 0, 0);
    grid->addWidget(edDatabase, 0, 1);
    grid->addWidget(lbUser, 1, 0);
    grid->addWidget(edUserName, 1, 1);
    grid->addWidget(lbPassword, 2, 0);
    grid->addWidget(edPassword, 2, 1);
    grid->addWidget(Label1, 2, 2);
    grid->addWidget(lbSQLRole, 3, 0);
    grid->addWidget(cbSQLRole, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, which matches the fixed-size window
    // hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The password box comes first, so it holds the focus when a user name is filled in.
    setTabOrder(edPassword, cbSQLRole);
    setTabOrder(cbSQLRole, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, HelpBtn);
    setTabOrder(HelpBtn, edDatabase);
    setTabOrder(edDatabase, edUserName);

    // Every child created above gets this dialog as its event filter, so Caps Lock is caught
    // whichever control has focus. Children added later are not watched.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // Texts and button wiring come last, once every widget exists.
    FormCreate();
}

void TdlgLogin::FormCreate()
{
    lbDatabase->setText(QStringLiteral("Database"));
    lbUser->setText(QStringLiteral("User"));
    lbPassword->setText(QStringLiteral("Password"));
    OKBtn->setText(QStringLiteral("OK"));
    CancelBtn->setText(QStringLiteral("Cancel"));
    HelpBtn->setText(QStringLiteral("&Help"));
    // The title is trimmed first, so " Sales " gives "Sales Login Dialog".
    setWindowTitle(applicationTitle().trimmed() + QLatin1Char(' ') + QStringLiteral("Login Dialog"));
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    CancelBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgLogin::setDatabaseReadOnly(bool on)
{
    databaseReadOnly_ = on;
    edDatabase->setReadOnly(on);
    // Read-only shows a silver background. Switching back takes the application's base colour, not
    // the widget's earlier one.
    setBase(edDatabase, on ? QColor(0xC0, 0xC0, 0xC0) : QApplication::palette().color(QPalette::Base));
}

void TdlgLogin::loadFrom(const data::LoginRequest& request)
{
    // An empty request caption keeps the title set in FormCreate.
    if (!request.caption.isEmpty())
        setWindowTitle(request.caption);
    setDatabaseReadOnly(request.databaseReadOnly);
    edDatabase->setText(request.database);
    edUserName->setText(request.userName);
    cbSQLRole->clear();
    cbSQLRole->addItems(request.roles);
    // The edit text is set after addItems, so the request's role shows even when it is not in the
    // list.
    cbSQLRole->setEditText(request.role);
    edPassword->setText(request.password);
    helpContext_ = request.helpContext;
    if (helpContext_ != 0) {
        // The help context number is kept as the button's What's This text.
        HelpBtn->setWhatsThis(QString::number(helpContext_));
        HelpBtn->setVisible(true);
    }
}

void TdlgLogin::writeBack(const std::function<void(const QString&, const QString&)>& take) const
{
    // Each field goes out under a fixed key; ShowLoginForm's callback maps the keys back onto the
    // request.
    take(QStringLiteral("PATH"), edDatabase->text());
    take(QStringLiteral("USER NAME"), edUserName->text());
    take(QStringLiteral("PASSWORD"), edPassword->text());
    take(QStringLiteral("ROLE NAME"), cbSQLRole->currentText());
}

void TdlgLogin::FormShow()
{
    raise();
    activateWindow();
    // An empty user name takes the focus so typing starts there; otherwise the password box does.
    if (edUserName->text().isEmpty())
        edUserName->setFocus(Qt::OtherFocusReason);
    else
        edPassword->setFocus(Qt::OtherFocusReason);
}

void TdlgLogin::FormKeyDown(int key)
{
    if (key != Qt::Key_CapsLock)
        return;
    // isVisibleTo reads the label's own flag relative to the dialog, so the toggle works before
    // the dialog is on screen. The warning starts hidden and flips on each press without reading
    // the keyboard's lock state.
    if (Label1->isVisibleTo(this)) {
        Label1->setVisible(false);
        // White restores the password box; red marks it while the warning shows.
        setBase(edPassword, QColor(0xFF, 0xFF, 0xFF));
    } else {
        Label1->setVisible(true);
        setBase(edPassword, QColor(0xFF, 0x00, 0x00));
    }
}

void TdlgLogin::showEvent(QShowEvent* event)
try {
    QDialog::showEvent(event);
    FormShow();
} catch (...) {
    // Any exception goes to handlerFailed instead of escaping the Qt event handler.
    ui::handlerFailed(this, event);
}

bool TdlgLogin::eventFilter(QObject* watched, QEvent* event)
try {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        FormKeyDown(key);
        // Caps Lock means nothing to the controls; taking it here keeps it from reaching the
        // form a second time when a control passes it on.
        if (key == Qt::Key_CapsLock)
            return true;
    }
    return QDialog::eventFilter(watched, event);
} catch (...) {
    ui::handlerFailed(watched, event);
    // After a failure the event is consumed rather than passed on.
    return true;
}

void TdlgLogin::keyPressEvent(QKeyEvent* event)
try {
    // Keys that reach the form itself (no child had the focus).
    FormKeyDown(event->key());
    QDialog::keyPressEvent(event);
} catch (...) {
    ui::handlerFailed(this, event);
}

bool ShowLoginForm(data::LoginRequest& request, QWidget* parent)
{
    // The dialog lives on the stack for this call only; exec blocks until it is accepted or
    // rejected.
    TdlgLogin dialog(parent);
    dialog.loadFrom(request);
    // exchange empties the slot, so parked work goes with this login alone; a later login runs
    // nothing unless work is parked again.
    if (std::function<void()> work = std::exchange(workWhileLoginWaits(), nullptr))
        new AfterFirstPaint(&dialog, std::move(work));
    // Cancel, Escape or closing the window leaves the request untouched and returns false.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Any key other than the first three lands on the role; writeBack sends only the four keys it
    // defines.
    dialog.writeBack([&request](const QString& name, const QString& value) {
        if (name == QLatin1String("PATH"))
            request.database = value;
        else if (name == QLatin1String("USER NAME"))
            request.userName = value;
        else if (name == QLatin1String("PASSWORD"))
            request.password = value;
        else
            request.role = value;
    });
    return true;
}

void doWhileLoginWaits(std::function<void()> work)
{
    // This replaces any work still waiting, and an empty function clears the slot.
    workWhileLoginWaits() = std::move(work);
}

}  // namespace quarvo::dbhandler
