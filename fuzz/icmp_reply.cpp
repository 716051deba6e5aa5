// What comes back on an ICMP socket, as the echo check judges it: any bytes,
// with or without an IPv4 header before them, give a payload or nothing
// without a crash; a payload is accepted only from an echo reply of the
// request's sequence, and is exactly what follows its header. The request
// the check sends, answered as a device answers, is recognised with its
// payload.

#include <cstdint>

#include "FuzzCheck.h"
#include "core/update/IcmpEcho.h"

using namespace cs48213;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray packet = fuzz::bytesOf(data, size);
    const quint16 sequence = size >= 2 ? quint16(data[0] << 8 | data[1]) : 0;
    for (const bool withIpHeader : {false, true}) {
        const std::optional<QByteArray> payload = icmpEchoReplyPayload(packet, withIpHeader, sequence, std::nullopt);
        if (!payload) continue;
        const qsizetype offset = withIpHeader ? (quint8(packet[0]) & 0x0F) * 4 : 0;
        FUZZ_CHECK(offset + kIcmpHeaderSize + payload->size() == packet.size());
        FUZZ_CHECK(packet.endsWith(*payload));
        FUZZ_CHECK(packet[offset] == 0 && packet[offset + 1] == 0);
    }

    // The request with this input as its payload, answered.
    const QByteArray request = icmpEchoRequest(0x1234, sequence, packet);
    FUZZ_CHECK(request.size() == kIcmpHeaderSize + packet.size());
    QByteArray reply = request;
    reply[0] = 0;
    FUZZ_CHECK(icmpEchoReplyPayload(reply, false, sequence, quint16(0x1234)) == packet);
    FUZZ_CHECK(!icmpEchoReplyPayload(reply, false, quint16(sequence + 1), std::nullopt));
    FUZZ_CHECK(!icmpEchoReplyPayload(reply, false, sequence, quint16(0x1235)));
    FUZZ_CHECK(!icmpEchoReplyPayload(request, false, sequence, std::nullopt));   // a request is no reply
    QByteArray withHeader(20, '\0');
    withHeader[0] = char(0x45);
    FUZZ_CHECK(icmpEchoReplyPayload(withHeader + reply, true, sequence, quint16(0x1234)) == packet);
    return 0;
}
