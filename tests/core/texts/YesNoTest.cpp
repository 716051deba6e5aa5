// Yes and no as people type them, in English and in the language in use.

#include <gtest/gtest.h>

#include <optional>

#include "core/texts/YesNo.h"

using namespace cs48213;

namespace {

struct YesNoCase {
    const char* given;
    const char* yesWord;
    const char* noWord;
    std::optional<bool> expected;
};

TEST(YesNo, TheWordsOfEitherLanguageWhateverTheKeyboardTypes)
{
    const YesNoCase cases[] = {
        // English, in any case, with or without the words of a language.
        {"yes", "", "", true},
        {"YES", "s\xC3\xAC", "no", true},
        {"No", "ja", "nein", false},
        // The language's words: case and accents folded, blanks around the
        // catalogue's word ignored.
        {"JA", " Ja ", " Nein ", true},
        {"nein", " Ja ", " Nein ", false},
        {"si", "s\xC3\xAC", "no", true},            // Italian typed without the accent
        {"SI", "s\xC3\xAD", "no", true},            // Spanish, capitals
        {"S\xC3\x8D", "s\xC3\xAC", "no", true},     // the other accent
        {"si\xCC\x80", "s\xC3\xAC", "no", true},    // the accent as a combining mark
        {"Oui", "oui", "non", true},
        {"NON", "oui", "non", false},
        // Anything else is neither.
        {"s", "s\xC3\xAC", "no", std::nullopt},
        {"sii", "s\xC3\xAC", "no", std::nullopt},
        {"si si", "s\xC3\xAC", "no", std::nullopt},
        {"y", "s\xC3\xAC", "no", std::nullopt},
        {"1", "", "", std::nullopt},
        {" yes", "", "", std::nullopt},
        {"oui", "ja", "nein", std::nullopt},
        // An empty word of a language matches nothing, not even nothing.
        {"", "", "", std::nullopt},
        {"", " ", " ", std::nullopt},
    };
    for (const YesNoCase& c : cases) {
        EXPECT_EQ(yesOrNo(QString::fromUtf8(c.given), QString::fromUtf8(c.yesWord), QString::fromUtf8(c.noWord)),
                  c.expected)
            << '"' << c.given << "\" with \"" << c.yesWord << "\" / \"" << c.noWord << '"';
    }
}

} // namespace
