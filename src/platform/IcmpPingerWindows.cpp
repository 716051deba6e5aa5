/*
 * Sends one ICMP echo through the Windows ICMP helper and counts a reply only when it succeeded
 * and came from the address asked.
 */
#include "platform/IcmpPinger.h"

#if defined(Q_OS_WIN)

#include <winsock2.h>
#include <iphlpapi.h>
#include <icmpapi.h>

#include <vector>

#include "core/update/Address.h"

namespace cs48213 {

EchoReply IcmpPinger::echo(const QString& address, const QByteArray& payload, int timeoutMs)
{
    EchoReply reply;
    const auto octets = dottedIpv4(address);
    if (!octets) {
        reply.status = EchoReply::Status::Failed;
        reply.error = QStringLiteral("\"%1\" is not an IPv4 address of four decimal numbers.").arg(address);
        return reply;
    }
    const HANDLE icmp = IcmpCreateFile();
    if (icmp == INVALID_HANDLE_VALUE) {
        reply.status = EchoReply::Status::Failed;
        reply.error = QStringLiteral("The ICMP service cannot be opened.");
        return reply;
    }
    // IPAddr holds the four octets in network order, so the first octet goes to the lowest byte.
    IPAddr destination;
    auto* bytes = reinterpret_cast<unsigned char*>(&destination);
    for (int i = 0; i < 4; ++i) bytes[i] = (*octets)[size_t(i)];
    // Room for one reply structure, the echoed payload and eight more bytes, plus spare room.
    std::vector<char> buffer(sizeof(ICMP_ECHO_REPLY) + size_t(payload.size()) + 8 + 1024);
    const DWORD count = IcmpSendEcho(icmp, destination, const_cast<char*>(payload.constData()), WORD(payload.size()),
                                     nullptr, buffer.data(), DWORD(buffer.size()), DWORD(timeoutMs));
    // A zero count means no reply within the time-out or a failure; the reply then keeps the
    // status EchoReply starts with.
    if (count > 0) {
        const auto* echo = reinterpret_cast<const ICMP_ECHO_REPLY*>(buffer.data());
        if (echo->Status == IP_SUCCESS && echo->Address == destination) {
            reply.status = EchoReply::Status::Replied;
            reply.bytes = echo->DataSize;
        }
    }
    IcmpCloseHandle(icmp);
    return reply;
}


} // namespace cs48213

#endif
