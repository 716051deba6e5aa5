/*
 * Checks that trimBlanks cuts characters with codes up to 32 from both ends only, and that blank
 * or empty input gives an empty string.
 */
#include <gtest/gtest.h>

#include "core/util/Text.h"

using namespace cs48213;

namespace {

TEST(Trimming, RemovesControlCharactersAndBlanksOnly)
{
    EXPECT_EQ(trimBlanks(u" \t\r\n abc def \x01\x1f "), QStringLiteral("abc def"));
    EXPECT_EQ(trimBlanks(u"   "), QString());
    EXPECT_EQ(trimBlanks(u""), QString());
    // A no-break space (160) is above 32 and stays.
    EXPECT_EQ(trimBlanks(u"\u00A0x\u00A0"), QStringLiteral("\u00A0x\u00A0"));
}

} // namespace
