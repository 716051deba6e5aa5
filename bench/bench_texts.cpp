/*
 * Benchmarks of filling the text catalogue: the built-in defaults, applying a full decoded
 * language text over them, and the whole load from a language file on disk. full_language_file
 * writes one line for every catalogue entry, so each entry is replaced.
 */
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/config/ToolState.h"
#include "core/texts/TextCatalogue.h"
#include "core/texts/LanguageFile.h"

using namespace cs48213;

namespace {

// A language file naming every entry, as a full translation does.
QByteArray full_language_file()
{
    // The bytes begin with a UTF-8 byte order mark, as a language file saved that way would.
    QByteArray bytes("\xEF\xBB\xBF");
    for (int i = 0; i < TextCatalogue::kCatalogueSize; ++i) {
        // For i = 5 the line reads "STR5 = ¶Testo tradotto numero 5 è qui¶ /#/ nota" followed by
        // CRLF.
        bytes += QStringLiteral("STR%1 = \u00B6Testo tradotto numero %1 \u00E8 qui\u00B6 /#/ nota\r\n")
                     .arg(i)
                     .toUtf8();
    }
    return bytes;
}

void BM_FillDefaultTexts(benchmark::State& state)
{
    TextCatalogue catalogue;
    for (auto _ : state) {
        fillDefaultTexts(catalogue);
        // Entry 1199 is read after each fill so the work is not dropped, which needs
        // kCatalogueSize above 1199.
        benchmark::DoNotOptimize(catalogue[1199]);
    }
}
BENCHMARK(BM_FillDefaultTexts);

void BM_ParseFullLanguageText(benchmark::State& state)
{
    const QString text = decodeLanguageBytes(full_language_file());
    TextCatalogue catalogue;
    // The defaults are filled once before timing, so the loop measures only applying the text over
    // them.
    fillDefaultTexts(catalogue);
    for (auto _ : state) {
        applyLanguageText(catalogue, text);
        benchmark::DoNotOptimize(catalogue[1199]);
    }
}
BENCHMARK(BM_ParseFullLanguageText);

// The whole loading sequence from disk: defaults, then a 1200-line file.
void BM_LoadLanguageFromDisk(benchmark::State& state)
{
    QTemporaryDir dir;
    ToolState common;
    // The folder and language name are set so that loadLanguage finds Italiano.lng, which is
    // written once before timing.
    common.languageDir = dir.path();
    common.languageName = QStringLiteral("Italiano");
    QFile file(dir.filePath(QStringLiteral("Italiano.lng")));
    file.open(QIODevice::WriteOnly);
    file.write(full_language_file());
    file.close();
    TextCatalogue catalogue;
    for (auto _ : state) {
        // Each iteration runs the whole sequence, including reading the file from disk.
        loadLanguage(catalogue, common);
        benchmark::DoNotOptimize(catalogue[1199]);
    }
}
BENCHMARK(BM_LoadLanguageFromDisk);

} // namespace
