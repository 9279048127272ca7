#include "ScratchDatabase.h"

#include "platform/data/DbError.h"
#include "platform/data/SecurityService.h"
#include "platform/data/Statement.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::data;

namespace {

// Accounts with letters outside ASCII, made and changed through the program's own statements,
// log in through the program's own connection with what was typed.
TEST(LoginNamesTest, AccentedNamesAndPasswordsLogInAsTheyWereSet)
{
    QUARVO_REQUIRE_SERVER();
    test::ScratchDatabase db(true);
    auto admin = db.open();
    SecurityService service(*admin);
    struct Case {
        QString user, password, changedPassword;
    } cases[] = {
        {QStringLiteral("01Q16PLAIN"), QStringLiteral("p\u00e4ssw\u00f6rd"), QStringLiteral("Gr\u00fcn12345")},
        {QStringLiteral("01Q16JOS\u00c9"), QStringLiteral("ascii123"), QStringLiteral("n\u00c9w-P\u00e4ss'12")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        try {
            service.remove(c.user);
        } catch (const DbError&) {
        }
        UserAccount account;
        account.userName = c.user;
        account.password = c.password;
        service.add(account);
        for (const QString& password : {c.password, c.changedPassword}) {
            if (password != c.password) {
                account.password = password;
                service.modify(account);
            }
            auto login = db.connect();
            login->setParam(QStringLiteral("USER NAME"), c.user);
            login->setParam(QStringLiteral("PASSWORD"), password);
            ASSERT_NO_THROW(login->connect()) << password.toStdString();
            Transaction t(*login);
            EXPECT_EQ(selectValue(t, QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString().trimmed(), c.user);
            t.commit();
            login->disconnect();
        }
        service.remove(c.user);
    }
}

// A user name longer than the server takes is refused before anything is sent; the longest
// one it takes still goes through (here the embedded engine, which trusts the name).
TEST(LoginNamesTest, NamesLongerThanTheServerTakesAreNeverSent)
{
    test::ScratchDatabase db;
    struct Case {
        int length;
        bool refused;
    } cases[] = {{31, false}, {32, true}, {40, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        auto con = db.connect();
        con->setParam(QStringLiteral("USER NAME"), QStringLiteral("01") + QString(c.length - 2, QLatin1Char('N')));
        try {
            con->connect();
            EXPECT_FALSE(c.refused);
            con->disconnect();
        } catch (const DbError& e) {
            EXPECT_TRUE(c.refused) << e.message().toStdString();
            EXPECT_TRUE(e.isRefusal()) << e.message().toStdString();
            EXPECT_TRUE(e.text().contains(QLatin1String("longer than 31"))) << e.message().toStdString();
            EXPECT_FALSE(con->connected());
        }
    }
}

}  // namespace
