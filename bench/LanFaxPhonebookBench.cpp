// The LAN-fax phonebook page with a personal phonebook of 1001 entries: the
// source applied as after the user's pause in typing (the file opened,
// filtered, loaded and every entry shown in the list), beside the phonebook
// library's load of the same file alone ("peer"), in one run; the ratio of
// the two mean times is printed after the cases.
#include <benchmark/benchmark.h>

#include <memory>
#include "bench/BenchDialogPage.h"
#include "bench/RunWithRatio.h"
#include "lanfax/ldapphonebook/PhonebookDB.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/lanfax/UIPhonebookRecipientsMolecule.h"
#include "tests/kqcore/FeatureRefTestSupport.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {

constexpr int kEntries = 1001;
const CZString kBook(u"C:\\bench\\personal.zpb");

// How many entries the phonebook took (the library may stop at its limit).
size_t WriteBook() {
    OperatingSystem::CreateDirectoryW(CZString(u"C:\\bench"));
    PhonebookDB db;
    db.Initialize(nullptr, CZString(), false);
    if (!db.CreatePhonebook(kBook, true)) return 0;
    size_t stored = 0;
    for (int i = 0; i < kEntries; ++i) {
        CZString name, fax;
        name.Format(u"Person %04d", i);
        fax.Format(u"+1 555 %04d", i);
        if (db.AddEntry(name, fax, CZString(u"Zelor"), CZString(), CZString(), 0, false)) ++stored;
    }
    db.ClosePhonebook();
    return stored;
}

// The molecule of bench/pages/lanfax-phonebook-page.txt on a dialog over
// the personal phonebook.
struct PhonebookPage {
    PhonebookPage() {
        TextResourceLoader::InitializeEnglishFromCurrentModulePath();
        kqguitest::RegisterFeatureRows({{2301, u"zdrv-priv-ui-lanfax-personal-phonebook-path", 379},
                                        {2303, u"zdrv-priv-ui-lanfax-phonebook-source", 36},
                                        {2113, u"zdrv-priv-ui-fax-phonebook-search-msg", 379},
                                        {2114, u"zdrv-priv-ui-phonebook-recipients-item-count", 350},
                                        {2115, u"zdrv-priv-ui-phonebook-recipients-selection-count", 350},
                                        {2217, u"zdrv-priv-ui-phonebook-group-selection-count", 350}});
        for (int member : {379, 380, 381, 382, 383, 384}) features.Support(member);
        features.GetCapabilitiesRef().GetOrCreateValue(
            FeatureId(static_cast<DataModelIds::tagFeatureEnum>(2303)), CZString(u"zdrv-priv-ui-lanfax-phonebook-personal"),
            static_cast<DataModelIds::tagValueEnum>(20173), nullptr);
        features.GetStringFeature(kqguitest::Numbered(2301)).SetValue(kBook);
        features.GetOptionFeature(kqguitest::Numbered(2303))
            .SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(20173)), true, false);
        on = std::make_unique<kqbench::BenchDialogPage>("lanfax-phonebook-page", 903, features, frame);
        molecule = on->First<UIPhonebookRecipientsMolecule>();
    }

    kqguitest::FrameFeatureServices features;
    kqguitest::Frame frame{features};
    std::unique_ptr<kqbench::BenchDialogPage> on;
    UIPhonebookRecipientsMolecule* molecule = nullptr;
};

size_t g_stored = 0;

void PhonebookShown_ours(benchmark::State& state) {
    PhonebookPage page;
    if (page.molecule == nullptr || page.molecule->getListView() == nullptr) {
        state.SkipWithError("the page did not make its phonebook molecule");
        return;
    }
    page.molecule->ApplyPhonebookSource();
    if (static_cast<size_t>(page.molecule->getListView()->getItemCount()) != g_stored) {
        state.SkipWithError("the list did not show every entry");
        return;
    }
    for (auto _ : state) page.molecule->ApplyPhonebookSource();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(g_stored));
}

void PhonebookShown_peer(benchmark::State& state) {
    PhonebookDB db;
    db.Initialize(nullptr, CZString(), false);
    if (!db.OpenPhonebook(kBook, false)) {
        state.SkipWithError("the phonebook did not open");
        return;
    }
    db.SetPhonebookFilter(CZString());
    FaxRecipientList records;
    for (auto _ : state) {
        db.LoadPhonebook(records, true);
        benchmark::DoNotOptimize(records.data());
    }
    db.ClosePhonebook();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(g_stored));
}

}  // namespace

BENCHMARK(PhonebookShown_ours)->Name("PhonebookShown/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PhonebookShown_peer)->Name("PhonebookShown/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The sentence names how many entries the book took, known once it is written.
    std::vector<kqbench::RatioLine> lines{{"PhonebookShown/ours", "PhonebookShown/peer", ""}};
    return kqbench::RunWithRatios(argc, argv, lines, [&lines](const std::string&) {
        g_stored = WriteBook();
        lines[0].sentence = "Loading and showing a personal phonebook of " + std::to_string(g_stored) +
                            " entries takes %.2f times the phonebook library's load alone\n";
        return true;
    });
}
