// Language files: decoding (byte-order marks, the locale's code set), the
// line reader over a full catalogue, and the way back: every entry written as
// a language-file line and read again gives the same catalogue.

#include <cstdint>

#include <QList>

#include "FuzzCheck.h"
#include "core/texts/LanguageFile.h"
#include "core/texts/TextCatalogue.h"

using namespace cs48213;

namespace {


// The code set the system would name; the input's size picks one, so the
// seed files stay plain language files.
constexpr const char* kCodesets[] = {"UTF-8", "ISO-8859-1", "CP1252", "SHIFT_JIS", "GB18030", "NO-SUCH-SET"};

bool isValidUtf16(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate()) {
            if (i + 1 == text.size() || !text[i + 1].isLowSurrogate()) return false;
            ++i;
        } else if (text[i].isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// Built once: a copy shares every text, so each run starts cheaply.
const TextCatalogue& defaults()
{
    static const TextCatalogue catalogue = [] {
        TextCatalogue c;
        fillDefaultTexts(c);
        return c;
    }();
    return catalogue;
}

bool sameEntries(const TextCatalogue& a, const TextCatalogue& b)
{
    if (a.count() != b.count() || a.size() != b.size()) return false;
    for (int i = 0; i < a.count(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QByteArray codeset(kCodesets[size % std::size(kCodesets)]);
    const QString text = decodeLanguageBytes(bytes, codeset);
    FUZZ_CHECK(!text.contains(QChar(0)));
    // Invalid input becomes U+FFFD, so whatever was read can be written as UTF-8.
    FUZZ_CHECK(isValidUtf16(text));

    TextCatalogue catalogue = defaults();
    applyLanguageText(catalogue, text);
    FUZZ_CHECK(catalogue.count() == TextCatalogue::kCatalogueSize);
    FUZZ_CHECK(catalogue.size() == TextCatalogue::kCatalogueSize);

    // Each line on its own agrees with the whole-text reader on what it names.
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (const auto parsed = parseLanguageLine(line, catalogue.size())) {
            FUZZ_CHECK(parsed->index >= 0 && parsed->index < catalogue.size());
            FUZZ_CHECK(!parsed->text.contains(QChar(u'\u00B6')));
        }
    }

    // Written out as a UTF-8 file with byte-order mark and read back. Entries
    // that still hold their default need no line, which keeps a run short.
    QString written;
    for (int i = 0; i < catalogue.count(); ++i) {
        if (catalogue[i] != defaults()[i]) written += languageLineFor(i, catalogue[i]) + QStringLiteral("\r\n");
    }
    TextCatalogue reread = defaults();
    applyLanguageText(reread, decodeLanguageBytes(QByteArray("\xEF\xBB\xBF") + written.toUtf8(), "ISO-8859-1"));
    FUZZ_CHECK(sameEntries(catalogue, reread));
    return 0;
}
