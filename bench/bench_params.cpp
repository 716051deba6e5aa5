#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/params/ParameterChecks.h"
#include "core/params/ParameterSet.h"

namespace {

ParGenSet sample()
{
    ParGenSet set = ParGenSet::no_file();
    set.set_index(Port_0_Baud, 4);
    set.set_text(Port_0_DevID, QStringLiteral("17"));
    set.set_text(Ethernet_IP4, QStringLiteral("200"));
    set.set_flag(Ethernet_EN_GAT, true);
    return set;
}

// What opening the parameter window costs: parse the file and take the values.
void BM_ParGenReadFromBytes(benchmark::State& state)
{
    const QByteArray bytes = write_par_gen(sample());
    for (auto _ : state) {
        const auto document = parse_par_gen(bytes);
        benchmark::DoNotOptimize(par_gen_set_of(*document));
    }
}
BENCHMARK(BM_ParGenReadFromBytes);

void BM_ParGenWriteToBytes(benchmark::State& state)
{
    const ParGenSet set = sample();
    for (auto _ : state) benchmark::DoNotOptimize(write_par_gen(set));
}
BENCHMARK(BM_ParGenWriteToBytes);

void BM_ParGenCheck(benchmark::State& state)
{
    const ParGenSet set = sample();
    for (auto _ : state) benchmark::DoNotOptimize(first_failed_rule(set, true));
}
BENCHMARK(BM_ParGenCheck);

// OK in the window: the atomic save, then the next opening's load.
void BM_ParGenFileRoundTrip(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    const ParGenSet set = sample();
    for (auto _ : state) {
        save_par_gen(path, set);
        benchmark::DoNotOptimize(load_par_gen(path));
    }
}
BENCHMARK(BM_ParGenFileRoundTrip);

} // namespace
