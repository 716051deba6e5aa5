#pragma once

#include <QByteArray>
#include <QString>

namespace cs48213 {

// The answer to one ICMP echo request.
struct EchoReply {
    enum class Status {
        Replied,        // the matching echo reply came back
        NoReply,        // nothing matching came back within the time-out
        Failed,         // the request could not be sent (bad address, no route)
        NotPermitted,   // this system lets the tool send no ICMP echo at all
    };
    Status status = Status::NoReply;
    int bytes = 0;    // payload bytes of the reply
    QString error;    // why, for Failed and NotPermitted
};

// Sends ICMP echo requests. Called from a worker thread, so the windows keep
// painting while it waits.
class Pinger {
public:
    virtual ~Pinger() = default;
    // One echo request to `address` (four decimal octets) carrying `payload`;
    // waits up to `timeoutMs` for the reply that matches it.
    virtual EchoReply echo(const QString& address, const QByteArray& payload, int timeoutMs) = 0;
};

} // namespace cs48213
