#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "utilities/ground/Exceptions.h"
#include "utilities/observermanager/NotificationStagingArea.h"
#include "utilities/observermanager/ObserverManager.h"
#include "utilities/observermanager/ObserverManagerWithNotificationBundling.h"
#include "tests/kqutil/observermanager/ObserverTestTypes.h"
#include "utilities/ground/ThrowSupport.h"

namespace observer_manager_test {

using namespace observertest;
using Log = std::vector<std::string>;

namespace {

// How a throwing observer fails.
enum class Failure { Zelor, NonStandard };

[[noreturn]] void Fail(Failure failure) {
    if (failure == Failure::Zelor) ZLR_THROW(ExceptionUserFailure, u"observer failed");
    throw 7;
}

// Runs call and tells which failure came out of it ("none" when none did).
template <class Call>
std::string FailureOf(Call call) {
    try {
        call();
    } catch (const ExceptionUserFailure&) {
        return "zelor";
    } catch (const std::runtime_error& e) {
        return e.what();
    } catch (int) {
        return "int";
    }
    return "none";
}

std::string Expected(Failure failure) { return failure == Failure::Zelor ? "zelor" : "int"; }

class ObserverManagerTest : public ::testing::Test {
protected:
    ObserverManagerWithNotificationBundling manager{CZString(u"test"), true};
    Log log;

    SharedPtr<ObserverRef> Register(IObserver& observer, unsigned priority, std::initializer_list<int> keys) {
        SharedPtr<ObserverRef> reference = observer.GetObserverRef(priority);
        for (int key : keys) manager.RegisterObserver(reference, TestSubject(key));
        return reference;
    }
    void Add(int key, int value) { manager.AddNotification(TestNotification(key, value), TestSubject(key)); }
};

// ---- Immediate delivery -------------------------------------------------------------

class ObserverManagerLookupTest : public ::testing::TestWithParam<bool> {};

TEST_P(ObserverManagerLookupTest, DeliversInPriorityThenObserverIdOrder) {
    ObserverManager manager(CZString(u"plain"), GetParam());
    Log log;
    Recorder a("a", log), b("b", log), c("c", log);
    SharedPtr<ObserverRef> refA = a.GetObserverRef(3);
    manager.RegisterObserver(c.GetObserverRef(5), TestSubject(1));
    manager.RegisterObserver(b.GetObserverRef(3), TestSubject(1));
    manager.RegisterObserver(refA, TestSubject(1));
    manager.RegisterObserver(refA, TestSubject(1));  // kept once
    manager.RegisterObserver(b.GetObserverRef(3), TestSubject(2));

    manager.SendNotification(TestNotification(1, 1), TestSubject(1));
    manager.SendNotification(TestNotification(3, 1), TestSubject(3));
    EXPECT_EQ(log, (Log{"a:1.1", "b:1.1", "c:1.1"}));
    EXPECT_EQ(c.lastPriority, 5u);
    EXPECT_EQ(c.lastMatchedKey, 1);

    manager.UnregisterObserver(refA, TestSubject(1));
    log.clear();
    manager.SendNotification(TestNotification(1, 2), TestSubject(1));
    EXPECT_EQ(log, (Log{"b:1.2", "c:1.2"}));
}

INSTANTIATE_TEST_SUITE_P(HashAndScan, ObserverManagerLookupTest, ::testing::Bool());

TEST_F(ObserverManagerTest, WildcardRegistrationsMatchOnlyWhenTheSentSubjectAcceptsThem) {
    struct Case {
        int registered;
        int sent;
        bool delivered;
    };
    const Case cases[] = {{kAny, 2, true}, {kAny, kAny, true}, {2, kAny, false}, {2, 2, true}, {3, 2, false}};
    for (const Case& c : cases) {
        ObserverManager plain(CZString(u"plain"), true);
        Log seen;
        Recorder r("r", seen);
        plain.RegisterObserver(r.GetObserverRef(0), TestSubject(c.registered));
        plain.SendNotification(TestNotification(c.sent, 1), TestSubject(c.sent));
        EXPECT_EQ(seen.size(), c.delivered ? 1u : 0u) << c.registered << " <- " << c.sent;
        if (c.delivered) {
            EXPECT_EQ(r.lastMatchedKey, c.registered);  // the delivered copy knows the match
        }
    }
}

// What a subject's wildcard matches were is kept between sends; every
// change of the wildcard registrations still shows in the next send, and a
// registration made during a send is reached by it.
TEST_F(ObserverManagerTest, WildcardRegistrationsFollowEveryChangeBetweenAndDuringSends) {
    ObserverManager plain(CZString(u"plain"), true);
    Log seen;
    Recorder any("any", seen), exact("exact", seen), late("late", seen);
    const SharedPtr<ObserverRef> anyRef = any.GetObserverRef(0);
    auto send = [&](int key, int value) {
        seen.clear();
        plain.SendNotification(TestNotification(key, value), TestSubject(key));
        return seen;
    };
    plain.RegisterObserver(anyRef, TestSubject(kAny));
    EXPECT_EQ(send(2, 1), (Log{"any:2.1"}));
    EXPECT_EQ(send(2, 2), (Log{"any:2.2"})) << "the same subject again";
    plain.UnregisterObserver(anyRef, TestSubject(kAny));
    EXPECT_EQ(send(2, 3), Log{}) << "the wildcard registration is gone";
    plain.RegisterObserver(anyRef, TestSubject(kAny));
    EXPECT_EQ(send(2, 4), (Log{"any:2.4"})) << "and back";
    EXPECT_EQ(send(3, 1), (Log{"any:3.1"})) << "another subject";

    // An exact observer that registers a wildcard one: it is served in the
    // same send, after the exact registrations, and in every later one.
    plain.RegisterObserver(exact.GetObserverRef(0), TestSubject(2));
    exact.onNotify = [&](const INotification&) { plain.RegisterObserver(late.GetObserverRef(1), TestSubject(kAny)); };
    EXPECT_EQ(send(2, 5), (Log{"exact:2.5", "any:2.5", "late:2.5"}));
    exact.onNotify = nullptr;
    EXPECT_EQ(send(3, 2), (Log{"any:3.2", "late:3.2"}));
    plain.UnregisterObserver(anyRef, TestSubject(kAny));
    plain.UnregisterObserver(late.GetObserverRef(1), TestSubject(kAny));
    EXPECT_EQ(send(3, 3), Log{});
    EXPECT_EQ(send(2, 6), (Log{"exact:2.6"}));

    // More changes between two sends than are followed one by one.
    plain.RegisterObserver(anyRef, TestSubject(kAny));
    EXPECT_EQ(send(2, 7), (Log{"exact:2.7", "any:2.7"}));
    for (int i = 0; i < 50; ++i) {
        plain.UnregisterObserver(anyRef, TestSubject(kAny));
        plain.RegisterObserver(anyRef, TestSubject(kAny));
    }
    EXPECT_EQ(send(2, 8), (Log{"exact:2.8", "any:2.8"}));
    plain.UnregisterObserver(anyRef, TestSubject(kAny));
    EXPECT_EQ(send(2, 9), (Log{"exact:2.9"}));
}

TEST_F(ObserverManagerTest, ObserversUnregisteringDuringDeliveryAreSkippedAndRemovedAfterTheOuterSend) {
    Recorder a("a", log), b("b", log), c("c", log);
    SharedPtr<ObserverRef> refA = Register(a, 0, {1});
    SharedPtr<ObserverRef> refB = Register(b, 0, {1});
    SharedPtr<ObserverRef> refC = Register(c, 0, {1});
    a.onNotify = [&](const INotification&) {
        manager.UnregisterObserver(refA, TestSubject(1));
        manager.UnregisterObserver(refC, TestSubject(1));
        manager.SendNotification(TestNotification(1, 2), TestSubject(1));  // nested: a and c are skipped
    };
    Add(1, 1);
    EXPECT_EQ(log, (Log{"a:1.1", "b:1.2", "b:1.1"}));

    log.clear();
    Add(1, 3);
    EXPECT_EQ(log, (Log{"b:1.3"}));
    manager.UnregisterObserver(refB, TestSubject(1));
    EXPECT_FALSE(manager.HasObservers());
}

// After the outer send only the marked removals are applied: a removal taken
// back by registering again is kept, and one applied already is not applied
// twice. Registrations of destroyed observers go at the same time, however
// they came to be there.
TEST_F(ObserverManagerTest, MarkedRemovalsAndDestroyedObserversGoAfterTheOuterSend) {
    Recorder a("a", log), b("b", log);
    SharedPtr<ObserverRef> refA = Register(a, 0, {1});
    SharedPtr<ObserverRef> refB = Register(b, 0, {1, 2});
    a.onNotify = [&](const INotification&) {
        manager.UnregisterObserver(refA, TestSubject(1));
        manager.UnregisterObserver(refA, TestSubject(1));  // marked twice
        manager.UnregisterObserver(refB, TestSubject(1));
        manager.RegisterObserver(refB, TestSubject(1));  // taken back
        manager.UnregisterObserver(refB, TestSubject(2));
    };
    Add(1, 1);
    log.clear();
    Add(1, 2);
    Add(2, 1);
    EXPECT_EQ(log, (Log{"b:1.2"}));

    // An observer destroyed while registered, and a reference of a destroyed
    // observer registered afterwards: both go with the next marked removal.
    auto gone = std::make_unique<Recorder>("gone", log);
    Register(*gone, 0, {3});
    gone.reset();
    auto dead = std::make_unique<Recorder>("dead", log);
    SharedPtr<ObserverRef> refDead = dead->GetObserverRef(0);
    dead.reset();
    for (bool destroyedBefore : {true, false}) {
        ObserverManagerWithNotificationBundling fresh(CZString(u"fresh"), true);
        Recorder x("x", log);
        SharedPtr<ObserverRef> refX = x.GetObserverRef(0);
        fresh.RegisterObserver(refX, TestSubject(5));
        if (destroyedBefore) {
            fresh.RegisterObserver(refDead, TestSubject(6));
        } else {
            auto later = std::make_unique<Recorder>("later", log);
            fresh.RegisterObserver(later->GetObserverRef(0), TestSubject(6));
            later.reset();
        }
        x.onNotify = [&](const INotification&) { fresh.UnregisterObserver(refX, TestSubject(5)); };
        fresh.AddNotification(TestNotification(5, 1), TestSubject(5));
        EXPECT_FALSE(fresh.HasObservers()) << destroyedBefore;
    }
    manager.UnregisterObserver(refB, TestSubject(1));
    a.onNotify = nullptr;
    Register(a, 0, {4});
    a.onNotify = [&](const INotification&) { manager.UnregisterObserver(refA, TestSubject(4)); };
    Add(4, 1);
    EXPECT_FALSE(manager.HasObservers()) << "the destroyed observer's registration went too";
}

TEST_F(ObserverManagerTest, ThrowingObserversDoNotStopASendAndTheFirstErrorReachesTheSender) {
    for (Failure failure : {Failure::Zelor, Failure::NonStandard}) {
        ObserverManagerWithNotificationBundling bundling(CZString(u"test"), true);
        Log seen;
        Recorder a("a", seen), b("b", seen), c("c", seen), staged("s", seen);
        a.onNotify = [&](const INotification&) { Fail(failure); };
        c.onNotify = [&](const INotification&) { throw std::runtime_error("second"); };
        SharedPtr<ObserverRef> refs[] = {a.GetObserverRef(0), b.GetObserverRef(0), c.GetObserverRef(0),
                                         staged.GetObserverRef(4)};
        for (SharedPtr<ObserverRef>& reference : refs) bundling.RegisterObserver(reference, TestSubject(1));

        EXPECT_EQ(FailureOf([&] { bundling.AddNotification(TestNotification(1, 1), TestSubject(1)); }),
                  Expected(failure));
        EXPECT_EQ(seen, (Log{"a:1.1", "b:1.1", "c:1.1"}));

        // A replacement that fails still ends: later notifications are staged
        // for everyone again.
        EXPECT_EQ(FailureOf([&] { bundling.ReplaceNotification(TestNotification(5, 5), TestNotification(1, 2)); }),
                  Expected(failure));
        c.onNotify = nullptr;
        a.onNotify = nullptr;
        seen.clear();
        bundling.AddNotification(TestNotification(1, 3), TestSubject(1));
        bundling.NotifyObservers();
        EXPECT_EQ(seen, (Log{"a:1.3", "b:1.3", "c:1.3", "s:[1.1,1.3]"}));  // nobody was unregistered

        // The send depth is back at 0: unregistering takes effect at once.
        for (SharedPtr<ObserverRef>& reference : refs) bundling.UnregisterObserver(reference, TestSubject(1));
        EXPECT_FALSE(bundling.HasObservers());
    }
}

// ---- Staging and bundling -----------------------------------------------------------

TEST_F(ObserverManagerTest, StagedObserversGetOneBundleEachInPriorityOrder) {
    Recorder now("now", log), late("late", log), early("early", log), earlyToo("early2", log);
    Register(now, 0, {1});
    Register(late, 5, {1, 2});
    Register(early, 3, {1});
    Register(earlyToo, 3, {1});
    Add(1, 2);
    Add(1, 1);
    Add(1, 2);
    Add(2, 1);
    EXPECT_EQ(log, (Log{"now:1.2", "now:1.1", "now:1.2"}));

    log.clear();
    manager.NotifyObservers();
    EXPECT_EQ(log, (Log{"early:[1.1,1.2]", "early2:[1.1,1.2]", "late:[1.1,1.2,2.1]"}));
    EXPECT_EQ(late.lastPriority, 5u);

    log.clear();
    manager.NotifyObservers();
    EXPECT_TRUE(log.empty());
}

// A send of an equal notification is skippable while the staging generation
// stands still: whatever happened between the two sends, the second would
// have changed nothing anyone receives.
TEST(ObserverManagerStagingTest, GenerationMovesWithEverythingThatCanChangeWhatASecondSendDelivers) {
    struct Setup {
        ObserverManagerWithNotificationBundling manager{CZString(u"test"), true};
        Log log;
        Recorder staged{"staged", log};
        Recorder now{"now", log};
        Setup() {
            for (int key : {1, 2}) manager.RegisterObserver(staged.GetObserverRef(5), TestSubject(key));
            manager.RegisterObserver(now.GetObserverRef(0), TestSubject(3));
        }
        void Add(int key, int value) { manager.AddNotification(TestNotification(key, value), TestSubject(key)); }
    };
    struct Case {
        const char* between;
        bool moves;
        std::function<void(Setup&)> act;
    };
    const Case cases[] = {
        {"nothing", false, [](Setup&) {}},
        {"another staged notification", false, [](Setup& t) { t.Add(2, 1); }},
        {"a delivery", true, [](Setup& t) { t.manager.NotifyObservers(); }},
        {"a revocation", true, [](Setup& t) { t.manager.RevokeNotification(TestNotification(3, 3)); }},
        {"a replacement", true,
         [](Setup& t) { t.manager.ReplaceNotification(TestNotification(3, 3), TestNotification(3, 4)); }},
        {"a registration", true,
         [](Setup& t) { t.manager.RegisterObserver(t.staged.GetObserverRef(4), TestSubject(1)); }},
        {"a withdrawal", true,
         [](Setup& t) { t.manager.UnregisterObserver(t.staged.GetObserverRef(5), TestSubject(1)); }},
        {"an observer served at once", true, [](Setup& t) { t.Add(3, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        Setup twice;
        const UINT64 before = twice.manager.GetStagingGeneration();
        twice.Add(1, 1);
        EXPECT_EQ(twice.manager.GetStagingGeneration(), before);
        c.act(twice);
        EXPECT_EQ(twice.manager.GetStagingGeneration() != before, c.moves);
        if (c.moves) continue;
        // Standing still, the second send is a no-op for every observer.
        Setup once;
        once.Add(1, 1);
        c.act(once);
        once.manager.NotifyObservers();
        twice.Add(1, 1);
        twice.manager.NotifyObservers();
        EXPECT_EQ(twice.log, once.log);
        EXPECT_FALSE(twice.log.empty());
    }
}

TEST_F(ObserverManagerTest, DisabledNotificationNestsAndTheLastEnableDelivers) {
    Recorder r("r", log);
    Register(r, 2, {1});
    manager.DisableObserverNotification();
    manager.DisableObserverNotification();
    Add(1, 1);
    manager.NotifyObservers();
    manager.EnableObserverNotification();
    EXPECT_TRUE(log.empty());
    manager.EnableObserverNotification();
    EXPECT_EQ(log, (Log{"r:[1.1]"}));

    // One enable too many holds delivery until the count is back at 0.
    log.clear();
    manager.EnableObserverNotification();
    Add(1, 2);
    manager.NotifyObservers();
    EXPECT_TRUE(log.empty());
    manager.DisableObserverNotification();
    manager.NotifyObservers();
    EXPECT_EQ(log, (Log{"r:[1.2]"}));
}

TEST_F(ObserverManagerTest, ReplaceReachesOnlyStagedObserversThatHeldTheOldNotification) {
    Recorder now("now", log), holder("holder", log), other("other", log);
    Register(now, 0, {1});
    Register(holder, 5, {1});
    Add(1, 1);  // staged for holder only: other registers later
    Register(other, 6, {1, 3});
    Add(3, 1);

    manager.ReplaceNotification(TestNotification(1, 1), TestNotification(1, 9));
    manager.ReplaceNotification(TestNotification(7, 7), TestNotification(1, 8));  // nobody holds 7.7
    manager.NotifyObservers();
    EXPECT_EQ(log, (Log{"now:1.1", "now:1.9", "now:1.8", "holder:[1.9]", "other:[3.1]"}));
}

TEST_F(ObserverManagerTest, RevokeRemovesMatchingNotificationsButKeepsTheEntries) {
    Recorder first("first", log), second("second", log);
    Register(first, 5, {1, 2});
    Register(second, 6, {1});
    Add(1, 1);
    Add(1, 2);
    Add(2, 1);
    manager.RevokeNotification(TestNotification(1, kAny));
    manager.RevokeNotification(TestNotification(2, 5));  // matches nothing
    manager.NotifyObservers();
    EXPECT_EQ(log, (Log{"first:[2.1]", "second:[]"}));
}

TEST_F(ObserverManagerTest, ObserverThatKeepsRestagingItselfIsStoppedByTheGuard) {
    struct Case {
        bool equalBundles;
        size_t deliveries;
    };
    const Case cases[] = {{false, NotificationStagingArea::kMaxObserverRepeats + 1},
                          {true, NotificationStagingArea::kMaxEqualBundleRepeats + 1}};
    for (const Case& c : cases) {
        ObserverManagerWithNotificationBundling bundling(CZString(u"guard"), true);
        Log seen;
        Recorder restager("r", seen), after("after", seen);
        bundling.RegisterObserver(restager.GetObserverRef(5), TestSubject(1));
        bundling.RegisterObserver(after.GetObserverRef(9), TestSubject(2));
        int next = 1;
        restager.onNotify = [&](const INotification&) {
            ++next;
            bundling.AddNotification(TestNotification(1, c.equalBundles ? 1 : next), TestSubject(1));
        };
        bundling.AddNotification(TestNotification(1, 1), TestSubject(1));
        bundling.AddNotification(TestNotification(2, 1), TestSubject(2));
        bundling.NotifyObservers();

        ASSERT_EQ(seen.size(), c.deliveries + 1) << (c.equalBundles ? "equal" : "distinct");
        EXPECT_EQ(seen.back(), "after:[2.1]");
        EXPECT_EQ(seen[c.deliveries - 1], c.equalBundles ? "r:[1.1]" : "r:[1." + std::to_string(c.deliveries) + "]");

        // The bundle staged by the last delivery was dropped, not kept.
        restager.onNotify = nullptr;
        seen.clear();
        bundling.NotifyObservers();
        EXPECT_TRUE(seen.empty());
    }
}

TEST_F(ObserverManagerTest, NestedNotifyServesEarlierObserversAndLeavesLaterOnesToTheOuterLoop) {
    Recorder early("early", log), middle("middle", log), late("late", log);
    Register(early, 3, {2});
    Register(middle, 5, {1});
    Register(late, 7, {2});
    middle.onNotify = [&](const INotification&) {
        Add(2, 1);
        manager.NotifyObservers();
        log.push_back("middle:end");
    };
    Add(1, 1);
    manager.NotifyObservers();
    EXPECT_EQ(log, (Log{"middle:[1.1]", "early:[2.1]", "middle:end", "late:[2.1]"}));
}

TEST_F(ObserverManagerTest, ThrowingStagedObserverDoesNotStallLaterDeliveries) {
    for (Failure failure : {Failure::Zelor, Failure::NonStandard}) {
        ObserverManagerWithNotificationBundling bundling(CZString(u"test"), true);
        Log seen;
        Recorder thrower("t", seen), after("after", seen);
        thrower.onNotify = [&](const INotification&) { Fail(failure); };
        bundling.RegisterObserver(thrower.GetObserverRef(3), TestSubject(1));
        bundling.RegisterObserver(after.GetObserverRef(5), TestSubject(1));
        for (int round = 1; round <= 2; ++round) {
            bundling.AddNotification(TestNotification(1, round), TestSubject(1));
            EXPECT_EQ(FailureOf([&] { bundling.NotifyObservers(); }), Expected(failure));
        }
        EXPECT_EQ(seen, (Log{"t:[1.1]", "after:[1.1]", "t:[1.2]", "after:[1.2]"}));
    }
}

// ---- Lifetimes ----------------------------------------------------------------------

TEST_F(ObserverManagerTest, StagedBundleReachesAnUnregisteredObserverButNotADestroyedOne) {
    Recorder unregistered("u", log);
    auto destroyed = std::make_unique<Recorder>("d", log);
    SharedPtr<ObserverRef> refU = Register(unregistered, 5, {1});
    Register(*destroyed, 6, {1});
    Add(1, 1);
    manager.UnregisterObserver(refU, TestSubject(1));
    destroyed.reset();
    manager.NotifyObservers();
    EXPECT_EQ(log, (Log{"u:[1.1]"}));
}

TEST_F(ObserverManagerTest, DestroyedObserverIsNeverCalledThroughAnyOfItsReferences) {
    auto observer = std::make_unique<Recorder>("x", log);
    // Two references equal in ObserverRef order, one per subject.
    manager.RegisterObserver(observer->GetObserverRef(0), TestSubject(1));
    manager.RegisterObserver(observer->GetObserverRef(0), TestSubject(2));
    observer.reset();
    Add(1, 1);
    Add(2, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(ObserverManagerTest, AManagerRegisteredAsObserverForwardsEachNotificationOfABundle) {
    ObserverManager inner(CZString(u"inner"), false);
    Recorder x("x", log), y("y", log);
    inner.RegisterObserver(x.GetObserverRef(0), TestSubject(1));
    inner.RegisterObserver(y.GetObserverRef(0), TestSubject(2));
    Register(inner, 5, {1, 2});
    Add(2, 1);
    Add(1, 1);
    manager.NotifyObservers();
    EXPECT_EQ(log, (Log{"x:1.1", "y:2.1"}));
}

TEST(NotificationStagingAreaTest, ProxyStagesForItsReferenceAndRemoveObserverDropsTheEntry) {
    Log log;
    NotificationStagingArea area;
    Recorder r("r", log);
    SharedPtr<ObserverRef> reference = r.GetObserverRef(4);
    NotificationStagingAreaObserverProxy proxy(reference, area);
    EXPECT_EQ(proxy.GetObserverId(), r.GetObserverId());

    NotificationBundle bundle;
    bundle.AddNotification(TestNotification(1, 2));
    bundle.AddNotification(TestNotification(1, 1));
    proxy.ProcessNotification(bundle, 0);
    proxy.ProcessNotification(TestNotification(1, 3), 0);
    area.NotifyObservers();
    EXPECT_EQ(log, (Log{"r:[1.1,1.2,1.3]"}));

    area.AddNotification(reference, TestNotification(1, 4));
    area.RemoveObserver(reference);
    area.NotifyObservers();
    EXPECT_EQ(log.size(), 1u);
}

// Clones until the shared budget runs out, then fails like an allocation.
class FragileNotification : public TestNotification {
public:
    FragileNotification(int key, int value, int& clonesLeft) : TestNotification(key, value), m_clonesLeft(&clonesLeft) {}
    std::unique_ptr<INotification> Clone() const override {
        if ((*m_clonesLeft)-- <= 0) throw std::runtime_error("no memory");
        return std::unique_ptr<INotification>(new FragileNotification(*this));
    }

private:
    int* m_clonesLeft;
};

TEST_F(ObserverManagerTest, NotificationThatCannotBeStagedIsReportedAndLeavesNothingStaged) {
    Recorder now("now", log), staged("s", log);
    Register(now, 0, {1});
    SharedPtr<ObserverRef> reference = Register(staged, 5, {1});
    // The send's one copy, shared by every reference it reaches, fails.
    int clonesLeft = 0;
    EXPECT_EQ(FailureOf([&] { manager.AddNotification(FragileNotification(1, 1, clonesLeft), TestSubject(1)); }),
              "no memory");
    manager.NotifyObservers();
    EXPECT_TRUE(log.empty());
    // A notification staged through a proxy is cloned: its failing clone
    // leaves no entry behind.
    NotificationStagingArea area;
    clonesLeft = 0;
    EXPECT_EQ(FailureOf([&] { area.AddNotification(reference, FragileNotification(1, 2, clonesLeft)); }),
              "no memory");
    area.NotifyObservers();
    EXPECT_TRUE(log.empty());
    // One copy however many references it reaches.
    Recorder later("later", log);
    Register(later, 6, {1});
    clonesLeft = 1;
    manager.AddNotification(FragileNotification(1, 3, clonesLeft), TestSubject(1));
    manager.NotifyObservers();
    EXPECT_EQ(log, (Log{"now:1.3", "s:[1.3]", "later:[1.3]"}));
}

}  // namespace

}  // namespace observer_manager_test
