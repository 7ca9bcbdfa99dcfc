/*
 * Checks how FeaturePriority orders, marks and prints itself, and how InterpretedState keeps what
 * its two constructors are given. A priority is treated as a vector of three marks (mutability,
 * user intent, feature sync) followed by order numbers, where a smaller element ranks stronger.
 * Make builds a priority from such a vector, and Stronger gives the expected ranking for each
 * pair, independently of the operators under test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>
#include "constraintengine/rules/features/FeaturePriority.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "tests/support/TestSupport.h"

namespace feature_priority_test {

using kqtest::N;

namespace {

typedef std::vector<std::uint32_t> Vec;

// The rule written out: the first differing element decides, else the
// shorter vector; the stronger side is the one that ranks first.
int Stronger(const Vec& a, const Vec& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    // Reached when one vector is a prefix of the other, so {1, 3, 5} is stronger than {1, 3, 5,
    // 11}.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// An empty vector gives a priority that is not initialised. Any other vector needs at least three
// elements, since the order numbers are copied from the fourth on; {0, 3, 4} is valid and has
// none.
FeaturePriority Make(const Vec& v) {
    if (v.empty()) return FeaturePriority();
    FeaturePriority p(v[0] == 0, Vec(v.begin() + 3, v.end()));
    // The setter finds the slot from the value itself: 2 or 3 goes to the second element, 4 or 5
    // to the third, so both marks pass through the same method.
    p.SetFeatureChangePriority(FeaturePriority::FeatureChangePriorityEnum(v[1]));
    p.SetFeatureChangePriority(FeaturePriority::FeatureChangePriorityEnum(v[2]));
    return p;
}

}  // namespace

TEST(FeaturePriorityTest, ComparisonsAgreeWithTheVectorRule) {
    const std::vector<Vec> vectors = {
        {},           {0, 3, 5},        {1, 2, 4},          {1, 2, 5},      {1, 3, 5},
        {1, 3, 5, 11}, {1, 3, 5, 12},   {1, 3, 5, 11, 14},  {1, 3, 4, 0},   {1, 3, 5, 4294967295u},
    };
    for (const Vec& a : vectors) {
        for (const Vec& b : vectors) {
            FeaturePriority pa = Make(a), pb = Make(b);
            // Confirms that Make produced the row as written; without this a wrong build could
            // make the comparisons below meaningless.
            ASSERT_EQ(pa.GetVector(), a);
            // Stronger would rank an empty vector first for being shorter, but the operators
            // return false as soon as one side is not initialised, even for two separate empty
            // priorities.
            bool initialised = !a.empty() && !b.empty();
            int s = Stronger(a, b);
            SCOPED_TRACE(N(pa.GetDumpDisplayString(false).c_str()) + " vs " + N(pb.GetDumpDisplayString(false).c_str()));
            EXPECT_EQ(pa > pb, initialised && s < 0);
            EXPECT_EQ(pa < pb, initialised && s > 0);
            EXPECT_EQ(pa == pb, initialised && s == 0);
        }
        FeaturePriority self = Make(a);
        EXPECT_FALSE(self < self);
        EXPECT_FALSE(self > self);
        EXPECT_TRUE(self == self);  // even when not initialised
    }
}

TEST(FeaturePriorityTest, StateAndMarking) {
    FeaturePriority none;
    EXPECT_FALSE(none.IsInitialized());
    EXPECT_FALSE(none.IsImmutable());
    // Marking a priority that is not initialised does not initialise it.
    none.SetFeatureChangePriority(FeaturePriority::FCP_USER_INTENDED_CHANGE);
    EXPECT_FALSE(none.IsInitialized());

    FeaturePriority p(false, {11});
    EXPECT_EQ(p.GetVector(), (Vec{1, 3, 5, 11}));
    EXPECT_FALSE(p.IsImmutable());
    EXPECT_TRUE(FeaturePriority(true, {}).IsImmutable());
    // Values outside the known marks, here 6 and -1, leave the vector unchanged.
    p.SetFeatureChangePriority(FeaturePriority::FeatureChangePriorityEnum(6));
    p.SetFeatureChangePriority(FeaturePriority::FeatureChangePriorityEnum(-1));
    EXPECT_EQ(p.GetVector(), (Vec{1, 3, 5, 11}));
    // Each mark replaces its own element and leaves the others: 3 becomes 2, 5 becomes 4 and 1
    // becomes 0, while the order number 11 stays.
    p.SetFeatureChangePriority(FeaturePriority::FCP_USER_INTENDED_CHANGE);
    p.SetFeatureChangePriority(FeaturePriority::FCP_FEATURE_SYNC);
    p.SetFeatureChangePriority(FeaturePriority::FCP_IMMUTABLE);
    EXPECT_EQ(p.GetVector(), (Vec{0, 2, 4, 11}));
    FeaturePriority copy(p);
    const FeaturePriority& alias = p;
    // Assigning a priority to itself must keep its elements, and clearing the copy afterwards must
    // not reach p.
    p = alias;
    copy = none;
    EXPECT_FALSE(copy.IsInitialized());
    EXPECT_EQ(p.GetVector(), (Vec{0, 2, 4, 11}));
}

// Elements are joined with dots, the three marks carry a name in brackets and order numbers stand
// bare; without order numbers the text ends after the third mark.
TEST(FeaturePriorityTest, DumpText) {
    struct Case {
        Vec v;
        const char* text;
    };
    const Case cases[] = {
        {{}, "FeaturePriority: NOT INITIALIZED"},
        {{1, 2, 5, 11, 14}, "FeaturePriority: 1(mutable).2(user-intended-change).5(non-feature-sync).11.14"},
        {{0, 3, 4}, "FeaturePriority: 0(immutable).3(non-user-intended-change).4(feature-sync)"},
    };
    for (const Case& c : cases) EXPECT_EQ(N(Make(c.v).GetDumpDisplayString(true).c_str()), c.text);
}

TEST(InterpretedStateTest, BothConstructors) {
    // The short constructor leaves the cleared and hidden flags false and sets the highest
    // constraining priority to 10000000.
    InterpretedState brief(true, CZString(u"info"), CZString());
    EXPECT_TRUE(brief.IsDisabled());
    EXPECT_FALSE(brief.IsCleared());
    EXPECT_FALSE(brief.IsHidden());
    EXPECT_TRUE(brief.HasInfoBtnMsg());
    EXPECT_FALSE(brief.HasCbrBtnMsg());
    EXPECT_EQ(brief.GetMaxConstrainingFeatPriority(), 10000000);
    EXPECT_EQ(N(brief.GetInfoBtnMsg().c_str()), "info");

    InterpretedState full(false, true, true, CZString(), CZString(u"device says no"), 42);
    EXPECT_FALSE(full.IsDisabled());
    EXPECT_TRUE(full.IsCleared());
    EXPECT_TRUE(full.IsHidden());
    EXPECT_FALSE(full.HasInfoBtnMsg());
    EXPECT_EQ(N(full.GetCbrBtnMsg().c_str()), "device says no");
    EXPECT_EQ(full.GetMaxConstrainingFeatPriority(), 42);
    InterpretedState copy(full);
    // The copy starts out hidden and not disabled, so the checks below show that assignment
    // replaces the flags as well as the messages.
    copy = brief;
    EXPECT_TRUE(copy.IsDisabled());
    EXPECT_FALSE(copy.IsHidden());
    EXPECT_EQ(N(copy.GetInfoBtnMsg().c_str()), "info");
}

}  // namespace feature_priority_test
