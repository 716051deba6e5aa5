/*
 * Checks whether a device answers echo requests, using an injected Pinger and a millisecond clock.
 * run repeats echoes until two replies carry data, until kCheckLimitMs has passed since the start,
 * or until the pinger fails or is refused. The outcome is the class of the last reply.
 * echoNotPermittedText builds the message shown when the system refuses echoes.
 */
#include "core/update/EchoCheck.h"

#include <chrono>
#include <optional>

#include <QDir>

#include "core/texts/TextCatalogue.h"

namespace cs48213 {

QString echoNotPermittedText(const QString& program, const TextCatalogue& texts)
{
    return texts[TextId::EchoNotPermitted] + u'\n' + texts[TextId::EchoHowToAllow].arg(QDir::toNativeSeparators(program));
}

EchoCheck::EchoCheck(Pinger& pinger, std::function<qint64()> clockMs)
    : pinger_(pinger), clockMs_(std::move(clockMs))
{
    // Without a clock the steady clock is used; it is monotonic, so changing the system time
    // cannot cut short or stretch the check.
    if (!clockMs_) {
        clockMs_ = [] {
            using namespace std::chrono;
            return qint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
        };
    }
}

EchoOutcome EchoCheck::run(const QString& address)
{
    const qint64 t0 = clockMs_();
    // The payload is the address text itself.
    const QByteArray payload = address.toLatin1();
    std::optional<EchoResult> last;   // the class of the last reply
    int successes = 0;
    for (;;) {
        const EchoReply reply = pinger_.echo(address, payload, kReceiveTimeoutMs);
        if (reply.status == EchoReply::Status::NotPermitted) return {EchoResult::NotPermitted, reply.error};
        if (reply.status == EchoReply::Status::Failed) {
            // A failure after a silent reply reports NoAnswer. A failure on the first echo or
            // after an answer reports Failed.
            return {last == EchoResult::NoAnswer ? EchoResult::NoAnswer : EchoResult::Failed, reply.error};
        }
        // A reply without data counts as no answer.
        last = reply.status == EchoReply::Status::Replied && reply.bytes > 0 ? EchoResult::Answered
                                                                             : EchoResult::NoAnswer;
        if (last == EchoResult::Answered) ++successes;
        if (successes >= 2) break;
        // Time is checked only after an echo, so at least one echo is sent and last is set before
        // it is read. A run can exceed the limit by up to one receive timeout.
        if (clockMs_() - t0 > kCheckLimitMs) break;
    }
    // Only the final reply decides: one answer followed by silence until the limit gives NoAnswer.
    return {*last, {}};
}

} // namespace cs48213
