#pragma once

#include <mutex>
#include <vector>

#include "core/services/HttpGet.h"

namespace cs48213 {

// Answers every request the same way and keeps the requests. The version
// check calls it from a worker thread, hence the lock.
class FakeHttpGet final : public HttpGet {
public:
    void answer(const QByteArray& body)
    {
        std::lock_guard lock(mutex_);
        response_ = HttpResponse{true, 200, body, {}};
    }
    void fail(const QString& why)
    {
        std::lock_guard lock(mutex_);
        response_ = HttpResponse{false, 0, {}, why};
    }
    std::vector<HttpRequest> requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    HttpResponse get(const HttpRequest& request) override
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        return response_;
    }

private:
    mutable std::mutex mutex_;
    HttpResponse response_{false, 0, {}, QStringLiteral("no answer set up")};
    std::vector<HttpRequest> requests_;
};

} // namespace cs48213
