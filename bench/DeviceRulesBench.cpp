// The device rule families: the data model of a seeded queue of each
// family's largest end-to-end case populated through its device interface,
// engines initialised, and the largest case of a family's main member handed
// over to a second-generation engine alone, each with the time and
// allocations per row; and a thread's first use of the static context sets.
// No other implementation exists to run beside it: the figures are the
// baseline.
#include <benchmark/benchmark.h>
#include <gtest/gtest-spi.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include "bench/RunWithRatio.h"
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/rules/features/ContextSet.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "deviceinterface/DeviceRuleRows.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/DeviceRuleQueue.h"
#include "tests/support/DeviceRuleTestSupport.h"

// Every allocation by new counted; the plain and array forms, with and
// without nothrow, all from malloc, so that any delete frees what any of
// them gave (the over-aligned forms stay the library's, a pair of their own).
namespace {
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// Not inlined: the compiler would see free() on what a new-expression gave.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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

// The largest end-to-end case of each family built (deviceinterface/rules/endtoend.tsv).
// A case whose family's shipped data offers more than the case declares is
// populated from the case's facts alone, as its end-to-end test does, so that
// the generator's rows still hold.
struct QueueCase {
    const char* family;
    const char* name;
    bool productData;
};
const QueueCase kQueueCases[] = {
    {"Fennic", "PUKL", kqrules::kFamilyProduct},
    {"Ostrel", "DG48", kqrules::kFamilyProduct},
    {"Production", "XALU", kqrules::kBareProduct},
    {"Vantra", "XFKY", kqrules::kBareProduct},
};

void Counters(benchmark::State& state, long rows, long allocations) {
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows) / state.iterations());
    state.counters["time/row"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate |
                                                                                benchmark::Counter::kInvert);
    state.counters["allocs/row"] = benchmark::Counter(rows ? static_cast<double>(allocations) / rows : 0);
}

// The queue of the case, populated once (the thread's dictionaries and
// context sets are built there) and checked against the generator's rows;
// then an iteration populates its data model anew. Dropping the previous
// model is not timed.
void Populate(benchmark::State& state, const QueueCase& queueCase) {
    testing::TestPartResultArray failures;
    testing::ScopedFakeTestPartResultReporter reporter(testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS,
                                                       &failures);
    std::unique_ptr<kqrules::DeviceRuleQueue> queue;
    try {
        queue.reset(new kqrules::DeviceRuleQueue(queueCase.name, nullptr, std::string(), nullptr, queueCase.productData));
        queue->ExpectTheGeneratorsRows();
    } catch (const std::exception& e) {
        state.SkipWithError((std::string(queueCase.name) + ": " + e.what()).c_str());
        return;
    }
    if (failures.size() > 0) {
        for (int i = 0; i < failures.size(); ++i) std::fprintf(stderr, "%s\n", failures.GetTestPartResult(i).message());
        state.SkipWithError((std::string(queueCase.name) + ": the populated model is not the generator's (" +
                             std::to_string(failures.size()) + " failures, printed above)")
                                .c_str());
        return;
    }
    long rows = 0, allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        queue->Drop();
        state.ResumeTiming();
        const long before = g_allocations.load();
        queue->Populate();
        allocations += g_allocations.load() - before;
        rows += static_cast<long>(queue->trace.size());
    }
    Counters(state, rows, allocations);
}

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
    Counters(state, rows, allocations);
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
    // The seeded queues live on a machine root of their own.
    return kqbench::RunInMachineRoot(argc, argv, [](const std::string&) {
        for (const QueueCase& queueCase : kQueueCases)
            benchmark::RegisterBenchmark((std::string("DeviceRulesPopulate/") + queueCase.family + "/ours").c_str(),
                                         [&queueCase](benchmark::State& s) { Populate(s, queueCase); })
                ->Unit(benchmark::kMillisecond);
        for (const Family& family : kFamilies)
            benchmark::RegisterBenchmark((std::string("RuleHandOver/") + family.name + "/ours").c_str(),
                                         [&family](benchmark::State& s) { HandOver(s, family); });
        benchmark::RegisterBenchmark("FirstContextSetUse/ours", FirstContextSetUse)->UseManualTime();
        return true;
    });
}
