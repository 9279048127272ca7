// The mail command is started without waiting for it, and a failure is told from the event
// loop once it is over: why, in words for the user.
#include "platform/report/MailHandOff.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <optional>

using namespace quarvo::report;

namespace {

// Wraps a script in sh -c, so each case can choose its own stderr lines, exit code and delay
// before exiting.
Command shell(const QString& script)
{
    return {QStringLiteral("sh"), {QStringLiteral("-c"), script}};
}

}  // namespace

TEST(MailHandOff, AFailedMailCommandIsToldWithWhyAndTheWindowIsNotHeldMeanwhile)
{
    struct Case {
        const char* name;
        Command command;
        std::optional<QString> told;  // nothing: it succeeded
    } cases[] = {
        {"no mail program set up",
         shell("sleep 0.5; echo \"xdg-email: no method available for opening 'mailto:'\" >&2; exit 3"),
         QStringLiteral("no mail program is set up on this computer")},
        {"the mail program fails",
         shell("echo 'first line' >&2; echo 'mailer: cannot open display' >&2; exit 4"),
         QStringLiteral("the mail program could not be opened (mailer: cannot open display)")},
        {"a failure without words", shell("exit 1"), QStringLiteral("the mail program could not be opened")},
        {"no such command", {QStringLiteral("/nonexistent/xdg-email"), {}},
         QStringLiteral("/nonexistent/xdg-email could not be started, so no mail program can be opened")},
        {"the mail program opened", shell("sleep 0.2; exit 0"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList told;
        QElapsedTimer started;
        started.start();
        startMailCommand(c.command, [&told](const QString& why) { told << why; });
        // The 150 ms bound is below the 0.2 s and 0.5 s sleeps of the slow cases, so a
        // startMailCommand that waited for the command to exit would fail here.
        EXPECT_LT(started.elapsed(), 150) << "the caller waited for the command";
        EXPECT_TRUE(told.isEmpty()) << "told before the event loop ran";
        if (c.told) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 5000));
            // The extra 50 ms gives a second report time to arrive, so the exact comparison below
            // also catches a failure told twice.
            QTest::qWait(50);
            EXPECT_EQ(told, QStringList{*c.told});
        } else {
            // 600 ms outlasts the 0.2 s sleep of the command that succeeds, so any report about it
            // would have come by now.
            QTest::qWait(600);
            EXPECT_TRUE(told.isEmpty()) << told.value(0).toStdString();
        }
    }
}
