/*
 * Checks feature services through a RefTestServices object: typed access to features, bundling of
 * change notifications, resets to defaults with undo, and a few lookups. Values are set through
 * feature references, and the changes reach a registered DeliveryRecorder, whose delivery count
 * and change list tell one bundle from several. Order matters throughout: a recorder is registered
 * after the set-up it should not count, and changes made inside a mass set reach it when the
 * outermost one ends.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/events/SettingsNotificationManager.h"
#include "tests/kqcore/FeatureRefTestSupport.h"
#include "utilities/ground/Exceptions.h"

namespace data_model_feature_services_test {

using namespace kqcoretest;
using namespace DataModelIds;

namespace {

using AV = AttributeValue;

class DataModelFeatureServicesTest : public ::testing::Test {
protected:
    Settings& Current() { return services.GetCurrentSettingsRef(); }
    // Adds a feature under a made-up name with the syntax asked for, which covers syntaxes that
    // the tests have no ready feature for, such as a range of dimensions.
    FeatureId Created(const char16_t* name, AV::AttributeValueEnum syntax) {
        return services.GetCapabilitiesRef().GetOrCreateUnknownFeature(
            CZString(name), syntax, CpssSyntax(CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX), DM_MODE_DOCUMENT, true);
    }
    bool Contains(const std::vector<int>& changes, int change) {
        return std::find(changes.begin(), changes.end(), change) != changes.end();
    }

    // GoogleTest makes a new fixture object for each test, so settings, observers and undo steps
    // do not carry over from one to the next.
    RefTestServices services;
};

TEST_F(DataModelFeatureServicesTest, TypedGettersRefuseOtherSyntaxesWhileGetFeatureChoosesTheKind) {
    using Getter = std::function<void(const FeatureIdWithContext&)>;
    // Each lambda drops what its getter returns, so getters with different return types fit one
    // signature. The syntax is the one that the getter accepts.
    const struct {
        AV::AttributeValueEnum syntax;
        Getter getter;
    } getters[] = {
        {AV::AVTE_OPTION, [&](const FeatureIdWithContext& f) { services.GetOptionFeature(f); }},
        {AV::AVTE_INTEGER, [&](const FeatureIdWithContext& f) { services.GetIntegerFeature(f); }},
        {AV::AVTE_DIMENSION, [&](const FeatureIdWithContext& f) { services.GetDimensionFeature(f); }},
        {AV::AVTE_STRING, [&](const FeatureIdWithContext& f) { services.GetStringFeature(f); }},
        {AV::AVTE_BOOLEAN, [&](const FeatureIdWithContext& f) { services.GetBooleanFeature(f); }},
        {AV::AVTE_RANGEOFINTEGER, [&](const FeatureIdWithContext& f) { services.GetRangeFeature(f); }},
        {AV::AVTE_RANGEOFDIMENSION, [&](const FeatureIdWithContext& f) { services.GetRangeOfDimensionFeature(f); }},
        {AV::AVTE_RESOLUTION, [&](const FeatureIdWithContext& f) { services.GetResolutionFeature(f); }},
        {AV::AVTE_LISTOFATTRIBUTES, [&](const FeatureIdWithContext& f) { services.GetListOfFeatures(f); }},
        {AV::AVTE_BYTES, [&](const FeatureIdWithContext& f) { services.GetBytesFeature(f); }},
        {AV::AVTE_DATETIME, [&](const FeatureIdWithContext& f) { services.GetDateTimeFeature(f); }},
    };
    // The syntax picks the typed getter that must succeed; the kind is what the untyped GetFeature
    // has to choose by itself.
    const struct {
        FeatureIdWithContext feature;
        AV::AttributeValueEnum syntax;
        FeatureRef::FeatureRefEnum kind;
    } features[] = {
        {Path({FeatureIds::kSides}), AV::AVTE_OPTION, FeatureRef::FEATURE_REF_OPTION_FEATURE},
        {Path({FeatureIds::kCopies}), AV::AVTE_INTEGER, FeatureRef::FEATURE_REF_INTEGER_FEATURE},
        {Path({kRefImageShift}), AV::AVTE_DIMENSION, FeatureRef::FEATURE_REF_DIMENSION_FEATURE},
        {Path({FeatureIds::kSaveName}), AV::AVTE_STRING, FeatureRef::FEATURE_REF_STRING_FEATURE},
        {Path({FeatureIds::kZdrvSecureSavedJob}), AV::AVTE_BOOLEAN, FeatureRef::FEATURE_REF_BOOLEAN_FEATURE},
        {Path({FeatureIds::kPageRanges, -1}), AV::AVTE_RANGEOFINTEGER, FeatureRef::FEATURE_REF_RANGE_FEATURE},
        {FeatureIdWithContext(Created(u"zz-shift-range", AV::AVTE_RANGEOFDIMENSION)), AV::AVTE_RANGEOFDIMENSION,
         FeatureRef::FEATURE_REF_RANGE_OF_DIMENSION_FEATURE},
        {Path({kRefResolution}), AV::AVTE_RESOLUTION, FeatureRef::FEATURE_REF_RESOLUTION_FEATURE},
        {Path({FeatureIds::kMediaCol}), AV::AVTE_LISTOFATTRIBUTES, FeatureRef::FEATURE_REF_LIST_OF_FEATURES},
        {Path({FeatureIds::kJobPassword}), AV::AVTE_BYTES, FeatureRef::FEATURE_REF_BYTES_FEATURE},
        {Path({kRefHoldUntilTime}), AV::AVTE_DATETIME, FeatureRef::FEATURE_REF_DATETIME_FEATURE},
        // A list of values addressed through an item is its element's kind.
        {Path({FeatureIds::kFinishings, -2}), AV::AVTE_OPTION, FeatureRef::FEATURE_REF_OPTION_FEATURE},
    };
    // Twelve features meet eleven getters. As no two getters share a syntax, each feature is
    // accepted by one and has to be refused by the other ten.
    for (const auto& f : features) {
        for (const auto& g : getters) {
            if (g.syntax == f.syntax)
                EXPECT_NO_THROW(g.getter(f.feature)) << f.syntax;
            else
                EXPECT_THROW(g.getter(f.feature), ExceptionFeatureIsOfADifferentType) << f.syntax << " as " << g.syntax;
        }
        // Kept out of the getter table because an element's syntax does not tell a list of values:
        // finishings through item -2 counts as an option and is refused here, while finishings
        // without an item is accepted below.
        EXPECT_THROW(services.GetListOfValues(f.feature), ExceptionFeatureIsOfADifferentType) << f.syntax;
        EXPECT_EQ(services.GetFeature(f.feature)->GetFeatureRefType(), f.kind) << f.syntax;
    }
    EXPECT_EQ(services.GetFeature(Path({FeatureIds::kFinishings}))->GetFeatureRefType(),
              FeatureRef::FEATURE_REF_LIST_OF_VALUES);
    EXPECT_NO_THROW(services.GetListOfValues(Path({FeatureIds::kFinishings})));
    EXPECT_EQ(services.GetFeature(Path({1}))->GetFeatureRefType(), FeatureRef::FEATURE_REF_OPTION_FEATURE);
    // Syntaxes without a kind of their own get the option reference.
    for (const auto syntax : {AV::AVTE_PAGESIZE, AV::AVTE_UNSPECIFIED}) {
        const FeatureIdWithContext odd(Created(syntax == AV::AVTE_PAGESIZE ? u"zz-size" : u"zz-odd", syntax));
        // Makes sure that the feature really got the unusual syntax; otherwise the option
        // reference below would prove nothing.
        ASSERT_EQ(odd.GetFeatureId().GetSyntax(), syntax);
        // Declared outside the macro because the statement passed to EXPECT_NO_THROW runs in a
        // scope of its own, and the reference is needed after it.
        std::unique_ptr<FeatureRef> ref;
        EXPECT_NO_THROW(ref = services.GetFeature(odd)) << syntax;
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->GetFeatureRefType(), FeatureRef::FEATURE_REF_OPTION_FEATURE);
    }
}

TEST_F(DataModelFeatureServicesTest, NestedMassSetsDeliverAtTheOutermostEnd) {
    DeliveryRecorder recorder;
    // An observer on Path({1}) hears of changes to both copies and the save name, so one recorder
    // can show whether they come together.
    services.RegisterObserver(recorder, SETTINGS_CURRENT, Path({1}), 26002);
    services.BeginMassSet();
    services.BeginMassSet();
    services.GetIntegerFeature(Path({FeatureIds::kCopies})).SetValue(2);
    services.EndMassSet();
    // Set after the inner end but before the outer one. If the inner EndMassSet released the hold,
    // the copies change would already be out and the two could not share a bundle.
    services.GetStringFeature(Path({FeatureIds::kSaveName})).SetValue(CZString(u"x"));
    EXPECT_EQ(recorder.deliveries, 0);
    services.EndMassSet();
    EXPECT_EQ(recorder.deliveries, 1) << "one bundle";
    // One change for each of the two settings, so bundling merges the deliveries without dropping
    // a change.
    EXPECT_EQ(recorder.changes.size(), 2u);
}

// Every EndMassSet ends with the overridable NotifyObservers, after the
// hold it ends is released: a data model that overrides it sees each end,
// and what it delivers then is the bundle of the outermost end.
TEST(DataModelFeatureServicesEndMassSetTest, EachEndMassSetCallsTheOverridableNotifyObservers) {
    struct CountingServices : RefTestServices {
        void NotifyObservers() override {
            // Noted before the base call, so the number shows what had gone out by the time
            // NotifyObservers was entered. The inner end records 0, the outermost 1, which means
            // that the outermost end delivers first and calls this afterwards.
            deliveriesBefore.push_back(recorder.deliveries);
            RefTestServices::NotifyObservers();
        }
        DeliveryRecorder recorder;
        std::vector<int> deliveriesBefore;  // the recorder's deliveries at each call
    } services;
    services.RegisterObserver(services.recorder, SETTINGS_CURRENT, Path({1}), 26002);
    services.BeginMassSet();
    services.BeginMassSet();
    services.GetIntegerFeature(Path({FeatureIds::kCopies})).SetValue(2);
    // Forgets calls made up to this point, so what is recorded next comes from EndMassSet alone.
    services.deliveriesBefore.clear();
    services.EndMassSet();
    // The braces make a vector with one element of value 0, not an empty one, so this also checks
    // that there was exactly one call.
    EXPECT_EQ(services.deliveriesBefore, std::vector<int>{0});
    EXPECT_EQ(services.recorder.deliveries, 0) << "still held by the outer mass set";
    services.deliveriesBefore.clear();
    services.EndMassSet();
    EXPECT_EQ(services.deliveriesBefore, std::vector<int>{1}) << "called after the outermost end delivered";
    EXPECT_EQ(services.recorder.deliveries, 1) << "one bundle";
}

TEST_F(DataModelFeatureServicesTest, RegisteringWithoutAKindNeverDeliversParentSpecifiedOrCreated) {
    DeliveryRecorder everything, kindless;
    // The two registrations differ in the kind of change alone: this one names FEAT_CHANGE_ANY,
    // the next leaves the kind out. The path and the final 0 are the same.
    services.RegisterObserver(everything, SETTINGS_CURRENT, Path({FeatureIds::kMediaCol}), FEAT_CHANGE_ANY, 0);
    services.RegisterObserver(kindless, SETTINGS_CURRENT, Path({FeatureIds::kMediaCol}), 0);
    services.GetFeatures().GetOptionFeature(Path({FeatureIds::kMediaCol, FeatureIds::kMediaType}));
    // Specifying a member of media-col also concerns its parent, and that yields the change this
    // test is about.
    Current().SetIsSpecified(Path({FeatureIds::kMediaCol, FeatureIds::kMediaType}), true);
    services.NotifyObservers();
    // Shows first that the change did happen, so its absence from the other recorder is due to the
    // registration. The last check rules out that the other recorder simply heard nothing.
    ASSERT_TRUE(Contains(everything.changes, FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
    EXPECT_FALSE(Contains(kindless.changes, FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
    EXPECT_FALSE(kindless.changes.empty());
}

TEST_F(DataModelFeatureServicesTest, SetToDefaultValuesResetsTheSetInOneTransactionAndOneBundle) {
    // Gives copies a standard value of 2 while the current value becomes 7, so a reset can be told
    // from a value left alone. The save name gets no standard value here and ends up unspecified.
    services.Standard().SetIntegerValue(Path({FeatureIds::kCopies}), 2);
    services.GetIntegerFeature(Path({FeatureIds::kCopies})).SetValue(7);
    services.GetStringFeature(Path({FeatureIds::kSaveName})).SetValue(CZString(u"mine"));
    // Registered after the values are set, so the single delivery expected below belongs to the
    // reset.
    DeliveryRecorder recorder;
    services.RegisterObserver(recorder, SETTINGS_CURRENT, Path({1}), 26002);

    SetOfSettingIds set;
    set.InsertSetting(Path({FeatureIds::kCopies}));
    set.InsertSetting(Path({FeatureIds::kSaveName}));
    // Path({1}) goes in beside the two single settings, and the three together still have to make
    // one bundle and one undo step.
    set.InsertSetting(Path({1}));
    services.SetToDefaultValues(set, FPE_ALL_FEATURES, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    int copies = 0;
    EXPECT_TRUE(services.GetIntegerFeature(Path({FeatureIds::kCopies})).GetValue(copies));
    EXPECT_EQ(copies, 2);
    EXPECT_FALSE(Current().IsSpecified(Path({FeatureIds::kSaveName})));
    EXPECT_EQ(recorder.deliveries, 1);

    services.UndoLastTransaction();
    EXPECT_TRUE(services.GetIntegerFeature(Path({FeatureIds::kCopies})).GetValue(copies));
    EXPECT_EQ(copies, 7) << "one undo takes the whole reset back";
    EXPECT_TRUE(Current().IsSpecified(Path({FeatureIds::kSaveName})));
}

TEST_F(DataModelFeatureServicesTest, AResetThatThrowsLeavesNoOpenLevelAndNoHeldNotifications) {
    services.GetIntegerFeature(Path({FeatureIds::kCopies})).SetValue(7);
    // Watches copies, so it throws while the reset is changing that value, and the exception
    // leaves through SetToDefaultValues.
    ThrowingObserver failing;
    services.RegisterObserver(failing, SETTINGS_CURRENT, Path({FeatureIds::kCopies}), 0);
    SetOfSettingIds set;
    set.InsertSetting(Path({FeatureIds::kCopies}));
    EXPECT_THROW(services.SetToDefaultValues(set, FPE_ALL_FEATURES, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE),
                 std::runtime_error);
    // The observer stays registered, so it is disarmed to keep it from throwing during the steps
    // that follow.
    failing.armed = false;

    DeliveryRecorder recorder;
    services.RegisterObserver(recorder, SETTINGS_CURRENT, Path({FeatureIds::kSaveName}), 26002);
    // Probes what the failed reset left behind. With a hold still in place the recorder would
    // count 0, and with a transaction level still open this change would not be an undo step of
    // its own.
    services.GetStringFeature(Path({FeatureIds::kSaveName})).SetValue(CZString(u"later"));
    EXPECT_EQ(recorder.deliveries, 1) << "notifications are not held";
    services.UndoLastTransaction();
    EXPECT_FALSE(Current().IsSpecified(Path({FeatureIds::kSaveName}))) << "the later change is its own step";
    int copies = 0;
    EXPECT_TRUE(services.GetIntegerFeature(Path({FeatureIds::kCopies})).GetValue(copies));
    // The 7 set before the reset is still there, so the failed reset left no changed value behind,
    // and the undo above took back the save name alone.
    EXPECT_EQ(copies, 7);
}

TEST_F(DataModelFeatureServicesTest, ScopeObjectsDefaultsFeatureAndDebugNames) {
    // For the default settings there is no scope object and the pointer is empty, so a caller has
    // to allow for null.
    EXPECT_FALSE(services.GetDeferSettingsNotificationsAutoPtr(SETTINGS_DEFAULT));
    EXPECT_FALSE(services.GetDisableSettingsNotificationsAutoPtr(SETTINGS_DEFAULT));
    {
        // Deferring lasts as long as this object, so the result must be kept in a variable:
        // dropped at once, it would end the deferral in the same statement.
        const auto defer = services.GetDeferSettingsNotificationsAutoPtr(SETTINGS_CURRENT);
        ASSERT_TRUE(defer);
        EXPECT_TRUE(Current().IsDeferring());
    }
    EXPECT_FALSE(Current().IsDeferring());

    const FeatureIdWithContext plain = Path({FeatureIds::kCopies});
    const std::unique_ptr<FeatureIdWithContext> copy = services.GetAppropriateFeatureForDefaults(plain);
    EXPECT_EQ(*copy, plain);
    // A path without a list item comes back unchanged, even when it is nested.
    EXPECT_EQ(*services.GetAppropriateFeatureForDefaults(Path({FeatureIds::kMediaCol, FeatureIds::kMediaType})),
              Path({FeatureIds::kMediaCol, FeatureIds::kMediaType}));
    // The list and its item are replaced together by the single feature 499, and the member after
    // them is kept: page-overrides, item -2, copies becomes 499, copies.
    EXPECT_EQ(*services.GetAppropriateFeatureForDefaults(Path({FeatureIds::kPageOverrides, -2, FeatureIds::kCopies})),
              Path({499, FeatureIds::kCopies}))
        << "a list item gives way to the list's context feature";
    EXPECT_EQ(*services.GetFeatures().GetAppropriateFeatureForDefaults(
                  Path({FeatureIds::kPageOverrides, -2, FeatureIds::kCopies})),
              Path({499, FeatureIds::kCopies}));

    // The number after 226 has no name, and the lookup answers with a fixed text instead of
    // failing.
    EXPECT_EQ(FeatureServices::GetDebugDisplayStringForParticipatingFeatures(227), CZString(u"UNKNOWN!"));
    EXPECT_EQ(FeatureServices::GetDebugDisplayStringForParticipatingFeatures(226),
              CZString(u"FPE_DRIVER_VERSION_FEATURES"));
    EXPECT_EQ(FeatureServices::GetDebugDisplayStringForContextFilter(402), CZString(u"IOECONTEXT_EXCLUSIVE"));
}

}  // namespace

}  // namespace data_model_feature_services_test
