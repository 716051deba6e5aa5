#pragma once

#include "gui/services/UrlOpener.h"

class QtUrlOpener final : public UrlOpener {
public:
    void open(const QString& address) override;
};
