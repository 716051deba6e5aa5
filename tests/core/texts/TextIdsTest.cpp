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
        {Error::entry(int(TextId::NameNotValid)), QStringLiteral("Nome non valido")},
        {Error::entry(int(TextId::NameNotValid), QStringLiteral("File name too long")),
         QStringLiteral("Nome non valido\nFile name too long")},
        {Error::because(QStringLiteral("Cannot create folder \"/x\": Permission denied")),
         QStringLiteral("Cannot create folder \"/x\": Permission denied")},
    };
    for (const Case& k : cases) EXPECT_EQ(errorMessage(k.error, c), k.expected);
}
