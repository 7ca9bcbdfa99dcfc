#include <gtest/gtest.h>

#include <set>
#include "uicomponent/controls/UIControlIdAllocator.h"

namespace ui_control_id_allocator_test {

namespace {

enum Type { kCombo = 5, kText = 16, kHyperlink = 17, kImage = 18, kButton = 19 };
const int kNoFeature = 1;

}  // namespace

TEST(UIControlIdAllocatorTest, FeaturesBelow2331GiveTenTimesTheirNumberAndTheRestTheCounter) {
    UIControlIdAllocator page(0);
    EXPECT_EQ(page.allocateId(2330, kCombo, -1, -1), 23300);
    EXPECT_EQ(page.allocateId(2331, kCombo, -1, -1), 50010);
    EXPECT_EQ(page.allocateId(2400, kCombo, -1, -1), 50020);
    // A second molecule of the same feature that computes no id: the counter.
    EXPECT_EQ(page.allocateId(2330, kCombo, -1, -1), 50030);
    UIControlIdAllocator popup(500);
    EXPECT_EQ(popup.allocateId(3000, kCombo, -1, -1), 50510);
}

TEST(UIControlIdAllocatorTest, ControlsWithoutFeatureComputeTheirIdAndSkipTakenOnes) {
    struct Case {
        int type, a, b, id;
    } cases[] = {
        {kText, 1, -1, 30001},      {kText, 1, -1, 30002},   // the second text with a = 1
        {kHyperlink, 5001, -1, 30003},                        // 5001 mod 5000 = 1: taken twice over
        {kImage, 2001, -1, 35001},  {kImage, 1, -1, 35002},
        {kButton, 3, 26, 40152},    {kButton, 3, 1, 40202},  // 40152 taken: a becomes 4
        {kButton, 0, 0, 50010},     {kCombo, 7, 7, 50020},  // nothing to compute: the counter
    };
    UIControlIdAllocator page(0);
    for (const Case& c : cases) EXPECT_EQ(page.allocateId(kNoFeature, c.type, c.a, c.b), c.id) << c.type << " " << c.a;
    // A feature's id taken already: computed from a and b instead.
    EXPECT_EQ(page.allocateId(3, kText, 9, -1), 30);
    EXPECT_EQ(page.allocateId(3, kText, 9, -1), 30009);
}

TEST(UIControlIdAllocatorTest, CounterAndComputedIdsNeverMeet) {
    // A counter id first: the button that computes it moves on.
    UIControlIdAllocator counterFirst(0);
    EXPECT_EQ(counterFirst.allocateId(2331, kCombo, -1, -1), 50010);
    EXPECT_EQ(counterFirst.allocateId(kNoFeature, kButton, 200, 5), 50060);
    // A computed id first: the counter steps over it.
    UIControlIdAllocator computedFirst(0);
    EXPECT_EQ(computedFirst.allocateId(kNoFeature, kButton, 200, 5), 50010);
    EXPECT_EQ(computedFirst.allocateId(2331, kCombo, -1, -1), 50020);
    // Info buttons skip every id handed out, counter ones included.
    UIControlIdAllocator infos(0);
    EXPECT_EQ(infos.allocateIdFrom(60000), 60000);
    EXPECT_EQ(infos.allocateIdFrom(60000), 60010);
    EXPECT_EQ(infos.allocateId(kNoFeature, kButton, 400, 0), 60050);  // 60000 taken: a becomes 401
    std::set<int> seen;
    UIControlIdAllocator mixed(0);
    for (int i = 1; i <= 300; ++i) {
        EXPECT_TRUE(seen.insert(mixed.allocateId(kNoFeature, kButton, i, 5)).second) << i;
        EXPECT_TRUE(seen.insert(mixed.allocateId(2331 + i, kCombo, -1, -1)).second) << i;
        EXPECT_TRUE(seen.insert(mixed.allocateIdFrom(60000)).second) << i;
    }
}

}  // namespace ui_control_id_allocator_test
