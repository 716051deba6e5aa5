#include <gtest/gtest.h>

#include "core/params/ParameterValues.h"

using namespace cs48213;

namespace {

struct ValueCase {
    ParId id;
    const char* given;
    const char* stored;   // null: refused
};

// Both forms, any letter case, English and the user's words for the flags.
TEST(ParValues, TakesIndexOrValue)
{
    const ValueCase cases[] = {
        {Port_0_Baud, "115200", "7"},   {Port_0_Baud, "7", "7"},          {Port_0_Baud, "1200", "0"},
        {Port_0_Baud, "0", "0"},        {Port_0_Baud, "$3", "3"},         {Port_0_Baud, "8", nullptr},
        {Port_0_Baud, "115201", nullptr}, {Port_0_Baud, "-1", nullptr},   {Port_0_Baud, "", nullptr},
        {Port_1_Par, "even", "1"},      {Port_1_Par, "ODD", "2"},         {Port_1_Par, "None", "0"},
        {Port_1_Par, "3", nullptr},     {Port_1_Par, "EVEN ", nullptr},
        {Port_1_Port, "rs232", "0"},    {Port_1_Port, "RS485", "1"},      {Port_1_Port, "RS422", nullptr},
        {Device_Type_Type, "with ethernet port", "1"}, {Device_Type_Type, "Without Ethernet Port", "0"},
        {Device_Type_Type, "Ethernet", nullptr},
        {Port_0_BroadCast, "yes", "1"}, {Port_0_BroadCast, "NO", "0"},    {Port_0_BroadCast, "1", "1"},
        {Port_0_BroadCast, "0", "0"},   {Port_0_BroadCast, "true", nullptr}, {Port_0_BroadCast, "2", nullptr},
        {Ethernet_EN_GAT, "JA", "1"},   {Ethernet_EN_GAT, "nein", "0"},   {Ethernet_EN_GAT, "oui", nullptr},
        {Port_0_DevID, " 0x10", " 0x10"}, {Opt_Off_Reg, "", ""},          {Ethernet_IP4, "a=b", "a=b"},
    };
    for (const ValueCase& c : cases) {
        const std::optional<QString> stored =
            storedTextOf(c.id, QString::fromUtf8(c.given), QStringLiteral("Ja"), QStringLiteral(" Nein "));
        const std::string what = std::string(kParElements[size_t(c.id)].name) + "=" + c.given;
        if (c.stored) {
            ASSERT_TRUE(stored.has_value()) << what;
            EXPECT_EQ(*stored, QString::fromUtf8(c.stored)) << what;
        } else {
            EXPECT_FALSE(stored.has_value()) << what;
        }
    }
    // Without words of a language only English counts; an empty word matches nothing.
    EXPECT_FALSE(storedTextOf(Port_0_BroadCast, QString()).has_value());
    EXPECT_EQ(storedTextOf(Port_0_BroadCast, QStringLiteral("Yes")), QStringLiteral("1"));
}

TEST(ParValues, ShowsWhatTheWindowShows)
{
    ParGenSet set = ParGenSet::no_file();
    set.set_index(Port_0_Par, 2);
    set.set_index(Port_1_Baud, -1);
    set.set_flag(Port_1_BroadCast, true);
    set.set_text(Port_0_DevID, QStringLiteral(" $0A"));
    const std::pair<ParId, const char*> cases[] = {
        {Device_Type_Type, "With Ethernet Port"}, {Port_0_Baud, "115200"}, {Port_0_Par, "ODD"},
        {Port_0_DevID, " $0A"}, {Port_0_BroadCast, "no"}, {Port_1_Port, "RS485"}, {Port_1_Baud, ""},
        {Port_1_BroadCast, "yes"}, {Ethernet_IP1, "192"},
    };
    for (const auto& [id, shown] : cases) EXPECT_EQ(displayValue(set, id), QString::fromUtf8(shown)) << shown;
    // Every value shown is taken back as the same stored text.
    for (int i = 0; i < kParCount; ++i) {
        if (ParId(i) == Port_1_Baud) continue;   // nothing selected cannot be typed
        EXPECT_EQ(storedTextOf(ParId(i), displayValue(set, ParId(i))), set.text(ParId(i))) << kParElements[size_t(i)].name;
    }
}

TEST(ParValues, DescribesEveryElement)
{
    EXPECT_EQ(allowedValues(Port_0_Baud), QStringLiteral("1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200"));
    EXPECT_EQ(allowedValues(Port_0_BroadCast), QStringLiteral("yes, no"));
    EXPECT_EQ(allowedValues(Port_1_DevID), QStringLiteral("a number 1 to 250"));
    EXPECT_EQ(allowedValues(Opt_Off_Status), QStringLiteral("a number 0 to 61535"));
    EXPECT_EQ(checkedWhen(Ethernet_GAT2), QStringLiteral("with an Ethernet port and the gateway in use"));
    EXPECT_EQ(checkedWhen(Port_0_Par), QString());
    for (int i = 0; i < kParCount; ++i) EXPECT_FALSE(elementMeaning(ParId(i)).isEmpty());
    EXPECT_EQ(ruleIndexOfMessage(476), 0);
    EXPECT_EQ(ruleIndexOfMessage(491), 15);
    EXPECT_EQ(ruleIndexOfMessage(105), -1);
}

} // namespace
