/*
 * Checks that ranges of dimensions are compared, searched and intersected with their bounds taken
 * to a thousandth of a millimetre, not as exact doubles, on small ranges built from millimetre
 * values.
 */
#include <gtest/gtest.h>

#include "datamodel/datamodeldll/capabilities/RangeOfDimension.h"
#include "tests/support/TestSupport.h"

namespace range_of_dimension_test {

using namespace DataModelIds;

namespace {

Dimension Mm(double value) { return Dimension(value, Dimension::MILLIMETERS); }

TEST(RangeOfDimensionTest, BoundsAreEquivalentAtWholeThousandthsOfAMillimetre) {
    // 10.0004 counts as 10.000 and so equals 10.0, while 10.0006 counts as 10.001 and does not.
    EXPECT_TRUE(RangeOfDimension(Mm(1), Mm(10.0004)) == RangeOfDimension(Mm(1), Mm(10.0)));
    EXPECT_FALSE(RangeOfDimension(Mm(1), Mm(10.0006)) == RangeOfDimension(Mm(1), Mm(10.0)));
    // Bounds handed over in the wrong order are swapped, so 20 and 5 give the range 5 to 20.
    RangeOfDimension reversed(Mm(20), Mm(5));
    EXPECT_TRUE(RangeOfDimension::AreEquivalent(Mm(5), reversed.GetLowerBound()));
    EXPECT_TRUE(reversed.IsInRange(Mm(20.0004)));
    EXPECT_FALSE(reversed.IsInRange(Mm(4.99)));
}

TEST(RangeOfDimensionTest, CompareAndIntersect) {
    EXPECT_EQ(RANGE_COMPARE_EQUAL, RangeOfDimension(Mm(1), Mm(10)).Compare(RangeOfDimension(Mm(1), Mm(10))));
    EXPECT_EQ(RANGE_COMPARE_A_COVERS_B, RangeOfDimension(Mm(1), Mm(10)).Compare(RangeOfDimension(Mm(1), Mm(9))));
    // "Before" still means overlap: 1 to 5 and 3 to 10 share 3 to 5.
    EXPECT_EQ(RANGE_COMPARE_A_BEFORE_B, RangeOfDimension(Mm(1), Mm(5)).Compare(RangeOfDimension(Mm(3), Mm(10))));
    EXPECT_EQ(RANGE_COMPARE_A_INSIDE_B, RangeOfDimension(Mm(2), Mm(10)).Compare(RangeOfDimension(Mm(1), Mm(10))));
    EXPECT_EQ(RANGE_COMPARE_A_AFTER_B, RangeOfDimension(Mm(3), Mm(10)).Compare(RangeOfDimension(Mm(1), Mm(5))));
    // The larger lower bound and the smaller upper bound win: max(0, 10) = 10 and min(20, 30) =
    // 20.
    EXPECT_TRUE(RangeOfDimension(Mm(10), Mm(20)) ==
                RangeOfDimension(Mm(0), Mm(20)).Intersect(RangeOfDimension(Mm(10), Mm(30))));
    EXPECT_TRUE(RangeOfDimension(Mm(5), Mm(15)) ==
                RangeOfDimension(Mm(5), Mm(15)).Intersect(RangeOfDimension(Mm(0), Mm(30))));
}

}  // namespace

TEST(RangeOfDimensionTest, DisjointRangesDoNotOverlapAndIntersectToTheDefaultRange) {
    EXPECT_EQ(RANGE_COMPARE_NO_OVERLAP, RangeOfDimension(Mm(0), Mm(5)).Compare(RangeOfDimension(Mm(10), Mm(20))));
    EXPECT_EQ(RANGE_COMPARE_NO_OVERLAP, RangeOfDimension(Mm(10), Mm(20)).Compare(RangeOfDimension(Mm(0), Mm(5))));
    // No common part is not an error; the result equals a default-constructed range.
    EXPECT_TRUE(RangeOfDimension(Mm(0), Mm(5)).Intersect(RangeOfDimension(Mm(10), Mm(20))) == RangeOfDimension());
    EXPECT_EQ(RANGE_COMPARE_A_BEFORE_B, RangeOfDimension(Mm(0), Mm(10.0004)).Compare(RangeOfDimension(Mm(10), Mm(20))))
        << "equivalent bounds touch";
}

}  // namespace range_of_dimension_test
