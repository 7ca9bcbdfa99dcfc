#pragma once
// Rows whose two sides are timed in turn in one process: each row's
// "<row>/ours" and "<row>/peer" registered KQ_BENCH_PAIRS times (default 3)
// in alternation (ours, peer, ours, peer, ...), so a load that comes and
// goes falls on both sides alike. bench/run.sh takes each side's median;
// under callgrind it counts the last call of a side.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kqbench {

using BenchFunction = void (*)(benchmark::State&);

struct PairedRow {
    std::string name;
    BenchFunction ours;
    BenchFunction peer;
    benchmark::TimeUnit unit = benchmark::kNanosecond;
};

inline int PairsOfRuns() {
    const char* text = std::getenv("KQ_BENCH_PAIRS");
    const int pairs = text != nullptr ? std::atoi(text) : 3;
    return pairs > 0 ? pairs : 1;
}

inline void RegisterPairedRows(const std::vector<PairedRow>& rows) {
    const int pairs = PairsOfRuns();
    for (int n = 0; n < pairs; ++n) {
        for (const PairedRow& row : rows) {
            benchmark::RegisterBenchmark((row.name + "/ours").c_str(), row.ours)->Unit(row.unit);
            benchmark::RegisterBenchmark((row.name + "/peer").c_str(), row.peer)->Unit(row.unit);
        }
    }
}

// The main of a program of paired rows alone.
inline int RunPairedRows(int argc, char** argv, const std::vector<PairedRow>& rows) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterPairedRows(rows);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kqbench
