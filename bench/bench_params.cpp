/*
 * Benchmarks of the ParGen parameter file: parsing bytes into a set, writing a set to bytes,
 * checking it against the rules, and a save-then-load through a temporary folder. Every case
 * starts from the same four-value set built by sample.
 */
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/params/ParameterChecks.h"
#include "core/params/ParameterSet.h"

using namespace cs48213;

namespace {

ParGenSet sample()
{
    // The set starts from noFile and gets an index, two texts and a flag, so writing, reading and
    // checking touch each kind of value.
    ParGenSet set = ParGenSet::noFile();
    set.setIndex(ParId::Port0Baud, 4);
    set.setText(ParId::Port0DevId, QStringLiteral("17"));
    set.setText(ParId::Ip4, QStringLiteral("200"));
    set.setFlag(ParId::GatewayEnabled, true);
    return set;
}

// What opening the parameter window costs: parse the file and take the values.
void BM_ParGenReadFromBytes(benchmark::State& state)
{
    const QByteArray bytes = writeParGen(sample());
    for (auto _ : state) {
        // The parse result is dereferenced without a check, relying on the bytes that writeParGen
        // produced just above.
        const auto document = parseParGen(bytes);
        benchmark::DoNotOptimize(parGenSetOf(*document));
    }
}
BENCHMARK(BM_ParGenReadFromBytes);

void BM_ParGenWriteToBytes(benchmark::State& state)
{
    // The set is built once outside the loop, so only serialising is timed.
    const ParGenSet set = sample();
    for (auto _ : state) benchmark::DoNotOptimize(writeParGen(set));
}
BENCHMARK(BM_ParGenWriteToBytes);

void BM_ParGenCheck(benchmark::State& state)
{
    const ParGenSet set = sample();
    for (auto _ : state) benchmark::DoNotOptimize(firstFailedRule(set, true));
}
BENCHMARK(BM_ParGenCheck);

// OK in the window: the atomic save, then the next opening's load.
void BM_ParGenFileRoundTrip(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    const ParGenSet set = sample();
    for (auto _ : state) {
        // Each iteration writes the file and then reads it back, so the timing covers both. The
        // save's result is not looked at.
        saveParGen(path, set);
        benchmark::DoNotOptimize(loadParGen(path));
    }
}
BENCHMARK(BM_ParGenFileRoundTrip);

} // namespace
