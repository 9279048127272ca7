/*
 * Wraps a TIBUserForm as a set of properties: setters write straight into the form's boxes, and
 * getters read them back, with the name and e-mail getters trimming leading blanks. Execute shows
 * the form in a loop, checks the entries with checkUserEntries and shows an error box for each
 * refusal. A mismatched confirmation or a bad address shows the form again with the entries kept,
 * while a blank in the password ends the loop. Two locking helpers change how the user-name and
 * password boxes can be reached.
 */
#include "core/users/TIB_UserDialog.h"

#include "core/globals/ProcessValues.h"
#include "core/users/TIBUserForm.h"
#include "core/users/UserEntries.h"
#include "platform/ui/Asker.h"

#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>

namespace quarvo::core {

// The form is parented to owner, not to this object. form_ watches it so the destructor can tell
// whether owner has already deleted it.
TIB_UserDialog::TIB_UserDialog(QWidget* owner) : QObject(owner), fDlg(new TIBUserForm(owner)), form_(fDlg)
{
}

TIB_UserDialog::~TIB_UserDialog()
{
    delete form_.data();  // null when the owner already took it down
}

QString TIB_UserDialog::Caption() const { return fDlg->windowTitle(); }
void TIB_UserDialog::setCaption(const QString& caption) { fDlg->setWindowTitle(caption); }

QString TIB_UserDialog::UserName() const { return fDlg->Edit1->text(); }
void TIB_UserDialog::setUserName(const QString& userName) { fDlg->Edit1->setText(userName); }

QString TIB_UserDialog::Password()
{
    // Unlike Execute, this check compares only the two boxes and ignores blanks.
    PswCheckFlag = fDlg->Edit2->text() == fDlg->Edit3->text();
    return fDlg->Edit2->text();
}

void TIB_UserDialog::setPassword(const QString& password)
{
    fDlg->Edit2->setText(password);
    fDlg->Edit3->setText(password);
}

QString TIB_UserDialog::FirstName() const { return nameFieldValue(fDlg->Edit4->text()); }
void TIB_UserDialog::setFirstName(const QString& firstName) { fDlg->Edit4->setText(firstName); }
QString TIB_UserDialog::Email() const { return nameFieldValue(fDlg->Edit6->text()); }
void TIB_UserDialog::setEmail(const QString& email) { fDlg->Edit6->setText(email); }
QString TIB_UserDialog::LastName() const { return nameFieldValue(fDlg->Edit5->text()); }
void TIB_UserDialog::setLastName(const QString& lastName) { fDlg->Edit5->setText(lastName); }
int TIB_UserDialog::Group() const { return fDlg->SpinEdit1->value(); }
void TIB_UserDialog::setGroup(int group) { fDlg->SpinEdit1->setValue(group); }

int TIB_UserDialog::showFormOnce()
{
    if (ShowForm)
        return ShowForm(*fDlg);
    // Anything but Accepted, including closing with Esc, counts as mrCancel.
    return fDlg->exec() == QDialog::Accepted ? ui::mrOk : ui::mrCancel;
}

bool TIB_UserDialog::Execute()
{
    for (;;) {
        const int r = showFormOnce();
        const QString password = fDlg->Edit2->text();
        const UserEntryRefusal refusal =
            checkUserEntries(password, fDlg->Edit3->text(), fDlg->Edit6->text(), EmailAlertsActive);
        // The flags are set from the entries before the result is looked at, so they are current
        // even when the form was cancelled.
        PswCheckFlag = password == fDlg->Edit3->text() && !password.contains(QLatin1Char(' '));
        emailFlag = !EmailAlertsActive || containsEmailAddress(fDlg->Edit6->text());
        if (r != ui::mrOk)
            return false;
        const auto refuse = [](const char* text) {
            ui::ask(ui::BoxType::Error, QStringLiteral("Error"), QString::fromLatin1(text), {ui::StdButton::Ok});
        };
        switch (refusal) {
        case UserEntryRefusal::None:
            return true;
        case UserEntryRefusal::PasswordHasSpace:
            refuse(PasswordSpacesText);
            return false;  // ends as cancelled
        case UserEntryRefusal::ConfirmationDiffers:
            refuse(PasswordConfirmationText);
            break;
        case UserEntryRefusal::InvalidEmail:
            refuse(InvalidEmailText);
            break;
        }
    }
}

void TIB_UserDialog::SetUNameEdit(bool UEdit)
{
    QLineEdit* edit = fDlg->Edit1;
    // true locks the box. The grey text is also set for the Disabled colour group, which is the
    // one shown once the box is disabled.
    edit->setReadOnly(UEdit);
    QPalette palette = edit->palette();
    const QColor colour = UEdit ? QColor(128, 128, 128) : QColor(Qt::black);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, colour);
    edit->setPalette(palette);
    edit->setEnabled(!UEdit);
}

void TIB_UserDialog::SetPWordEdit(bool PEdit)
{
    // ClickFocus keeps the boxes out of the Tab order but still lets a click put the cursor there.
    const Qt::FocusPolicy policy = PEdit ? Qt::StrongFocus : Qt::ClickFocus;
    fDlg->Edit2->setFocusPolicy(policy);
    fDlg->Edit3->setFocusPolicy(policy);
}

}  // namespace quarvo::core
