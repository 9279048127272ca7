/*
 * Tests the login dialog alone and through the application handler. The dialog is filled from a
 * LoginRequest and sets focus, upper-cases the user name, warns while caps lock is on and writes
 * its fields back in a fixed order. OK and Cancel are then checked through handler.login and
 * through a real connection that prompts for its login. Modal runs are driven by whenShown, which
 * queues its action before the modal call so that it runs inside the dialog's own event loop.
 */
#include "core/dbhandler/ApplicationHandler.h"
#include "core/dbhandler/TdlgLogin.h"

#include "support/TestDatabase.h"
#include "platform/data/Connection.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::dbhandler;

namespace {

// A full request with three roles and DESKTOPUSER chosen. Only the user name varies, which is what
// decides the focus.
data::LoginRequest request(const QString& user)
{
    data::LoginRequest r;
    r.caption = QStringLiteral("Quarvo Login");
    r.database = QStringLiteral("srv:/db/quarvo.fdb");
    r.userName = user;
    r.password = QStringLiteral("secret");
    r.role = QStringLiteral("DESKTOPUSER");
    r.roles = {QStringLiteral("DBADMIN"), QStringLiteral("DESKTOPUSER"), QStringLiteral("ENQUIRER")};
    return r;
}

// Runs `act` on the login dialog once it is shown modally.
void whenShown(std::function<void(TdlgLogin&)> act)
{
    // A zero-delay timer queued before the modal call fires once that call's event loop starts,
    // when the login dialog is the active modal widget. The ASSERT leaves only this lambda, not
    // the test.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<TdlgLogin*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

}  // namespace

TEST(LoginDialog, FocusDependsOnTheUserName)
{
    struct Case { QString user; const char* focused; };
    // A known user name sends the focus to the password. An empty name sends it to the user name
    // box.
    const Case cases[] = {{QStringLiteral("JSMITH"), "password"}, {QString(), "user"}};
    for (const Case& c : cases) {
        TdlgLogin dialog;
        dialog.loadFrom(request(c.user));
        dialog.show();
        QWidget* expected = QByteArray(c.focused) == "user" ? static_cast<QWidget*>(dialog.edUserName)
                                                           : static_cast<QWidget*>(dialog.edPassword);
        EXPECT_EQ(dialog.focusWidget(), expected) << c.focused;
    }
}

TEST(LoginDialog, FilledFromTheConnection)
{
    TdlgLogin dialog;
    // Before loadFrom, the title is built from the application name and Help is hidden. A nonzero
    // help context makes Help visible.
    EXPECT_EQ(dialog.windowTitle(), QApplication::applicationName() + QStringLiteral(" Login Dialog"));
    EXPECT_FALSE(dialog.HelpBtn->isVisibleTo(&dialog));
    data::LoginRequest r = request(QStringLiteral("JSMITH"));
    r.helpContext = 42;
    dialog.loadFrom(r);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quarvo Login"));
    EXPECT_EQ(dialog.edUserName->text(), QStringLiteral("JSMITH"));
    EXPECT_EQ(dialog.cbSQLRole->currentText(), QStringLiteral("DESKTOPUSER"));
    EXPECT_EQ(dialog.cbSQLRole->count(), 3);
    EXPECT_TRUE(dialog.HelpBtn->isVisibleTo(&dialog));
    // The database box is read-only by default and shown on grey. Making it editable restores the
    // application's base colour.
    EXPECT_TRUE(dialog.DatabaseReadOnly());
    EXPECT_EQ(dialog.edDatabase->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    dialog.setDatabaseReadOnly(false);
    EXPECT_FALSE(dialog.edDatabase->isReadOnly());
    EXPECT_EQ(dialog.edDatabase->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
}

TEST(LoginDialog, TypedUserNameTurnsUpperCase)
{
    TdlgLogin dialog;
    dialog.show();
    dialog.edUserName->setFocus();
    // Typed lower-case letters appear upper-case in the user name box.
    QTest::keyClicks(dialog.edUserName, QStringLiteral("jsmith"));
    EXPECT_EQ(dialog.edUserName->text(), QStringLiteral("JSMITH"));
}

TEST(LoginDialog, WriteBackOrder)
{
    TdlgLogin dialog;
    dialog.loadFrom(request(QStringLiteral("JSMITH")));
    dialog.edPassword->setText(QStringLiteral("typed"));
    // Five typed characters echo as five stars.
    EXPECT_EQ(dialog.edPassword->displayText(), QStringLiteral("*****"));  // one "*" per character
    QStringList taken;
    // writeBack calls the callback once per connection parameter, in the order path, user name,
    // password, role name. The last name is the one the connection reads back as "ROLE NAME".
    dialog.writeBack([&taken](const QString& name, const QString& value) { taken << name + '=' + value; });
    EXPECT_EQ(taken, (QStringList{QStringLiteral("PATH=srv:/db/quarvo.fdb"), QStringLiteral("USER NAME=JSMITH"),
                                  QStringLiteral("PASSWORD=typed"), QStringLiteral("ROLE NAME=DESKTOPUSER")}));
}

TEST(LoginDialog, CapsLockTogglesTheWarning)
{
    TdlgLogin dialog;
    dialog.loadFrom(request(QStringLiteral("JSMITH")));
    dialog.show();
    // The warning starts hidden whatever the real lock state is. Each CapsLock press then toggles
    // it, in either edit box, turning the password base red while on and white again when off.
    EXPECT_FALSE(dialog.Label1->isVisible());  // the lock state at opening is not read
    QTest::keyClick(dialog.edPassword, Qt::Key_CapsLock);
    EXPECT_TRUE(dialog.Label1->isVisible());
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("CAPS ON"));
    EXPECT_EQ(dialog.edPassword->palette().color(QPalette::Base), QColor(255, 0, 0));
    QTest::keyClick(dialog.edUserName, Qt::Key_CapsLock);
    EXPECT_FALSE(dialog.Label1->isVisible());
    EXPECT_EQ(dialog.edPassword->palette().color(QPalette::Base), QColor(255, 255, 255));
    // Keys other than CapsLock leave the warning as it is.
    QTest::keyClick(dialog.edPassword, Qt::Key_A);  // other keys leave it alone
    EXPECT_FALSE(dialog.Label1->isVisible());
}

TEST(LoginDialog, OkHandsTheBoxesToTheConnection)
{
    TIB_ApplicationHandler_VCL handler;
    data::LoginRequest r = request(QString());
    whenShown([](TdlgLogin& d) {
        d.edUserName->setText(QStringLiteral("PBLACK"));
        d.edPassword->setText(QStringLiteral("pw2"));
        d.cbSQLRole->setEditText(QStringLiteral("ENQUIRER"));
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    // OK copies the boxes into the request and login returns true. The database is not edited, so
    // it keeps its value.
    EXPECT_TRUE(handler.login(r));
    EXPECT_EQ(r.userName, QStringLiteral("PBLACK"));
    EXPECT_EQ(r.password, QStringLiteral("pw2"));
    EXPECT_EQ(r.role, QStringLiteral("ENQUIRER"));
    EXPECT_EQ(r.database, QStringLiteral("srv:/db/quarvo.fdb"));
}

TEST(LoginDialog, CancelAbortsTheLoginAndKeepsTheValues)
{
    TIB_ApplicationHandler_VCL handler;
    data::LoginRequest r = request(QStringLiteral("JSMITH"));
    whenShown([](TdlgLogin& d) {
        d.edPassword->setText(QStringLiteral("changed"));
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    // Cancel makes login return false and leaves the request as it came in, so the typed password
    // is dropped.
    EXPECT_FALSE(handler.login(r));
    EXPECT_EQ(r.password, QStringLiteral("secret"));
}

TEST(LoginDialog, ConnectionThroughTheHandler)
{
    test::TempDatabase db;
    TIB_ApplicationHandler_VCL handler;
    data::UiHandler* previous = data::setUiHandler(&handler);

    // Cancel: the connection is marked login-aborted and does not connect.
    auto con = db.connect();
    // The test disconnects first and sets loginPrompt, so the next connect has to go through the
    // handler's login dialog.
    con->disconnect();
    con->loginPrompt = true;
    con->loginCaption = QStringLiteral("Quarvo Login");
    QString caption;
    whenShown([&caption](TdlgLogin& d) {
        caption = d.windowTitle();
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    // Cancelling the prompt makes connect throw and marks the connection login-aborted, so it
    // stays unconnected.
    EXPECT_ANY_THROW(con->connect());
    EXPECT_TRUE(con->loginAborted);
    EXPECT_FALSE(con->connected());
    EXPECT_EQ(caption, QStringLiteral("Quarvo Login"));

    // OK: the role chosen in the dialog reaches the connection.
    auto second = db.connect();
    second->disconnect();
    second->loginPrompt = true;
    whenShown([](TdlgLogin& d) {
        d.edUserName->setText(QStringLiteral("SYSDBA"));
        d.cbSQLRole->setEditText(QStringLiteral("DBADMIN"));
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    // After OK the connection opens with the role chosen in the dialog, which shows up in its
    // "ROLE NAME" parameter.
    second->connect();
    EXPECT_TRUE(second->connected());
    EXPECT_FALSE(second->loginAborted);
    EXPECT_EQ(second->param(QStringLiteral("ROLE NAME")), QStringLiteral("DBADMIN"));
    data::setUiHandler(previous);
}
