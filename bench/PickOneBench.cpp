// One user choice in a combo box on a page of forty registered pick-one
// molecules of one feature (the write, the notifications and every
// molecule's refresh), beside the same SetValue on a data model without a
// page ("peer": the data model alone), in one run; the ratio of the two
// mean times is printed after the cases.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>
#include "bench/BenchDialogPage.h"
#include "bench/RunWithRatio.h"
#include "uicomponent/molecules/UIComboBoxMolecule.h"
#include "uicomponent/controls/UIControl.h"
#include "uicomponent/datalayer/UIData.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "platform/controls/WinListBox.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

ValueId SidesValue(int value) { return ValueId(static_cast<DataModelIds::tagValueEnum>(value)); }

// A data model offering the three sides values, one-sided current.
void Offer(kqguitest::FrameFeatureServices& features) {
    features.Support(FeatureIds::kSides);
    features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(),
                                                      kqguitest::Numbered(FeatureIds::kSides).GetFeatureId(), true);
    features.GetCapabilitiesRef().SetSupportedValues(
        kqguitest::Numbered(FeatureIds::kSides),
        {SidesValue(ValueIds::kSides_OneSided), SidesValue(ValueIds::kSides_TwoSidedLongEdge),
         SidesValue(ValueIds::kSides_TwoSidedShortEdge)},
        false);
    features.GetOptionFeature(kqguitest::Numbered(FeatureIds::kSides)).SetValue(SidesValue(ValueIds::kSides_OneSided));
}

// The page of bench/pages/pick-one-page.txt on a dialog, its molecules
// initialised and registered.
struct PickOnePage {
    PickOnePage() {
        Offer(features);
        on = std::make_unique<kqbench::BenchDialogPage>("pick-one-page", 900, features, frame,
                                                        kqbench::BenchDialogPage::Molecules::Registered);
        combo = on->First<UIComboBoxMolecule>();
    }
    // The user picks the entry of value in the first combo box.
    void Choose(int value) {
        HWND window = combo->getListControl()->getHwnd();
        SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(combo->getListControl()->findItemByValue(value)), 0);
        combo->handleMessage(_UIWindowsMessage{2, on->dialog, WM_COMMAND,
                                               MAKEWPARAM(combo->getSelectionControlId(), CBN_SELCHANGE),
                                               reinterpret_cast<LPARAM>(window), 0});
    }

    kqguitest::FrameFeatureServices features;
    kqguitest::Frame frame{features};
    std::unique_ptr<kqbench::BenchDialogPage> on;
    UIComboBoxMolecule* combo = nullptr;
};

void ComboChoiceOnFortyMolecules_ours(benchmark::State& state) {
    PickOnePage page;
    if (page.combo == nullptr || page.on->page->getMolecules().size() != 40) {
        state.SkipWithError("the page did not make its forty molecules");
        return;
    }
    bool longEdge = false;
    for (auto _ : state) {
        longEdge = !longEdge;
        page.Choose(longEdge ? ValueIds::kSides_TwoSidedLongEdge : ValueIds::kSides_OneSided);
    }
    state.SetItemsProcessed(state.iterations());
}

void ComboChoiceOnFortyMolecules_peer(benchmark::State& state) {
    kqguitest::FrameFeatureServices features;
    Offer(features);
    OptionFeatureRef sides = features.GetOptionFeature(kqguitest::Numbered(FeatureIds::kSides));
    bool longEdge = false;
    for (auto _ : state) {
        longEdge = !longEdge;
        sides.SetValue(SidesValue(longEdge ? ValueIds::kSides_TwoSidedLongEdge : ValueIds::kSides_OneSided));
    }
    state.SetItemsProcessed(state.iterations());
}


}  // namespace

BENCHMARK(ComboChoiceOnFortyMolecules_ours)->Name("ComboChoiceOnFortyMolecules/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(ComboChoiceOnFortyMolecules_peer)->Name("ComboChoiceOnFortyMolecules/peer")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return kqbench::RunWithRatio(
        argc, argv, "ComboChoiceOnFortyMolecules/ours", "ComboChoiceOnFortyMolecules/peer",
        "Pick-one page: one combo choice on forty molecules takes %.1f times the data model's SetValue\n");
}
