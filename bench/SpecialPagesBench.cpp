// The special-pages list of a job with 250 page exceptions and 250 inserts
// rebuilt by its summary molecule (the lines read from the special pages,
// each row's pages, kind and description), beside filling the same list
// view with 500 rows of fixed texts ("peer"), in one run; the ratio of the
// two mean times is printed after the cases.
#include <benchmark/benchmark.h>

#include <memory>
#include "bench/BenchDialogPage.h"
#include "bench/RunWithRatio.h"
#include "bench/SpecialPagesWorkload.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/summaries/UISpecialPagesSummaryMolecule.h"
#include "tests/kqcore/FeatureRefTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/gdi/WinPaint.h"

namespace {

using namespace kqbench;

constexpr int kRows = 2 * kSpecialPageItems;

// The molecule of bench/pages/special-pages-page.txt on a dialog, its list
// view made, over a job with the special pages.
struct SpecialPagesPage {
    SpecialPagesPage() {
        TextResourceLoader::InitializeEnglishFromCurrentModulePath();
        features.Support(kExceptions);
        features.Support(FeatureIds::kInsertSheet);
        FillExceptionsAndInserts(features.GetCurrentSettingsRef());
        features.GetSpecialPagesServices().ReinitializeFromSettings();
        on = std::make_unique<BenchDialogPage>("special-pages-page", 902, features, frame);
        summary = on->First<UISpecialPagesSummaryMolecule>();
    }

    SpecialPagesFeatureServices features;
    kqguitest::Frame frame{features};
    std::unique_ptr<BenchDialogPage> on;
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
    return RunWithRatio(argc, argv, "SpecialPagesList/ours", "SpecialPagesList/peer",
                        "Rebuilding the special-pages list of 250 exceptions and 250 inserts takes %.2f times filling "
                        "its 500 rows with fixed texts\n");
}
