/*
 * Tests the texts of the tool and the language files that replace them. It checks the built-in
 * catalogue of 1200 entries and the line grammar of parseLanguageLine. It checks applyLanguageText
 * over a whole text, with its line numbering and its warnings about cut entries. It checks
 * decodeLanguageBytes, which picks an encoding from a byte-order mark or else a code-set name, and
 * languageLineFor, whose lines must read back exactly. The LoadLanguage fixture then checks
 * loadLanguage: it finds a named file in the tool's folder or the installed one, falls back to
 * English, refuses oversized files, and leaves nothing of an earlier language.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/config/ToolState.h"
#include "support/TempRoot.h"
#include "core/texts/TextCatalogue.h"
#include "core/texts/LanguageFile.h"
#include "core/util/Files.h"
#include "support/ResultText.h"
#include "support/DefaultCatalogue.h"

using namespace cs48213;

namespace {

TEST(DefaultTexts, TwelveHundredEntriesWithTheReservedBlank)
{
    // count() and size() must both report 1200 for the built-in catalogue.
    const TextCatalogue c = defaultCatalogue();
    ASSERT_EQ(c.count(), 1200);
    EXPECT_EQ(c.size(), 1200);
    int blanks = 0;
    // Counts the entries that are exactly one blank, the reserved ones.
    for (int i = 0; i < c.count(); ++i) blanks += c[i] == QStringLiteral(" ");
    // 957 reserved blanks as the catalogue was designed; the tool's own
    // entries, from 1106 on, take a few of them.
    int own = 0;
    // From 1106 on, the tool's own entries take some of the reserved blanks, so the blanks plus
    // the non-blank entries from 1106 on must total 957.
    for (int i = 1106; i < c.count(); ++i) own += c[i] != QStringLiteral(" ");
    EXPECT_EQ(blanks + own, 957);
    // Spot checks of exact default texts: trailing blanks and the spelling are part of each
    // expected text, and the %1 to %4 placeholders of the tool's own entries must be present.
    const std::pair<int, const char16_t*> spot[] = {
        {0, u"Begin"},
        {9, u"None Configuration Opened "},
        {11, u"Opened Configuration of the Converter : "},
        {18, u"Error! Project not Valid"},
        {59, u"Set Sentences for NMEA 0183"},
        {60, u" "},
        {99, u" "},
        {105, u"Error! Name project is not valid"},
        {107, u"Error! Name Project is not valid"},
        {202, u"List of Avaliable Configurations"},
        {304, u"Selected Language : "},
        {305, u"Page "},
        {306, u" / "},
        {316, u"Do you want to change the Language from "},
        {317, u" to "},
        {322, u" "},
        {476, u"Port 0 (RS485)!! Device ID must be between 1 and 250"},
        {497, u"Error Ethernet!! UDP Port must be between 0 and 65535 and different from 10000"},
        {1029, u"Serch ORV Device in Network"},
        {1037, u"Error!!! Check the Ip Address"},
        {1105, u"File already exists. Do you want to overwrite?"},
        {1106, u"\"%1\" is in use by process %2 (%3 on %4). Try again when it has finished."},
        {1107, u"Another update is running: process %2 (%3 on %4) holds \"%1\". One update runs at a time: try again when it has finished."},
        {1111, u"Language file \"%1\", line %2: a text longer than %3 characters is cut to its first %3"},
        {1180, u"yes"},
        {1181, u"no"},
        {1199, u" "},
    };
    for (const auto& [index, text] : spot) EXPECT_EQ(c[index], QString::fromUtf16(text)) << index;
}

TEST(DefaultTexts, FillRestoresEveryEntry)
{
    // fillDefaultTexts overwrites every entry, not only empty ones, and keeps the count at 1200.
    TextCatalogue c = defaultCatalogue();
    c.set(0, QStringLiteral("x"));
    c.set(1199, QStringLiteral("y"));
    fillDefaultTexts(c);
    EXPECT_EQ(c[0], QStringLiteral("Begin"));
    EXPECT_EQ(c[1199], QStringLiteral(" "));
    EXPECT_EQ(c.count(), 1200);
}

// index -1 means parseLanguageLine must return nothing, and text is then unused.
struct LineCase {
    const char16_t* line;
    int index;              // -1: the line sets nothing
    const char16_t* text;
};

// Blanks around the line, the number and the = are skipped, and a + sign is taken, but STR must be
// uppercase. The index must be below the size given, a blank inside the number is refused, and an
// index too large to hold is refused. Only the first = separates. Unquoted text ends at /#/ or a
// pilcrow and is trimmed; text reduced to nothing sets nothing. Pilcrow-quoted text keeps its
// blanks, may be empty, and ignores what follows the closing pilcrow, but /#/ still ends it
// (STR19).
const LineCase kLines[] = {
    {u"STR304 = Lingua selezionata", 304, u"Lingua selezionata"},
    {u"  \tSTR304 = Lingua selezionata \t ", 304, u"Lingua selezionata"},
    {u"STR 12 = Testo", 12, u"Testo"},
    {u"STR12=Testo", 12, u"Testo"},
    {u"STR12 =Testo", 12, u"Testo"},
    {u"STR+12 = Testo", 12, u"Testo"},
    {u"str304 = Lingua", -1, nullptr},
    {u"Str304 = Lingua", -1, nullptr},
    {u"STR1200 = x", -1, nullptr},
    {u"STR1199 = x", 1199, u"x"},
    {u"STR0 = x", 0, u"x"},
    {u"STR-1 = x", -1, nullptr},
    {u"STRabc = x", -1, nullptr},
    {u"STR1 2 = x", -1, nullptr},
    {u"STR = x", -1, nullptr},
    {u"STR304 Lingua", -1, nullptr},
    {u"STR304 = ", -1, nullptr},
    {u"STR304 =", -1, nullptr},
    {u"STR304 = Pagina /#/ title of page", 304, u"Pagina"},
    {u"STR304 = /#/ untranslated", -1, nullptr},
    {u"STR306 = \u00B6 / \u00B6", 306, u" / "},
    {u"STR305 = \u00B6Pagina \u00B6 comment", 305, u"Pagina "},
    {u"STR9 = \u00B6\u00B6", 9, u""},
    {u"STR9 = \u00B6", 9, u""},
    {u"STR9 = ab\u00B6cd", 9, u"ab"},
    {u"STR19 = a = b", 19, u"a = b"},
    {u"STR19 = \u00B6 a /#/ b \u00B6", 19, u" a"},
    {u"STR99999999999 = x", -1, nullptr},
    {u"; a comment line", -1, nullptr},
    {u"", -1, nullptr},
};

TEST(LanguageLine, GrammarTable)
{
    for (const LineCase& c : kLines) {
        // 1200 is the exclusive bound the index is checked against.
        const auto parsed = parseLanguageLine(QString::fromUtf16(c.line), 1200);
        if (c.index < 0) {
            EXPECT_FALSE(parsed.has_value()) << QString::fromUtf16(c.line).toStdString();
        } else {
            ASSERT_TRUE(parsed.has_value()) << QString::fromUtf16(c.line).toStdString();
            EXPECT_EQ(parsed->index, c.index) << QString::fromUtf16(c.line).toStdString();
            EXPECT_EQ(parsed->text, QString::fromUtf16(c.text)) << QString::fromUtf16(c.line).toStdString();
        }
    }
}

// A text longer than the bound is cut there, whatever ends it, and never
// between the two halves of a surrogate pair.
TEST(LanguageLine, LongTextsAreCutToTheBound)
{
    // kMaxEntryLength is 4096, as the warning texts below show.
    const QString a4096(kMaxEntryLength, u'a');
    const QString pair = QString::fromUtf16(u"\U0001F600");   // two UTF-16 units
    struct Case {
        const char* name;
        QString line;
        QString text;
        bool cut;
    };
    // The bound counts UTF-16 units. When a surrogate pair would cross it, the cut falls before
    // the pair, so the text is one unit short of the bound. A comment after a short text does not
    // count toward the bound, and cut is true only when text was dropped.
    const Case cases[] = {
        {"exactly the bound", QStringLiteral("STR5 = ") + a4096, a4096, false},
        {"one over", QStringLiteral("STR5 = ") + a4096 + u'b', a4096, true},
        {"far over, in pilcrows", QStringLiteral("STR5 = \u00B6") + a4096 + QString(100000, u'c') + u'\u00B6', a4096, true},
        {"over before a comment", QStringLiteral("STR5 = ") + a4096 + QStringLiteral("bb /#/ note"), a4096, true},
        {"short before a long comment", QStringLiteral("STR5 = short /#/ ") + a4096 + a4096, QStringLiteral("short"), false},
        {"pair across the bound", QStringLiteral("STR5 = ") + a4096.left(kMaxEntryLength - 1) + pair + u'z',
         a4096.left(kMaxEntryLength - 1), true},
        {"pair just inside", QStringLiteral("STR5 = ") + a4096.left(kMaxEntryLength - 2) + pair + u'z',
         a4096.left(kMaxEntryLength - 2) + pair, true},
    };
    for (const Case& c : cases) {
        const auto parsed = parseLanguageLine(c.line, 1200);
        ASSERT_TRUE(parsed.has_value()) << c.name;
        EXPECT_EQ(parsed->text, c.text) << c.name;
        EXPECT_EQ(parsed->cut, c.cut) << c.name;
    }
}

TEST(LanguageText, CutLinesAreCountedFromOneWithEveryLineEnd)
{
    const QString longText(kMaxEntryLength + 1, u'x');
    TextCatalogue c = defaultCatalogue();
    const QString text = QStringLiteral("; translators' note\r\nSTR1 = ") + longText + QStringLiteral("\r\n\rSTR2 = b\nSTR3 = ")
        + longText + QStringLiteral("\n");
    // applyLanguageText returns the numbers of the lines whose text was cut, and an empty list
    // when none was.
    EXPECT_EQ(applyLanguageText(c, text), (QList<qsizetype>{2, 5}));
    EXPECT_EQ(c[1], longText.left(kMaxEntryLength));
    EXPECT_EQ(c[2], QStringLiteral("b"));
    EXPECT_EQ(c[3].size(), kMaxEntryLength);
    EXPECT_TRUE(applyLanguageText(c, u"STR1 = a\nSTR2 = b").isEmpty());
}

TEST(LanguageText, WarningNamesTheFileAndTheFirstLines)
{
    const TextCatalogue english = defaultCatalogue();
    const QString path = QStringLiteral("/opt/cs 48213/LANGUAGE/Italiano.lng");
    // One line uses the singular text. More lines use the plural text with the count, list at most
    // ten numbers, and end with an ellipsis when there are more.
    EXPECT_EQ(cutEntriesWarning(english, path, {7}),
              QStringLiteral("Language file \"/opt/cs 48213/LANGUAGE/Italiano.lng\", line 7: "
                             "a text longer than 4096 characters is cut to its first 4096"));
    EXPECT_EQ(cutEntriesWarning(english, path, {7, 9}),
              QStringLiteral("Language file \"/opt/cs 48213/LANGUAGE/Italiano.lng\", 2 lines (7, 9): "
                             "texts longer than 4096 characters are cut to their first 4096"));
    QList<qsizetype> many;
    for (qsizetype n = 1; n <= 12; ++n) many << n * 10;
    EXPECT_EQ(cutEntriesWarning(english, path, many),
              QStringLiteral("Language file \"/opt/cs 48213/LANGUAGE/Italiano.lng\", 12 lines (10, 20, 30, 40, 50, "
                             "60, 70, 80, 90, 100, \u2026): texts longer than 4096 characters are cut to their first 4096"));
}

// The warning speaks the language just read, with the placeholders in the
// translator's order; a file name that holds a placeholder stays as it is.
TEST(LanguageText, WarningIsInTheLanguageOfTheFile)
{
    TextCatalogue c = defaultCatalogue();
    // Entries 1111 and 1112 hold the singular and plural warnings. This translation puts %2 before
    // %1 and uses %4 for the count.
    applyLanguageText(c, u"STR1111 = Riga %2 di \"%1\": testo oltre %3 caratteri tagliato\n"
                         u"STR1112 = %4 righe (%2) di \"%1\": testi oltre %3 caratteri tagliati\n");
    const QString path = QStringLiteral("/opt/cs 48213/LANGUAGE/%2 Italiano.lng");
    EXPECT_EQ(cutEntriesWarning(c, path, {3}),
              QStringLiteral("Riga 3 di \"/opt/cs 48213/LANGUAGE/%2 Italiano.lng\": testo oltre 4096 caratteri tagliato"));
    EXPECT_EQ(cutEntriesWarning(c, path, {3, 8}),
              QStringLiteral("2 righe (3, 8) di \"/opt/cs 48213/LANGUAGE/%2 Italiano.lng\": testi oltre 4096 caratteri tagliati"));
}

TEST(LanguageLine, EmptyTextKeepsTheCurrentEntryAndLaterLinesWin)
{
    TextCatalogue c = defaultCatalogue();
    // STR304 with an empty text or only a comment leaves the default; STR13 given twice takes the
    // later B.
    applyLanguageText(c, u"STR13 = A\nSTR304 = \nSTR13 = B\nSTR304 = /#/ nothing\n");
    EXPECT_EQ(c[13], QStringLiteral("B"));
    EXPECT_EQ(c[304], QStringLiteral("Selected Language : "));
}

TEST(LanguageLine, IndexesBeyondTheCatalogueSizeAreRefused)
{
    // A default-constructed catalogue has size 0, so any index is out of range and the line sets
    // nothing.
    TextCatalogue empty;   // size 0 until the defaults are filled
    applyLanguageText(empty, u"STR0 = x");
    EXPECT_EQ(empty.count(), 0);
    // The second argument is an exclusive bound: index 5 is refused and 4 is taken when it is 5.
    EXPECT_FALSE(parseLanguageLine(u"STR5 = x", 5).has_value());
    EXPECT_TRUE(parseLanguageLine(u"STR4 = x", 5).has_value());
}

TEST(LanguageText, EveryKindOfLineEnd)
{
    // Each text uses one style of line end. Blank lines from doubled ends are ignored, and a last
    // line without a line end still sets its entry.
    for (const char16_t* text : {u"STR1 = a\r\nSTR2 = b\r\nSTR3 = c", u"STR1 = a\nSTR2 = b\nSTR3 = c\n",
                                 u"STR1 = a\rSTR2 = b\rSTR3 = c\r", u"STR1 = a\r\rSTR2 = b\n\nSTR3 = c"}) {
        TextCatalogue c = defaultCatalogue();
        applyLanguageText(c, QString::fromUtf16(text));
        EXPECT_EQ(c[1], QStringLiteral("a"));
        EXPECT_EQ(c[2], QStringLiteral("b"));
        EXPECT_EQ(c[3], QStringLiteral("c"));
    }
}

TEST(LanguageBytes, OnlyTheFirstUtf8MarkIsAMark)
{
    const QByteArray bom("\xEF\xBB\xBF");
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // Only a mark at the very start is removed. A further mark, right after it or after a line
    // end, stays in the text as U+FEFF.
    const Case cases[] = {
        {bom + "STR1 = a", QStringLiteral("STR1 = a")},
        {bom + bom + "STR1 = a", QStringLiteral("\uFEFFSTR1 = a")},
        {bom + bom + bom + "STR1 = a", QStringLiteral("\uFEFF\uFEFFSTR1 = a")},
        {bom + "STR1 = a\n" + bom + "STR2 = b", QStringLiteral("STR1 = a\n\uFEFFSTR2 = b")},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeLanguageBytes(c.bytes, "UTF-8"), c.text) << c.bytes.toHex().toStdString();

    // The second mark is text, so line 1 does not start with STR and is ignored.
    TextCatalogue catalogue = defaultCatalogue();
    applyLanguageText(catalogue, decodeLanguageBytes(bom + bom + "STR0 = Inizio\r\nSTR1 = Passo 1\r\n", "UTF-8"));
    EXPECT_EQ(catalogue[0], QStringLiteral("Begin"));
    EXPECT_EQ(catalogue[1], QStringLiteral("Passo 1"));
}

TEST(LanguageBytes, ByteOrderMarksSelectTheEncoding)
{
    const QString expected = QStringLiteral("STR1 = Citt\u00E0 \u20AC");
    // A byte-order mark outranks the code set named as the second argument: the UTF-8, UTF-16LE
    // and UTF-16BE marks each decode the same text while ISO-8859-1 is named.
    EXPECT_EQ(decodeLanguageBytes(QByteArray("\xEF\xBB\xBF") + expected.toUtf8(), "ISO-8859-1"), expected);

    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (const QChar ch : expected) {
        // Builds the UTF-16 bytes by hand from each QChar: low byte first for le, high byte first
        // for be.
        le.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
        be.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xFF));
    }
    EXPECT_EQ(decodeLanguageBytes(le, "ISO-8859-1"), expected);
    EXPECT_EQ(decodeLanguageBytes(be, "ISO-8859-1"), expected);
    // A dangling last byte of UTF-16 is dropped.
    EXPECT_EQ(decodeLanguageBytes(le + 'x', "ISO-8859-1"), expected);
}

TEST(LanguageBytes, UnpairedSurrogatesOfUtf16BecomeReplacementCharacters)
{
    struct Case {
        QByteArray units;   // UTF-16 LE after the mark
        QString expected;
    };
    // Each case is UTF-16LE units after an FF FE mark. A surrogate without its partner becomes
    // U+FFFD, including a high one at the end of the input and a low one before a high one; other
    // units pass through.
    const Case cases[] = {
        {QByteArray("a\0\x3D\xD8\x00\xDEz\0", 8), QStringLiteral("a\U0001F600z")},   // a pair stays
        {QByteArray("a\0\x3D\xD8z\0", 6), QStringLiteral("a\uFFFDz")},                 // high alone
        {QByteArray("a\0\x00\xDEz\0", 6), QStringLiteral("a\uFFFDz")},                 // low alone
        {QByteArray("\x00\xDE\x3D\xD8", 4), QStringLiteral("\uFFFD\uFFFD")},           // the wrong order
        {QByteArray("a\0\x3D\xD8", 4), QStringLiteral("a\uFFFD")},                      // cut at the end
    };
    for (const Case& c : cases) {
        const QString text = decodeLanguageBytes(QByteArray("\xFF\xFE") + c.units, "UTF-8");
        EXPECT_EQ(text, c.expected) << c.units.toHex().toStdString();
        // Big-endian input is the same text.
        QByteArray be("\xFE\xFF");
        // Swaps each byte pair to build the big-endian form; the i + 1 bound leaves out an odd
        // last byte.
        for (qsizetype i = 0; i + 1 < c.units.size(); i += 2) be.append(c.units[i + 1]).append(c.units[i]);
        EXPECT_EQ(decodeLanguageBytes(be, "UTF-8"), c.expected) << c.units.toHex().toStdString();
    }
}

TEST(LanguageBytes, WithoutAMarkTheLocaleCodePageDecides)
{
    const QByteArray latin("STR1 = Citt\xE0 \x80");
    // With no mark, the named code set decides: the same bytes give different texts in ISO-8859-1
    // and CP1252. Bytes that are invalid in UTF-8 or ASCII become U+FFFD.
    EXPECT_EQ(decodeLanguageBytes(latin, "ISO-8859-1"), QStringLiteral("STR1 = Citt\u00E0 \u0080"));
    EXPECT_EQ(decodeLanguageBytes(latin, "CP1252"), QStringLiteral("STR1 = Citt\u00E0 \u20AC"));
    // The same bytes in a UTF-8 locale are not valid UTF-8.
    EXPECT_EQ(decodeLanguageBytes(latin, "UTF-8"), QStringLiteral("STR1 = Citt\uFFFD \uFFFD"));
    EXPECT_EQ(decodeLanguageBytes(QStringLiteral("Citt\u00E0").toUtf8(), "UTF-8"), QStringLiteral("Citt\u00E0"));
    // Plain ASCII reads the same in every code page.
    EXPECT_EQ(decodeLanguageBytes("STR1 = x", "ANSI_X3.4-1968"), QStringLiteral("STR1 = x"));
    EXPECT_EQ(decodeLanguageBytes("a\xE0z", "ANSI_X3.4-1968"), QStringLiteral("a\uFFFDz"));
}

// Code pages of more than one byte a character, and ones only a name selects.
TEST(LanguageBytes, NamedCodeSetsDecodeAndMarkWhatIsInvalid)
{
    struct Case {
        const char* codeset;
        QByteArray bytes;
        QString expected;
    };
    // A sequence cut off at the end of the input becomes U+FFFD. So does a lone surrogate in
    // UTF-16 named without a mark. A code-set name no converter knows falls back to Latin-1.
    const Case cases[] = {
        {"KOI8-R", "STR1 = \xF0\xD2\xC9\xD7\xC5\xD4", QStringLiteral("STR1 = \u041F\u0440\u0438\u0432\u0435\u0442")},
        {"SHIFT_JIS", "STR1 = \x93\xFA\x96\x7B", QStringLiteral("STR1 = \u65E5\u672C")},
        {"SHIFT_JIS", "STR1 = \x93\xFA\x96", QStringLiteral("STR1 = \u65E5\uFFFD")},   // cut off at the end
        {"GB18030", "a\xD6\xD0z", QStringLiteral("a\u4E2Dz")},
        // A code set named without a mark: a lone surrogate is still no character.
        {"UTF-16LE", QByteArray("a\0\x3D\xD8z\0", 6), QStringLiteral("a\uFFFDz")},
        {"UTF-16BE", QByteArray("\0a\xDE\x00\0z", 6), QStringLiteral("a\uFFFDz")},
        // A name no converter knows reads as Latin-1.
        {"NO-SUCH-CODESET", "Citt\xE0", QStringLiteral("Citt\u00E0")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeLanguageBytes(c.bytes, c.codeset), c.expected) << c.codeset << ' ' << c.bytes.toHex().toStdString();
    }
}

TEST(LanguageBytes, NulEndsTheText)
{
    // The byte count 25 keeps the NUL and the bytes after it in the array; decoding must stop at
    // the NUL. The UTF-16 case below stops at a NUL unit the same way.
    EXPECT_EQ(decodeLanguageBytes(QByteArray("STR1 = a\nSTR2 = b\0\nSTR3 = c", 25), "UTF-8"),
              QStringLiteral("STR1 = a\nSTR2 = b"));
    const QByteArray le("\xFF\xFE" "a\0b\0\0\0c\0", 10);
    EXPECT_EQ(decodeLanguageBytes(le, "UTF-8"), QStringLiteral("ab"));
}

// Catalogue entries written as language lines read back unchanged, blanks and
// control characters inside the text included.
TEST(LanguageLine, WrittenLinesReadBackExactly)
{
    TextCatalogue source = defaultCatalogue();
    source.set(5, QStringLiteral("  padded\ttext  "));
    source.set(6, QString());
    source.set(7, QStringLiteral("a = b"));
    source.set(8, QStringLiteral("\u00E8\u20AC\U0001F600"));
    QString file;
    // languageLineFor writes one line for each entry, which applyLanguageText parses back.
    for (int i = 0; i < source.count(); ++i) file += languageLineFor(i, source[i]) + u'\n';
    TextCatalogue target;
    fillDefaultTexts(target);
    // Every target entry is first made stale, so any line that fails to set its entry shows up as
    // a mismatch.
    for (int i = 0; i < target.count(); ++i) target.set(i, QStringLiteral("stale"));
    applyLanguageText(target, file);
    for (int i = 0; i < source.count(); ++i) ASSERT_EQ(target[i], source[i]) << i;
}

// Fixture with a fresh TempRoot whose LANGUAGE folder is the tool's language folder; lng writes
// <name>.lng there.
class LoadLanguage : public ::testing::Test {
protected:
    TempRoot root;
    ToolState state;
    TextCatalogue catalogue;
    void SetUp() override
    {
        state.languageDir = root.file("LANGUAGE");
        root.mkdir("LANGUAGE");
    }
    void lng(const char* name, const QByteArray& bytes) { root.write(QStringLiteral("LANGUAGE/%1.lng").arg(name), bytes); }
};

TEST_F(LoadLanguage, NamedFileOverridesTheDefaults)
{
    // A leading UTF-8 mark is skipped, entries not in the file keep their defaults (entry 16), and
    // languageName stays as requested.
    lng("Italiano", "\xEF\xBB\xBFSTR0 = Inizio\r\nSTR15 = Nuova Configurazione\r\n");
    state.languageName = QStringLiteral("Italiano");
    EXPECT_EQ(errorOf(loadLanguage(catalogue, state)), QString());
    EXPECT_EQ(catalogue[0], QStringLiteral("Inizio"));
    EXPECT_EQ(catalogue[15], QStringLiteral("Nuova Configurazione"));
    EXPECT_EQ(catalogue[16], QStringLiteral("Open Configuration"));
    EXPECT_EQ(state.languageName, QStringLiteral("Italiano"));
}

TEST_F(LoadLanguage, MissingFileFallsBackToEnglishFile)
{
    lng("English", "STR0 = Start\n");
    // A missing named file falls back to English.lng without an error, and languageName becomes
    // English.
    state.languageName = QStringLiteral("Klingon");
    EXPECT_EQ(errorOf(loadLanguage(catalogue, state)), QString());
    EXPECT_EQ(state.languageName, QStringLiteral("English"));
    EXPECT_EQ(catalogue[0], QStringLiteral("Start"));
}

// The settings keep just the name: the language is loaded from the tool's
// folder when it is there, else from the installation's, and so is English.
TEST_F(LoadLanguage, InstalledLanguagesAreFoundAndTheOwnFileWins)
{
    // The installed folder is used only when the tool's LANGUAGE folder has no file of that name.
    // The fallback to English searches in the same order, so the tool's own English.lng wins once
    // it is written.
    state.installedLanguageDir = root.file("share/LANGUAGE");
    root.write("share/LANGUAGE/Deutsch.lng", "STR0 = Anfang\n");
    root.write("share/LANGUAGE/English.lng", "STR0 = Installed start\n");
    struct Case {
        const char* name;
        const char* loaded;
        const char* text;
    };
    const Case before[] = {{"Deutsch", "Deutsch", "Anfang"}, {"Klingon", "English", "Installed start"}};
    for (const Case& c : before) {
        state.languageName = QLatin1String(c.name);
        EXPECT_EQ(errorOf(loadLanguage(catalogue, state)), QString());
        EXPECT_EQ(state.languageName, QLatin1String(c.loaded));
        EXPECT_EQ(catalogue[0], QLatin1String(c.text));
    }
    lng("Deutsch", "STR0 = Eigener Anfang\n");
    lng("English", "STR0 = Own start\n");
    const Case after[] = {{"Deutsch", "Deutsch", "Eigener Anfang"}, {"Klingon", "English", "Own start"}};
    for (const Case& c : after) {
        state.languageName = QLatin1String(c.name);
        EXPECT_EQ(errorOf(loadLanguage(catalogue, state)), QString());
        EXPECT_EQ(state.languageName, QLatin1String(c.loaded));
        EXPECT_EQ(catalogue[0], QLatin1String(c.text));
    }
}

TEST_F(LoadLanguage, NeitherFileGivesDefaultsAndEnglish)
{
    // With neither the named file nor an English file, the built-in texts stay and no error is
    // reported. An empty name and a name with a path end up here too.
    for (const QString& name : {QStringLiteral("Klingon"), QString(), QStringLiteral("../LANGUAGE/Klingon")}) {
        state.languageName = name;
        EXPECT_EQ(errorOf(loadLanguage(catalogue, state)), QString());
        EXPECT_EQ(state.languageName, QStringLiteral("English"));
        EXPECT_EQ(catalogue.count(), 1200);
        EXPECT_EQ(catalogue[0], QStringLiteral("Begin"));
    }
}

TEST_F(LoadLanguage, NamesThatLeaveTheFolderCountAsMissing)
{
    root.write("Secret.lng", "STR0 = Outside\n");
    lng("English", "STR0 = Start\n");
    // Each name resolves outside LANGUAGE and is treated like a missing file, so English.lng is
    // loaded instead of Secret.lng.
    for (const char* name : {"../Secret", "..", "sub/../../Secret"}) {
        state.languageName = QString::fromLatin1(name);
        errorOf(loadLanguage(catalogue, state));
        EXPECT_EQ(state.languageName, QStringLiteral("English")) << name;
        EXPECT_EQ(catalogue[0], QStringLiteral("Start")) << name;
    }
}

TEST_F(LoadLanguage, SwitchingLanguagesLeavesNothingOfTheEarlierOne)
{
    lng("Italiano", "STR0 = Inizio\nSTR12 = Informazioni\n");
    lng("Deutsch", "STR0 = Anfang\n");
    state.languageName = QStringLiteral("Italiano");
    errorOf(loadLanguage(catalogue, state));
    state.languageName = QStringLiteral("Deutsch");
    errorOf(loadLanguage(catalogue, state));
    EXPECT_EQ(catalogue[0], QStringLiteral("Anfang"));
    // Deutsch does not set entry 12, so after the switch it must show the English default, not the
    // Italian text.
    EXPECT_EQ(catalogue[12], QStringLiteral("Information"));
}

// A file of the largest size the reader takes, nearly all one entry: the
// entry is cut, the rest of the file still counts, and the warning says
// where, in the language read.
TEST_F(LoadLanguage, OversizedEntryIsCutWithAWarning)
{
    QByteArray bytes = "\xEF\xBB\xBFSTR0 = Inizio\r\n\r\nSTR15 = \xC2\xB6";
    const QByteArray tail = "\xC2\xB6\r\nSTR16 = Apri\r\nSTR1111 = File \"%1\", riga %2: testo tagliato a %3\r\n";
    bytes += QByteArray(kMaxLanguageFileSize - bytes.size() - tail.size(), 'W');
    bytes += tail;
    ASSERT_EQ(bytes.size(), kMaxLanguageFileSize);
    lng("Italiano", bytes);
    lng("Deutsch", "STR0 = Anfang\n");
    state.languageName = QStringLiteral("Italiano");
    QStringList warnings;
    // The third argument collects the warnings about cut entries, each naming the file by its
    // native path.
    EXPECT_EQ(errorOf(loadLanguage(catalogue, state, &warnings)), QString());
    EXPECT_EQ(catalogue[0], QStringLiteral("Inizio"));
    EXPECT_EQ(catalogue[15], QString(kMaxEntryLength, u'W'));
    EXPECT_EQ(catalogue[16], QStringLiteral("Apri"));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("File \"%1\", riga 3: testo tagliato a 4096")
                                        .arg(QDir::toNativeSeparators(root.file("LANGUAGE/Italiano.lng")))});

    warnings.clear();
    state.languageName = QStringLiteral("Deutsch");
    // A clean load into the cleared list adds no warning.
    EXPECT_EQ(errorOf(loadLanguage(catalogue, state, &warnings)), QString());
    EXPECT_TRUE(warnings.isEmpty());
}

// One byte over the language files' limit: the file is refused as too large
// before anything of it is decoded, and the texts stay the defaults.
TEST_F(LoadLanguage, AFileOverTheLimitIsRefusedAsTooLarge)
{
    QByteArray bytes = "STR0 = Inizio\n";
    // kMaxLanguageFileSize + 1 bytes: the file is refused with an error naming its native path and
    // the 1 MiB limit, the catalogue keeps its defaults, and no warning is added.
    bytes += QByteArray(kMaxLanguageFileSize + 1 - bytes.size(), ' ');
    lng("Italiano", bytes);
    state.languageName = QStringLiteral("Italiano");
    QStringList warnings;
    EXPECT_EQ(errorOf(loadLanguage(catalogue, state, &warnings)),
              QStringLiteral("Cannot read file \"%1\": the file is larger than 1 MiB")
                  .arg(QDir::toNativeSeparators(root.file("LANGUAGE/Italiano.lng"))));
    EXPECT_EQ(catalogue[0], QStringLiteral("Begin"));
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(LoadLanguage, UnreadableFileIsReportedAndDefaultsStay)
{
    // A folder named like the file exists but is not a file: it is missing.
    root.mkdir("LANGUAGE/Folder.lng");
    state.languageName = QStringLiteral("Folder");
    EXPECT_EQ(errorOf(loadLanguage(catalogue, state)), QString());
    EXPECT_EQ(state.languageName, QStringLiteral("English"));

    lng("Locked", "STR0 = Chiuso\n");
    // With all permissions removed, opening should fail. If the probe can still open the file,
    // this check cannot be made and the test is skipped.
    QFile::setPermissions(root.file("LANGUAGE/Locked.lng"), QFileDevice::Permissions());
    QFile probe(root.file("LANGUAGE/Locked.lng"));
    if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "this user can read any file";
    state.languageName = QStringLiteral("Locked");
    // Unlike a missing file, an unreadable one gives an error that names it. languageName is kept
    // as requested and the catalogue keeps its defaults.
    const QString error = errorOf(loadLanguage(catalogue, state));
    EXPECT_TRUE(error.contains(QStringLiteral("Locked.lng"))) << error.toStdString();
    EXPECT_EQ(state.languageName, QStringLiteral("Locked"));
    EXPECT_EQ(catalogue[0], QStringLiteral("Begin"));
}

} // namespace
