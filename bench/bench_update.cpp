#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/params/ParameterSet.h"
#include "platform/SystemPortLister.h"
#include "core/update/ComPorts.h"
#include "core/image/DeviceImage.h"

using namespace cs48213;

namespace {

ParGenSource sample_source()
{
    ParGenSet set = ParGenSet::noFile();
    set.setFlag(ParId::GatewayEnabled, true);
    set.setText(ParId::Port0DevId, QStringLiteral("17"));
    return *parseParGen(writeParGen(set));
}

// Both images from a parsed ParGen.xml, as the main window's update step builds them.
void BM_BuildBothImages(benchmark::State& state)
{
    const ParGenSource source = sample_source();
    for (auto _ : state) {
        DeviceImage image;
        image.buildBank(source);
        image.buildBankK(source);
        benchmark::DoNotOptimize(image.bankK());
    }
}
BENCHMARK(BM_BuildBothImages);

// The whole step: read ParGen.xml, build, write both files atomically.
void BM_BuildAndSaveImages(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    QFile f(dir.filePath(QStringLiteral("ParGen.xml")));
    if (!f.open(QIODevice::WriteOnly)) state.SkipWithError("cannot write ParGen.xml");
    ParGenSet set = ParGenSet::noFile();
    f.write(writeParGen(set));
    f.close();
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildAndSaveImages(f.fileName(), dir.path()));
    }
}
BENCHMARK(BM_BuildAndSaveImages);

// Numbering a large device list: every ttyS, ttyUSB and ttyACM name there is.
void BM_ComNumbering(benchmark::State& state)
{
    std::vector<TtyDevice> devices;
    for (int k = 0; k < 32; ++k) devices.push_back({QStringLiteral("ttyS%1").arg(k), {}, true, k % 4});
    for (int k = 0; k < 32; ++k) devices.push_back({QStringLiteral("ttyUSB%1").arg(k), {}, true, {}});
    for (int k = 0; k < 192; ++k) devices.push_back({QStringLiteral("ttyACM%1").arg(k), {}, true, {}});
    for (int k = 0; k < 64; ++k) devices.push_back({QStringLiteral("tty%1").arg(k), {}, true, {}});
    for (auto _ : state) benchmark::DoNotOptimize(comPortsOf(devices));
}
BENCHMARK(BM_ComNumbering);

#if !defined(Q_OS_WIN)
// The port scan of this machine, as the update window runs it on each showing.
void BM_ComScanThisMachine(benchmark::State& state)
{
    SysfsPortLister lister;
    for (auto _ : state) benchmark::DoNotOptimize(listComPorts(lister));
}
BENCHMARK(BM_ComScanThisMachine);
#endif

} // namespace
