#include "gui/services/ServerVersionCheck.h"

#include <atomic>
#include <thread>

#include "core/texts/VersionQuery.h"
#include "core/texts/WebAddresses.h"
#include "gui/services/BusyWait.h"
#include "core/config/Product.h"

namespace cs48213::gui {

struct ServerVersionCheck::Request {
    std::atomic<bool> done{false};
    bool newer = false;
};

ServerVersionCheck::ServerVersionCheck(HttpGet* http)
    : http_(http), server_(webServerAddress())
{
}

bool ServerVersionCheck::newerVersionAvailable(QWidget* waitOwner)
{
    if (!http_) return false;
    // While one check waits, the event loop runs, so the main window's timer
    // can tick into a manual check: the second caller waits for the same
    // answer instead of sending a second query.
    std::shared_ptr<Request> request = request_;
    if (!request || request->done.load()) {
        request = std::make_shared<Request>();
        request_ = request;
        std::thread([http = http_, server = server_, request] {
            request->newer = queryVersion(*http, server).newer;
            request->done.store(true);
        }).detach();
    }
    waitUntil(waitOwner, waitText_.arg(kSoftwareCodeText), [request] { return request->done.load(); });
    return request->newer;
}

} // namespace cs48213::gui
