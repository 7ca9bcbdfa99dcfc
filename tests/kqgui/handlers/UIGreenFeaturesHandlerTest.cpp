// The eco check boxes, in a data model populated from a test printer and the
// UI sources in hand-over order, with the constraint engines running
// (tests/support/UIRuleRig.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/conditions/DisableCondition.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/support/UIRuleRig.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_green_features_handler_test {

namespace {

using namespace DataModelIds;
using kqguitest::UIRuleRig;

// The tests act as a user would, writing settings to a rig and reading back which boxes are
// offered, what they hold and whether they are disabled. Declare only stores two callbacks in the
// rig, so each test calls it before Populate and changes settings or capabilities afterwards. Box
// availability is read from the capabilities, box values from the feature services, and disabled
// or hidden states from a feature's interpreted state. A withdrawn box does not come back, so
// tests that need a fresh start build another rig.
enum : int {
    kSetDuplex = 2285,
    kBannerOff = 2286,
    kSetDraft = 2287,
    kSetTwoUp = 2288,
    kSetProof = 2289,
    kOffTab = 2291,
    // A Boolean that mirrors whether "sides" is disabled; the box at kSetDuplex is disabled along
    // with it.
    kDuplexState = 2293,
    // From here on the numbers are values and go through V, while those above are features and go
    // through F or Job. All are plain ints, so the compiler won't catch a mix-up.
    kHideBanner = 9800,
    kShowBanner = 9801,
    kTurnOff = 20308,
    kTurnOn = 20309,
    kProofOn = 20310,
    kProofOff = 20311,
};

FeatureId F(int number) { return UIRuleRig::F(number); }
ValueId V(int number) { return UIRuleRig::V(number); }
FeatureIdWithContext Job(int number) { return UIRuleRig::Job(number); }

// What a test can vary about the printer. The case table fills this by position, so the field
// order matters: {sides, true, kShowBanner, false, true} means job sheets, a shown banner, no
// toner saver, but draft mode. A field inserted in the middle would shift those meanings.
struct GreenPrinter {
    std::vector<int> sides{ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge};
    bool jobSheets = true;
    // Becomes the default setting of the green banner feature. Both banner values stay supported
    // whichever is chosen here.
    int banner = kShowBanner;
    bool tonerSaver = true;
    bool draftMode = false;
    std::vector<int> jobTypes{ValueIds::kZdrvJobType_SecurePrint, ValueIds::kZdrvJobType_ProofPrint};
};

// "zdrv-driver-pdl" PostScript disables "sides", so a test can have the
// engine disable it.
void Declare(UIRuleRig& rig, GreenPrinter printer) {
    // The printer is captured by value because the callback is kept in the rig after Declare has
    // returned; a reference to the parameter would dangle.
    rig.printer.declare = [printer](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces& integrators) {
        const FeatureIdWithContext job;
        const auto offer = [&](int feature, std::vector<int> values) {
            caps.AddSupportedFeatures(job, {F(feature)}, true);
            std::vector<ValueId> ids;
            for (int value : values) ids.push_back(V(value));
            caps.SetSupportedValues(Job(feature), ids, false);
        };
        offer(FeatureIds::kSides, printer.sides);
        if (printer.jobSheets)
            offer(FeatureIds::kJobSheets, {ValueIds::kJobSheets_Standard, ValueIds::kJobSheets_JobStartSheet});
        offer(FeatureIds::kZdrvDeviceGreenBannerPage, {kHideBanner, kShowBanner});
        // With the flag off the feature is not declared at all, which differs from declaring it
        // with fewer values.
        if (printer.tonerSaver)
            offer(FeatureIds::kTonerSaver, {ValueIds::kTonerSaver_Standard, ValueIds::kTonerSaver_None});
        // Added as supported without a value list, unlike the features that go through offer.
        if (printer.draftMode) caps.AddSupportedFeatures(job, {F(FeatureIds::kZdrvDraftMode)}, true);
        offer(FeatureIds::kZdrvPageLayout, {ValueIds::kZdrvPageLayout_1Up, ValueIds::kZdrvPageLayout_2Up});
        // The job types follow the features behind them.
        for (int type : printer.jobTypes)
            caps.AddSupportedFeatures(job, {F(type == ValueIds::kZdrvJobType_ProofPrint ? 642 : 638)}, true);
        // The loop above adds 642 for proof print and 638 for any other type, so a third job type
        // in the list would also be paired with 638.
        offer(FeatureIds::kZdrvJobType, printer.jobTypes);
        offer(FeatureIds::kZdrvGreenFeatures,
              {ValueIds::kZdrvGreenFeatures_GreenFeaturesEnabled, ValueIds::kZdrvGreenFeatures_GreenFeaturesDisabled});
        offer(FeatureIds::kZdrvDriverPdl, {ValueIds::kZdrvDriverPdl_PdlPcl5, ValueIds::kZdrvDriverPdl_PdlPs});
        caps.AddSupportedFeatures(job, {F(FeatureIds::kZdrvPrinterName)}, true);
        // Names are strings, so their value ids have to be obtained from the capabilities at run
        // time. Two names are offered so that a test can switch from one to the other.
        caps.SetSupportedValues(Job(FeatureIds::kZdrvPrinterName),
                                {caps.GetValueIdForStringValue(F(FeatureIds::kZdrvPrinterName), CZString(u"Office")),
                                 caps.GetValueIdForStringValue(F(FeatureIds::kZdrvPrinterName), CZString(u"Lab"))},
                                false);
        integrators.GetDefaultSettings()
            .GetOptionFeature(F(FeatureIds::kZdrvDeviceGreenBannerPage))
            .SetValue(V(printer.banner));
        // The first Condition is the trigger and the second the effect. The ValSet is empty, so no
        // single value is named, and the tests look for the disabled state on "sides" as a whole.
        ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(
            Condition(ConstrainableFeature(F(FeatureIds::kZdrvDriverPdl)), EQUAL_TO, V(ValueIds::kZdrvDriverPdl_PdlPs)),
            Condition(DisableCondition(ConstrainableFeature(F(FeatureIds::kSides)), SET_INCLUDE, ValSet())),
            ConstraintMkIIOptions(ConstraintMkIIOptions::DBE_DISABLE_CONTROLS)));
        integrators.GetConstraintsIntegrator().AddConstraintDefinition(row);
    };
    // Starting on PCL 5 keeps the constraint row inactive, so "sides" is enabled until a test
    // selects PostScript.
    rig.printer.store = [](FeatureServices& services) {
        services.GetOptionFeature(Job(FeatureIds::kZdrvDriverPdl)).SetValue(V(ValueIds::kZdrvDriverPdl_PdlPcl5));
    };
}

bool Offered(UIRuleRig& rig, int feature) { return rig.Model().GetCapabilitiesRef().IsFeatureSupported(Job(feature), true, true); }

// The lambda refers to the parameters by reference, so it has to run before this function returns.
void SetOption(UIRuleRig& rig, int feature, int value) {
    rig.Write([&](FeatureServices& s) { s.GetOptionFeature(Job(feature)).SetValue(V(value)); });
}

void NamePrinter(UIRuleRig& rig, const char16_t* name) {
    rig.Write(
        [name](FeatureServices& s) { s.GetOptionFeature(Job(FeatureIds::kZdrvPrinterName)).SetValue(CZString(name)); });
}

// The result starts as false, so a read that stores nothing is reported as false too.
bool BoolAt(UIRuleRig& rig, int feature) {
    bool value = false;
    rig.Services().GetBooleanFeature(Job(feature)).GetValue(value);
    return value;
}

int OptionAt(UIRuleRig& rig, int feature) { return rig.Services().GetOptionFeature(Job(feature)).GetValue().GetValueEnum(); }

// The reference is owned here while the state is read, and the state is returned by value. The
// feature must exist, as the pointer is used without a check.
InterpretedState StateOf(UIRuleRig& rig, int feature) {
    std::unique_ptr<FeatureRef> ref = rig.Services().GetFeature(Job(feature));
    return ref->GetCapabilities()->GetInterpretedState();
}

// Rows share one rig and run in order. Each feature appears twice with opposite results, so a box
// stuck at one value fails one of its two rows.
TEST(UIGreenFeaturesHandlerTest, EachRealFeatureSetsItsBox) {
    UIRuleRig rig;
    Declare(rig, GreenPrinter{});
    rig.Populate();
    const struct {
        int feature, value, box, expected;  // expected: an option value, or 0 / 1 for a Boolean box
    } rows[] = {
        {FeatureIds::kSides, ValueIds::kSides_TwoSidedLongEdge, kSetDuplex, 1},
        {FeatureIds::kSides, ValueIds::kSides_OneSided, kSetDuplex, 0},
        {FeatureIds::kJobSheets, ValueIds::kJobSheets_Standard, kBannerOff, kTurnOff},
        {FeatureIds::kJobSheets, ValueIds::kJobSheets_JobStartSheet, kBannerOff, kTurnOn},
        {FeatureIds::kTonerSaver, ValueIds::kTonerSaver_Standard, kSetDraft, 1},
        {FeatureIds::kTonerSaver, ValueIds::kTonerSaver_None, kSetDraft, 0},
        {FeatureIds::kZdrvPageLayout, ValueIds::kZdrvPageLayout_2Up, kSetTwoUp, 1},
        {FeatureIds::kZdrvPageLayout, ValueIds::kZdrvPageLayout_1Up, kSetTwoUp, 0},
        {FeatureIds::kZdrvJobType, ValueIds::kZdrvJobType_ProofPrint, kSetProof, kProofOn},
        {FeatureIds::kZdrvJobType, ValueIds::kZdrvJobType_SecurePrint, kSetProof, kProofOff},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.feature << " = " << row.value);
        SetOption(rig, row.feature, row.value);
        // These two boxes are option features and are compared by value number; the others are
        // Booleans. A row for a new option box needs adding to this condition.
        if (row.box == kBannerOff || row.box == kSetProof)
            EXPECT_EQ(OptionAt(rig, row.box), row.expected);
        else
            EXPECT_EQ(BoolAt(rig, row.box), row.expected == 1);
    }
    // "sides" left unspecified keeps the duplex box false.
    SetOption(rig, FeatureIds::kSides, ValueIds::kSides_TwoSidedLongEdge);
    // The last "sides" row left the box false, so two-sided is set first; otherwise the check
    // below would pass on the old value.
    rig.Write([](FeatureServices& s) { s.GetOptionFeature(Job(FeatureIds::kSides)).SetIsSpecified(false); });
    EXPECT_FALSE(BoolAt(rig, kSetDuplex));
}

// The banner box needs both job sheets and a shown green banner, whereas the draft box goes only
// when toner saver and draft mode are both missing.
TEST(UIGreenFeaturesHandlerTest, BoxesOfFeaturesThePrinterLacksAreWithdrawn) {
    const struct {
        const char* name;
        GreenPrinter printer;
        std::vector<int> withdrawn;
    } cases[] = {
        {"all offered", GreenPrinter{}, {}},
        {"green banner hidden",
         GreenPrinter{{ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge}, true, kHideBanner},
         {kBannerOff}},
        {"no job sheets",
         GreenPrinter{{ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge}, false},
         {kBannerOff}},
        {"draft mode without toner saver",
         GreenPrinter{{ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge}, true, kShowBanner, false, true},
         {}},
        {"neither draft mode nor toner saver",
         GreenPrinter{{ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge}, true, kShowBanner, false, false},
         {kSetDraft}},
        {"no proof print",
         GreenPrinter{{ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge},
                      true,
                      kShowBanner,
                      true,
                      false,
                      {ValueIds::kZdrvJobType_SecurePrint}},
         {kSetProof}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIRuleRig rig;
        Declare(rig, c.printer);
        rig.Populate();
        // The banner check runs on naming the printer, so without this step the hidden banner case
        // would still find its box.
        NamePrinter(rig, u"Lab");
        for (int box : {kSetDuplex, kBannerOff, kSetDraft, kSetTwoUp, kSetProof}) {
            // All five boxes are checked in each case, so the list must be complete. With
            // {kSetDraft}, 2287 must be gone and the other four must still be offered.
            const bool gone = std::find(c.withdrawn.begin(), c.withdrawn.end(), box) != c.withdrawn.end();
            EXPECT_EQ(Offered(rig, box), !gone) << box;
        }
    }
}

// The check runs when the printer name is set, not before.
TEST(UIGreenFeaturesHandlerTest, AHiddenGreenBannerWithdrawsTheBannerBoxWhenThePrinterIsNamed) {
    UIRuleRig rig;
    Declare(rig, GreenPrinter{});
    rig.Populate();
    NamePrinter(rig, u"Lab");
    SetOption(rig, FeatureIds::kZdrvDeviceGreenBannerPage, kHideBanner);
    // The banner is already hidden, but the printer has not been named since, so the box is still
    // there.
    EXPECT_TRUE(Offered(rig, kBannerOff));
    NamePrinter(rig, u"Office");
    EXPECT_FALSE(Offered(rig, kBannerOff));
    // Returning to "Lab" makes the next "Office" a real change of name, now with the banner shown
    // again.
    NamePrinter(rig, u"Lab");
    SetOption(rig, FeatureIds::kZdrvDeviceGreenBannerPage, kShowBanner);
    NamePrinter(rig, u"Office");
    EXPECT_FALSE(Offered(rig, kBannerOff)) << "a withdrawn box stays withdrawn";
}

TEST(UIGreenFeaturesHandlerTest, LaterCapabilityNewsWithdrawsBoxes) {
    UIRuleRig rig;
    // Without toner saver, draft mode alone keeps the draft box at the start.
    Declare(rig, GreenPrinter{
                     {ValueIds::kSides_OneSided, ValueIds::kSides_TwoSidedLongEdge}, true, kShowBanner, false, true});
    rig.Populate();
    CapabilitiesManager& caps = rig.Model().GetCapabilitiesRef();
    NamePrinter(rig, u"Lab");
    ASSERT_TRUE(Offered(rig, kSetDraft));
    // Toner saver comes and goes: the supported-changed that finds it gone
    // withdraws draft mode.
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(FeatureIds::kTonerSaver)}, true);
    EXPECT_TRUE(Offered(rig, kSetDraft));
    // Lacking toner saver from the outset left the box in place; losing it later takes the box
    // away.
    caps.MakeFeatureUnsupported(Job(FeatureIds::kTonerSaver));
    EXPECT_FALSE(Offered(rig, kSetDraft));
    // A job type without proof print.
    ASSERT_TRUE(Offered(rig, kSetProof));
    // The job type feature itself stays supported; only proof print is left out of its values.
    caps.SetSupportedValues(Job(FeatureIds::kZdrvJobType), {V(ValueIds::kZdrvJobType_SecurePrint)}, false);
    EXPECT_FALSE(Offered(rig, kSetProof));
    // "sides" down to one-sided, and "sides" gone.
    caps.SetSupportedValues(Job(FeatureIds::kSides),
                            {V(ValueIds::kSides_OneSided), V(ValueIds::kSides_TwoSidedLongEdge)}, false);
    // The values just set match the declared ones, so this shows that a change notice alone does
    // not withdraw the box.
    EXPECT_TRUE(Offered(rig, kSetDuplex)) << "two-sided still offered";
    caps.SetSupportedValues(Job(FeatureIds::kSides), {V(ValueIds::kSides_OneSided)}, false);
    EXPECT_FALSE(Offered(rig, kSetDuplex));

    // The first rig has already lost its duplex box, so removing "sides" altogether needs a new
    // one. The two-up box shows that unrelated boxes survive.
    UIRuleRig other;
    Declare(other, GreenPrinter{});
    other.Populate();
    other.Model().GetCapabilitiesRef().MakeFeatureUnsupported(Job(FeatureIds::kSides));
    EXPECT_FALSE(Offered(other, kSetDuplex));
    EXPECT_TRUE(Offered(other, kSetTwoUp));
}

TEST(UIGreenFeaturesHandlerTest, DisabledGreenFeaturesDisableAndHideTheOffTabButton) {
    UIRuleRig rig;
    Declare(rig, GreenPrinter{});
    rig.Populate();
    // The enabled value is tried first, so that the disabled state seen afterwards can be put down
    // to the setting.
    SetOption(rig, FeatureIds::kZdrvGreenFeatures, ValueIds::kZdrvGreenFeatures_GreenFeaturesEnabled);
    EXPECT_FALSE(StateOf(rig, kOffTab).IsDisabled());
    SetOption(rig, FeatureIds::kZdrvGreenFeatures, ValueIds::kZdrvGreenFeatures_GreenFeaturesDisabled);
    EXPECT_TRUE(StateOf(rig, kOffTab).IsDisabled());
    EXPECT_TRUE(StateOf(rig, kOffTab).IsHidden());
}

// Follows the whole chain: PostScript triggers the row from Declare, "sides" becomes disabled,
// kDuplexState turns true and the duplex box is disabled. Going back to PCL 5 must undo each step.
TEST(UIGreenFeaturesHandlerTest, TheDuplexBoxFollowsTheDisabledStateOfSides) {
    UIRuleRig rig;
    Declare(rig, GreenPrinter{});
    rig.Populate();
    ASSERT_FALSE(StateOf(rig, FeatureIds::kSides).IsDisabled());
    EXPECT_FALSE(BoolAt(rig, kDuplexState));
    SetOption(rig, FeatureIds::kZdrvDriverPdl, ValueIds::kZdrvDriverPdl_PdlPs);
    // Asserted so that a failure of the constraint row stops the test here and is not mistaken for
    // a fault in the box.
    ASSERT_TRUE(StateOf(rig, FeatureIds::kSides).IsDisabled());
    EXPECT_TRUE(BoolAt(rig, kDuplexState));
    EXPECT_TRUE(StateOf(rig, kSetDuplex).IsDisabled());
    SetOption(rig, FeatureIds::kZdrvDriverPdl, ValueIds::kZdrvDriverPdl_PdlPcl5);
    EXPECT_FALSE(BoolAt(rig, kDuplexState));
    EXPECT_FALSE(StateOf(rig, kSetDuplex).IsDisabled());
}

// Counts the tree-view refreshes announced.
class RefreshCounter : public IObserver {
public:
    unsigned refreshes = 0;
    void ProcessNotification(const INotification& notification, unsigned) override {
        // Notifications arrive as the base type; one of another kind gives null and is ignored.
        // Only a refresh addressed to feature 2 counts.
        const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification);
        if (event && event->GetEventId().GetEventEnum() == EVENT_DRIVER_UI_REFRESH_TREE_VIEW &&
            event->GetFeatureIdWithContext() == Job(2))
            ++refreshes;
    }
};

TEST(UIGreenFeaturesHandlerTest, TonerSaverAndJobSheetsChangesAskForATreeViewRefresh) {
    UIRuleRig rig;
    Declare(rig, GreenPrinter{});
    rig.Populate();
    RefreshCounter counter;
    // Registered after Populate, so refreshes announced while the model is being filled are not
    // counted.
    rig.Services().RegisterObserver(counter, EventId(EVENT_DRIVER_UI_REFRESH_TREE_VIEW), 26023);
    SetOption(rig, FeatureIds::kTonerSaver, ValueIds::kTonerSaver_Standard);
    EXPECT_EQ(counter.refreshes, 1u);
    SetOption(rig, FeatureIds::kJobSheets, ValueIds::kJobSheets_JobStartSheet);
    // The count is cumulative: 2 means exactly one more refresh for job sheets, and an unchanged 2
    // below means none for the page layout.
    EXPECT_EQ(counter.refreshes, 2u);
    SetOption(rig, FeatureIds::kZdrvPageLayout, ValueIds::kZdrvPageLayout_2Up);
    EXPECT_EQ(counter.refreshes, 2u) << "other features ask for none";
}

}  // namespace

}  // namespace ui_green_features_handler_test
