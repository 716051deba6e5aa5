#include "platform/IcmpPinger.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

#include "core/texts/LanguageFile.h"
#include "core/texts/TextCatalogue.h"
#include "core/update/Address.h"
#include "core/update/EchoCheck.h"

#if defined(Q_OS_WIN)
#include <winsock2.h>
#include <iphlpapi.h>
#include <icmpapi.h>
#include <vector>
#else
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace cs48213 {

QString IcmpPinger::notPermittedMessage()
{
    // The windows and the command line say it in the user's language; the
    // reason kept with the reply is the built-in English.
    TextCatalogue english;
    fillDefaultTexts(english);
    return echoNotPermittedText(QCoreApplication::applicationFilePath(), english);
}

#if defined(Q_OS_WIN)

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
    IPAddr destination;
    auto* bytes = reinterpret_cast<unsigned char*>(&destination);
    for (int i = 0; i < 4; ++i) bytes[i] = (*octets)[size_t(i)];
    std::vector<char> buffer(sizeof(ICMP_ECHO_REPLY) + size_t(payload.size()) + 8 + 1024);
    const DWORD count = IcmpSendEcho(icmp, destination, const_cast<char*>(payload.constData()), WORD(payload.size()),
                                     nullptr, buffer.data(), DWORD(buffer.size()), DWORD(timeoutMs));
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

#else

namespace {

constexpr quint8 kEchoRequest = 8;
constexpr quint8 kEchoReply = 0;
constexpr int kIcmpHeader = 8;
constexpr int kReceiveBuffer = 1024 + 60 + kIcmpHeader;

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

quint16 internetChecksum(const QByteArray& data)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) sum += quint32(quint8(data[i])) << 8 | quint8(data[i + 1]);
    if (data.size() % 2) sum += quint32(quint8(data[data.size() - 1])) << 8;
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

QString system_error(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isRefusal(int error)
{
    return error == EACCES || error == EPERM;
}

} // namespace

EchoReply IcmpPinger::echo(const QString& address, const QByteArray& payload, int timeoutMs)
{
    EchoReply reply;
    const auto fail = [&](EchoReply::Status status, const QString& error) {
        reply.status = status;
        reply.error = error;
        return reply;
    };
    const auto octets = dottedIpv4(address);
    if (!octets) {
        return fail(EchoReply::Status::Failed,
                    QStringLiteral("\"%1\" is not an IPv4 address of four decimal numbers.").arg(address));
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    std::memcpy(&target.sin_addr, octets->data(), 4);

    bool raw = false;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        const int dgramError = errno;
        if (!isRefusal(dgramError) && dgramError != EPROTONOSUPPORT && dgramError != ESOCKTNOSUPPORT) {
            return fail(EchoReply::Status::Failed, system_error(dgramError));
        }
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0) {
            const int rawError = errno;
            if (isRefusal(rawError)) return fail(EchoReply::Status::NotPermitted, notPermittedMessage());
            return fail(EchoReply::Status::Failed, system_error(rawError));
        }
        raw = true;
    }
    const Socket socket(fd);

    const quint16 sequence = ++sequence_;
    // A ping socket gets its identifier from the kernel, which also hands it
    // only its own replies; a raw socket sees every ICMP packet of the host.
    const quint16 identifier = quint16(::getpid());
    QByteArray request(kIcmpHeader, '\0');
    request[0] = char(kEchoRequest);
    request[4] = char(identifier >> 8);
    request[5] = char(identifier);
    request[6] = char(sequence >> 8);
    request[7] = char(sequence);
    request += payload;
    const quint16 checksum = internetChecksum(request);
    request[2] = char(checksum >> 8);
    request[3] = char(checksum);

    if (::sendto(fd, request.constData(), size_t(request.size()), 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target) < 0) {
        const int error = errno;
        if (raw && isRefusal(error)) return fail(EchoReply::Status::NotPermitted, notPermittedMessage());
        return fail(EchoReply::Status::Failed, system_error(error));
    }

    const QDeadlineTimer deadline(timeoutMs);
    char buffer[kReceiveBuffer];
    for (;;) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n =
            ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // A pending socket error (an ICMP "unreachable" for the request) is
        // no answer from the device: wait on until the time-out.
        if (n < 0) continue;
        if (from.sin_addr.s_addr != target.sin_addr.s_addr) continue;
        qsizetype offset = 0;
        if (raw) {
            if (n < 20) continue;
            offset = (quint8(buffer[0]) & 0x0F) * 4;
        }
        if (n - offset < kIcmpHeader) continue;
        const auto* icmp = reinterpret_cast<const quint8*>(buffer + offset);
        if (icmp[0] != kEchoReply || icmp[1] != 0) continue;
        if ((quint16(icmp[6]) << 8 | icmp[7]) != sequence) continue;
        if (raw && (quint16(icmp[4]) << 8 | icmp[5]) != identifier) continue;
        const QByteArray data(buffer + offset + kIcmpHeader, n - offset - kIcmpHeader);
        if (data != payload) continue;
        reply.status = EchoReply::Status::Replied;
        reply.bytes = int(data.size());
        return reply;
    }
    reply.status = EchoReply::Status::NoReply;
    return reply;
}

#endif

} // namespace cs48213
