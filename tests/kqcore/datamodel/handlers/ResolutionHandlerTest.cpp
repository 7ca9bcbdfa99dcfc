// ResolutionHandler: option values made from the printer's resolutions,
// support and required state mirrored, values kept in step both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "datamodel/datamodeldll/handlers/ResolutionHandler.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "tests/kqcore/HandlerTestModel.h"

namespace resolution_handler_test {

using namespace DataModelIds;
using namespace MediaPaths;
using kqcoretest::HandlerTestModel;

namespace {

// The printer offers two resolutions, and the handler has to present them as values of a separate
// option feature. Tests write one of the two features and read the other, through Option() for the
// option's path and Current() for the resolution.
class ResolutionHandlerTest : public ::testing::Test, public HandlerTestModel {
protected:
    ResolutionHandlerTest() {
        printer.onIntegrate = [](SourceDataIntegratorInterfaces& integrators) {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            Supports(caps, FeatureIdWithContext(), {u"printer-resolution"});
            // Required state is set on the resolution alone; the first test expects to find it on
            // the option as well.
            caps.AddRequiredFeature(FeatureIdWithContext(), F(u"printer-resolution"), true);
            // The order matters: the option values are expected in this same order.
            caps.SetSupportedResolutions(P({u"printer-resolution"}), {Resolution(600, 600, 3), Resolution(1200, 1200, 3)},
                                         false);
            integrators.GetDefaultSettings().GetResolutionFeature(F(u"printer-resolution")).SetValue(Resolution(600, 600, 3));
        };
    }
    // This overload hides the base class member of the same name, which is why the tests write
    // HandlerTestModel::Option to read a value.
    FeatureIdWithContext Option() { return P({u"zdrv-printer-resolution-option"}); }
    // The keyword must match the handler's format exactly, spaces included: 600, 600 and 3 give
    // "600 x 600 x 3".
    ValueId Made(const char16_t* keyword) { return V(u"zdrv-printer-resolution-option", keyword); }
    Resolution Current() {
        Resolution value;
        M().GetResolutionFeature(P({u"printer-resolution"})).GetValue(value);
        return value;
    }
};

TEST_F(ResolutionHandlerTest, EachResolutionBecomesAnOptionValueAndTheDefaultFollows) {
    Populate();
    EXPECT_EQ(OfferedKeywords(Option()), std::vector<std::string>({"600 x 600 x 3", "1200 x 1200 x 3"}));
    // The display string leaves out the third number that the keyword carries.
    EXPECT_EQ(Narrow(Made(u"1200 x 1200 x 3").GetDisplayString()), "1200 x 1200");
    EXPECT_TRUE(Caps().IsFeatureSupportedInContext(FeatureIdWithContext(), F(u"zdrv-printer-resolution-option"), false, true));
    EXPECT_TRUE(Caps().GetRequiredFeaturesReference(FeatureIdWithContext())
                    .IsFeatureIdInList(F(u"zdrv-printer-resolution-option")));
    EXPECT_EQ(HandlerTestModel::Option(Option()), Made(u"600 x 600 x 3")) << "from the default resolution";
}

TEST_F(ResolutionHandlerTest, ChoosingEitherFeatureSetsTheOther) {
    Populate();
    // Moves away from the default of 600, so that the step back to 600 below is a real change in
    // the other direction.
    Set(Option(), Made(u"1200 x 1200 x 3"));
    EXPECT_TRUE(Current() == Resolution(1200, 1200, 3));
    M().GetResolutionFeature(P({u"printer-resolution"})).SetValue(Resolution(600, 600, 3));
    EXPECT_EQ(HandlerTestModel::Option(Option()), Made(u"600 x 600 x 3"));

    // A value the handler did not make leaves the resolution alone.
    const ValueId foreign =
        ValueId::GetValueIdForStringValue(F(u"zdrv-printer-resolution-option"), CZString(u"draft"), CZString(u"Draft"));
    // The resolution was 600 before this and must still be 600 after it, although the option now
    // holds a value that matches no resolution.
    Set(Option(), foreign);
    EXPECT_TRUE(Current() == Resolution(600, 600, 3));
}

// Device data change the lists while the current settings are made (the
// handler follows capabilities until population ends).
TEST_F(ResolutionHandlerTest, EmptyListsEmptyEachOther) {
    // Takes away both resolutions that the constructor's callback added, so the option's list can
    // only become empty by following them.
    printer.onUpdate = [this](FeatureServices&) {
        Caps().RemoveSupportedResolutions(P({u"printer-resolution"}),
                                          {Resolution(600, 600, 3), Resolution(1200, 1200, 3)});
    };
    Populate();
    EXPECT_TRUE(Offered(Option()).empty());

    // Assignment replaces the first callback, so this time only the option values are removed, and
    // the resolutions are the ones that have to follow.
    printer.onUpdate = [this](FeatureServices&) { Caps().RemoveSupportedValues(Option(), Offered(Option())); };
    Populate();
    std::vector<Resolution> left;
    Caps().GetSupportedResolutions(P({u"printer-resolution"}), left);
    EXPECT_TRUE(left.empty());
}

}  // namespace

}  // namespace resolution_handler_test
