#include <gtest/gtest.h>

#include "constraintengine/rules/features/BooleanFeatureInfo.h"
#include "constraintengine/rules/features/BytesFeatureInfo.h"
#include "constraintengine/rules/features/DateTimeFeatureInfo.h"
#include "constraintengine/rules/features/DimensionFeatureInfo.h"
#include "constraintengine/rules/features/IntegerFeatureInfo.h"
#include "constraintengine/rules/features/StringFeatureInfo.h"
#include "datamodel/attributes/BytesValue.h"
#include "datamodel/attributes/DateTimeValue.h"
#include "datamodel/attributes/StringValue.h"
#include "tests/kqcore/ValueFixture.h"

namespace value_feature_info_test {

using namespace DataModelIds;
using kqcoretest::Priority;
using kqcoretest::TestEngineHost;
using kqcoretest::ValueFixture;

namespace {

typedef ConstraintMkIIOptions O;
constexpr int kStringFeature = 39;
constexpr int kBooleanFeature = 38;
constexpr int kBytesFeature = 638;

AttributeValueSharedPtr Text(const char16_t* text) { return std::make_shared<StringValue>(CZString(text)); }
AttributeValueSharedPtr Bytes(std::initializer_list<unsigned char> bytes) {
    ByteBuffer buffer;
    buffer.assign(bytes.begin(), bytes.end());
    return std::make_shared<BytesValue>(buffer);
}
AttributeValueSharedPtr Bool(bool b) { return std::make_shared<BooleanValue>(b); }
AttributeValueSharedPtr Unspecified() { return TestEngineHost::Option(5001); }

bool IsUnspecifiedOption(const AttributeValueSharedPtr& v) {
    return v && v->GetAttributeValueType() == AttributeValue::AVTE_OPTION;
}
std::u16string TextOf(const AttributeValueSharedPtr& v) { return StringFeatureInfo::StringOf(v.get()).c_str(); }

}  // namespace

TEST(ValueFeatureInfoTest, CreateMakesTheKindOfEachSyntax) {
    struct Case {
        int feature;
        int kind;
    } cases[] = {{kBooleanFeature, FeatureInfo::FIK_BOOLEAN},
                 {kStringFeature, FeatureInfo::FIK_STRING},
                 {kBytesFeature, FeatureInfo::FIK_BYTES},
                 {43, FeatureInfo::FIK_INTEGER},
                 {60, FeatureInfo::FIK_INTEGER},
                 {75, FeatureInfo::FIK_DIMENSION},
                 {827, FeatureInfo::FIK_DATETIME},
                 {36, FeatureInfo::FIK_OPTION},
                 {94, -1}};
    for (const Case& c : cases) {
        kqcoretest::TestEngine t;
        FeatureInfoSharedPtr record = t.host->GetFeatureInfo(kqcoretest::Path({kqcoretest::Feat(c.feature)}), true);
        EXPECT_EQ(record ? record->GetKind() : -1, c.kind) << c.feature;
    }
}

TEST(ValueFeatureInfoTest, StringComparisonsAndUnspecifiedValues) {
    ValueFixture<StringFeatureInfo> f(kStringFeature, Text(u"ABC"));
    ConditionOptions none;
    EXPECT_EQ(f.record->EvaluateComparison(EQUAL_TO, Text(u"ABC"), none), FeatureInfo::CO_TRUE);
    EXPECT_EQ(f.record->EvaluateComparison(EQUAL_TO, Text(u"abc"), none), FeatureInfo::CO_FALSE) << "case-sensitive";
    EXPECT_EQ(f.record->EvaluateComparison(NOT_EQUAL_TO, Text(u"abc"), none), FeatureInfo::CO_TRUE);
    EXPECT_EQ(f.record->EvaluateComparison(LESS_THAN, Text(u"zzz"), none), FeatureInfo::CO_TRUE);
    EXPECT_TRUE(f.record->IsValueSupported(Text(u"x")));
    EXPECT_TRUE(f.record->IsValueSupported(Unspecified()));
    EXPECT_FALSE(f.record->IsValueSupported(TestEngineHost::Option(12)));
    EXPECT_FALSE(f.record->IsValueSupported(Bool(true))) << "another syntax";
}

TEST(ValueFeatureInfoTest, RequiredBytesRefuseTheUnspecifiedValue) {
    ValueFixture<BytesFeatureInfo> f(kBytesFeature, Bytes({1, 2}));
    f.host.At(f.key).required = true;
    EXPECT_FALSE(f.record->IsValueSupported(Unspecified()));
    EXPECT_FALSE(f.record->IsValueSupported(nullptr));
    EXPECT_TRUE(f.record->IsValueSupported(Bytes({})));
    EXPECT_EQ(f.record->EvaluateCandidate(Unspecified(), Bytes({1}), NOT_EQUAL_TO, 0), 0);
    EXPECT_EQ(f.record->EvaluateComparison(EQUAL_TO, Bytes({1, 2}), ConditionOptions()), FeatureInfo::CO_TRUE);
    EXPECT_EQ(f.record->EvaluateComparison(EQUAL_TO, Bytes({1, 2, 0}), ConditionOptions()), FeatureInfo::CO_FALSE);
    EXPECT_EQ(f.record->EvaluateComparison(LESS_THAN, Bytes({9}), ConditionOptions()), FeatureInfo::CO_TRUE);
}

TEST(ValueFeatureInfoTest, FalseWantedStateSetsDirectlyOrSearches) {
    ValueFixture<StringFeatureInfo> f(kStringFeature, Text(u"A"));
    const ConstraintMkII* k = f.Make(O(O::CT_INTERATTRIBUTE_SYNCHRONIZATION));
    // NOT_EQUAL_TO t wanted false: t itself.
    EXPECT_TRUE(f.Rectify(CONDITION_FALSE, NOT_EQUAL_TO, Text(u"T"), k));
    EXPECT_EQ(TextOf(f.Stored()), u"T");
    // EQUAL_TO T wanted false: nothing but the unspecified value fits.
    EXPECT_TRUE(f.Rectify(CONDITION_FALSE, EQUAL_TO, Text(u"T"), k));
    EXPECT_TRUE(IsUnspecifiedOption(f.Stored()));
    // A required feature with nothing to offer: a probe fails, neutral.
    f.host.At(f.key).required = true;
    f.record->ResetCapabilityState();
    f.host.At(f.key).value = Text(u"T");
    f.record->InvalidateValue();
    f.record->ForgetRememberedValue();
    FeaturePriority blocked;
    EXPECT_FALSE(f.Rectify(CONDITION_FALSE, EQUAL_TO, Text(u"T"), k, false, ConditionOptions(), &blocked));
    EXPECT_FALSE(blocked.IsInitialized());
    EXPECT_EQ(TextOf(f.Stored()), u"T");
    // The preferred alternate value is tried first.
    EXPECT_TRUE(f.Rectify(CONDITION_FALSE, EQUAL_TO, Text(u"T"), k, false, ConditionOptions(CZString(u"ALT"))));
    EXPECT_EQ(TextOf(f.Stored()), u"ALT");
}

TEST(ValueFeatureInfoTest, RestrictionsAnnounceOnceAndForbidUnspecified) {
    ValueFixture<StringFeatureInfo> f(kStringFeature, Text(u"A"));
    const ConstraintMkII* k = f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION) | O(O::DBE_DISABLE_VALUES_ONLY));
    ConditionOptions strict(ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED);
    EXPECT_TRUE(f.Rectify(CONDITION_TRUE, EQUAL_TO, Text(u"V"), k, false, strict));
    EXPECT_EQ(TextOf(f.Stored()), u"V");
    EXPECT_TRUE(f.record->IsDisabledByConstraint()) << "the whole control";
    EXPECT_TRUE(f.record->IsUnspecifiedDisallowed());
    EXPECT_EQ(f.Notifications(FEAT_CHANGE_OPTIONS_STATE_CHANGED), 1);
    // The same restriction again keeps the first entry and says nothing.
    EXPECT_TRUE(f.Rectify(CONDITION_TRUE, EQUAL_TO, Text(u"V"), k, false, strict));
    EXPECT_EQ(f.Notifications(FEAT_CHANGE_OPTIONS_STATE_CHANGED), 1);
    // Another value now conflicts with the entry: a probe is refused.
    FeaturePriority blocked;
    EXPECT_FALSE(f.Rectify(CONDITION_TRUE, EQUAL_TO, Text(u"W"), k, false, strict, &blocked));
    EXPECT_TRUE(blocked == Priority(20));
    ASSERT_EQ(f.record->GetRestrictions().size(), 1u);
    EXPECT_EQ(TextOf(f.record->GetRestrictions().begin()->second.second), u"V");
    // A candidate breaking it rates 2; the unspecified value 2 too.
    EXPECT_EQ(f.record->EvaluateCandidate(Text(u"X"), Text(u"Y"), NOT_EQUAL_TO, 0), 2);
    EXPECT_EQ(f.record->EvaluateCandidate(Unspecified(), Text(u"Y"), NOT_EQUAL_TO, 0), 2);
    EXPECT_TRUE(f.record->GetConflictPriority(*Text(u"X")) == Priority(20));
    // Withdrawing it with the flag set waits while the trigger holds.
    const ConstraintMkII* held = f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION), 10, CONDITION_TRUE);
    f.Register(CONDITION_TRUE, NOT_EQUAL_TO, Text(u"Z"), held);
    f.record->ClearConstraintStates(held, true);
    EXPECT_EQ(f.record->GetRestrictions().size(), 2u);
    f.record->ClearConstraintStates(k, true);
    EXPECT_EQ(f.record->GetRestrictions().size(), 1u);
    EXPECT_FALSE(f.record->IsUnspecifiedDisallowed());
    EXPECT_TRUE(f.record->RefreshCapabilities());
    EXPECT_TRUE(f.record->GetRestrictions().empty());
}

// A restriction that disables a text's control: only "disable and clear"
// empties the text, and only while it applies.
TEST(ValueFeatureInfoTest, DisableAndClearLeavesATextHoldingNothing) {
    struct Case {
        const char* name;
        O::DisableBehaviorEnum behavior;
        ConditionStateEnum wanted;
        AttributeValueSharedPtr stored;
        bool cleared;
    } cases[] = {
        {"cleared", O::DBE_DISABLE_CONTROLS_AND_CLEAR, CONDITION_TRUE, Text(u"1234"), true},
        {"cleared through the job level", O::DBE_DISABLE_CONTROLS_AND_CLEAR, CONDITION_TRUE_BY_JOB_LEVEL_VALUE,
         Text(u"1234"), true},
        {"an unspecified text is cleared too", O::DBE_DISABLE_CONTROLS_AND_CLEAR, CONDITION_TRUE,
         [] {
             AttributeValueSharedPtr v = Text(u"1234");
             v->SetIsSpecified(false);
             return v;
         }(),
         true},
        {"withdrawn: kept", O::DBE_DISABLE_CONTROLS_AND_CLEAR, CONDITION_FALSE, Text(u"1234"), false},
        {"disabled only: kept", O::DBE_DISABLE_CONTROLS, CONDITION_TRUE, Text(u"1234"), false},
        {"hidden: kept", O::DBE_DISABLE_CONTROLS_AND_HIDE, CONDITION_TRUE, Text(u"1234"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueFixture<StringFeatureInfo> f(kStringFeature, c.stored);
        const ConstraintMkII* k = f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION) | O(c.behavior));
        f.record->ApplyDisableOutcome(c.wanted, k, ValSet(), SET_INCLUDE);
        ASSERT_TRUE(f.Stored());
        EXPECT_EQ(TextOf(f.Stored()), c.cleared ? u"" : u"1234");
        EXPECT_EQ(f.Stored()->IsSpecified(), !c.cleared && c.stored->IsSpecified());
        EXPECT_EQ(f.record->GetCurrentString().c_str(), TextOf(f.Stored())) << "the record reads the stored text";
    }
    // A preference disables nothing and clears nothing.
    ValueFixture<StringFeatureInfo> f(kStringFeature, Text(u"1234"));
    f.record->ApplyDisableOutcome(
        CONDITION_TRUE, f.Make(O(O::CT_INTERATTRIBUTE_PREFERENCE) | O(O::DBE_DISABLE_CONTROLS_AND_CLEAR)), ValSet(),
        SET_INCLUDE);
    EXPECT_EQ(TextOf(f.Stored()), u"1234");
}

TEST(ValueFeatureInfoTest, ConflictingCandidatesKeepTheEarlierOfEqualPriority) {
    ValueFixture<StringFeatureInfo> f(kStringFeature, Text(u"A"));
    f.host.At(f.key).required = true;
    f.host.At(f.key).defaultValue = Text(u"D");
    // Two restrictions of equal trigger priority: one forbids the alternate, the other the default.
    const ConstraintMkII* r1 = f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION), 20);
    const ConstraintMkII* r2 = f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION), 20);
    const ConstraintMkII* k = f.Make(O(O::CT_INTERATTRIBUTE_SYNCHRONIZATION));
    f.Register(CONDITION_TRUE, NOT_EQUAL_TO, Text(u"ALT"), r1);
    f.Register(CONDITION_TRUE, NOT_EQUAL_TO, Text(u"D"), r2);
    FeaturePriority blocked;
    ConditionOptions alternate(CZString(u"ALT"));
    EXPECT_FALSE(f.Rectify(CONDITION_TRUE, NOT_EQUAL_TO, Text(u"A"), k, false, alternate, &blocked));
    EXPECT_TRUE(blocked == Priority(20));
    EXPECT_TRUE(f.Rectify(CONDITION_TRUE, NOT_EQUAL_TO, Text(u"A"), k, true, alternate));
    EXPECT_EQ(TextOf(f.Stored()), u"ALT");
}

TEST(ValueFeatureInfoTest, ReleaseRollsBackUnlessACaseBlindPreferenceHoldsIt) {
    for (bool preferred : {false, true}) {
        SCOPED_TRACE(preferred);
        ValueFixture<StringFeatureInfo> f(kStringFeature, Text(u"OLD"));
        f.EndPhases();
        const ConstraintMkII* k = f.Make(O(O::CT_INTERATTRIBUTE_SYNCHRONIZATION) | O(O::RB_ALLOW_ROLLBACK));
        EXPECT_TRUE(f.Rectify(CONDITION_TRUE, EQUAL_TO, Text(u"ABC"), k, false,
                              ConditionOptions(ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED)));
        EXPECT_EQ(TextOf(f.Stored()), u"ABC");
        if (preferred) {
            const ConstraintMkII* p = f.Make(O(O::CT_INTERATTRIBUTE_PREFERENCE));
            f.Register(CONDITION_TRUE, EQUAL_TO, Text(u"abc"), p);
            EXPECT_EQ(f.record->GetPreferences().size(), 1u);
        }
        EXPECT_TRUE(f.Rectify(CONDITION_RELEASE, EQUAL_TO, Text(u"ABC"), k));
        EXPECT_EQ(TextOf(f.Stored()), preferred ? u"ABC" : u"OLD");
    }
}

TEST(ValueFeatureInfoTest, ReleaseKeepsBytesOnlyForAnExactPreference) {
    const struct {
        AttributeValueSharedPtr preference;
        bool kept;
    } cases[] = {{Bytes({'A', 'B'}), true}, {Bytes({'a', 'b'}), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        ValueFixture<BytesFeatureInfo> f(kBytesFeature, Bytes({'O'}));
        f.EndPhases();
        const ConstraintMkII* k = f.Make(O(O::CT_INTERATTRIBUTE_SYNCHRONIZATION) | O(O::RB_ALLOW_ROLLBACK));
        EXPECT_TRUE(f.Rectify(CONDITION_TRUE, EQUAL_TO, Bytes({'A', 'B'}), k, false,
                              ConditionOptions(ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED)));
        f.Register(CONDITION_TRUE, EQUAL_TO, c.preference, f.Make(O(O::CT_INTERATTRIBUTE_PREFERENCE)));
        EXPECT_TRUE(f.Rectify(CONDITION_RELEASE, EQUAL_TO, Bytes({'A', 'B'}), k));
        const ByteBuffer stored = BytesFeatureInfo::BytesOf(f.Stored().get());
        EXPECT_EQ(std::vector<unsigned char>(stored), (c.kept ? std::vector<unsigned char>{'A', 'B'}
                                                              : std::vector<unsigned char>{'O'}));
    }
}

TEST(ValueFeatureInfoTest, BooleanRestrictionFallsBackToUnspecifiedOrSetsFalse) {
    for (int treatment : {0, 1}) {
        SCOPED_TRACE(treatment);
        ValueFixture<BooleanFeatureInfo> f(kBooleanFeature, Bool(true));
        const ConstraintMkII* k = f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION));
        ConditionOptions options{ConditionOptions::TreatmentOfUnspecifiedEnum(treatment)};
        EXPECT_TRUE(f.Rectify(CONDITION_TRUE, EQUAL_TO, Bool(false), k, false, options));
        if (treatment == 0)
            EXPECT_TRUE(IsUnspecifiedOption(f.Stored()));
        else
            EXPECT_FALSE(BooleanFeatureInfo::BooleanOf(f.Stored().get()));
    }
    // A required feature: the search for NOT_EQUAL_TO true finds false.
    ValueFixture<BooleanFeatureInfo> f(kBooleanFeature, Bool(true));
    f.host.At(f.key).required = true;
    const ConstraintMkII* k = f.Make(O(O::CT_INTERATTRIBUTE_SYNCHRONIZATION));
    EXPECT_TRUE(f.Rectify(CONDITION_FALSE, EQUAL_TO, Bool(true), k));
    ASSERT_TRUE(f.Stored());
    EXPECT_EQ(f.Stored()->GetAttributeValueType(), AttributeValue::AVTE_BOOLEAN);
    EXPECT_FALSE(BooleanFeatureInfo::BooleanOf(f.Stored().get()));
    EXPECT_EQ(f.record->EvaluateComparison(LESS_THAN, Bool(true), ConditionOptions()), FeatureInfo::CO_TRUE);
}

TEST(ValueFeatureInfoTest, BooleanCapabilityRemovalBySeparateConstraints) {
    ValueFixture<BooleanFeatureInfo> f(kBooleanFeature, Bool(true));
    const ConstraintMkII* a = f.Make(O(O::CRE_ALLOW_CAPABILITY_REMOVAL));
    const ConstraintMkII* b = f.Make(O(O::CRE_ALLOW_CAPABILITY_REMOVAL));
    const ConstraintMkII* kept = f.Make(O(O::CRE_PREVENT_CAPABILITY_REMOVAL));
    ConditionOptions none;
    ConditionOptions strict(ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED);
    f.record->ApplyCapabilityConstraint(NOT_EQUAL_TO, Bool(false), none, kept);
    EXPECT_TRUE(f.record->IsValueSupported(Bool(false))) << "removal not allowed";
    f.record->ApplyCapabilityConstraint(NOT_EQUAL_TO, Bool(true), none, a);
    EXPECT_FALSE(f.record->IsValueSupported(Bool(true)));
    EXPECT_TRUE(f.record->IsValueSupported(Bool(false)));
    EXPECT_TRUE(f.record->CanComparisonBeSatisfied(NOT_EQUAL_TO, Unspecified(), none));
    EXPECT_FALSE(f.record->CanComparisonBeSatisfied(EQUAL_TO, Bool(true), strict));
    EXPECT_TRUE(f.record->CanComparisonBeSatisfied(EQUAL_TO, Bool(true),
                                                   ConditionOptions(ConditionOptions::OR_VALUE_IS_UNSPECIFIED)));
    f.record->ApplyCapabilityConstraint(EQUAL_TO, Bool(true), strict, b);
    EXPECT_FALSE(f.record->IsValueSupported(Bool(false)));
    EXPECT_FALSE(f.record->CanComparisonBeSatisfied(NOT_EQUAL_TO, Unspecified(), none));
    EXPECT_EQ(f.host.log.back(), "remove unspecified " + kqcoretest::Describe(f.key));
    // Clearing one constraint keeps capability removals; a refresh ends them.
    f.record->ClearConstraintStates(a, false);
    EXPECT_FALSE(f.record->IsValueSupported(Bool(true)));
    f.record->RefreshCapabilities();
    EXPECT_TRUE(f.record->IsValueSupported(Bool(true)));
    EXPECT_TRUE(f.record->IsValueSupported(Bool(false)));
}

TEST(ValueFeatureInfoTest, DateTimesCompareAsInstants) {
    auto at = [](const char16_t* text) { return std::make_shared<DateTimeValue>(CZString(text)); };
    ValueFixture<DateTimeFeatureInfo> f(827, at(u"2026-03-01T10:00:00Z"));
    ConditionOptions lax(ConditionOptions::OR_VALUE_IS_UNSPECIFIED);
    EXPECT_EQ(f.record->EvaluateComparison(EQUAL_TO, at(u"2026-03-01T11:00:00+01:00"), lax), FeatureInfo::CO_TRUE);
    EXPECT_EQ(f.record->EvaluateComparison(NOT_EQUAL_TO, at(u"2026-03-01T11:00:00+01:00"), lax), FeatureInfo::CO_FALSE);
    EXPECT_EQ(f.record->EvaluateComparison(EQUAL_TO, at(u"2026-03-01T11:00:00Z"), lax), FeatureInfo::CO_FALSE);
    EXPECT_EQ(f.record->EvaluateComparison(EQUAL_TO, Unspecified(), lax), FeatureInfo::CO_FALSE);
    EXPECT_EQ(f.record->EvaluateComparison(NOT_EQUAL_TO, Unspecified(), lax), FeatureInfo::CO_TRUE);
    // Without a value the unspecified check settles it before any time.
    ValueFixture<DateTimeFeatureInfo> g(827);
    EXPECT_EQ(g.record->EvaluateComparison(EQUAL_TO, Unspecified(), lax), FeatureInfo::CO_TRUE);
    EXPECT_EQ(g.record->EvaluateComparison(EQUAL_TO, at(u"2026-03-01T10:00:00Z"), lax), FeatureInfo::CO_TRUE)
        << "an unspecified value passes with OR_VALUE_IS_UNSPECIFIED";
    EXPECT_EQ(g.record->EvaluateComparison(EQUAL_TO, at(u"2026-03-01T10:00:00Z"), ConditionOptions()),
              FeatureInfo::CO_FALSE);
    EXPECT_TRUE(g.record->GetCurrentTime() == UtcTime());
    // A restriction EQUAL_TO unspecified disables the whole feature.
    const ConstraintMkII* k = g.Make(ConstraintMkIIOptions(ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION));
    EXPECT_TRUE(g.Rectify(CONDITION_TRUE, EQUAL_TO, Unspecified(), k));
    EXPECT_TRUE(g.record->IsDisabledByConstraint());
}

}  // namespace value_feature_info_test
