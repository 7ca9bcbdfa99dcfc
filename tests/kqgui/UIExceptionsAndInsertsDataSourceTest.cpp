// The temporary collections of one page exception and one insert, in a data
// model populated from a test printer and the UI sources in hand-over order
// (tests/support/UIRuleRig.h).
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/CapabilitiesManager.h"
#include "datamodel/datamodeldll/DefaultSettings.h"
#include "datamodel/datamodeldll/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/Settings.h"
#include "tests/support/UIRuleRig.h"
#include "utilities/observermanager/NotificationBundle.h"

namespace ui_exceptions_and_inserts_data_source_test {

namespace {

using namespace DataModelIds;
using kqguitest::UIRuleRig;

enum : int {
    kSides = 46, kShiftFront = 95, kTrapping = 117, kPageOverrides = 199, kInsertSheet = 200,
    kExceptionCol = 804, kInsertCol = 805, kWyr = 2054, kColorType = 2173, kColorSummary = 2129,
    kFullColor = 2171, kTabMargin = 2184, kOrderedStock = 2196, kTwoSidedLong = 5421,
};

FeatureId F(int number) { return UIRuleRig::F(number); }
ValueId V(int number) { return UIRuleRig::V(number); }
FeatureIdWithContext Job(int number) { return UIRuleRig::Job(number); }
FeatureIdWithContext Path(std::initializer_list<int> features) { return UIRuleRig::Path(features); }

FeatureIdWithContext InItem(int list, int member) {
    FeatureIdWithContext path;
    path.PushFeature(F(list), ListOfValuesItemId(0)).PushFeature(F(member));
    return path;
}

struct Printer {
    bool exceptions = true;
    bool inserts = true;
    bool trapping = true;
    bool imageShift = true;
};

// One list, with "sides" in its items, and image shift inside page exceptions
// when asked. Page exceptions get an item 0 defaulting to two-sided; an
// insert item would need its page number and count, so inserts get none.
void DeclareList(ICapabilitiesIntegrator& caps, ListOfFeaturesRef defaults, int list, bool imageShift) {
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(list)}, true);
    caps.AddSupportedFeatures(Path({list}), {F(kSides)}, true);
    caps.SetSupportedValues(Path({list, kSides}), {V(5420), V(kTwoSidedLong)}, false);
    if (list == kPageOverrides && imageShift) caps.AddSupportedFeatures(Path({kPageOverrides}), {F(kShiftFront)}, true);
    if (list == kPageOverrides) defaults.GetOptionFeature(InItem(list, kSides)).SetValue(V(kTwoSidedLong));
}

// The population brings each list a change of its own, and so does a list
// that becomes supported later (device data after population, Arrive): a
// collection is prepared as soon as its list is supported.
void Start(UIRuleRig& rig, Printer printer) {
    rig.printer.declare = [printer](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces& integrators) {
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(kSides)}, true);
        caps.SetSupportedValues(Job(kSides), {V(5420), V(kTwoSidedLong)}, false);
        if (printer.trapping) caps.AddSupportedFeatures(FeatureIdWithContext(), {F(kTrapping)}, true);
        if (printer.exceptions) DeclareList(caps, integrators.GetDefaultSettings(), kPageOverrides, printer.imageShift);
        if (printer.inserts) DeclareList(caps, integrators.GetDefaultSettings(), kInsertSheet, false);
    };
    rig.Populate();
}

// In one mass set, as a device source delivers.
void Arrive(UIRuleRig& rig, int list) {
    rig.Model().BeginMassSet();
    DeclareList(rig.Model().GetCapabilitiesRef(), rig.Model().GetDefaultSettingsRef().GetFeaturesOfDefaults(DEFAULT_SETTINGS_STANDARD),
                list, true);
    rig.Model().EndMassSet();
}

NotificationBundle Change(int instance, int change, const FeatureIdWithContext& setting) {
    NotificationBundle bundle;
    bundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(static_cast<SettingsEnum>(instance)),
                                                     FeatureChangeNotification::SettingPtr(new FeatureIdWithContext(setting)),
                                                     FeatureChangeId(static_cast<FeatureChangeEnum>(change))));
    return bundle;
}

NotificationBundle ListChange(int list) { return Change(SETTINGS_CURRENT, FEAT_CHANGE_VALUE_CHANGED, Job(list)); }

bool Supported(UIRuleRig& rig, const FeatureIdWithContext& path) {
    return rig.Model().GetCapabilitiesRef().IsFeatureSupported(path, true, true);
}

Settings& Supplemental(UIRuleRig& rig) {
    return rig.Model().GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_SUPPLEMENTAL);
}

bool SupplementalWyr(UIRuleRig& rig) {
    bool wyr = false;
    Supplemental(rig).GetBooleanValue(Path({kExceptionCol, kWyr}), wyr);
    return wyr;
}

TEST(UIExceptionsAndInsertsDataSourceTest, APrinterWithNeitherListNeverDeclaresThem) {
    UIRuleRig rig;
    Start(rig, Printer{false, false, true, false});
    for (int list : {kPageOverrides, kInsertSheet}) rig.exceptionsAndInserts->ProcessNotification(ListChange(list), 0);
    NotificationBundle both = ListChange(kPageOverrides);
    both.AddNotification(FeatureChangeNotification(SettingsInstanceId(SETTINGS_CURRENT),
                                                   FeatureChangeNotification::SettingPtr(new FeatureIdWithContext(Job(kInsertSheet))),
                                                   FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED)));
    rig.exceptionsAndInserts->ProcessNotification(both, 0);
    EXPECT_FALSE(Supported(rig, Job(kExceptionCol)));
    EXPECT_FALSE(Supported(rig, Job(kInsertCol)));
    EXPECT_FALSE(rig.exceptionsAndInserts->isExceptionCollectionReady());
}

TEST(UIExceptionsAndInsertsDataSourceTest, TheFirstExceptionChangePreparesItsCollection) {
    const struct {
        const char* name;
        bool trapping, imageShift, late;
    } cases[] = {{"trapping and image shift", true, true, false},
                 {"neither", false, false, false},
                 {"page exceptions supported after population", true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIRuleRig rig;
        Start(rig, Printer{!c.late, false, c.trapping, c.imageShift});
        if (c.late) {
            EXPECT_FALSE(rig.exceptionsAndInserts->isExceptionCollectionReady());
            EXPECT_FALSE(Supported(rig, Job(kExceptionCol)));
            Arrive(rig, kPageOverrides);
        }
        ASSERT_TRUE(rig.exceptionsAndInserts->isExceptionCollectionReady());
        EXPECT_TRUE(Supported(rig, Job(kExceptionCol)));
        EXPECT_FALSE(Supported(rig, Job(kInsertCol))) << "no inserts on this printer";
        // Item 0's capabilities and defaults.
        EXPECT_TRUE(Supported(rig, Path({kExceptionCol, kSides})));
        ValueId sides;
        rig.Model().GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_STANDARD).GetOptionValue(
            Path({kExceptionCol, kSides}), sides);
        EXPECT_EQ(sides.GetValueEnum(), kTwoSidedLong);
        // The UI features, the colour ones with trapping, the tab margin with
        // image shift.
        for (int ui : std::initializer_list<int>{2053, 2051, kOrderedStock, 2214, kWyr, kColorType, 2063, 2064, 2131})
            EXPECT_TRUE(Supported(rig, Path({kExceptionCol, ui}))) << ui;
        for (int ui : {kColorSummary, kFullColor}) EXPECT_EQ(Supported(rig, Path({kExceptionCol, ui})), c.trapping) << ui;
        EXPECT_EQ(Supported(rig, Path({kExceptionCol, kTabMargin})), c.imageShift);
        EXPECT_TRUE(rig.Model().GetCapabilitiesRef().IsFeatureUserDefinable(Job(kExceptionCol), F(kOrderedStock), false));
        std::vector<ValueId> margins;
        rig.Model().GetCapabilitiesRef().GetSupportedValues(Path({kExceptionCol, kTabMargin}), margins);
        ASSERT_EQ(margins.size(), c.imageShift ? 4u : 0u);
        for (std::size_t i = 0; i < margins.size(); ++i) EXPECT_EQ(margins[i].GetValueEnum(), 20191 + int(i));
        // The three supplemental defaults.
        EXPECT_TRUE(SupplementalWyr(rig));
        ValueId margin, colorType;
        Supplemental(rig).GetOptionValue(Path({kExceptionCol, kTabMargin}), margin);
        // Without image shift the margin is no feature of the collection: no default.
        if (!c.imageShift) margin = V(20191);
        Supplemental(rig).GetOptionValue(Path({kExceptionCol, kColorType}), colorType);
        EXPECT_EQ(margin.GetValueEnum(), 20191) << "tab margin";
        EXPECT_EQ(colorType.GetValueEnum(), 20189);
    }
}

// The population changes both lists in one bundle.
TEST(UIExceptionsAndInsertsDataSourceTest, BothListsInOneBundleDeclareBothCollections) {
    UIRuleRig rig;
    Start(rig, Printer{});
    EXPECT_TRUE(rig.exceptionsAndInserts->isInsertCollectionReady());
    EXPECT_TRUE(rig.exceptionsAndInserts->isExceptionCollectionReady());
    EXPECT_TRUE(Supported(rig, Job(kInsertCol)));
    EXPECT_TRUE(Supported(rig, Job(kExceptionCol)));
    EXPECT_TRUE(Supported(rig, Path({kInsertCol, kSides})));
    EXPECT_TRUE(Supported(rig, Path({kInsertCol, kOrderedStock})));
    EXPECT_TRUE(rig.Model().GetCapabilitiesRef().IsFeatureUserDefinable(Job(kInsertCol), F(kOrderedStock), false));
    EXPECT_FALSE(Supported(rig, Path({kInsertCol, kWyr}))) << "exception features stay out of inserts";
}

// While one collection is ready a list change runs the UI-feature step
// again (the supplemental defaults are written again); once both are,
// nothing runs.
TEST(UIExceptionsAndInsertsDataSourceTest, OnlyUntilBothAreReadyDoListChangesRunTheFeatureStep) {
    UIRuleRig rig;
    Start(rig, Printer{true, false});
    ASSERT_TRUE(rig.exceptionsAndInserts->isExceptionCollectionReady());
    Supplemental(rig).SetBooleanValue(Path({kExceptionCol, kWyr}), false);
    rig.exceptionsAndInserts->ProcessNotification(ListChange(kPageOverrides), 0);
    EXPECT_TRUE(SupplementalWyr(rig)) << "one ready: the step ran again";

    Arrive(rig, kInsertSheet);
    ASSERT_TRUE(rig.exceptionsAndInserts->isInsertCollectionReady());
    Supplemental(rig).SetBooleanValue(Path({kExceptionCol, kWyr}), false);
    rig.exceptionsAndInserts->ProcessNotification(ListChange(kPageOverrides), 0);
    rig.exceptionsAndInserts->ProcessNotification(ListChange(kInsertSheet), 0);
    EXPECT_FALSE(SupplementalWyr(rig)) << "both ready: nothing ran";
}

TEST(UIExceptionsAndInsertsDataSourceTest, TheColourFeaturesFollowTrappingOnceTheCollectionIsReady) {
    UIRuleRig rig;
    Start(rig, Printer{});
    ICapabilitiesIntegrator& caps = rig.Model().GetCapabilitiesRef();
    const auto ui = [&](int feature) { return Supported(rig, Path({kExceptionCol, feature})); };
    ASSERT_TRUE(ui(kColorSummary) && ui(kFullColor) && ui(kTabMargin));
    const NotificationBundle trappingNews = Change(SETTINGS_CAPABILITIES, FEAT_CHANGE_SUPPORTED_CHANGED, Job(kTrapping));

    caps.MakeFeatureUnsupported(Job(kTrapping));
    EXPECT_FALSE(ui(kColorSummary));
    EXPECT_FALSE(ui(kFullColor));
    // The same answer again removes nothing (a feature put back by hand stays).
    caps.AddSupportedFeatures(Job(kExceptionCol), {F(kFullColor)}, true);
    rig.exceptionsAndInserts->ProcessNotification(trappingNews, 0);
    EXPECT_TRUE(ui(kFullColor));
    caps.MakeFeatureUnsupported(Path({kExceptionCol, kFullColor}));

    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(kTrapping)}, true);
    EXPECT_TRUE(ui(kColorSummary));
    EXPECT_TRUE(ui(kFullColor));
    // And adds nothing.
    caps.MakeFeatureUnsupported(Path({kExceptionCol, kFullColor}));
    rig.exceptionsAndInserts->ProcessNotification(trappingNews, 0);
    EXPECT_FALSE(ui(kFullColor));

    // Image shift inside page exceptions brings the tab margin.
    caps.MakeFeatureUnsupported(Path({kPageOverrides, kShiftFront}));
    EXPECT_FALSE(Supported(rig, Path({kPageOverrides, kShiftFront})));
    EXPECT_FALSE(ui(kTabMargin));
    caps.AddSupportedFeatures(Path({kPageOverrides}), {F(kShiftFront)}, true);
    EXPECT_TRUE(ui(kTabMargin));
}

TEST(UIExceptionsAndInsertsDataSourceTest, ATrappingAnswerBeforeReadinessDecidesTheCollection) {
    UIRuleRig rig;
    Start(rig, Printer{false, false});
    rig.Model().GetCapabilitiesRef().MakeFeatureUnsupported(Job(kTrapping));
    EXPECT_FALSE(Supported(rig, Job(kExceptionCol)));
    Arrive(rig, kPageOverrides);
    ASSERT_TRUE(rig.exceptionsAndInserts->isExceptionCollectionReady());
    EXPECT_FALSE(Supported(rig, Path({kExceptionCol, kColorSummary})));
    EXPECT_FALSE(Supported(rig, Path({kExceptionCol, kFullColor})));
    EXPECT_TRUE(Supported(rig, Path({kExceptionCol, kTabMargin})));
}

// A list change delivered before the feature services are handed over (as
// while the constraint engines start) declares the collection but cannot
// prepare it: it stays not ready, and the next change prepares it. Played
// on a second data source, the model's own one kept off the list changes.
TEST(UIExceptionsAndInsertsDataSourceTest, AChangeBeforeTheServicesLeavesTheCollectionForTheNextChange) {
    UIRuleRig rig;
    Start(rig, Printer{false, false});
    DataModelManager& model = rig.Model();
    model.UnregisterObserver(*rig.exceptionsAndInserts, SETTINGS_CURRENT, Job(kPageOverrides),
                             FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), 26019);
    Arrive(rig, kPageOverrides);
    ASSERT_FALSE(Supported(rig, Job(kExceptionCol)));

    UIExceptionsAndInsertsDataSource late;
    late.RegisterForIntegrateSourceDataChanges(model);
    late.IntegrateSourceData(model);
    late.ProcessNotification(Change(SETTINGS_CAPABILITIES, FEAT_CHANGE_SUPPORTED_CHANGED, Job(kPageOverrides)), 0);
    late.RegisterForCurrentSettingsChanges(model);
    late.ProcessNotification(ListChange(kPageOverrides), 0);
    EXPECT_TRUE(Supported(rig, Job(kExceptionCol))) << "declared";
    EXPECT_FALSE(late.isExceptionCollectionReady());
    EXPECT_FALSE(Supported(rig, Path({kExceptionCol, kSides}))) << "not prepared";

    late.UpdateCurrentSettings(model);
    late.ProcessNotification(ListChange(kPageOverrides), 0);
    EXPECT_TRUE(late.isExceptionCollectionReady());
    EXPECT_TRUE(Supported(rig, Path({kExceptionCol, kSides})));
    EXPECT_TRUE(Supported(rig, Path({kExceptionCol, kWyr})));
    EXPECT_TRUE(SupplementalWyr(rig));
}

// Capability news before the integrators are known is dropped whole.
TEST(UIExceptionsAndInsertsDataSourceTest, CapabilityNewsBeforeIntegrationIsDropped) {
    UIRuleRig rig;
    Start(rig, Printer{false, false});
    Arrive(rig, kPageOverrides);
    DataModelManager& model = rig.Model();
    UIExceptionsAndInsertsDataSource early;
    early.RegisterForIntegrateSourceDataChanges(model);
    early.ProcessNotification(Change(SETTINGS_CAPABILITIES, FEAT_CHANGE_SUPPORTED_CHANGED, Job(kPageOverrides)), 0);
    early.IntegrateSourceData(model);
    early.UpdateCurrentSettings(model);
    early.ProcessNotification(ListChange(kPageOverrides), 0);
    EXPECT_FALSE(early.isExceptionCollectionReady()) << "page exceptions were never reported supported to it";
}

}  // namespace

}  // namespace ui_exceptions_and_inserts_data_source_test
