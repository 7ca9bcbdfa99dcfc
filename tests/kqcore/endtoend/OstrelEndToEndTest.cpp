// Seeded "DG48" queues of the Ostrel family, PostScript, colour and
// monochrome, populated through their device interface: the rows they hand
// over are the generator's for their facts, and the rows act on the data
// model as the tables mean them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/settings/Resolution.h"
#include "tests/kqcore/DeviceRuleQueue.h"
#include "tests/kqcore/RowsDataModel.h"

namespace ostrel_end_to_end_test {

using kqrules::At;
using kqrules::Values;
using kqrules::Features;
using kqrules::BareDeviceRuleQueue;
using kqrules::DeviceRuleQueue;
using kqrules::Path;

namespace {

FeatureIdWithContext In(std::initializer_list<const char*> features) { return At(Path(features)); }

// Whether KEYWORD of the option at PATH is disabled.
bool Disabled(DeviceRuleQueue& queue, const FeatureIdWithContext& path, const char* keyword) {
    std::vector<InterpretedState> states;
    CZString info, cbr;
    queue.States().GetOptionInterpretedStates(path, {ValueId(path.GetFeatureId(), CZString(keyword))}, states, true,
                                              &info, &cbr);
    if (states.size() != 1) ADD_FAILURE() << "no state of " << keyword;
    return states.size() == 1 && states[0].IsDisabled();
}

// The features the behaviours below change and read, with their values: the
// job's collation and the inserts flag (which the special-pages source keeps
// on a full model), the resolutions, sides and page delivery, the job's
// media size and type, the front cover, the colour options. Every gate path
// among them is in the cases' facts.
void Behaviours(SourceDataIntegratorInterfaces& integrators) {
    ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
    caps.AddSupportedFeatures(FeatureIdWithContext(),
                              Features({"zdrv-one-or-more-inserts", "zdrv-ms-collation", "zdrv-driver-pdl",
                                        "printer-resolution", "sides", "page-delivery", "media-col", "cover-front",
                                        "color-effects-type", "zdrv-ms-color-mode"}),
                              true);
    caps.AddSupportedFeatures(In({"media-col"}), Features({"zdrv-media-size-option", "media-type"}), true);
    caps.AddSupportedFeatures(In({"cover-front"}), Features({"media", "cover-type"}), true);
    caps.SetSupportedValues(In({"zdrv-ms-collation"}), Values("zdrv-ms-collation", {"collated", "uncollated"}), false);
    caps.SetSupportedValues(In({"zdrv-driver-pdl"}), Values("zdrv-driver-pdl", {"pdl-ps"}), false);
    // The resolution handler offers them as `zdrv-printer-resolution-option` values.
    const std::vector<Resolution> resolutions = {Resolution(600, 600, 3), Resolution(1200, 1200, 3),
                                                 Resolution(1800, 1800, 3)};
    caps.SetSupportedResolutions(In({"printer-resolution"}), resolutions, false);
    caps.SetSupportedValues(In({"sides"}), Values("sides", {"one-sided", "two-sided-long-edge"}), false);
    caps.SetSupportedValues(In({"page-delivery"}),
                            Values("page-delivery", {"reverse-order-face-up", "reverse-order-face-down"}), false);
    caps.SetSupportedValues(In({"media-col", "zdrv-media-size-option"}),
                            Values("zdrv-media-size-option", {"na-letter", "na-number-10-envelope"}), false);
    caps.SetSupportedValues(In({"media-col", "media-type"}), Values("media-type", {"stationery", "envelope"}), false);
    caps.SetSupportedValues(In({"cover-front", "media"}), Values("media", {"na-letter", "iso-a4"}), false);
    caps.SetSupportedValues(In({"cover-front", "cover-type"}),
                            Values("cover-type", {"print-none", "print-front", "print-both"}), false);
    for (const FeatureIdWithContext& colour : {In({"color-effects-type"}), In({"zdrv-ms-color-mode"})})
        caps.SetSupportedValues(colour, Values("color-effects-type", {"color", "monochrome-grayscale"}), false);
    ListOfFeaturesRef defaults = integrators.GetDefaultSettings();
    defaults.GetBooleanFeature(FeatureId(CZString(u"zdrv-one-or-more-inserts"))).SetValue(false);
    auto option = [&](const char* feature, const char* keyword) {
        defaults.GetOptionFeature(FeatureId(CZString(feature))).SetValue(Values(feature, {keyword})[0], true, false);
    };
    option("zdrv-ms-collation", "uncollated");
    option("sides", "one-sided");
    option("page-delivery", "reverse-order-face-up");
}

TEST(OstrelEndToEndTest, TheColourQueueGetsTheGeneratorsRows) {
    BareDeviceRuleQueue queue("DG48", Behaviours);
    queue.ExpectTheGeneratorsRows();
}

TEST(OstrelEndToEndTest, TheMonochromeQueueGetsTheGeneratorsRows) {
    BareDeviceRuleQueue queue("DG48-mono", Behaviours);
    queue.ExpectTheGeneratorsRows();
}

// One change each, in this order on one model: the value ruled out is
// allowed before and disabled after it, the option leaves it (for the value
// wanted, when one is named) and the value kept stays allowed.
struct Behaviour {
    const char* row;
    std::function<void(DeviceRuleQueue&)> change;
    FeatureIdWithContext option;
    const char* ruledOut;
    const char* kept;
    const char* wanted;  // nullptr: any value but the one ruled out
};

TEST(OstrelEndToEndTest, TheDg48RowsOnItsModel) {
    BareDeviceRuleQueue queue("DG48", Behaviours);
    const std::vector<Behaviour> behaviours = {
        {"entry row 9: inserts make the job collated",
         [](DeviceRuleQueue& q) { q.Services().GetBooleanFeature(In({"zdrv-one-or-more-inserts"})).SetValue(true); },
         In({"zdrv-ms-collation"}), "uncollated", "collated", "collated"},
        // The rate is the device's: the device interface writes it from the
        // product's rated speed or the device's status.
        {"table 1 row 10: 65 ppm rule out 1800 x 1800",
         [](DeviceRuleQueue& q) {
             q.Set(In({"zdrv-printer-resolution-option"}), "1800 x 1800 x 3");
             EXPECT_EQ(q.Option(In({"zdrv-printer-resolution-option"})), "1800 x 1800 x 3");
             q.Services().GetIntegerFeature(In({"zdrv-device-printrateppm"})).SetValue(65);
         },
         In({"zdrv-printer-resolution-option"}), "1800 x 1800 x 3", "1200 x 1200 x 3", nullptr},
        {"table 2 row 12: two-sided, not face up in reverse order",
         [](DeviceRuleQueue& q) { q.Set(In({"sides"}), "two-sided-long-edge"); }, In({"page-delivery"}),
         "reverse-order-face-up", "reverse-order-face-down", nullptr},
        {"table 3 row 42: a cover's media leaves it blank",
         [](DeviceRuleQueue& q) {
             q.Set(In({"cover-front", "cover-type"}), "print-both");
             q.Set(In({"cover-front", "media"}), "na-letter");
         },
         In({"cover-front", "cover-type"}), "print-both", "print-none", "print-none"},
    };
    for (const Behaviour& behaviour : behaviours) {
        SCOPED_TRACE(behaviour.row);
        EXPECT_FALSE(Disabled(queue, behaviour.option, behaviour.ruledOut)) << "before the change";
        behaviour.change(queue);
        EXPECT_TRUE(Disabled(queue, behaviour.option, behaviour.ruledOut));
        EXPECT_FALSE(Disabled(queue, behaviour.option, behaviour.kept));
        if (behaviour.wanted)
            EXPECT_EQ(queue.Option(behaviour.option), behaviour.wanted);
        else
            EXPECT_NE(queue.Option(behaviour.option), behaviour.ruledOut);
    }

    // Below 65 ppm 1800 x 1800 is allowed again.
    queue.Services().GetIntegerFeature(In({"zdrv-device-printrateppm"})).SetValue(64);
    EXPECT_FALSE(Disabled(queue, In({"zdrv-printer-resolution-option"}), "1800 x 1800 x 3"));

    // Envelope row 4: an envelope size leaves `envelope` the only media type
    // of the user's media collection, and corrects it there; the media
    // handler derives the effective type from it, so both end
    // at `envelope` within a few runs. (Aimed at the effective type, the
    // row's correction was derived away again after each run, until the
    // 50-run guard stopped the engine and the handler.)
    kqcoretest::MostRunsProbe probe(queue.Engine());
    queue.Services().RegisterObserver(probe, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                      At({DataModelIds::FEATURE_ANY}), DataModelIds::FEAT_CHANGE_ANY, 26016);
    const FeatureIdWithContext userType = In({"media-col", "media-type"});
    const FeatureIdWithContext type = In({"zdrv-effective-col", "media-col", "media-type"});
    queue.Set(userType, "stationery");
    EXPECT_EQ(queue.Option(type), "stationery");
    EXPECT_FALSE(Disabled(queue, userType, "stationery"));
    queue.Set(In({"media-col", "zdrv-media-size-option"}), "na-number-10-envelope");
    EXPECT_EQ(queue.Option(In({"zdrv-effective-col", "media-col", "zdrv-media-size-option"})), "na-number-10-envelope");
    EXPECT_GT(probe.most, 0u) << "the probe reads the change's runs";
    EXPECT_LT(probe.most, 5u) << "the change settles, far below the 50-run guard";
    EXPECT_EQ(queue.Option(userType), "envelope") << "the row's target holds";
    EXPECT_EQ(queue.Option(type), "envelope") << "the effective type follows it";
    EXPECT_TRUE(Disabled(queue, userType, "stationery"));
    EXPECT_FALSE(Disabled(queue, userType, "envelope"));
    // Choosing another type while the envelope size holds (the user's
    // dialog shows it disabled) also settles: the user's last change stands
    // and the engine moves the row's trigger, the effective size, off the
    // envelope size.
    queue.Set(userType, "stationery");
    EXPECT_GT(probe.most, 0u);
    EXPECT_LT(probe.most, 5u);
    EXPECT_EQ(queue.Option(userType), "stationery");
    EXPECT_EQ(queue.Option(type), "stationery");
    EXPECT_NE(queue.Option(In({"zdrv-effective-col", "media-col", "zdrv-media-size-option"})), "na-number-10-envelope");
    EXPECT_FALSE(Disabled(queue, userType, "stationery"));
    queue.Services().UnregisterObserver(probe, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                        At({DataModelIds::FEATURE_ANY}), DataModelIds::FEAT_CHANGE_ANY, 26016);

    // A colour printer with a PostScript driver prints in colour.
    queue.Set(In({"zdrv-driver-pdl"}), "pdl-ps");
    queue.Set(In({"color-effects-type"}), "color");
    EXPECT_EQ(queue.Option(In({"color-effects-type"})), "color");
    EXPECT_FALSE(Disabled(queue, In({"color-effects-type"}), "color"));
}

// Table 1 rows 19 and 20: with a language set, a monochrome printer holds
// both colour options at `monochrome-grayscale` (with PostScript no common
// row does).
TEST(OstrelEndToEndTest, TheMonochromeDg48HoldsColourAtGrayscale) {
    BareDeviceRuleQueue queue("DG48-mono", Behaviours);
    queue.Set(In({"zdrv-driver-pdl"}), "pdl-ps");
    ASSERT_EQ(queue.Option(In({"zdrv-driver-pdl"})), "pdl-ps");
    for (const FeatureIdWithContext& colour : {In({"color-effects-type"}), In({"zdrv-ms-color-mode"})}) {
        queue.Set(colour, "color");
        EXPECT_EQ(queue.Option(colour), "monochrome-grayscale");
        EXPECT_TRUE(Disabled(queue, colour, "color"));
    }
}

}  // namespace

}  // namespace ostrel_end_to_end_test
