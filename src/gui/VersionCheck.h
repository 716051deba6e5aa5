#pragma once

namespace cs48213::gui {

// Asks whether a newer version of the tool exists. Blocks the caller until the
// answer is in; any failure counts as false.
class VersionCheck {
public:
    virtual ~VersionCheck() = default;
    virtual bool newerVersionAvailable() = 0;
};

} // namespace cs48213::gui
