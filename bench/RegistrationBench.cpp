// The standard page script's reactions a user waits for ("ours") against
// the pause a user notices, 100 ms of wall time ("peer"): the language
// change, which destroys every page and rebuilds it with its attachments
// from the other language's script, and a country change on the personal
// data page, which swaps the state list and shows and hides the postal-code
// and opt-in fields.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "registration/script/LangCode.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "registration/wizard/WizardResources.h"

namespace {

constexpr auto kNoticedPause = std::chrono::milliseconds(100);

// The English wizard, shown at its first page.
struct Wizard {
    Wizard() {
        RegisterWizardResources(nullptr);
        stream.reset(LoadPageScript(LangCode("EN")));
        parser = std::make_unique<RegScript>(stream.get(), PmString(), LangCode("EN"));
        parser->ParseScript();
        wizard = parser->GetRegWind();
        wizard->ShowWizard(0);
    }
    ~Wizard() {
        delete parser->ReleaseWizard();
        ClearStringTables();
    }
    std::unique_ptr<PmStrStream> stream;
    std::unique_ptr<RegScript> parser;
    RegWind* wizard = nullptr;
};

Wizard& TheWizard() {
    static Wizard* wizard = new Wizard;
    return *wizard;
}

void NoticedPause(benchmark::State& state) {
    for (auto _ : state) std::this_thread::sleep_for(kNoticedPause);
}

void LanguageChange_ours(benchmark::State& state) {
    RegWind* wizard = TheWizard().wizard;
    bool german = false;
    for (auto _ : state) {
        german = !german;
        wizard->ChangeLanguage(LangCode(german ? "DE" : "EN"));
    }
}

void CountryChange_ours(benchmark::State& state) {
    RegWind* wizard = TheWizard().wizard;
    wizard->GoToPage(2);
    PmWind* country = wizard->FindByTag(FieldTag("CTRY"));
    if (country == nullptr) {
        state.SkipWithError("no country field on the personal data page");
        return;
    }
    const char16_t* const countries[] = {u"Canada", u"Germany", u"United States", u"Japan"};
    size_t next = 0;
    for (auto _ : state) country->SetValue(countries[next++ % 4]);
}

}  // namespace

BENCHMARK(LanguageChange_ours)->Name("StandardPagesLanguageChange/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NoticedPause)->Name("StandardPagesLanguageChange/peer")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CountryChange_ours)->Name("StandardPagesCountryChange/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NoticedPause)->Name("StandardPagesCountryChange/peer")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
