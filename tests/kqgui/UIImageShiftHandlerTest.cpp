// The image-shift rules, in a data model populated from a test printer and
// the UI sources in hand-over order: the UI data source makes the handler
// when it gets the feature services (tests/support/UIRuleRig.h).
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/CapabilitiesManager.h"
#include "datamodel/datamodeldll/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/UIImageShiftHandler.h"
#include "uicomponent/UIRuleHandler.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/Dimension.h"

namespace ui_image_shift_handler_test {

namespace {

using namespace DataModelIds;
using kqguitest::UIRuleRig;

enum : int {
    kSides = 46, kFrontX = 95, kFrontY = 96, kBackX = 97, kBackY = 98, kOptions = 431,
    kOneSided = 5420, kLongEdge = 5421, kIndependent = 8170, kMirrorX = 8171, kMirrorBoth = 8173,
    kMirrorXTandemY = 8174, kTandemX = 8176, kUnspecified = 5001,
};

FeatureId F(int number) { return UIRuleRig::F(number); }
ValueId V(int number) { return UIRuleRig::V(number); }

Dimension Mm(double value) { return Dimension(value, Dimension::MILLIMETERS); }

// The four shifts, "sides" and the option at job level and inside page
// exceptions.
void Declare(UIRuleRig& rig) {
    rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        std::vector<ValueId> options;
        for (int v = kIndependent; v <= 8178; ++v) options.push_back(V(v));
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(199)}, true);
        for (const FeatureIdWithContext& level : {FeatureIdWithContext(), UIRuleRig::Path({199})}) {
            caps.AddSupportedFeatures(level, {F(kSides), F(kOptions), F(kFrontX), F(kFrontY), F(kBackX), F(kBackY)},
                                      true);
            caps.SetSupportedValues(UIRuleHandler::inside(level, kSides), {V(kOneSided), V(kLongEdge)}, false);
            caps.SetSupportedValues(UIRuleHandler::inside(level, kOptions), options, false);
            for (int shift : {kFrontX, kFrontY, kBackX, kBackY})
                caps.SetDimensionRange(UIRuleHandler::inside(level, shift), Mm(-50), Mm(50));
        }
    };
}

class UIImageShiftHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Declare(rig);
        rig.Populate();
    }
    FeatureServices& S() { return rig.Services(); }
    static FeatureIdWithContext At(const FeatureIdWithContext& level, int feature) {
        return UIRuleHandler::inside(level, feature);
    }
    void SetOption(const FeatureIdWithContext& level, int feature, int value) {
        rig.Write([&](FeatureServices& s) { s.GetOptionFeature(At(level, feature)).SetValue(V(value)); });
    }
    void SetShift(const FeatureIdWithContext& level, int feature, double mm) {
        rig.Write([&](FeatureServices& s) { s.GetDimensionFeature(At(level, feature)).SetValue(Mm(mm)); });
    }
    int Option(const FeatureIdWithContext& level, int feature) {
        return S().GetOptionFeature(At(level, feature)).GetValue().GetValueEnum();
    }
    bool Specified(const FeatureIdWithContext& level, int feature) {
        return S().GetDimensionFeature(At(level, feature)).IsSpecified();
    }
    // The shift in millimetres; -999 when it has none.
    double Shift(const FeatureIdWithContext& level, int feature) {
        Dimension value;
        if (!S().GetDimensionFeature(At(level, feature)).GetValue(value)) return -999;
        return value.GetDoubleValue(Dimension::MILLIMETERS);
    }

    UIRuleRig rig;
    const FeatureIdWithContext job;
    const FeatureIdWithContext page = UIRuleRig::InPageOverride({});
};

TEST_F(UIImageShiftHandlerTest, TheOptionDrivesTheBackSide) {
    for (const FeatureIdWithContext& level : {job, page}) {
        SCOPED_TRACE(level == job ? "job" : "page exception");
        SetOption(level, kSides, kLongEdge);
        SetShift(level, kFrontX, 5);
        SetShift(level, kFrontY, 3);
        SetShift(level, kBackY, 2);
        // Mirror x: back x reversed, back y left alone.
        SetOption(level, kOptions, kMirrorX);
        EXPECT_DOUBLE_EQ(Shift(level, kBackX), -5);
        EXPECT_DOUBLE_EQ(Shift(level, kBackY), 2);
        // Tandem x: editing the back x is undone at once.
        SetOption(level, kOptions, kTandemX);
        EXPECT_DOUBLE_EQ(Shift(level, kBackX), 5);
        SetShift(level, kBackX, 7);
        EXPECT_DOUBLE_EQ(Shift(level, kBackX), 5);
        // A front change follows to the back.
        SetShift(level, kFrontX, 4);
        EXPECT_DOUBLE_EQ(Shift(level, kBackX), 4);
        // Mirror both, then "sides" changed: independent again, and one-sided
        // leaves the back side unspecified.
        SetOption(level, kOptions, kMirrorBoth);
        EXPECT_DOUBLE_EQ(Shift(level, kBackY), -3);
        SetOption(level, kSides, kOneSided);
        EXPECT_EQ(Option(level, kOptions), kIndependent);
        EXPECT_TRUE(Specified(level, kFrontX));
        EXPECT_FALSE(Specified(level, kBackX));
        EXPECT_FALSE(Specified(level, kBackY));
        // An unspecified option: all four unspecified.
        rig.Write([&](FeatureServices& s) { s.GetOptionFeature(At(level, kOptions)).SetValue(ValueId()); });
        for (int shift : {kFrontX, kFrontY, kBackX, kBackY}) EXPECT_FALSE(Specified(level, shift)) << shift;
    }
}

TEST_F(UIImageShiftHandlerTest, APageExceptionsShiftNeverTouchesTheJobs) {
    SetOption(job, kSides, kLongEdge);
    SetShift(job, kFrontX, 1);
    SetShift(job, kBackX, 9);
    SetOption(page, kSides, kLongEdge);
    SetShift(page, kFrontX, 5);
    SetOption(page, kOptions, kMirrorX);
    EXPECT_DOUBLE_EQ(Shift(page, kBackX), -5);
    SetShift(page, kFrontX, 6);
    EXPECT_DOUBLE_EQ(Shift(page, kBackX), -6);
    EXPECT_DOUBLE_EQ(Shift(job, kBackX), 9);
    EXPECT_EQ(Option(job, kOptions), kUnspecified);
}

// A load: "sides" and at least five shift changes in one bundle (the job's
// four and a page exception's, a bundle holding each setting once), given to
// a handler of the test's own over the model (values written first, while
// the option is unspecified, so the model's own handler leaves them alone).
// The page exception has no front x: its option stays unspecified.
TEST_F(UIImageShiftHandlerTest, ALoadWorksTheOptionOutFromTheValues) {
    const struct {
        const char* name;
        int sides;
        bool frontX;  // false: the front x has no value
        double fx, fy, bx, by;
        int expected;
    } cases[] = {
        {"mirror x, tandem y", kLongEdge, true, 3, 2, -3, 2, kMirrorXTandemY},
        {"mirror both", kLongEdge, true, 3, 2, -3, -2, kMirrorBoth},
        {"tandem x", kLongEdge, true, 3, 2, 3, 1, kTandemX},
        {"four zero shifts", kLongEdge, true, 0, 0, 0, 0, kIndependent},
        {"one-sided", kOneSided, true, 3, 2, -3, 2, kIndependent},
        {"no front x", kLongEdge, false, 3, 2, -3, 2, kUnspecified},
    };
    UIImageShiftHandler handler(&S());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rig.Write([&](FeatureServices& s) { s.GetOptionFeature(At(job, kOptions)).SetValue(ValueId()); });
        SetOption(job, kSides, c.sides);
        SetShift(job, kFrontX, c.fx);
        SetShift(job, kFrontY, c.fy);
        SetShift(job, kBackX, c.bx);
        SetShift(job, kBackY, c.by);
        if (!c.frontX) rig.Write([&](FeatureServices& s) { s.GetDimensionFeature(At(job, kFrontX)).SetIsSpecified(false); });
        NotificationBundle load;
        for (const FeatureIdWithContext& level : {job, page})
            for (int feature : {kSides, kFrontX, kFrontY, kBackX, kBackY})
                load.AddNotification(FeatureChangeNotification(
                    SettingsInstanceId(SETTINGS_CURRENT),
                    FeatureChangeNotification::SettingPtr(new FeatureIdWithContext(At(level, feature))),
                    FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED)));
        handler.ProcessNotification(load, 0);
        EXPECT_EQ(Option(job, kOptions), c.expected);
        EXPECT_EQ(Option(page, kOptions), kUnspecified);
    }
}

}  // namespace

}  // namespace ui_image_shift_handler_test
