// One staple choice on a multiple-finishing printer's data model, with the
// finishing handler (its manager's features, device rows and the helper's
// rows) and without it; the ratio of the mean times is printed after the
// cases: what every finishing click pays for the finishing UI.
#include <benchmark/benchmark.h>

#include <memory>
#include "bench/RuleRigBench.h"
#include "bench/RunWithRatio.h"

namespace {

using kqbench::UIRuleRig;

// "finishings" of a multi printer ("13", "20", "28", "32", "90", "93",
// "1011"), with an installed finisher and puncher of the finisher database,
// and the 1-staple choice declared by the printer itself, so the case
// without the handler can make it too.
void MultiPrinter(UIRuleRig& rig) {
    rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        caps.AddSupportedFeatures(FeatureIdWithContext(),
                                  {UIRuleRig::F(144), UIRuleRig::F(263), UIRuleRig::F(264), UIRuleRig::F(317)}, true);
        std::vector<ValueId> finishings;
        for (int v : {6252, 6254, 6258, 6262, 6270, 6266, 6273}) finishings.push_back(UIRuleRig::V(v));
        caps.SetSupportedValues(UIRuleRig::Job(144), finishings, false);
        caps.SetSupportedValues(UIRuleRig::Job(263), {UIRuleRig::V(8891), UIRuleRig::V(7788)}, false);
        caps.SetSupportedValues(UIRuleRig::Job(264), {UIRuleRig::V(7834), UIRuleRig::V(7870)}, false);
        caps.SetSupportedValues(UIRuleRig::Job(317), {UIRuleRig::V(8023), UIRuleRig::V(8024)}, false);
    };
}

std::unique_ptr<UIRuleRig> Populated(bool withFinishing) {
    kqguitest::RuleRigOptions options;
    options.finishing = withFinishing;
    return kqbench::PopulatedRig(options, MultiPrinter);
}

void ChooseStaple(benchmark::State& state, bool withFinishing) {
    kqbench::AlternateJobOption(state, *Populated(withFinishing), 317, 8023, 5001);
}

void StapleWithFinishing(benchmark::State& state) { ChooseStaple(state, true); }
void StapleWithoutFinishing(benchmark::State& state) { ChooseStaple(state, false); }

}  // namespace

BENCHMARK(StapleWithFinishing)->Name("StapleWithFinishing")->Unit(benchmark::kMicrosecond);
BENCHMARK(StapleWithoutFinishing)->Name("StapleWithoutFinishing")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return kqbench::RunWithRatio(
        argc, argv, "StapleWithFinishing", "StapleWithoutFinishing",
        "Finishing UI: a staple choice takes %.2f times as long with the finishing handler as without\n",
        [](const std::string&) {
            // The thread's dictionaries are built once, outside the measured cases.
            Populated(true);
            return true;
        });
}
