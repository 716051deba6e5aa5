#pragma once

#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace cs48213 {

// One HTTP GET. The caller names everything that goes on the wire besides the
// request line and Host, so the real client and the test fakes see the same
// request.
struct HttpRequest {
    QString url;                        // http or https; anything else fails
    QList<QByteArray> headers;          // "Name: value" lines, sent as given
    int timeoutMs = 15000;              // the whole exchange, connecting included
    qint64 maxBodyBytes = 64 * 1024;    // a longer answer counts as a failure
};

struct HttpResponse {
    bool ok = false;    // a 2xx status and the whole body within the cap
    int status = 0;     // 0 when no status line came back
    QByteArray body;    // empty unless ok
    QString error;      // why it failed, in words for a log or the command line
};

// An answer's head as the client library hands it over: one line per call,
// line end included (the status line, each header, the blank line that ends
// the head; a 1xx answer's head is followed by another head). It tells only
// whether the last head ended: an answer cut off inside its headers otherwise
// passes for one with an empty body.
class HttpHeadReader {
public:
    void addLine(QByteArrayView line);
    bool complete() const { return complete_; }

private:
    bool complete_ = false;
};

// How one exchange went, as the client saw it when it ended.
struct HttpExchange {
    int status = 0;             // of the last status line; 0 when none came
    bool headComplete = false;  // HttpHeadReader::complete()
    bool overflow = false;      // the body went past maxBodyBytes
    std::optional<QString> failure;   // the transfer's own error; none when it ran to the end
    QByteArray body;
    qint64 maxBodyBytes = 0;
};

// The response to that: ok only for a 2xx status after a whole head, with
// the body within its cap and no transfer error; otherwise the first of
// these that holds, in words: the cap, the transfer error, the cut-off head,
// the status.
HttpResponse httpResponseOf(HttpExchange exchange);

// The version query's way to the maker's server. Requests go out as HTTP/1.0
// with no cookies, no proxy, no authentication and no body; a redirect is not
// followed (it is not a 2xx answer). Every call stands alone, so it may run
// on a worker thread.
class HttpGet {
public:
    virtual ~HttpGet() = default;
    // Blocks until the answer is in or the request has failed.
    virtual HttpResponse get(const HttpRequest& request) = 0;
};

} // namespace cs48213
