/*
 * Checks how Settings stores, announces, copies, groups and undoes values. The fixture ties one
 * Settings object to small dictionaries, a change manager, default values and a recording
 * observer; tests write through the typed setters, read back a status and a value, and call
 * Deliver to get the announced changes as text. A status of 1 means specified, 2 unspecified, and
 * 3 missing or of another type. Changes queue up until delivered, so a test drains them before the
 * step it wants to observe. The undo tests set up their own services, because they need a
 * transaction manager above the settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/settings/IdenticalItemGroups.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/EventObserverManager.h"
#include "datamodel/datamodeldll/settings/FeaturePolicies.h"
#include "datamodel/datamodeldll/settings/TransactionManager.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "datamodel/attributes/ListOfValuesSettingsReference.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/PropertyFeatureDictionary.h"
#include "tests/kqcore/SmallDictionaries.h"
#include "tests/kqcore/SmallFeatureDictionary.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/observermanager/NotificationBundle.h"

namespace settings_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

// The fixture registers each of these values for one feature, the first two for media-key and the
// rest for finishings. One test relies on that split: writing kStaple to media-key is refused.
enum : int { kPlain = 6000, kGlossy = 6001, kStaple = 6100, kPunch = 6101, kFold = 6102, kBind = 6103 };

ValueId V(int value) { return ValueId(static_cast<tagValueEnum>(value)); }

// Every feature change delivered, as "change:path" (instance left out).
class Recorder : public IObserver {
public:
    // Changes are taken from bundles only; a notification that is not a bundle is passed over
    // without a trace.
    void ProcessNotification(const INotification& notification, unsigned) override {
        if (const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification))
            for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) Record(it.GetNext());
    }
    std::vector<std::string> received;

private:
    // Keeps feature changes and ignores other notifications in the bundle. The entry "22003:F300
    // I0" stands for change 22003 on item 0 of feature 300.
    void Record(const Notification& notification) {
        if (const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&notification))
            received.push_back(std::to_string(change->GetFeatureChangeId().GetFeatureChangeEnum()) + ":" +
                               Describe(change->GetSettingIdWithContext()));
    }
};

// Defaults: media-key glossy, copies 1.
class Defaults : public IDefaultValuesProvider {
public:
    // Decides by the feature id alone, so the features around it play no part. Null means that the
    // feature has no default.
    std::unique_ptr<AttributeValue> GetDefaultAttributeValue(const FeatureIdWithContext& feature) const override {
        switch (static_cast<int>(feature.GetFeatureId().GetFeatureEnum())) {
            case FeatureIds::kMediaKey: return std::unique_ptr<AttributeValue>(new OptionValue(V(kGlossy)));
            case kCopies: return std::unique_ptr<AttributeValue>(new IntegerValue(1));
            default: return nullptr;
        }
    }
};

class FeatureListNotifier : public IListOfFeaturesNotifier {
public:
    // Records only how many features were added and removed. A call with nothing in either set is
    // recorded too, which lets a test see that the notifier was told of an unchanged list.
    void ListOfFeaturesChanged(const SettingIdWithContext&, const SharedFeatureIdSet::Set& added,
                               const SharedFeatureIdSet::Set& removed) override {
        calls.push_back({added.size(), removed.size()});
    }
    std::vector<std::pair<size_t, size_t>> calls;
};

// The members of b's root that a lacks or holds differently.
std::string Differences(const Settings& a, const Settings& b) {
    // Looks in one direction only: a member that a has and b lacks is not listed. The text serves
    // as a failure message and decides no test.
    std::string out;
    const ListOfAttributes& root = b.GetRootListOfAttributes();
    for (std::unique_ptr<ListValueIterator> it = root.GetIterator(); root.IsValid(*it); root.Increment(*it)) {
        const Attribute* member = root.GetAttribute(*it);
        const Attribute* other = a.GetRootListOfAttributes().FindAttribute(*member->GetAttributeIdPtr());
        // A member missing from a prints nothing before the slash, while a differing one prints
        // both values, that of a first.
        if (!other || !other->GetAttributeValue()->IsEqual(*member->GetAttributeValue()))
            out += kqtest::N(member->GetAttributeIdPtr()->GetDumpDisplayString(true).c_str()) + " " +
                   (other ? kqtest::N(other->GetAttributeValue()->GetDumpDisplayString(true).c_str()) : "") + " / " +
                   kqtest::N(member->GetAttributeValue()->GetDumpDisplayString(true).c_str()) + "; ";
    }
    return out;
}

// The supported-features capability of the job level: a list of options
// naming features.
class SupportedFeaturesRow : public CapabilityDictionaryRow {
public:
    SupportedFeaturesRow() : m_nested(ListOfValuesItemId(0)), m_resolved(FEATURE_JOB_LEVEL) {
        // The nested id is item 0 extended by the capability itself.
        m_nested.AddComponent(std::unique_ptr<AttributeId>(new CapabilityId(FEATURE_JOB_LEVEL, CAPTYPE_SUPPORTED_FEATURES)),
                              m_name, AttributeValue::AVTE_LISTOFVALUES, 2);
    }
    tagFeatureEnum GetFeatureEnum() const override { return FEATURE_JOB_LEVEL; }
    CapabilityTypeEnum GetCapabilityTypeEnum() const override { return CAPTYPE_SUPPORTED_FEATURES; }
    const CZString& GetUniqueName() const override { return m_name; }
    // Gives the syntax of one entry, an option. That the entries form a list is told by the 1setOf
    // keyword syntax and by GetNestedUniqueSyntax.
    AttributeValue::AttributeValueEnum GetSyntax() const override { return AttributeValue::AVTE_OPTION; }
    const CpssSyntax& GetCpssSyntax() const override { return m_cpss; }
    SpecScopeEnum GetSpecScopeEnum() const override { return ESS_CPSS_DEFINED; }
    const NestedAttributeId& GetNestedAttributeId() const override { return m_nested; }
    AttributeValue::AttributeValueEnum GetNestedUniqueSyntax() const override { return AttributeValue::AVTE_LISTOFVALUES; }
    const AttributeId& GetNestedResolvedAttributeId() const override { return m_resolved; }

private:
    CZString m_name{u"job-supported"};
    CpssSyntax m_cpss{CpssSyntax::ECPSS_1SETOF_KEYWORD};
    NestedAttributeId m_nested;
    FeatureId m_resolved;
};

// Knows a single capability, the supported features of the job. Other lookups get null or an empty
// vector. The pointers handed out lead to the member row, so they are valid only as long as this
// dictionary.
class SupportedFeaturesDictionary : public CapabilityDictionaryInterface {
public:
    const CapabilityDictionaryRow* FindCapability(tagFeatureEnum feature, CapabilityTypeEnum type) const override {
        return feature == FEATURE_JOB_LEVEL && type == CAPTYPE_SUPPORTED_FEATURES ? &m_row : nullptr;
    }
    const CapabilityDictionaryRow* FindCapability(const CZString& name) const override {
        return name == m_row.GetUniqueName() ? &m_row : nullptr;
    }
    std::vector<const CapabilityDictionaryRow*> GetCapabilities(tagFeatureEnum feature) const override {
        return feature == FEATURE_JOB_LEVEL ? std::vector<const CapabilityDictionaryRow*>{&m_row}
                                            : std::vector<const CapabilityDictionaryRow*>{};
    }

private:
    SupportedFeaturesRow m_row;
};

// Sets up the Settings object shared by most tests below. GoogleTest builds a new fixture for each
// test, so values and queued changes do not pass from one test to the next.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        // The members, settings included, are already built when this body runs, so the factory
        // serves only the lookups made afterwards. The dictionary is moved out as its interface,
        // and the caller becomes its owner.
        DataModelDictionaries::SetValueDictionaryFactory([] {
            std::unique_ptr<kqtest::SmallValueDictionary> values(new kqtest::SmallValueDictionary());
            // Registered for any feature, so it can stand in as the placeholder of an unspecified
            // option. One test writes it to media-key for that purpose.
            values->Add(5001, FEATURE_ANY, "unspecified");
            values->Add(kPlain, FeatureIds::kMediaKey, "plain");
            values->Add(kGlossy, FeatureIds::kMediaKey, "glossy");
            for (int v : {kStaple, kPunch, kFold, kBind}) values->Add(v, kFinishings, "finishing");
            return std::unique_ptr<ValueDictionaryInterface>(std::move(values));
        });
        // Listens to any change on any feature in any kind of settings, so an unexpected
        // announcement shows up in Deliver as well.
        changes.RegisterObserver(observer, SETTINGS_ANY,
                                 FeatureChangeObserverSubject::SettingPtr(new FeatureIdWithContext(FeatureId(FEATURE_ANY))),
                                 FEAT_CHANGE_ANY, OBSERVER_PRIORITY_FEATURE_SYNC);
    }
    // The factory is static and would outlast the fixture, so it is taken out again here.
    ~SettingsTest() override { DataModelDictionaries::SetValueDictionaryFactory(nullptr); }

    // Sends the queued changes and returns what the observer got, sorted and without repeats.
    // Tests that compare this result therefore say nothing about the order of the changes or how
    // often one was sent.
    std::vector<std::string> Deliver() {
        // More than one round, so that changes queued during a delivery can go out as well.
        for (int round = 0; round < 4; ++round) changes.NotifyObservers();
        std::vector<std::string> out;
        // Swapping with an empty vector also clears the recorder, so the next call reports only
        // newer changes.
        out.swap(observer.received);
        // Changes to feature 764 are left out, so the expected lists do not mention them.
        out.erase(std::remove(out.begin(), out.end(), "22003:F764"), out.end());
        // The sort has to come first, because unique drops only equal neighbours.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
    static FeatureIdWithContext P(std::initializer_list<Component> components) { return Path(components); }
    static std::vector<SharedPtr<AttributeId>> Ids(std::initializer_list<int> values) {
        std::vector<SharedPtr<AttributeId>> ids;
        for (int v : values) ids.push_back(SharedPtr<AttributeId>(new ValueId(V(v))));
        return ids;
    }
    // Returns the list as plain numbers in item order, which makes the effect of deleting,
    // swapping and replacing items easy to compare.
    std::vector<int> Finishings() {
        std::vector<ValueId> values;
        settings.GetListOfValuesAsVector(P({Feat(kFinishings)}), values);
        std::vector<int> out;
        for (const ValueId& v : values) out.push_back(v.GetValueEnum());
        return out;
    }

    // Declared before settings, so it is built earlier and destroyed later. The dictionaries thus
    // stay in place for the whole life of the settings.
    SmallDictionaryScope dictionaries;
    FeatureChangeObserverManager changes{CZString(u"feature changes")};
    EventObserverManager events{CZString(u"events")};
    Recorder observer;
    Defaults defaults;
    FeatureListNotifier notifier;
    // The context holds the addresses of members declared above. Members are built in order of
    // declaration and destroyed in reverse, so this one must stay last to keep those pointers
    // valid while it exists.
    Settings settings{SettingsContext(SETTINGS_CURRENT, &changes, &events, &notifier, &defaults, nullptr, true,
                                      IOECONTEXT_EXCLUSIVE, true, false, 0)};
};

// Runs through the three read statuses and shows what happens to the output variable: it is filled
// for an unspecified value, but left alone when the type does not fit.
TEST_F(SettingsTest, ReadStatusTellsSpecifiedUnspecifiedAndMissingOrOtherType) {
    settings.SetIntegerValue(P({Feat(kCopies)}), 3);
    settings.SetStringValue(P({Feat(kLanguageVersion)}), CZString(u"1.0"));
    int copies = 0;
    EXPECT_EQ(1, settings.GetIntegerValue(P({Feat(kCopies)}), copies));
    EXPECT_EQ(3, copies);
    CZString text(u"untouched");
    // Copies holds an integer, so the string getter reports 3, the same status as for a setting
    // that was never made, and does not touch text.
    EXPECT_EQ(3, settings.GetStringValue(P({Feat(kCopies)}), text));
    EXPECT_EQ("untouched", kqtest::N(text.c_str()));
    EXPECT_EQ(3, settings.GetIntegerValue(P({Feat(FeatureIds::kMediaKey)}), copies));

    EXPECT_EQ(1, settings.GetStringValue(P({Feat(kLanguageVersion)}), text));
    // Only the collection is marked, yet the member inside it now reads as unspecified. Its text
    // is still returned, as marking does not erase the value.
    settings.SetIsSpecified(P({Feat(kLanguageCol)}), false);
    EXPECT_EQ(2, settings.GetStringValue(P({Feat(kLanguageVersion)}), text));
    EXPECT_EQ("1.0", kqtest::N(text.c_str()));
    EXPECT_FALSE(settings.IsSpecified(P({Feat(kLanguageVersion)})));
}

// Tries three bad writes: a null value, an option value that belongs to another feature, and a
// string for an integer feature. None of them throws, so callers learn of the refusal only by
// reading back.
TEST_F(SettingsTest, RejectedWritesChangeAndAnnounceNothing) {
    settings.SetValue(P({Feat(kCopies)}), nullptr);
    settings.SetOptionValue(P({Feat(FeatureIds::kMediaKey)}), V(kStaple));
    settings.SetStringValue(P({Feat(kCopies)}), CZString(u"three"));
    int status = 0;
    EXPECT_FALSE(settings.GetValue(P({Feat(FeatureIds::kMediaKey)}), status));
    EXPECT_FALSE(settings.GetValue(P({Feat(kCopies)}), status));
    EXPECT_EQ(3, status);
    EXPECT_TRUE(Deliver().empty());
    // An empty root shows that no placeholder or enclosing level was left behind either.
    EXPECT_TRUE(settings.GetRootListOfAttributes().IsEmpty());
}

// Writing to a deep path builds the levels that are missing above it. An item may be created only
// at the next free position, so the numbering has no gaps.
TEST_F(SettingsTest, AValueInsideAMissingListItemCreatesAndAnnouncesEachLevel) {
    const FeatureIdWithContext path = P({Feat(kMediaColDatabase), Item(0), Feat(kCopies)});
    settings.SetIntegerValue(path, 7);
    int copies = 0;
    EXPECT_EQ(1, settings.GetIntegerValue(path, copies));
    EXPECT_EQ(7, copies);
    EXPECT_EQ(1u, settings.GetNumberOfListOfValuesItems(P({Feat(kMediaColDatabase)})));
    // All three levels are announced as 22003. The list and its item, which had to be created as
    // containers, also get a 22014; the integer at the end does not.
    EXPECT_EQ((std::vector<std::string>{"22003:F300", "22003:F300 I0", "22003:F300 I0 F330", "22014:F300",
                                        "22014:F300 I0"}),
              Deliver());

    // Items are numbered by position: one past the next cannot be made.
    EXPECT_THROW(settings.SetIntegerValue(P({Feat(kMediaColDatabase), Item(5), Feat(kCopies)}), 1),
                 ExceptionIndexOutOfBounds);
    // The finishings list is still empty, so its next position is 0 and a write to item 1 is
    // already one too far.
    EXPECT_THROW(settings.SetOptionValue(P({Feat(kFinishings), Item(1)}), V(kStaple)), ExceptionIndexOutOfBounds);
    // The count is still 1, so the refused write added no item before it threw.
    EXPECT_EQ(1u, settings.GetNumberOfListOfValuesItems(P({Feat(kMediaColDatabase)})));
    settings.SetIntegerValue(P({Feat(kMediaColDatabase), Item(1), Feat(kCopies)}), 8);
    EXPECT_EQ(1, settings.GetIntegerValue(P({Feat(kMediaColDatabase), Item(1), Feat(kCopies)}), copies));
    EXPECT_EQ(8, copies);
    // Empties the queue so that the next check sees only the changes of the implied collection.
    Deliver();

    // An implied collection is created and announced too.
    settings.SetStringValue(P({Feat(kLanguageVersion)}), CZString(u"2"));
    EXPECT_EQ((std::vector<std::string>{"22003:F310", "22003:F311", "22014:F310"}), Deliver());
}

// Covers both directions of SetIsSpecified on a missing setting. Either one creates it with the
// default value, and the flag decides between status 1 and 2.
TEST_F(SettingsTest, SpecifyingCreatesTheDefaultAndReplacesThePlaceholder) {
    const FeatureIdWithContext media = P({Feat(FeatureIds::kMediaKey)});
    settings.SetIsSpecified(media, true);
    ValueId value;
    EXPECT_EQ(1, settings.GetOptionValue(media, value));
    EXPECT_EQ(kGlossy, value.GetValueEnum());
    EXPECT_EQ(std::vector<std::string>{"22003:F163"}, Deliver());
    // The setting is specified already, so the second call is no change and announces nothing.
    settings.SetIsSpecified(media, true);
    EXPECT_TRUE(Deliver().empty());

    // The last argument stores the value as unspecified, with 5001 as its placeholder.
    settings.SetOptionValue(media, V(5001), false);
    EXPECT_EQ(2, settings.GetOptionValue(media, value));
    EXPECT_EQ(5001, value.GetValueEnum());
    // A placeholder is not usable as a real value, so specifying puts the default in its place:
    // 5001 becomes kGlossy.
    settings.SetIsSpecified(media, true);
    EXPECT_EQ(1, settings.GetOptionValue(media, value));
    EXPECT_EQ(kGlossy, value.GetValueEnum());

    // Copies did not exist, so it is created with its default of 1, and reads as unspecified with
    // that value.
    settings.SetIsSpecified(P({Feat(kCopies)}), false);
    int copies = 0;
    EXPECT_EQ(2, settings.GetIntegerValue(P({Feat(kCopies)}), copies));
    EXPECT_EQ(1, copies);
}

TEST_F(SettingsTest, AnEqualValueQueuesNothingUnlessADeferredChangeWaits) {
    const FeatureIdWithContext copies = P({Feat(kCopies)});
    settings.SetIntegerValue(copies, 3);
    Deliver();
    settings.SetIntegerValue(copies, 3);
    EXPECT_TRUE(Deliver().empty());
    {
        // While this object lives, changes are held back. The first write makes a change wait; the
        // second, equal write must not remove it.
        DeferSettingsNotifications defer(settings);
        settings.SetIntegerValue(copies, 4);
        settings.SetIntegerValue(copies, 4);
        EXPECT_TRUE(settings.IsDeferredNotificationWaiting(copies, FEAT_CHANGE_VALUE_CHANGED));
    }
    // No deferral active: the waiting change is sent now.
    settings.SetIntegerValue(copies, 4);
    EXPECT_FALSE(settings.IsDeferredNotificationWaiting(copies, FEAT_CHANGE_VALUE_CHANGED));
    EXPECT_EQ(std::vector<std::string>{"22003:F330"}, Deliver());
}

TEST_F(SettingsTest, ReplacingThreeItemsByOneReportsTheDroppedItems) {
    const FeatureIdWithContext list = P({Feat(kFinishings)});
    EXPECT_TRUE(settings.SetListOfOptionValues(list, Ids({kStaple, kPunch, kFold})));
    // Item 2 is made unspecified and the queue drained, so that the next line is a true change and
    // really queues something for that item.
    settings.SetIsSpecified(P({Feat(kFinishings), Item(2)}), false);
    Deliver();
    // A queued change inside item 2 is withdrawn when the item goes.
    settings.SetIsSpecified(P({Feat(kFinishings), Item(2)}), true);
    // Leaves one announcement, for the list as a whole. The change queued for item 2 must not be
    // delivered, since its path no longer leads to anything.
    EXPECT_TRUE(settings.SetListOfOptionValues(list, Ids({kBind})));
    EXPECT_EQ(std::vector<int>{kBind}, Finishings());
    EXPECT_EQ(std::vector<std::string>{"22003:F302"}, Deliver());
    // The value is in the list already, so nothing is added: the call returns false and no change
    // is queued.
    EXPECT_FALSE(settings.AddToListOfOptionValues(list, Ids({kBind})));
    EXPECT_TRUE(Deliver().empty());
}

TEST_F(SettingsTest, DeletingItemsZeroAndTwoOfFourKeepsTheOthersInOrder) {
    const FeatureIdWithContext list = P({Feat(kFinishings)});
    settings.SetListOfOptionValues(list, Ids({kStaple, kPunch, kFold, kBind}));
    // Both indexes refer to the list as it was before the call. If item 0 went first and 2 were
    // then applied to the shorter list, kBind would be lost and kPunch and kFold left, instead of
    // kPunch and kBind.
    settings.DeleteListOfValuesItems(list, {ListOfValuesItemId(2), ListOfValuesItemId(0)});
    EXPECT_EQ((std::vector<int>{kPunch, kBind}), Finishings());
    ValueId second;
    EXPECT_EQ(1, settings.GetOptionValue(P({Feat(kFinishings), Item(1)}), second));
    EXPECT_EQ(kBind, second.GetValueEnum());
}

TEST_F(SettingsTest, DeletingWithAnIndexOutOfRangeChangesNothing) {
    const FeatureIdWithContext list = P({Feat(kFinishings)});
    settings.SetListOfOptionValues(list, Ids({kStaple, kPunch, kFold}));
    Deliver();
    // Index 0 is valid, 3 is not. The whole call is refused and item 0 survives, so the indexes
    // must be checked before the first item is removed.
    EXPECT_THROW(settings.DeleteListOfValuesItems(list, {ListOfValuesItemId(0), ListOfValuesItemId(3)}),
                 ExceptionIndexOutOfBounds);
    EXPECT_EQ((std::vector<int>{kStaple, kPunch, kFold}), Finishings());
    EXPECT_TRUE(Deliver().empty());
    // With three items the last valid index is 2, so 3 is refused here as well.
    EXPECT_THROW(settings.DeleteListOfValuesItem(P({Feat(kFinishings), Item(3)})), ExceptionIndexOutOfBounds);
    settings.DeleteListOfValuesItem(P({Feat(kFinishings), Item(1)}));
    EXPECT_EQ((std::vector<int>{kStaple, kFold}), Finishings());
    // Two items are left, so index 2 does not exist. Unlike deleting, swapping then does nothing
    // and does not throw; the valid swap on the next line alone gives kFold, kStaple.
    settings.SwapListOfValuesItems(list, ListOfValuesItemId(0), ListOfValuesItemId(2));
    settings.SwapListOfValuesItems(list, ListOfValuesItemId(0), ListOfValuesItemId(1));
    EXPECT_EQ((std::vector<int>{kFold, kStaple}), Finishings());
    settings.DeleteAllListOfValuesItems(list);
    EXPECT_TRUE(Finishings().empty());
}

TEST_F(SettingsTest, AFeatureListReplacedByTheSameSetIsRewrittenAndTheNotifierToldNothingChanged) {
    const FeatureIdWithContext list = P({Feat(kFinishings)});
    const std::vector<FeatureId> features{FeatureId(static_cast<tagFeatureEnum>(kCopies)),
                                          FeatureId(static_cast<tagFeatureEnum>(FeatureIds::kMediaKey))};
    EXPECT_TRUE(settings.SetListOfFeatureIds(list, features));
    Deliver();
    // The set is the same, yet the write succeeds and the list is announced again. The notifier is
    // called too, with 0 added and 0 removed, so it must cope with an empty difference.
    EXPECT_TRUE(settings.SetListOfFeatureIds(list, features));
    EXPECT_EQ(std::vector<std::string>{"22003:F302"}, Deliver());
    ASSERT_EQ(2u, notifier.calls.size());
    EXPECT_EQ(std::make_pair(size_t(2), size_t(0)), notifier.calls[0]);
    EXPECT_EQ(std::make_pair(size_t(0), size_t(0)), notifier.calls[1]);
    int status = 0;
    ListOfFeaturesSettingsReference reference = settings.GetListOfFeaturesValue(list, status);
    EXPECT_EQ(1, status);
    EXPECT_TRUE(reference.IsFeatureIdInList(FeatureId(static_cast<tagFeatureEnum>(kCopies))));
    // The call also updates the reference passed to it. It can be read right afterwards without
    // fetching the list again: of the two features, one remains.
    EXPECT_TRUE(settings.RemoveFeatureIdFromList(list, FeatureId(static_cast<tagFeatureEnum>(kCopies)), reference));
    EXPECT_FALSE(reference.IsFeatureIdInList(FeatureId(static_cast<tagFeatureEnum>(kCopies))));
    EXPECT_EQ(1u, reference.GetSize());
}

// Writes the list with the general SetValue, not with SetListOfFeatureIds, and expects the same
// effects: a filled cache, a readable reference and a call to the notifier.
TEST_F(SettingsTest, AListWrittenToAListOfFeaturesCapabilityGoesThroughTheFeatureListCache) {
    DataModelDictionaries::SetCapabilityDictionaryFactory(
        [] { return std::unique_ptr<CapabilityDictionaryInterface>(new SupportedFeaturesDictionary()); });
    // Drops dictionaries this thread may already hold, so that the next lookup gets one from the
    // factory just set.
    DataModelDictionaries::ReleaseCallingThreadDictionaries();
    {
        // Lives in a block of its own, so it is destroyed before the capability factory is taken
        // away below.
        Settings capabilities{SettingsContext(SETTINGS_CAPABILITIES, &changes, &events, &notifier, nullptr, nullptr,
                                              false, IOECONTEXT_INCLUSIVE, true, false, 0)};
        // The empty path stands for the job, the one feature for which the dictionary has a
        // capability.
        const CapabilityIdWithContext supported(FeatureIdWithContext(), CAPTYPE_SUPPORTED_FEATURES);
        EXPECT_TRUE(Settings::IsListOfFeaturesCapabilitySetting(supported));
        EXPECT_FALSE(Settings::IsListOfFeaturesCapabilitySetting(P({Feat(kFinishings)})));
        // An ordinary list of options, each of them naming a feature. SetValue takes ownership of
        // it, so the list cannot be used after the move.
        std::unique_ptr<ListOfValues> list(new ListOfValues());
        list->AddAttributeValue(OptionValue(FeatureId(static_cast<tagFeatureEnum>(kCopies))));
        list->AddAttributeValue(OptionValue(FeatureId(static_cast<tagFeatureEnum>(FeatureIds::kMediaKey))));
        capabilities.SetValue(supported, std::move(list));
        int status = 0;
        ListOfFeaturesSettingsReference reference = capabilities.GetListOfFeaturesValue(supported, status);
        EXPECT_EQ(1, status);
        EXPECT_EQ(2u, reference.GetSize());
        EXPECT_TRUE(reference.IsFeatureIdInList(FeatureId(static_cast<tagFeatureEnum>(FeatureIds::kMediaKey))));
        EXPECT_EQ(2u, capabilities.GetFeatureListCache().GetCachedFeatureIdSet(supported).GetSize());
        ASSERT_EQ(1u, notifier.calls.size());
        // Two features were added and none removed, the same report as for a first
        // SetListOfFeatureIds.
        EXPECT_EQ(std::make_pair(size_t(2), size_t(0)), notifier.calls[0]);
    }
    // The factory is static and the fixture resets only the one for values, so the test has to
    // clean up this one itself.
    DataModelDictionaries::SetCapabilityDictionaryFactory(nullptr);
}

TEST_F(SettingsTest, CopiesHoldEqualContents) {
    // The contents mix the shapes a copy must handle: a collection inside a list item, a
    // collection inside a feature, a list of options and an unspecified value.
    settings.SetIntegerValue(P({Feat(kMediaColDatabase), Item(0), Feat(kCopies)}), 2);
    settings.SetOptionValue(P({Feat(FeatureIds::kMediaCol), Feat(FeatureIds::kMediaKey)}), V(kPlain));
    settings.SetListOfOptionValues(P({Feat(kFinishings)}), Ids({kStaple, kFold}));
    settings.SetIsSpecified(P({Feat(kCopies)}), false);

    // Two ways of copying are compared: the copy constructor, and CopyFrom into settings of
    // another kind that have neither a notifier nor default values.
    Settings copy(settings);
    EXPECT_TRUE(copy.GetRootListOfAttributes().IsEqual(settings.GetRootListOfAttributes()));
    Settings imported{SettingsContext(SETTINGS_TEMP, &changes, &events, nullptr, nullptr, nullptr, false,
                                      IOECONTEXT_EXCLUSIVE, true, false, 0)};
    imported.CopyFrom(settings);
    EXPECT_TRUE(imported.GetRootListOfAttributes().IsEqual(settings.GetRootListOfAttributes()))
        << Differences(imported, settings);
}

TEST_F(SettingsTest, CollectionCopiesKeepTheGivenFeaturesOnlyAndComparisonsCountMissingAsUnspecified) {
    settings.SetOptionValue(P({Feat(FeatureIds::kMediaCol), Feat(FeatureIds::kMediaKey)}), V(kPlain));
    settings.SetIntegerValue(P({Feat(FeatureIds::kMediaCol), Feat(kCopies)}), 4);
    // The source holds media-key and copies, but only media-key is named in the set, so copies
    // must be missing in the target afterwards.
    settings.CopyCollectionValue(
        P({Feat(FeatureIds::kMediaCol)}), P({Feat(kLanguageCol)}),
        {SharedPtr<FeatureId>(new FeatureId(static_cast<tagFeatureEnum>(FeatureIds::kMediaKey)))});
    ValueId media;
    int copies = 0;
    EXPECT_EQ(1, settings.GetOptionValue(P({Feat(kLanguageCol), Feat(FeatureIds::kMediaKey)}), media));
    EXPECT_EQ(3, settings.GetIntegerValue(P({Feat(kLanguageCol), Feat(kCopies)}), copies));
    EXPECT_FALSE(settings.AreValuesTheSame(P({Feat(FeatureIds::kMediaCol)}), P({Feat(kLanguageCol)})));
    // An empty set means no restriction: this time copies goes along too, and the two collections
    // become equal.
    settings.CopyValueToSetting(P({Feat(FeatureIds::kMediaCol)}), P({Feat(kLanguageCol)}), {});
    EXPECT_TRUE(settings.AreValuesTheSame(P({Feat(FeatureIds::kMediaCol)}), P({Feat(kLanguageCol)})));

    settings.SetIsSpecified(P({Feat(kCopies)}), false);
    // One path holds an unspecified value and the other holds nothing; the comparison treats both
    // as unspecified. A specified collection against the same missing path, in the next check, is
    // a difference.
    EXPECT_TRUE(settings.AreValuesTheSame(P({Feat(kCopies)}), P({Feat(kMediaColContext)})));
    EXPECT_FALSE(settings.AreValuesTheSame(P({Feat(FeatureIds::kMediaCol)}), P({Feat(kMediaColContext)})));
}

TEST_F(SettingsTest, IdenticalCollectionsFormOneGroupRebuiltWhenTheListChanges) {
    const FeatureIdWithContext list = P({Feat(kMediaColDatabase)});
    // Items 0, 2 and 3 hold the same value, so item 0 heads the group of those three, and item 1
    // is alone in its own. The representatives are thus 0 and 1.
    const int copies[] = {1, 2, 1, 1};
    for (unsigned i = 0; i < 4; ++i)
        settings.SetIntegerValue(P({Feat(kMediaColDatabase), Item(i), Feat(kCopies)}), copies[i]);
    IdenticalItemGroups& groups = settings.GetIdenticalItemGroups(list, false);
    ASSERT_EQ(4u, groups.GetEntries().size());
    EXPECT_EQ(0, groups.GetEntries()[2]->GetGroupHead().GetCurrentIndex());
    EXPECT_EQ(0, groups.GetEntries()[3]->GetGroupHead().GetCurrentIndex());
    EXPECT_EQ(1, groups.GetEntries()[1]->GetGroupHead().GetCurrentIndex());
    std::vector<int> representatives;
    groups.CollectGroupRepresentatives(representatives);
    EXPECT_EQ((std::vector<int>{0, 1}), representatives);

    settings.DeleteListOfValuesItem(P({Feat(kMediaColDatabase), Item(1)}));
    // The list has changed, so the groups are asked for again and come back rebuilt. Only equal
    // items are left, which makes one group headed by 0. The vector still held 0 and 1, so
    // collecting must replace its contents and not add to them.
    settings.GetIdenticalItemGroups(list, false).CollectGroupRepresentatives(representatives);
    EXPECT_EQ(std::vector<int>{0}, representatives);
}

// The transaction part of a data model over the current settings.
using UndoServices = TestFeatureServices;

// Writes one setting twice and another once within a transaction, then undoes it. Both must return
// to the values from before the transaction, without passing through the value in between.
TEST(SettingsUndoTest, AChangeInAnOpenTransactionIsUndoneWithOneNotificationPerRestoredPath) {
    const int kCount = 330, kSided = 331;
    PropertyDictionaryScope dictionary({PropertyRow(kCount), PropertyRow(kSided)});
    UndoServices services;
    Recorder recorder;
    services.RegisterObserver(recorder, SETTINGS_ANY, FeatureIdWithContext(FeatureId(FEATURE_ANY)), FEAT_CHANGE_ANY,
                              OBSERVER_PRIORITY_FEATURE_SYNC);
    Settings current{SettingsContext(SETTINGS_CURRENT, &services.changes, &services.events, nullptr, nullptr, nullptr,
                                     true, IOECONTEXT_EXCLUSIVE, true, false, 0)};
    // Links the settings to the transaction manager, so that their changes become part of its
    // transactions and can be undone.
    current.SetRootParentTransactor(services.GetTransactionManagerRef().GetRootTransactor().Get());
    const FeatureIdWithContext count(FeatureId(static_cast<tagFeatureEnum>(kCount)));
    const FeatureIdWithContext sided(FeatureId(static_cast<tagFeatureEnum>(kSided)));
    current.SetIntegerValue(count, 1);
    current.SetIntegerValue(sided, 1);
    // The initial values are written before this call and so form the base: the undo goes back to
    // 1 and does not remove the settings.
    services.RecordTransactions();
    services.NotifyObservers();
    recorder.received.clear();

    // Changes made from here until Close belong to the transaction that is undone later.
    std::unique_ptr<TransactionRef> ref = services.GetOpenTransactionRef();
    current.SetIntegerValue(count, 5);
    current.SetIntegerValue(count, 7);
    current.SetIntegerValue(sided, 2);
    services.NotifyObservers();
    ref->Close(true);
    // Throws away the announcements of the forward changes, so that what arrives next comes from
    // the undo.
    recorder.received.clear();

    // No NotifyObservers call follows, so the undo has to deliver its own changes.
    services.UndoLastTransaction();
    int value = 0;
    EXPECT_EQ(1, current.GetIntegerValue(count, value));
    EXPECT_EQ(1, value);
    EXPECT_EQ(1, current.GetIntegerValue(sided, value));
    EXPECT_EQ(1, value);
    // Only the order is evened out here. Repeats are kept, unlike in Deliver, so the comparison
    // proves that the setting written twice is announced once.
    std::sort(recorder.received.begin(), recorder.received.end());
    EXPECT_EQ((std::vector<std::string>{"22003:F330", "22003:F331"}), recorder.received);
}

// An observer that answers an undo by marking unspecified what the undo
// took away (a rule holding a member unspecified while its option is) brings
// nothing back: a missing setting is unspecified already. Outside an undo
// the same mark creates the setting.
TEST(SettingsUndoTest, MarkingUnspecifiedWhatAnUndoTookAwayBringsNothingBack) {
    const int kCol = 340, kOption = 341, kAmount = 342;
    PropertyDictionaryScope dictionary(
        {PropertyRow(kCol, AttributeValue::AVTE_LISTOFATTRIBUTES), PropertyRow(kOption), PropertyRow(kAmount)});
    UndoServices services;
    Settings current{SettingsContext(SETTINGS_CURRENT, &services.changes, &services.events, nullptr, nullptr, nullptr,
                                     true, IOECONTEXT_EXCLUSIVE, true, false, 0)};
    current.SetRootParentTransactor(services.GetTransactionManagerRef().GetRootTransactor().Get());
    // Builds the path of a feature inside the collection; both test settings live there.
    const auto in = [](int feature) {
        FeatureIdWithContext path(FeatureId(static_cast<tagFeatureEnum>(kCol)));
        path.PushFeature(FeatureId(static_cast<tagFeatureEnum>(feature)));
        return path;
    };
    // In answer to every change, as the undo announces them too.
    struct HoldUnspecified : IObserver {
        // Answers each notification, whatever it is about, and tries both ways of marking a
        // setting: the flag alone, and a whole value that is unspecified. Neither may recreate the
        // setting during an undo.
        void ProcessNotification(const INotification&, unsigned) override {
            ++answers;
            settings->SetIsSpecified(amount, false);
            std::unique_ptr<AttributeValue> unspecified(new IntegerValue(0));
            unspecified->SetIsSpecified(false);
            settings->SetValue(amount, std::move(unspecified));
        }
        Settings* settings = nullptr;
        FeatureIdWithContext amount;
        // Counts the calls, so the test can tell that the rule really ran. With no call at all,
        // the later checks would pass without testing anything.
        int answers = 0;
    } rule;
    rule.settings = &current;
    rule.amount = in(kAmount);
    // Nothing has been set yet, so undoing the coming transaction takes away both settings and
    // does not restore older values.
    services.RecordTransactions();

    std::unique_ptr<TransactionRef> ref = services.GetOpenTransactionRef();
    current.SetIntegerValue(in(kOption), 3);
    current.SetIntegerValue(in(kAmount), 4);
    services.NotifyObservers();
    ref->Close(true);
    // Registered only after the transaction is closed and its changes are delivered, so the rule
    // reacts to the undo and does not disturb the setup.
    services.RegisterObserver(rule, SETTINGS_ANY, FeatureIdWithContext(FeatureId(FEATURE_ANY)), FEAT_CHANGE_ANY,
                              OBSERVER_PRIORITY_FEATURE_SYNC);

    services.UndoLastTransaction();
    EXPECT_GT(rule.answers, 0) << "the undo announced nothing";
    int status = 0;
    current.GetValue(in(kAmount), status);
    // Status 3 means that the setting is missing. If the rule had brought it back as unspecified,
    // the status would be 2.
    EXPECT_EQ(3, status);
    const ListOfAttributes& root = current.GetRootListOfAttributes();
    const Attribute* col = root.FindAttribute(FeatureId(static_cast<tagFeatureEnum>(kCol)));
    // The undo may remove the collection or leave it empty; both count as having brought nothing
    // back.
    EXPECT_TRUE(col == nullptr || col->GetAttributeValue()->GetListValue().GetNumItems() == 0)
        << "the collection holds members again";

    // Taken out so that the rule does not answer the change made next. It is also a local declared
    // after services and is destroyed first, so it must not stay registered.
    services.UnregisterObserver(rule, SETTINGS_ANY, FeatureIdWithContext(FeatureId(FEATURE_ANY)), FEAT_CHANGE_ANY,
                                OBSERVER_PRIORITY_FEATURE_SYNC);
    current.SetIsSpecified(in(kAmount), false);
    current.GetValue(in(kAmount), status);
    EXPECT_EQ(2, status) << "outside an undo the mark creates the setting";
}

}  // namespace

}  // namespace settings_test
