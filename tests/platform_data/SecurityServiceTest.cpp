#include "ScratchDatabase.h"

#include "platform/data/DbError.h"
#include "platform/data/SecurityService.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <utility>

using namespace quarvo;
using namespace quarvo::data;

namespace {

TEST(SecurityServiceTest, AccountsRoundTripAndHostileTextStaysData)
{
    QUARVO_REQUIRE_SERVER();
    test::ScratchDatabase db(true);
    auto con = db.open();
    SecurityService service(*con);
    UserAccount a;
    a.userName = QStringLiteral("01QTEST'\"X");
    a.password = QStringLiteral("p'w\"d; --");
    a.firstName = QStringLiteral("a'; DROP USER SYSDBA; --");
    a.middleName = QStringLiteral("mail@example.org");
    a.lastName = QStringLiteral("O'Neill");
    a.groupId = 7;
    try {
        service.remove(a.userName);
    } catch (const DbError&) {
    }
    service.add(a);
    UserAccount read;
    ASSERT_TRUE(service.find(a.userName, read));
    EXPECT_EQ(read.firstName, a.firstName);
    EXPECT_EQ(read.middleName, a.middleName);
    EXPECT_EQ(read.lastName, a.lastName);
    EXPECT_EQ(read.groupId, 7);
    UserAccount sysdba;
    EXPECT_TRUE(service.find(QStringLiteral("SYSDBA"), sysdba));

    // The password was stored exactly: the account can log in with it.
    auto login = db.connect();
    login->setParam(QStringLiteral("USER NAME"), a.userName);
    login->setParam(QStringLiteral("PASSWORD"), a.password);
    EXPECT_NO_THROW(login->connect());
    login->disconnect();

    a.password.clear();  // details only
    a.lastName = QStringLiteral("Smith");
    service.modify(a);
    ASSERT_TRUE(service.find(a.userName, read));
    EXPECT_EQ(read.lastName, QStringLiteral("Smith"));
    bool listed = false;
    for (const UserAccount& u : service.list())
        listed = listed || u.userName == a.userName;
    EXPECT_TRUE(listed);

    service.remove(a.userName);
    EXPECT_FALSE(service.find(a.userName, read));
}

}  // namespace

namespace {

// Whether this process holds the server's accounts file open.
bool accountsFileHeld()
{
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
        if (fd.symLinkTarget().endsWith(QLatin1String("/security3.fdb")))
            return true;
    return false;
}

// On a database file opened by the embedded engine the accounts are not touched: every call is
// refused with a message, and the server's accounts file is not opened in this process (where
// the engine would keep it from the server, which then refuses every login).
TEST(SecurityServiceTest, TheEmbeddedEngineNeverOpensTheServersAccounts)
{
    test::ScratchDatabase db;
    auto con = db.open();
    SecurityService service(*con);
    UserAccount a;
    a.userName = QStringLiteral("01LOCAL");
    a.password = QStringLiteral("secret12");
    UserAccount read;
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"list", [&] { service.list(); }},
        {"find", [&] { service.find(QStringLiteral("SYSDBA"), read); }},
        {"add", [&] { service.add(a); }},
        {"modify", [&] { service.modify(a); }},
        {"remove", [&] { service.remove(a.userName); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        try {
            call();
            ADD_FAILURE() << "not refused";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isRefusal()) << e.message().toStdString();
        }
        EXPECT_FALSE(accountsFileHeld());
    }
}

}  // namespace
