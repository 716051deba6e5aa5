#pragma once

#include <atomic>

#include "core/services/Pinger.h"

namespace cs48213 {

// ICMP echo over an unprivileged ping socket (SOCK_DGRAM, IPPROTO_ICMP) where
// the system allows one for the user's group, otherwise over a raw socket
// (needs CAP_NET_RAW). A reply counts only when it is an echo reply from the
// address asked, with the request's sequence number and payload.
class IcmpPinger final : public Pinger {
public:
    EchoReply echo(const QString& address, const QByteArray& payload, int timeoutMs) override;

    // The message shown when neither kind of socket is allowed.
    static QString notPermittedMessage();

private:
    std::atomic<quint16> sequence_{0};
};

} // namespace cs48213
