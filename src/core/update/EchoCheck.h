#pragma once

#include <functional>

#include <QString>

#include "core/services/Pinger.h"

namespace cs48213 {

// How the echo check ended.
enum class EchoResult {
    Answered,       // the last reply carried data
    NoAnswer,       // the last reply carried none, or nothing came back
    Failed,         // a request could not be sent (and no reply had gone unanswered)
    NotPermitted,   // this system lets this user send no echo request at all
};

struct EchoOutcome {
    EchoResult result = EchoResult::Failed;
    QString error;   // the system's reason when a request could not be sent

    bool answered() const { return result == EchoResult::Answered; }
};

class TextCatalogue;

// Why the echo check cannot run on this system and how to allow it, in the
// language of `texts`; `program` is the file the raw-socket capability would
// be given to.
QString echoNotPermittedText(const QString& program, const TextCatalogue& texts);

// The check that the device answers before a UDP update: echo requests to the
// device address, each waiting up to 400 ms, until two have been answered or
// a little more than 5 s have passed. The address text itself is the payload
// of each request.
class EchoCheck {
public:
    static constexpr int kReceiveTimeoutMs = 400;
    static constexpr int kCheckLimitMs = 5000;

    // `clockMs` is the millisecond tick count; a steady clock unless a test
    // gives its own.
    explicit EchoCheck(Pinger& pinger, std::function<qint64()> clockMs = {});

    // Answered when the last reply carried data. A request that cannot be
    // sent ends the check at once: NotPermitted when the system forbids it;
    // NoAnswer when the reply before it had gone unanswered (the device was
    // reached and stayed silent); otherwise Failed. The reason is kept in
    // `error` either way.
    EchoOutcome run(const QString& address);

private:
    Pinger& pinger_;
    std::function<qint64()> clockMs_;
};

} // namespace cs48213
