#pragma once

#include <QString>

namespace cs48213 {

// The maker's web server, on the host chosen when the tool is configured
// (CS48213_WEB_HOST). The paths, query keys and fragment are fixed: the
// server and the manuals use them.

// Scheme and host of the maker's server, "http://<host>": where the version
// query goes unless a caller names another server.
QString webServerAddress();

// The home page, opened by the maker's address in the main window and the about box.
QString homePageAddress();

// The download page that a newer version links to.
QString downloadPageAddress();

} // namespace cs48213
