// The image-shift rules, in a data model populated from a test printer and
// the UI sources in hand-over order: the UI data source makes the handler
// when it gets the feature services (tests/support/UIRuleRig.h).
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/support/UIRuleRig.h"
#include "uicomponent/handlers/UIImageShiftHandler.h"
#include "uicomponent/handlers/UIRuleHandler.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_image_shift_handler_test {

namespace {

using namespace DataModelIds;
using kqguitest::UIRuleRig;

FeatureId F(int number) { return UIRuleRig::F(number); }
ValueId V(int number) { return UIRuleRig::V(number); }

Dimension Mm(double value) { return Dimension(value, Dimension::MILLIMETERS); }

// The four shifts, "sides" and the option at job level and inside page
// exceptions.
void Declare(UIRuleRig& rig) {
    // The lambda is only stored here, so SetUp has to assign it before it calls Populate. It
    // captures nothing and may outlive this function.
    rig.printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        std::vector<ValueId> options;
        // The offered options are a run of consecutive ids with both ends included. The loop
        // depends on the ids having no gap, so an option outside the run would not be offered.
        for (int v = ValueIds::kZdrvImageShiftOptions_ImageShiftIndependent; v <= 8178; ++v) options.push_back(V(v));
        // Feature 199 is declared at the root first, because the second level of the loop below is
        // a path through it.
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(199)}, true);
        // The empty context is the job, the path through 199 the inside of a page exception. Both
        // get the same features, values and ranges, so one sequence of test steps can run at
        // either level.
        for (const FeatureIdWithContext& level : {FeatureIdWithContext(), UIRuleRig::Path({199})}) {
            caps.AddSupportedFeatures(
                level,
                {F(FeatureIds::kSides), F(FeatureIds::kZdrvImageShiftOptions), F(FeatureIds::kXSide1ImageShift),
                 F(FeatureIds::kYSide1ImageShift), F(FeatureIds::kXSide2ImageShift), F(FeatureIds::kYSide2ImageShift)},
                true);
            // Both values are needed: the tests start two-sided, and going to one-sided is what
            // takes the back side's shifts away.
            caps.SetSupportedValues(UIRuleHandler::inside(level, FeatureIds::kSides),
                                    {V(ValueIds::kSides_OneSided), V(ValueIds::kSides_TwoSidedLongEdge)}, false);
            caps.SetSupportedValues(UIRuleHandler::inside(level, FeatureIds::kZdrvImageShiftOptions), options, false);
            // Each shift may run from -50 to 50 mm. The tests stay within -6 to 9, so no result
            // here comes from a value being cut to the range.
            for (int shift : {FeatureIds::kXSide1ImageShift, FeatureIds::kYSide1ImageShift,
                              FeatureIds::kXSide2ImageShift, FeatureIds::kYSide2ImageShift})
                caps.SetDimensionRange(UIRuleHandler::inside(level, shift), Mm(-50), Mm(50));
        }
    };
}

// Each test gets its own rig and so its own model. Changes go through rig.Write and results are
// read from Services() straight afterwards, so the rules must have run by the time Write returns.
class UIImageShiftHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Declare comes first: Populate builds the model from the printer, and a declaration
        // assigned later would come too late for it.
        Declare(rig);
        rig.Populate();
    }
    FeatureServices& S() { return rig.Services(); }
    // Puts the feature below the level, so the same call names the job's setting when the level is
    // empty and the page exception's when it is not.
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
        // -999 lies far outside the declared range of -50 to 50 mm, so a missing value cannot pass
        // for a real shift in a failed comparison.
        if (!S().GetDimensionFeature(At(level, feature)).GetValue(value)) return -999;
        // Asking for millimetres keeps the comparison independent of the unit the value is held
        // in.
        return value.GetDoubleValue(Dimension::MILLIMETERS);
    }

    UIRuleRig rig;
    const FeatureIdWithContext job;
    // The page exception level without a feature; At() adds the feature.
    const FeatureIdWithContext page = UIRuleRig::InPageOverride({});
};

TEST_F(UIImageShiftHandlerTest, TheOptionDrivesTheBackSide) {
    // The steps build on each other within a level, and their order matters. The job's round ends
    // with its option unspecified before the page exception's round begins.
    for (const FeatureIdWithContext& level : {job, page}) {
        SCOPED_TRACE(level == job ? "job" : "page exception");
        // "Sides" is set before the option, because changing it later puts the option back to
        // independent, as the end of this round shows.
        SetOption(level, FeatureIds::kSides, ValueIds::kSides_TwoSidedLongEdge);
        SetShift(level, FeatureIds::kXSide1ImageShift, 5);
        SetShift(level, FeatureIds::kYSide1ImageShift, 3);
        // Back y is 2, which is neither the front's 3 nor its mirror -3, so a back y that was
        // wrongly driven would show.
        SetShift(level, FeatureIds::kYSide2ImageShift, 2);
        // Mirror x: back x reversed, back y left alone.
        SetOption(level, FeatureIds::kZdrvImageShiftOptions, ValueIds::kZdrvImageShiftOptions_ImageShiftMirrorX);
        EXPECT_DOUBLE_EQ(Shift(level, FeatureIds::kXSide2ImageShift), -5);
        EXPECT_DOUBLE_EQ(Shift(level, FeatureIds::kYSide2ImageShift), 2);
        // Tandem x: editing the back x is undone at once.
        SetOption(level, FeatureIds::kZdrvImageShiftOptions, ValueIds::kZdrvImageShiftOptions_ImageShiftTandemX);
        // No shift was written since the mirror gave -5: changing the option alone recalculates
        // the back x from the front x of 5.
        EXPECT_DOUBLE_EQ(Shift(level, FeatureIds::kXSide2ImageShift), 5);
        SetShift(level, FeatureIds::kXSide2ImageShift, 7);
        EXPECT_DOUBLE_EQ(Shift(level, FeatureIds::kXSide2ImageShift), 5);
        // A front change follows to the back.
        SetShift(level, FeatureIds::kXSide1ImageShift, 4);
        EXPECT_DOUBLE_EQ(Shift(level, FeatureIds::kXSide2ImageShift), 4);
        // Mirror both, then "sides" changed: independent again, and one-sided
        // leaves the back side unspecified.
        SetOption(level, FeatureIds::kZdrvImageShiftOptions, ValueIds::kZdrvImageShiftOptions_ImageShiftMirrorBoth);
        // Front y is still 3, so mirroring both turns the back y from its own 2 into -3.
        EXPECT_DOUBLE_EQ(Shift(level, FeatureIds::kYSide2ImageShift), -3);
        SetOption(level, FeatureIds::kSides, ValueIds::kSides_OneSided);
        EXPECT_EQ(Option(level, FeatureIds::kZdrvImageShiftOptions),
                  ValueIds::kZdrvImageShiftOptions_ImageShiftIndependent);
        // One-sided takes the values of the back pair only; the front shift is still in use and
        // keeps its value.
        EXPECT_TRUE(Specified(level, FeatureIds::kXSide1ImageShift));
        EXPECT_FALSE(Specified(level, FeatureIds::kXSide2ImageShift));
        EXPECT_FALSE(Specified(level, FeatureIds::kYSide2ImageShift));
        // An unspecified option: all four unspecified.
        rig.Write([&](FeatureServices& s) {
            s.GetOptionFeature(At(level, FeatureIds::kZdrvImageShiftOptions)).SetValue(ValueId());
        });
        // The back pair lost its values with one-sided already, so what this step newly clears is
        // the front pair.
        for (int shift : {FeatureIds::kXSide1ImageShift, FeatureIds::kYSide1ImageShift, FeatureIds::kXSide2ImageShift,
                          FeatureIds::kYSide2ImageShift})
            EXPECT_FALSE(Specified(level, shift)) << shift;
    }
}

TEST_F(UIImageShiftHandlerTest, APageExceptionsShiftNeverTouchesTheJobs) {
    SetOption(job, FeatureIds::kSides, ValueIds::kSides_TwoSidedLongEdge);
    SetShift(job, FeatureIds::kXSide1ImageShift, 1);
    // 9 differs from every value the page exception could pass on here (5, 6, -5, -6) and from the
    // job's own front x of 1, so a leak in either direction shows.
    SetShift(job, FeatureIds::kXSide2ImageShift, 9);
    SetOption(page, FeatureIds::kSides, ValueIds::kSides_TwoSidedLongEdge);
    SetShift(page, FeatureIds::kXSide1ImageShift, 5);
    SetOption(page, FeatureIds::kZdrvImageShiftOptions, ValueIds::kZdrvImageShiftOptions_ImageShiftMirrorX);
    EXPECT_DOUBLE_EQ(Shift(page, FeatureIds::kXSide2ImageShift), -5);
    // The first check covers a change of the option, this one a change of the front shift while
    // the option stays.
    SetShift(page, FeatureIds::kXSide1ImageShift, 6);
    EXPECT_DOUBLE_EQ(Shift(page, FeatureIds::kXSide2ImageShift), -6);
    EXPECT_DOUBLE_EQ(Shift(job, FeatureIds::kXSide2ImageShift), 9);
    // The job's option is not written in this test, so it must still be unspecified after the page
    // exception's was set.
    EXPECT_EQ(Option(job, FeatureIds::kZdrvImageShiftOptions), ValueIds::kAny_Unspecified);
}

// A load: "sides" and at least five shift changes in one bundle (the job's
// four and a page exception's, a bundle holding each setting once), given to
// a handler of the test's own over the model (values written first, while
// the option is unspecified, so the model's own handler leaves them alone).
// The page exception has no front x: its option stays unspecified.
TEST_F(UIImageShiftHandlerTest, ALoadWorksTheOptionOutFromTheValues) {
    // Each row gives "sides", the four shifts and the option to be worked out. In "tandem x", back
    // x 3 equals front x 3, while back y 1 is neither 2 nor -2, so y counts as independent. Four
    // zeros fit mirror and tandem alike and give independent. "One-sided" has the numbers of the
    // first row, so "sides" alone makes the difference.
    const struct {
        const char* name;
        int sides;
        bool frontX;  // false: the front x has no value
        double fx, fy, bx, by;
        int expected;
    } cases[] = {
        {"mirror x, tandem y", ValueIds::kSides_TwoSidedLongEdge, true, 3, 2, -3, 2,
         ValueIds::kZdrvImageShiftOptions_ImageShiftMirrorXTandemY},
        {"mirror both", ValueIds::kSides_TwoSidedLongEdge, true, 3, 2, -3, -2,
         ValueIds::kZdrvImageShiftOptions_ImageShiftMirrorBoth},
        {"tandem x", ValueIds::kSides_TwoSidedLongEdge, true, 3, 2, 3, 1,
         ValueIds::kZdrvImageShiftOptions_ImageShiftTandemX},
        {"four zero shifts", ValueIds::kSides_TwoSidedLongEdge, true, 0, 0, 0, 0,
         ValueIds::kZdrvImageShiftOptions_ImageShiftIndependent},
        {"one-sided", ValueIds::kSides_OneSided, true, 3, 2, -3, 2,
         ValueIds::kZdrvImageShiftOptions_ImageShiftIndependent},
        {"no front x", ValueIds::kSides_TwoSidedLongEdge, false, 3, 2, -3, 2, ValueIds::kAny_Unspecified},
    };
    UIImageShiftHandler handler(&S());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves its option set, and an option such as mirror both would
        // overwrite the back shifts as they are written below. Clearing it first lets bx and by
        // stay as the row gives them.
        rig.Write([&](FeatureServices& s) {
            s.GetOptionFeature(At(job, FeatureIds::kZdrvImageShiftOptions)).SetValue(ValueId());
        });
        SetOption(job, FeatureIds::kSides, c.sides);
        SetShift(job, FeatureIds::kXSide1ImageShift, c.fx);
        SetShift(job, FeatureIds::kYSide1ImageShift, c.fy);
        SetShift(job, FeatureIds::kXSide2ImageShift, c.bx);
        SetShift(job, FeatureIds::kYSide2ImageShift, c.by);
        // The value is written like the others and then marked as not specified, so the row's
        // front x of 3 plays no part in the result.
        if (!c.frontX)
            rig.Write([&](FeatureServices& s) {
                s.GetDimensionFeature(At(job, FeatureIds::kXSide1ImageShift)).SetIsSpecified(false);
            });
        // Two levels with five features each make ten notifications, eight of them for shifts.
        // They have to arrive in one bundle, since separate small changes would count as edits and
        // not as a load.
        NotificationBundle load;
        for (const FeatureIdWithContext& level : {job, page})
            for (int feature : {FeatureIds::kSides, FeatureIds::kXSide1ImageShift, FeatureIds::kYSide1ImageShift,
                                FeatureIds::kXSide2ImageShift, FeatureIds::kYSide2ImageShift})
                load.AddNotification(FeatureChangeNotification(
                    SettingsInstanceId(SETTINGS_CURRENT),
                    FeatureChangeNotification::SettingPtr(new FeatureIdWithContext(At(level, feature))),
                    FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED)));
        handler.ProcessNotification(load, 0);
        EXPECT_EQ(Option(job, FeatureIds::kZdrvImageShiftOptions), c.expected);
        EXPECT_EQ(Option(page, FeatureIds::kZdrvImageShiftOptions), ValueIds::kAny_Unspecified);
    }
}

}  // namespace

}  // namespace ui_image_shift_handler_test
