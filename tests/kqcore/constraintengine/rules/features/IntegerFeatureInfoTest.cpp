#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include "constraintengine/rules/features/IntegerFeatureInfo.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "tests/kqcore/ValueFixture.h"

namespace integer_feature_info_test {

using namespace DataModelIds;
using kqcoretest::TestEngineHost;
using kqcoretest::ValueFixture;

namespace {

typedef ConstraintMkIIOptions O;
typedef IntegerFeatureInfo::RangeList Ranges;
constexpr int kIntegerFeature = 43;

AttributeValueSharedPtr Int(int v) { return std::make_shared<IntegerValue>(v); }
AttributeValueSharedPtr Range(int a, int b) { return std::make_shared<RangeOfIntegerValue>(a, b); }
AttributeValueSharedPtr Unspecified() { return TestEngineHost::Option(5001); }

std::string Text(const Ranges& list) {
    std::string text;
    for (const RangeOfInteger& r : list)
        text += "[" + std::to_string(r.GetLowerBound()) + "," + std::to_string(r.GetUpperBound()) + "]";
    return text;
}

std::set<int> Members(const Ranges& list) {
    std::set<int> out;
    for (const RangeOfInteger& r : list)
        for (int x = r.GetLowerBound(); x <= r.GetUpperBound(); ++x) out.insert(x);
    return out;
}

// What (comparison, value) keeps of a set, by plain set algebra.
std::set<int> Keep(const std::set<int>& in, tagComparisonEnum c, const AttributeValueSharedPtr& v) {
    std::set<int> out;
    for (int x : in) {
        bool keep;
        if (v->GetAttributeValueType() == AttributeValue::AVTE_OPTION) {
            keep = c != EQUAL_TO;
        } else if (v->GetAttributeValueType() == AttributeValue::AVTE_RANGEOFINTEGER) {
            const auto& r = static_cast<const RangeOfIntegerValue&>(*v);
            bool inside = r.GetLowerBound() <= x && x <= r.GetUpperBound();
            keep = c == EQUAL_TO ? inside : c == NOT_EQUAL_TO ? !inside : true;
        } else {
            keep = IntegerFeatureInfo::CompareIntegers(x, c, IntegerFeatureInfo::IntegerOf(v.get()));
        }
        if (keep) out.insert(x);
    }
    return out;
}

struct Restriction {
    tagComparisonEnum comparison;
    AttributeValueSharedPtr value;
};

Restriction RandomRestriction(std::mt19937& random) {
    static const tagComparisonEnum comparisons[] = {EQUAL_TO,     NOT_EQUAL_TO,          LESS_THAN,
                                                    GREATER_THAN, LESS_THAN_OR_EQUAL_TO, GREATER_THAN_OR_EQUAL_TO};
    std::uniform_int_distribution<int> number(-22, 22);
    int kind = std::uniform_int_distribution<int>(0, 9)(random);
    if (kind == 0) return {random() % 2 ? EQUAL_TO : NOT_EQUAL_TO, Unspecified()};
    if (kind <= 3) {
        int a = number(random), b = number(random);
        return {random() % 2 ? EQUAL_TO : NOT_EQUAL_TO, Range(std::min(a, b), std::max(a, b))};
    }
    return {comparisons[random() % 6], Int(number(random))};
}

}  // namespace

TEST(IntegerFeatureInfoTest, RestrictRangesAndFindAllowedValueAgreeWithSetAlgebra) {
    std::mt19937 random(37);
    for (int round = 0; round < 300; ++round) {
        ValueFixture<IntegerFeatureInfo> f(kIntegerFeature, Int(0));
        f.host.At(f.key).integerRanges = {RangeOfInteger(-20, 20)};
        std::set<int> all;
        for (int x = -20; x <= 20; ++x) all.insert(x);
        std::set<int> expected = all;
        Ranges list = {RangeOfInteger(-20, 20)};
        int count = std::uniform_int_distribution<int>(0, 5)(random);
        for (int i = 0; i < count; ++i) {
            Restriction r = RandomRestriction(random);
            IntegerFeatureInfo::RestrictRanges(r.comparison, r.value.get(), list);
            expected = Keep(expected, r.comparison, r.value);
            ASSERT_EQ(Members(list), expected) << "round " << round << " step " << i << " " << Text(list);
            // Every range is well-formed and the ranges do not overlap.
            size_t total = 0;
            for (const RangeOfInteger& range : list) {
                ASSERT_LE(range.GetLowerBound(), range.GetUpperBound());
                total += range.GetUpperBound() - range.GetLowerBound() + 1;
            }
            ASSERT_EQ(total, expected.size());
            f.Register(CONDITION_TRUE, r.comparison, r.value, f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION)));
        }
        Restriction wanted = RandomRestriction(random);
        std::set<int> both = Keep(expected, wanted.comparison, wanted.value);
        std::set<int> alone = Keep(all, wanted.comparison, wanted.value);
        AttributeValueSharedPtr out;
        int answer = f.record->FindAllowedValue(wanted.value, wanted.comparison, out);
        if (!both.empty()) {
            ASSERT_EQ(answer, 1) << round;
            ASSERT_EQ(both.count(IntegerFeatureInfo::IntegerOf(out.get())), 1u) << round;
        } else if (!alone.empty()) {
            ASSERT_EQ(answer, 2) << round;
            ASSERT_EQ(alone.count(IntegerFeatureInfo::IntegerOf(out.get())), 1u) << round;
        } else {
            ASSERT_EQ(answer, 0) << round;
            ASSERT_FALSE(out);
        }
    }
}

TEST(IntegerFeatureInfoTest, RangeOrderAndPicks) {
    struct Case {
        Ranges start;
        std::vector<Restriction> steps;
        const char* expected;
    } cases[] = {
        {{RangeOfInteger(-5, 5)}, {{NOT_EQUAL_TO, Int(0)}, {NOT_EQUAL_TO, Int(3)}}, "[4,5][1,2][-5,-1]"},
        {{RangeOfInteger(0, 10)}, {{NOT_EQUAL_TO, Range(3, 4)}}, "[5,10][0,2]"},
        {{RangeOfInteger(0, 10), RangeOfInteger(20, 30)}, {{EQUAL_TO, Range(5, 25)}}, "[5,10][20,25]"},
        {{RangeOfInteger(INT_MIN, INT_MAX)}, {{NOT_EQUAL_TO, Int(INT_MIN)}, {NOT_EQUAL_TO, Int(INT_MAX)}},
         "[-2147483647,2147483646]"},
        {{RangeOfInteger(INT_MIN, INT_MAX)}, {{LESS_THAN, Int(INT_MIN)}}, ""},
        {{RangeOfInteger(INT_MIN, INT_MAX)}, {{GREATER_THAN, Int(INT_MAX)}}, ""},
        {{RangeOfInteger(7, 7)}, {{NOT_EQUAL_TO, Int(7)}}, ""},
        {{RangeOfInteger(1, 9)}, {{EQUAL_TO, Unspecified()}}, ""},
    };
    for (const Case& c : cases) {
        Ranges list = c.start;
        for (const Restriction& r : c.steps) IntegerFeatureInfo::RestrictRanges(r.comparison, r.value.get(), list);
        EXPECT_EQ(Text(list), c.expected);
    }
    EXPECT_EQ(IntegerFeatureInfo::PickFromRanges({RangeOfInteger(INT_MIN, -7)}), -7);
    EXPECT_EQ(IntegerFeatureInfo::PickFromRanges({RangeOfInteger(INT_MIN, INT_MAX)}), 0);
    EXPECT_EQ(IntegerFeatureInfo::PickFromRanges({RangeOfInteger(3, 9), RangeOfInteger(-1, 1)}), 3);
}

TEST(IntegerFeatureInfoTest, RestrictionsNarrowInConstraintIdOrder) {
    // The constraint made first (smaller id) sits at the higher address, so
    // address order and id order differ; the entries follow the ids.
    ValueFixture<IntegerFeatureInfo> f(kIntegerFeature, Int(1));
    f.host.At(f.key).integerRanges = {RangeOfInteger(-5, 5)};
    alignas(ConstraintMkII) unsigned char slots[2][sizeof(ConstraintMkII)];
    auto make = [&](void* where) {
        auto trigger = kqcoretest::MakeScript("trigger", f.log);
        trigger->entries = {{f.other}};
        trigger->lowest = kqcoretest::Priority(20);
        auto target = kqcoretest::MakeScript("target", f.log);
        target->entries = {{f.record}};
        return new (where) ConstraintMkII(&f.t.engine, kqcoretest::ScriptedCondition(trigger),
                                          kqcoretest::ScriptedCondition(target),
                                          O(O::CT_INTERATTRIBUTE_RESTRICTION), CZString(), CZString(),
                                          {f.other, f.record});
    };
    ConstraintMkII* first = make(slots[1]);
    ConstraintMkII* second = make(slots[0]);
    ASSERT_LT(first->GetConstraintId(), second->GetConstraintId());
    ASSERT_LT(static_cast<void*>(second), static_cast<void*>(first));
    // NOT_EQUAL_TO 0 then 3 leaves [4,5] in front (4); the other order
    // would put [1,2] in front and pick 1.
    f.Register(CONDITION_TRUE, NOT_EQUAL_TO, Int(3), second);
    f.Register(CONDITION_TRUE, NOT_EQUAL_TO, Int(0), first);
    EXPECT_EQ(f.record->GetRestrictions().begin()->first, first);
    AttributeValueSharedPtr out;
    EXPECT_EQ(f.record->FindAllowedValue(Int(1), NOT_EQUAL_TO, out), 1);
    EXPECT_EQ(IntegerFeatureInfo::IntegerOf(out.get()), 4);
    f.record->RefreshCapabilities();
    second->~ConstraintMkII();
    first->~ConstraintMkII();
}

TEST(IntegerFeatureInfoTest, RectifyUsesTheComputedValue) {
    // Required, [-5, 5], restriction NOT_EQUAL_TO 0, wanted false for EQUAL_TO 3.
    ValueFixture<IntegerFeatureInfo> f(kIntegerFeature, Int(3));
    f.host.At(f.key).integerRanges = {RangeOfInteger(-5, 5)};
    f.host.At(f.key).required = true;
    f.Register(CONDITION_TRUE, NOT_EQUAL_TO, Int(0), f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION)));
    const ConstraintMkII* k = f.Make(O(O::CT_INTERATTRIBUTE_SYNCHRONIZATION));
    EXPECT_TRUE(f.Rectify(CONDITION_FALSE, EQUAL_TO, Int(3), k));
    EXPECT_EQ(IntegerFeatureInfo::IntegerOf(f.Stored().get()), 4);
    // Outside the supported ranges the direct case still sets the value.
    ValueFixture<IntegerFeatureInfo> g(kIntegerFeature, Int(3));
    g.host.At(g.key).integerRanges = {RangeOfInteger(1, 10)};
    const ConstraintMkII* s = g.Make(O(O::CT_INTERATTRIBUTE_SYNCHRONIZATION));
    ConditionOptions strict(ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED);
    EXPECT_TRUE(g.Rectify(CONDITION_TRUE, EQUAL_TO, Int(20), s, false, strict));
    EXPECT_EQ(IntegerFeatureInfo::IntegerOf(g.Stored().get()), 20);
    EXPECT_FALSE(g.record->CanComparisonBeSatisfied(EQUAL_TO, Int(20), strict));
    // A chosen range sets its lower bound.
    EXPECT_TRUE(g.Rectify(CONDITION_TRUE, EQUAL_TO, Range(6, 8), s, false, strict));
    ASSERT_EQ(g.Stored()->GetAttributeValueType(), AttributeValue::AVTE_INTEGER);
    EXPECT_EQ(IntegerFeatureInfo::IntegerOf(g.Stored().get()), 6);
}

TEST(IntegerFeatureInfoTest, Comparisons) {
    ValueFixture<IntegerFeatureInfo> f(kIntegerFeature, Int(3));
    f.host.At(f.key).integerRanges = {RangeOfInteger(3, 3)};
    ConditionOptions none;
    EXPECT_EQ(f.record->EvaluateComparison(LESS_THAN, Int(5), none), FeatureInfo::CO_TRUE_FIXED);
    EXPECT_EQ(f.record->EvaluateComparison(GREATER_THAN, Int(5), none), FeatureInfo::CO_FALSE);
    EXPECT_EQ(f.record->EvaluateComparison(EQUAL_TO, Range(1, 4), none), FeatureInfo::CO_TRUE_FIXED);
    EXPECT_EQ(f.record->EvaluateComparison(NOT_EQUAL_TO, Range(1, 4), none), FeatureInfo::CO_FALSE);
    ValueFixture<IntegerFeatureInfo> g(kIntegerFeature, Int(-4));
    EXPECT_EQ(g.record->EvaluateComparison(EQUAL_TO_INVERSE_OF, Int(4), none), FeatureInfo::CO_TRUE);
    EXPECT_EQ(g.record->EvaluateComparison(NOT_EQUAL_TO_INVERSE_OF, Int(4), none), FeatureInfo::CO_FALSE);
    // The inverse of the smallest int is no int.
    EXPECT_EQ(g.record->EvaluateComparison(EQUAL_TO_INVERSE_OF, Int(INT_MIN), none), FeatureInfo::CO_FALSE);
    EXPECT_EQ(g.record->EvaluateComparison(CONTAINS, Int(1), none), FeatureInfo::CO_TRUE);
    EXPECT_TRUE(g.record->IsValueSupported(Int(INT_MAX))) << "no ranges: all supported";
    // A range entry with LESS_THAN fails every candidate but adds no priority.
    g.Register(CONDITION_TRUE, LESS_THAN, Range(1, 2), g.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION)));
    EXPECT_FALSE(g.record->PassesRestrictions(*Int(0)));
    EXPECT_FALSE(g.record->GetConflictPriority(*Int(0)).IsInitialized());
}

TEST(IntegerFeatureInfoTest, CapabilityNarrowingNeverInvertsOrOverflows) {
    struct Case {
        Ranges supported;
        tagComparisonEnum comparison;
        AttributeValueSharedPtr value;
        const char* narrowed;  // empty: nothing narrowed
    } cases[] = {
        {{RangeOfInteger(1, 10)}, EQUAL_TO, Int(4), "4..4"},
        {{RangeOfInteger(1, 10)}, EQUAL_TO, Int(11), ""},
        {{RangeOfInteger(1, 10)}, NOT_EQUAL_TO, Int(1), "2..10"},
        {{RangeOfInteger(1, 10)}, NOT_EQUAL_TO, Int(10), "1..9"},
        {{RangeOfInteger(1, 10)}, NOT_EQUAL_TO, Int(5), ""},
        {{RangeOfInteger(7, 7)}, NOT_EQUAL_TO, Int(7), ""},
        {{RangeOfInteger(INT_MAX, INT_MAX)}, NOT_EQUAL_TO, Int(INT_MAX), ""},
        {{RangeOfInteger(INT_MIN, INT_MIN)}, NOT_EQUAL_TO, Int(INT_MIN), ""},
        {{}, NOT_EQUAL_TO, Int(INT_MIN), "-2147483647..2147483647"},
        {{}, NOT_EQUAL_TO, Int(INT_MAX), "-2147483648..2147483646"},
        {{RangeOfInteger(1, 10)}, EQUAL_TO, Range(5, 20), "5..10"},
        {{RangeOfInteger(1, 10)}, EQUAL_TO, Range(0, 20), ""},
        {{RangeOfInteger(1, 10)}, EQUAL_TO, Range(20, 30), ""},
        {{RangeOfInteger(1, 10)}, NOT_EQUAL_TO, Range(0, 3), "4..10"},
        {{RangeOfInteger(1, 10)}, NOT_EQUAL_TO, Range(8, 12), "1..7"},
        {{RangeOfInteger(1, 10)}, NOT_EQUAL_TO, Range(0, 12), ""},
        {{RangeOfInteger(1, 10)}, NOT_EQUAL_TO, Range(4, 5), ""},
        {{RangeOfInteger(1, 3), RangeOfInteger(5, 9)}, EQUAL_TO, Int(2), ""},
    };
    for (const Case& c : cases) {
        ValueFixture<IntegerFeatureInfo> f(kIntegerFeature, Int(1));
        f.host.At(f.key).integerRanges = c.supported;
        f.host.log.clear();
        f.record->ApplyCapabilityConstraint(c.comparison, c.value, ConditionOptions(),
                                            f.Make(O(O::CRE_ALLOW_CAPABILITY_REMOVAL)));
        std::string expected = *c.narrowed ? "narrow " + kqcoretest::Describe(f.key) + " " + c.narrowed : "";
        std::string got;
        for (const std::string& line : f.host.log)
            if (line.rfind("narrow ", 0) == 0) got = line;
        EXPECT_EQ(got, expected) << Text(c.supported) << " " << c.comparison << " " << c.narrowed;
    }
}

}  // namespace integer_feature_info_test
