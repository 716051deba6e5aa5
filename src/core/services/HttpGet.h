#pragma once

#include <QByteArray>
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
