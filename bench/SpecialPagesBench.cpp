// The special-pages list of a job with 250 page exceptions and 250 inserts
// rebuilt by its summary molecule (the lines read from the special pages,
// each row's pages, kind and description), beside filling the same list
// view with 500 rows of fixed texts ("peer"), in one run; the ratio of the
// two mean times is printed after the cases.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include "bench/MeanTimeReporter.h"
#include "bench/SpecialPagesWorkload.h"
#include "datamodel/datamodeldll/RangeOfInteger.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "uicomponent/UIData.h"
#include "uicomponent/UIDllMain.h"
#include "uicomponent/UIListViewControl.h"
#include "uicomponent/UISpecialPagesSummaryMolecule.h"
#include "tests/kqcore/FeatureRefTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"
#include "platform/WinDialog.h"
#include "platform/WinPaint.h"

const PageTables* BenchPageTables(const char* name);

namespace {

using namespace kqbench;

constexpr int kRows = 2 * kSpecialPageItems;

INT_PTR CALLBACK BenchDialogProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class BenchPage : public UIMoleculeContainer {
public:
    using UIMoleculeContainer::UIMoleculeContainer;
    int getId() override { return 902; }
};

// The molecule of bench/pages/special-pages-page.txt on a dialog, its list
// view made, over a job with the special pages.
struct SpecialPagesPage {
    SpecialPagesPage() : root(*BenchPageTables("special-pages-page"), 1) {
        TextResourceLoader::InitializeEnglishFromCurrentModulePath();
        features.Support(kExceptions);
        features.Support(kInserts);
        FillExceptionsAndInserts(features.GetCurrentSettingsRef());
        features.GetSpecialPagesServices().ReinitializeFromSettings();
        definition = root.makePopup(902);
        page = std::make_unique<BenchPage>(&features, &frame.strings, &frame.events, &frame.services,
                                           features.GetFeatures(), &frame.product, 0);
        kqguitest::BuildFrom(*page, *definition);
        dialog = CreateDialogParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(101), nullptr, &BenchDialogProcedure, 0);
        frame.services.getDialogConversion().initDialogConversions(dialog);
        page->initDialog(_UIWindowsMessage{2, dialog, WM_INITDIALOG, 0, 0, 0}, 902);
        if (!page->getMolecules().empty())
            summary = dynamic_cast<UISpecialPagesSummaryMolecule*>(page->getMolecules().at(0));
    }
    ~SpecialPagesPage() { DestroyWindow(dialog); }

    SpecialPagesFeatureServices features;
    kqguitest::Frame frame{features};
    UIRecordRoot root;
    std::unique_ptr<UIContainerData> definition;
    std::unique_ptr<BenchPage> page;
    HWND dialog = nullptr;
    UISpecialPagesSummaryMolecule* summary = nullptr;
};

void SpecialPagesList_ours(benchmark::State& state) {
    SpecialPagesPage page;
    if (page.summary == nullptr || page.summary->getListView() == nullptr) {
        state.SkipWithError("the page did not make its summary molecule");
        return;
    }
    page.summary->rebuildList();
    if (page.summary->getListView()->getItemCount() != kRows) {
        state.SkipWithError("the list did not show 500 rows");
        return;
    }
    for (auto _ : state) page.summary->rebuildList();
    state.SetItemsProcessed(state.iterations() * kRows);
}

void SpecialPagesList_peer(benchmark::State& state) {
    SpecialPagesPage page;
    if (page.summary == nullptr || page.summary->getListView() == nullptr) {
        state.SkipWithError("the page did not make its summary molecule");
        return;
    }
    // The same list view, filled as the molecule fills it but with fixed texts.
    UIListViewControl& list = *page.summary->getListView();
    const CZString pages(u"17"), kind(u"Page exception"), description(u"One-sided;  Colour: White");
    for (auto _ : state) {
        SendMessageW(list.getHwnd(), WM_SETREDRAW, FALSE, 0);
        list.deleteAllData();
        for (int index = 0; index < kRows; ++index) {
            const int row = list.insertRowLparam(index, 0);
            list.changeRowData(row, 0, pages);
            list.changeRowData(row, 1, kind);
            list.changeRowData(row, 2, description);
        }
        list.selectItem(0);
        SendMessageW(list.getHwnd(), WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list.getHwnd(), nullptr, TRUE);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(SpecialPagesList_ours)->Name("SpecialPagesList/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SpecialPagesList_peer)->Name("SpecialPagesList/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The platform's machine (registry, files) lives in a folder of the run's own.
    char root[] = "/tmp/kq-bench-root-XXXXXX";
    if (mkdtemp(root) == nullptr) return 1;
    setenv("KQ_MACHINE_ROOT", root, 1);
    benchmark::Initialize(&argc, argv);
    kqbench::MeanTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (const double ratio = reporter.Ratio("SpecialPagesList/ours", "SpecialPagesList/peer"))
        std::printf("Rebuilding the special-pages list of 250 exceptions and 250 inserts takes %.2f times filling "
                    "its 500 rows with fixed texts\n",
                    ratio);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
