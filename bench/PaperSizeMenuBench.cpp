// Opening the paper size menu of a printer that offers every size of the
// page-size dictionary (the groups built, sorted and appended), beside
// building a popup menu of the same texts unsorted ("peer": plain
// AppendMenuW of each size's text), in one run; the ratio of the two mean
// times is printed after the cases.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>
#include "bench/RunWithRatio.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/controls/UIMenuItemIdAllocator.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/paper/UIPaperSizeMenuMolecule.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "tests/kqcore/MediaTestHost.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "platform/windows/WinMenu.h"
#include "datamodel/ground/FeatureIds.h"

const PageTables* BenchPageTables(const char* name);

namespace {

// A data model offering every size of the host's dictionary for the job's
// output size.
struct EverySize {
    EverySize() : root(*BenchPageTables("paper-size-menu"), 1) {
        // The custom-size marks the menu writes.
        kqguitest::RegisterFeatureRows({{2050, u"zdrv-priv-ui-is-custom-app-szie", 572},
                                        {2051, u"zdrv-priv-ui-is-custom-effective-size", 572}});
        features.GetMediaHandlerRef().SetApplicationFeatureServicesBase(&host);
        for (DataModelIds::PageSizeTypeEnum type :
             {DataModelIds::PST_STANDARD, DataModelIds::PST_ENVELOPE, DataModelIds::PST_CUSTOM,
              DataModelIds::PST_CUSTOM_OTHER, DataModelIds::PST_STANDARD_MADE_CUSTOM}) {
            for (const PageSizeDictionaryEntry* entry : host.dictionary.GetPageSizeEntryRefs(type)) {
                sizes.push_back(entry->GetValueId());
            }
        }
        FeatureIdWithContext at;
        for (int feature : {FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption}) {
            const FeatureId id(static_cast<DataModelIds::tagFeatureEnum>(feature));
            features.GetCapabilitiesRef().AddSupportedFeature(at, id, true);
            if (feature == FeatureIds::kZdrvMediaSizeOption)
                features.GetCapabilitiesRef().AddUserDefinableFeature(at, id, true);
            at.PushFeature(id);
        }
        features.GetCapabilitiesRef().SetSupportedValues(at, sizes, false);
        features.GetOptionFeature(at).SetValue(sizes.front());
        definition = root.makePopup(900);
        const UIMoleculeData& molecule = *definition->getColumns().at(0)->getMolecules().at(0);
        for (const UIControlData* control : molecule.getControls()) {
            if (const auto* found = dynamic_cast<const UIMenuControlData*>(control)) menu = found;
        }
    }
    ~EverySize() { features.GetMediaHandlerRef().SetApplicationFeatureServicesBase(nullptr); }

    kqcoretest::MediaTestHost host;
    kqguitest::FrameFeatureServices features;
    kqguitest::Frame frame{features};
    UIRecordRoot root;
    std::unique_ptr<UIContainerData> definition;
    const UIMenuControlData* menu = nullptr;
    std::vector<ValueId> sizes;
};

void OpenEverySizeMenu_ours(benchmark::State& state) {
    EverySize model;
    if (model.menu == nullptr) {
        state.SkipWithError("the page has no size menu");
        return;
    }
    UIMenuItemIdAllocator ids;
    UIPaperSizeMenu menu(nullptr, model.menu->getSections(), nullptr, nullptr, 0, 0, ids, model.features,
                         &model.frame.strings, model.features.GetFeatures(), 0, false);
    for (auto _ : state) {
        menu.build();
        benchmark::DoNotOptimize(menu.getMenu());
    }
    state.counters["entries"] = static_cast<double>(GetMenuItemCount(menu.getMenu()));
    state.SetItemsProcessed(state.iterations());
}

void OpenEverySizeMenu_peer(benchmark::State& state) {
    EverySize model;
    MediaHandler& media = model.features.GetMediaHandlerRef();
    for (auto _ : state) {
        HMENU menu = CreatePopupMenu();
        UINT id = 1;
        for (const ValueId& size : model.sizes) {
            const CZString text = media.GetPageSize(size).GetDisplayString();
            AppendMenuW(menu, MF_STRING, id++, text.c_str());
        }
        benchmark::DoNotOptimize(menu);
        DestroyMenu(menu);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(OpenEverySizeMenu_ours)->Name("OpenEverySizeMenu/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenEverySizeMenu_peer)->Name("OpenEverySizeMenu/peer")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return kqbench::RunWithRatio(
        argc, argv, "OpenEverySizeMenu/ours", "OpenEverySizeMenu/peer",
        "Paper size menu: opening it over every size takes %.1f times an unsorted menu of the texts\n");
}
