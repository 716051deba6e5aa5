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

    // The busy box's line while the query runs, in the language in use;
    // "%1" becomes the product code.
    void setWaitText(const QString& text) { waitText_ = text; }
    const QString& waitText() const { return waitText_; }

private:
    HttpGet* http_;
    QString server_;
    QString waitText_ = QStringLiteral("Asking the maker's server for the latest version of %1");
    // The query under way, shared by a check that starts while another waits
    // (a timer tick during the manual check), so only one request runs.
    struct Request;
    std::shared_ptr<Request> request_;
};

} // namespace cs48213::gui
