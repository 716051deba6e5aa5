/*
 * Checks escapeLine against a table of texts and their escaped one-line forms.
 */
#include <gtest/gtest.h>

#include <QString>

#include "core/util/TextEscape.h"

using namespace cs48213;

namespace {

TEST(EscapeLine, ControlAndFormatCharactersAndTheBackslashAreEscaped)
{
    const struct {
        QString text;
        QString escaped;
    } cases[] = {
        {QStringLiteral("Plant North"), QStringLiteral("Plant North")},
        {QStringLiteral("ext\nLINE"), QStringLiteral("ext\\nLINE")},
        {QStringLiteral("a\r\nb\tc"), QStringLiteral("a\\r\\nb\\tc")},
        {QStringLiteral("C:\\dir"), QStringLiteral("C:\\\\dir")},
        {QStringLiteral("\\n"), QStringLiteral("\\\\n")},   // a backslash and an n stay two characters
        {QString(QChar(0x1B)) + QStringLiteral("[2J"), QStringLiteral("\\x1b[2J")},
        {QString(QChar(0x7F)), QStringLiteral("\\x7f")},
        {QString(QChar(0x85)), QStringLiteral("\\x85")},
        {QString(QChar(0)), QStringLiteral("\\x00")},
        {QStringLiteral("abc") + QChar(0x202E) + QStringLiteral("fdp.exe"), QStringLiteral("abc\\u202efdp.exe")},
        {QStringLiteral("zero") + QChar(0x200B) + QStringLiteral("width"), QStringLiteral("zero\\u200bwidth")},
        {QStringLiteral("line") + QChar(0x2028) + QStringLiteral("sep") + QChar(0x2029),
         QStringLiteral("line\\u2028sep\\u2029")},
        {QStringLiteral("tag") + QString::fromUcs4(U"\U000E0041", 1), QStringLiteral("tag\\U000e0041")},
        {QStringLiteral("Süd 工場 ") + QString::fromUcs4(U"\U0001F600", 1), QStringLiteral("Süd 工場 ") + QString::fromUcs4(U"\U0001F600", 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(escapeLine(c.text), c.escaped) << c.text.toStdString();
}

} // namespace
