// The job-ticket listing (the summary of the job's ticket settings) of a job
// with 250 page exceptions and 250 inserts, rebuilt on a change of a feature
// it lists (the copies, 3 and 4 in turn), against a plain formatter writing
// the identical text from its lines' indents, labels and values ("peer").
// TicketListingWhole makes the listing whole, as a user first sees it (a new
// generator), and again after a change of the page exceptions (one
// exception's sides, one-sided and two-sided in turn), against the formatter
// writing both texts. The two sides run in turn (bench/PairedRows.h).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "bench/PairedRows.h"
#include "bench/RunWithRatio.h"
#include "bench/SpecialPagesWorkload.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/summaries/UIJobTicketSettingsSummaryGenerator.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

const PageTables* BenchPageTables(const char* name);

namespace {

using namespace kqbench;

// Copies, sides, and the exceptions and inserts, each of its own page.
void FillSpecialPages(Settings& settings) {
    using kqcoretest::Path;
    settings.SetIntegerValue(Path({43}), 3);
    settings.SetOptionValue(Path({FeatureIds::kSides}),
                            ValueId(static_cast<DataModelIds::tagValueEnum>(ValueIds::kSides_TwoSidedLongEdge)));
    FillExceptionsAndInserts(settings);
}

// The exception whose sides the whole listing's row changes: the middle one's
// list item.
constexpr int kChangedException = -kSpecialPageItems / 2 - 1;

// The listing's lines, each its indent, label and value; the line of the
// copies has its value written from the number.
struct Line {
    std::u16string indent, label, value;
    bool copies;
    bool ended;  // by CR LF
};

struct Listing {
    // exceptionSides: the exceptions' collection lists their sides, so each
    // exception's block shows them.
    explicit Listing(bool exceptionSides = false) : root(*BenchPageTables("ticket-summary"), 1) {
        TextResourceLoader::InitializeEnglishFromCurrentModulePath();
        definition = root.makePopup(901);
        summary = dynamic_cast<const UISummaryControlData*>(
            definition->getColumns().at(0)->getMolecules().at(0)->getControls().at(0));
        for (const char16_t* member : {u"copies", u"sides", u"zdrv-print-zpif"})
            features.GetCapabilitiesRef().AddSupportedFeature(FeatureIdWithContext(), FeatureId(CZString(member)), true);
        if (exceptionSides)
            features.GetCapabilitiesRef().AddSupportedFeature(kqcoretest::Path({kExceptions}),
                                                              FeatureId(FeatureIds::kSides), true);
        FillSpecialPages(features.GetCurrentSettingsRef());
        features.GetSpecialPagesServices().ReinitializeFromSettings();
        generator.reset(new UIJobTicketSettingsSummaryGenerator(summary, &features, &strings, features.GetFeatures(), false));
    }
    // The copies set, then the listing rebuilt as its summary does on the
    // change: told of the changed path, then asked for the text.
    CZString Change(int copies) {
        const FeatureIdWithContext path = kqcoretest::Path({FeatureIds::kCopies});
        features.GetIntegerFeature(path).SetValue(copies);
        if (!generator->noteChange(path)) return CZString();
        return generator->generate();
    }
    // The listing as a user first sees it: a new generator's text.
    CZString Whole() {
        generator.reset(new UIJobTicketSettingsSummaryGenerator(summary, &features, &strings, features.GetFeatures(), false));
        return generator->generate();
    }
    // The sides of the exception of the middle set, then the listing rebuilt
    // as its summary does on the change.
    CZString ChangeException(int sides) {
        const FeatureIdWithContext path =
            kqcoretest::Path({kExceptions, kChangedException, FeatureIds::kSides});
        features.GetOptionFeature(path).SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(sides)));
        if (!generator->noteChange(path)) return CZString();
        return generator->generate();
    }

    UIRecordRoot root;
    std::unique_ptr<UIContainerData> definition;
    const UISummaryControlData* summary = nullptr;
    SpecialPagesFeatureServices features;
    UIDataDrivenStringGenerator strings{features, nullptr, nullptr};
    std::unique_ptr<UIJobTicketSettingsSummaryGenerator> generator;
};

// The lines of the text; the one that reads "<label>: 3" is the copies'.
std::vector<Line> LinesOf(const std::u16string& text, const std::u16string& copiesLabel) {
    std::vector<Line> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find(u"\r\n", at);
        const bool ended = end != std::u16string::npos;
        if (!ended) end = text.size();
        const std::u16string line = text.substr(at, end - at);
        const size_t start = line.find_first_not_of(u" \t");
        const size_t colon = line.find(u": ");
        Line out;
        out.ended = ended;
        out.indent = line.substr(0, start == std::u16string::npos ? line.size() : start);
        const std::u16string rest = start == std::u16string::npos ? std::u16string() : line.substr(start);
        const size_t split = colon == std::u16string::npos ? std::u16string::npos : colon - out.indent.size();
        out.label = split == std::u16string::npos ? rest : rest.substr(0, split);
        out.value = split == std::u16string::npos ? std::u16string() : rest.substr(split + 2);
        out.copies = out.label == copiesLabel && out.value == u"3";
        if (split != std::u16string::npos) out.label += u": ";
        lines.push_back(out);
        at = end + 2;
    }
    return lines;
}

// The plain formatter: every line appended, the copies' value from the number.
std::u16string Format(const std::vector<Line>& lines, int copies, size_t size) {
    std::u16string text;
    text.reserve(size);
    const std::string number = std::to_string(copies);
    for (const Line& line : lines) {
        text += line.indent;
        text += line.label;
        if (line.copies)
            text.append(number.begin(), number.end());
        else
            text += line.value;
        if (line.ended) text += u"\r\n";
    }
    return text;
}

std::u16string Text(const CZString& text) { return std::u16string(text.c_str(), text.c_str() + text.GetLength()); }

Listing* g_listing = nullptr;
Listing* g_wholeListing = nullptr;
std::vector<Line> g_lines;
size_t g_size = 0;
int g_oursCopies = 3;
int g_peerCopies = 3;
// The whole listing's lines with the exception one-sided and two-sided.
std::vector<Line> g_wholeLines[2];
size_t g_wholeSize[2] = {0, 0};
int g_oursSides = 0;
int g_peerSides = 0;
const int kExceptionSides[2] = {ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge};

void TicketListing_ours(benchmark::State& state) {
    for (auto _ : state) {
        g_oursCopies = g_oursCopies == 3 ? 4 : 3;
        CZString listing = g_listing->Change(g_oursCopies);
        benchmark::DoNotOptimize(listing.c_str());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = static_cast<double>(g_size);
}

void TicketListing_peer(benchmark::State& state) {
    for (auto _ : state) {
        g_peerCopies = g_peerCopies == 3 ? 4 : 3;
        std::u16string listing = Format(g_lines, g_peerCopies, g_size);
        benchmark::DoNotOptimize(listing.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void TicketListingWhole_ours(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_wholeListing->Whole().c_str());
        g_oursSides = 1 - g_oursSides;
        CZString changed = g_wholeListing->ChangeException(kExceptionSides[g_oursSides]);
        benchmark::DoNotOptimize(changed.c_str());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = static_cast<double>(g_wholeSize[0] + g_wholeSize[1]);
}

void TicketListingWhole_peer(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Format(g_wholeLines[g_peerSides], 3, g_wholeSize[g_peerSides]).data());
        g_peerSides = 1 - g_peerSides;
        std::u16string changed = Format(g_wholeLines[g_peerSides], 3, g_wholeSize[g_peerSides]);
        benchmark::DoNotOptimize(changed.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// The whole listing (on a listing of its own, whose exceptions show their
// sides) in both states of the exception's sides: the text made whole, after
// the change, and made whole again agree, differ from the other state's, and
// the plain formatter writes them.
bool PrepareWhole() {
    static Listing listing(true);
    const int exceptionSides = listing.features.GetOptionFeature(kqcoretest::Path({kExceptions, kChangedException, FeatureIds::kSides}))
                                   .GetValue()
                                   .GetValueEnum();
    const int first = exceptionSides == kExceptionSides[0] ? 0 : 1;
    std::u16string texts[2];
    texts[first] = Text(listing.Whole());
    texts[1 - first] = Text(listing.ChangeException(kExceptionSides[1 - first]));
    const std::u16string again = Text(listing.Whole());
    const std::u16string back = Text(listing.ChangeException(kExceptionSides[first]));
    if (texts[0] == texts[1] || again != texts[1 - first] || back != texts[first]) {
        std::fprintf(stderr, "the whole listing does not follow the change of the exception\n");
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        g_wholeLines[i] = LinesOf(texts[i], u"\n");
        g_wholeSize[i] = texts[i].size();
        if (Format(g_wholeLines[i], 3, g_wholeSize[i]) != texts[i]) {
            std::fprintf(stderr, "the plain formatter does not write the whole listing's text\n");
            return false;
        }
    }
    g_oursSides = g_peerSides = first;
    g_wholeListing = &listing;
    return true;
}

// The listing made, its lines read, and both sides writing the same text
// for both numbers of copies.
bool Prepare() {
    static Listing listing;
    const std::u16string text = Text(listing.Change(3));
    if (listing.summary == nullptr || text.size() < 1000) {
        std::fprintf(stderr, "the listing did not list the special pages\n");
        return false;
    }
    const std::u16string four = Text(listing.Change(4));
    size_t differ = 0;
    while (differ < text.size() && text[differ] == four[differ]) ++differ;
    const size_t lineStart = text.rfind(u"\r\n", differ);
    const size_t from = lineStart == std::u16string::npos ? 0 : lineStart + 2;
    const size_t colon = text.find(u": ", from);
    const std::u16string label = text.substr(text.find_first_not_of(u" \t", from), colon - text.find_first_not_of(u" \t", from));
    g_lines = LinesOf(text, label);
    g_size = text.size();
    if (Format(g_lines, 3, g_size) != text || Format(g_lines, 4, g_size) != four) {
        std::fprintf(stderr, "the plain formatter does not write the listing's text\n");
        return false;
    }
    listing.Change(3);
    g_listing = &listing;
    return PrepareWhole();
}

}  // namespace

int main(int argc, char** argv) {
    kqbench::RegisterPairedRows({{"TicketListing", TicketListing_ours, TicketListing_peer, benchmark::kMicrosecond},
                                 {"TicketListingWhole", TicketListingWhole_ours, TicketListingWhole_peer,
                                  benchmark::kMicrosecond}});
    return kqbench::RunInMachineRoot(argc, argv, [](const std::string&) { return Prepare(); });
}
