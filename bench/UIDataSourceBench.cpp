// The data model of a seeded queue created and populated from the job's
// source, once with the UI data source before it and once without; the
// ratio of the two mean times is printed after the cases.
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "bench/RunWithRatio.h"
#include "bench/SeededQueue.h"
#include "datamodel/manager/DataModelManager.h"
#include "environment/ProductData.h"
#include "uicomponent/datalayer/UIDataSource.h"
#include "platform/system/HostContext.h"
#include "platform/files/WinPath.h"
#include "platform/spooler/WinSpool.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"

namespace {

// Handed to the seeding call in main, then read by each Populated call.
CZString g_dataFiles;

// Both sources are constructed whether or not withUI is set, so the two variants differ only in
// the list given to PopulateFromSourceData, where the UI source follows the job's. Each call
// starts from a new manager.
std::unique_ptr<DataModelManager> Populated(ProductStringLoader& strings, bool withUI) {
    std::unique_ptr<DataModelManager> manager(
        new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, g_dataFiles, strings, nullptr, false, false));
    ProductData product;
    UIDataSource ui(nullptr, product);
    kqcoretest::JobFeaturesSource job;
    std::vector<DataSource*> sources = {&job};
    if (withUI) sources.push_back(&ui);
    manager->PopulateFromSourceData(sources, true);
    return manager;
}

// The facts and string loader are made once, outside the timed loop, and shared by its iterations.
// The manager is destroyed at the end of each pass, so the measured time covers its teardown as
// well as its creation and population.
void Populate(benchmark::State& state, bool withUI) {
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings(facts);
    for (auto _ : state) {
        std::unique_ptr<DataModelManager> manager = Populated(strings, withUI);
        benchmark::DoNotOptimize(manager.get());
    }
    state.SetItemsProcessed(state.iterations());
}

void PopulateWithUIDataSource(benchmark::State& state) { Populate(state, true); }
void PopulateWithoutUIDataSource(benchmark::State& state) { Populate(state, false); }

}  // namespace

// main passes these same two names to RunWithRatio, so a rename has to be made in both places.
BENCHMARK(PopulateWithUIDataSource)->Name("PopulateWithUIDataSource")->Unit(benchmark::kMicrosecond);
BENCHMARK(PopulateWithoutUIDataSource)->Name("PopulateWithoutUIDataSource")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return kqbench::RunWithRatio(
        argc, argv, "PopulateWithUIDataSource", "PopulateWithoutUIDataSource",
        "UI data source: population takes %.2f times as long with it as without\n", [](const std::string&) {
            // The warming callback populates once with the UI source, the fuller variant, and
            // drops the manager at once; the result of the seeding call is passed on to
            // RunWithRatio.
            return kqbench::SeedOfficeQueueAndWarm(g_dataFiles,
                                                   [](ProductStringLoader& strings) { Populated(strings, true); });
        });
}
