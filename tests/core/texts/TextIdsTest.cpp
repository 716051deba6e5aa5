#include <gtest/gtest.h>

#include <algorithm>

#include "core/texts/LanguageFile.h"
#include "core/texts/TextCatalogue.h"
#include "core/texts/TextIds.h"
#include "support/DefaultCatalogue.h"

using namespace cs48213;

namespace {

const DefaultText* defaultOf(int index)
{
    const DefaultText* end = kDefaultTexts + kDefaultTextCount;
    const DefaultText* found =
        std::find_if(kDefaultTexts, end, [index](const DefaultText& d) { return d.index == index; });
    return found == end ? nullptr : found;
}

TEST(TextIds, EveryNameReadsAnEntryWithItsOwnDefaultText)
{
    const TextCatalogue c = defaultCatalogue();
    int previous = -1;
    for (const TextId id : kAllTextIds) {
        const int index = int(id);
        // In order and each once: no entry has two names.
        EXPECT_GT(index, previous);
        previous = index;
        ASSERT_LT(index, TextCatalogue::kCatalogueSize) << index;
        const DefaultText* d = defaultOf(index);
        ASSERT_NE(d, nullptr) << "entry " << index << " has no built-in text";
        const QString text = QString::fromUtf16(d->text);
        // A blank (" ") is what the catalogue holds where it has no text.
        EXPECT_FALSE(text.trimmed().isEmpty()) << index;
        EXPECT_EQ(c[id], text) << index;
    }
}

TEST(TextIds, RunsReadFromTheirFirstEntry)
{
    struct Run {
        TextId first;
        std::vector<const char*> texts;
    };
    const Run runs[] = {
        {TextId::Step1Caption, {"Step 1", "Step 2", "Step 3", "Step 4", "Step 5", "Step 6", "Step 7", "Step 8"}},
        {TextId::AddressByte1Hint,
         {"Insert first byte of IP Address", "Insert second byte of IP Address", "Insert third byte of IP Address",
          "Insert fourth byte of IP Address"}},
        {TextId::FirmwareAndConfigurationOption, {"Firmware + Configuration", "Firmware", "Configuration"}},
    };
    const TextCatalogue c = defaultCatalogue();
    for (const Run& run : runs) {
        for (size_t n = 0; n < run.texts.size(); ++n) {
            EXPECT_EQ(c[textIdAt(run.first, int(n))], QString::fromLatin1(run.texts[n]))
                << int(run.first) << " + " << n;
        }
    }
}

TEST(TextIds, NameAndNumberReadTheSameEntry)
{
    TextCatalogue c = defaultCatalogue();
    c.set(1106, QStringLiteral("in use"));
    EXPECT_EQ(c[TextId::FileInUse], QStringLiteral("in use"));
    EXPECT_EQ(c[TextId::FileInUse], c[1106]);
    // Past the end, as by number: an empty text, never a crash.
    EXPECT_TRUE(c[textIdAt(TextId::FlagNo, TextCatalogue::kCatalogueSize)].isEmpty());
    EXPECT_TRUE(TextCatalogue()[TextId::BeginCaption].isEmpty());
}

} // namespace

// An error is shown as its entry in the language in use with the reason on a
// line of its own, or as the reason alone when it names no entry.
TEST(ErrorMessage, EntryThenReason)
{
    TextCatalogue c = defaultCatalogue();
    c.set(int(TextId::NameNotValid), QStringLiteral("Nome non valido"));
    struct Case {
        Error error;
        QString expected;
    };
    const Case cases[] = {
        {Error::entry(TextId::NameNotValid), QStringLiteral("Nome non valido")},
        {Error::entry(TextId::NameNotValid, QStringLiteral("File name too long")),
         QStringLiteral("Nome non valido\nFile name too long")},
        {Error::because(QStringLiteral("Cannot create folder \"/x\": Permission denied")),
         QStringLiteral("Cannot create folder \"/x\": Permission denied")},
    };
    for (const Case& k : cases) EXPECT_EQ(errorMessage(k.error, c), k.expected);
}

// Both programs word every error with errorMessage(); here in the shipped
// Italian catalogue, with the arguments an entry takes and the system's
// reason after it.
TEST(ErrorMessage, ShippedTranslationWithArgumentsAndReason)
{
    TextCatalogue c = defaultCatalogue();
    ASSERT_TRUE(readLanguageFile(c, QStringLiteral(CS_BIN_DIR "/LANGUAGE/Italiano.lng")));
    const QString noSpace = QStringLiteral("Cannot write file \"/srv/Impianto Nord/bin/bank.bin\": No space left on device");
    struct Case {
        const char* what;
        Error error;
        QString expected;
    };
    const Case cases[] = {
        {"entry and system reason", Error::entry(TextId::NameNotValid, QStringLiteral("File name too long")),
         c[TextId::NameNotValid] + QStringLiteral("\nFile name too long")},
        {"reason only", Error::because(noSpace), noSpace},
        {"entry with the worded error as its argument", Error::entryWith(TextId::UpdateLogNotWritten, {noSpace}),
         QStringLiteral("Impossibile scrivere il registro degli aggiornamenti: ") + noSpace},
        {"four arguments in one pass: a marker inside a name stays",
         Error::entryWith(TextId::FileInUse, {QStringLiteral("/srv/Impianto %2/ParGen.xml"), QStringLiteral("4711"),
                                              QStringLiteral("cs48213"), QStringLiteral("banco-2")}),
         QStringLiteral("\"/srv/Impianto %2/ParGen.xml\" è in uso dal processo 4711 (cs48213 su banco-2). "
                        "Riprovare quando avrà terminato.")},
        {"arguments and a reason", Error::entryWith(TextId::ReportNotSaved, {QStringLiteral("/tmp/r.html")}, noSpace),
         QStringLiteral("Impossibile salvare il rapporto: /tmp/r.html\n") + noSpace},
    };
    for (const Case& k : cases) EXPECT_EQ(errorMessage(k.error, c), k.expected) << k.what;
}

// A translation that lost its place marker still shows the argument, on a
// line of its own, instead of dropping what went wrong.
TEST(ErrorMessage, ArgumentWithoutMarkerIsKept)
{
    TextCatalogue c = defaultCatalogue();
    c.set(int(TextId::UpdateLogNotWritten), QStringLiteral("Registro non scritto"));
    c.set(int(TextId::ReportNotSaved), QStringLiteral("100% fatto? %1 no %3"));
    EXPECT_EQ(errorMessage(Error::entryWith(TextId::UpdateLogNotWritten, {QStringLiteral("disk full")}), c),
              QStringLiteral("Registro non scritto\ndisk full"));
    // A lone percent sign and a marker past the arguments stay as written.
    EXPECT_EQ(errorMessage(Error::entryWith(TextId::ReportNotSaved, {QStringLiteral("r.html")}), c),
              QStringLiteral("100% fatto? r.html no %3"));
}
