/*
 * Exercises the comparison of lengths, the search for an allowed length and the narrowing of a
 * length's bounds, mostly in millimetres. LengthFixture puts a record on a host whose bounds the
 * test chooses; restrictions are registered on that record, and a search or a capability
 * constraint then runs against them. Keeps states separately what a comparison admits, so the
 * randomised test can count through whole millimetres and hold its own answer against the
 * record's. The static helpers of DimensionFeatureInfo are also called directly for cases that
 * need no record.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include "constraintengine/rules/features/DimensionFeatureInfo.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/RangeOfDimensionValue.h"
#include "tests/kqcore/ValueFixture.h"

namespace dimension_feature_info_test {

using namespace DataModelIds;
using kqcoretest::TestEngineHost;
using kqcoretest::ValueFixture;

namespace {

typedef ConstraintMkIIOptions O;
typedef ValueFeatureInfo::Entry Entry;
constexpr int kLengthFeature = 75;
constexpr Dimension::UnitsEnum kMm = Dimension::MILLIMETERS;

Dimension Mm(double v) { return Dimension(Number(v), kMm); }
AttributeValueSharedPtr Len(double mm) { return std::make_shared<DimensionValue>(Mm(mm)); }
AttributeValueSharedPtr Range(double a, double b) { return std::make_shared<RangeOfDimensionValue>(Mm(a), Mm(b)); }
double MmOf(const AttributeValueSharedPtr& v) {
    return DimensionFeatureInfo::DimensionOf(v.get()).GetDoubleValue(kMm);
}

// The oracle of the brute-force test: whether the whole millimetre x passes an entry, read as x
// compared with the value. Range bounds are inclusive, so EQUAL_TO 50..120 keeps 50 and 120 but
// not 121, and NOT_EQUAL_TO keeps the reverse.
bool Keeps(int x, const Entry& e) {
    const AttributeValue& v = *e.second;
    if (v.GetAttributeValueType() == AttributeValue::AVTE_RANGEOFDIMENSION) {
        const auto& r = static_cast<const RangeOfDimensionValue&>(v);
        bool in = r.GetLowerBound().GetDoubleValue(kMm) <= x && x <= r.GetUpperBound().GetDoubleValue(kMm);
        return e.first == EQUAL_TO ? in : !in;
    }
    // Comparing doubles exactly is enough because RandomEntry draws whole millimetres; fractional
    // lengths would bring in the half-unit rule, which this oracle does not model.
    const double d = DimensionFeatureInfo::DimensionOf(&v).GetDoubleValue(kMm);
    switch (e.first) {
    case EQUAL_TO: return x == d;
    case NOT_EQUAL_TO: return x != d;
    case LESS_THAN: return x < d;
    case GREATER_THAN: return x > d;
    case LESS_THAN_OR_EQUAL_TO: return x <= d;
    // Stands for GREATER_THAN_OR_EQUAL_TO, the one comparison left that RandomEntry can draw;
    // another one added there needs its own case here.
    default: return x >= d;
    }
}

// Draws from -spread to spread, twice as wide as the bounds the test gives its fixture, so some
// entries fall outside them: with spread 30 the bounds are -15..15 and a length of 22 can come up.
// About one entry in four is a range.
Entry RandomEntry(std::mt19937& random, int spread) {
    static const tagComparisonEnum comparisons[] = {EQUAL_TO,     NOT_EQUAL_TO,          LESS_THAN,
                                                    GREATER_THAN, LESS_THAN_OR_EQUAL_TO, GREATER_THAN_OR_EQUAL_TO};
    std::uniform_int_distribution<int> number(-spread, spread);
    if (random() % 4 == 0) {
        int a = number(random), b = number(random);
        // The two ends are drawn independently, so they are sorted to put the lower bound first;
        // equal ends give a range of one length.
        return Entry(random() % 2 ? EQUAL_TO : NOT_EQUAL_TO, Range(std::min(a, b), std::max(a, b)));
    }
    return Entry(comparisons[random() % 6], Len(number(random)));
}

struct LengthFixture : ValueFixture<DimensionFeatureInfo> {
    LengthFixture(double lower, double upper) : ValueFixture(kLengthFeature, Len(lower)) {
        host.At(key).lowerLength = Mm(lower);
        host.At(key).upperLength = Mm(upper);
    }
};

}  // namespace

// Lengths 0.4 mm apart are equal and 0.6 mm apart are not, yet 210.4 is not at least 210.8, so
// closeness alone does not satisfy GREATER_THAN_OR_EQUAL_TO. The unit matters too: 210 mm is about
// 8.27 inches, within half an inch of 8.4, although the two are more than 3 mm apart.
TEST(DimensionFeatureInfoTest, EqualityWithinHalfAUnit) {
    struct Case {
        double a;
        tagComparisonEnum c;
        double b;
        bool holds;
    } cases[] = {
        {210, EQUAL_TO, 210.4, true},           {210, EQUAL_TO, 210.6, false},
        {210.4, LESS_THAN, 210, false},         {209.4, LESS_THAN, 210, true},
        {210.4, GREATER_THAN_OR_EQUAL_TO, 210.8, false}, {210.6, LESS_THAN_OR_EQUAL_TO, 210.9, true}, {210, NOT_EQUAL_TO, 210.6, true},
        {210, CONTAINS, 210, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DimensionFeatureInfo::CompareDimensions(Mm(c.a), c.c, Mm(c.b)), c.holds) << c.a << " " << c.b;
    // In inches the same lengths are equal.
    EXPECT_TRUE(DimensionFeatureInfo::CompareDimensions(Mm(210), EQUAL_TO, Dimension(Number(8.4), Dimension::INCHES)));
    LengthFixture f(100, 300);
    f.host.At(f.key).value = Len(150.3);
    EXPECT_EQ(f.record->EvaluateComparison(EQUAL_TO, Len(150), ConditionOptions()), FeatureInfo::CO_TRUE);
    // The record answers CONTAINS on a single length as it answers equality, whereas
    // CompareDimensions refuses CONTAINS even for 210 against 210.
    EXPECT_EQ(f.record->EvaluateComparison(CONTAINS, Len(150), ConditionOptions()), FeatureInfo::CO_TRUE);
}

TEST(DimensionFeatureInfoTest, RestrictAndPickAgreeWithBruteForce) {
    std::mt19937 random(119);
    for (int round = 0; round < 400; ++round) {
        // Alternating spreads cover both crowded bounds (-15..15), where restrictions often leave
        // nothing, and wide ones (-1500..1500).
        const int spread = round % 2 ? 30 : 3000;
        LengthFixture f(-spread / 2, spread / 2);
        std::vector<Entry> entries;
        int count = std::uniform_int_distribution<int>(0, 4)(random);
        for (int i = 0; i < count; ++i) {
            entries.push_back(RandomEntry(random, spread));
            f.Register(CONDITION_TRUE, entries.back().first, entries.back().second,
                       f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION)));
        }
        Entry wanted = RandomEntry(random, spread);
        int both = INT_MAX, alone = INT_MAX;
        // Counting down makes the last hit the smallest length, which is the one the record is
        // expected to pick. INT_MAX lies far above the bounds, so it can mean that nothing was
        // found.
        for (int x = spread / 2; x >= -spread / 2; --x) {
            if (!Keeps(x, wanted)) continue;
            alone = x;
            bool all = true;
            for (const Entry& e : entries) all = all && Keeps(x, e);
            if (all) both = x;
        }
        AttributeValueSharedPtr out;
        int answer = f.record->FindAllowedValue(wanted.second, wanted.first, out);
        // The expected answer is 1 when a length meets both the wanted entry and the restrictions,
        // 2 when it meets the wanted entry alone, and 0 when the bounds hold no such length. The
        // first case has to be tested first, because whatever sets both has already set alone.
        if (both != INT_MAX) {
            ASSERT_EQ(answer, 1) << round;
            ASSERT_EQ(MmOf(out), both) << round;
        } else if (alone != INT_MAX) {
            ASSERT_EQ(answer, 2) << round;
            ASSERT_EQ(MmOf(out), alone) << round;
        } else {
            ASSERT_EQ(answer, 0) << round;
        }
    }
}

TEST(DimensionFeatureInfoTest, SingleLengthsAndWideExclusions) {
    LengthFixture f(100, 300);
    AttributeValueSharedPtr out;
    // One length that must be equal, or at most the lower bound, is found.
    EXPECT_EQ(f.record->FindAllowedValue(Len(150), EQUAL_TO, out), 1);
    EXPECT_EQ(MmOf(out), 150);
    EXPECT_EQ(f.record->FindAllowedValue(Len(100), LESS_THAN_OR_EQUAL_TO, out), 1);
    EXPECT_EQ(MmOf(out), 100);
    EXPECT_EQ(f.record->FindAllowedValue(Len(300), GREATER_THAN_OR_EQUAL_TO, out), 1);
    EXPECT_EQ(MmOf(out), 300);
    // The single length excluded: nothing.
    Dimension lower = Mm(100), upper = Mm(100);
    DimensionFeatureInfo::ExcludedList excluded;
    // Both bounds are 100, so excluding 100 empties the range and RestrictRange reports that by
    // returning false.
    EXPECT_FALSE(DimensionFeatureInfo::RestrictRange(Entry(NOT_EQUAL_TO, Len(100)), lower, upper, excluded));
    // Required, NOT_EQUAL_TO 100 restricted, looking for NOT_EQUAL_TO 100: 101.
    f.host.At(f.key).required = true;
    f.Register(CONDITION_TRUE, NOT_EQUAL_TO, Len(100), f.Make(O(O::CT_INTERATTRIBUTE_RESTRICTION)));
    // A false condition with EQUAL_TO 100 asks for some other length; 100 is also the lower bound,
    // so the next whole millimetre is the smallest one left.
    EXPECT_TRUE(f.Rectify(CONDITION_FALSE, EQUAL_TO, Len(100), f.Make(O(O::CT_INTERATTRIBUTE_SYNCHRONIZATION))));
    EXPECT_EQ(MmOf(f.Stored()), 101);
    // A million hundredths excluded are passed in one step each.
    DimensionFeatureInfo::ExcludedList wide = {{Mm(-1000), Mm(8999.99)}, {Mm(9000), Mm(9999)}};
    // The start is -1000 mm, the first excluded length. The first exclusion ends at 899999
    // hundredths, the next candidate 900000 opens the second exclusion, which ends at 999900, so
    // the pick is 999901.
    Dimension from(Number(-100000.0), Dimension::HUNDREDTHS_OF_MILLIMETERS);
    AttributeValueSharedPtr picked =
        DimensionFeatureInfo::PickFromRange(from, Mm(20000), wide, Dimension::HUNDREDTHS_OF_MILLIMETERS);
    ASSERT_TRUE(picked);
    EXPECT_DOUBLE_EQ(DimensionFeatureInfo::DimensionOf(picked.get()).GetDoubleValue(Dimension::HUNDREDTHS_OF_MILLIMETERS),
                     999901);
    // The exclusion -1..6 covers the whole of 0..5, so there is no length to return and the result
    // is null.
    EXPECT_FALSE(DimensionFeatureInfo::PickFromRange(Mm(0), Mm(5), {{Mm(-1), Mm(6)}}, kMm));
}

// An empty text means that no narrowing is expected. That holds when the result would be empty
// (350 in 100..300), when nothing changes, and when a hole in the middle, such as 200, cannot be
// written as one pair of bounds. An exclusion touching an end moves it one whole unit past:
// 50..120 excluded from 100..300 gives 121..300.
TEST(DimensionFeatureInfoTest, CapabilityNarrowing) {
    struct Case {
        double lo, hi;
        tagComparisonEnum c;
        AttributeValueSharedPtr value;
        const char* narrowed;
    } cases[] = {
        {100, 300, EQUAL_TO, Len(150), "150.000000..150.000000"},
        {100, 300, EQUAL_TO, Len(350), ""},
        {100, 300, NOT_EQUAL_TO, Len(100.3), "101.000000..300.000000"},
        {100, 300, NOT_EQUAL_TO, Len(300), "100.000000..299.000000"},
        {100, 300, NOT_EQUAL_TO, Len(200), ""},
        {150, 150, NOT_EQUAL_TO, Len(150), ""},
        {100, 300, EQUAL_TO, Range(50, 200), "100.000000..200.000000"},
        {100, 300, EQUAL_TO, Range(100, 300), ""},
        {100, 300, NOT_EQUAL_TO, Range(50, 120), "121.000000..300.000000"},
        {100, 300, NOT_EQUAL_TO, Range(50, 400), ""},
    };
    for (const Case& c : cases) {
        LengthFixture f(c.lo, c.hi);
        // Entries logged while the fixture was set up must not be taken for this constraint's
        // narrowing.
        f.host.log.clear();
        f.record->ApplyCapabilityConstraint(c.c, c.value, ConditionOptions(), f.Make(O(O::CRE_ALLOW_CAPABILITY_REMOVAL)));
        // Stays empty if no line starts with "narrow "; otherwise it takes the text after the last
        // space, and a later line replaces an earlier one.
        std::string got;
        for (const std::string& line : f.host.log)
            if (line.rfind("narrow ", 0) == 0) got = line.substr(line.rfind(' ') + 1);
        EXPECT_EQ(got, c.narrowed) << c.lo << ".." << c.hi << " " << c.c;
    }
}

}  // namespace dimension_feature_info_test
