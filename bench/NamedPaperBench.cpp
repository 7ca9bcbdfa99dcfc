// One fill of the named paper list (fillNamedPaperList) with the printer's
// 400 papers and all twelve columns shown, beside filling the same list
// view with 400 rows of fixed texts in twelve columns ("peer": the list
// view alone), in one run; the ratio of the two mean times is printed after
// the cases.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>
#include "bench/BenchDialogPage.h"
#include "bench/RunWithRatio.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataSource.h"
#include "uicomponent/summaries/UINamedPaperSummaryMolecule.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "environment/ProductData.h"
#include "tests/kqcore/NamedPaperTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {

using namespace MediaPaths;

constexpr int kPapers = 400;
constexpr int kColumns = 12;

// A data model of the UI data source and a printer of paper stocks, with
// 400 printer papers of every attribute the columns show, all columns shown.
struct PaperModel {
    PaperModel() {
        TextResourceLoader::InitializeEnglishFromCurrentModulePath();
        ui = std::make_unique<UIDataSource>(nullptr, product);
        manager = std::make_unique<DataModelManager>(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings,
                                                     &host, false, false);
        std::vector<DataSource*> sources{&printer, ui.get()};
        manager->PopulateFromSourceData(sources, true);
        Settings& settings = manager->GetCurrentSettingsRef();
        for (const char16_t* preference :
             {u"zdrv-named-paper-size-preference", u"zdrv-named-paper-color-preference",
              u"zdrv-named-paper-type-preference", u"zdrv-named-paper-weight-preference",
              u"zdrv-named-paper-punch-preference", u"zdrv-named-paper-sides-preference",
              u"zdrv-named-paper-coating-preference", u"zdrv-named-paper-uncoated-preference",
              u"zdrv-named-paper-grain-preference", u"zdrv-named-paper-description-preference",
              u"zdrv-named-paper-comment-preference"})
            settings.SetBooleanValue(P({preference}), true);
        for (int i = 0; i < kPapers; ++i) {
            const FeatureIdWithContext item = NamedPaperItem::GetItemContext(false, static_cast<unsigned>(i));
            const std::string digits = std::to_string(i);
            const std::u16string name = u"Paper " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                        std::u16string(digits.begin(), digits.end());
            settings.SetOptionValue(Under(item, {u"media-col", u"media-key"}),
                                    kqcoretest::NamedPaperModel::Name(name.c_str()));
            const auto option = [&](std::initializer_list<const char16_t*> path, const char16_t* feature,
                                    const char16_t* value) {
                settings.SetOptionValue(Under(item, path), V(feature, value));
            };
            option({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}, u"zdrv-media-size-option",
                   i % 2 ? u"na-letter" : u"iso-a4");
            option({u"zdrv-effective-col", u"media-col", u"media-type"}, u"media-type",
                   i % 3 ? u"stationery" : u"labels");
            option({u"media-col", u"media-color"}, u"media-color", i % 2 ? u"white" : u"blue");
            option({u"media-col", u"media-hole-count"}, u"media-hole-count", u"3");
            option({u"media-col", u"zdrv-media-sides-coated"}, u"zdrv-media-sides-coated", u"uncoated");
            option({u"media-col", u"media-tooth"}, u"media-tooth", u"fine");
            option({u"media-col", u"media-grain"}, u"media-grain", u"x-grain");
            settings.SetStringValue(Under(item, {u"media-col", u"media-info"}), CZString(u"Kept in the store room"));
        }
    }
    ~PaperModel() { manager.reset(); }

    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    kqcoretest::MediaTestHost host;
    kqcoretest::StockPrinterSource printer;
    ProductData product;
    std::unique_ptr<UIDataSource> ui;
    std::unique_ptr<DataModelManager> manager;
};

// The named paper list of bench/pages/named-paper-page.txt on a dialog, its
// molecule initialised and registered (which fills it once).
struct NamedPaperPage {
    PaperModel model;
    kqguitest::Frame frame{model.manager->GetFeatureServices()};
    kqbench::BenchDialogPage on{"named-paper-page", 900, model.manager->GetFeatureServices(), frame,
                                kqbench::BenchDialogPage::Molecules::Registered};
    UINamedPaperSummaryMolecule* molecule = on.First<UINamedPaperSummaryMolecule>();
};

void FillNamedPaperList400_ours(benchmark::State& state) {
    NamedPaperPage page;
    if (page.molecule == nullptr || page.molecule->getShownColumnCount() != kColumns) {
        state.SkipWithError("the page did not make its list of twelve columns");
        return;
    }
    page.molecule->fillNamedPaperList();
    if (page.molecule->getList()->getItemCount() != kPapers) {
        state.SkipWithError("the list does not hold the 400 papers");
        return;
    }
    for (auto _ : state) page.molecule->fillNamedPaperList();
    state.SetItemsProcessed(state.iterations() * kPapers);
}

void FillNamedPaperList400_peer(benchmark::State& state) {
    NamedPaperPage page;
    if (page.molecule == nullptr) {
        state.SkipWithError("the page did not make its list");
        return;
    }
    UINamedPaperListViewControl& list = *page.molecule->getList();
    const CZString text(u"A fixed text of a cell");
    for (auto _ : state) {
        list.deleteAllData();
        for (int row = 0; row < kPapers; ++row) {
            const int at = list.insertRowLparam(row, 3);
            for (int column = 0; column < kColumns; ++column) list.changeRowData(at, column, text);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPapers);
}

}  // namespace

BENCHMARK(FillNamedPaperList400_ours)->Name("FillNamedPaperList400/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(FillNamedPaperList400_peer)->Name("FillNamedPaperList400/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return kqbench::RunWithRatio(
        argc, argv, "FillNamedPaperList400/ours", "FillNamedPaperList400/peer",
        "Named papers: filling the list of 400 papers takes %.1f times filling it with fixed texts\n");
}
