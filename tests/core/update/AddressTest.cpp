/*
 * Tests the three readers of an address typed by hand. splitIp trims blanks inside and around the
 * text, cuts it at the first three dots and says whether the four fields are acceptable.
 * dottedIpv4 is stricter and turns exactly four decimal fields of at most 255 into bytes.
 * normalIpv4 rewrites text that dottedIpv4 accepts without leading zeros. The last test checks
 * that the rewritten form and the original text give dottedIpv4 the same four bytes.
 */
#include <gtest/gtest.h>

#include "core/update/Address.h"

using namespace cs48213;

namespace {

// Each case lists the four fields splitIp returns even when it refuses, so a rejected text still
// shows where it was cut: "1.2.3.4.5" is cut at its first three dots only, which leaves "4.5" as
// the fourth field. Forms such as $C0 and 0x1 pass here, while a minus sign, letters and 256 do
// not.
TEST(SplitIp, AcceptsAndRejects)
{
    struct Case {
        const char* text;
        bool accepted;
        // An empty string stands for a field the text never reached, as in "192.168.2", where the
        // fourth field is missing.
        std::array<const char*, 4> octets;
    };
    const Case cases[] = {
        {" 192.168.2.205 ", true, {"192", "168", "2", "205"}},
        {"192. 168 .2.205", true, {"192", "168", "2", "205"}},
        {"\t$C0.168.2.205\r\n", true, {"$C0", "168", "2", "205"}},
        {"10.010.0x1.0", true, {"10", "010", "0x1", "0"}},
        {"192.168.2", false, {"192", "168", "", ""}},
        {"192.168.2.256", false, {"192", "168", "2", "256"}},
        {"1.2.3.4.5", false, {"1", "2", "3", "4.5"}},
        {"1.2..4", false, {"1", "2", "", "4"}},
        {"-1.2.3.4", false, {"-1", "2", "3", "4"}},
        {"a.b.c.d", false, {"a", "b", "c", "d"}},
        {"", false, {"", "", "", ""}},
        {"1 2.3.4.5", false, {"1 2", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        const SplitIp split = splitIp(QString::fromUtf8(c.text));
        EXPECT_EQ(split.accepted, c.accepted) << c.text;
        // All four fields are compared whether the text was accepted or not, so a change in where
        // the cuts fall shows up even in refused cases.
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(split.octet[i], QString::fromUtf8(c.octets[i])) << c.text << " " << i;
    }
}

// Unlike splitIp, nothing around the digits is allowed here: no blank, no trailing dot, and no $
// or 0x prefix. Any number of leading zeros is skipped before a field is judged, so twenty digits
// ending in 255 give 255, while 0377 and 0256 are refused because their decimal values are above
// 255.
TEST(DottedIpv4, OnlyFourDecimalOctets)
{
    struct Case {
        const char* text;
        std::optional<std::array<quint8, 4>> address;
    };
    const Case cases[] = {
        {"127.0.0.1", std::array<quint8, 4>{127, 0, 0, 1}},
        {"192.168.010.5", std::array<quint8, 4>{192, 168, 10, 5}},
        {"255.255.255.255", std::array<quint8, 4>{255, 255, 255, 255}},
        {"256.1.1.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1.2..4", std::nullopt},
        {"1.2.3.4.", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"$C0.1.1.1", std::nullopt},
        // Leading zeros of any length are decimal, never octal.
        {"0127.0.0.1", std::array<quint8, 4>{127, 0, 0, 1}},
        {"0001.1.1.1", std::array<quint8, 4>{1, 1, 1, 1}},
        {"127.000.000.001", std::array<quint8, 4>{127, 0, 0, 1}},
        {"000000000000000000255.0.010.0255", std::array<quint8, 4>{255, 0, 10, 255}},
        {"0377.0.0.1", std::nullopt},   // 377, not octal 255
        {"0256.1.1.1", std::nullopt},
        {"00000000000000000000000000000000000000001000.1.1.1", std::nullopt},
        {"99999999999999999999.1.1.1", std::nullopt},
        {"localhost", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(dottedIpv4(QString::fromUtf8(c.text)), c.address) << c.text;
}

// One written form for one device: what the echo check reached is what the
// job file and the settings name.
TEST(DottedIpv4, TheNormalFormIsDecimalWithoutLeadingZeros)
{
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"010.1.2.3", QStringLiteral("10.1.2.3")},
        {"192.168.2.07", QStringLiteral("192.168.2.7")},
        {"127.000.000.001", QStringLiteral("127.0.0.1")},
        {"0.0.0.0", QStringLiteral("0.0.0.0")},
        {"000000000000000000255.0.010.0255", QStringLiteral("255.0.10.255")},
        {"127.0.0.1", QStringLiteral("127.0.0.1")},
        {"0377.0.0.1", std::nullopt},
        {"$C0.1.1.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, normal] : cases) {
        EXPECT_EQ(normalIpv4(QString::fromUtf8(text)), normal) << text;
        // The same device as the echo check reads it.
        if (normal) EXPECT_EQ(dottedIpv4(*normal), dottedIpv4(QString::fromUtf8(text))) << text;
    }
}

} // namespace
