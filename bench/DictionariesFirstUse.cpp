// Counts, under callgrind with --instr-atstart=no, the instructions of a
// thread's first use of the three dictionaries and their first look-ups.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <thread>
#include "bench/DictionaryKeys.h"

int main() {
    const auto values = kqbench::CollectValueKeys();
    const auto features = kqbench::CollectFeatureKeys();
    const kqbench::CapabilityKey capability = kqbench::FirstCapabilityKey();
    if (values.empty() || features.empty()) return 1;
    bool found = false;
    std::thread thread([&] {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_START_INSTRUMENTATION;
        found = kqbench::FirstUse(features.front(), values.front(), capability);
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT("first-use");
    });
    thread.join();
    std::printf("first use %s\n", found ? "found" : "missing");
    return found ? 0 : 1;
}
