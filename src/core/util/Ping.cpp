/*
 * Checks whether a host answers an ICMP echo. The name is resolved to its first IPv4 address, a
 * datagram ICMP socket is opened and one bare echo header with sequence 1 is sent. Replies are
 * then read until one with the echo-reply type and the same sequence arrives, or the deadline
 * passes. A failing step returns through fail(), which fills the optional failure text and yields
 * false, so each later step runs only after the earlier ones succeed. SocketHandle closes the
 * socket on every return path.
 */
#include "core/util/Ping.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace quarvo::core {

namespace {

constexpr std::chrono::milliseconds replyTimeout{100};
constexpr int replyBufferSize = 128;

// Lets each error path set the caller's optional message and return false in one statement; a null
// failure pointer only skips the message.
bool fail(QString* failure, const QString& text)
{
    if (failure)
        *failure = text;
    return false;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// An empty or all-blank name is reported as unresolvable without calling getaddrinfo; otherwise
// only the first result is used.
bool resolveIPv4(const QString& host, sockaddr_in& address, QString* failure)
{
    const QString name = host.trimmed();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const int rc = name.isEmpty() ? EAI_NONAME : getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found);
    if (rc != 0 || !found)
        return fail(failure, QStringLiteral("The host \"%1\" could not be resolved to an IPv4 address.").arg(host));
    // With the AF_INET hint the first address is a sockaddr_in, so exactly its size is copied.
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    return true;
}

// Owns one descriptor and closes it when it goes out of scope. A negative descriptor from a failed
// socket() is never closed, and copying is forbidden so that no two handles close the same
// descriptor.
class SocketHandle {
public:
    explicit SocketHandle(int fd) : fd_(fd) {}
    ~SocketHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool Ping(const QString& host, QString* failure)
{
    sockaddr_in address{};
    if (!resolveIPv4(host, address, failure))
        return false;

    SocketHandle socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (socket.fd() < 0) {
        // errno is read at once so that the calls that build the message cannot change it first.
        const int code = errno;
        return fail(failure, QStringLiteral("This system does not allow ICMP echo for this user "
                                            "(see net.ipv4.ping_group_range): %1")
                                 .arg(systemError(code)));
    }

    // The kernel fills in the identifier and the checksum of a datagram ICMP socket.
    icmphdr request{};
    request.type = ICMP_ECHO;
    request.code = 0;
    request.un.echo.sequence = htons(1);
    if (::sendto(socket.fd(), &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&address),
                 sizeof address)
        < 0) {
        const int code = errno;
        return fail(failure, QStringLiteral("The echo request to %1 could not be sent: %2").arg(host, systemError(code)));
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + replyTimeout;
    for (;;) {
        // The time left is recomputed on each pass, so interrupted polls and ignored packets never
        // stretch the total wait past the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd waiting{socket.fd(), POLLIN, 0};
        const int ready = ::poll(&waiting, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // Zero means the time ran out; any other poll error also ends the wait and is reported as
        // no reply.
        if (ready <= 0)
            break;
        unsigned char reply[replyBufferSize];
        const ssize_t size = ::recv(socket.fd(), reply, sizeof reply, 0);
        // Packets too short to hold an ICMP header are dropped; the header is read from the start
        // of the received data.
        if (size < ssize_t(sizeof(icmphdr)))
            continue;
        icmphdr header;
        std::memcpy(&header, reply, sizeof header);
        // Both sequences were stored through htons, so they compare directly. Other ICMP messages,
        // or replies with another sequence, are skipped and the loop waits on.
        if (header.type == ICMP_ECHOREPLY && header.un.echo.sequence == request.un.echo.sequence)
            return true;
    }
    return fail(failure, QStringLiteral("No echo reply from %1 within %2 ms.").arg(host).arg(replyTimeout.count()));
}

}  // namespace quarvo::core
