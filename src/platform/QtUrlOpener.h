/*
 * Implements UrlOpener's open for an address given as text.
 */
#pragma once

#include "platform/UrlOpener.h"

class QtUrlOpener final : public UrlOpener {
public:
    void open(const QString& address) override;
};
