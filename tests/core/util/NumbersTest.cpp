/*
 * Tables of texts for toIntDef and signedDecimal, each paired with the qint32 it must give or the
 * failure it must report.
 */
#include <gtest/gtest.h>

#include <QString>

#include "core/util/Numbers.h"

using namespace cs48213;

namespace {

struct IntCase {
    const char* text;
    qint32 expected;   // kDef when the text must not convert
};
// A value no text in the table converts to, so a wrongly applied default cannot pass for a parsed
// number.
constexpr qint32 kDef = -777;

// Leading spaces and one sign are allowed, and hex follows $, x, X, 0x or 0X. 010 is ten, not
// octal. The sign must precede the hex prefix, so $-1 fails. Trailing blanks, a tab and anything
// outside qint32 fail, including $80000000, which fits only as -$80000000.
const IntCase kIntCases[] = {
    {"0", 0},
    {"250", 250},
    {"010", 10},
    {" 12", 12},
    {"   -5", -5},
    {"+7", 7},
    {"$10", 16},
    {"$C0", 192},
    {"x1F", 31},
    {"X1f", 31},
    {"0x10", 16},
    {"0X10", 16},
    {"-$10", -16},
    {" +0x7", 7},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"$7FFFFFFF", 2147483647},
    {"-$80000000", -2147483647 - 1},
    // Not integers: the default comes back.
    {"", kDef},
    {"   ", kDef},
    {"12 ", kDef},
    {"\t5", kDef},
    {"- 5", kDef},
    {"--5", kDef},
    {"+", kDef},
    {"1.5", kDef},
    {"1a", kDef},
    {"abc", kDef},
    {"$", kDef},
    {"x", kDef},
    {"0x", kDef},
    {"0x1G", kDef},
    {"$-1", kDef},
    {"2147483648", kDef},
    {"-2147483649", kDef},
    {"$80000000", kDef},
    {"99999999999999999999", kDef},
};

TEST(IntegerConversion, TableOfTexts)
{
    for (const IntCase& c : kIntCases) {
        EXPECT_EQ(toIntDef(QString::fromLatin1(c.text), kDef), c.expected) << "text: '" << c.text << "'";
    }
}

TEST(SignedDecimal, DigitsWithAnOptionalSignOnly)
{
    // Only an optional sign and decimal digits are accepted, leading zeros included. Blanks, hex
    // and values outside qint32 give no value.
    EXPECT_EQ(signedDecimal(u"304"), 304);
    EXPECT_EQ(signedDecimal(u"+12"), 12);
    EXPECT_EQ(signedDecimal(u"-1"), -1);
    EXPECT_EQ(signedDecimal(u"0012"), 12);
    EXPECT_EQ(signedDecimal(u"2147483647"), 2147483647);
    EXPECT_EQ(signedDecimal(u"-2147483648"), -2147483647 - 1);
    for (const char16_t* bad : {u"", u"+", u"-", u" 1", u"1 ", u"$10", u"0x10", u"1.5", u"2147483648",
                                u"-2147483649", u"99999999999999999999"}) {
        EXPECT_FALSE(signedDecimal(bad).has_value()) << QString::fromUtf16(bad).toStdString();
    }
}

} // namespace
