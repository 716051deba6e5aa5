#include <gtest/gtest.h>

#include "core/params/ParameterChecks.h"

namespace {

// A set every rule accepts, with the gateway in use.
ParGenSet valid_set()
{
    ParGenSet set = ParGenSet::no_file();
    set.set_flag(Ethernet_EN_GAT, true);
    return set;
}

struct BoundCase {
    ParId field;
    const char* text;
    int expected;   // 0: passes
};

TEST(ParCheck, BoundsOfEveryRule)
{
    const BoundCase cases[] = {
        {Port_0_DevID, "1", 0},        {Port_0_DevID, "250", 0},     {Port_0_DevID, "0", 476},
        {Port_0_DevID, "251", 476},    {Port_0_DevID, "", 476},      {Port_0_DevID, "a", 476},
        {Port_0_DevID, "-1", 476},     {Port_0_DevID, " 7", 0},      {Port_0_DevID, "7 ", 476},
        {Port_0_DevID, "$FA", 0},      {Port_0_DevID, "0x10", 0},    {Port_0_DevID, "$FB", 476},
        {Port_0_DevID, "99999999999", 476},
        {Port_1_DevID, "1", 0},        {Port_1_DevID, "250", 0},     {Port_1_DevID, "0", 477},
        {Port_1_DevID, "251", 477},    {Port_1_DevID, "x1", 0},      {Port_1_DevID, "1.0", 477},
        {Opt_Off_Reg, "0", 0},         {Opt_Off_Reg, "61535", 0},    {Opt_Off_Reg, "61536", 478},
        {Opt_Off_Reg, "65535", 478},   {Opt_Off_Reg, "-1", 478},     {Opt_Off_Reg, "", 478},
        {Opt_Off_Status, "0", 0},      {Opt_Off_Status, "61535", 0}, {Opt_Off_Status, "61536", 479},
        {Opt_Off_Status, "65535", 479},
    };
    for (const BoundCase& c : cases) {
        ParGenSet set = valid_set();
        set.set_text(c.field, QString::fromLatin1(c.text));
        EXPECT_EQ(first_failed_rule(set, true), c.expected) << kParElements[c.field].name << "=" << c.text;
    }
}

TEST(ParCheck, EveryByteFieldHasItsOwnMessage)
{
    for (size_t n = 0; n < kByteFieldChain.size(); ++n) {
        const ParId field = kByteFieldChain[n];
        for (const char* good : {"0", "255"}) {
            ParGenSet set = valid_set();
            set.set_text(field, QString::fromLatin1(good));
            EXPECT_EQ(first_failed_rule(set, true), 0) << kParElements[field].name << "=" << good;
        }
        for (const char* bad : {"256", "-1", "", "1.2", "300"}) {
            ParGenSet set = valid_set();
            set.set_text(field, QString::fromLatin1(bad));
            EXPECT_EQ(first_failed_rule(set, true), 480 + int(n)) << kParElements[field].name << "=" << bad;
        }
    }
}

TEST(ParCheck, TheFirstFailingRuleInOrderIsReported)
{
    // Every checked field wrong at once: correcting them one at a time in
    // rule order walks through the messages 476 to 491.
    ParGenSet set = valid_set();
    const ParId order[] = {Port_0_DevID, Port_1_DevID, Opt_Off_Reg, Opt_Off_Status};
    for (ParId id : order) set.set_text(id, QStringLiteral("70000"));
    for (ParId id : kByteFieldChain) set.set_text(id, QStringLiteral("300"));
    std::vector<int> seen;
    for (int step = 0; step < 17; ++step) {
        const int failed = first_failed_rule(set, true);
        seen.push_back(failed);
        if (failed == 0) break;
        const ParRule& rule = kParRules[size_t(failed - 476)];
        set.set_text(rule.field, QString::number(rule.low));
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
    const Case cases[] = {
        {false, true, Ethernet_IP4, 0},      // no Ethernet port: its fields are not checked
        {false, true, Ethernet_GAT1, 0},
        {true, false, Ethernet_IP4, 483},
        {true, false, Ethernet_SM1, 484},
        {true, false, Ethernet_GAT1, 0},     // gateway not in use
        {true, true, Ethernet_GAT1, 488},
        {true, true, Ethernet_GAT4, 491},
        {false, false, Port_1_DevID, 477},   // the port rules always apply
    };
    for (const Case& c : cases) {
        ParGenSet set = ParGenSet::no_file();
        set.set_flag(Ethernet_EN_GAT, c.gateway);
        set.set_text(c.wrong, QStringLiteral("abc"));
        EXPECT_EQ(first_failed_rule(set, c.ethernet), c.expected)
            << kParElements[c.wrong].name << " ethernet=" << c.ethernet << " gateway=" << c.gateway;
    }
}

TEST(ParCheck, ListsAndFlagsAreNeverTested)
{
    ParGenSet set = ParGenSet::no_file();
    for (ParId id : {Device_Type_Type, Port_0_Baud, Port_0_Par, Port_1_Port, Port_1_Baud, Port_1_Par}) {
        set.set_index(id, -1);
    }
    EXPECT_EQ(first_failed_rule(set, true), 0);
}

} // namespace
