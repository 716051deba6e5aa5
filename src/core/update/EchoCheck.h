#pragma once

#include <functional>

#include <QString>

#include "core/services/Pinger.h"

namespace cs48213 {

// The check that the device answers before a UDP update: echo requests to the
// device address, each waiting up to 400 ms, until two have been answered or
// a little more than 5 s have passed.
class EchoCheck {
public:
    static constexpr int kReceiveTimeoutMs = 400;
    static constexpr int kCheckLimitMs = 5000;

    // `clockMs` is the millisecond tick count; a steady clock unless a test
    // gives its own.
    explicit EchoCheck(Pinger& pinger, std::function<qint64()> clockMs = {});

    // True when the last reply carried data. The address text itself is the
    // payload of each request. A request that cannot be sent ends the check
    // with false, `ping_res` as it was and `error` set.
    bool sendPing(const QString& address);

    // Classifies one reply: 1 when it carried data, 2 when nothing came back.
    void takeReply(const EchoReply& reply);

    // 0 no reply reported yet, 1 the last reply carried data, 2 it did not.
    qint32 ping_res = 0;
    QString error;
    bool notPermitted = false;

private:
    Pinger& pinger_;
    std::function<qint64()> clockMs_;
};

} // namespace cs48213
