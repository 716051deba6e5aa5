/*
 * Checks firstFailedRule, which runs the rules of kParRules in order over a ParGenSet and returns
 * the message number of the first rule that fails, or 0 when all pass. Message numbers are 476
 * plus the rule's index. The second argument says whether an Ethernet port exists, and the gateway
 * flag in the set decides whether gateway fields are checked. Each test starts from the no-file
 * set and changes only the fields it examines.
 */
#include <gtest/gtest.h>

#include "core/params/ParameterChecks.h"

using namespace cs48213;

namespace {

// A set every rule accepts, with the gateway in use.
ParGenSet validSet()
{
    // The no-file set passes every rule. Enabling the gateway makes the gateway rules run as well,
    // so they are covered.
    ParGenSet set = ParGenSet::noFile();
    set.setFlag(ParId::GatewayEnabled, true);
    return set;
}

struct BoundCase {
    ParId field;
    const char* text;
    int expected;   // 0: passes
};

TEST(ParCheck, BoundsOfEveryRule)
{
    // Device IDs must be 1 to 250, and both offsets 0 to 61535. Leading spaces and "$" or "0x" hex
    // are accepted, and "x1" passes too. Trailing spaces, fractions, empty text, a minus sign and
    // values out of range fail with the field's own number.
    const BoundCase cases[] = {
        {ParId::Port0DevId, "1", 0},        {ParId::Port0DevId, "250", 0},     {ParId::Port0DevId, "0", 476},
        {ParId::Port0DevId, "251", 476},    {ParId::Port0DevId, "", 476},      {ParId::Port0DevId, "a", 476},
        {ParId::Port0DevId, "-1", 476},     {ParId::Port0DevId, " 7", 0},      {ParId::Port0DevId, "7 ", 476},
        {ParId::Port0DevId, "$FA", 0},      {ParId::Port0DevId, "0x10", 0},    {ParId::Port0DevId, "$FB", 476},
        {ParId::Port0DevId, "99999999999", 476},
        {ParId::Port1DevId, "1", 0},        {ParId::Port1DevId, "250", 0},     {ParId::Port1DevId, "0", 477},
        {ParId::Port1DevId, "251", 477},    {ParId::Port1DevId, "x1", 0},      {ParId::Port1DevId, "1.0", 477},
        {ParId::OffsetRegisters, "0", 0},         {ParId::OffsetRegisters, "61535", 0},    {ParId::OffsetRegisters, "61536", 478},
        {ParId::OffsetRegisters, "65535", 478},   {ParId::OffsetRegisters, "-1", 478},     {ParId::OffsetRegisters, "", 478},
        {ParId::OffsetStatus, "0", 0},      {ParId::OffsetStatus, "61535", 0}, {ParId::OffsetStatus, "61536", 479},
        {ParId::OffsetStatus, "65535", 479},
    };
    for (const BoundCase& c : cases) {
        ParGenSet set = validSet();
        set.setText(c.field, QString::fromLatin1(c.text));
        EXPECT_EQ(firstFailedRule(set, true), c.expected) << kParElements[size_t(c.field)].name << "=" << c.text;
    }
}

TEST(ParCheck, EveryByteFieldHasItsOwnMessage)
{
    // Field n of kByteFieldChain accepts 0 to 255 and reports 480 + n.
    for (size_t n = 0; n < kByteFieldChain.size(); ++n) {
        const ParId field = kByteFieldChain[n];
        for (const char* good : {"0", "255"}) {
            ParGenSet set = validSet();
            set.setText(field, QString::fromLatin1(good));
            EXPECT_EQ(firstFailedRule(set, true), 0) << kParElements[size_t(field)].name << "=" << good;
        }
        for (const char* bad : {"256", "-1", "", "1.2", "300"}) {
            ParGenSet set = validSet();
            set.setText(field, QString::fromLatin1(bad));
            EXPECT_EQ(firstFailedRule(set, true), 480 + int(n)) << kParElements[size_t(field)].name << "=" << bad;
        }
    }
}

TEST(ParCheck, TheFirstFailingRuleInOrderIsReported)
{
    // Every checked field wrong at once: correcting them one at a time in
    // rule order walks through the messages 476 to 491.
    ParGenSet set = validSet();
    const ParId order[] = {ParId::Port0DevId, ParId::Port1DevId, ParId::OffsetRegisters, ParId::OffsetStatus};
    // 70000 breaks all four port rules and 300 breaks every byte field, so each rule fails until
    // its field is fixed.
    for (ParId id : order) set.setText(id, QStringLiteral("70000"));
    for (ParId id : kByteFieldChain) set.setText(id, QStringLiteral("300"));
    std::vector<int> seen;
    // The 16 failing rules plus the final 0 make at most 17 steps. Each step sets the failing
    // rule's field to its low bound, which that rule accepts.
    for (int step = 0; step < 17; ++step) {
        const int failed = firstFailedRule(set, true);
        seen.push_back(failed);
        if (failed == 0) break;
        // failed − 476 gives the index into kParRules.
        const ParRule& rule = kParRules[size_t(failed - 476)];
        set.setText(rule.field, QString::number(rule.low));
    }
    std::vector<int> expected;
    for (int m = 476; m <= 491; ++m) expected.push_back(m);
    expected.push_back(0);
    EXPECT_EQ(seen, expected);
}

TEST(ParCheck, EthernetAndGatewayConditions)
{
    struct Case {
        bool ethernet;
        bool gateway;
        ParId wrong;
        int expected;
    };
    // Without Ethernet, the Ethernet and gateway fields are skipped. With Ethernet, the gateway
    // fields are checked only when the flag is set. The port rules run in every case.
    const Case cases[] = {
        {false, true, ParId::Ip4, 0},      // no Ethernet port: its fields are not checked
        {false, true, ParId::Gateway1, 0},
        {true, false, ParId::Ip4, 483},
        {true, false, ParId::Mask1, 484},
        {true, false, ParId::Gateway1, 0},     // gateway not in use
        {true, true, ParId::Gateway1, 488},
        {true, true, ParId::Gateway4, 491},
        {false, false, ParId::Port1DevId, 477},   // the port rules always apply
    };
    for (const Case& c : cases) {
        ParGenSet set = ParGenSet::noFile();
        set.setFlag(ParId::GatewayEnabled, c.gateway);
        set.setText(c.wrong, QStringLiteral("abc"));
        EXPECT_EQ(firstFailedRule(set, c.ethernet), c.expected)
            << kParElements[size_t(c.wrong)].name << " ethernet=" << c.ethernet << " gateway=" << c.gateway;
    }
}

TEST(ParCheck, ListsAndFlagsAreNeverTested)
{
    ParGenSet set = ParGenSet::noFile();
    for (ParId id : {ParId::DeviceType, ParId::Port0Baud, ParId::Port0Parity, ParId::Port1Interface, ParId::Port1Baud, ParId::Port1Parity}) {
        // Index -1 lies outside every list, yet the set still passes, since no rule looks at list
        // or flag fields.
        set.setIndex(id, -1);
    }
    EXPECT_EQ(firstFailedRule(set, true), 0);
}

} // namespace
