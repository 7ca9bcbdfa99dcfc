// A seeded "XALU" queue of the production family, model "Zelor 433",
// populated through its device interface: the rows it hands over are the
// generator's for the queue's facts, and they act on the data model.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "tests/kqcore/DeviceRuleQueue.h"

namespace production_end_to_end_test {

namespace {

using kqrules::At;
using kqrules::Path;

FeatureIdWithContext P(std::initializer_list<const char*> keywords) { return At(Path(keywords)); }

// The option features the behaviours use, with their values and defaults, a
// PostScript driver language, and the integer ranges of the copy count and
// the metric weight (wide enough to hold values the rows correct).
void ProductionCapabilities(SourceDataIntegratorInterfaces& integrators) {
    ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
    ListOfFeaturesRef defaults = integrators.GetDefaultSettings();
    struct Option {
        std::vector<int> path;
        std::vector<const char*> values;  // the first is the default
    };
    const std::vector<Option> options = {
        {Path({"zdrv-driver-pdl"}), {"pdl-ps"}},
        {Path({"adjust-bw-darkness-mode"}), {"normal", "quilltech763-adjustable"}},
        {Path({"toner-saver"}), {"standard", "none"}},
        {Path({"zdrv-margins"}), {"zdrv-margins-none"}},
        {Path({"halftone-graphics"}), {"85-lpi", "120-lpi"}},
        {Path({"zdrv-copies-selection"}), {"Printer-Default-Copies", "Use-Application-Copies"}},
        {Path({"output-bin"}), {"stacker", "top"}},
        {Path({"zdrv-device-optional-finisher"}),
         {"optional-finisher-not-installed", "optional-finisher-production-d"}},
        {Path({"sides"}), {"two-sided-long-edge", "one-sided"}},
        {Path({"media-col", "media-type"}), {"stationery", "labels", "envelope"}},
    };
    for (const Option& option : options) {
        const FeatureIdWithContext at = At(option.path);
        if (option.path.size() == 1) caps.AddSupportedFeatures(FeatureIdWithContext(), {at.GetFeatureId()}, true);
        std::vector<ValueId> values;
        for (const char* value : option.values) values.push_back(ValueId(at.GetFeatureId(), CZString(value)));
        caps.SetSupportedValues(at, values, true);
        defaults.GetOptionFeature(at).SetValue(values.front());
    }
    // The resolution option follows the printer resolution.
    caps.AddSupportedFeatures(FeatureIdWithContext(), {P({"printer-resolution"}).GetFeatureId()}, true);
    caps.SetSupportedResolutions(P({"printer-resolution"}), {Resolution(300, 300, 3), Resolution(600, 600, 3)}, false);
    defaults.GetResolutionFeature(P({"printer-resolution"})).SetValue(Resolution(300, 300, 3));
    caps.AddSupportedFeatures(FeatureIdWithContext(), {P({"zdrv-ms-copies"}).GetFeatureId()}, true);
    caps.SetIntRange(P({"zdrv-ms-copies"}), 0, 20000);
    defaults.GetIntegerFeature(P({"zdrv-ms-copies"})).SetValue(1);
    caps.SetListOfRanges(P({"media-col", "media-weight-metric"}), {RangeOfInteger(40, 400)}, false);
}

// The queue gets the common rows, main rows 1-37 and 39-64, output
// destination 1, 2, 3, 5 and 6, rows 65 and 70, halftone 1-8 and 22, rows
// 71-81, 83, 85-91, 96 and 99-108 and no envelope row; then the rows act
// on its data model.
TEST(ProductionEndToEndTest, TheZelor433QueueGetsTheGeneratorsRowsAndTheyAct) {
    kqrules::BareDeviceRuleQueue queue("XALU", ProductionCapabilities);
    queue.ExpectTheGeneratorsRows();

    // The darkness mode turns the toner saver to none (7061), not to the
    // disposition's none (5530), and the resolution to 600 x 600 x 3.
    ASSERT_EQ(queue.Option(P({"toner-saver"})), "standard");
    ASSERT_EQ(queue.Option(P({"zdrv-printer-resolution-option"})), "300 x 300 x 3");
    queue.Set(P({"adjust-bw-darkness-mode"}), "quilltech763-adjustable");
    EXPECT_EQ(queue.Option(P({"adjust-bw-darkness-mode"})), "quilltech763-adjustable");
    EXPECT_EQ(queue.Services().GetOptionFeature(P({"toner-saver"})).GetValue().GetValueEnum(), 7061);
    EXPECT_EQ(queue.Option(P({"zdrv-printer-resolution-option"})), "600 x 600 x 3");

    // Choosing the application's copies brings the copy count into 1..9999
    // and keeps a count inside; while chosen, a count outside gives up the
    // choice instead.
    IntegerFeatureRef count = queue.Services().GetIntegerFeature(P({"zdrv-ms-copies"}));
    const struct {
        int asked, kept;
    } counts[] = {{0, 1}, {1, 1}, {9999, 9999}, {10000, 1}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.asked);
        queue.Set(P({"zdrv-copies-selection"}), "Printer-Default-Copies");
        count.SetValue(c.asked);
        queue.Set(P({"zdrv-copies-selection"}), "Use-Application-Copies");
        int now = -1;
        EXPECT_TRUE(count.GetValue(now));
        EXPECT_EQ(now, c.kept);
        EXPECT_EQ(queue.Option(P({"zdrv-copies-selection"})), "Use-Application-Copies");
    }
    count.SetValue(10000);
    EXPECT_EQ(queue.Option(P({"zdrv-copies-selection"})), "Printer-Default-Copies");

    // A metric weight of 280 or more on the job holds the output bin at top.
    IntegerFeatureRef weight = queue.Services().GetIntegerFeature(P({"media-col", "media-weight-metric"}));
    for (const auto& w : {std::make_pair(279, "stacker"), std::make_pair(280, "top")}) {
        SCOPED_TRACE(w.first);
        queue.Set(P({"output-bin"}), "stacker");
        weight.SetValue(w.first);
        EXPECT_EQ(queue.Option(P({"output-bin"})), w.second);
    }

    // With a driver language set, choosing the production-d finisher is
    // refused (the engine leaves the finisher unspecified).
    const FeatureIdWithContext finisher = P({"zdrv-device-optional-finisher"});
    ASSERT_EQ(queue.Option(finisher), "optional-finisher-not-installed");
    queue.Set(finisher, "optional-finisher-production-d");
    EXPECT_NE(queue.Option(finisher), "optional-finisher-production-d");

    // Labels on the job print one-sided; so do envelopes, for which only
    // row 33 asks it on the job (the common rows name labels too).
    for (const char* type : {"labels", "envelope"}) {
        SCOPED_TRACE(type);
        queue.Set(P({"media-col", "media-type"}), "stationery");
        queue.Set(P({"sides"}), "two-sided-long-edge");
        ASSERT_EQ(queue.Option(P({"sides"})), "two-sided-long-edge");
        queue.Set(P({"media-col", "media-type"}), type);
        EXPECT_EQ(queue.Option(P({"zdrv-effective-col", "media-col", "media-type"})), type);
        EXPECT_EQ(queue.Option(P({"sides"})), "one-sided");
    }
}

}  // namespace

}  // namespace production_end_to_end_test
