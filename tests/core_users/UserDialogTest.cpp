/*
 * Tests TIB_UserDialog with its ShowForm hook replaced by lambdas that fill the password,
 * confirmation and e-mail boxes and return a modal result. Execute's answer, its error boxes
 * recorded by ScriptedAsker, and the PswCheckFlag and emailFlag it leaves are checked against
 * scripted showings. Other tests check the name setters and getters, the password confirmation
 * check, the user-name box, and the real modal form closed by its buttons. EmailAlertsActive is a
 * process global, so the fixture resets process values around every test.
 */
#include "core/globals/ProcessValues.h"
#include "core/users/TIBUserForm.h"
#include "core/users/TIB_UserDialog.h"
#include "core/users/UserEntries.h"
#include "platform/ui/Asker.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::core;

namespace {

// What the user types into the form before closing it with a result.
struct Entry {
    QString password;
    QString confirmation;
    QString email;
    int result;
};

class UserDialogTest : public ::testing::Test {
protected:
    void SetUp() override { resetProcessValues(); }
    void TearDown() override { resetProcessValues(); }
};

TEST_F(UserDialogTest, ExecuteRefusesInvalidEntriesAndShowsTheFormAgainOrEnds)
{
    const QString spaces = QString::fromLatin1(PasswordSpacesText);
    const QString confirmation = QString::fromLatin1(PasswordConfirmationText);
    const QString email = QString::fromLatin1(InvalidEmailText);
    // entries scripts each showing in order, and boxes lists the expected error texts.
    struct Case {
        const char* name;
        bool alertsActive;
        QList<Entry> entries;  // one per showing of the form
        bool result;
        QStringList boxes;     // error texts shown, in order
    } cases[] = {
        {"empty password and confirmation agree", false, {{"", "", "", ui::mrOk}}, true, {}},
        {"cancel is never checked", true, {{"a b", "x", "", ui::mrCancel}}, false, {}},
        {"a blank in the password ends as cancelled", false, {{"pass word", "pass word", "", ui::mrOk}}, false, {spaces}},
        {"a blank wins over a differing confirmation", true, {{"a b", "c", "", ui::mrOk}}, false, {spaces}},
        {"a differing confirmation shows the form again", false,
         {{"secret12", "secret13", "", ui::mrOk}, {"secret12", "secret12", "", ui::mrOk}}, true, {confirmation}},
        {"confirmation case counts", false,
         {{"Secret", "secret", "", ui::mrOk}, {"Secret", "secret", "", ui::mrCancel}}, false, {confirmation}},
        {"without alerts any e-mail passes", false, {{"pw", "pw", "not an address", ui::mrOk}}, true, {}},
        {"with alerts an empty e-mail is refused", true,
         {{"pw", "pw", "", ui::mrOk}, {"pw", "pw", "jo@example.org", ui::mrOk}}, true, {email}},
        {"with alerts no dot after the at sign is refused", true,
         {{"", "", "jo@example", ui::mrOk}, {"", "", "jo@example", ui::mrCancel}}, false, {email}},
        {"with alerts an address between words passes", true, {{"", "", "mail: jo.b@mx.example.org now", ui::mrOk}},
         true, {}},
        {"confirmation is checked before the e-mail", true,
         {{"a", "b", "", ui::mrOk}, {"a", "a", "", ui::mrOk}, {"a", "a", "a@b.c", ui::mrOk}}, true,
         {confirmation, email}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmailAlertsActive = c.alertsActive;
        ui::ScriptedAsker asker;
        TIB_UserDialog dialog;
        qsizetype shown = 0;
        dialog.ShowForm = [&](TIBUserForm& form) {
            const Entry& e = c.entries.at(shown++);
            form.Edit2->setText(e.password);
            form.Edit3->setText(e.confirmation);
            form.Edit6->setText(e.email);
            return e.result;
        };
        EXPECT_EQ(dialog.Execute(), c.result);
        EXPECT_EQ(shown, c.entries.size());
        QStringList texts;
        for (const ui::Box& box : asker.shown()) {
            // Every error is an Error box with only an Ok button.
            EXPECT_EQ(box.type, ui::BoxType::Error);
            EXPECT_EQ(box.buttons, QList<ui::StdButton>{ui::StdButton::Ok});
            texts << box.text;
        }
        EXPECT_EQ(texts, c.boxes);
    }
}

TEST_F(UserDialogTest, FlagsFollowTheLastShowing)
{
    struct Case {
        Entry entry;
        bool alertsActive;
        bool pswCheck;
        bool email;
    } cases[] = {
        {{"ab", "ab", "", ui::mrCancel}, false, true, true},
        {{"a b", "a b", "", ui::mrCancel}, false, false, true},
        {{"ab", "ac", "x@y.z", ui::mrCancel}, true, false, true},
        {{"ab", "ab", "x@y", ui::mrCancel}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.password.toStdString() + "/" + c.entry.email.toStdString());
        EmailAlertsActive = c.alertsActive;
        ui::ScriptedAsker asker;
        TIB_UserDialog dialog;
        dialog.ShowForm = [&](TIBUserForm& form) {
            form.Edit2->setText(c.entry.password);
            form.Edit3->setText(c.entry.confirmation);
            form.Edit6->setText(c.entry.email);
            return c.entry.result;
        };
        dialog.Execute();
        EXPECT_EQ(dialog.PswCheckFlag, c.pswCheck);
        EXPECT_EQ(dialog.emailFlag, c.email);
    }
}

TEST_F(UserDialogTest, NameBoxesLoseOnlyLeadingBlanksAndGiveABlankWhenEmpty)
{
    struct Case {
        QString box;
        QString read;
    } cases[] = {
        {"", " "}, {"   ", " "}, {"  Ann", "Ann"}, {"Ann  ", "Ann  "}, {"\tAnn", "\tAnn"}, {" Mary Ann", "Mary Ann"},
    };
    TIB_UserDialog dialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        dialog.setFirstName(c.box);
        dialog.setLastName(c.box);
        dialog.setEmail(c.box);
        EXPECT_EQ(dialog.FirstName(), c.read);
        EXPECT_EQ(dialog.LastName(), c.read);
        EXPECT_EQ(dialog.Email(), c.read);
    }
}

TEST_F(UserDialogTest, PasswordFillsBothBoxesAndReadingChecksTheConfirmation)
{
    TIB_UserDialog dialog;
    // setPassword fills the confirmation box Edit3 too.
    dialog.setPassword(QStringLiteral("mavoke"));
    EXPECT_EQ(dialog.fDlg->Edit3->text(), QStringLiteral("mavoke"));
    dialog.fDlg->Edit3->setText(QStringLiteral("other"));
    // Password() returns the value set earlier while Edit3 differs, and sets PswCheckFlag from
    // comparing with Edit3.
    EXPECT_EQ(dialog.Password(), QStringLiteral("mavoke"));
    EXPECT_FALSE(dialog.PswCheckFlag);
    dialog.fDlg->Edit3->setText(QStringLiteral("mavoke"));
    dialog.Password();
    EXPECT_TRUE(dialog.PswCheckFlag);
}

TEST_F(UserDialogTest, TypedUserNameIsKeptInUpperCaseAndTheBoxCanBeLocked)
{
    TIB_UserDialog dialog;
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Add User"));
    // Lower-case typing comes back upper case from UserName().
    QTest::keyClicks(dialog.fDlg->Edit1, QStringLiteral("enq7x"));
    EXPECT_EQ(dialog.UserName(), QStringLiteral("ENQ7X"));
    // 29 typed characters and the two of the prefix: the most the server takes.
    EXPECT_EQ(dialog.fDlg->Edit1->maxLength(), 29);

    // true locks the box (read-only, disabled, grey disabled text), and false undoes all three.
    dialog.SetUNameEdit(true);
    EXPECT_TRUE(dialog.fDlg->Edit1->isReadOnly());
    EXPECT_FALSE(dialog.fDlg->Edit1->isEnabled());
    EXPECT_EQ(dialog.fDlg->Edit1->palette().color(QPalette::Disabled, QPalette::Text), QColor(128, 128, 128));
    dialog.SetUNameEdit(false);
    EXPECT_FALSE(dialog.fDlg->Edit1->isReadOnly());
    EXPECT_TRUE(dialog.fDlg->Edit1->isEnabled());
    EXPECT_EQ(dialog.fDlg->Edit1->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
}

TEST_F(UserDialogTest, TheRealFormClosesWithOkAndCancel)
{
    struct Case {
        const char* button;
        bool result;
    } cases[] = {{"OKBtn", true}, {"CancelBtn", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TIB_UserDialog dialog;
        dialog.setUserName(QStringLiteral("ENQ"));
        // A zero-delay timer runs once Execute's modal loop is running, so it can check the active
        // modal form, type into both password boxes and click the named button.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_EQ(modal, dialog.fDlg) << "the form is not showing";
            EXPECT_EQ(dialog.fDlg->focusWidget(), dialog.fDlg->Edit1);
            QTest::keyClicks(dialog.fDlg->Edit2, QStringLiteral("pw"));
            QTest::keyClicks(dialog.fDlg->Edit3, QStringLiteral("pw"));
            dialog.fDlg->findChild<QPushButton*>(QLatin1String(c.button))->click();
        });
        EXPECT_EQ(dialog.Execute(), c.result);
        // The typed password can be read after the form closes, whichever button was used.
        EXPECT_EQ(dialog.Password(), QStringLiteral("pw"));
    }
}

}  // namespace
