/*
 * Desktop UrlOpener that hands web addresses to Qt's desktop services.
 */
#pragma once

#include "gui/services/UrlOpener.h"

namespace cs48213::gui {

class QtUrlOpener final : public UrlOpener {
public:
    void open(const QString& address) override;
};

} // namespace cs48213::gui
