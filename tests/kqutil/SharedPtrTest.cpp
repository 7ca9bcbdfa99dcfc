/*
 * Checks that SharedPtr compares the objects it points to, not their addresses, and that it
 * deletes an object exactly when the last owning copy lets go. Deletions are counted through a
 * counter that lives outside the tracked objects.
 */
#include <gtest/gtest.h>

#include <set>
#include "utilities/utilitiesdll/SharedPtr.h"

namespace {
struct Tracked {
    explicit Tracked(int v, int* deaths = nullptr) : value(v), deaths(deaths) {}
    ~Tracked() {
        if (deaths) ++*deaths;
    }
    bool operator==(const Tracked& other) const { return value == other.value; }
    bool operator<(const Tracked& other) const { return value < other.value; }
    int value;
    int* deaths;
};
}  // namespace

TEST(SharedPtrTest, ComparesPointedToObjects) {
    SharedPtr<Tracked> a(new Tracked(1));
    SharedPtr<Tracked> b(new Tracked(1));
    SharedPtr<Tracked> c(new Tracked(2));
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a < c);
    // a and b hold different objects of equal value, so the set keeps one of them beside c.
    std::set<SharedPtr<Tracked>> set{a, b, c};
    EXPECT_EQ(set.size(), 2u);
}

TEST(SharedPtrTest, OwnershipAndReset) {
    int deaths = 0;
    Tracked* raw = new Tracked(5, &deaths);
    {
        SharedPtr<Tracked> a(raw);
        SharedPtr<Tracked> b(a);
        EXPECT_EQ(a.GetReferenceCount(), 2);
        b.Reset(raw);  // the object already held: nothing changes
        EXPECT_EQ(a.GetReferenceCount(), 2);
        EXPECT_EQ(b->value, 5);
        // Released through a, yet b must not delete the object either: ownership belongs to the
        // shared state, not to one copy.
        EXPECT_EQ(a.ReleaseOwnership(), raw);
    }
    EXPECT_EQ(deaths, 0);  // released ownership: the last copy left it alive
    delete raw;
    EXPECT_EQ(deaths, 1);

    deaths = 0;
    SharedPtr<Tracked> owner(new Tracked(1, &deaths));
    SharedPtr<Tracked> other(owner);
    owner.Reset(new Tracked(2, &deaths));
    EXPECT_EQ(deaths, 0);
    // other was the last holder of the first object, so this assignment deletes it.
    other = owner;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(other->value, 2);
    // With false the pointer does not own its object, so assigning over it leaves the object for
    // the test to delete.
    SharedPtr<Tracked> notOwned(new Tracked(3), false);
    Tracked* keep = notOwned.Get();
    notOwned = owner;
    delete keep;
}
