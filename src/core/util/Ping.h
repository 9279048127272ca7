#pragma once

#include <QString>

namespace quarvo::core {

// Sends one ICMP echo request (no payload) to host, an IPv4 address or a name, and waits up to
// 100 ms for the reply. Uses an unprivileged datagram ICMP socket, which the system allows only
// to the groups in net.ipv4.ping_group_range. On false, failure (when given) says why.
bool Ping(const QString& host, QString* failure = nullptr);

}  // namespace quarvo::core
