/*
 * Builds ICMP echo requests and reads the payload out of echo replies, with no socket code. Both
 * sides use the same 8-byte header, with a big-endian identifier at bytes 4 to 5 and the sequence
 * at bytes 6 to 7. The request gets its checksum after the payload is in place; a reply's checksum
 * is not checked.
 */
#include "core/update/IcmpEcho.h"

namespace cs48213 {

namespace {

constexpr quint8 kEchoRequest = 8;
constexpr quint8 kEchoReply = 0;
constexpr qsizetype kMinIpHeader = 20;

quint16 internetChecksum(const QByteArray& data)
{
    quint32 sum = 0;
    // Sums big-endian 16-bit words; an odd last byte counts as the high byte of a word padded with
    // zero.
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) sum += quint32(quint8(data[i])) << 8 | quint8(data[i + 1]);
    if (data.size() % 2) sum += quint32(quint8(data[data.size() - 1])) << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

quint16 u16At(const QByteArray& bytes, qsizetype at)
{
    return quint16(quint16(quint8(bytes[at])) << 8 | quint8(bytes[at + 1]));
}

} // namespace

QByteArray icmpEchoRequest(quint16 identifier, quint16 sequence, const QByteArray& payload)
{
    QByteArray request(kIcmpHeaderSize, '\0');
    request[0] = char(kEchoRequest);
    request[4] = char(identifier >> 8);
    request[5] = char(identifier);
    request[6] = char(sequence >> 8);
    request[7] = char(sequence);
    request += payload;
    // The checksum is taken while its own field is still zero, as the zero-filled header leaves
    // it, and only then written in.
    const quint16 checksum = internetChecksum(request);
    request[2] = char(checksum >> 8);
    request[3] = char(checksum);
    return request;
}

std::optional<QByteArray> icmpEchoReplyPayload(const QByteArray& packet, bool withIpHeader, quint16 sequence,
                                               std::optional<quint16> identifier)
{
    qsizetype offset = 0;
    if (withIpHeader) {
        if (packet.size() < kMinIpHeader) return std::nullopt;
        // The low four bits of the first byte give the header length in 4-byte words, so 5 means
        // 20 bytes and 15 means 60; a value below 5 is rejected.
        offset = (quint8(packet[0]) & 0x0F) * 4;
        if (offset < kMinIpHeader) return std::nullopt;
    }
    // This also rejects an IP header length larger than the packet, because the difference then
    // goes negative.
    if (packet.size() - offset < kIcmpHeaderSize) return std::nullopt;
    if (quint8(packet[offset]) != kEchoReply || quint8(packet[offset + 1]) != 0) return std::nullopt;
    if (u16At(packet, offset + 6) != sequence) return std::nullopt;
    if (identifier && u16At(packet, offset + 4) != *identifier) return std::nullopt;
    return packet.mid(offset + kIcmpHeaderSize);
}

} // namespace cs48213
