// SettingsValidator through the manager's capabilities validation: ranges,
// supported values, unsupported features with their notifications, the
// check-only mode, user-defined values and the required features.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "datamodel/datamodeldll/handlers/RequiredFeatureHandler.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/translators/SettingsValidator.h"
#include "tests/kqcore/HandlerTestModel.h"

namespace settings_validator_test {

using namespace DataModelIds;
using namespace MediaPaths;
using kqcoretest::HandlerTestModel;
using kqcoretest::ModelObserver;

namespace {

const auto kByHandler = static_cast<FeatureServices::EnforceRequiredFeaturesEnum>(2);
const auto kNotHandled = static_cast<FeatureServices::EnforceRequiredFeaturesEnum>(1);

class SettingsValidatorTest : public ::testing::Test, public HandlerTestModel {
protected:
    // copies and sides at job level, the overlay's save name inside
    // "image-overlay"; the copies range and default, sides' values and the
    // required and user-definable lists are the case's.
    void Declare(int low, int high, int copiesDefault, bool sidesRequired, bool nameUserDefinable) {
        printer.onIntegrate = [=](SourceDataIntegratorInterfaces& integrators) {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            Supports(caps, FeatureIdWithContext(), {u"copies", u"sides", u"image-overlay"});
            Supports(caps, P({u"image-overlay"}), {u"overlay-save-name"});
            caps.SetIntRange(P({u"copies"}), low, high);
            caps.SetSupportedValues(P({u"sides"}), {V(u"sides", u"one-sided"), V(u"sides", u"two-sided-long-edge")}, false);
            caps.SetSupportedValues(P({u"image-overlay", u"overlay-save-name"}),
                                    {ValueId::GetValueIdForStringValue(F(u"overlay-save-name"), CZString(u"Letterhead"))},
                                    false);
            if (sidesRequired) caps.AddRequiredFeature(FeatureIdWithContext(), F(u"sides"), true);
            if (nameUserDefinable) caps.AddUserDefinableFeature(P({u"image-overlay"}), F(u"overlay-save-name"), true);
            integrators.GetDefaultSettings().GetIntegerFeature(F(u"copies")).SetValue(copiesDefault);
        };
        Populate();
    }
    Settings& Current() { return M().GetCurrentSettingsRef(); }
    int Copies() {
        int value = 0;
        Current().GetIntegerValue(P({u"copies"}), value);
        return value;
    }
    void Validate(int mode = 1) {
        M().ExecuteCapabilitiesValidationOnSettings(Current(), mode, kNotHandled);
    }
};

TEST_F(SettingsValidatorTest, AnIntegerOutsideItsRangeTakesTheDefaultZeroOrTheMinimum) {
    struct Case {
        int low, high, byDefault, want;
    } cases[] = {{1, 100, 50, 50}, {1, 100, 200, 1}, {-10, 10, 20, 0}, {1, 100, 500, 1}};
    for (const Case& c : cases) {
        Declare(c.low, c.high, c.byDefault, false, false);
        Current().SetIntegerValue(P({u"copies"}), 500);
        Validate();
        EXPECT_EQ(Copies(), c.want) << c.low << ".." << c.high << " default " << c.byDefault;
        EXPECT_TRUE(Current().IsSpecified(P({u"copies"})));
    }
}

TEST_F(SettingsValidatorTest, UnsupportedFeaturesAreRemovedWithTheirNotificationsAndCheckingChangesNothing) {
    Declare(1, 100, 50, false, false);
    Current().SetOptionValue(P({u"media-type"}), V(u"media-type", u"labels"));
    Current().SetIntegerValue(P({u"copies"}), 500);
    ModelObserver observer;
    M().RegisterObserver(observer, SettingsInstanceId(SETTINGS_CURRENT), FeatureIdWithContext(FeatureId(FEATURE_ANY)),
                         FEAT_CHANGE_ANY, 26010);

    Validate(3);
    ValueId type;
    EXPECT_EQ(Current().GetOptionValue(P({u"media-type"}), type), 1) << "check only";
    EXPECT_EQ(Copies(), 500);
    EXPECT_TRUE(observer.log.empty());

    Validate(1);
    EXPECT_EQ(Current().GetOptionValue(P({u"media-type"}), type), 3) << "removed";
    EXPECT_EQ(Copies(), 50);
    ASSERT_FALSE(observer.log.empty());
    const std::string& bundle = observer.log.front();  // the validation's own
    EXPECT_NE(bundle.find("22003:" + std::to_string(F(u"media-type").GetFeatureEnum())), std::string::npos) << bundle;
    EXPECT_NE(bundle.find("22003:" + std::to_string(F(u"copies").GetFeatureEnum())), std::string::npos) << bundle;
}

TEST_F(SettingsValidatorTest, AnUnsupportedOptionBecomesUnspecifiedOrTheFirstSupportedWhenRequired) {
    for (bool required : {false, true}) {
        Declare(1, 100, 50, required, false);
        Current().SetOptionValue(P({u"sides"}), V(u"sides", u"two-sided-short-edge"));
        Validate();
        ValueId sides;
        Current().GetOptionValue(P({u"sides"}), sides);
        EXPECT_EQ(sides, required ? V(u"sides", u"one-sided") : Unspecified()) << required;
    }
}

TEST_F(SettingsValidatorTest, AUserDefinedValueOfAUserDefinableFeatureIsKept) {
    for (bool definable : {true, false}) {
        Declare(1, 100, 50, false, definable);
        const ValueId typed = ValueId::GetValueIdForStringValue(F(u"overlay-save-name"), CZString(u"My logo"));
        ASSERT_TRUE(typed.IsDynamicallyGeneratedAttributeId());
        Current().SetOptionValue(P({u"image-overlay", u"overlay-save-name"}), typed);
        Validate();
        ValueId name;
        Current().GetOptionValue(P({u"image-overlay", u"overlay-save-name"}), name);
        EXPECT_EQ(name == typed, definable);
    }
}

TEST_F(SettingsValidatorTest, RequiredFeaturesAreSpecifiedOnlyWhenEnforcedByTheHandler) {
    Declare(1, 100, 50, true, false);
    M().GetRequiredFeatureHandler().StopEnforcingRequiredFeatures();
    Current().SetIsSpecified(P({u"sides"}), false);
    Validate();
    EXPECT_FALSE(Current().IsSpecified(P({u"sides"})));
    M().ExecuteCapabilitiesValidationOnSettings(Current(), 3, kByHandler);
    EXPECT_FALSE(Current().IsSpecified(P({u"sides"}))) << "checking specifies nothing";
    M().ExecuteCapabilitiesValidationOnSettings(Current(), 1, kByHandler);
    EXPECT_TRUE(Current().IsSpecified(P({u"sides"})));
}

}  // namespace

}  // namespace settings_validator_test
