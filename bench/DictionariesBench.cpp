// Dictionary look-ups against std::unordered_map holding the same keys.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <unordered_map>
#include "bench/DictionaryKeys.h"

namespace {

std::u16string Text(const CZString& text) { return std::u16string(text.c_str(), text.GetLength()); }

struct PairKey {
    int feature;
    std::u16string keyword;
    bool operator==(const PairKey& other) const { return feature == other.feature && keyword == other.keyword; }
};

struct PairKeyHash {
    size_t operator()(const PairKey& key) const {
        return std::hash<std::u16string>()(key.keyword) * 31 + static_cast<size_t>(key.feature);
    }
};

struct Workload {
    std::vector<kqbench::ValueKey> values = kqbench::CollectValueKeys();
    std::vector<kqbench::FeatureKey> features = kqbench::CollectFeatureKeys();
    kqbench::CapabilityKey capability = kqbench::FirstCapabilityKey();
    std::vector<PairKey> valueKeys;
    std::vector<std::u16string> featureKeys;
    std::unordered_map<PairKey, const ValueDictionaryRow*, PairKeyHash> valueMap;
    std::unordered_map<std::u16string, const FeatureDictionaryRow*> featureMap;

    Workload() {
        for (const auto& key : values) {
            valueKeys.push_back(PairKey{key.feature, Text(key.keyword)});
            valueMap.emplace(valueKeys.back(), key.row);
        }
        for (const auto& key : features) {
            featureKeys.push_back(Text(key.name));
            featureMap.emplace(featureKeys.back(), key.row);
        }
    }
};

Workload& TheWorkload() {
    static Workload workload;
    return workload;
}

void ValueOurs(benchmark::State& state) {
    Workload& work = TheWorkload();
    const ValueDictionaryInterface& dictionary = DataModelDictionaries::GetValueDictionary();
    size_t i = 0;
    for (auto _ : state) {
        const kqbench::ValueKey& key = work.values[i];
        benchmark::DoNotOptimize(dictionary.FindValue(key.feature, key.keyword));
        if (++i == work.values.size()) i = 0;
    }
}

void ValuePeer(benchmark::State& state) {
    Workload& work = TheWorkload();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(work.valueMap.find(work.valueKeys[i]));
        if (++i == work.valueKeys.size()) i = 0;
    }
}

void FeatureOurs(benchmark::State& state) {
    Workload& work = TheWorkload();
    const FeatureDictionaryInterface& dictionary = DataModelDictionaries::GetFeatureDictionary();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dictionary.FindFeature(work.features[i].name));
        if (++i == work.features.size()) i = 0;
    }
}

void FeaturePeer(benchmark::State& state) {
    Workload& work = TheWorkload();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(work.featureMap.find(work.featureKeys[i]));
        if (++i == work.featureKeys.size()) i = 0;
    }
}

// A new thread builds its three dictionaries and looks one key up in each;
// the thread's end frees them.
void FirstUseOurs(benchmark::State& state) {
    Workload& work = TheWorkload();
    for (auto _ : state) {
        bool found = false;
        std::thread thread([&] { found = kqbench::FirstUse(work.features.front(), work.values.front(), work.capability); });
        thread.join();
        if (!found) state.SkipWithError("first look-ups found nothing");
    }
}

}  // namespace

BENCHMARK(ValueOurs)->Name("FindValue/ours");
BENCHMARK(ValuePeer)->Name("FindValue/peer");
BENCHMARK(FeatureOurs)->Name("FindFeature/ours");
BENCHMARK(FeaturePeer)->Name("FindFeature/peer");
BENCHMARK(FirstUseOurs)->Name("FirstUsePerThread/ours")->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
