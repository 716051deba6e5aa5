#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/config/SettingsFile.h"

namespace {

StoredSettings sample()
{
    StoredSettings s;
    s.ProjectName = QStringLiteral("Impianto Nord");
    s.LastIpAddress = QStringLiteral("10.0.0.7");
    s.LanguageName = QStringLiteral("Italiano");
    s.EnableInternet = true;
    s.EnableUpdateCheck = true;
    return s;
}

void BM_SettingsReadFromBytes(benchmark::State& state)
{
    const QByteArray bytes = write_settings(sample());
    for (auto _ : state) benchmark::DoNotOptimize(read_settings(bytes));
}
BENCHMARK(BM_SettingsReadFromBytes);

void BM_SettingsWriteToBytes(benchmark::State& state)
{
    const StoredSettings s = sample();
    for (auto _ : state) benchmark::DoNotOptimize(write_settings(s));
}
BENCHMARK(BM_SettingsWriteToBytes);

// Load and atomic save of the real file, as start-up and closing do.
void BM_SettingsFileRoundTrip(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kSettingsFileName);
    const StoredSettings s = sample();
    for (auto _ : state) {
        save_settings_file(path, s);
        benchmark::DoNotOptimize(load_settings_file(path));
    }
}
BENCHMARK(BM_SettingsFileRoundTrip);

} // namespace
