/*
 * Google Benchmark cases for two text routines of the options window: listing the language files
 * in a folder, and recognising a newer version in a server answer.
 */
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/texts/LanguageList.h"
#include "core/texts/VersionQuery.h"

using namespace cs48213;

namespace {

// The options window lists the language folder each time it is shown.
void BM_ListLanguageFiles(benchmark::State& state)
{
    // Before timing, range(0) pairs of a .lng file and an empty .bmp are made, so Arg(6) gives 12
    // files. Only the listing inside the loop is timed.
    QTemporaryDir dir;
    for (int i = 0; i < state.range(0); ++i) {
        QFile lng(dir.filePath(QStringLiteral("Language%1.lng").arg(i)));
        lng.open(QIODevice::WriteOnly);
        lng.write("STR0 = x\n");
        QFile flag(dir.filePath(QStringLiteral("Language%1.bmp").arg(i)));
        flag.open(QIODevice::WriteOnly);
    }
    for (auto _ : state) {
        QStringList names = listLanguageFiles(dir.path());
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_ListLanguageFiles)->Arg(6)->Arg(60);

void BM_ReadVersionAnswer(benchmark::State& state)
{
    // The three inputs are a version line ending in CRLF, a zero version in lower case, and an
    // HTML page. Each iteration times all three.
    const QString answers[] = {QStringLiteral("VER. 2.002\r\n"), QStringLiteral("ver. 0.000"),
                               QStringLiteral("<html><body>Not found</body></html>")};
    for (auto _ : state) {
        for (const QString& a : answers) benchmark::DoNotOptimize(namesNewerVersion(a));
    }
}
BENCHMARK(BM_ReadVersionAnswer);

} // namespace
