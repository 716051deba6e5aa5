// An answer to the version query as the HTTP client sees it end: the head's
// lines in any form, the status the client read, a transfer error or a body
// over its cap. The head counts as whole exactly when its last line is blank;
// a response is ok only with a 2xx status, a whole head and nothing gone
// wrong, and then carries the body unchanged; any other response says why and
// carries nothing. The version check on top of it reports a failure for every
// refused answer and a newer version only from an accepted one.
//
// Input: a first line "<status> <flags>" (flags: 1 the body went past its cap,
// 2 the transfer failed), then the head as sent, then after a NUL byte the body.

#include <cstdint>

#include "FuzzCheck.h"
#include "core/services/HttpGet.h"
#include "core/texts/VersionQuery.h"

using namespace cs48213;

namespace {

// Hands the version check the response built from the fuzzed exchange.
class AnsweringHttp final : public HttpGet {
public:
    explicit AnsweringHttp(HttpResponse response) : response_(std::move(response)) {}
    HttpResponse get(const HttpRequest&) override { return response_; }

private:
    HttpResponse response_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    const qsizetype firstEnd = input.indexOf('\n');
    const QList<QByteArray> numbers = input.left(firstEnd < 0 ? input.size() : firstEnd).split(' ');
    const int status = numbers.value(0).toInt();
    const int flags = numbers.value(1).toInt();
    const QByteArray rest = firstEnd < 0 ? QByteArray() : input.mid(firstEnd + 1);
    const qsizetype nul = rest.indexOf('\0');
    const QByteArray head = nul < 0 ? rest : rest.left(nul);
    const QByteArray body = nul < 0 ? QByteArray() : rest.mid(nul + 1);

    // The head line by line, line ends included, a last line cut off as it is.
    HttpHeadReader reader;
    for (qsizetype at = 0; at < head.size();) {
        const qsizetype end = head.indexOf('\n', at);
        const qsizetype next = end < 0 ? head.size() : end + 1;
        reader.addLine(QByteArrayView(head).sliced(at, next - at));
        at = next;
    }
    const bool blankLast = head == "\n" || head == "\r\n" || head.endsWith("\n\n") || head.endsWith("\n\r\n");
    FUZZ_CHECK(reader.complete() == blankLast);

    HttpExchange exchange;
    exchange.status = status;
    exchange.headComplete = reader.complete();
    exchange.overflow = flags & 1;
    if (flags & 2) exchange.failure = QStringLiteral("Connection reset by peer");
    exchange.body = body;
    exchange.maxBodyBytes = 64 * 1024;
    const HttpResponse response = httpResponseOf(exchange);

    FUZZ_CHECK(response.status == status);
    const bool acceptable = status >= 200 && status <= 299 && reader.complete() && !(flags & 3);
    FUZZ_CHECK(response.ok == acceptable);
    if (response.ok) {
        FUZZ_CHECK(response.body == body);
        FUZZ_CHECK(response.error.isEmpty());
    } else {
        FUZZ_CHECK(response.body.isEmpty());
        FUZZ_CHECK(!response.error.isEmpty());
        // A status outside 2xx is refused in words that name it.
        if (!(flags & 3) && reader.complete()) FUZZ_CHECK(response.error.contains(QString::number(status)));
    }

    AnsweringHttp http(response);
    const VersionCheckResult check = queryVersion(http, QStringLiteral("http://127.0.0.1:8080"));
    if (!response.ok) {
        FUZZ_CHECK(!check.newer);
        FUZZ_CHECK(check.failure == response.error);
    } else {
        FUZZ_CHECK(check.newer == namesNewerVersion(versionAnswerText(body)));
        FUZZ_CHECK(check.failure.isEmpty() == !(body.isEmpty() && status != 200));
    }
    return 0;
}
