// One user choice in a combo box on a page of forty registered pick-one
// molecules of one feature (the write, the notifications and every
// molecule's refresh), beside the same SetValue on a data model without a
// page ("peer": the data model alone), in one run; the ratio of the two
// mean times is printed after the cases.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "bench/MeanTimeReporter.h"
#include "uicomponent/UIComboBoxMolecule.h"
#include "uicomponent/UIControl.h"
#include "uicomponent/UIData.h"
#include "uicomponent/UIDllMain.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "datamodel/datamodeldll/CapabilitiesManager.h"
#include "platform/WinDialog.h"
#include "platform/WinListBox.h"

const PageTables* BenchPageTables(const char* name);

namespace {

constexpr int kSides = 46;
constexpr int kOneSided = 5420, kLongEdge = 5421, kShortEdge = 5422;

ValueId SidesValue(int value) { return ValueId(static_cast<DataModelIds::tagValueEnum>(value)); }

// A data model offering the three sides values, one-sided current.
void Offer(kqguitest::FrameFeatureServices& features) {
    features.Support(kSides);
    features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(),
                                                      kqguitest::Numbered(kSides).GetFeatureId(), true);
    features.GetCapabilitiesRef().SetSupportedValues(
        kqguitest::Numbered(kSides), {SidesValue(kOneSided), SidesValue(kLongEdge), SidesValue(kShortEdge)}, false);
    features.GetOptionFeature(kqguitest::Numbered(kSides)).SetValue(SidesValue(kOneSided));
}

INT_PTR CALLBACK BenchDialogProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class BenchPage : public UIMoleculeContainer {
public:
    using UIMoleculeContainer::UIMoleculeContainer;
    int getId() override { return 900; }
};

// The page of bench/pages/pick-one-page.txt on a dialog, its molecules
// initialised and registered.
struct PickOnePage {
    PickOnePage() : root(*BenchPageTables("pick-one-page"), 1) {
        Offer(features);
        definition = root.makePopup(900);
        page = std::make_unique<BenchPage>(&features, &frame.strings, &frame.events, &frame.services,
                                           features.GetFeatures(), &frame.product, 0);
        kqguitest::BuildFrom(*page, *definition);
        dialog = CreateDialogParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &BenchDialogProcedure, 0);
        frame.services.getDialogConversion().initDialogConversions(dialog);
        page->initDialog(_UIWindowsMessage{2, dialog, WM_INITDIALOG, 0, 0, 0}, 900);
        page->registerMolecules();
        combo = dynamic_cast<UIComboBoxMolecule*>(page->getMolecules().at(0));
    }
    ~PickOnePage() {
        page->unregisterMolecules();
        DestroyWindow(dialog);
    }
    // The user picks the entry of value in the first combo box.
    void Choose(int value) {
        HWND window = combo->getListControl()->getHwnd();
        SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(combo->getListControl()->findItemByValue(value)), 0);
        combo->handleMessage(_UIWindowsMessage{2, dialog, WM_COMMAND,
                                               MAKEWPARAM(combo->getSelectionControlId(), CBN_SELCHANGE),
                                               reinterpret_cast<LPARAM>(window), 0});
    }

    kqguitest::FrameFeatureServices features;
    kqguitest::Frame frame{features};
    UIRecordRoot root;
    std::unique_ptr<UIContainerData> definition;
    std::unique_ptr<BenchPage> page;
    HWND dialog = nullptr;
    UIComboBoxMolecule* combo = nullptr;
};

void ComboChoiceOnFortyMolecules_ours(benchmark::State& state) {
    PickOnePage page;
    if (page.combo == nullptr || page.page->getMolecules().size() != 40) {
        state.SkipWithError("the page did not make its forty molecules");
        return;
    }
    bool longEdge = false;
    for (auto _ : state) {
        longEdge = !longEdge;
        page.Choose(longEdge ? kLongEdge : kOneSided);
    }
    state.SetItemsProcessed(state.iterations());
}

void ComboChoiceOnFortyMolecules_peer(benchmark::State& state) {
    kqguitest::FrameFeatureServices features;
    Offer(features);
    OptionFeatureRef sides = features.GetOptionFeature(kqguitest::Numbered(kSides));
    bool longEdge = false;
    for (auto _ : state) {
        longEdge = !longEdge;
        sides.SetValue(SidesValue(longEdge ? kLongEdge : kOneSided));
    }
    state.SetItemsProcessed(state.iterations());
}


}  // namespace

BENCHMARK(ComboChoiceOnFortyMolecules_ours)->Name("ComboChoiceOnFortyMolecules/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(ComboChoiceOnFortyMolecules_peer)->Name("ComboChoiceOnFortyMolecules/peer")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // The platform's machine (registry, files) lives in a folder of the run's own.
    char root[] = "/tmp/kq-bench-root-XXXXXX";
    if (mkdtemp(root) == nullptr) return 1;
    setenv("KQ_MACHINE_ROOT", root, 1);
    benchmark::Initialize(&argc, argv);
    kqbench::MeanTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (const double ratio = reporter.Ratio("ComboChoiceOnFortyMolecules/ours", "ComboChoiceOnFortyMolecules/peer"))
        std::printf("Pick-one page: one combo choice on forty molecules takes %.1f times the data model's SetValue\n",
                    ratio);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
