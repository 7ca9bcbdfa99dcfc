// The job-ticket listing (the summary of the job's ticket settings) of a job
// with 250 page exceptions and 250 inserts, beside exporting the same
// settings as settings XML ("peer"), in one run; the ratio of the two mean
// times is printed after the cases.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>
#include "bench/RunWithRatio.h"
#include "bench/SpecialPagesWorkload.h"
#include "datamodel/datamodeldll/RangeOfInteger.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "uicomponent/UIContainerData.h"
#include "uicomponent/UIControlData.h"
#include "uicomponent/UIData.h"
#include "uicomponent/UIDataDrivenStringGenerator.h"
#include "uicomponent/UIJobTicketSettingsSummaryGenerator.h"
#include "uicomponent/UIMoleculeData.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"

const PageTables* BenchPageTables(const char* name);

namespace {

using namespace kqbench;

// Copies, sides, and the exceptions and inserts, each of its own page.
void FillSpecialPages(Settings& settings) {
    using kqcoretest::Path;
    settings.SetIntegerValue(Path({43}), 3);
    settings.SetOptionValue(Path({kSides}), ValueId(static_cast<DataModelIds::tagValueEnum>(kLongEdge)));
    FillExceptionsAndInserts(settings);
}

void TicketListing_ours(benchmark::State& state) {
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    UIRecordRoot root(*BenchPageTables("ticket-summary"), 1);
    std::unique_ptr<UIContainerData> definition = root.makePopup(901);
    const auto* summary = dynamic_cast<const UISummaryControlData*>(
        definition->getColumns().at(0)->getMolecules().at(0)->getControls().at(0));
    SpecialPagesFeatureServices features;
    for (const char16_t* member : {u"copies", u"sides", u"zdrv-print-zpif"})
        features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(), FeatureId(CZString(member)), true);
    FillSpecialPages(features.GetCurrentSettingsRef());
    features.GetSpecialPagesServices().ReinitializeFromSettings();
    UIDataDrivenStringGenerator strings{features, nullptr, nullptr};
    UIJobTicketSettingsSummaryGenerator generator(summary, &features, &strings, features.GetFeatures(), false);
    const CZString text = generator.generate();
    if (summary == nullptr || text.GetLength() < 1000) {
        state.SkipWithError("the listing did not list the special pages");
        return;
    }
    for (auto _ : state) {
        CZString listing = generator.generate();
        benchmark::DoNotOptimize(listing.c_str());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = static_cast<double>(text.GetLength());
}

void TicketListing_peer(benchmark::State& state) {
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    kqcoretest::TestXmlSettings source;
    FillSpecialPages(source.settings);
    std::unique_ptr<kqcoretest::TestXmlTranslator> translator = source.MakeTranslator();
    for (auto _ : state) {
        ByteBuffer out;
        translator->ExportToBuffer(out, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}


}  // namespace

BENCHMARK(TicketListing_ours)->Name("TicketListing/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(TicketListing_peer)->Name("TicketListing/peer")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return kqbench::RunWithRatio(
        argc, argv, "TicketListing/ours", "TicketListing/peer",
        "Job-ticket listing of 250 exceptions and 250 inserts takes %.2f times their settings XML export\n");
}
