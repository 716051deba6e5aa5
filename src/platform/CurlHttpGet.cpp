#include "platform/CurlHttpGet.h"

#include <memory>
#include <mutex>

#include <QUrl>
#include <curl/curl.h>

namespace {

void init_curl_once()
{
    // curl_global_init is not safe to race with a first request on a worker
    // thread, so it runs once, on whichever thread builds the first client.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodySink {
    QByteArray body;
    qint64 cap = 0;
    bool overflow = false;
};

size_t append_body(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    if (sink->body.size() + qint64(bytes) > sink->cap) {
        sink->overflow = true;
        return 0;   // anything short of `bytes` makes libcurl abort the transfer
    }
    sink->body.append(data, qsizetype(bytes));
    return bytes;
}

bool is_web_address(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

} // namespace

CurlHttpGet::CurlHttpGet()
{
    init_curl_once();
}

HttpResponse CurlHttpGet::get(const HttpRequest& request)
{
    HttpResponse out;
    const QUrl url(request.url, QUrl::StrictMode);
    if (!is_web_address(url)) {
        out.error = QStringLiteral("\"%1\" is not an http or https address").arg(request.url);
        return out;
    }
    init_curl_once();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        out.error = QStringLiteral("the HTTP client could not be started");
        return out;
    }
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);
    for (const QByteArray& line : request.headers) {
        curl_slist* grown = curl_slist_append(headers.get(), line.constData());
        if (!grown) {
            out.error = QStringLiteral("out of memory");
            return out;
        }
        // The list grew in place: the new head owns the old one.
        (void)headers.release();
        headers.reset(grown);
    }

    const QByteArray address = url.toEncoded();
    BodySink sink;
    sink.cap = request.maxBodyBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, address.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    // An empty proxy name switches proxies off, the environment's included.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NETRC, long(CURL_NETRC_IGNORED));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    // Signals cannot interrupt name lookups on a worker thread safely.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &append_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    out.status = int(status);
    if (sink.overflow || rc == CURLE_FILESIZE_EXCEEDED) {
        out.error = QStringLiteral("the answer is longer than %1 bytes").arg(request.maxBodyBytes);
        return out;
    }
    if (rc != CURLE_OK) {
        out.error = QString::fromUtf8(*errorText ? errorText : curl_easy_strerror(rc));
        return out;
    }
    if (status < 200 || status > 299) {
        out.error = QStringLiteral("the server answered with status %1").arg(status);
        return out;
    }
    out.ok = true;
    out.body = std::move(sink.body);
    return out;
}
