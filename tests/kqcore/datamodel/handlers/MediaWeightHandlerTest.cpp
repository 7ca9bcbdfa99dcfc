// MediaWeightHandler: option values for the offered weights, typed weights,
// the production products' weight groups and the widened range.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "datamodel/datamodeldll/handlers/MediaWeightHandler.h"
#include "tests/kqcore/HandlerTestModel.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace media_weight_handler_test {

using namespace DataModelIds;
using namespace MediaPaths;
using kqcoretest::HandlerTestModel;

namespace {

// Describes one simulated device for Declare. A null pack or finisher, or a current weight of 0,
// means the matching feature is never set during the update, which differs from setting it to an
// empty or "not installed" value.
struct Printer {
    const char16_t* product;
    const char16_t* pack;      // null: not reported
    const char16_t* finisher;  // null: not reported
    std::vector<RangeOfInteger> weights;
    int currentWeight;  // 0: none
};

// Drives the handler through the model: a test declares a device, then changes either the weight
// or the option and checks the other side.
class MediaWeightHandlerTest : public ::testing::Test, public HandlerTestModel {
protected:
    // Both callbacks must be in place before Populate. They capture the Printer by value because
    // the tests pass temporaries, which are gone once this call returns while the callbacks stay
    // stored in printer.
    void Declare(const Printer& p) {
        printer.onIntegrate = [p](SourceDataIntegratorInterfaces& integrators) {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            Supports(caps, FeatureIdWithContext(),
                     {u"media-col", u"zdrv-printer-product-uid", u"zdrv-device-optional-productivity-pack",
                      u"zdrv-device-optional-finisher"});
            Supports(caps, P({u"media-col"}), {u"media-weight-metric"});
            caps.SetListOfRanges(Weight(), p.weights, false);
        };
        printer.onUpdate = [p](FeatureServices& services) {
            services.GetStringFeature(P({u"zdrv-printer-product-uid"})).SetValue(CZString(p.product));
            if (p.pack)
                services.GetOptionFeature(P({u"zdrv-device-optional-productivity-pack"}))
                    .SetValue(V(u"zdrv-device-optional-productivity-pack", p.pack));
            if (p.finisher)
                services.GetOptionFeature(P({u"zdrv-device-optional-finisher"}))
                    .SetValue(V(u"zdrv-device-optional-finisher", p.finisher));
            if (p.currentWeight) services.GetIntegerFeature(Weight()).SetValue(p.currentWeight);
        };
        Populate();
    }
    static FeatureIdWithContext Weight() { return P({u"media-col", u"media-weight-metric"}); }
    static FeatureIdWithContext WeightOption() { return P({u"media-col", u"zdrv-media-weight-option"}); }
    // Starts from 0, so a weight that GetValue does not write reads as 0; use Specified to check
    // for an unset weight.
    int WeightValue() {
        int value = 0;
        M().GetIntegerFeature(Weight()).GetValue(value);
        return value;
    }
    void SetWeight(int value) { M().GetIntegerFeature(Weight()).SetValue(value); }
    // Reduces the ranges to pairs of bounds in their listed order, so a comparison checks order as
    // well as values.
    std::vector<std::pair<int, int>> Ranges() {
        std::vector<RangeOfInteger> ranges;
        Caps().GetListOfRanges(Weight(), ranges);
        std::vector<std::pair<int, int>> out;
        for (const RangeOfInteger& r : ranges) out.emplace_back(r.GetLowerBound(), r.GetUpperBound());
        return out;
    }
    // Builds the value id for a keyword. It hides the inherited Option, which reads the currently
    // selected value, so tests must qualify that one as HandlerTestModel::Option.
    ValueId Option(const char16_t* keyword) { return V(u"zdrv-media-weight-option", keyword); }
};

TEST_F(MediaWeightHandlerTest, SingleWeightsBecomeOptionValuesThatSetTheWeight) {
    // A range with equal bounds stands for a single weight, so {90, 90} yields the keyword "90".
    Declare({u"TEST", nullptr, nullptr, {{64, 64}, {90, 90}, {120, 120}}, 90});
    EXPECT_EQ(OfferedKeywords(WeightOption()), std::vector<std::string>({"64", "90", "120"}));
    CZString shown;
    shown.Format(TextResourceLoader::LoadStringW(40789).c_str(), u"90");
    EXPECT_EQ(Option(u"90").GetDisplayString().Compare(shown.c_str()), 0);
    // Compares only the first six characters, leaving the rest of the localized unit unchecked.
    EXPECT_EQ(Narrow(shown).substr(0, 6), "90 g/m");
    EXPECT_EQ(HandlerTestModel::Option(WeightOption()), Option(u"90")) << "the current weight's option";
    Set(WeightOption(), Option(u"120"));
    EXPECT_EQ(WeightValue(), 120);
    // The link works both ways: the option set the weight above, and here the weight moves the
    // option.
    SetWeight(64);
    EXPECT_EQ(HandlerTestModel::Option(WeightOption()), Option(u"64"));
    EXPECT_FALSE(Caps().IsFeatureUserDefinable(P({u"media-col"}), F(u"zdrv-media-weight-option"), false));
}

TEST_F(MediaWeightHandlerTest, ARangeMakesTheOptionUserDefinableForTypedWeights) {
    // The wide range adds no keyword of its own, even though it contains 64; it only opens the
    // option to typed weights.
    Declare({u"TEST", nullptr, nullptr, {{64, 64}, {60, 300}}, 0});
    EXPECT_EQ(OfferedKeywords(WeightOption()), std::vector<std::string>({"64"}));
    EXPECT_TRUE(Caps().IsFeatureUserDefinable(P({u"media-col"}), F(u"zdrv-media-weight-option"), false));
    // 77 lies within 60 to 300 but matches no single weight, so the option value has to be
    // generated from the number.
    SetWeight(77);
    const ValueId typed = HandlerTestModel::Option(WeightOption());
    EXPECT_EQ(Narrow(typed.GetValueName()), "77");
    EXPECT_TRUE(typed.IsDynamicallyGeneratedAttributeId());
}

TEST_F(MediaWeightHandlerTest, ProductionProductsWithoutThePackUseWeightGroups) {
    Declare({u"BOCH", u"optional-productivity-pack-not-installed", nullptr, {{60, 300}}, 0});
    EXPECT_TRUE(M().IsFeatureSupported(P({u"zdrv-media-weight-groups"}), false));
    // The declared 60 to 300 range is replaced by one fixed weight per group, in the same order as
    // the light, medium and heavy keywords.
    EXPECT_EQ(Ranges(), (std::vector<std::pair<int, int>>{{75, 75}, {100, 100}, {199, 199}}));
    EXPECT_EQ(OfferedKeywords(WeightOption()), std::vector<std::string>({"weight-light", "weight-medium", "weight-heavy"}));
    // A weight inside a group snaps to that group's fixed weight: 90 becomes 100, which selects
    // weight-medium.
    SetWeight(90);
    EXPECT_EQ(WeightValue(), 100);
    EXPECT_EQ(HandlerTestModel::Option(WeightOption()), V(u"zdrv-media-weight-option", u"weight-medium"));
    Set(WeightOption(), V(u"zdrv-media-weight-option", u"weight-heavy"));
    EXPECT_EQ(WeightValue(), 199);
    // 250 fits the declared 60 to 300 range, but the groups decide here, so the weight ends up
    // unspecified.
    SetWeight(250);
    EXPECT_FALSE(Specified(Weight())) << "outside every group: back to the default, none here";
}

TEST_F(MediaWeightHandlerTest, TheListedFinishersWidenTheRangesOfProductionProductsOnly) {
    struct Case {
        const char16_t* product;
        const char16_t* finisher;
        std::vector<std::pair<int, int>> want;
    } cases[] = {
        {u"BOC", u"optional-finisher-mff-standard", {{52, 220}, {90, 90}}},
        {u"BCH", u"optional-finisher-mff-professional-plus", {{52, 220}, {90, 90}}},
        {u"BOC", u"optional-finisher-mff-professional", {{52, 220}, {90, 90}}},
        {u"PRZK", u"optional-finisher-mff-standard", {{60, 176}, {90, 90}}},
    };
    for (const Case& c : cases) {
        // The installed pack keeps weight groups out of play, so the ranges themselves can be
        // checked. Each pass declares a new device on the same fixture, replacing the previous
        // callbacks.
        Declare({c.product, u"optional-productivity-pack-installed", c.finisher, {{60, 176}, {90, 90}}, 0});
        EXPECT_EQ(Ranges(), c.want) << Narrow(CZString(c.product));
        EXPECT_FALSE(M().IsFeatureSupported(P({u"zdrv-media-weight-groups"}), false));
    }
}

}  // namespace

}  // namespace media_weight_handler_test
