/*
 * Builds the account form as a fixed-size dialog: a required section with the user name and the
 * two masked password boxes, an additional section with names and e-mail address, a group spin box
 * and OK/Cancel buttons. Its widgets are public so the user dialog can fill and read them
 * directly; the form itself checks no entries. The user-name box turns text to upper case as it is
 * typed. Each time the form is shown, the focus goes to the user-name box or, when that box is
 * disabled, to the password box.
 */
#include "core/users/TIBUserForm.h"

#include "platform/data/Connection.h"
#include "platform/ui/StarEcho.h"
#include "platform/ui/GuardedSlot.h"
#include "platform/ui/HandlerFailure.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quarvo::core {

namespace {

// Every text box gets the same 32-character cap; a box that needs another limit sets it
// afterwards, as the user-name box does. masked turns on star echo for the password boxes.
QLineEdit* makeEdit(QWidget* parent, const char* name, bool masked = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(32);
    if (masked)
        ui::setStarEcho(*edit);
    return edit;
}

// Shows and keeps the typed text in upper case, leaving the cursor where it was.
void keepUpperCase(QLineEdit* edit)
{
    // setText below fires textChanged again, but the text is then already upper case, so the early
    // return ends that second call instead of looping.
    QObject::connect(edit, &QLineEdit::textChanged, edit, ui::guarded([edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end, so it is put back. Typing x after the B of "ABC"
        // gives "ABxC" with the cursor at 3; the rewrite gives "ABXC" with the cursor still at 3
        // rather than 4.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    }));
}

}  // namespace

TIBUserForm::TIBUserForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IBUserForm"));
    setWindowTitle(QStringLiteral("Add User"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint);

    GroupBox1 = new QGroupBox(QStringLiteral("Required Information"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Edit1 = makeEdit(GroupBox1, "Edit1");
    // The name goes to the server with its two-character prefix: 31 characters in all.
    Edit1->setMaxLength(data::kMaxUserNameLength - 2);
    keepUpperCase(Edit1);
    Edit2 = makeEdit(GroupBox1, "Edit2", true);
    Edit3 = makeEdit(GroupBox1, "Edit3", true);
    auto* required = new QFormLayout(GroupBox1);
    required->addRow(QStringLiteral("User name:"), Edit1);
    required->addRow(QStringLiteral("Password:"), Edit2);
    required->addRow(QStringLiteral("Confirm:"), Edit3);

    GroupBox2 = new QGroupBox(QStringLiteral("Additonal Information"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Edit4 = makeEdit(GroupBox2, "Edit4");
    Edit5 = makeEdit(GroupBox2, "Edit5");
    Edit6 = makeEdit(GroupBox2, "Edit6");
    auto* additional = new QFormLayout(GroupBox2);
    additional->addRow(QStringLiteral("First name:"), Edit4);
    additional->addRow(QStringLiteral("Last Name:"), Edit5);
    additional->addRow(QStringLiteral("Email:"), Edit6);

    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(0, 999);
    SpinEdit1->setValue(0);
    auto* group = new QFormLayout;
    group->addRow(QStringLiteral("Group ID:"), SpinEdit1);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // Default button, so Enter in any box accepts the form.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects as well
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addLayout(group);
    layout->addLayout(buttons);
    // Fixes the dialog's size to what the layout needs, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TIBUserForm::showEvent(QShowEvent* event)
try {
    // The base handler runs first and the focus is moved afterwards. The function try-block hands
    // any exception to ui::handlerFailed instead of letting it leave the event handler.
    QDialog::showEvent(event);
    // The user-name box takes the focus; when it is locked, the first box that can.
    if (Edit1->isEnabled())
        Edit1->setFocus();
    else
        Edit2->setFocus();
} catch (...) {
    ui::handlerFailed(this, event);
}

}  // namespace quarvo::core
