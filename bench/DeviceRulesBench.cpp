// The device rule families: the largest case of each family's main member
// handed over to a second-generation engine, with the time and allocations
// per row; and a thread's first use of the static context sets. No other
// implementation exists to run beside it: the figures are the baseline.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include "constraintengine/ConstraintEngineMkII.h"
#include "constraintengine/ContextSet.h"
#include "datamodel/datamodeldll/MediaHandler.h"
#include "deviceinterface/DeviceRuleRows.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/support/DeviceRuleTestSupport.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The largest case of each family built: its main member and the facts.
struct Family {
    const char* name;
    const char16_t* member;
    const char* id;
    std::uint64_t pdl;
};
const Family kFamilies[] = {
    {"Fennic", u"AddFennicControllerConstraints", "PUKL", 0x40},
};

class Engine : public ConstraintEngineMkII {
public:
    Engine() : ConstraintEngineMkII(std::shared_ptr<IConstraintEngineMkIIHost>()) {}
};

void HandOver(benchmark::State& state, const Family& family) {
    kqcoretest::CapabilitiesTestServices services;
    kqcoretest::PlainProductFacts productFacts;
    ProductStringLoader strings{productFacts};
    MediaHandler handler{strings, services, nullptr};
    const DeviceRuleRows::Group* group = DeviceRuleRows::FindGroup(family.member);
    if (!group) {
        state.SkipWithError("no group holds the member");
        return;
    }
    long rows = 0, allocations = 0;
    for (auto _ : state) {
        kqrules::FakeGateFacts facts;
        facts.mediaHandler = &handler;
        facts.family = 8433;
        facts.id = family.id;
        facts.pdl = family.pdl;
        facts.supported.insert({FeatureId(CZString(u"zdrv-booklet")).GetFeatureEnum()});
        Engine engine;
        const long before = g_allocations.load();
        DeviceRuleRunner(facts, *group).Run(family.member, engine);
        allocations += g_allocations.load() - before;
        rows += static_cast<long>(engine.GetDefinitions().size());
    }
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows) / state.iterations());
    state.counters["time/row"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate |
                                                                                benchmark::Counter::kInvert);
    state.counters["allocs/row"] = benchmark::Counter(rows ? static_cast<double>(allocations) / rows : 0);
}

// A new thread's first use of the static context sets the rows name.
void FirstContextSetUse(benchmark::State& state) {
    for (auto _ : state) {
        double seconds = 0;
        std::thread thread([&] {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(&ContextSet::AnyJobOrSpecialPageEffectiveMediaCol());
            benchmark::DoNotOptimize(&ContextSet::AnyJobOrException());
            benchmark::DoNotOptimize(&ContextSet::JobEffectiveMediaCol());
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        thread.join();
        state.SetIterationTime(seconds);
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const Family& family : kFamilies)
        benchmark::RegisterBenchmark((std::string("RuleHandOver/") + family.name + "/ours").c_str(),
                                     [&family](benchmark::State& s) { HandOver(s, family); });
    benchmark::RegisterBenchmark("FirstContextSetUse/ours", FirstContextSetUse)->UseManualTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
