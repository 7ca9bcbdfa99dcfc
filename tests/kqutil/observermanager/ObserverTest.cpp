#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "utilities/ground/Exceptions.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/observermanager/ObserverRef.h"
#include "tests/kqutil/observermanager/ObserverTestTypes.h"
#include "tests/support/TestSupport.h"

namespace observer_test {

using namespace observertest;

namespace {
std::string N(const CZString& text) { return kqtest::N(text.c_str()); }

NotificationBundle MakeBundle(const std::vector<int>& values) {
    NotificationBundle bundle;
    for (int value : values) bundle.AddNotification(TestNotification(1, value));
    return bundle;
}
}  // namespace

TEST(NotificationBundleTest, HoldsEachNotificationOnceInTheirOwnOrder) {
    NotificationBundle bundle = MakeBundle({3, 1, 3, 2});
    EXPECT_EQ(bundle.GetNumberOfNotifications(), 3u);
    EXPECT_EQ(Describe(bundle), "[1.1,1.2,1.3]");

    EXPECT_TRUE(bundle.IsEqual(MakeBundle({2, 3, 1})));
    EXPECT_TRUE(bundle == MakeBundle({1, 2, 3, 1}));
    EXPECT_FALSE(bundle.IsEqual(MakeBundle({1, 2})));
    EXPECT_FALSE(bundle.IsEqual(MakeBundle({1, 2, 4})));
    EXPECT_FALSE(MakeBundle({1}).IsEqual(TestNotification(1, 1)));

    // Copies and clones share the notifications but not the set.
    std::unique_ptr<INotification> clone = bundle.Clone();
    NotificationBundle copy(bundle);
    NotificationBundleIterator it = copy.GetIterator();
    it.Discard();
    EXPECT_EQ(Describe(*clone), "[1.1,1.2,1.3]");
    EXPECT_EQ(Describe(copy), "[1.2,1.3]");
    EXPECT_EQ(Describe(bundle), "[1.1,1.2,1.3]");
}

TEST(NotificationBundleTest, OrdersAgainstBundlesAndSingleNotifications) {
    struct Case {
        std::vector<int> left;
        std::vector<int> right;  // empty with single: a single notification 1.2
        bool single;
        bool less;
    };
    const Case cases[] = {
        {{}, {}, false, false},     {{}, {1}, false, true},    {{1}, {}, false, false},
        {{1, 5}, {2}, false, true}, {{2}, {1, 5}, false, false}, {{1}, {1, 2}, false, true},
        {{}, {}, true, true},       {{1}, {}, true, true},     {{3}, {}, true, false},
    };
    for (const Case& c : cases) {
        NotificationBundle left = MakeBundle(c.left);
        bool less = c.single ? left.LessThan(TestNotification(1, 2)) : left.LessThan(MakeBundle(c.right));
        EXPECT_EQ(less, c.less) << Describe(left) << " < " << (c.single ? "1.2" : Describe(MakeBundle(c.right)));
    }
}

TEST(NotificationBundleTest, IteratorWalksDiscardsAndStopsAtTheEnd) {
    NotificationBundle empty;
    NotificationBundleIterator none = empty.GetIterator();
    EXPECT_FALSE(none.MoreNotifications());
    try {
        none.GetNext();
        FAIL() << "GetNext past the end";
    } catch (const ExceptionIteratorOutOfBounds& e) {
        EXPECT_TRUE(e.GetExceptionMesage().IsEmpty());
        EXPECT_EQ(N(e.GetExceptionLocationFunctionName()), "NotificationBundleIterator::GetNext");
    }
    try {
        none.Discard();
        FAIL() << "Discard past the end";
    } catch (const ExceptionIteratorOutOfBounds& e) {
        EXPECT_EQ(N(e.GetExceptionLocationFunctionName()), "NotificationBundleIterator::Discard");
    }

    NotificationBundle bundle = MakeBundle({1, 2, 3});
    NotificationBundleIterator it = bundle.GetIterator();
    EXPECT_EQ(dynamic_cast<const TestNotification&>(it.GetNext()).Value(), 1);
    NotificationBundleIterator ahead = it;  // a copy walks on its own
    EXPECT_EQ(dynamic_cast<const TestNotification&>(ahead.GetNext()).Value(), 2);
    it.Discard();  // removes 1.2, the one it would return next
    EXPECT_FALSE(it.MoreNotifications());
    EXPECT_THROW(it.GetNext(), ExceptionIteratorOutOfBounds);
    EXPECT_EQ(bundle.GetNumberOfNotifications(), 2u);
    EXPECT_EQ(Describe(bundle), "[1.1,1.3]");
    EXPECT_EQ(dynamic_cast<const TestNotification&>(ahead.GetNext()).Value(), 3);
}

TEST(ObserverTest, IdsAreConsecutiveAndCopiesAreNewObservers) {
    std::vector<std::string> log;
    Recorder first("a", log);
    Recorder second("b", log);
    EXPECT_EQ(second.GetObserverId(), first.GetObserverId() + 1);
    Recorder copy(first);
    EXPECT_EQ(copy.GetObserverId(), second.GetObserverId() + 1);
    copy = second;  // assignment keeps the own identity
    EXPECT_EQ(copy.GetObserverId(), second.GetObserverId() + 1);

    EXPECT_EQ(N(first.GetObserverClassNameHeirarchy()), "IObserver class observertest::Recorder");
    EXPECT_EQ(N(first.GetDumpDisplayString(true)), "IObserver class observertest::Recorder");
}

TEST(ObserverTest, ReferencesForwardWithTheirPriorityUntilTheObserverIsGone) {
    std::vector<std::string> log;
    SharedPtr<ObserverRef> low, high, sameAgain;
    {
        Recorder observer("a", log);
        low = observer.GetObserverRef(3);
        high = observer.GetObserverRef(7);
        sameAgain = observer.GetObserverRef(3);  // equal to low in the ObserverRef order
        EXPECT_EQ(low->GetObserverId(), observer.GetObserverId());
        EXPECT_EQ(high->GetObserverPriority(), 7u);
        EXPECT_TRUE(low == sameAgain);
        EXPECT_TRUE(low < high);

        high->ProcessNotification(TestNotification(1, 1), 0);
        EXPECT_EQ(observer.lastPriority, 7u);
        EXPECT_EQ(log, std::vector<std::string>{"a:1.1"});
    }
    for (const SharedPtr<ObserverRef>* reference : {&low, &high, &sameAgain}) {
        EXPECT_FALSE((*reference)->DoesObserverExist());
        (*reference)->ProcessNotification(TestNotification(1, 2), 0);
    }
    EXPECT_EQ(log.size(), 1u);
}

// An observer that hands out reference after reference drops the ones only it
// holds, and still tells every reference held elsewhere when it goes.
TEST(ObserverTest, ManyPassingReferencesLeaveTheHeldOnesTold) {
    std::vector<std::string> log;
    std::vector<SharedPtr<ObserverRef>> held;
    {
        Recorder observer("a", log);
        for (unsigned i = 0; i < 2000; ++i) {
            SharedPtr<ObserverRef> passing = observer.GetObserverRef(i % 7);
            if (i % 250 == 0) held.push_back(passing);
        }
        for (const SharedPtr<ObserverRef>& reference : held) EXPECT_TRUE(reference->DoesObserverExist());
    }
    ASSERT_EQ(held.size(), 8u);
    for (const SharedPtr<ObserverRef>& reference : held) EXPECT_FALSE(reference->DoesObserverExist());
}

TEST(ObserverTest, ReferenceOrderIsPriorityThenObserverId) {
    std::vector<std::string> log;
    Recorder a("a", log);
    Recorder b("b", log);  // larger id
    struct Case {
        IObserver* left;
        unsigned leftPriority;
        IObserver* right;
        unsigned rightPriority;
        bool less;
        bool equal;
    };
    const Case cases[] = {
        {&a, 3, &b, 3, true, false}, {&b, 3, &a, 3, false, false}, {&b, 2, &a, 3, true, false},
        {&a, 5, &b, 3, false, false}, {&a, 4, &a, 4, false, true},
    };
    for (const Case& c : cases) {
        SharedPtr<ObserverRef> left = c.left->GetObserverRef(c.leftPriority);
        SharedPtr<ObserverRef> right = c.right->GetObserverRef(c.rightPriority);
        EXPECT_EQ(*left < *right, c.less) << c.leftPriority << " vs " << c.rightPriority;
        EXPECT_EQ(*left == *right, c.equal) << c.leftPriority << " vs " << c.rightPriority;
    }
}

TEST(ObserverSubjectTest, DisplayStringsAndAssignment) {
    struct Case {
        int type;
        const char* text;
    };
    const Case cases[] = {{1, "IOSET_EVENT"}, {2, "IOSET_FEATURECHANGE"}, {0, "UNKNOWN!"}, {9, "UNKNOWN!"}};
    for (const Case& c : cases) {
        EXPECT_EQ(N(IObserverSubject::GetDebugDisplayString(static_cast<IObserverSubject::IObserverSubjectEnum>(c.type))),
                  c.text);
    }

    TestSubject change(4, IObserverSubject::IOSET_FEATURECHANGE);
    EXPECT_EQ(N(change.GetDumpDisplayString(false)), "IObserverSubject(IOSET_FEATURECHANGE) class observertest::TestSubject");
    EXPECT_FALSE(change.HasWildcards());

    // Assignment copies the wildcard flag; the target keeps its type.
    change = TestSubject(kAny, IObserverSubject::IOSET_EVENT);
    EXPECT_TRUE(change.HasWildcards());
    EXPECT_EQ(change.GetIObserverSubjectType(), IObserverSubject::IOSET_FEATURECHANGE);
    TestSubject copy(change);
    EXPECT_EQ(N(copy.GetTypeDebugDisplayString()), "IOSET_FEATURECHANGE");
    EXPECT_TRUE(copy.HasWildcards());
}

}  // namespace observer_test
