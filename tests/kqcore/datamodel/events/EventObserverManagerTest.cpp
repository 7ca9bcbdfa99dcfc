/*
 * Exercises event ids, event notifications and the manager that sends events to registered
 * observers. A recorder observer notes each event with the priority it was served under and can
 * throw on a chosen event, so a test reads its list to see who was reached, in what order and
 * under which registration. Events go out synchronously: the lists are checked right after
 * ProcessEventNotification returns. Registrations are told apart by subject, which is why one
 * observer can sit under both a concrete event and EVENT_ANY and lose one without the other.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/EventObserverManager.h"
#include "tests/support/TestSupport.h"
#include "utilities/observermanager/IObserver.h"
#include "datamodel/ground/FeatureIds.h"

namespace event_observer_manager_test {

using namespace DataModelIds;

namespace {

// Records every event it gets with the priority it was served under; may
// throw on a chosen event.
class EventRecorder : public IObserver {
public:
    // STD throws a std::runtime_error, OTHER throws a plain int, which no handler for
    // std::exception catches. With NONE the recorder stays quiet even when throwOn matches.
    enum ThrowKind { NONE, STD, OTHER };
    void ProcessNotification(const INotification& notification, unsigned priority) override {
        // The reference cast throws std::bad_cast if a notification of another type arrives, so a
        // wrong type cannot be recorded as an event.
        const EventNotification& event = dynamic_cast<const EventNotification&>(notification);
        // Recording comes before the throw, so a delivery that ends in an exception still counts
        // in received. The exception tests rely on this.
        received.push_back({event.GetEventId().GetEventEnum(), priority});
        if (event.GetEventId().GetEventEnum() == throwOn) {
            if (kind == STD) throw std::runtime_error("observer failed");
            if (kind == OTHER) throw 42;
        }
    }
    struct Received {
        int event;
        unsigned priority;
    };
    std::vector<Received> received;
    // Zero is not a named event, so a fresh recorder has nothing to throw on.
    int throwOn = 0;
    ThrowKind kind = NONE;
};

EventObserverSubject Subject(EventEnum event) { return EventObserverSubject(EventId(event)); }

// Takes a plain int so that tests can ask for numbers that have no enumerator.
std::string Name(int number) { return kqtest::N(EventId::GetDebugDisplayString(static_cast<EventEnum>(number))); }

}  // namespace

// The numbers 21001 to 21153 are 153 values. Three of them, 21013, 21032 and 21052, have no name,
// which leaves the 150 counted below; 21000 and 21154 check the two ends.
TEST(EventIdTest, NamesCoverTheNamedNumbersOnly) {
    EXPECT_EQ("EVENT_ANY", Name(21001));
    EXPECT_EQ("EVENT_SETTINGS_UNDO_STATE_CHANGED", Name(21061));
    EXPECT_EQ("EVENT_NLC_COLOR_CHANGE", Name(21152));
    EXPECT_EQ("EVENT_NO_MORE_EVENTS", Name(21153));
    for (int unnamed : {21000, 21013, 21032, 21052, 21154, 0}) EXPECT_EQ("UNKNOWN!", Name(unnamed)) << unnamed;
    int named = 0;
    for (int number = 21001; number <= 21153; ++number) named += Name(number) != "UNKNOWN!";
    EXPECT_EQ(150, named);
    EXPECT_EQ("EventId: EVENT_DRIVER_UI_MAIN_OK", kqtest::N(EventId(EVENT_DRIVER_UI_MAIN_OK).GetDumpDisplayString()));
}

// A default EventId is the wildcard EVENT_ANY and is the parent of a concrete event. The symmetric
// comparison accepts the wildcard on either side, while the OnlyOnRight form accepts it only as
// the argument, the place of a registered subject.
TEST(EventIdTest, WildcardsAndParents) {
    const EventId any, ok(EVENT_DRIVER_UI_MAIN_OK), cancel(EVENT_DRIVER_UI_MAIN_CANCEL);
    EXPECT_EQ(EVENT_ANY, any.GetEventEnum());
    EXPECT_FALSE(any.HasParent());
    EXPECT_TRUE(ok.HasParent());
    EXPECT_EQ(any, ok.GetParent());
    EXPECT_TRUE(ok.IsEqualWithWildcards(any));
    EXPECT_TRUE(any.IsEqualWithWildcards(ok));
    EXPECT_FALSE(ok.IsEqualWithWildcards(cancel));
    EXPECT_TRUE(ok.IsEqualWithWildcardsOnlyOnRight(any));
    EXPECT_FALSE(any.IsEqualWithWildcardsOnlyOnRight(ok));
    EXPECT_TRUE(Subject(EVENT_ANY).HasWildcards());
    EXPECT_FALSE(Subject(EVENT_DRIVER_UI_MAIN_OK).HasWildcards());
    EXPECT_EQ(21002u, Subject(EVENT_DRIVER_UI_MAIN_OK).GetHashValue());
}

TEST(EventNotificationTest, EqualityAndOrder) {
    int a = 0, b = 0;
    // The two notifications carry different pointers, &a and &b, yet are equal: the second
    // constructor argument takes no part in IsEqual.
    EXPECT_TRUE(EventNotification(EventId(EVENT_DRIVER_UI_MAIN_OK), &a)
                    .IsEqual(EventNotification(EventId(EVENT_DRIVER_UI_MAIN_OK), &b)));
    const FeatureIdWithContext f(FeatureId(static_cast<tagFeatureEnum>(300)));
    const FeatureIdWithContext g{FeatureId(FeatureIds::kLdapBusinessOffice)};
    const EventWithFeatureNotification okF(EventId(EVENT_DRIVER_UI_MAIN_OK), f);
    const EventWithFeatureNotification okG(EventId(EVENT_DRIVER_UI_MAIN_OK), g);
    const EventWithFeatureNotification cancelF(EventId(EVENT_DRIVER_UI_MAIN_CANCEL), f);
    EXPECT_FALSE(okF.IsEqual(okG));
    EXPECT_TRUE(okF.IsEqual(EventWithFeatureNotification(okF)));
    // Exactly one of the two directions must hold. The check asks for a strict order between the
    // features without fixing which comes first.
    EXPECT_NE(okF.LessThan(okG), okG.LessThan(okF));
    // The event decides before the feature.
    EXPECT_TRUE(okG.LessThan(cancelF));
    EXPECT_FALSE(cancelF.LessThan(okG));
    EXPECT_EQ(300, okF.GetFeatureEnum());
}

// The recorder under EVENT_ANY ends with three events: OK, OK again, then CANCEL. The very first
// send does not count, as it happens before any registration.
TEST(EventObserverManagerTest, DeliversToTheEventThenToEventAnyWithTheirPriorities) {
    EventObserverManager manager(CZString(u"events"));
    EventRecorder anyObserver, both, other;
    EXPECT_FALSE(manager.HasObservers());
    manager.ProcessEventNotification(EventNotification(EventId(EVENT_DRIVER_UI_MAIN_OK)));  // nobody: nothing

    manager.RegisterObserver(anyObserver, Subject(EVENT_ANY), 5);
    manager.ProcessEventNotification(EventNotification(EventId(EVENT_DRIVER_UI_MAIN_OK)));
    ASSERT_EQ(1u, anyObserver.received.size());
    EXPECT_EQ(EVENT_DRIVER_UI_MAIN_OK, anyObserver.received[0].event);
    EXPECT_EQ(5u, anyObserver.received[0].priority);

    // The same observer is registered twice under different subjects, and one OK event reaches it
    // twice. The EVENT_ANY registration has the smaller number, 26001, and is still served second,
    // so the order follows the subject and not the priority value.
    manager.RegisterObserver(both, Subject(EVENT_DRIVER_UI_MAIN_OK), 26007);
    manager.RegisterObserver(both, Subject(EVENT_ANY), 26001);
    manager.RegisterObserver(other, Subject(EVENT_DRIVER_UI_MAIN_CANCEL), 1);
    manager.ProcessEventNotification(EventNotification(EventId(EVENT_DRIVER_UI_MAIN_OK)));
    ASSERT_EQ(2u, both.received.size());
    EXPECT_EQ(26007u, both.received[0].priority);  // the event's own registration first
    EXPECT_EQ(26001u, both.received[1].priority);
    EXPECT_TRUE(other.received.empty());

    // Each registration is taken back separately, with the subject and priority it was made with.
    // The CANCEL sent next would still reach this observer if the EVENT_ANY one were left.
    manager.UnregisterObserver(both, Subject(EVENT_DRIVER_UI_MAIN_OK), 26007);
    manager.UnregisterObserver(both, Subject(EVENT_ANY), 26001);
    manager.ProcessEventNotification(EventNotification(EventId(EVENT_DRIVER_UI_MAIN_CANCEL)));
    EXPECT_EQ(2u, both.received.size());
    EXPECT_EQ(1u, other.received.size());
    EXPECT_EQ(3u, anyObserver.received.size());
}

TEST(EventObserverManagerTest, StdExceptionsReachTheSenderOtherThrowsUnregister) {
    EventObserverManager manager(CZString(u"events"));
    EventRecorder failing, witness;
    manager.RegisterObserver(failing, Subject(EVENT_DRIVER_UI_MAIN_OK), 1);
    manager.RegisterObserver(failing, Subject(EVENT_ANY), 1);
    manager.RegisterObserver(witness, Subject(EVENT_DRIVER_UI_MAIN_OK), 2);

    failing.throwOn = EVENT_DRIVER_UI_MAIN_OK;
    failing.kind = EventRecorder::STD;
    // Two records from a single send show that the first throw does not end it: the EVENT_ANY
    // registration is still served before the exception reaches the caller.
    EXPECT_THROW(manager.ProcessEventNotification(EventNotification(EventId(EVENT_DRIVER_UI_MAIN_OK))),
                 std::runtime_error);
    EXPECT_EQ(2u, failing.received.size());  // still registered under both subjects

    failing.kind = EventRecorder::OTHER;
    failing.received.clear();
    witness.received.clear();
    EXPECT_NO_THROW(manager.ProcessEventNotification(EventNotification(EventId(EVENT_DRIVER_UI_MAIN_OK))));
    EXPECT_EQ(2u, failing.received.size());  // thrown under each subject, so dropped from each
    EXPECT_EQ(1u, witness.received.size());  // sending went on
    failing.received.clear();
    // OK would arrive through either registration and CANCEL only through EVENT_ANY, so the empty
    // list proves both are gone. The witness has one event from the previous send and one from
    // this OK.
    manager.ProcessEventNotification(EventNotification(EventId(EVENT_DRIVER_UI_MAIN_OK)));
    manager.ProcessEventNotification(EventNotification(EventId(EVENT_DRIVER_UI_MAIN_CANCEL)));
    EXPECT_TRUE(failing.received.empty());
    EXPECT_EQ(2u, witness.received.size());
}

TEST(EventObserverManagerTest, AThrowUnderEventAnyKeepsTheEventsOwnRegistration) {
    EventObserverManager manager(CZString(u"events"));
    EventRecorder observer;
    manager.RegisterObserver(observer, Subject(EVENT_DRIVER_UI_MAIN_OK), 1);
    manager.RegisterObserver(observer, Subject(EVENT_ANY), 1);
    observer.throwOn = EVENT_DRIVER_UI_MAIN_CANCEL;  // reaches it only through EVENT_ANY
    observer.kind = EventRecorder::OTHER;
    // The int must not escape here; if it did, the test would fail at this call. Only the
    // EVENT_ANY registration is dropped, so the OK below arrives once and the second CANCEL not at
    // all.
    manager.ProcessEventNotification(EventNotification(EventId(EVENT_DRIVER_UI_MAIN_CANCEL)));
    observer.received.clear();
    manager.ProcessEventNotification(EventNotification(EventId(EVENT_DRIVER_UI_MAIN_OK)));
    ASSERT_EQ(1u, observer.received.size());
    manager.ProcessEventNotification(EventNotification(EventId(EVENT_DRIVER_UI_MAIN_CANCEL)));
    EXPECT_EQ(1u, observer.received.size());
}

TEST(EventObserverManagerTest, ADestroyedObserverGetsNothing) {
    EventObserverManager manager(CZString(u"events"));
    EventRecorder witness;
    {
        // The recorder dies while registered and nobody unregisters it. The later send must pass
        // over that registration and still reach the witness.
        EventRecorder gone;
        manager.RegisterObserver(gone, Subject(EVENT_ANY), 1);
    }
    manager.RegisterObserver(witness, Subject(EVENT_ANY), 2);
    manager.ProcessEventNotification(EventNotification(EventId(EVENT_DRIVER_UI_MAIN_OK)));
    EXPECT_EQ(1u, witness.received.size());
}

}  // namespace event_observer_manager_test
