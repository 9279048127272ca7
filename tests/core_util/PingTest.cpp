/*
 * Checks Ping against names that cannot be resolved and against the loopback address. The loopback
 * result depends on whether the system lets this process open ICMP datagram sockets. The helper
 * probes that permission the same way before the test picks which result to expect, so it passes
 * on hosts that allow echo sockets and on hosts that refuse them.
 */
#include "core/util/Ping.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace quarvo::core;

namespace {

bool systemAllowsEchoSockets()
{
    // On Linux an ICMP datagram socket needs no raw-socket privilege but is allowed only for
    // groups in the ping_group_range setting. If it cannot be created here, Ping is expected to
    // fail too.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

}  // namespace

TEST(Ping, UnresolvableHostFailsWithAReason)
{
    // Both the empty host and a name under the reserved .invalid domain must fail at name
    // resolution and write the reason to failure.
    for (const QString& host : {QString(), QStringLiteral("no-such-host.invalid")}) {
        QString failure;
        EXPECT_FALSE(Ping(host, &failure));
        EXPECT_TRUE(failure.contains(QStringLiteral("could not be resolved"))) << failure.toStdString();
    }
}

TEST(Ping, LoopbackAnswersWhereTheSystemAllowsEchoSockets)
{
    QString failure;
    const bool answered = Ping(QStringLiteral("127.0.0.1"), &failure);
    if (systemAllowsEchoSockets()) {
        EXPECT_TRUE(answered) << failure.toStdString();
    } else {
        EXPECT_FALSE(answered);
        // When echo sockets are refused, the reason must name the ping_group_range setting that
        // controls them.
        EXPECT_TRUE(failure.contains(QStringLiteral("ping_group_range"))) << failure.toStdString();
    }
}
