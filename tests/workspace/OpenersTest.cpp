#include "MainFixture.h"

#include <QAction>

namespace quarvo::workspace {
namespace {

class OpenersTest : public MainFixture {};

// "User List" is for SYSDBA only; any other login gets the shared dialog's refusal and no window.
TEST_F(OpenersTest, UserListRefusesEveryLoginButSysdba)
{
    connect(QStringLiteral("DBADMIN"), QStringLiteral("01ADMIN"));
    TMain& main = open();
    ui::ScriptedAsker asker;
    main.action(QStringLiteral("acUsersList"))->setEnabled(true);
    main.action(QStringLiteral("acUsersList"))->trigger();
    ASSERT_EQ(asker.shown().size(), 1);
    const ui::Box& box = asker.shown().first();
    EXPECT_EQ(box.caption, QStringLiteral("No Access"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Your login does not permit User Management.")));
    EXPECT_EQ(box.buttonCaptions, QStringList{QStringLiteral("Ok")});
    EXPECT_EQ(box.type, ui::BoxType::Information);
}

// "Edit Login" refuses a second password change in one run with its two lines.
TEST_F(OpenersTest, EditLoginAfterAPasswordChangeShowsTheRefusal)
{
    connect();
    TMain& main = open();
    core::bPasswordChanged = true;
    ui::ScriptedAsker asker;
    main.action(QStringLiteral("acChangePWord"))->trigger();
    ASSERT_EQ(asker.shown().size(), 1);
    EXPECT_EQ(asker.shown().first().caption, QStringLiteral("Password Changed"));
    EXPECT_TRUE(asker.shown().first().text.contains(
        QStringLiteral("You have already changed your password during this session.")));
}

}  // namespace
}  // namespace quarvo::workspace
