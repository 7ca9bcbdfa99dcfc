/*
 * Checks how feature changes are registered, matched, queued and delivered. A registration names a
 * settings instance, a setting path and a kind of change; wildcards in instance or kind are
 * expanded into exact subjects, while a wildcard in the path keeps the subject whole to be matched
 * at each send. Priority zero observers are reached inside AddNotification, others get one bundle
 * at NotifyObservers. Further tests pin the hash, equivalence and match keys that the look-ups
 * depend on, and compare the manager's deliveries with asking each pattern directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeRegistrationOperator.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/SmallFeatureDictionary.h"
#include "tests/support/TestSupport.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/observermanager/NotificationBundle.h"

namespace feature_change_observer_manager_test {

using namespace DataModelIds;
using SettingPtr = FeatureChangeObserverSubject::SettingPtr;

namespace {

// The setting most tests register for; its path is described as "F330" in the expectations below.
const tagFeatureEnum kF = static_cast<tagFeatureEnum>(kqcoretest::kCopies);
const tagFeatureEnum kG = static_cast<tagFeatureEnum>(FeatureIds::kMediaKey);

// Makes a new object at each call. Registering, sending and unregistering with separate calls
// therefore only works if paths are compared by content and not by pointer.
SettingPtr FeaturePath(tagFeatureEnum feature) { return SettingPtr(new FeatureIdWithContext(FeatureId(feature))); }
SettingPtr CapabilityPath(tagFeatureEnum feature, CapabilityTypeEnum type) {
    return SettingPtr(new CapabilityIdWithContext(FeatureIdWithContext(FeatureId(feature)), type));
}

// Records each feature change it receives, bundles unpacked, with the
// priority and whether it came in a bundle.
class ChangeRecorder : public IObserver {
public:
    // One change as the observer saw it. The last member describes the path the observer
    // registered with, which differs from the changed path when that registration held a wildcard,
    // and is "none" when the notification carries no registered path.
    struct Received {
        int instance;
        int feature;
        int change;
        unsigned priority;
        bool bundled;
        std::string registered;
    };
    void ProcessNotification(const INotification& notification, unsigned priority) override {
        // The pointer cast gives null for a single notification, which picks the other branch.
        // Changes from a bundle are recorded one by one, all with the priority of the bundle, and
        // the bundle itself is counted once.
        if (const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
            ++bundles;
            for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();)
                Record(it.GetNext(), priority, true);
        } else {
            Record(dynamic_cast<const Notification&>(notification), priority, false);
        }
    }
    std::vector<Received> received;
    int bundles = 0;

private:
    void Record(const Notification& notification, unsigned priority, bool bundled) {
        // Throws std::bad_cast if something other than a feature change arrives.
        const FeatureChangeNotification& change = dynamic_cast<const FeatureChangeNotification&>(notification);
        const SettingIdWithContext* registered = change.GetOriginallyRegisteredSetting();
        received.push_back({change.GetSettingsInstanceId().GetSettingsEnum(),
                            change.GetSettingIdWithContext().GetSetting().GetFeatureEnum(),
                            change.GetFeatureChangeId().GetFeatureChangeEnum(), priority, bundled,
                            registered ? kqcoretest::Describe(*registered) : std::string("none")});
    }
};

// Counts the exact subjects a registration fans out to.
class CountingOperator : public BaseFeatureChangeRegistrationOperator {
public:
    using BaseFeatureChangeRegistrationOperator::BaseFeatureChangeRegistrationOperator;
    // Only counts, and registers nothing, so the manager is left without observers by it. The
    // unchecked cast relies on the feature change manager passing subjects of its own type.
    void operator()(const SharedPtr<ObserverRef>&, const IObserverSubject& subject) override {
        const FeatureChangeObserverSubject& s = static_cast<const FeatureChangeObserverSubject&>(subject);
        if (s.HasWildcards()) ++wildcard;
        distinct.insert({s.GetSettingsInstanceId().GetSettingsEnum(), s.GetFeatureChangeId().GetFeatureChangeEnum()});
        ++calls;
    }
    int calls = 0;
    int wildcard = 0;
    // Pairs of instance and kind, without the path. If its size equals the number of calls, no
    // pair was handed out twice.
    std::set<std::pair<int, int>> distinct;
};

// The dictionaries are declared first, so they are built before the manager and destroyed after
// it. Each test gets a fresh fixture and so starts with a manager that has no observers.
class FeatureChangeTest : public ::testing::Test {
protected:
    kqcoretest::SmallDictionaryScope dictionaries;
    FeatureChangeObserverManager manager{CZString(u"feature changes")};
};

// A wildcard instance stands for 7 exact instances and FEAT_CHANGE_ANY for 12 kinds, so both
// together give 7 × 12 = 84 subjects. Leaving out the parent kind gives 7 × 11 = 77. With one side
// fixed the count is 12 or 7, and with both fixed it is 1.
TEST_F(FeatureChangeTest, WildcardInstanceAndKindFanOutToExactSubjects) {
    ChangeRecorder observer;
    struct Case {
        SettingsEnum instance;
        FeatureChangeEnum change;
        int calls;
    } cases[] = {{SETTINGS_ANY, FEAT_CHANGE_ANY, 84},
                 {SETTINGS_ANY, FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED, 77},
                 {SETTINGS_CURRENT, FEAT_CHANGE_ANY, 12},
                 {SETTINGS_ANY, FEAT_CHANGE_VALUE_CHANGED, 7},
                 {SETTINGS_CURRENT, FEAT_CHANGE_VALUE_CHANGED, 1}};
    for (const Case& c : cases) {
        // A new operator for each case, as its counts only grow.
        CountingOperator counting(manager);
        manager.RegistrationOperation(observer, c.instance, FeaturePath(kF), c.change, 0, counting);
        EXPECT_EQ(c.calls, counting.calls) << c.instance << " " << c.change;
        EXPECT_EQ(static_cast<size_t>(c.calls), counting.distinct.size());
        EXPECT_EQ(0, counting.wildcard);
        EXPECT_FALSE(counting.distinct.count({SETTINGS_ANY, FEAT_CHANGE_ANY}));
    }
    // A wildcard in the path keeps the subject whole.
    CountingOperator whole(manager);
    // Instance and kind are wildcards here as well, yet the operator is called once: with
    // FEATURE_ANY in the path none of the three parts is expanded.
    manager.RegistrationOperation(observer, SETTINGS_ANY, FeaturePath(FEATURE_ANY), FEAT_CHANGE_ANY, 0, whole);
    EXPECT_EQ(1, whole.calls);
    EXPECT_EQ(1, whole.wildcard);
}

// The registration spreads over 84 exact subjects, but a change equals just one of them and so
// arrives once. One call with the same wildcards has to take all of them back, or HasObservers
// would stay true.
TEST_F(FeatureChangeTest, RegisteredEverywhereAChangeArrivesOnceAndUnregisteringRemovesAll) {
    ChangeRecorder observer;
    manager.RegisterObserver(observer, SETTINGS_ANY, FeaturePath(kF), FEAT_CHANGE_ANY, 0);
    EXPECT_TRUE(manager.HasObservers());
    manager.AddNotification(SETTINGS_CURRENT, FeaturePath(kF), FEAT_CHANGE_VALUE_CHANGED);
    // Another feature with the same instance and kind; it must not reach the observer, so the
    // count below stays at one.
    manager.AddNotification(SETTINGS_CURRENT, FeaturePath(kG), FEAT_CHANGE_VALUE_CHANGED);
    ASSERT_EQ(1u, observer.received.size());
    EXPECT_EQ(kF, observer.received[0].feature);
    EXPECT_EQ("F330", observer.received[0].registered);
    manager.AddNotification(SETTINGS_TEMP, FeaturePath(kF), FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
    EXPECT_EQ(2u, observer.received.size());
    manager.UnregisterObserver(observer, SETTINGS_ANY, FeaturePath(kF), FEAT_CHANGE_ANY, 0);
    EXPECT_FALSE(manager.HasObservers());
}

// Covers both ways a registration is kept: the first observer has a plain path and is expanded
// into exact subjects, the second has a path wildcard and is matched at send time. The excluded
// kind must be refused in each, while a state change passes both.
TEST_F(FeatureChangeTest, AnyButParentNeverDeliversParentChanges) {
    ChangeRecorder exact, pattern;
    manager.RegisterObserver(exact, SETTINGS_CURRENT, FeaturePath(kF), FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED,
                             0);
    manager.RegisterObserver(pattern, SETTINGS_ANY, FeaturePath(FEATURE_ANY),
                             FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED, 0);
    manager.AddNotification(SETTINGS_CURRENT, FeaturePath(kF), FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
    EXPECT_TRUE(exact.received.empty());
    EXPECT_TRUE(pattern.received.empty());
    manager.AddNotification(SETTINGS_CURRENT, FeaturePath(kF), FEAT_CHANGE_STATE_CHANGED);
    EXPECT_EQ(1u, exact.received.size());
    EXPECT_EQ(1u, pattern.received.size());
}

// A capability path is turned into the path of its feature, and the capability type moves into the
// kind of change. That happens only for FEAT_CHANGE_VALUE_CHANGED with one of the three feature
// list types. CAPTYPE_SUPPORTED_VALUES keeps the value change, and a state change stays as given
// even for CAPTYPE_REQUIRED_FEATURES.
TEST_F(FeatureChangeTest, CapabilityPathsAreKeyedByTheirFeature) {
    struct Case {
        CapabilityTypeEnum type;
        FeatureChangeEnum given;
        FeatureChangeEnum reported;
    } cases[] = {
        {CAPTYPE_SUPPORTED_FEATURES, FEAT_CHANGE_VALUE_CHANGED, FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED},
        {CAPTYPE_REQUIRED_FEATURES, FEAT_CHANGE_VALUE_CHANGED, FEAT_CHANGE_REQUIRED_FEATURES_CHANGED},
        {CAPTYPE_USER_DEFINABLE, FEAT_CHANGE_VALUE_CHANGED, FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED},
        {CAPTYPE_SUPPORTED_VALUES, FEAT_CHANGE_VALUE_CHANGED, FEAT_CHANGE_VALUE_CHANGED},
        {CAPTYPE_REQUIRED_FEATURES, FEAT_CHANGE_STATE_CHANGED, FEAT_CHANGE_STATE_CHANGED},
    };
    for (const Case& c : cases) {
        const FeatureChangeNotification n(SETTINGS_CAPABILITIES, CapabilityPath(kF, c.type), c.given);
        EXPECT_EQ(c.reported, n.GetFeatureChangeId().GetFeatureChangeEnum()) << c.type;
        EXPECT_EQ("F330", kqcoretest::Describe(n.GetSettingIdWithContext()));
        // The notification no longer holds a capability path: what it reports is a feature id.
        EXPECT_EQ(AttributeId::AIDE_FEATURE, n.GetSettingIdWithContext().GetSettingIdType());
    }
    ChangeRecorder observer;
    // Registered with the feature path and the mapped kind, then sent with the capability path and
    // a plain value change. The two meet only because both sides end up as the same subject.
    manager.RegisterObserver(observer, SETTINGS_CAPABILITIES, FeaturePath(kF), FEAT_CHANGE_REQUIRED_FEATURES_CHANGED,
                             0);
    manager.AddNotification(SETTINGS_CAPABILITIES, CapabilityPath(kF, CAPTYPE_REQUIRED_FEATURES),
                            FEAT_CHANGE_VALUE_CHANGED);
    EXPECT_EQ(1u, observer.received.size());
}

TEST_F(FeatureChangeTest, AWildcardPathIsStoredWholeAndReportedAsRegistered) {
    ChangeRecorder observer;
    // Matches features below media-col. An observer is told this pattern, "F210 F1", as its
    // registered setting, and not the path that changed.
    SettingPtr pattern(new FeatureIdWithContext(
        kqcoretest::Path({kqcoretest::Feat(FeatureIds::kMediaCol), kqcoretest::Feat(FEATURE_ANY)})));
    manager.RegisterObserver(observer, SETTINGS_CURRENT, pattern, FEAT_CHANGE_ANY, 0);
    SettingPtr nested(new FeatureIdWithContext(
        kqcoretest::Path({kqcoretest::Feat(FeatureIds::kMediaCol), kqcoretest::Feat(FeatureIds::kMediaKey)})));
    manager.AddNotification(SETTINGS_CURRENT, nested, FEAT_CHANGE_VALUE_CHANGED);
    manager.AddNotification(SETTINGS_CURRENT, FeaturePath(kG), FEAT_CHANGE_VALUE_CHANGED);  // not below media-col
    manager.AddNotification(SETTINGS_DEFAULT, nested, FEAT_CHANGE_VALUE_CHANGED);           // another instance
    ASSERT_EQ(1u, observer.received.size());
    EXPECT_EQ("F210 F1", observer.received[0].registered);
    // The pattern must be given as it was registered; since it was stored as a single subject, one
    // removal empties the manager.
    manager.UnregisterObserver(observer, SETTINGS_CURRENT, pattern, FEAT_CHANGE_ANY, 0);
    EXPECT_FALSE(manager.HasObservers());
}

// One change is reported to three observers in different ways. The priority zero observer has both
// changes before AddNotification returns, while the other two have nothing until NotifyObservers,
// and then both changes in a single bundle each.
TEST_F(FeatureChangeTest, PriorityZeroAtOnceOthersInOneBundleOnRelease) {
    ChangeRecorder now, later, latest;
    manager.RegisterObserver(now, SETTINGS_CURRENT, FeaturePath(kF), FEAT_CHANGE_ANY, 0);
    manager.RegisterObserver(later, SETTINGS_CURRENT, FeaturePath(kF), FEAT_CHANGE_ANY, OBSERVER_PRIORITY_FEATURE_SYNC);
    manager.RegisterObserver(latest, SETTINGS_CURRENT, FeaturePath(FEATURE_ANY), FEAT_CHANGE_ANY,
                             OBSERVER_PRIORITY_FEATURE_READ_ONLY);
    manager.AddNotification(SETTINGS_CURRENT, FeaturePath(kF), FEAT_CHANGE_VALUE_CHANGED);
    manager.AddNotification(SETTINGS_CURRENT, FeaturePath(kF), FEAT_CHANGE_STATE_CHANGED);
    EXPECT_EQ(2u, now.received.size());
    EXPECT_TRUE(later.received.empty());
    EXPECT_TRUE(latest.received.empty());
    manager.NotifyObservers();
    EXPECT_EQ(1, later.bundles);
    ASSERT_EQ(2u, later.received.size());
    EXPECT_TRUE(later.received[0].bundled);
    EXPECT_EQ(static_cast<unsigned>(OBSERVER_PRIORITY_FEATURE_SYNC), later.received[0].priority);
    EXPECT_EQ(1, latest.bundles);
    EXPECT_EQ(2u, latest.received.size());
    // The two bundled observers share the same changes, but each must see its own registered path:
    // "F1" for this one, which registered with FEATURE_ANY.
    EXPECT_EQ("F1", latest.received[0].registered);

    // Revoked staged notifications are not delivered.
    manager.AddNotification(SETTINGS_CURRENT, FeaturePath(kF), FEAT_CHANGE_VALUE_CHANGED);
    // The wildcard kind also revokes the queued value change. Had it stayed queued, the next
    // NotifyObservers would raise the count of the second observer from 2 to 3.
    manager.RevokeNotification(SETTINGS_CURRENT, *FeaturePath(kF), FEAT_CHANGE_ANY);
    manager.NotifyObservers();
    EXPECT_EQ(2u, later.received.size());
}

// The hash multiplies by 16807, the factor of the minimal standard generator (std::minstd_rand0).
// The last row shows it bare: checksum 1 with both ids zero gives 16807. The first two rows differ
// only in the checksum, by 0xA4 = 164, and their hashes differ by 164 × 16807 = 2756348. Two rows
// use checksums with the top bit set, above the modulus 2^31 - 1, where a careless overflow would
// show.
TEST(FeatureChangeHashTest, MatchesTheMinimalStandardStep) {
    // Computed independently of this code.
    struct Case {
        uint32_t checksum;
        unsigned change, instance, hash;
    } cases[] = {
        {0x00000000u, 22003u, 23002u, 1660221950u}, {0x000000A4u, 22003u, 23002u, 1662978298u},
        {0x12345678u, 22010u, 23004u, 2026102685u}, {0xFFFFFFF0u, 22001u, 23001u, 1092010894u},
        {0x80000000u, 22014u, 23008u, 549155929u},  {0x00000001u, 0u, 0u, 16807u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hash, FeatureChangeObserverSubject::CalculateChecksum(c.checksum, c.change, c.instance))
            << c.checksum;
    // Ties the formula to a real subject: the path's own checksum goes in first, then the kind
    // (22003, a value change), then the instance (23002, the current settings). Renumbering either
    // enum changes the hash and fails here.
    const SettingPtr path = FeaturePath(kF);
    const FeatureChangeObserverSubject subject(SETTINGS_CURRENT, path, FEAT_CHANGE_VALUE_CHANGED);
    EXPECT_EQ(FeatureChangeObserverSubject::CalculateChecksum(path->GetSettingIdWithContextChecksum(), 22003u, 23002u),
              subject.GetHashValue());
}

// Numbers just outside the named ones, 22016 and 23009, give "UNKNOWN!" instead of failing. The
// flag of GetDumpDisplayString chooses between the number and the name.
TEST(FeatureChangeIdTest, NamesWildcardsAndDumps) {
    EXPECT_EQ("UNKNOWN!", kqtest::N(FeatureChangeId::GetDebugDisplayString(static_cast<FeatureChangeEnum>(22016))));
    EXPECT_EQ("FEAT_CHANGE_NO_MORE_FEAT_CHANGES",
              kqtest::N(FeatureChangeId::GetDebugDisplayString(FEAT_CHANGE_NO_MORE_FEAT_CHANGES)));
    EXPECT_EQ("FeatureChangeId=22003",
              kqtest::N(FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED).GetDumpDisplayString(false)));
    EXPECT_EQ("FEAT_CHANGE_VALUE_CHANGED",
              kqtest::N(FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED).GetDumpDisplayString(true)));
    EXPECT_EQ("SETTINGS_TEMP", kqtest::N(SettingsInstanceId::GetDebugDisplayString(SETTINGS_TEMP)));
    EXPECT_EQ("UNKNOWN!", kqtest::N(SettingsInstanceId::GetDebugDisplayString(static_cast<SettingsEnum>(23009))));
    // A default id is the full wildcard. FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED is a
    // wildcard too, but one that refuses a single kind, in both directions of the symmetric
    // comparison. In the OnlyOnRight form it works as a pattern only when it is the argument.
    const FeatureChangeId any, butParent(FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED),
        parent(FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED), value(FEAT_CHANGE_VALUE_CHANGED);
    EXPECT_TRUE(any.IsWildcard());
    EXPECT_TRUE(butParent.IsWildcard());
    EXPECT_FALSE(parent.IsWildcard());
    EXPECT_TRUE(parent.IsEqualWithWildcards(any));
    EXPECT_FALSE(parent.IsEqualWithWildcards(butParent));
    EXPECT_FALSE(butParent.IsEqualWithWildcards(parent));
    EXPECT_TRUE(value.IsEqualWithWildcards(butParent));
    EXPECT_TRUE(value.IsEqualWithWildcardsOnlyOnRight(butParent));
    EXPECT_FALSE(butParent.IsEqualWithWildcardsOnlyOnRight(value));
    EXPECT_FALSE(parent.IsEqualWithWildcardsOnlyOnRight(butParent));
}

// The registered setting is part of a notification's identity. The one without it sorts before the
// one that has it, and the two are still equal for wildcard matching, which leaves the registered
// setting out.
TEST_F(FeatureChangeTest, NotificationsDifferingInRegisteredSettingDiffer) {
    FeatureChangeNotification plain(SETTINGS_CURRENT, FeaturePath(kF), FEAT_CHANGE_VALUE_CHANGED);
    FeatureChangeNotification matched(plain);
    // Hands the notification the subject it was matched by, from which it takes the registered
    // path, here FEATURE_ANY or "F1".
    matched.ProcessMatchingRegisteredObserverSubject(
        FeatureChangeObserverSubject(SETTINGS_ANY, FeaturePath(FEATURE_ANY), FEAT_CHANGE_ANY));
    EXPECT_FALSE(plain.IsEqual(matched));
    EXPECT_TRUE(plain.LessThan(matched));
    EXPECT_FALSE(matched.LessThan(plain));
    EXPECT_TRUE(plain.IsEqualWithWildcards(matched));
    // Starts out different in instance, path and kind, so the assignment has to replace every
    // part, the registered setting included, for the copy to compare equal.
    FeatureChangeNotification copy(SETTINGS_DEFAULT, FeaturePath(kG), FEAT_CHANGE_STATE_CHANGED);
    copy = matched;
    EXPECT_TRUE(copy.IsEqual(matched));
    // Stops the test before the pointer is dereferenced below if the assignment lost the
    // registered setting.
    ASSERT_NE(nullptr, copy.GetOriginallyRegisteredSetting());
    EXPECT_EQ("F1", kqcoretest::Describe(*copy.GetOriginallyRegisteredSetting()));
}

// The match keys let a send pass over wildcard registrations unasked: they
// never rule out a subject the pattern accepts, and they rule out another
// instance, another kind, another first or another last feature. Through
// the manager each pattern's observer gets every subject it accepts, on a
// first send as on the later ones.
TEST_F(FeatureChangeTest, MatchKeysPassOverOnlyPatternsThatRefuseTheSubject) {
    using kqcoretest::Feat;
    using kqcoretest::Path;
    auto path = [](std::initializer_list<kqcoretest::Component> components) {
        return SettingPtr(new FeatureIdWithContext(Path(components)));
    };
    const int mediaCol = FeatureIds::kMediaCol, mediaKey = FeatureIds::kMediaKey;
    // The patterns vary instance, first feature, last feature and kind, so that each part of the
    // key has a case in which it decides. Indexes into this array are used in the table of ruled
    // out patterns and in the failure messages.
    const FeatureChangeObserverSubject patterns[] = {
        {SETTINGS_CURRENT, path({Feat(mediaCol), Feat(FEATURE_ANY)}), FEAT_CHANGE_ANY},
        {SETTINGS_ANY, path({Feat(FEATURE_ANY), Feat(mediaKey)}), FEAT_CHANGE_ANY},
        {SETTINGS_CAPABILITIES, path({Feat(mediaCol), Feat(FEATURE_ANY)}), FEAT_CHANGE_SUPPORTED_CHANGED},
        {SETTINGS_ANY, path({Feat(mediaCol), Feat(FEATURE_ANY)}), FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED},
        {SETTINGS_DEFAULT, path({Feat(FEATURE_ANY)}), FEAT_CHANGE_VALUE_CHANGED},
    };
    const FeatureChangeObserverSubject subjects[] = {
        {SETTINGS_CURRENT, path({Feat(mediaCol), Feat(mediaKey)}), FEAT_CHANGE_VALUE_CHANGED},
        {SETTINGS_CAPABILITIES, path({Feat(mediaCol), Feat(mediaKey)}), FEAT_CHANGE_SUPPORTED_CHANGED},
        {SETTINGS_DEFAULT, path({Feat(mediaKey)}), FEAT_CHANGE_VALUE_CHANGED},
        {SETTINGS_CURRENT, path({Feat(mediaCol), Feat(mediaKey)}), FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED},
        {SETTINGS_CURRENT, FeaturePath(kF), FEAT_CHANGE_VALUE_CHANGED},
    };
    constexpr size_t kPatterns = sizeof patterns / sizeof patterns[0];
    // Per subject, the patterns its keys rule out.
    const std::vector<size_t> ruledOut[] = {{2, 4}, {0, 4}, {0, 2, 3}, {2, 4}, {0, 1, 2, 3, 4}};
    std::vector<int> accepted(kPatterns, 0);
    for (size_t s = 0; s < sizeof subjects / sizeof subjects[0]; ++s) {
        for (size_t p = 0; p < kPatterns; ++p) {
            const bool accepts = subjects[s].IsEqualWithWildcardsOnlyOnRight(patterns[p]);
            const bool differ =
                IObserverSubject::MatchKeysDiffer(subjects[s].GetMatchKey(), patterns[p].GetMatchKey());
            if (accepts) ++accepted[p];
            // The rule that matters for delivery: keys that differ for an accepted pair would make
            // a send skip an observer that should be reached.
            EXPECT_FALSE(accepts && differ) << "subject " << s << " pattern " << p;
            const bool listed =
                std::find(ruledOut[s].begin(), ruledOut[s].end(), p) != ruledOut[s].end();
            // Also holds the keys to their usefulness, since keys that never differ would pass the
            // check above. Keys may let a refused pair through: pattern 3 is not ruled out for
            // subject 3 but refuses its parent kind, so a full comparison is still needed after
            // them.
            EXPECT_EQ(listed, differ) << "subject " << s << " pattern " << p;
        }
    }
    // Pattern 1 accepts subjects 0 to 3, patterns 0 and 3 two each, patterns 2 and 4 one each.
    // Fixed numbers keep the delivery check below from passing on zeros.
    EXPECT_EQ((std::vector<int>{2, 4, 1, 2, 1}), accepted);

    ChangeRecorder observers[kPatterns];
    for (size_t p = 0; p < kPatterns; ++p)
        manager.RegisterObserver(observers[p], patterns[p].GetSettingsInstanceId(),
                                 patterns[p].GetSharedSettingIdWithContext(), patterns[p].GetFeatureChangeId(), 0);
    // Priority zero makes each send deliver at once, so no NotifyObservers is needed. Three rounds
    // cover the first send and the repeated ones; pattern 1 must then have 3 × 4 = 12 changes.
    for (int round = 0; round < 3; ++round)
        for (const FeatureChangeObserverSubject& subject : subjects)
            manager.AddNotification(subject.GetSettingsInstanceId(), subject.GetSharedSettingIdWithContext(),
                                    subject.GetFeatureChangeId());
    for (size_t p = 0; p < kPatterns; ++p)
        EXPECT_EQ(static_cast<size_t>(3 * accepted[p]), observers[p].received.size()) << "pattern " << p;
}

// Kinds registered in one call reach the observer as each registered alone
// would: a plain path, a capability path (keyed by its feature, its kind
// mapped), a wildcard instance and a wildcard kind among them.
TEST_F(FeatureChangeTest, KindsRegisteredTogetherArriveAsEachRegisteredAlone) {
    // In the last case the kinds overlap, as FEAT_CHANGE_ANY already covers the state change.
    // Whatever the overlap does to the number of deliveries, it has to do the same in both
    // managers.
    struct Case {
        SettingsEnum instance;
        SettingPtr path;
        std::vector<FeatureChangeEnum> kinds;
    } cases[] = {
        {SETTINGS_CAPABILITIES, FeaturePath(kF),
         {FEAT_CHANGE_VALUE_CHANGED, FEAT_CHANGE_SUPPORTED_CHANGED, FEAT_CHANGE_REQUIRED_FEATURES_CHANGED}},
        {SETTINGS_CAPABILITIES, CapabilityPath(kF, CAPTYPE_REQUIRED_FEATURES),
         {FEAT_CHANGE_VALUE_CHANGED, FEAT_CHANGE_STATE_CHANGED}},
        {SETTINGS_ANY, FeaturePath(kF), {FEAT_CHANGE_VALUE_CHANGED, FEAT_CHANGE_SUPPORTED_CHANGED}},
        {SETTINGS_CURRENT, FeaturePath(kF), {FEAT_CHANGE_STATE_CHANGED, FEAT_CHANGE_ANY}},
    };
    const SettingsEnum instances[] = {SETTINGS_CURRENT, SETTINGS_CAPABILITIES};
    const FeatureChangeEnum sent[] = {FEAT_CHANGE_VALUE_CHANGED, FEAT_CHANGE_STATE_CHANGED,
                                      FEAT_CHANGE_SUPPORTED_CHANGED, FEAT_CHANGE_REQUIRED_FEATURES_CHANGED,
                                      FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED};
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        // Two managers of their own instead of the fixture's, so the registrations of one form
        // cannot be reached by the sends meant for the other.
        FeatureChangeObserverManager together{CZString(u"together")}, alone{CZString(u"alone")};
        ChangeRecorder one, each;
        size_t registered = 0;
        // All kinds go in with one call, and the last argument reports back how many were
        // registered. The separate observer below registers the same kinds one call at a time.
        together.RegisterObserver(one.GetObserverRef(0), c.instance, c.path, c.kinds.data(), c.kinds.size(),
                                  registered);
        EXPECT_EQ(c.kinds.size(), registered) << n;
        for (FeatureChangeEnum kind : c.kinds) alone.RegisterObserver(each.GetObserverRef(0), c.instance, c.path, kind);
        // Sends 2 instances × 5 kinds × 2 paths = 20 changes to each manager in the same order, so
        // the two records can be compared position by position.
        for (SettingsEnum instance : instances)
            for (FeatureChangeEnum change : sent)
                for (const SettingPtr& path : {FeaturePath(kF), CapabilityPath(kF, CAPTYPE_REQUIRED_FEATURES)}) {
                    together.AddNotification(instance, path, change);
                    alone.AddNotification(instance, path, change);
                }
        // Two empty records would agree without proving anything, so each case must deliver at
        // least one change.
        ASSERT_FALSE(each.received.empty()) << n;
        ASSERT_EQ(each.received.size(), one.received.size()) << n;
        for (size_t i = 0; i < each.received.size(); ++i) {
            EXPECT_EQ(each.received[i].instance, one.received[i].instance) << n << " " << i;
            EXPECT_EQ(each.received[i].change, one.received[i].change) << n << " " << i;
            EXPECT_EQ(each.received[i].registered, one.received[i].registered) << n << " " << i;
        }
    }
}

// The hashed look-ups take two subjects as one key by IsEquivalent: it
// agrees with the order (neither before the other) for paths that are equal
// but distinct objects, and for every other pair.
TEST_F(FeatureChangeTest, EquivalentSubjectsAreThoseNeitherOrderedBeforeTheOther) {
    using kqcoretest::Feat;
    using kqcoretest::Path;
    auto path = [](std::initializer_list<kqcoretest::Component> components) {
        return SettingPtr(new FeatureIdWithContext(Path(components)));
    };
    const int mediaCol = FeatureIds::kMediaCol, mediaKey = FeatureIds::kMediaKey;
    // Holds three pairs of equal subjects built from separate path objects: 0 and 1, 5 and 6, 8
    // and 9. The others differ from subject 0 in just one part, such as subject 2 in the instance
    // and subject 3 in the kind, or bring in a wildcard or a capability path.
    const FeatureChangeObserverSubject subjects[] = {
        {SETTINGS_CURRENT, path({Feat(mediaCol), Feat(mediaKey)}), FEAT_CHANGE_VALUE_CHANGED},
        {SETTINGS_CURRENT, path({Feat(mediaCol), Feat(mediaKey)}), FEAT_CHANGE_VALUE_CHANGED},
        {SETTINGS_DEFAULT, path({Feat(mediaCol), Feat(mediaKey)}), FEAT_CHANGE_VALUE_CHANGED},
        {SETTINGS_CURRENT, path({Feat(mediaCol), Feat(mediaKey)}), FEAT_CHANGE_FEATURE_IMPORTED},
        {SETTINGS_CURRENT, path({Feat(mediaKey)}), FEAT_CHANGE_VALUE_CHANGED},
        {SETTINGS_CURRENT, FeaturePath(kF), FEAT_CHANGE_VALUE_CHANGED},
        {SETTINGS_CURRENT, FeaturePath(kF), FEAT_CHANGE_VALUE_CHANGED},
        {SETTINGS_CURRENT, path({Feat(mediaCol), Feat(FEATURE_ANY)}), FEAT_CHANGE_ANY},
        {SETTINGS_CAPABILITIES, CapabilityPath(kF, CAPTYPE_SUPPORTED_FEATURES), FEAT_CHANGE_VALUE_CHANGED},
        {SETTINGS_CAPABILITIES, CapabilityPath(kF, CAPTYPE_SUPPORTED_FEATURES), FEAT_CHANGE_VALUE_CHANGED},
    };
    int equivalent = 0;
    for (const FeatureChangeObserverSubject& a : subjects) {
        for (const FeatureChangeObserverSubject& b : subjects) {
            const bool unordered = !a.LessThan(b) && !b.LessThan(a);
            // Looked at for all 100 ordered pairs, each subject with itself included. If
            // equivalence were wider than the order, a hashed look-up would merge different
            // subjects; if narrower, it would miss a registration that the ordered one finds.
            EXPECT_EQ(unordered, a.IsEquivalent(b)) << kqcoretest::Describe(a.GetSettingIdWithContext()) << " / "
                                                    << kqcoretest::Describe(b.GetSettingIdWithContext());
            // A subject is trivially equivalent to itself, so only pairs of distinct elements are
            // counted.
            if (unordered && &a != &b) ++equivalent;
        }
    }
    EXPECT_EQ(6, equivalent);  // the three pairs of equal subjects, both ways
    // A bundle orders its notifications as their subjects are ordered.
    for (const FeatureChangeObserverSubject& a : subjects) {
        const FeatureChangeNotification first(a.GetSettingsInstanceId(), a.GetSharedSettingIdWithContext(),
                                              a.GetFeatureChangeId());
        for (const FeatureChangeObserverSubject& b : subjects) {
            const FeatureChangeNotification second(b.GetSettingsInstanceId(), b.GetSharedSettingIdWithContext(),
                                                   b.GetFeatureChangeId());
            // Compares against the subject the notification itself holds, so the check also stands
            // for capability paths, which a notification converts.
            EXPECT_EQ(first.GetObserverSubject().LessThan(second.GetObserverSubject()), first.LessThan(second));
        }
    }
}

// Past a few wildcard registrations a subject's matches are kept from its
// second send on and caught up with the registrations made since: every
// send reaches the same observers as asking each registration does.
TEST_F(FeatureChangeTest, ManyWildcardRegistrationsReachWhatAskingEachOneReaches) {
    using kqcoretest::Feat;
    using kqcoretest::Path;
    auto path = [](std::initializer_list<kqcoretest::Component> components) {
        return SettingPtr(new FeatureIdWithContext(Path(components)));
    };
    const int mediaCol = FeatureIds::kMediaCol, mediaKey = FeatureIds::kMediaKey;
    struct Pattern {
        SettingsEnum instance;
        SettingPtr setting;
        FeatureChangeEnum change;
    };
    std::vector<Pattern> patterns = {
        {SETTINGS_CURRENT, path({Feat(mediaCol), Feat(FEATURE_ANY)}), FEAT_CHANGE_ANY},
        {SETTINGS_ANY, path({Feat(FEATURE_ANY), Feat(mediaKey)}), FEAT_CHANGE_ANY},
        {SETTINGS_DEFAULT, path({Feat(FEATURE_ANY)}), FEAT_CHANGE_VALUE_CHANGED},
    };
    // Patterns no subject below matches, to pass the few.
    for (int feature : {static_cast<int>(kqcoretest::kCopies), static_cast<int>(FeatureIds::kMediaKey)})
        for (SettingsEnum instance : {SETTINGS_DEFAULT, SETTINGS_CAPABILITIES, SETTINGS_TEMP, SETTINGS_CBRS})
            patterns.push_back({instance, path({Feat(feature), Feat(FEATURE_ANY)}), FEAT_CHANGE_ANY});
    // If the list were shortened to eight or fewer, the kept matches might not come into play and
    // the test would pass without exercising them.
    ASSERT_GT(patterns.size(), 8u);
    const FeatureChangeObserverSubject subjects[] = {
        {SETTINGS_CURRENT, path({Feat(mediaCol), Feat(mediaKey)}), FEAT_CHANGE_VALUE_CHANGED},
        {SETTINGS_DEFAULT, path({Feat(mediaKey)}), FEAT_CHANGE_VALUE_CHANGED},
        {SETTINGS_CURRENT, FeaturePath(kF), FEAT_CHANGE_VALUE_CHANGED},
    };
    // Per pattern, the subjects it accepts (asked one by one).
    std::vector<int> accepted(patterns.size() + 1, 0);
    // Asks the pattern directly, without the manager, and adds one to count for each subject it
    // accepts. The expected numbers thus come from the plain comparison and not from the look-up
    // under test.
    auto accepts = [&subjects](const Pattern& pattern, int& count) {
        const FeatureChangeObserverSubject registered(SettingsInstanceId(pattern.instance), pattern.setting,
                                                      FeatureChangeId(pattern.change));
        for (const FeatureChangeObserverSubject& subject : subjects)
            if (subject.IsEqualWithWildcardsOnlyOnRight(registered)) ++count;
    };
    for (size_t p = 0; p < patterns.size(); ++p) accepts(patterns[p], accepted[p]);
    // Kept apart from the list because it is registered only after some sends, when matches for
    // the subjects are already stored.
    const Pattern late{SETTINGS_CURRENT, path({Feat(FEATURE_ANY), Feat(FEATURE_ANY)}), FEAT_CHANGE_VALUE_CHANGED};
    accepts(late, accepted.back());
    // With nothing accepted, the final check on the late observer would hold even if it were
    // forgotten.
    EXPECT_GT(accepted.back(), 0);

    // Sized in full before the first registration. Growing the vector later would move the
    // recorders and destroy the ones the manager has been given.
    std::vector<ChangeRecorder> observers(patterns.size() + 1);
    for (size_t p = 0; p < patterns.size(); ++p)
        manager.RegisterObserver(observers[p], SettingsInstanceId(patterns[p].instance), patterns[p].setting,
                                 FeatureChangeId(patterns[p].change), 0);
    auto sendAll = [&] {
        for (const FeatureChangeObserverSubject& subject : subjects)
            manager.AddNotification(subject.GetSettingsInstanceId(), subject.GetSharedSettingIdWithContext(),
                                    subject.GetFeatureChangeId());
    };
    // The first round sees new subjects, the second is where keeping begins and the third uses
    // what was kept.
    for (int round = 0; round < 3; ++round) sendAll();
    // Comes after the matches were stored, so the next send has to add this registration to them.
    // An outdated store would leave this observer with nothing.
    manager.RegisterObserver(observers.back(), SettingsInstanceId(late.instance), late.setting,
                             FeatureChangeId(late.change), 0);
    sendAll();
    // The early patterns were present for all four rounds, the late one for the last only. Pattern
    // 0 accepts just the first subject and so ends with 4 × 1 = 4 changes; more would mean a match
    // was stored twice, fewer that one was lost.
    for (size_t p = 0; p < patterns.size(); ++p)
        EXPECT_EQ(static_cast<size_t>(4 * accepted[p]), observers[p].received.size()) << "pattern " << p;
    EXPECT_EQ(static_cast<size_t>(accepted.back()), observers.back().received.size());
}

}  // namespace
}  // namespace feature_change_observer_manager_test
