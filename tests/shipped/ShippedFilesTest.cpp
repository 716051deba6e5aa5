// The files the tool ships beside its programs, checked as the built tool
// reads them: the language files through `cs48213-cli texts --language`, the
// flags as pictures, the completion against the program's own element list.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>

// Test names and failures show the language's name, not QString's bytes.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toStdString();
}

namespace {

// The source tree's language folder is what counts as shipped. The build folder's copy on the next
// line is checked against it, and it also holds English.lng and the flag pictures.
const QString kSourceLanguages = QStringLiteral(CS_SOURCE_DATA_DIR "/LANGUAGE");
const QString kBuiltLanguages = QStringLiteral(CS_BIN_DIR "/LANGUAGE");
// The UTF-8 byte order mark. Every shipped file must start with it, and English.lng must be
// exactly this plus the built-in `texts` output.
const QByteArray kBom("\xEF\xBB\xBF");
// parseCatalogue fails the test unless `texts` prints exactly this many entries, so a catalogue
// that grows or shrinks needs this changed too.
constexpr int kCatalogueSize = 1200;

// code stays -1 when the program timed out or crashed, so a test that expects 0 fails instead of
// reading a meaningless exit code.
struct CliRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

CliRun runCli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(CS_BIN_DIR "/cs48213-cli"), args);
    CliRun run;
    // After 60 seconds it gives up and returns -1 with empty output, without reading what was
    // printed so far.
    if (!p.waitForFinished(60000)) return run;
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

// Uses EXPECT because ASSERT_* only works in functions returning void. A file that cannot be
// opened records a failure and yields an empty array, which the caller then compares.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path) << ": " << qPrintable(f.errorString());
    return f.readAll();
}

// An ASSERT here leaves only writeFile. The calling test goes on after the recorded failure.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The catalogue as `texts` prints it: one "STR<i> = ¶<text>¶" line per entry.
std::map<int, QString> parseCatalogue(const QByteArray& out)
{
    // Pilcrows quote each text so leading and trailing blanks survive. The greedy (.*) keeps any
    // pilcrow inside a text. A repeated index overwrites the earlier entry, so a duplicate shows
    // up as a count below kCatalogueSize.
    static const QRegularExpression line(QStringLiteral("^STR(\\d+) = \u00B6(.*)\u00B6$"));
    std::map<int, QString> texts;
    const QStringList lines = QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& l : lines) {
        const QRegularExpressionMatch m = line.match(l);
        EXPECT_TRUE(m.hasMatch()) << "not a catalogue line: " << qPrintable(l);
        if (m.hasMatch()) texts[m.captured(1).toInt()] = m.captured(2);
    }
    EXPECT_EQ(int(texts.size()), kCatalogueSize);
    return texts;
}

// A tool folder of its own: the build's folder may hold a user's settings.
std::map<int, QString> loadCatalogue(const QString& root, const QString& language = {})
{
    // An empty language sends no --language, which gives the built-in English. Any stderr output
    // fails the test even on exit code 0, and the output is still parsed.
    QStringList args{QStringLiteral("--root"), root, QStringLiteral("texts")};
    if (!language.isEmpty()) args << QStringLiteral("--language") << language;
    const CliRun run = runCli(args);
    EXPECT_EQ(run.code, 0) << run.err.constData();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    return parseCatalogue(run.out);
}

// Loaded once per test process from an empty temporary root, so no language file or settings can
// alter the English texts. The folder is removed when the lambda returns, after the program has
// run.
const std::map<int, QString>& builtInTexts()
{
    static const std::map<int, QString> texts = [] {
        QTemporaryDir root;
        return loadCatalogue(root.path());
    }();
    return texts;
}

// An entry whose text is a single blank counts as unused. It has no line in a language file and
// must stay a single blank in every translation.
bool isUnused(const QString& text)
{
    return text == u" ";
}

// What a translation must carry over unchanged: line-break markers, format
// placeholders (%1, %s, {0}) and every number (ranges, port and step numbers).
QStringList fixedParts(const QString& text)
{
    // Alternatives are tried left to right, so %1 is taken whole before \d+ could take its digit.
    // Sorting lets a translation reorder parts but not drop or add any: "Step 2: %1 /#/" gives
    // ["%1", "/#/", "2"].
    static const QRegularExpression parts(QStringLiteral("/#/|%\\d+|%[a-zA-Z]|\\{\\d*\\}|\\d+"));
    QStringList found;
    for (const QRegularExpressionMatch& m : parts.globalMatch(text)) found << m.captured();
    found.sort();
    return found;
}

QStringList shippedTranslations()
{
    QStringList names;
    // Sorted file names without ".lng"; they become the ShippedLanguage parameters.
    for (const QString& file : QDir(kSourceLanguages).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name)) {
        names << file.chopped(4);
    }
    return names;
}

std::string asciiName(const testing::TestParamInfo<QString>& info)
{
    // gtest parameter names allow only ASCII letters, digits and underscores. Decomposing splits
    // "ñ" into "n" plus a combining tilde, which is then dropped, so "Español" becomes "Espanol".
    const QString decomposed = info.param.normalized(QString::NormalizationForm_D);
    std::string name;
    for (const QChar c : decomposed) {
        if (c.isLetterOrNumber() && c.unicode() < 128) name += char(c.unicode());
    }
    return name;
}

// Each test gets a fresh tool folder holding only this one language file, copied byte for byte.
// file_ keeps those bytes for the checks on the file itself.
class ShippedLanguage : public testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        // QFile does not create folders, so LANGUAGE must exist before the copy is written.
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("LANGUAGE")));
        file_ = readFile(kSourceLanguages + u'/' + GetParam() + QStringLiteral(".lng"));
        writeFile(root_.filePath(QStringLiteral("LANGUAGE/") + GetParam() + QStringLiteral(".lng")), file_);
    }

    QTemporaryDir root_;
    QByteArray file_;
};

TEST(ShippedLanguages, AreThere)
{
    // An empty list would instantiate no ShippedLanguage tests at all; this catches a folder or
    // pattern that finds nothing.
    EXPECT_GE(shippedTranslations().size(), 4);
}

TEST_P(ShippedLanguage, IsUtf8WithByteOrderMarkAndUnixLineEnds)
{
    ASSERT_TRUE(file_.startsWith(kBom));
    EXPECT_FALSE(file_.contains('\r'));
    EXPECT_TRUE(file_.endsWith('\n'));
    const QString text = QString::fromUtf8(file_);
    // fromUtf8 turns invalid sequences into U+FFFD, so finding one means the bytes were not valid
    // UTF-8.
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << "not valid UTF-8";
}

TEST_P(ShippedLanguage, TheBuildCopiesItUnchangedIntoTheToolsFolder)
{
    // Fails when the build did not re-copy the file after it was edited.
    EXPECT_TRUE(readFile(kBuiltLanguages + u'/' + GetParam() + QStringLiteral(".lng")) == file_)
        << "build/bin/LANGUAGE holds an old copy";
}

// Every line that sets a text is in the plain form a translator expects, and
// the reader takes it exactly as written: the file is parsed, not skipped.
TEST_P(ShippedLanguage, EveryLineIsReadAsWritten)
{
    const std::map<int, QString> loaded = loadCatalogue(root_.path(), GetParam());
    static const QRegularExpression setting(QStringLiteral("^STR(\\d+) = (\\S.*)$"));
    static const QRegularExpression quoted(QStringLiteral("^\u00B6(.*)\u00B6$"));
    int lines = 0;
    // The BOM is skipped. Lines not starting with STR, such as blank or comment lines, are
    // ignored.
    for (const QString& line : QString::fromUtf8(file_.mid(kBom.size())).split(u'\n')) {
        if (!line.startsWith(QStringLiteral("STR"))) continue;
        ++lines;
        const QRegularExpressionMatch m = setting.match(line);
        ASSERT_TRUE(m.hasMatch()) << "not of the form STR<n> = <text>: " << qPrintable(line);
        QString text = m.captured(2);
        ASSERT_FALSE(text.contains(QStringLiteral("/#/"))) << "a comment cuts the text: " << qPrintable(line);
        // Unquoted text may not have outer blanks; a text needing them is quoted. "STR5 = ¶ of ¶"
        // passes this check, and once unquoted it must load as " of ".
        ASSERT_EQ(text, text.trimmed()) << qPrintable(line);
        if (const QRegularExpressionMatch q = quoted.match(text); q.hasMatch()) text = q.captured(1);
        // After one pair of quotes is removed, no pilcrow may remain inside.
        ASSERT_FALSE(text.contains(QChar(0x00B6))) << qPrintable(line);
        const int index = m.captured(1).toInt();
        ASSERT_TRUE(loaded.count(index)) << qPrintable(line);
        EXPECT_EQ(loaded.at(index), text) << qPrintable(line);
    }
    // The number of STR lines must equal the number of built-in entries whose text is not a single
    // blank.
    EXPECT_EQ(lines, std::count_if(builtInTexts().begin(), builtInTexts().end(),
                                   [](const auto& e) { return !isUnused(e.second); }))
        << "one line per entry with a text";
}

TEST_P(ShippedLanguage, TranslatesExactlyTheEntriesThatHaveATextAndKeepsWhatIsFixed)
{
    const std::map<int, QString> loaded = loadCatalogue(root_.path(), GetParam());
    const std::map<int, QString>& english = builtInTexts();
    // Compared by size first so that at() below cannot throw on a missing index.
    ASSERT_EQ(loaded.size(), english.size());
    int changed = 0;
    for (const auto& [index, source] : english) {
        const QString& text = loaded.at(index);
        SCOPED_TRACE(QStringLiteral("STR%1: \"%2\" / \"%3\"").arg(index).arg(source, text).toStdString());
        // Checked both ways: an unused entry stays unused, and a used one is never set to a single
        // blank.
        EXPECT_EQ(isUnused(text), isUnused(source));
        if (isUnused(source)) continue;
        EXPECT_FALSE(text.trimmed().isEmpty());
        EXPECT_EQ(fixedParts(text), fixedParts(source));
        // Entries joined with values carry the separating blanks.
        if (source.startsWith(u' ')) {
            EXPECT_TRUE(text.startsWith(u' '));
        }
        if (source.endsWith(u' ')) {
            EXPECT_TRUE(text.endsWith(u' '));
        }
        if (text != source) ++changed;
    }
    // Names (Ethernet, Firmware, OK) may stay as they are; most texts may not.
    EXPECT_GT(changed, int(english.size() - 957) * 3 / 4);
}

// Spanish opens every exclamation it closes, as the tool reads the file:
// "\u00A1Error en Ethernet! ...", "\u00A1\u00A1\u00A1Error!!! ...", never "Error Opciones!!".
TEST(ShippedSpanish, OpensEveryExclamation)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("LANGUAGE")));
    const QString file = QStringLiteral("Espa\u00F1ol.lng");
    writeFile(root.filePath(QStringLiteral("LANGUAGE/") + file), readFile(kSourceLanguages + u'/' + file));
    int closed = 0;
    // chopped(4) drops ".lng", giving the language name that --language takes.
    for (const auto& [index, text] : loadCatalogue(root.path(), file.chopped(4))) {
        // Each closing mark ends an opening one before it, and none is left open.
        int open = 0;
        bool unopened = false;
        for (const QChar c : text) {
            if (c == u'\u00A1') {
                ++open;
            } else if (c == u'!') {
                ++closed;
                // A "!" met while nothing is open marks the text. open never goes below 0, so in
                // "¡A! B!" the second "!" is caught and the first pair does not hide it.
                unopened = unopened || open == 0;
                open = std::max(open - 1, 0);
            }
        }
        EXPECT_FALSE(unopened) << "STR" << index << ": " << text.toStdString();
        EXPECT_EQ(open, 0) << "STR" << index << ": " << text.toStdString();
    }
    // closed counts over all entries, so 0 means no message with "!" was loaded at all.
    EXPECT_GT(closed, 0);   // the file was read, with its messages
}

TEST_P(ShippedLanguage, RoundTripsThroughTheTextsCommand)
{
    // The --bom output is written back as a language file and read again. It must reproduce
    // itself, so every text survives quoting and parsing.
    const CliRun first = runCli({QStringLiteral("--root"), root_.path(), QStringLiteral("texts"),
                              QStringLiteral("--language"), GetParam(), QStringLiteral("--bom")});
    ASSERT_EQ(first.code, 0) << first.err.constData();
    writeFile(root_.filePath(QStringLiteral("LANGUAGE/Again.lng")), first.out);
    const CliRun second = runCli({QStringLiteral("--root"), root_.path(), QStringLiteral("texts"),
                               QStringLiteral("--language"), QStringLiteral("Again"), QStringLiteral("--bom")});
    ASSERT_EQ(second.code, 0) << second.err.constData();
    EXPECT_EQ(second.out, first.out);
    // Differing from English.lng shows the language was actually applied rather than the built-in
    // texts.
    EXPECT_NE(first.out, readFile(kBuiltLanguages + QStringLiteral("/English.lng")));
}

TEST_P(ShippedLanguage, HasAFlag)
{
    const QImage flag(kBuiltLanguages + u'/' + GetParam() + QStringLiteral(".bmp"));
    ASSERT_FALSE(flag.isNull());
    // 48×32 is the size the flag test below also requires.
    EXPECT_EQ(flag.size(), QSize(48, 32));
}

// asciiName yields test names such as Shipped/ShippedLanguage.HasAFlag/Espanol.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLanguage, testing::ValuesIn(shippedTranslations()), asciiName);

TEST(EnglishLanguageFile, IsTheBuiltInTexts)
{
    QTemporaryDir root;
    const CliRun run = runCli({QStringLiteral("--root"), root.path(), QStringLiteral("texts")});
    ASSERT_EQ(run.code, 0);
    // English.lng must be exactly the BOM followed by the built-in `texts` output from an empty
    // root.
    EXPECT_TRUE(readFile(kBuiltLanguages + QStringLiteral("/English.lng")) == kBom + run.out)
        << "English.lng differs from the built-in texts";
}

// The options window draws magenta see-through; a flag must still show.
TEST(Flags, AreDrawnAtTheOptionsWindowsSizeAndShowMoreThanTheKey)
{
    for (const QString& name : {QStringLiteral("English"), QStringLiteral("DefaultFlag")}) {
        SCOPED_TRACE(name.toStdString());
        const QImage flag(kBuiltLanguages + u'/' + name + QStringLiteral(".bmp"));
        ASSERT_FALSE(flag.isNull());
        EXPECT_EQ(flag.size(), QSize(48, 32));
        int key = 0;
        for (int y = 0; y < flag.height(); ++y) {
            // Counts only pixels that are exactly magenta.
            for (int x = 0; x < flag.width(); ++x) key += flag.pixelColor(x, y) == QColor(0xFF, 0x00, 0xFF);
        }
        // For 48×32 the limit is 1536 / 10 = 153, so the flag must have at most 152 key pixels.
        EXPECT_LT(key, flag.width() * flag.height() / 10);
        // (24, 16) is the centre pixel of a 48×32 flag.
        EXPECT_NE(flag.pixelColor(24, 16), QColor(0xFF, 0x00, 0xFF)) << "the middle is drawn";
    }
}

// The completion offers the elements that `set` takes; both lists must agree.
TEST(Completion, OffersTheElementsOfParGen)
{
    const QString script = QString::fromUtf8(readFile(QStringLiteral(CS_SOURCE_DATA_DIR "/completion/cs48213-cli")));
    static const QRegularExpression list(QStringLiteral("_cs48213_cli_elements=\"([^\"]*)\""));
    const QRegularExpressionMatch m = list.match(script);
    ASSERT_TRUE(m.hasMatch());
    // Split on any whitespace, so the list may span lines in the script.
    QStringList offered = m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);

    QTemporaryDir root;
    // A new configuration shows every element as "name=value". Taking the part before the first
    // "=" gives the element names in the program's own order.
    ASSERT_EQ(runCli({QStringLiteral("--root"), root.path(), QStringLiteral("new"), QStringLiteral("Plant")}).code, 0);
    const CliRun show = runCli({QStringLiteral("--root"), root.path(), QStringLiteral("show"), QStringLiteral("Plant")});
    ASSERT_EQ(show.code, 0) << show.err.constData();
    QStringList elements;
    for (const QString& line : QString::fromUtf8(show.out).split(u'\n', Qt::SkipEmptyParts)) {
        elements << line.section(u'=', 0, 0);
    }
    // Not sorted: the completion must list the elements in the same order `show` prints them.
    EXPECT_EQ(offered, elements);
}

// The completion offers every command the program has, and no other.
TEST(Completion, OffersEveryCommand)
{
    const QString script = QString::fromUtf8(readFile(QStringLiteral(CS_SOURCE_DATA_DIR "/completion/cs48213-cli")));
    static const QRegularExpression list(QStringLiteral("_cs48213_cli_commands=\"([^\"]*)\""));
    const QRegularExpressionMatch m = list.match(script);
    ASSERT_TRUE(m.hasMatch());
    QStringList offered = m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);

    const CliRun help = runCli({QStringLiteral("--help")});
    ASSERT_EQ(help.code, 0);
    QStringList commands;
    bool inList = false;
    for (const QString& line : QString::fromUtf8(help.out).split(u'\n')) {
        // The list starts after the "commands:" line. Each entry is indented by two spaces with
        // the command as its first word, and the first unindented line ends it.
        if (line == u"commands:") {
            inList = true;
        } else if (inList && line.startsWith(QStringLiteral("  "))) {
            commands << line.trimmed().section(u' ', 0, 0);
        } else if (inList) {
            break;
        }
    }
    // Order is ignored here, unlike the element list.
    offered.sort();
    commands.sort();
    EXPECT_EQ(offered, commands);
}

} // namespace
