#pragma once
// The rule benchmarks' data model: a test printer's rig populated with the
// handlers its options hand over, and a case of one user's change an
// iteration, one option of the job set to each of two values in turn.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "tests/support/UIRuleRig.h"

namespace kqbench {

using kqguitest::UIRuleRig;

inline std::unique_ptr<UIRuleRig> PopulatedRig(const kqguitest::RuleRigOptions& options,
                                               const std::function<void(UIRuleRig&)>& printer) {
    auto rig = std::make_unique<UIRuleRig>(options);
    printer(*rig);
    rig->Populate();
    return rig;
}

inline void AlternateJobOption(benchmark::State& state, UIRuleRig& rig, int feature, int first, int second) {
    int value = first;
    for (auto _ : state) {
        rig.Write([feature, value](FeatureServices& s) {
            s.GetOptionFeature(UIRuleRig::Job(feature)).SetValue(UIRuleRig::V(value));
        });
        value = value == first ? second : first;
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace kqbench
