#include <gtest/gtest.h>

#include <climits>
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "tests/kqcore/HostFixture.h"
#include "tests/kqcore/PathBuilder.h"
#include "utilities/observermanager/NotificationBundle.h"

namespace constraint_engine_mk_ii_host_test {

using namespace DataModelIds;
using kqcoretest::HostFixture;
using kqcoretest::Path;

namespace {

constexpr tagFeatureEnum kJobType = tagFeatureEnum(HostFixture::kJobType);
constexpr tagFeatureEnum kSaved = tagFeatureEnum(HostFixture::kSaved);
constexpr tagFeatureEnum kCopies = tagFeatureEnum(43);
constexpr tagFeatureEnum kImageShift = tagFeatureEnum(75);

}  // namespace

// A user change runs through the host's priorities in the delivery order of
// the data model; the correction returns through 26005 in the same delivery.
TEST(ConstraintEngineMkIIHostTest, UserChangeRunsTheRowsPriorityByPriority) {
    HostFixture f;
    f.Row(Condition(kJobType, EQUAL_TO, tagValueEnum(7891)), Condition(kSaved, EQUAL_TO, tagValueEnum(8072)));
    f.Row(Condition(kSaved, EQUAL_TO, tagValueEnum(8072)), Condition(kJobType, NOT_EQUAL_TO, tagValueEnum(7892)),
          ConstraintMkIIOptions(OBSERVER_PRIORITY_FEATURE_SYNC));
    f.Initialize();
    EXPECT_EQ(1u, f.host->GetNumberOfRegistrations(0));
    f.host->priorities.clear();

    f.UserSets(kJobType, 7891);

    EXPECT_EQ(8072, f.OptionOf(kSaved));
    EXPECT_EQ(7891, f.OptionOf(kJobType));
    const std::vector<unsigned> expected = {0,     26005, 26007, 26009, 26012, 26005,
                                            26007, 26012, 26020};
    EXPECT_EQ(expected, f.host->priorities);
    EXPECT_EQ(1u, f.host->GetNumberOfRegistrations(0));
    EXPECT_EQ(0u, f.host->GetNumberOfRegistrations(26009));
    EXPECT_TRUE(f.host->IsUserPhase()) << "ready for the next user change";

    // The next change takes the same road.
    f.host->priorities.clear();
    f.UserSets(kJobType, 7890);
    ASSERT_FALSE(f.host->priorities.empty());
    EXPECT_EQ(0u, f.host->priorities.front());
    EXPECT_EQ(26020u, f.host->priorities.back());
    EXPECT_EQ(1u, f.host->GetNumberOfRegistrations(0));

    // A constraint priority that comes back keeps its one registration, so
    // the host's registrations do not grow with the user changes.
    for (int value : {7891, 7890, 7891}) f.UserSets(kJobType, value);
    EXPECT_EQ(1u, f.host->GetNumberOfRegistrations(26012));
    EXPECT_EQ(1u, f.host->GetNumberOfRegistrations(26007));
}

// Rows at each of the four constraint priorities run in their order after
// the feature-sync priorities and 26009; the corrections they make return
// through 26005 and the constraint priorities in the same delivery.
TEST(ConstraintEngineMkIIHostTest, UserChangePassesTheFourConstraintPriorities) {
    HostFixture f;
    f.Row(Condition(kJobType, EQUAL_TO, tagValueEnum(7891)), Condition(kSaved, NOT_EQUAL_TO, tagValueEnum(8070)),
          ConstraintMkIIOptions(OBSERVER_PRIORITY_CONSTRAINTS_PRIVILEGED));
    f.Row(Condition(kJobType, EQUAL_TO, tagValueEnum(7891)), Condition(kSaved, NOT_EQUAL_TO, tagValueEnum(8071)));
    f.Row(Condition(kJobType, EQUAL_TO, tagValueEnum(7891)), Condition(kSaved, EQUAL_TO, tagValueEnum(8072)),
          ConstraintMkIIOptions(OBSERVER_PRIORITY_CONSTRAINTS_LOW));
    f.Row(Condition(kJobType, EQUAL_TO, tagValueEnum(7891)), Condition(kSaved, NOT_EQUAL_TO, tagValueEnum(8071)),
          ConstraintMkIIOptions(OBSERVER_PRIORITY_CONSTRAINTS_DELAY_COLLECTIONS_ON_IMPORT));
    f.Row(Condition(kSaved, EQUAL_TO, tagValueEnum(8072)), Condition(kJobType, NOT_EQUAL_TO, tagValueEnum(7892)),
          ConstraintMkIIOptions(OBSERVER_PRIORITY_FEATURE_SYNC));
    f.Initialize();
    f.host->priorities.clear();

    f.UserSets(kJobType, 7891);

    EXPECT_EQ(8072, f.OptionOf(kSaved));
    EXPECT_EQ(7891, f.OptionOf(kJobType));
    const std::vector<unsigned> expected = {0,     26005, 26007, 26009, 26011, 26012, 26013, 26014,
                                            26005, 26007, 26011, 26012, 26013, 26014, 26020};
    EXPECT_EQ(expected, f.host->priorities);
    EXPECT_EQ(1u, f.host->GetNumberOfRegistrations(0));
    EXPECT_TRUE(f.host->IsUserPhase());
}

// A bundle at 26020 holding several notifier changes begins one user change
// and makes one priority-0 registration.
TEST(ConstraintEngineMkIIHostTest, NextUserChangeActsOncePerBundle) {
    HostFixture f;
    f.Initialize();
    NotificationBundle bundle;
    const SharedPtr<SettingIdWithContext> notifier(new FeatureIdWithContext(FeatureId(tagFeatureEnum(2221))));
    bundle.AddNotification(FeatureChangeNotification(SETTINGS_CURRENT, notifier, FEAT_CHANGE_STATE_CHANGED));
    bundle.AddNotification(FeatureChangeNotification(SETTINGS_CURRENT, notifier, FEAT_CHANGE_VALUE_CHANGED));
    bundle.AddNotification(FeatureChangeNotification(SETTINGS_CAPABILITIES, notifier, FEAT_CHANGE_STATE_CHANGED));
    ASSERT_EQ(3u, bundle.GetNumberOfNotifications());
    f.services.registrations.clear();

    f.host->ProcessNotification(bundle, 26020);

    EXPECT_EQ(std::vector<unsigned>{0}, f.services.registrations);
}

TEST(ConstraintEngineMkIIHostTest, AnswersFromTheDataModel) {
    HostFixture f;
    f.Initialize();
    CapabilitiesManager& capabilities = f.services.GetCapabilitiesRef();
    capabilities.AddSupportedFeatures(FeatureIdWithContext(), kqcoretest::Features({kCopies, kImageShift}), true);

    std::vector<RangeOfInteger> ranges;
    f.host->GetIntegerRanges(Path({kCopies}), ranges);
    ASSERT_EQ(1u, ranges.size()) << "no range capability";
    EXPECT_TRUE(ranges[0].IsInRange(INT_MIN) && ranges[0].IsInRange(INT_MAX));
    capabilities.SetIntRange(Path({kCopies}), 1, 999);
    ranges.clear();
    f.host->GetIntegerRanges(Path({kCopies}), ranges);
    ASSERT_EQ(1u, ranges.size());
    EXPECT_TRUE(ranges[0].IsInRange(1) && ranges[0].IsInRange(999) && !ranges[0].IsInRange(1000));

    Dimension lower, upper;
    capabilities.SetDimensionRange(Path({kImageShift}), Dimension(0.0, Dimension::MILLIMETERS),
                                   Dimension(0.0, Dimension::MILLIMETERS));
    f.host->GetDimensionRange(Path({kImageShift}), lower, upper);
    EXPECT_DOUBLE_EQ(-1000.0, lower.GetDoubleValue(Dimension::MILLIMETERS));
    EXPECT_DOUBLE_EQ(1000.0, upper.GetDoubleValue(Dimension::MILLIMETERS));

    EXPECT_TRUE(f.host->IsFeatureSupported(Path({kJobType})));
    EXPECT_FALSE(f.host->IsFeatureSupported(Path({tagFeatureEnum(46)})));
    EXPECT_TRUE(f.host->IsFeatureApplicable(Path({kJobType})));
    EXPECT_EQ(3u, f.host->GetSupportedValues(Path({kJobType})).GetSize());

    // The current value carries the store's specified state.
    AttributeValueSharedPtr current = f.host->GetCurrentValue(Path({kJobType}));
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->IsSpecified());
    f.host->SetIsSpecified(Path({kJobType}), false, 0, true);
    current = f.host->GetCurrentValue(Path({kJobType}));
    ASSERT_TRUE(current);
    EXPECT_FALSE(current->IsSpecified());
}

// Lists of options: the single value 5001 with replace only marks the list
// unspecified; other values replace or extend it and specify it.
TEST(ConstraintEngineMkIIHostTest, SetListOfOptionValues) {
    HostFixture f;
    f.Initialize();
    const FeatureIdWithContext finishings = Path({144});
    Settings& settings = f.services.GetCurrentSettingsRef();
    auto list = [&] {
        std::vector<ValueId> values;
        settings.GetListOfValuesAsVector(finishings, values);
        return values.size();
    };
    f.host->SetListOfOptionValues(finishings, HostFixture::Values({6250, 6251}), true, 3);
    EXPECT_TRUE(settings.IsSpecified(finishings));
    EXPECT_EQ(2u, list());
    f.host->SetListOfOptionValues(finishings, HostFixture::Values({6252}), false, 3);
    EXPECT_EQ(3u, list());
    f.host->SetListOfOptionValues(finishings, HostFixture::Values({5001}), true, 3);
    EXPECT_FALSE(settings.IsSpecified(finishings));
    EXPECT_EQ(3u, list()) << "the values stay, only unspecified";
}

TEST(ConstraintEngineMkIIHostTest, ChangesReachTheSettingsAndCapabilities) {
    HostFixture f;
    f.Initialize();
    f.host->SetValue(Path({kSaved}), OptionValue(ValueId(tagValueEnum(8071))), 7);
    EXPECT_EQ(8071, f.OptionOf(kSaved));
    // The unspecified option of an option feature is stored as a value.
    f.host->SetValue(Path({kSaved}), OptionValue(ValueId(tagValueEnum(5001))), 7);
    EXPECT_EQ(5001, f.OptionOf(kSaved));

    f.host->RemoveValuesFromCapabilities(Path({kJobType}), HostFixture::Values({7892}));
    EXPECT_EQ(2u, f.host->GetSupportedValues(Path({kJobType})).GetSize());

    f.host->UnspecifyAndRemoveFeature(Path({kSaved}));
    EXPECT_FALSE(f.host->IsFeatureSupported(Path({kSaved})));
    EXPECT_FALSE(f.host->IsValueSpecified(Path({kSaved})));
}

// A feature that becomes supported after the engine made its records (a
// collection the user interface completes later) is reported under its own
// path; its record takes the new support, and its preference acts.
TEST(ConstraintEngineMkIIHostTest, AFeatureSupportedAfterInitialisationTakesPartInItsRows) {
    HostFixture f;
    CapabilitiesManager& capabilities = f.services.GetCapabilitiesRef();
    capabilities.MakeFeatureUnsupported(Path({kSaved}));
    f.services.NotifyObservers();
    f.Row(Condition(kJobType, EQUAL_TO, tagValueEnum(7891)), Condition(kSaved, EQUAL_TO, tagValueEnum(8072)),
          ConstraintMkIIOptions(ConstraintMkIIOptions::CT_INTERATTRIBUTE_PREFERENCE));
    f.Initialize({kJobType});
    ASSERT_FALSE(f.host->GetFeatureInfo(Path({kSaved}), true)->IsSupported());

    capabilities.AddSupportedFeatures(FeatureIdWithContext(), kqcoretest::Features({kSaved}), true);
    capabilities.SetSupportedValues(Path({kSaved}), HostFixture::Values({8070, 8071, 8072}), false);
    f.services.NotifyObservers();
    EXPECT_TRUE(f.host->GetFeatureInfo(Path({kSaved}), true)->IsSupported());

    f.UserSets(kJobType, 7891);
    EXPECT_EQ(8072, f.OptionOf(kSaved));
}

// A device-sent restriction whose target is unsupported when its constraint
// is made ranks the target as fixed. Once the target is supported and its
// record refreshed, the target is ranked by its own order again: the user's
// trigger stays and the target is corrected, not the other way round.
TEST(ConstraintEngineMkIIHostTest, ARefreshedTargetLosesTheFixedRankOfItsUnsupportedDays) {
    HostFixture f;
    CapabilitiesManager& capabilities = f.services.GetCapabilitiesRef();
    capabilities.MakeFeatureUnsupported(Path({kSaved}));
    f.services.NotifyObservers();
    f.Row(Condition(kJobType, EQUAL_TO, tagValueEnum(7891)), Condition(kSaved, NOT_EQUAL_TO, tagValueEnum(8070)),
          ConstraintMkIIOptions(ConstraintMkIIOptions::CRE_PREVENT_CAPABILITY_REMOVAL) |
              ConstraintMkIIOptions(ConstraintMkIIOptions::CBR_TRUE));
    f.Initialize({kJobType});
    const FeatureInfoSharedPtr target = f.host->GetFeatureInfo(Path({kSaved}), true);
    ASSERT_TRUE(target->GetPriority().IsImmutable());

    capabilities.AddSupportedFeatures(FeatureIdWithContext(), kqcoretest::Features({kSaved}), true);
    capabilities.SetSupportedValues(Path({kSaved}), HostFixture::Values({8070, 8071, 8072}), false);
    f.services.NotifyObservers();
    ASSERT_TRUE(target->IsSupported());
    EXPECT_FALSE(target->GetPriority().IsImmutable());

    f.UserSets(kJobType, 7891);
    EXPECT_EQ(7891, f.OptionOf(kJobType));
    EXPECT_NE(8070, f.OptionOf(kSaved));
}

// Destroying the engine first (the manager's order) leaves a host that is
// no longer registered and holds no records; destroying the host then
// withdraws nothing twice. Under ASan a delivery reaching freed objects
// fails the test.
TEST(ConstraintEngineMkIIHostTest, TeardownLeavesNothingToDeliverTo) {
    HostFixture f;
    f.Row(Condition(kJobType, EQUAL_TO, tagValueEnum(7891)), Condition(kSaved, EQUAL_TO, tagValueEnum(8072)));
    f.Initialize();
    f.UserSets(kJobType, 7891);
    ASSERT_FALSE(f.host->GetFeatureInfoMap().empty());

    // A change staged before the engine goes, delivered after.
    f.services.BeginMassSet();
    f.services.GetCurrentSettingsRef().SetOptionValue(Path({kJobType}), ValueId(tagValueEnum(7892)));
    f.engine.reset();
    EXPECT_TRUE(f.host->GetFeatureInfoMap().empty());
    EXPECT_EQ(0u, f.host->GetNumberOfRegistrations(0) + f.host->GetNumberOfRegistrations(26005) +
                      f.host->GetNumberOfRegistrations(26020));
    // What was staged for the host before may still be handed over; it is
    // ignored.
    f.services.EndMassSet();
    EXPECT_TRUE(f.host->GetFeatureInfoMap().empty());
    EXPECT_EQ(8072, f.OptionOf(kSaved)) << "no engine corrects any more";

    // Host gone, then the next changes.
    f.host.reset();
    f.UserSets(kJobType, 7890);
    f.UserSets(kJobType, 7891);
    EXPECT_EQ(7891, f.OptionOf(kJobType));
}

}  // namespace constraint_engine_mk_ii_host_test
