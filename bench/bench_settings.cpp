/*
 * Benchmarks of the stored settings: parsing them from bytes, writing them to bytes, and a
 * save-then-load of the real file in a temporary folder. All three use one sample with a project
 * name, an address, a language and two switches turned on.
 */
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/config/SettingsFile.h"

using namespace cs48213;

namespace {

StoredSettings sample()
{
    StoredSettings s;
    s.projectName = QStringLiteral("Impianto Nord");
    s.lastIpAddress = QStringLiteral("10.0.0.7");
    s.languageName = QStringLiteral("Italiano");
    s.enableInternet = true;
    s.enableUpdateCheck = true;
    return s;
}

void BM_SettingsReadFromBytes(benchmark::State& state)
{
    // The bytes are made once before timing, so only readSettings is measured.
    const QByteArray bytes = writeSettings(sample());
    for (auto _ : state) benchmark::DoNotOptimize(readSettings(bytes));
}
BENCHMARK(BM_SettingsReadFromBytes);

void BM_SettingsWriteToBytes(benchmark::State& state)
{
    const StoredSettings s = sample();
    for (auto _ : state) benchmark::DoNotOptimize(writeSettings(s));
}
BENCHMARK(BM_SettingsWriteToBytes);

// Load and atomic save of the real file, as start-up and closing do.
void BM_SettingsFileRoundTrip(benchmark::State& state)
{
    QTemporaryDir dir;
    // The file takes the real settings file name inside a temporary folder, which is removed when
    // dir goes out of scope.
    const QString path = dir.filePath(kSettingsFileName);
    const StoredSettings s = sample();
    for (auto _ : state) {
        // Each iteration saves and then loads. Neither result is checked; the loaded value is only
        // kept from being optimised away.
        saveSettingsFile(path, s);
        benchmark::DoNotOptimize(loadSettingsFile(path));
    }
}
BENCHMARK(BM_SettingsFileRoundTrip);

} // namespace
