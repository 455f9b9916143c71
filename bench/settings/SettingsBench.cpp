// Settings store throughput: single-key reads and committed writes, and
// snapshots of a whole container, on a real database in a temporary folder.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "data/Settings/GeneralSettingsContainer.h"
#include "platform/AppData/ApplicationData.h"

using namespace Quorvel::BrightmereApp;
using Platform::SettingsValue;
using Platform::AppData::ApplicationData;

namespace {

void FillContainer(const QString& name, int keys) {
    auto c = ApplicationData::Current().LocalContainer(name);
    for (int i = 0; i < keys; ++i) c.Set(QStringLiteral("Key%1").arg(i), std::int32_t(i));
}

void BM_ReadKey(benchmark::State& state) {
    auto& store = ApplicationData::Current().LocalSettings();
    store.Set("Bench", "PrivacyMode", std::int32_t(2));
    const QString container = "Bench", key = "PrivacyMode";
    for (auto _ : state) benchmark::DoNotOptimize(store.Lookup(container, key));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadKey)->UseRealTime();

void BM_ReadMissingKey(benchmark::State& state) {
    auto& store = ApplicationData::Current().LocalSettings();
    const QString container = "Bench", key = "Missing";
    for (auto _ : state) benchmark::DoNotOptimize(store.Lookup(container, key));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadMissingKey)->UseRealTime();

// A container getter as the layers above call it: part choice and typed read.
void BM_ReadThroughContainer(benchmark::State& state) {
    Data::Containers::GeneralSettingsContainer general;
    general.PrivacyMode();
    general.IsDonationMenuActivated();
    for (auto _ : state) {
        benchmark::DoNotOptimize(general.PrivacyMode());             // local part
        benchmark::DoNotOptimize(general.IsDonationMenuActivated()); // roaming choice, then the roaming part
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ReadThroughContainer)->UseRealTime();

// Each write is its own committed transaction.
void BM_WriteKey(benchmark::State& state) {
    auto& store = ApplicationData::Current().LocalSettings();
    std::int32_t i = 0;
    for (auto _ : state) store.Set("Bench", "Counter", ++i);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteKey)->UseRealTime();

void BM_WriteComposite(benchmark::State& state) {
    auto& store = ApplicationData::Current().LocalSettings();
    Platform::CompositeValue record{{"Name", QString("SlideshowBackgroundTask")},
                                    {"LastRun", QDateTime::currentDateTime()},
                                    {"LastRunSucceeded", true},
                                    {"LastRunDuration", Platform::TimeSpan(123456)},
                                    {"Periodicity", std::int32_t(15)}};
    for (auto _ : state) store.Set("Bench", "Record", record);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteComposite)->UseRealTime();

// All values of a container of `range(0)` keys.
void BM_ContainerValues(benchmark::State& state) {
    const QString name = QStringLiteral("Snapshot%1").arg(state.range(0));
    FillContainer(name, static_cast<int>(state.range(0)));
    auto c = ApplicationData::Current().LocalContainer(name);
    for (auto _ : state) benchmark::DoNotOptimize(c.Values());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContainerValues)->Arg(10)->Arg(50)->UseRealTime();

// All values of a large container, written in one transaction: the time per
// key stays flat as the container grows (the fitted complexity reads O(N)).
void BM_LargeContainerValues(benchmark::State& state) {
    auto& store = ApplicationData::Current().LocalSettings();
    const QString name = QStringLiteral("Large%1").arg(state.range(0));
    store.Transact([&](Platform::AppData::SettingsBatch& batch) {
        for (int i = 0; i < state.range(0); ++i) batch.Set(name, QStringLiteral("Key%1").arg(i), std::int32_t(i));
    });
    for (auto _ : state) benchmark::DoNotOptimize(store.Values(name));
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LargeContainerValues)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The usage snapshot of the general settings: every value read through its getter.
void BM_GeneralUsageSnapshot(benchmark::State& state) {
    Data::Containers::GeneralSettingsContainer general;
    for (auto _ : state) {
        general.SetHasChanged(true);
        general.SendTelemetryData();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GeneralUsageSnapshot)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        setenv(var, (home.path() + "/" + var).toLocal8Bit().constData(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ApplicationData::CloseCurrent();
    return 0;
}
