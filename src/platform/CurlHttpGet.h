#pragma once

#include <QString>

#include "core/services/HttpGet.h"

namespace cs48213 {

// HttpGet over libcurl: one fresh handle per request, nothing kept between
// calls. Proxy settings of the environment are ignored on purpose: the query
// goes straight to the server or not at all.
//
// libcurl is loaded on the first request, not linked: it pulls in two dozen
// libraries (TLS, Kerberos, LDAP, SSH, ...) that every start would pay for,
// while the query runs at most every few hours. Without it a request fails
// and says so; nothing else of the tool needs it.
class CurlHttpGet final : public HttpGet {
public:
    // The shared library the packages depend on.
    static QString defaultLibrary();

    // `library` is loaded (once per process) by the first request.
    explicit CurlHttpGet(QString library = defaultLibrary());
    HttpResponse get(const HttpRequest& request) override;

private:
    QString library_;
};

} // namespace cs48213
