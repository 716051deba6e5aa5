#pragma once

#include <memory>

#include <QString>

#include "core/services/HttpGet.h"
#include "gui/VersionCheck.h"

namespace cs48213::gui {

// The version check against the maker's server, shared by the options
// window's check button and the main window's timer.
class ServerVersionCheck final : public VersionCheck {
public:
    // `http` may be null: then no version is ever newer.
    explicit ServerVersionCheck(HttpGet* http);

    // Waits without freezing the windows; true only when the server names a
    // newer version.
    bool newerVersionAvailable(QWidget* waitOwner) override;

    // The server the query goes to, "scheme://host[:port]"; the maker's
    // server unless set (the tests point it at a local one).
    void setServer(const QString& server) { server_ = server; }
    const QString& server() const { return server_; }

private:
    HttpGet* http_;
    QString server_;
    // The query under way, shared by a check that starts while another waits
    // (a timer tick during the manual check), so only one request runs.
    struct Request;
    std::shared_ptr<Request> request_;
};

} // namespace cs48213::gui
