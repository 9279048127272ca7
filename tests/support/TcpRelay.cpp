/*
 * Relays TCP connections from a loopback port to the target port, on one background thread that
 * polls every socket. The test's thread asks for changes only through atomic flags, which run()
 * applies at the top of each pass, so only that thread touches fds_, frozen_ and listener_ while
 * it runs. Each accepted client is paired with a new connection to the target, and bytes read from
 * one side are written to the other.
 */
#include "support/TcpRelay.h"

#include "support/TestDatabase.h"

#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quarvo::test {

TcpRelay::TcpRelay(int targetPort) : target_(targetPort)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 16);
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    // Port 0 was bound, so the port the system chose is read back here.
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
}

TcpRelay::~TcpRelay()
{
    stop_ = true;
    // The loop notices stop_ within one 50 ms poll or one 20 ms sleep; only after the join are the
    // sockets closed here.
    thread_.join();
    closeAll();
    if (listener_ >= 0)
        ::close(listener_);
}

void TcpRelay::cut()
{
    cutAsked_ = true;
    // Waits until run() has closed the sockets and cleared the flag. This also works while the
    // relay is stalled, because the cut is handled before the stall check.
    while (cutAsked_)
        QThread::msleep(5);
}

void TcpRelay::closeAll()
{
    for (int fd : fds_)
        ::close(fd);
    fds_.clear();
    frozen_ = 0;
}

void TcpRelay::run()
{
    while (!stop_) {
        if (cutAsked_) {
            closeAll();
            cutAsked_ = false;
        }
        // Freezes only the pairs present now: with 4 entries, frozen_ becomes 4, and a pair
        // accepted later at entries 4 and 5 is still relayed.
        if (stallExistingAsked_.exchange(false))
            frozen_ = fds_.size();
        if (resumeAsked_.exchange(false))
            frozen_ = 0;
        if (refuseNewAsked_.exchange(false) && listener_ >= 0) {
            ::close(listener_);  // a connection asked for now is refused by the system
            listener_ = -1;
        }
        if (stalled_) {
            QThread::msleep(20);
            continue;
        }
        std::vector<pollfd> p{{listener_, POLLIN, 0}};  // a closed listener (-1) is passed over
        for (size_t i = 0; i < fds_.size(); ++i)
            p.push_back({fds_[i], static_cast<short>(i < frozen_ ? 0 : POLLIN), 0});
        // A cut or stall asked for during the wait drops this pass's results, so no socket about
        // to be closed is read.
        if (::poll(p.data(), p.size(), 50) <= 0 || stalled_ || cutAsked_)
            continue;
        if (p[0].revents & POLLIN)
            accept();
        for (size_t i = 1; i < p.size(); ++i) {
            if (i - 1 < frozen_ || !(p[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buf[65536];
            const ssize_t n = ::read(p[i].fd, buf, sizeof buf);
            const size_t me = i - 1;
            // Entries come in client, server pairs, so flipping the low bit finds the other side:
            // entry 2 pairs with 3, and 3 with 2.
            const int peer = fds_[me ^ 1];
            // Data goes straight to the peer. An end of stream or a read error half-closes the
            // peer's writing side, so the far end sees the end too.
            if (n > 0)
                (void)!::write(peer, buf, static_cast<size_t>(n));
            else
                ::shutdown(peer, SHUT_WR);
        }
    }
}

void TcpRelay::accept()
{
    const int client = ::accept(listener_, nullptr, nullptr);
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(target_));
    ::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fds_.push_back(client);
    fds_.push_back(server);
}

int testServerPort()
{
    const QString server = ServerDatabase::server();
    const qsizetype slash = server.indexOf(QLatin1Char('/'));
    // "localhost/3051" gives 3051; a string with no slash, or one that starts with the slash,
    // gives 3050.
    return slash > 0 ? server.mid(slash + 1).toInt() : 3050;
}

}  // namespace quarvo::test
