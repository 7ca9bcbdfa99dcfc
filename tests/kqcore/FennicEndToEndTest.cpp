// The Fennic device rule rows on a seeded "PUKL" queue populated through its
// device interface: the rows it hands over are the generator's for the
// queue's facts, and the main, finishing, tray and envelope rows act on the
// data model as the tables mean them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/ListOfValuesRef.h"
#include "tests/kqcore/DeviceRuleQueue.h"

namespace {

using kqrules::At;
using kqrules::Path;

std::vector<int> Joined(std::vector<int> head, const std::vector<int>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}
// TAIL inside item I of the list LIST.
std::vector<int> InItem(const std::vector<int>& list, unsigned item, const std::vector<int>& tail) {
    return Joined(Joined(list, {-static_cast<int>(item) - 1}), tail);
}

const std::vector<int> kExceptions = Path({"page-overrides"});
const std::vector<int> kInserts = Path({"insert-sheet"});
const std::vector<int> kEffectiveMedia = Path({"zdrv-effective-col", "media-col"});
const std::vector<int> kSize = Path({"zdrv-effective-col", "media-col", "zdrv-media-size-option"});
const std::vector<int> kType = Path({"zdrv-effective-col", "media-col", "media-type"});
const std::vector<int> kTray = Path({"media-col", "input-tray"});

const char* const kTypes[] = {"stationery",       "stationery-lightweight", "stationery-reloaded",
                              "transparency",     "envelope",               "cardstock-lightweight",
                              "cardstock",        "cardstock-reloaded",     "cardstock-lightweight-reloaded"};

FeatureId Feature(const char* keyword) { return FeatureId(CZString(keyword)); }

// What the behaviours need of the queue's capabilities: the job's type,
// copies, collation, quality, resolution, sides and selected language; its
// effective media (size and type) and tray; the page exceptions with their
// sides and effective media type; the insert sheets with a count. None of
// them is a gate path of the Fennic members or of the tables before them.
void Capabilities(SourceDataIntegratorInterfaces& integrators) {
    ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
    auto features = [&](const std::vector<int>& parent, std::initializer_list<const char*> keywords) {
        std::vector<FeatureId> ids;
        for (const char* keyword : keywords) ids.push_back(Feature(keyword));
        caps.AddSupportedFeatures(At(parent), ids, true);
    };
    auto values = [&](const std::vector<int>& path, std::initializer_list<const char*> keywords) {
        std::vector<ValueId> ids;
        for (const char* keyword : keywords) ids.push_back(ValueId(At(path).GetFeatureId(), CZString(keyword)));
        caps.SetSupportedValues(At(path), ids, true);
    };
    features({}, {"zdrv-job-type", "zdrv-ms-copies", "zdrv-ms-collation", "print-quality-level", "zdrv-ms-resolution",
                  "sides", "zdrv-driver-pdl", "zdrv-effective-col", "media-col", "page-overrides", "insert-sheet"});
    features(Path({"zdrv-effective-col"}), {"media-col"});
    features(kEffectiveMedia, {"zdrv-media-size-option", "media-type"});
    features(Path({"media-col"}), {"input-tray"});
    features(kExceptions, {"sides", "zdrv-effective-col"});
    features(Joined(kExceptions, Path({"zdrv-effective-col"})), {"media-col"});
    features(Joined(kExceptions, kEffectiveMedia), {"media-type"});
    features(kInserts, {"insert-count"});

    values(Path({"zdrv-job-type"}), {"normal-print", "fax", "save"});
    caps.SetIntRange(At(Path({"zdrv-ms-copies"})), 1, 999);
    caps.SetIntRange(At(Joined(kInserts, Path({"insert-count"}))), 1, 99);
    values(Path({"zdrv-ms-collation"}), {"collated", "uncollated"});
    values(Path({"print-quality-level"}), {"high-speed", "highest-quality", "highest-resolution"});
    values(Path({"zdrv-ms-resolution"}), {"300 x 300 x 3", "600 x 600 x 3", "1200 x 1200 x 3"});
    values(Path({"zdrv-driver-pdl"}), {"pdl-pclxl", "pdl-pcl5"});
    for (const std::vector<int>& sides : {Path({"sides"}), Joined(kExceptions, Path({"sides"}))})
        values(sides, {"one-sided", "two-sided-long-edge", "two-sided-short-edge"});
    values(kSize, {"na-letter", "iso-a4", "iso-a6", "na-number-10-envelope"});
    for (const std::vector<int>& type : {kType, Joined(kExceptions, kType)}) {
        std::vector<ValueId> ids;
        for (const char* keyword : kTypes) ids.push_back(ValueId(Feature("media-type"), CZString(keyword)));
        caps.SetSupportedValues(At(type), ids, true);
    }
    values(kTray, {"automatic", "tray-1", "tray-2", "bypass-tray"});

    ListOfFeaturesRef defaults = integrators.GetDefaultSettings();
    auto option = [&](const std::vector<int>& path, const char* keyword) {
        defaults.GetOptionFeature(At(path)).SetValue(ValueId(At(path).GetFeatureId(), CZString(keyword)), true, false);
    };
    option(Path({"zdrv-job-type"}), "normal-print");
    defaults.GetIntegerFeature(At(Path({"zdrv-ms-copies"}))).SetValue(2);
    option(Path({"zdrv-ms-collation"}), "uncollated");
    option(Path({"print-quality-level"}), "highest-quality");
    option(Path({"zdrv-ms-resolution"}), "600 x 600 x 3");
    option(Path({"zdrv-driver-pdl"}), "pdl-pclxl");
    option(Path({"sides"}), "two-sided-long-edge");
    option(kSize, "na-letter");
    option(kType, "stationery");
    option(kTray, "automatic");
}

std::string Text(const CZString& text) { return std::string(text.c_str(), text.c_str() + text.GetLength()); }

// "PUKL" of the Fennic family with a PCL XL driver and booklet support:
// the common rows, the main table with rows 54 to 56, its sub-tables (the
// PUKL tray table, feed edge 6 and 7, the finishing rows over the job and
// the page exceptions), envelope row 2, row 68, the colour-UI tables and
// rows 69 to 72 and 74 to 79.
TEST(FennicEndToEndTest, ThePuklQueueGetsTheGeneratorsRows) {
    kqrules::DeviceRuleQueue queue("PUKL", Capabilities);
    queue.ExpectTheGeneratorsRows();
}

// Main row 1, row 54 and row 69 on the job's settings.
TEST(FennicEndToEndTest, JobRowsOnThePuklQueue) {
    kqrules::DeviceRuleQueue queue("PUKL", Capabilities);
    FeatureServices& services = queue.Services();
    const FeatureIdWithContext copies = At(Path({"zdrv-ms-copies"}));
    const FeatureIdWithContext collation = At(Path({"zdrv-ms-collation"}));
    const FeatureIdWithContext jobType = At(Path({"zdrv-job-type"}));

    // Row 1: one copy of a job that is not a fax is collated; a fax is not held.
    EXPECT_EQ(queue.Option(collation), "uncollated") << "two copies";
    services.GetIntegerFeature(copies).SetValue(1);
    EXPECT_EQ(queue.Option(collation), "collated");
    queue.Set(jobType, "fax");
    queue.Set(collation, "uncollated");
    EXPECT_EQ(queue.Option(collation), "uncollated") << "a one-copy fax";

    // Rows 55 and 54: the quality sets the resolution.
    const FeatureIdWithContext resolution = At(Path({"zdrv-ms-resolution"}));
    EXPECT_EQ(queue.Option(resolution), "600 x 600 x 3") << "highest-quality";
    queue.Set(At(Path({"print-quality-level"})), "high-speed");
    EXPECT_EQ(queue.Option(resolution), "300 x 300 x 3");

    // Row 69: PCL 5 selected holds the insert sheets unspecified.
    ListOfValuesRef inserts = services.GetListOfValues(At(kInserts));
    inserts.CreateListOfFeatures().GetIntegerFeature(Feature("insert-count")).SetValue(2);
    ASSERT_TRUE(services.GetListOfValues(At(kInserts)).IsSpecified()) << "an insert sheet under PCL XL";
    queue.Set(At(Path({"zdrv-driver-pdl"})), "pdl-pcl5");
    EXPECT_FALSE(services.GetListOfValues(At(kInserts)).IsSpecified());
    services.GetListOfValues(At(kInserts)).CreateListOfFeatures().GetIntegerFeature(Feature("insert-count")).SetValue(3);
    EXPECT_FALSE(services.GetListOfValues(At(kInserts)).IsSpecified()) << "a new insert sheet under PCL 5";
}

// Finishing row 1 on a page exception, PUKL tray row 1 and envelope row 2
// on the job's effective media.
TEST(FennicEndToEndTest, MediaRowsOnThePuklQueue) {
    kqrules::DeviceRuleQueue queue("PUKL", Capabilities);
    FeatureServices& services = queue.Services();

    // Finishing row 1: reloaded stationery on the second page exception
    // makes that page one-sided, with the row's text.
    for (int i = 0; i < 2; ++i)
        services.GetListOfValues(At(kExceptions)).CreateListOfFeatures().GetOptionFeature(Feature("sides")).SetValue(
            ValueId(Feature("sides"), CZString("two-sided-short-edge")));
    const FeatureIdWithContext sides1 = At(InItem(kExceptions, 1, Path({"sides"})));
    queue.Set(At(InItem(kExceptions, 1, kType)), "stationery-reloaded");
    EXPECT_EQ(queue.Option(sides1), "one-sided");
    EXPECT_EQ(queue.Option(At(InItem(kExceptions, 0, Path({"sides"})))), "two-sided-short-edge") << "the other page";
    EXPECT_EQ(queue.Option(At(Path({"sides"}))), "two-sided-long-edge") << "the job";
    std::vector<InterpretedState> states;
    CZString info, cbr;
    queue.States().GetOptionInterpretedStates(sides1, {ValueId(Feature("sides"), CZString("two-sided-long-edge"))},
                                              states, true, &info, &cbr);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(states[0].IsDisabled());
    EXPECT_EQ(Text(states[0].GetInfoBtnMsg()), "Reloaded paper can only be printed on one side.");

    // PUKL tray row 1: A6 does not come from tray 1.
    const FeatureIdWithContext tray = At(kTray);
    queue.Set(tray, "tray-1");
    queue.Set(At(kSize), "iso-a6");
    EXPECT_EQ(queue.Option(At(kSize)), "iso-a6");
    EXPECT_NE(queue.Option(tray), "tray-1");
    states.clear();
    queue.States().GetOptionInterpretedStates(tray, {ValueId(Feature("input-tray"), CZString("tray-1")),
                                                     ValueId(Feature("input-tray"), CZString("tray-2"))},
                                              states, true, &info, &cbr);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states[0].IsDisabled());
    EXPECT_FALSE(states[1].IsDisabled());

    // Envelope row 2: an envelope size leaves the job's effective media
    // only unspecified, envelope and the four cardstocks; the page
    // exceptions keep theirs.
    queue.Set(At(kSize), "na-number-10-envelope");
    std::vector<ValueId> types;
    for (const char* keyword : kTypes) types.push_back(ValueId(Feature("media-type"), CZString(keyword)));
    for (const bool job : {true, false}) {
        SCOPED_TRACE(job ? "the job" : "page exception 0");
        states.clear();
        queue.States().GetOptionInterpretedStates(At(job ? kType : InItem(kExceptions, 0, kType)), types, states, true,
                                                  &info, &cbr);
        ASSERT_EQ(states.size(), types.size());
        std::vector<std::string> enabled;
        for (std::size_t i = 0; i < types.size(); ++i)
            if (!states[i].IsDisabled()) enabled.push_back(kTypes[i]);
        if (job) {
            EXPECT_EQ(enabled, (std::vector<std::string>{"envelope", "cardstock-lightweight", "cardstock",
                                                         "cardstock-reloaded", "cardstock-lightweight-reloaded"}));
            EXPECT_FALSE(queue.States().GetUnspecifiedInterpretedState(At(kType))->IsDisabled()) << "unspecified";
        } else {
            EXPECT_EQ(enabled.size(), types.size());
        }
    }
    EXPECT_NE(queue.Option(At(kType)), "stationery") << "plain paper gave way";
}

}  // namespace
TEST(FennicEndToEndTestDebug, Dump) {
    kqrules::DeviceRuleQueue queue("PUKL", Capabilities);
    for (auto& r : queue.trace) printf("%s\n", r.c_str());
    GateFacts::Product p = queue.Device().GetProduct();
    printf("ID %s MODEL %s FAMILY %d\n", Text(p.id).c_str(), Text(p.model).c_str(), (int)p.family);
}
