#pragma once

#include <optional>

#include <QByteArray>

namespace cs48213 {

// The bytes of ICMP echo (RFC 792) as the echo check sends and reads them,
// apart from the sockets, so what comes back from the network is judged by
// one plain function.

inline constexpr int kIcmpHeaderSize = 8;

// An echo request: type 8, code 0, the checksum, `identifier`, `sequence`,
// then `payload`.
QByteArray icmpEchoRequest(quint16 identifier, quint16 sequence, const QByteArray& payload);

// The payload of `packet` when it is the echo reply (type 0, code 0) to the
// request of `sequence` (and of `identifier`, when given: a raw socket sees
// every host's replies, a ping socket only its own); nothing for anything
// else, however short or malformed. `withIpHeader`: the packet starts with
// its IPv4 header (a raw socket), whose length its first byte gives.
std::optional<QByteArray> icmpEchoReplyPayload(const QByteArray& packet, bool withIpHeader, quint16 sequence,
                                               std::optional<quint16> identifier);

} // namespace cs48213
