/*
 * Checks that RangeOfInteger keeps its bounds in order, counts both ends as inside, and compares,
 * sorts and prints ranges consistently.
 */
#include <gtest/gtest.h>

#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "tests/support/TestSupport.h"

namespace range_of_integer_test {

using namespace DataModelIds;

namespace {

TEST(RangeOfIntegerTest, BoundsAreOrderedOnConstructionAndSetButNotOnCopy) {
    RangeOfInteger range(10, 5);
    EXPECT_EQ(5, range.GetLowerBound());
    EXPECT_EQ(10, range.GetUpperBound());
    // SetValue sorts its arguments just as the constructor does, so 7 and 3 are stored as 3 to 7.
    range.SetValue(7, 3);
    EXPECT_EQ(3, range.GetLowerBound());
    EXPECT_EQ(7, range.GetUpperBound());
    RangeOfInteger copy(range);
    EXPECT_TRUE(copy == range);
    EXPECT_EQ(RangeOfInteger(0, 0), RangeOfInteger());
}

TEST(RangeOfIntegerTest, CompareCoversEveryRelation) {
    // The expected relation is read from the side of a, so swapping the operands swaps the answer:
    // 1 to 10 covers 2 to 9, and 2 to 9 lies inside 1 to 10.
    struct Case {
        RangeOfInteger a, b;
        RangeCompareEnum expected;
    } cases[] = {
        {{1, 10}, {1, 10}, RANGE_COMPARE_EQUAL},    {{1, 10}, {2, 9}, RANGE_COMPARE_A_COVERS_B},
        {{2, 9}, {1, 10}, RANGE_COMPARE_A_INSIDE_B}, {{1, 5}, {3, 10}, RANGE_COMPARE_A_BEFORE_B},
        {{3, 10}, {1, 5}, RANGE_COMPARE_A_AFTER_B},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.a.Compare(c.b)) << kqtest::N(c.a.GetDumpDisplayString(false).c_str());
}

TEST(RangeOfIntegerTest, IsInRangeIncludesBothBoundsAndOrdersByLowerThenUpper) {
    RangeOfInteger range(1, 10);
    EXPECT_TRUE(range.IsInRange(1));
    EXPECT_TRUE(range.IsInRange(10));
    EXPECT_FALSE(range.IsInRange(0));
    EXPECT_FALSE(range.IsInRange(11));
    // The lower bound decides first, so 1 to 5 sorts before 2 to 3 despite its larger upper bound.
    // Upper bounds count only when the lower ones are equal.
    EXPECT_TRUE(RangeOfInteger(1, 5) < RangeOfInteger(2, 3));
    EXPECT_TRUE(RangeOfInteger(1, 3) < RangeOfInteger(1, 5));
    EXPECT_FALSE(RangeOfInteger(1, 5) < RangeOfInteger(1, 5));
    EXPECT_EQ("(-3, 4)", kqtest::N(RangeOfInteger(4, -3).GetDumpDisplayString(false).c_str()));
}

}  // namespace

TEST(RangeOfIntegerTest, RangesWithoutACommonValueDoNotOverlap) {
    EXPECT_EQ(RangeOfInteger(1, 3).Compare(RangeOfInteger(5, 9)), RANGE_COMPARE_NO_OVERLAP);
    EXPECT_EQ(RangeOfInteger(5, 9).Compare(RangeOfInteger(1, 3)), RANGE_COMPARE_NO_OVERLAP);
    // The value 5 lies in both ranges, which is enough for BEFORE instead of NO_OVERLAP.
    EXPECT_EQ(RangeOfInteger(1, 5).Compare(RangeOfInteger(5, 9)), RANGE_COMPARE_A_BEFORE_B) << "touching bounds overlap";
}

}  // namespace range_of_integer_test
