#pragma once

#include "core/texts/LanguageFile.h"
#include "core/texts/TextCatalogue.h"

// The catalogue with the built-in English texts only.
inline cs48213::TextCatalogue defaultCatalogue()
{
    cs48213::TextCatalogue c;
    cs48213::fillDefaultTexts(c);
    return c;
}
