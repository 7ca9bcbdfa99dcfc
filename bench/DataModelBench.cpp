// One data model for a seeded queue: created and populated from the job's
// source with the real dictionaries, and one setting change with its
// notifications delivered. No other implementation exists to run beside
// it: the figures are the baseline (operations per second).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "bench/RunWithRatio.h"
#include "bench/SeededQueue.h"
#include "datamodel/manager/DataModelManager.h"
#include "platform/system/HostContext.h"
#include "platform/files/WinPath.h"
#include "platform/spooler/WinSpool.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"

namespace {

using kqcoretest::JobFeaturesSource;

// Handed to the seeding call in main and read by Populated for each model, so no model can be made
// before the seeding has run.
CZString g_dataFiles;

// Counts the deliveries of feature changes.
class CountingObserver : public IObserver {
public:
    void ProcessNotification(const INotification&, unsigned) override { ++deliveries; }
    long deliveries = 0;
};

// The source is local and ends with this call, while the returned model lives on; the strings
// belong to the caller, and both benchmarks declare them before the model so that they outlive it.
std::unique_ptr<DataModelManager> Populated(ProductStringLoader& strings) {
    std::unique_ptr<DataModelManager> manager(
        new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, g_dataFiles, strings, nullptr, false, false));
    JobFeaturesSource source;
    std::vector<DataSource*> sources = {&source};
    manager->PopulateFromSourceData(sources, true);
    return manager;
}

void CreateAndPopulate(benchmark::State& state) {
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings(facts);
    for (auto _ : state) {
        // The model is destroyed at the end of each pass, inside the timed loop, so the figure
        // covers teardown as well as creation and population.
        std::unique_ptr<DataModelManager> manager = Populated(strings);
        benchmark::DoNotOptimize(manager.get());
    }
    state.SetItemsProcessed(state.iterations());
}

void SettingChange(benchmark::State& state) {
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings(facts);
    // Made once before the loop, so population is not part of the time for a change.
    std::unique_ptr<DataModelManager> manager = Populated(strings);
    CountingObserver observer;
    manager->RegisterObserver(observer, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                              JobFeaturesSource::Top(JobFeaturesSource::kSides), 26010);
    manager->RecordTransactions();
    OptionFeatureRef sides = manager->GetOptionFeature(JobFeaturesSource::Top(JobFeaturesSource::kSides));
    const ValueId values[] = {JobFeaturesSource::Value(JobFeaturesSource::kOneSided),
                              JobFeaturesSource::Value(JobFeaturesSource::kTwoSidedLong)};
    size_t next = 0;
    for (auto _ : state) {
        sides.SetValue(values[next]);
        // Flips the index 0, 1, 0, 1, so successive passes set one-sided, then two-sided, and no
        // pass repeats the value set by the one before.
        next ^= 1;
    }
    // The count must match exactly: 1000 passes need 1000 deliveries, so an extra notification
    // fails the run just as a lost one does.
    if (observer.deliveries != static_cast<long>(state.iterations())) state.SkipWithError("a change was not delivered");
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(CreateAndPopulate)->Name("DataModelCreateAndPopulate/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(SettingChange)->Name("DataModelSettingChange/ours")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return kqbench::RunInMachineRoot(argc, argv, [](const std::string&) {
        // The model returned here is dropped at once; only the work of populating it matters.
        return kqbench::SeedOfficeQueueAndWarm(g_dataFiles, [](ProductStringLoader& strings) { Populated(strings); });
    });
}
