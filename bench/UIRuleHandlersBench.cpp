// A test printer's data model populated with the UI data source and the UI
// rule handlers in hand-over order and without them, and one user's change
// of "sides" in each; the ratios of the mean times are printed after the
// cases: the handlers' share of opening a sheet and of a user's change.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>
#include "bench/RuleRigBench.h"
#include "bench/RunWithRatio.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"

namespace {

using kqbench::UIRuleRig;

// Sides and copies, offsetting, clear coat, delayed print, the colour
// access PIN and the rendering intents, with stored values for each.
void BenchPrinter(UIRuleRig& rig) {
    // Feature 133 is only declared: it gets no value list or range here and no value in store
    // below. Features 55 and 827 get no list or range either, but store does give them a value.
    rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        caps.AddSupportedFeatures(FeatureIdWithContext(),
                                  {UIRuleRig::F(46), UIRuleRig::F(43), UIRuleRig::F(147), UIRuleRig::F(148),
                                   UIRuleRig::F(818), UIRuleRig::F(827), UIRuleRig::F(55), UIRuleRig::F(231),
                                   UIRuleRig::F(135), UIRuleRig::F(136), UIRuleRig::F(137), UIRuleRig::F(133)},
                                  true);
        caps.SetSupportedValues(UIRuleRig::Job(46), {UIRuleRig::V(5420), UIRuleRig::V(5421)}, false);
        caps.SetIntRange(UIRuleRig::Job(43), 1, 99);
        caps.SetSupportedValues(UIRuleRig::Job(147), {UIRuleRig::V(6360), UIRuleRig::V(6362), UIRuleRig::V(6363)},
                                false);
        caps.SetIntRange(UIRuleRig::Job(148), 0, 999);
        // 819 and 820 hang below 818, so they are declared under its path and not under the empty
        // context that the features above share. The two values for 820 then need the full path
        // {818, 820}.
        caps.AddSupportedFeatures(UIRuleRig::Path({818}), {UIRuleRig::F(819), UIRuleRig::F(820)}, true);
        caps.SetSupportedValues(UIRuleRig::Path({818, 820}), {UIRuleRig::V(9817), UIRuleRig::V(9818)}, false);
        caps.SetSupportedValues(UIRuleRig::Job(231), {UIRuleRig::V(7361), UIRuleRig::V(7363)}, false);
        for (int intent : {135, 136, 137})
            caps.SetSupportedValues(UIRuleRig::Job(intent), {UIRuleRig::V(6200), UIRuleRig::V(6203)}, false);
    };
    // The stored values stay within what declare offers: 3 lies in the range 1 to 99 of feature
    // 43, 5 in 0 to 999 of 148, and 6362 is one of the three values of 147. Change the two
    // callbacks together.
    rig.printer.store = [](FeatureServices& services) {
        // Sides start at 5420, the second of the two values that ChangeSides hands over; its
        // first, 5421, therefore differs from what is stored.
        services.GetOptionFeature(UIRuleRig::Job(46)).SetValue(UIRuleRig::V(5420));
        services.GetIntegerFeature(UIRuleRig::Job(43)).SetValue(3);
        // Feature 147 holds a list of values, so an entry has to be created in it before there is
        // anything to set.
        services.GetListOfValues(UIRuleRig::Job(147)).CreateOptionFeature().SetValue(UIRuleRig::V(6362));
        services.GetIntegerFeature(UIRuleRig::Job(148)).SetValue(5);
        services.GetOptionFeature(UIRuleRig::Path({818, 820})).SetValue(UIRuleRig::V(9818));
        services.GetDateTimeFeature(UIRuleRig::Job(827)).SetValue(UtcTime());
        services.GetOptionFeature(UIRuleRig::Job(231)).SetValue(UIRuleRig::V(7361));
        services.GetStringFeature(UIRuleRig::Job(55)).SetValue(CZString(u"1234"));
        for (int intent : {135, 136, 137})
            services.GetOptionFeature(UIRuleRig::Job(intent)).SetValue(UIRuleRig::V(6203));
    };
}

// Builds a new rig on each call and hands it to the caller. The flag is the only difference
// between the two kinds of rig; the printer's data is the same, which is what makes the two times
// comparable.
std::unique_ptr<UIRuleRig> Populated(bool withHandlers) {
    kqguitest::RuleRigOptions options;
    options.handlers = withHandlers;
    return kqbench::PopulatedRig(options, BenchPrinter);
}

void Populate(benchmark::State& state, bool withHandlers) {
    for (auto _ : state) {
        // The rig is made and destroyed inside the loop, so a measured round holds its teardown as
        // well as its population.
        std::unique_ptr<UIRuleRig> rig = Populated(withHandlers);
        benchmark::DoNotOptimize(rig.get());
    }
    // One item is one populated rig, so the rate shown is rigs per second.
    state.SetItemsProcessed(state.iterations());
}

void ChangeSides(benchmark::State& state, bool withHandlers) {
    // The rig is populated before the call starts and, being a temporary, lives until the call
    // returns. No reference to it may be kept beyond that.
    kqbench::AlternateJobOption(state, *Populated(withHandlers), 46, 5421, 5420);
}

void PopulateWithHandlers(benchmark::State& state) { Populate(state, true); }
void PopulateWithoutHandlers(benchmark::State& state) { Populate(state, false); }
void ChangeSidesWithHandlers(benchmark::State& state) { ChangeSides(state, true); }
void ChangeSidesWithoutHandlers(benchmark::State& state) { ChangeSides(state, false); }


}  // namespace

// The names given here are the keys by which main pairs the cases. A case renamed here has to be
// renamed there too.
BENCHMARK(PopulateWithHandlers)->Name("PopulateWithHandlers")->Unit(benchmark::kMicrosecond);
BENCHMARK(PopulateWithoutHandlers)->Name("PopulateWithoutHandlers")->Unit(benchmark::kMicrosecond);
BENCHMARK(ChangeSidesWithHandlers)->Name("ChangeSidesWithHandlers")->Unit(benchmark::kMicrosecond);
BENCHMARK(ChangeSidesWithoutHandlers)->Name("ChangeSidesWithoutHandlers")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // In each pair the case with handlers comes first and the one without second, which fits the
    // wording "with ... as without". Each text holds one %.2f, for the ratio.
    return kqbench::RunWithRatios(
        argc, argv,
        {{"PopulateWithHandlers", "PopulateWithoutHandlers",
          "UI rule handlers: opening a sheet (population) takes %.2f times as long with the UI sources as without\n"},
         {"ChangeSidesWithHandlers", "ChangeSidesWithoutHandlers",
          "UI rule handlers: a user's change of sides takes %.2f times as long with the UI sources as without\n"}},
        [](const std::string&) {
            // The thread's dictionaries are built once, outside the measured cases.
            Populated(true);
            return true;
        });
}
