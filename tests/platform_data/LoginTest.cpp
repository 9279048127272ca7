/*
 * Checks the connection's login prompt by putting a scripted UI handler in place for each case and
 * connecting with the prompt on, a user-name prefix and a list of roles. The handler answers each
 * prompt with the next password from its list and keeps a copy of every request it was shown. Each
 * case then checks how many prompts there were, whether the connection came up or was marked
 * aborted, and whether the failure callback ran.
 */
#include "ScratchDatabase.h"

#include "platform/data/DbError.h"
#include "platform/data/UiHandler.h"

#include <gtest/gtest.h>

using namespace quarvo;
using namespace quarvo::data;

namespace {

// Answers each login prompt with the next password of its script; an empty script cancels.
class ScriptedLogin : public UiHandler {
public:
    // Puts itself in place as the UI handler and keeps the one it replaced, so handlers have to be
    // destroyed in the reverse order of their creation.
    explicit ScriptedLogin(QStringList passwords) : passwords_(std::move(passwords)) { previous_ = setUiHandler(this); }
    ~ScriptedLogin() override { setUiHandler(previous_); }
    bool login(LoginRequest& r) override
    {
        // Copies the request before its user name and password are set below, so the test sees
        // what the connection offered.
        seen.append(r);
        // When the script runs out, the prompt is declined; in the cancelled case this happens on
        // the very first prompt.
        if (passwords_.isEmpty())
            return false;
        // Every answer logs in as SYSDBA, whatever name was shown, so a connection that comes up
        // holds SYSDBA as its parameter.
        r.userName = QStringLiteral("SYSDBA");
        r.password = passwords_.takeFirst();
        return true;
    }
    UpdateAction handleUpdateError(const UpdateConflict&, UpdateAction a) override { return a; }
    int promptUser(const QString&, int, bool) override { return kResultOk; }
    void showMessage(const QString&) override {}
    std::unique_ptr<FetchProgress> makeFetch(LiveQuery*) override { return nullptr; }
    std::unique_ptr<SessionTimer> makeTimer() override { return nullptr; }
    void processMessages() override {}
    QList<LoginRequest> seen;

private:
    QStringList passwords_;
    UiHandler* previous_ = nullptr;
};

TEST(LoginTest, PromptAttemptsCancelAndFailure)
{
    QUARVO_REQUIRE_SERVER();
    test::ScratchDatabase db(true);
    const QString good = test::ServerDatabase::sysdbaPassword();
    struct Case {
        const char* what;
        QStringList answers;
        int prompts;
        bool connects, aborted, failureEvent;
    };
    // With three wrong answers the fourth, good password is never asked for, because prompting
    // stops after three attempts and the failure event runs once.
    const Case cases[] = {
        {"second attempt right", {QStringLiteral("wrong"), good}, 2, true, false, false},
        {"three wrong", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), good}, 3, false, false, true},
        {"cancelled", {}, 1, false, true, false},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so each case gets a fresh script and the earlier handler is back
        // in place before the next case.
        ScriptedLogin handler(c.answers);
        auto con = db.connect();
        con->loginPrompt = true;
        con->userNamePrefix = QStringLiteral("01");
        con->roleList = QStringLiteral("DBADMIN;DESKTOPUSER;ENQUIRER;ACCOUNTS");
        con->setParam(QStringLiteral("USER NAME"), QStringLiteral("01JOE"));
        int failures = 0;
        con->onLoginFailure = [&] { ++failures; };
        QString error;
        try {
            con->connect();
        } catch (const DbError& e) {
            error = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(handler.seen.size(), c.prompts) << c.what;
        ASSERT_FALSE(handler.seen.isEmpty());
        EXPECT_EQ(handler.seen[0].userName, QStringLiteral("JOE")) << c.what;  // shown without the prefix
        // Four roles, one for each name in the semicolon-separated list.
        EXPECT_EQ(handler.seen[0].roles.size(), 4) << c.what;
        EXPECT_EQ(con->connected(), c.connects) << c.what;
        EXPECT_EQ(con->loginAborted, c.aborted) << c.what;
        EXPECT_EQ(failures, c.failureEvent ? 1 : 0) << c.what;
        if (c.aborted) {
            EXPECT_TRUE(error.contains(QLatin1String("Login failed"))) << error.toStdString();
        }
        if (c.failureEvent) {
            EXPECT_TRUE(error.contains(QLatin1String("ISC ERROR CODE:335544472"))) << error.toStdString();
        }
        if (c.connects) {
            EXPECT_EQ(con->param(QStringLiteral("USER NAME")), QStringLiteral("SYSDBA"));  // never prefixed
        }
    }
}

}  // namespace
