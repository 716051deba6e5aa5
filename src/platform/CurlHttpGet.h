#pragma once

#include "core/services/HttpGet.h"

// HttpGet over libcurl: one fresh handle per request, nothing kept between
// calls. Proxy settings of the environment are ignored on purpose: the query
// goes straight to the server or not at all.
class CurlHttpGet final : public HttpGet {
public:
    CurlHttpGet();
    HttpResponse get(const HttpRequest& request) override;
};
