#pragma once

#include <QString>

namespace cs48213::gui {

// Opens a web address in the user's default browser. The result of the
// request is not checked: a missing browser is not the tool's error.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QString& address) = 0;
};

} // namespace cs48213::gui
