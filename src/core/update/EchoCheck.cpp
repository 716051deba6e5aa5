#include "core/update/EchoCheck.h"

#include <chrono>

namespace cs48213 {

EchoCheck::EchoCheck(Pinger& pinger, std::function<qint64()> clockMs)
    : pinger_(pinger), clockMs_(std::move(clockMs))
{
    if (!clockMs_) {
        clockMs_ = [] {
            using namespace std::chrono;
            return qint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
        };
    }
}

void EchoCheck::takeReply(const EchoReply& reply)
{
    ping_res = reply.status == EchoReply::Status::Replied && reply.bytes > 0 ? 1 : 2;
}

bool EchoCheck::sendPing(const QString& address)
{
    ping_res = 0;
    error.clear();
    notPermitted = false;
    const qint64 t0 = clockMs_();
    const QByteArray payload = address.toLatin1();
    int successes = 0;
    for (;;) {
        const EchoReply reply = pinger_.echo(address, payload, kReceiveTimeoutMs);
        if (reply.status == EchoReply::Status::Failed || reply.status == EchoReply::Status::NotPermitted) {
            error = reply.error;
            notPermitted = reply.status == EchoReply::Status::NotPermitted;
            return false;
        }
        takeReply(reply);
        if (ping_res == 1) ++successes;
        if (successes >= 2) break;
        if (clockMs_() - t0 > kCheckLimitMs) break;
    }
    return ping_res == 1;
}

} // namespace cs48213
