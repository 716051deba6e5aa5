/*
 * Tests the conversions between what the user types or sees and the stored text of each parameter.
 * storedTextOf accepts either the stored index or the shown value and refuses anything else.
 * displayValue gives the window's text for a set's value, and allowedValues, checkedWhen,
 * elementMeaning and ruleIndexOfMessage give the describing texts used in messages. Converting
 * each displayed value back through storedTextOf must return the stored text for every element
 * except a choice with nothing selected.
 */
#include <tuple>
#include <gtest/gtest.h>

#include "core/params/ParameterValues.h"

using namespace cs48213;

namespace {

// given is the typed text; stored is what storedTextOf must return, or null when it must refuse
// the input.
struct ValueCase {
    ParId id;
    const char* given;
    const char* stored;   // null: refused
};

// Both forms, any letter case, English and the user's words for the flags.
TEST(ParValues, TakesIndexOrValue)
{
    // For baud, both the list index 0 to 7 and the rate itself are taken, so "115200" and "7" both
    // store 7. "8", "-1", "115201" and empty text are refused. Words match apart from case but not
    // with extra blanks ("EVEN " is refused). Free-text elements such as DevID take any text,
    // blanks included. The language's no word " Nein " still matches "nein", so the given words
    // are compared without their surrounding blanks.
    const ValueCase cases[] = {
        {ParId::Port0Baud, "115200", "7"},   {ParId::Port0Baud, "7", "7"},          {ParId::Port0Baud, "1200", "0"},
        {ParId::Port0Baud, "0", "0"},        {ParId::Port0Baud, "$3", "3"},         {ParId::Port0Baud, "8", nullptr},
        {ParId::Port0Baud, "115201", nullptr}, {ParId::Port0Baud, "-1", nullptr},   {ParId::Port0Baud, "", nullptr},
        {ParId::Port1Parity, "even", "1"},      {ParId::Port1Parity, "ODD", "2"},         {ParId::Port1Parity, "None", "0"},
        {ParId::Port1Parity, "3", nullptr},     {ParId::Port1Parity, "EVEN ", nullptr},
        {ParId::Port1Interface, "rs232", "0"},    {ParId::Port1Interface, "RS485", "1"},      {ParId::Port1Interface, "RS422", nullptr},
        {ParId::DeviceType, "with ethernet port", "1"}, {ParId::DeviceType, "Without Ethernet Port", "0"},
        {ParId::DeviceType, "Ethernet", nullptr},
        {ParId::Port0Broadcast, "yes", "1"}, {ParId::Port0Broadcast, "NO", "0"},    {ParId::Port0Broadcast, "1", "1"},
        {ParId::Port0Broadcast, "0", "0"},   {ParId::Port0Broadcast, "true", nullptr}, {ParId::Port0Broadcast, "2", nullptr},
        {ParId::GatewayEnabled, "JA", "1"},   {ParId::GatewayEnabled, "nein", "0"},   {ParId::GatewayEnabled, "oui", nullptr},
        {ParId::Port0DevId, " 0x10", " 0x10"}, {ParId::OffsetRegisters, "", ""},          {ParId::Ip4, "a=b", "a=b"},
    };
    for (const ValueCase& c : cases) {
        // The third and fourth arguments are the current language's yes and no words, accepted
        // alongside English yes and no.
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
    // The words of a language whatever the keyboard types: accents and case
    // are folded, other letters stay apart.
    const std::tuple<const char*, const char*, const char*> folded[] = {
        {"si", "sì", "1"}, {"SI", "sì", "1"}, {"Sí", "sì", "1"}, {"si", "sí", "1"}, {"SÌ", "sí", "1"},
        {"so", "sì", nullptr}, {"s", "sì", nullptr}, {"sii", "sì", nullptr},
    };
    // Each triple is the typed text, the language's yes word, and the expected stored text, with
    // null for refused input.
    for (const auto& [given, yesWord, stored] : folded) {
        const std::optional<QString> got = storedTextOf(ParId::Port0Broadcast, QString::fromUtf8(given),
                                                        QString::fromUtf8(yesWord), QStringLiteral("no"));
        EXPECT_EQ(got, stored ? std::optional(QString::fromUtf8(stored)) : std::nullopt) << given << " / " << yesWord;
    }
    // Without words of a language only English counts; an empty word matches nothing.
    EXPECT_FALSE(storedTextOf(ParId::Port0Broadcast, QString()).has_value());
    EXPECT_EQ(storedTextOf(ParId::Port0Broadcast, QStringLiteral("Yes")), QStringLiteral("1"));
}

TEST(ParValues, ShowsWhatTheWindowShows)
{
    // The set mixes a changed choice, a cleared choice, a flag and a text with blanks, so each way
    // of displaying a value is used.
    ParGenSet set = ParGenSet::noFile();
    set.setIndex(ParId::Port0Parity, 2);
    set.setIndex(ParId::Port1Baud, -1);
    set.setFlag(ParId::Port1Broadcast, true);
    set.setText(ParId::Port0DevId, QStringLiteral(" $0A"));
    // A choice shows its list text, a cleared choice (-1) shows empty, flags show the English yes
    // or no, and text elements show exactly what is stored.
    const std::pair<ParId, const char*> cases[] = {
        {ParId::DeviceType, "With Ethernet Port"}, {ParId::Port0Baud, "115200"}, {ParId::Port0Parity, "ODD"},
        {ParId::Port0DevId, " $0A"}, {ParId::Port0Broadcast, "no"}, {ParId::Port1Interface, "RS485"}, {ParId::Port1Baud, ""},
        {ParId::Port1Broadcast, "yes"}, {ParId::Ip1, "192"},
    };
    for (const auto& [id, shown] : cases) EXPECT_EQ(displayValue(set, id), QString::fromUtf8(shown)) << shown;
    // Every value shown is taken back as the same stored text.
    for (int i = 0; i < kParCount; ++i) {
        if (ParId(i) == ParId::Port1Baud) continue;   // nothing selected cannot be typed
        // No language words are passed here, so the English words that displayValue gives must be
        // accepted on their own.
        EXPECT_EQ(storedTextOf(ParId(i), displayValue(set, ParId(i))), set.text(ParId(i))) << kParElements[size_t(i)].name;
    }
}

TEST(ParValues, DescribesEveryElement)
{
    // allowedValues lists a choice's entries, or gives a range as text for a numeric element.
    // checkedWhen gives the condition for checking Gateway2 and is empty for Port0Parity.
    // ruleIndexOfMessage maps 476 to 0 and 491 to 15, and gives -1 for 105.
    EXPECT_EQ(allowedValues(ParId::Port0Baud), QStringLiteral("1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200"));
    EXPECT_EQ(allowedValues(ParId::Port0Broadcast), QStringLiteral("yes, no"));
    EXPECT_EQ(allowedValues(ParId::Port1DevId), QStringLiteral("a number 1 to 250"));
    EXPECT_EQ(allowedValues(ParId::OffsetStatus), QStringLiteral("a number 0 to 61535"));
    EXPECT_EQ(checkedWhen(ParId::Gateway2), QStringLiteral("with an Ethernet port and the gateway in use"));
    EXPECT_EQ(checkedWhen(ParId::Port0Parity), QString());
    for (int i = 0; i < kParCount; ++i) EXPECT_FALSE(elementMeaning(ParId(i)).isEmpty());
    EXPECT_EQ(ruleIndexOfMessage(476), 0);
    EXPECT_EQ(ruleIndexOfMessage(491), 15);
    EXPECT_EQ(ruleIndexOfMessage(105), -1);
}

} // namespace
