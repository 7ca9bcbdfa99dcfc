// The temporary collections of one page exception and one insert, in a data
// model populated from a test printer and the UI sources in hand-over order
// (tests/support/UIRuleRig.h).
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "tests/support/UIRuleRig.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace ui_exceptions_and_inserts_data_source_test {

namespace {

using namespace DataModelIds;
using kqguitest::UIRuleRig;

FeatureId F(int number) { return UIRuleRig::F(number); }
ValueId V(int number) { return UIRuleRig::V(number); }
FeatureIdWithContext Job(int number) { return UIRuleRig::Job(number); }
FeatureIdWithContext Path(std::initializer_list<int> features) { return UIRuleRig::Path(features); }

// Addresses a member inside item 0 of a list. Path, by contrast, names the same member without an
// item id, as the capability calls here do.
FeatureIdWithContext InItem(int list, int member) {
    FeatureIdWithContext path;
    path.PushFeature(F(list), ListOfValuesItemId(0)).PushFeature(F(member));
    return path;
}

// What the test printer declares. Tests fill it by position, so the order of the fields matters:
// Printer{false, false} drops both lists but keeps trapping and image shift.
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
    // Declared from the outside in: the list, then its member, then the member's values.
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(list)}, true);
    caps.AddSupportedFeatures(Path({list}), {F(FeatureIds::kSides)}, true);
    caps.SetSupportedValues(Path({list, FeatureIds::kSides}), {V(5420), V(ValueIds::kSides_TwoSidedLongEdge)}, false);
    if (list == FeatureIds::kPageOverrides && imageShift)
        caps.AddSupportedFeatures(Path({FeatureIds::kPageOverrides}), {F(FeatureIds::kXSide1ImageShift)}, true);
    if (list == FeatureIds::kPageOverrides)
        defaults.GetOptionFeature(InItem(list, FeatureIds::kSides)).SetValue(V(ValueIds::kSides_TwoSidedLongEdge));
}

// The population brings each list a change of its own, and so does a list
// that becomes supported later (device data after population, Arrive): a
// collection is prepared as soon as its list is supported.
void Start(UIRuleRig& rig, Printer printer) {
    // The printer is captured by value, so the stored function does not depend on this call's
    // parameter once Start has returned.
    rig.printer.declare = [printer](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces& integrators) {
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(FeatureIds::kSides)}, true);
        caps.SetSupportedValues(Job(FeatureIds::kSides), {V(5420), V(ValueIds::kSides_TwoSidedLongEdge)}, false);
        if (printer.trapping) caps.AddSupportedFeatures(FeatureIdWithContext(), {F(FeatureIds::kTrapping)}, true);
        if (printer.exceptions)
            DeclareList(caps, integrators.GetDefaultSettings(), FeatureIds::kPageOverrides, printer.imageShift);
        // Image shift has no effect on inserts, as DeclareList adds it for page exceptions only.
        if (printer.inserts) DeclareList(caps, integrators.GetDefaultSettings(), FeatureIds::kInsertSheet, false);
    };
    rig.Populate();
}

// In one mass set, as a device source delivers.
void Arrive(UIRuleRig& rig, int list) {
    rig.Model().BeginMassSet();
    // The final true adds image shift when the list is page exceptions, whatever Printer the test
    // started with.
    DeclareList(rig.Model().GetCapabilitiesRef(), rig.Model().GetDefaultSettingsRef().GetFeaturesOfDefaults(DEFAULT_SETTINGS_STANDARD),
                list, true);
    rig.Model().EndMassSet();
}

// Builds a bundle with one notification. The path is copied to the heap and handed to the
// notification's pointer, so callers may pass a temporary such as Job(list).
NotificationBundle Change(int instance, int change, const FeatureIdWithContext& setting) {
    NotificationBundle bundle;
    bundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(static_cast<SettingsEnum>(instance)),
                                                     FeatureChangeNotification::SettingPtr(new FeatureIdWithContext(setting)),
                                                     FeatureChangeId(static_cast<FeatureChangeEnum>(change))));
    return bundle;
}

// A value change of the whole list in the current settings. Tests pass it straight to
// ProcessNotification, which plays the change without altering the list itself.
NotificationBundle ListChange(int list) { return Change(SETTINGS_CURRENT, FEAT_CHANGE_VALUE_CHANGED, Job(list)); }

bool Supported(UIRuleRig& rig, const FeatureIdWithContext& path) {
    return rig.Model().GetCapabilitiesRef().IsFeatureSupported(path, true, true);
}

// The settings in which the data source writes its own defaults for the collection, apart from the
// standard ones that hold the printer's defaults.
Settings& Supplemental(UIRuleRig& rig) {
    return rig.Model().GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_SUPPLEMENTAL);
}

// Reads the default that the tests use to see whether the feature step has run, since that step
// writes true. The result stays false if the lookup stores nothing.
bool SupplementalWyr(UIRuleRig& rig) {
    bool wyr = false;
    Supplemental(rig).GetBooleanValue(
        Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kZdrvPrivUiWyrColorOptionsPrnDef}), wyr);
    return wyr;
}

TEST(UIExceptionsAndInsertsDataSourceTest, APrinterWithNeitherListNeverDeclaresThem) {
    UIRuleRig rig;
    // Trapping stays on, so the missing lists alone must keep the collections from being declared.
    Start(rig, Printer{false, false, true, false});
    // The changes are delivered by hand, because a printer without the lists might bring none of
    // its own.
    for (int list : {FeatureIds::kPageOverrides, FeatureIds::kInsertSheet})
        rig.exceptionsAndInserts->ProcessNotification(ListChange(list), 0);
    // The same two changes again, now in one bundle, since a bundle with both lists could be
    // handled differently from two single ones.
    NotificationBundle both = ListChange(FeatureIds::kPageOverrides);
    both.AddNotification(FeatureChangeNotification(
        SettingsInstanceId(SETTINGS_CURRENT),
        FeatureChangeNotification::SettingPtr(new FeatureIdWithContext(Job(FeatureIds::kInsertSheet))),
        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED)));
    rig.exceptionsAndInserts->ProcessNotification(both, 0);
    EXPECT_FALSE(Supported(rig, Job(FeatureIds::kZdrvUiPageOverridesTempCol)));
    EXPECT_FALSE(Supported(rig, Job(FeatureIds::kZdrvUiInsertSheetTempCol)));
    EXPECT_FALSE(rig.exceptionsAndInserts->isExceptionCollectionReady());
}

// Runs the preparation of the exception collection for three printers and compares the declared
// features, values and defaults with what each printer supports.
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
        // In the late case the population has no page exceptions and Arrive brings them. Arrive
        // adds image shift regardless, so a late row must have imageShift set to true for the
        // checks below to fit.
        Start(rig, Printer{!c.late, false, c.trapping, c.imageShift});
        if (c.late) {
            EXPECT_FALSE(rig.exceptionsAndInserts->isExceptionCollectionReady());
            EXPECT_FALSE(Supported(rig, Job(FeatureIds::kZdrvUiPageOverridesTempCol)));
            Arrive(rig, FeatureIds::kPageOverrides);
        }
        // No test code sends a notification here: the changes from the population or from Arrive
        // must reach the data source through the model.
        ASSERT_TRUE(rig.exceptionsAndInserts->isExceptionCollectionReady());
        EXPECT_TRUE(Supported(rig, Job(FeatureIds::kZdrvUiPageOverridesTempCol)));
        EXPECT_FALSE(Supported(rig, Job(FeatureIds::kZdrvUiInsertSheetTempCol))) << "no inserts on this printer";
        // Item 0's capabilities and defaults.
        EXPECT_TRUE(Supported(rig, Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kSides})));
        ValueId sides;
        // DeclareList set this default on item 0 of page exceptions. Finding it under the
        // collection's path shows that the defaults were carried over along with the capabilities.
        rig.Model()
            .GetDefaultSettingsRef()
            .GetSettings(DEFAULT_SETTINGS_STANDARD)
            .GetOptionValue(Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kSides}), sides);
        EXPECT_EQ(sides.GetValueEnum(), ValueIds::kSides_TwoSidedLongEdge);
        // The UI features, the colour ones with trapping, the tab margin with
        // image shift.
        for (int ui : std::initializer_list<int>{2053, 2051, FeatureIds::kZdrvPrivUiOrderedStock, 2214,
                                                 FeatureIds::kZdrvPrivUiWyrColorOptionsPrnDef,
                                                 FeatureIds::kZdrvPrivUiColorType, 2063, 2064, 2131})
            EXPECT_TRUE(Supported(rig, Path({FeatureIds::kZdrvUiPageOverridesTempCol, ui}))) << ui;
        // Comparing with the flag checks both directions: the features must be present with
        // trapping and absent without it.
        for (int ui : {FeatureIds::kZdrvPrivUiColorSummery, FeatureIds::kZdrvPrivUiFullcolorSetupEnabled})
            EXPECT_EQ(Supported(rig, Path({FeatureIds::kZdrvUiPageOverridesTempCol, ui})), c.trapping) << ui;
        EXPECT_EQ(Supported(rig, Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kZdrvPrivUiTabMargin})),
                  c.imageShift);
        // Being supported is not enough for this feature, it must also be open to user-defined
        // values in the collection.
        EXPECT_TRUE(rig.Model().GetCapabilitiesRef().IsFeatureUserDefinable(
            Job(FeatureIds::kZdrvUiPageOverridesTempCol), F(FeatureIds::kZdrvPrivUiOrderedStock), false));
        std::vector<ValueId> margins;
        rig.Model().GetCapabilitiesRef().GetSupportedValues(
            Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kZdrvPrivUiTabMargin}), margins);
        // With image shift the margin has four values, 20191 to 20194 in that order. Without it
        // the feature is not declared and the list stays empty.
        ASSERT_EQ(margins.size(), c.imageShift ? 4u : 0u);
        for (std::size_t i = 0; i < margins.size(); ++i) EXPECT_EQ(margins[i].GetValueEnum(), 20191 + int(i));
        // The three supplemental defaults.
        EXPECT_TRUE(SupplementalWyr(rig));
        ValueId margin, colorType;
        Supplemental(rig).GetOptionValue(
            Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kZdrvPrivUiTabMargin}), margin);
        // Without image shift the margin is no feature of the collection: no default.
        if (!c.imageShift) margin = V(20191);
        // The colour type gets its default on each of the printers, so unlike the margin it needs
        // no exception for a missing feature.
        Supplemental(rig).GetOptionValue(
            Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kZdrvPrivUiColorType}), colorType);
        EXPECT_EQ(margin.GetValueEnum(), 20191) << "tab margin";
        EXPECT_EQ(colorType.GetValueEnum(), 20189);
    }
}

// The population changes both lists in one bundle.
TEST(UIExceptionsAndInsertsDataSourceTest, BothListsInOneBundleDeclareBothCollections) {
    UIRuleRig rig;
    // The default Printer has both lists, trapping and image shift, so the population alone must
    // make both collections ready.
    Start(rig, Printer{});
    EXPECT_TRUE(rig.exceptionsAndInserts->isInsertCollectionReady());
    EXPECT_TRUE(rig.exceptionsAndInserts->isExceptionCollectionReady());
    EXPECT_TRUE(Supported(rig, Job(FeatureIds::kZdrvUiInsertSheetTempCol)));
    EXPECT_TRUE(Supported(rig, Job(FeatureIds::kZdrvUiPageOverridesTempCol)));
    EXPECT_TRUE(Supported(rig, Path({FeatureIds::kZdrvUiInsertSheetTempCol, FeatureIds::kSides})));
    EXPECT_TRUE(Supported(rig, Path({FeatureIds::kZdrvUiInsertSheetTempCol, FeatureIds::kZdrvPrivUiOrderedStock})));
    EXPECT_TRUE(rig.Model().GetCapabilitiesRef().IsFeatureUserDefinable(Job(FeatureIds::kZdrvUiInsertSheetTempCol),
                                                                        F(FeatureIds::kZdrvPrivUiOrderedStock), false));
    // The two collections share the sides and the ordered stock, but this feature belongs to
    // exceptions only.
    EXPECT_FALSE(
        Supported(rig, Path({FeatureIds::kZdrvUiInsertSheetTempCol, FeatureIds::kZdrvPrivUiWyrColorOptionsPrnDef})))
        << "exception features stay out of inserts";
}

// While one collection is ready a list change runs the UI-feature step
// again (the supplemental defaults are written again); once both are,
// nothing runs.
TEST(UIExceptionsAndInsertsDataSourceTest, OnlyUntilBothAreReadyDoListChangesRunTheFeatureStep) {
    UIRuleRig rig;
    Start(rig, Printer{true, false});
    ASSERT_TRUE(rig.exceptionsAndInserts->isExceptionCollectionReady());
    // False serves as a marker here. The feature step writes true, so the value read afterwards
    // tells whether the step has run.
    Supplemental(rig).SetBooleanValue(
        Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kZdrvPrivUiWyrColorOptionsPrnDef}), false);
    // The exception collection is already ready, but the insert collection is not, so this change
    // still gets through to the step.
    rig.exceptionsAndInserts->ProcessNotification(ListChange(FeatureIds::kPageOverrides), 0);
    EXPECT_TRUE(SupplementalWyr(rig)) << "one ready: the step ran again";

    // The insert list makes the second collection ready, and this may run the step once more.
    Arrive(rig, FeatureIds::kInsertSheet);
    ASSERT_TRUE(rig.exceptionsAndInserts->isInsertCollectionReady());
    // The marker is set again after Arrive, so that the check below sees only the effect of the
    // two changes that follow it.
    Supplemental(rig).SetBooleanValue(
        Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kZdrvPrivUiWyrColorOptionsPrnDef}), false);
    // Both lists are tried, because neither may start the step again once both collections are
    // ready.
    rig.exceptionsAndInserts->ProcessNotification(ListChange(FeatureIds::kPageOverrides), 0);
    rig.exceptionsAndInserts->ProcessNotification(ListChange(FeatureIds::kInsertSheet), 0);
    EXPECT_FALSE(SupplementalWyr(rig)) << "both ready: nothing ran";
}

TEST(UIExceptionsAndInsertsDataSourceTest, TheColourFeaturesFollowTrappingOnceTheCollectionIsReady) {
    UIRuleRig rig;
    Start(rig, Printer{});
    ICapabilitiesIntegrator& caps = rig.Model().GetCapabilitiesRef();
    // Tells whether a feature is currently supported inside the exception collection. It asks the
    // model each time, so it follows every step below.
    const auto ui = [&](int feature) {
        return Supported(rig, Path({FeatureIds::kZdrvUiPageOverridesTempCol, feature}));
    };
    // Each of the three must be there at the start, otherwise their later absence would prove
    // nothing.
    ASSERT_TRUE(ui(FeatureIds::kZdrvPrivUiColorSummery) && ui(FeatureIds::kZdrvPrivUiFullcolorSetupEnabled) &&
                ui(FeatureIds::kZdrvPrivUiTabMargin));
    // Only reports that the support for trapping changed, without changing it. Sending it repeats
    // the answer the data source already has.
    const NotificationBundle trappingNews =
        Change(SETTINGS_CAPABILITIES, FEAT_CHANGE_SUPPORTED_CHANGED, Job(FeatureIds::kTrapping));

    // The capability change itself must reach the data source through the model, so no
    // notification is sent by hand.
    caps.MakeFeatureUnsupported(Job(FeatureIds::kTrapping));
    EXPECT_FALSE(ui(FeatureIds::kZdrvPrivUiColorSummery));
    EXPECT_FALSE(ui(FeatureIds::kZdrvPrivUiFullcolorSetupEnabled));
    // The same answer again removes nothing (a feature put back by hand stays).
    caps.AddSupportedFeatures(Job(FeatureIds::kZdrvUiPageOverridesTempCol),
                              {F(FeatureIds::kZdrvPrivUiFullcolorSetupEnabled)}, true);
    // Trapping is still unsupported. If the source acted on each report instead of on a changed
    // answer, it would remove the feature just put back.
    rig.exceptionsAndInserts->ProcessNotification(trappingNews, 0);
    EXPECT_TRUE(ui(FeatureIds::kZdrvPrivUiFullcolorSetupEnabled));
    // Taken out again, so that its return below can only come from the data source.
    caps.MakeFeatureUnsupported(
        Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kZdrvPrivUiFullcolorSetupEnabled}));

    // The answer now turns from unsupported to supported, which must bring back both colour
    // features.
    caps.AddSupportedFeatures(FeatureIdWithContext(), {F(FeatureIds::kTrapping)}, true);
    EXPECT_TRUE(ui(FeatureIds::kZdrvPrivUiColorSummery));
    EXPECT_TRUE(ui(FeatureIds::kZdrvPrivUiFullcolorSetupEnabled));
    // And adds nothing.
    caps.MakeFeatureUnsupported(
        Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kZdrvPrivUiFullcolorSetupEnabled}));
    // The mirror of the earlier check: trapping is still supported, so the repeated report must
    // leave the feature removed.
    rig.exceptionsAndInserts->ProcessNotification(trappingNews, 0);
    EXPECT_FALSE(ui(FeatureIds::kZdrvPrivUiFullcolorSetupEnabled));

    // Image shift inside page exceptions brings the tab margin.
    caps.MakeFeatureUnsupported(Path({FeatureIds::kPageOverrides, FeatureIds::kXSide1ImageShift}));
    // Confirms that image shift is really gone before the margin is looked at.
    EXPECT_FALSE(Supported(rig, Path({FeatureIds::kPageOverrides, FeatureIds::kXSide1ImageShift})));
    EXPECT_FALSE(ui(FeatureIds::kZdrvPrivUiTabMargin));
    // As with trapping, support alone drives the feature: the margin returns without any list
    // change and with the collection already ready.
    caps.AddSupportedFeatures(Path({FeatureIds::kPageOverrides}), {F(FeatureIds::kXSide1ImageShift)}, true);
    EXPECT_TRUE(ui(FeatureIds::kZdrvPrivUiTabMargin));
}

// Covers the order in which the trapping answer comes first and the list later, so the answer has
// to be kept until the collection is prepared.
TEST(UIExceptionsAndInsertsDataSourceTest, ATrappingAnswerBeforeReadinessDecidesTheCollection) {
    UIRuleRig rig;
    Start(rig, Printer{false, false});
    // The printer was declared with trapping, so this is a real change from supported to
    // unsupported, made while no collection exists.
    rig.Model().GetCapabilitiesRef().MakeFeatureUnsupported(Job(FeatureIds::kTrapping));
    EXPECT_FALSE(Supported(rig, Job(FeatureIds::kZdrvUiPageOverridesTempCol)));
    // Preparation happens here and must use the latest trapping answer, not the one from the
    // population.
    Arrive(rig, FeatureIds::kPageOverrides);
    ASSERT_TRUE(rig.exceptionsAndInserts->isExceptionCollectionReady());
    EXPECT_FALSE(Supported(rig, Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kZdrvPrivUiColorSummery})));
    EXPECT_FALSE(
        Supported(rig, Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kZdrvPrivUiFullcolorSetupEnabled})));
    // The margin depends on image shift, which Arrive declares, so the missing trapping must not
    // affect it.
    EXPECT_TRUE(Supported(rig, Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kZdrvPrivUiTabMargin})));
}

// A list change delivered before the feature services are handed over (as
// while the constraint engines start) declares the collection but cannot
// prepare it: it stays not ready, and the next change prepares it. Played
// on a second data source, the model's own one kept off the list changes.
TEST(UIExceptionsAndInsertsDataSourceTest, AChangeBeforeTheServicesLeavesTheCollectionForTheNextChange) {
    UIRuleRig rig;
    Start(rig, Printer{false, false});
    DataModelManager& model = rig.Model();
    // Takes the model's own data source off this list change. Otherwise it would declare and
    // prepare the collection during Arrive, and the checks could not tell its work from that of
    // the second source.
    model.UnregisterObserver(*rig.exceptionsAndInserts, SETTINGS_CURRENT, Job(FeatureIds::kPageOverrides),
                             FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), 26019);
    Arrive(rig, FeatureIds::kPageOverrides);
    // Shows that the model's own source is really out of play before the second one starts.
    ASSERT_FALSE(Supported(rig, Job(FeatureIds::kZdrvUiPageOverridesTempCol)));

    // The second source is taken through its start-up by hand: integration, capability news,
    // registration for list changes, and last the feature services.
    UIExceptionsAndInsertsDataSource late;
    late.RegisterForIntegrateSourceDataChanges(model);
    late.IntegrateSourceData(model);
    // Arrive had finished before this source existed, so the support of page exceptions has to be
    // reported to it again. It comes after IntegrateSourceData, because earlier news would be
    // dropped.
    late.ProcessNotification(
        Change(SETTINGS_CAPABILITIES, FEAT_CHANGE_SUPPORTED_CHANGED, Job(FeatureIds::kPageOverrides)), 0);
    late.RegisterForCurrentSettingsChanges(model);
    // The integrators are known by now, which is enough to declare the collection, but the feature
    // services that the preparation needs are not.
    late.ProcessNotification(ListChange(FeatureIds::kPageOverrides), 0);
    EXPECT_TRUE(Supported(rig, Job(FeatureIds::kZdrvUiPageOverridesTempCol))) << "declared";
    EXPECT_FALSE(late.isExceptionCollectionReady());
    EXPECT_FALSE(Supported(rig, Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kSides}))) << "not prepared";

    // This hands over the feature services. The list change after it is what starts the
    // preparation.
    late.UpdateCurrentSettings(model);
    late.ProcessNotification(ListChange(FeatureIds::kPageOverrides), 0);
    EXPECT_TRUE(late.isExceptionCollectionReady());
    EXPECT_TRUE(Supported(rig, Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kSides})));
    EXPECT_TRUE(
        Supported(rig, Path({FeatureIds::kZdrvUiPageOverridesTempCol, FeatureIds::kZdrvPrivUiWyrColorOptionsPrnDef})));
    // The supplemental default shows that the feature step ran to the end as well, not only the
    // copying of item 0.
    EXPECT_TRUE(SupplementalWyr(rig));
}

// Capability news before the integrators are known is dropped whole.
TEST(UIExceptionsAndInsertsDataSourceTest, CapabilityNewsBeforeIntegrationIsDropped) {
    UIRuleRig rig;
    Start(rig, Printer{false, false});
    // The model's own data source is still registered here and handles this arrival itself. The
    // check at the end therefore asks the new source for its own state, not the model for the
    // collection.
    Arrive(rig, FeatureIds::kPageOverrides);
    DataModelManager& model = rig.Model();
    UIExceptionsAndInsertsDataSource early;
    early.RegisterForIntegrateSourceDataChanges(model);
    // Sent before IntegrateSourceData, which is the one difference in order that matters from the
    // test above.
    early.ProcessNotification(
        Change(SETTINGS_CAPABILITIES, FEAT_CHANGE_SUPPORTED_CHANGED, Job(FeatureIds::kPageOverrides)), 0);
    // From here on the source gets all it would otherwise need: the integrators, the feature
    // services and a list change.
    early.IntegrateSourceData(model);
    early.UpdateCurrentSettings(model);
    early.ProcessNotification(ListChange(FeatureIds::kPageOverrides), 0);
    // Staying not ready shows that the early news was not kept for later, since otherwise the list
    // change would have prepared the collection.
    EXPECT_FALSE(early.isExceptionCollectionReady()) << "page exceptions were never reported supported to it";
}

}  // namespace

}  // namespace ui_exceptions_and_inserts_data_source_test
