#include "platform/CurlHttpGet.h"

#include <map>
#include <memory>
#include <mutex>

#include <QLibrary>
#include <QUrl>
// Types and constants only: every function is taken from the library loaded
// at run time, so the programs do not link libcurl.
#include <curl/curl.h>

namespace cs48213 {

namespace {

// The few libcurl functions the client calls.
struct CurlApi {
    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL* handle) = nullptr;
    CURLcode (*easySetopt)(CURL* handle, CURLoption option, ...) = nullptr;
    CURLcode (*easyPerform)(CURL* handle) = nullptr;
    CURLcode (*easyGetinfo)(CURL* handle, CURLINFO info, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode code) = nullptr;
    curl_slist* (*slistAppend)(curl_slist* list, const char* line) = nullptr;
    void (*slistFreeAll)(curl_slist* list) = nullptr;
};

template <class F>
bool resolve(QLibrary& library, F& function, const char* name)
{
    function = reinterpret_cast<F>(library.resolve(name));
    return function != nullptr;
}

struct LoadedCurl {
    const CurlApi* api = nullptr;
    QString error;
};

// Loads `library` and runs curl_global_init, once per process and library,
// whichever thread asks first; curl_global_init must not race with a request.
// A library that failed to load is tried again on the next request. Loaded
// libraries stay loaded: handles of finished requests may still be cached
// inside libcurl.
LoadedCurl loadCurl(const QString& library)
{
    static std::mutex mutex;
    static std::map<QString, CurlApi> loaded;
    const std::lock_guard lock(mutex);
    if (const auto it = loaded.find(library); it != loaded.end()) return {&it->second, {}};

    QLibrary lib(library);
    lib.setLoadHints(QLibrary::PreventUnloadHint);
    if (!lib.load()) {
        return {nullptr, QStringLiteral("the HTTP library %1 could not be loaded (%2)").arg(library, lib.errorString())};
    }
    CurlApi api;
    const std::pair<bool, const char*> found[] = {
        {resolve(lib, api.globalInit, "curl_global_init"), "curl_global_init"},
        {resolve(lib, api.easyInit, "curl_easy_init"), "curl_easy_init"},
        {resolve(lib, api.easyCleanup, "curl_easy_cleanup"), "curl_easy_cleanup"},
        {resolve(lib, api.easySetopt, "curl_easy_setopt"), "curl_easy_setopt"},
        {resolve(lib, api.easyPerform, "curl_easy_perform"), "curl_easy_perform"},
        {resolve(lib, api.easyGetinfo, "curl_easy_getinfo"), "curl_easy_getinfo"},
        {resolve(lib, api.easyStrerror, "curl_easy_strerror"), "curl_easy_strerror"},
        {resolve(lib, api.slistAppend, "curl_slist_append"), "curl_slist_append"},
        {resolve(lib, api.slistFreeAll, "curl_slist_free_all"), "curl_slist_free_all"},
    };
    for (const auto& [ok, name] : found) {
        if (!ok) {
            return {nullptr, QStringLiteral("the HTTP library %1 has no function %2")
                                 .arg(library, QLatin1String(name))};
        }
    }
    const CURLcode rc = api.globalInit(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK) {
        return {nullptr, QStringLiteral("the HTTP library %1 could not be started (%2)")
                             .arg(library, QString::fromUtf8(api.easyStrerror(rc)))};
    }
    return {&loaded.emplace(library, api).first->second, {}};
}

struct BodySink {
    QByteArray body;
    qint64 cap = 0;
    bool overflow = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* user)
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

// Each head line as libcurl hands it over, line end included.
size_t noteHeader(char* data, size_t size, size_t count, void* user)
{
    const size_t bytes = size * count;
    static_cast<HttpHeadReader*>(user)->addLine(QByteArrayView(data, qsizetype(bytes)));
    return bytes;
}

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

using HeaderList = std::unique_ptr<curl_slist, void (*)(curl_slist*)>;

// Adds the request's head lines to `list`; false when libcurl runs out of
// memory.
bool appendHeaders(const CurlApi& api, HeaderList& list, const QList<QByteArray>& lines)
{
    for (const QByteArray& line : lines) {
        curl_slist* grown = api.slistAppend(list.get(), line.constData());
        if (!grown) return false;
        // The list grew in place: the new head owns the old one.
        (void)list.release();
        list.reset(grown);
    }
    return true;
}

// What a transfer fills in while it runs.
struct Transfer {
    BodySink sink;
    HttpHeadReader head;
    char errorText[CURL_ERROR_SIZE] = {};
};

// One plain GET of `address`: no proxy, no redirect, no netrc, HTTP/1.0,
// the body kept to the request's cap.
void setOptions(const CurlApi& api, CURL* h, const QByteArray& address, curl_slist* headers,
                const HttpRequest& request, Transfer& transfer)
{
    // curl_easy_setopt is variadic: each value goes in the type its option
    // expects (long, pointer, curl_off_t or function pointer).
    api.easySetopt(h, CURLOPT_URL, address.constData());
    api.easySetopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easySetopt(h, CURLOPT_HTTPGET, 1L);
    api.easySetopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    api.easySetopt(h, CURLOPT_HTTPHEADER, headers);
    // An empty proxy name switches proxies off, the environment's included.
    api.easySetopt(h, CURLOPT_PROXY, "");
    api.easySetopt(h, CURLOPT_NOPROXY, "*");
    api.easySetopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    api.easySetopt(h, CURLOPT_NETRC, long(CURL_NETRC_IGNORED));
    api.easySetopt(h, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    // Signals cannot interrupt name lookups on a worker thread safely.
    api.easySetopt(h, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
    api.easySetopt(h, CURLOPT_WRITEFUNCTION, &appendBody);
    api.easySetopt(h, CURLOPT_WRITEDATA, &transfer.sink);
    api.easySetopt(h, CURLOPT_ERRORBUFFER, transfer.errorText);
    api.easySetopt(h, CURLOPT_HEADERFUNCTION, &noteHeader);
    api.easySetopt(h, CURLOPT_HEADERDATA, &transfer.head);
}

} // namespace

QString CurlHttpGet::defaultLibrary()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("libcurl");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("libcurl.4.dylib");
#else
    return QStringLiteral("libcurl.so.4");
#endif
}

CurlHttpGet::CurlHttpGet(QString library)
    : library_(std::move(library))
{
}

HttpResponse CurlHttpGet::get(const HttpRequest& request)
{
    HttpResponse out;
    const QUrl url(request.url, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        out.error = QStringLiteral("\"%1\" is not an http or https address").arg(request.url);
        return out;
    }
    const LoadedCurl loaded = loadCurl(library_);
    if (!loaded.api) {
        out.error = loaded.error;
        return out;
    }
    const CurlApi& api = *loaded.api;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(api.easyInit(), api.easyCleanup);
    if (!curl) {
        out.error = QStringLiteral("the HTTP client could not be started");
        return out;
    }
    HeaderList headers(nullptr, api.slistFreeAll);
    if (!appendHeaders(api, headers, request.headers)) {
        out.error = QStringLiteral("out of memory");
        return out;
    }

    const QByteArray address = url.toEncoded();
    Transfer transfer;
    transfer.sink.cap = request.maxBodyBytes;
    CURL* h = curl.get();
    setOptions(api, h, address, headers.get(), request, transfer);

    const CURLcode rc = api.easyPerform(h);
    long status = 0;
    api.easyGetinfo(h, CURLINFO_RESPONSE_CODE, &status);
    HttpExchange exchange;
    exchange.status = int(status);
    exchange.headComplete = transfer.head.complete();
    exchange.overflow = transfer.sink.overflow || rc == CURLE_FILESIZE_EXCEEDED;
    if (rc != CURLE_OK) {
        exchange.failure = QString::fromUtf8(*transfer.errorText ? transfer.errorText : api.easyStrerror(rc));
    }
    exchange.body = std::move(transfer.sink.body);
    exchange.maxBodyBytes = request.maxBodyBytes;
    return httpResponseOf(std::move(exchange));
}

} // namespace cs48213
