#pragma once

class QWidget;

namespace cs48213::gui {

// Asks whether a newer version of the tool exists. Blocks the caller until the
// answer is in, with `waitOwner` showing the wait; any failure counts as false.
class VersionCheck {
public:
    virtual ~VersionCheck() = default;
    virtual bool newerVersionAvailable(QWidget* waitOwner) = 0;
};

} // namespace cs48213::gui
