#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include "utilities/ground/SharedPtr.h"

namespace shared_ptr_test {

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
    other = owner;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(other->value, 2);
    SharedPtr<Tracked> notOwned(new Tracked(3), false);
    Tracked* keep = notOwned.Get();
    notOwned = owner;
    delete keep;
}

namespace {
struct Base {
    virtual ~Base() = default;
    bool operator==(const Base&) const { return true; }
    bool operator<(const Base&) const { return false; }
};
struct Other {
    virtual ~Other() = default;
    int padding = 7;
};
// The derived part sits after a second base, so the cast moves the address.
struct Derived : Other, Base {
    explicit Derived(int* deaths) : deaths(deaths) {}
    ~Derived() override { ++*deaths; }
    bool operator==(const Derived& other) const { return value == other.value; }
    bool operator<(const Derived& other) const { return value < other.value; }
    int value = 9;
    int* deaths;
};
}  // namespace

// An empty pointer holds no count: its copies, assignments, casts and
// resets are empty too, and one made empty again frees what it held.
TEST(SharedPtrTest, EmptyPointersShareNothing) {
    int deaths = 0;
    SharedPtr<Tracked> empty;
    SharedPtr<Tracked> copy(empty);
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(empty.GetReferenceCount(), 1);
    EXPECT_EQ(empty.ReleaseOwnership(), nullptr);
    empty.Reset(nullptr);
    EXPECT_EQ(empty.Get(), nullptr);

    SharedPtr<Tracked> held(new Tracked(4, &deaths));
    copy = held;
    EXPECT_EQ(held.GetReferenceCount(), 2);
    copy = empty;
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(held.GetReferenceCount(), 1);
    held.Reset(nullptr);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(held.Get(), nullptr);
    held.Reset(new Tracked(5, &deaths));
    EXPECT_EQ(held->value, 5);

    const SharedPtr<const Tracked> cast(empty, SHARED_PTR_STATIC_CAST);
    EXPECT_EQ(cast.Get(), nullptr);
    std::swap(held, empty);
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_EQ(empty->value, 5);
}

// A borrowed key finds an equal element and leaves both objects alone.
TEST(SharedPtrTest, ABorrowedKeyLooksUpWithoutOwning) {
    int deaths = 0;
    std::set<SharedPtr<Tracked>> set{SharedPtr<Tracked>(new Tracked(1, &deaths)),
                                     SharedPtr<Tracked>(new Tracked(2, &deaths))};
    {
        const Tracked probe(2, &deaths);
        const SharedPtr<Tracked>::Borrowed key(probe);
        EXPECT_EQ(key.Get().Get(), &probe);
        auto found = set.find(key.Get());
        ASSERT_NE(found, set.end());
        EXPECT_EQ((*found)->value, 2);
        EXPECT_EQ(found->GetReferenceCount(), 1);
        EXPECT_EQ(set.count(SharedPtr<Tracked>::Borrowed(Tracked(3)).Get()), 0u);
        EXPECT_EQ(set.erase(SharedPtr<Tracked>::Borrowed(probe).Get()), 1u);
        EXPECT_EQ(deaths, 1) << "the erased element only";
    }
    EXPECT_EQ(deaths, 2) << "and the probe, by its own scope";
    EXPECT_EQ(set.size(), 1u);
}

TEST(SharedPtrTest, AStaticCastSharesTheObjectAndKeepsItsOwnerAlive) {
    int deaths = 0;
    Derived* object = new Derived(&deaths);
    SharedPtr<Base> owner(object);
    {
        SharedPtr<const Derived> cast(owner, SHARED_PTR_STATIC_CAST);
        EXPECT_EQ(object, cast.Get());
        EXPECT_EQ(9, cast->value);
        EXPECT_EQ(2, owner.GetReferenceCount()) << "the owner's count goes up";
        SharedPtr<const Derived> copy(cast);
        EXPECT_EQ(2, owner.GetReferenceCount()) << "copies of the cast share its block";
        EXPECT_EQ(2, cast.GetReferenceCount());
    }
    EXPECT_EQ(1, owner.GetReferenceCount());
    EXPECT_EQ(0, deaths);

    // The cast outlives the owner: the object dies with the cast's last copy, once.
    SharedPtr<const Derived> survivor(owner, SHARED_PTR_STATIC_CAST);
    owner.Reset(nullptr);
    EXPECT_EQ(0, deaths);
    EXPECT_EQ(9, survivor->value);
    survivor = SharedPtr<const Derived>();
    EXPECT_EQ(1, deaths);
}

namespace {
struct Node {
    explicit Node(int v, int* deaths) : value(v), deaths(deaths) {}
    ~Node() { ++*deaths; }
    bool operator==(const Node& other) const { return value == other.value; }
    bool operator<(const Node& other) const { return value < other.value; }
    int value;
    int* deaths;
    SharedPtr<Node> next;
};
}  // namespace

// Walking a chain by assignment: the pointer assigned from lives inside the
// node the assignment releases (ASan reports a use after free otherwise).
// A borrowed pointer finds its equal in a set, and neither it nor a copy
// taken while it is held deletes the caller's object.
TEST(SharedPtrTest, ABorrowedPointerLooksUpWithoutOwningTheObject) {
    int deaths = 0;
    std::set<SharedPtr<Tracked>> set{SharedPtr<Tracked>(new Tracked(4, &deaths))};
    Tracked caller(4, &deaths);
    {
        const SharedPtr<Tracked>::Borrowed key(caller);
        EXPECT_EQ(key.Get().Get(), &caller);
        EXPECT_EQ(1u, set.count(key.Get()));
        {
            SharedPtr<Tracked> copy(key.Get());
            EXPECT_EQ(copy.GetReferenceCount(), 3);
        }
        EXPECT_EQ(1u, set.erase(key.Get()));
    }
    EXPECT_EQ(deaths, 1) << "only the set's own object died";
    EXPECT_EQ(caller.value, 4);
}

TEST(SharedPtrTest, AssigningFromInsideTheReleasedObjectKeepsTheTarget) {
    int deaths = 0;
    SharedPtr<Node> walk(new Node(1, &deaths));
    walk->next = SharedPtr<Node>(new Node(2, &deaths));
    walk->next->next = SharedPtr<Node>(new Node(3, &deaths));
    walk = walk->next;
    EXPECT_EQ(deaths, 1);
    ASSERT_EQ(walk->value, 2);
    walk = walk->next;
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(walk->value, 3);
    EXPECT_EQ(walk.GetReferenceCount(), 1);
}

// An object made together with its count: shared, compared and destroyed
// once like any other; a static cast keeps it alive; its ownership cannot be
// handed out, since its memory is the count's.
TEST(SharedPtrTest, AnObjectMadeWithItsCountLivesAsLongAsItsLastCopy) {
    int deaths = 0;
    {
        SharedPtr<Tracked> made = SharedPtr<Tracked>::Make(4, &deaths);
        EXPECT_EQ(made->value, 4);
        SharedPtr<Tracked> copy(made);
        EXPECT_EQ(made.GetReferenceCount(), 2);
        EXPECT_TRUE(copy == SharedPtr<Tracked>(new Tracked(4)));
        EXPECT_THROW(copy.ReleaseOwnership(), std::logic_error);
        copy.Reset(new Tracked(6, &deaths));
        EXPECT_EQ(made.GetReferenceCount(), 1);
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 2);

    deaths = 0;
    SharedPtr<Base> owner = SharedPtr<Base>::Make();
    SharedPtr<Derived> derivedOwner = SharedPtr<Derived>::Make(&deaths);
    SharedPtr<const Derived> survivor(derivedOwner, SHARED_PTR_STATIC_CAST);
    derivedOwner.Reset(nullptr);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(survivor->value, 9);
    survivor = SharedPtr<const Derived>();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(owner.GetReferenceCount(), 1);
}

// A derived object made in the block of a pointer to its base, at a base
// that is not its first: destroyed once through the base, its memory freed
// from the block's start (ASan reports a bad free or a leak otherwise).
TEST(SharedPtrTest, ADerivedObjectMadeAsItsBaseDiesOnceWithItsLastCopy) {
    int deaths = 0;
    {
        SharedPtr<Base> made = SharedPtr<Base>::MakeAs<Derived>(&deaths);
        SharedPtr<const Derived> cast(made, SHARED_PTR_STATIC_CAST);
        EXPECT_EQ(cast->value, 9);
        EXPECT_EQ(static_cast<const Base*>(cast.Get()), made.Get());
        SharedPtr<Base> copy(made);
        EXPECT_EQ(made.GetReferenceCount(), 3);
        EXPECT_THROW(copy.ReleaseOwnership(), std::logic_error);
        made = SharedPtr<Base>();
        copy = SharedPtr<Base>();
        EXPECT_EQ(deaths, 0) << "the cast keeps it";
    }
    EXPECT_EQ(deaths, 1);
}

namespace {
struct ThrowsOnMaking {
    explicit ThrowsOnMaking(int) { throw std::runtime_error("not made"); }
};
}  // namespace

TEST(SharedPtrTest, AMakeWhoseObjectThrowsLeavesNothingBehind) {
    EXPECT_THROW(SharedPtr<ThrowsOnMaking>::Make(1), std::runtime_error);  // ASan reports a leak otherwise
}

}  // namespace shared_ptr_test
