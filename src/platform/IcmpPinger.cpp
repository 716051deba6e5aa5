#include "platform/IcmpPinger.h"

#include <optional>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>

#include "core/texts/LanguageFile.h"
#include "core/texts/TextCatalogue.h"
#include "core/update/Address.h"
#include "core/update/IcmpEcho.h"
#include "core/update/EchoCheck.h"

#if !defined(Q_OS_WIN)   // the Windows echo is in IcmpPingerWindows.cpp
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

#if !defined(Q_OS_WIN)

namespace {

constexpr int kReceiveBuffer = 1024 + 60 + kIcmpHeaderSize;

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

QString system_error(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isRefusal(int error)
{
    return error == EACCES || error == EPERM;
}

EchoReply failure(EchoReply::Status status, const QString& error)
{
    EchoReply reply;
    reply.status = status;
    reply.error = error;
    return reply;
}

// A ping socket where the system gives this user one, else a raw socket.
// Returns the descriptor and sets `raw`, or returns -1 with `failed` saying
// why.
int openIcmpSocket(bool& raw, EchoReply& failed)
{
    raw = false;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0) return fd;
    const int dgramError = errno;
    if (!isRefusal(dgramError) && dgramError != EPROTONOSUPPORT && dgramError != ESOCKTNOSUPPORT) {
        failed = failure(EchoReply::Status::Failed, system_error(dgramError));
        return -1;
    }
    fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        const int rawError = errno;
        failed = isRefusal(rawError) ? failure(EchoReply::Status::NotPermitted, IcmpPinger::notPermittedMessage())
                                     : failure(EchoReply::Status::Failed, system_error(rawError));
        return -1;
    }
    raw = true;
    return fd;
}

// Waits until `timeoutMs` for the reply from `target` that carries
// `sequence` (and, on a raw socket, `identifier`) and `payload`; returns the
// size of the payload it carried.
std::optional<int> awaitReply(const Socket& socket, const sockaddr_in& target, bool raw, quint16 sequence,
                              quint16 identifier, const QByteArray& payload, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    char buffer[kReceiveBuffer];
    for (;;) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0) break;
        pollfd p{socket.fd(), POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n =
            ::recvfrom(socket.fd(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // A pending socket error (an ICMP "unreachable" for the request) is
        // no answer from the device: wait on until the time-out.
        if (n < 0) continue;
        if (from.sin_addr.s_addr != target.sin_addr.s_addr) continue;
        const std::optional<QByteArray> data =
            icmpEchoReplyPayload(QByteArray(buffer, qsizetype(n)), raw, sequence,
                                 raw ? std::optional<quint16>(identifier) : std::nullopt);
        if (!data || *data != payload) continue;
        return int(data->size());
    }
    return std::nullopt;
}

} // namespace

EchoReply IcmpPinger::echo(const QString& address, const QByteArray& payload, int timeoutMs)
{
    const auto octets = dottedIpv4(address);
    if (!octets) {
        return failure(EchoReply::Status::Failed,
                       QStringLiteral("\"%1\" is not an IPv4 address of four decimal numbers.").arg(address));
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    std::memcpy(&target.sin_addr, octets->data(), 4);

    bool raw = false;
    EchoReply failed;
    const int fd = openIcmpSocket(raw, failed);
    if (fd < 0) return failed;
    const Socket socket(fd);

    const quint16 sequence = ++sequence_;
    // A ping socket gets its identifier from the kernel, which also hands it
    // only its own replies; a raw socket sees every ICMP packet of the host.
    const quint16 identifier = quint16(::getpid());
    const QByteArray request = icmpEchoRequest(identifier, sequence, payload);

    if (::sendto(fd, request.constData(), size_t(request.size()), 0, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target) < 0) {
        const int error = errno;
        if (raw && isRefusal(error)) return failure(EchoReply::Status::NotPermitted, notPermittedMessage());
        return failure(EchoReply::Status::Failed, system_error(error));
    }

    EchoReply reply;
    if (const std::optional<int> bytes = awaitReply(socket, target, raw, sequence, identifier, payload, timeoutMs)) {
        reply.status = EchoReply::Status::Replied;
        reply.bytes = *bytes;
    } else {
        reply.status = EchoReply::Status::NoReply;
    }
    return reply;
}

#endif

} // namespace cs48213
