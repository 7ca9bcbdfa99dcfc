/*
 * Drives a CapabilitiesManager through a services object and checks its answers against the lists
 * and values held in its Settings. A capability is looked up in its context first and, failing
 * that, further out, down to the job-level entry; a list stored in the context itself ends that
 * fallback. Writes go through the manager or, where a test has to bypass it, straight into
 * Settings. Support answers can be cached, so several tests ask once, change a list and ask again.
 * Two observers record what is announced on the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/MediaTestHost.h"
#include "datamodel/ground/FeatureIds.h"

namespace capabilities_manager_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

// Feature numbers of the real dictionary.
enum : int {
    kLanguageCol = FeatureIds::kNaturalLanguageAdjustmentCol,
    kLanguageVersion = FeatureIds::kNaturalLanguageAdjustmentVersion,  // nested in kLanguageCol
    kPrintedZpif = FeatureIds::kZdrvPrintZpif,
};

// Counts the feature changes delivered.
class Recorder : public IObserver {
public:
    // Adds one per delivery, so a bundle of several changes counts once.
    void ProcessNotification(const INotification&, unsigned) override { ++count; }
    int count = 0;
};

// The paths of the support changes delivered.
class SupportRecorder : public IObserver {
public:
    // Changes may come singly or in a bundle. A bundle is unpacked here so that Note sees its
    // members one by one; passed on whole, it would not yield their separate paths.
    void ProcessNotification(const INotification& notification, unsigned) override {
        if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
            for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) Note(it.GetNext());
            return;
        }
        Note(notification);
    }
    // Compares message texts, the form in which Note stores the paths, so the recorder keeps no
    // reference to a notification after delivery.
    bool Has(const FeatureIdWithContext& path) const {
        return std::find(paths.begin(), paths.end(), path.GetPathForMessage()) != paths.end();
    }
    std::vector<CZString> paths;
    // Narrows each character to char for the failure output, which suits paths in plain ASCII.
    static std::string Text(const FeatureIdWithContext& path) {
        const CZString text = path.GetPathForMessage();
        std::string out;
        for (const WCHAR* c = text.c_str(); *c; ++c) out += static_cast<char>(*c);
        return out;
    }

private:
    // Other notification types and other kinds of feature change are dropped here, so paths holds
    // support changes even under a wider registration.
    void Note(const INotification& notification) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&notification);
        if (change && change->GetFeatureChangeId().GetFeatureChangeEnum() == FEAT_CHANGE_SUPPORTED_CHANGED)
            paths.push_back(change->GetSettingIdWithContext().GetPathForMessage());
    }
};

class CapabilitiesManagerTest : public ::testing::Test {
protected:
    CapabilitiesManager& Caps() { return services.GetCapabilitiesRef(); }
    // By default the question is asked with the cache off; tests of the cache pass true.
    bool Supported(const FeatureIdWithContext& ctx, bool cache = false) {
        return Caps().IsFeatureSupported(ctx, cache, true);
    }
    // The result is a vector, so comparisons with Features check the order of the list as well as
    // its content.
    std::vector<FeatureId> Listed(const ListOfFeaturesSettingsReference& list) {
        std::vector<FeatureId> out;
        list.GetVectorOfFeatures(out);
        return out;
    }
    // The job supports the two covers and page overrides, each cover copies.
    void DeclareCovers() {
        Caps().AddSupportedFeatures(FeatureIdWithContext(),
                                    Features({FeatureIds::kCoverFront, FeatureIds::kCoverBack,
                                              FeatureIds::kPageOverrides, FeatureIds::kCopies}),
                                    true);
        Caps().AddSupportedFeatures(Path({FeatureIds::kCoverFront}), Features({FeatureIds::kCopies}), true);
        Caps().AddSupportedFeatures(Path({FeatureIds::kCoverBack}), Features({FeatureIds::kCopies}), true);
        // The cover-front inside page-overrides gets no list of its own, so its copies must be
        // found through the job-level list of cover-front.
        Caps().AddSupportedFeatures(Path({FeatureIds::kPageOverrides}), Features({FeatureIds::kCoverFront}), true);
    }

    // GoogleTest makes a new fixture object for each test, so the capabilities stored here do not
    // carry over to the next one.
    CapabilitiesTestServices services;
};

TEST_F(CapabilitiesManagerTest, JobLevelCapabilityServesEveryContextAndCopyToContextsFreezesIt) {
    DeclareCovers();
    // The range is stored once, at job level; the nested contexts below have none of their own and
    // read 1..99 from it.
    Caps().SetIntRange(Path({FeatureIds::kCopies}), 1, 99);
    for (const FeatureIdWithContext& ctx :
         {Path({FeatureIds::kCopies}), Path({FeatureIds::kCoverFront, FeatureIds::kCopies}),
          Path({FeatureIds::kPageOverrides, FeatureIds::kCoverFront, FeatureIds::kCopies})}) {
        int lower = 0;
        int upper = 0;
        EXPECT_TRUE(Caps().GetIntRange(ctx, lower, upper));
        EXPECT_EQ(lower, 1);
        EXPECT_EQ(upper, 99);
    }

    // From here on a successful read in a context stores what it found there. cover-front/copies
    // is read before the change and keeps 99; cover-back/copies is first read after it and gets 6.
    // Reading cover-back between these two steps would spoil the comparison.
    Caps().EnableCapabilityCopyToContexts();
    int lower = 0;
    int upper = 0;
    ASSERT_TRUE(Caps().GetIntRange(Path({FeatureIds::kCoverFront, FeatureIds::kCopies}), lower, upper));
    Caps().SetIntRange(Path({FeatureIds::kCopies}), 5, 6);
    EXPECT_TRUE(Caps().GetIntRange(Path({FeatureIds::kCoverFront, FeatureIds::kCopies}), lower, upper));
    EXPECT_EQ(upper, 99) << "the first read stored a copy under the context";
    EXPECT_TRUE(Caps().GetIntRange(Path({FeatureIds::kCoverBack, FeatureIds::kCopies}), lower, upper));
    EXPECT_EQ(upper, 6);
}

TEST_F(CapabilitiesManagerTest, MissingAndUnsupportedCapabilitiesReadAsMissing) {
    // The job's own list never falls back, even to a list stored elsewhere.
    Settings& settings = Caps().GetCapabilitiesSettingsRef();
    settings.SetListOfFeatureIds(CapabilityIdWithContext(Path({FeatureIds::kCoverFront}),
                                                         CapabilityId(FEATURE_JOB_LEVEL, CAPTYPE_SUPPORTED_FEATURES)),
                                 Features({FeatureIds::kCopies}));
    EXPECT_TRUE(Caps().GetSupportedFeatures(FeatureIdWithContext()).IsEmpty());

    // copies has a range but is not supported: the range reads as missing.
    Caps().SetIntRange(Path({FeatureIds::kCopies}), 1, 9);
    int lower = -1;
    int upper = -1;
    EXPECT_FALSE(Caps().GetIntRange(Path({FeatureIds::kCopies}), lower, upper));
    EXPECT_EQ(lower, -1);

    Caps().AddSupportedFeatures(FeatureIdWithContext(), Features({FeatureIds::kCopies, FeatureIds::kMediaOrderCount}),
                                true);
    EXPECT_TRUE(Caps().GetIntRange(Path({FeatureIds::kCopies}), lower, upper));
    // Slots 3, 7 and 10 answer missing at once without a dictionary capability.
    lower = upper = -1;
    EXPECT_FALSE(Caps().GetIntRange(Path({FeatureIds::kMediaOrderCount}), lower, upper));
    EXPECT_EQ(upper, -1);
    // Two entries are put in first to show that a failed call empties the vector, whereas the int
    // outputs of a failed GetIntRange are left alone.
    std::vector<RangeOfInteger> ranges(2);
    EXPECT_FALSE(Caps().GetListOfRanges(Path({FeatureIds::kCopies}), ranges));
    EXPECT_TRUE(ranges.empty());
    bool found = true;
    EXPECT_TRUE(Caps().GetSupportedCharacters(Path({FeatureIds::kCopies}), &found).IsEmpty());
    EXPECT_TRUE(found) << "found stays untouched";
}

TEST_F(CapabilitiesManagerTest, SupportFollowsTheListsWithFallback) {
    DeclareCovers();
    EXPECT_TRUE(Supported(FeatureIdWithContext()));
    EXPECT_TRUE(Supported(Path({FeatureIds::kCoverFront, FeatureIds::kCopies})));
    EXPECT_TRUE(Supported(Path({FeatureIds::kPageOverrides, FeatureIds::kCoverFront, FeatureIds::kCopies})))
        << "cover-front's job-level list serves";
    EXPECT_FALSE(Supported(Path({FeatureIds::kSides})));
    // insert-sheet has no list and is not in the list of the job. Adding the list alone is not
    // enough, as the next check shows: the collection itself has to be supported as well.
    EXPECT_FALSE(Supported(Path({FeatureIds::kInsertSheet, FeatureIds::kCopies})))
        << "a member of an unsupported collection";
    Caps().AddSupportedFeatures(Path({FeatureIds::kInsertSheet}), Features({FeatureIds::kCopies}), true);
    EXPECT_FALSE(Supported(Path({FeatureIds::kInsertSheet, FeatureIds::kCopies})))
        << "listed, but its collection is not supported";
    // A context with a list of its own that omits the feature.
    Caps().AddSupportedFeatures(Path({FeatureIds::kPageOverrides, FeatureIds::kCoverFront}),
                                Features({FeatureIds::kSides}), false);
    // The list set with false holds sides alone. Having a list of its own, this context no longer
    // falls back to the job-level list of cover-front, which has copies.
    EXPECT_FALSE(Supported(Path({FeatureIds::kPageOverrides, FeatureIds::kCoverFront, FeatureIds::kCopies})));
    EXPECT_TRUE(Supported(Path({FeatureIds::kPageOverrides, FeatureIds::kCoverFront, FeatureIds::kSides})));
    // A CPSS context feature through its parent feature.
    EXPECT_TRUE(Caps().IsFeatureSupportedInContext(FeatureIdWithContext(), Feature(FeatureIds::kCoverFrontContext),
                                                   false, true));
}

TEST_F(CapabilitiesManagerTest, NestedFeatureAddsItsEnclosingFeatureFirst) {
    // Asked at job level, the nested feature is not put into the list of the job. Its collection
    // goes there and the feature into the list of the collection, since a member does not count as
    // supported while its collection is not.
    EXPECT_TRUE(Caps().AddSupportedFeatures(FeatureIdWithContext(), Features({kLanguageVersion}), true));
    EXPECT_EQ(Listed(Caps().GetSupportedFeaturesReference(FeatureIdWithContext())), Features({kLanguageCol}));
    EXPECT_EQ(Listed(Caps().GetSupportedFeaturesReference(Path({kLanguageCol}))), Features({kLanguageVersion}));
    // The job-level question about the nested feature also succeeds, though the list of the job
    // names just the collection.
    EXPECT_TRUE(Caps().IsFeatureSupportedInContext(FeatureIdWithContext(), Feature(kLanguageVersion), false, true));
}

TEST_F(CapabilitiesManagerTest, AddingToAnInheritedListCopiesItDown) {
    DeclareCovers();
    // Fills the cache with an answer obtained through the inherited list.
    EXPECT_TRUE(Supported(Path({FeatureIds::kPageOverrides, FeatureIds::kCoverFront, FeatureIds::kCopies}), true));
    Caps().AddSupportedFeature(Path({FeatureIds::kPageOverrides, FeatureIds::kCoverFront}), Feature(FeatureIds::kSides),
                               true);
    // The context receives copies from the inherited list plus the new sides. The job-level list
    // must not gain sides, or other contexts that fall back to it would change too.
    EXPECT_EQ(Listed(Caps().GetSupportedFeaturesReference(Path({FeatureIds::kPageOverrides, FeatureIds::kCoverFront}))),
              Features({FeatureIds::kCopies, FeatureIds::kSides}));
    EXPECT_EQ(Listed(Caps().GetSupportedFeaturesReference(Path({FeatureIds::kCoverFront}))),
              Features({FeatureIds::kCopies}));
    EXPECT_TRUE(Supported(Path({FeatureIds::kPageOverrides, FeatureIds::kCoverFront, FeatureIds::kSides}), true))
        << "the cache was emptied";
}

TEST_F(CapabilitiesManagerTest, UnsupportingInOneContextLeavesTheOthersSupported) {
    DeclareCovers();
    Caps().AddSupportedFeatures(FeatureIdWithContext(), Features({FeatureIds::kInsertSheet}), true);
    Caps().AddSupportedFeatures(Path({FeatureIds::kInsertSheet}), Features({FeatureIds::kCoverFront}), true);
    // page-overrides/cover-front inherits cover-front's job-level list.
    Caps().MakeFeatureUnsupported(Path({FeatureIds::kPageOverrides, FeatureIds::kCoverFront, FeatureIds::kCopies}));
    // The call had to leave a shortened list under this context. Taking copies out of the
    // inherited list instead would also have withdrawn it from cover-front and from
    // insert-sheet/cover-front, checked next.
    EXPECT_FALSE(Supported(Path({FeatureIds::kPageOverrides, FeatureIds::kCoverFront, FeatureIds::kCopies})));
    EXPECT_TRUE(Supported(Path({FeatureIds::kCoverFront, FeatureIds::kCopies})));
    EXPECT_TRUE(Supported(Path({FeatureIds::kInsertSheet, FeatureIds::kCoverFront, FeatureIds::kCopies})));

    // A plain feature made unsupported is remembered as such.
    Caps().MakeFeatureUnsupported(Path({FeatureIds::kCoverBack, FeatureIds::kCopies}));
    // The look-ups above leave the cache argument at false; this one passes true, and one entry is
    // held afterwards, so a negative answer is cached too.
    EXPECT_FALSE(Supported(Path({FeatureIds::kCoverBack, FeatureIds::kCopies}), true));
    EXPECT_EQ(Caps().GetIsSupportedCacheSize(), 1u);
}

// One way of changing a stored feature list. The plain function pointer takes lambdas without
// captures, so each change works from its two arguments.
struct Road {
    const char* name;
    void (*change)(Settings& settings, const CapabilityIdWithContext& list);
};

TEST_F(CapabilitiesManagerTest, SupportCacheNeverAnswersStale) {
    const Road roads[] = {
        {"replaced list", [](Settings& s, const CapabilityIdWithContext& list) { s.SetListOfFeatureIds(list, {}); }},
        {"value set",
         [](Settings& s, const CapabilityIdWithContext& list) {
             // SetValue takes ownership of the empty list through the moved unique_ptr.
             std::unique_ptr<ListOfValues> empty(new ListOfValues());
             s.SetValue(list, std::move(empty));
         }},
        {"items deleted", [](Settings& s, const CapabilityIdWithContext& list) { s.DeleteAllListOfValuesItems(list); }},
        {"copied over",
         [](Settings& s, const CapabilityIdWithContext& list) {
             const CapabilityIdWithContext other(Path({FeatureIds::kCoverBack}), CAPTYPE_SUPPORTED_FEATURES);
             // The list of cover-back holds sides alone, so copying it over the tested list
             // removes copies.
             s.SetListOfFeatureIds(other, Features({FeatureIds::kSides}));
             s.CopyValueToSettingId(other, list);
         }},
        {"imported",
         [](Settings& s, const CapabilityIdWithContext& list) {
             // Works on a full copy whose one difference is the tested list, then takes everything
             // back, so the import is what changes that list.
             Settings source(s);
             source.SetListOfFeatureIds(list, Features({FeatureIds::kSides}));
             s.CopyFrom(source);
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Each road starts from services of its own, because the previous one has already removed
        // copies from its list.
        CapabilitiesTestServices fresh;
        CapabilitiesManager& caps = fresh.GetCapabilitiesRef();
        caps.AddSupportedFeatures(FeatureIdWithContext(), Features({FeatureIds::kCoverFront}), true);
        caps.AddSupportedFeatures(Path({FeatureIds::kCoverFront}), Features({FeatureIds::kCopies}), true);
        // Asks with the cache on, so that true is stored before the change; without this step the
        // final check would pass even if the cache were not emptied.
        ASSERT_TRUE(caps.IsFeatureSupported(Path({FeatureIds::kCoverFront, FeatureIds::kCopies}), true, true));
        // The change is made on Settings and not through the manager, so the manager has to learn
        // of it by itself to drop the cached answer.
        road.change(caps.GetCapabilitiesSettingsRef(),
                    CapabilityIdWithContext(Path({FeatureIds::kCoverFront}), CAPTYPE_SUPPORTED_FEATURES));
        EXPECT_FALSE(caps.IsFeatureSupported(Path({FeatureIds::kCoverFront, FeatureIds::kCopies}), true, true));
    }
}

TEST_F(CapabilitiesManagerTest, RequiredAndReadOnlyPolicies) {
    Caps().AddSupportedFeatures(FeatureIdWithContext(),
                                Features({FeatureIds::kCopies, FeatureIds::kSides, FeatureIds::kZdrvJobType,
                                          FeatureIds::kForceFrontSide, FeatureIds::kMediaOrderCount}),
                                true);
    // The job level itself counts as required, and so does kZdrvJobType before a required list has
    // been set.
    EXPECT_TRUE(Caps().IsRequired(FeatureIdWithContext(), true));
    EXPECT_TRUE(Caps().IsRequired(Path({FeatureIds::kZdrvJobType}), true));
    EXPECT_FALSE(Caps().IsRequired(Path({FeatureIds::kCopies}), true));
    // The given list is not stored as it stands: kForceFrontSide is dropped, kZdrvJobType comes
    // out in front, and the rest keep their order.
    Caps().SetRequiredFeatures(
        FeatureIdWithContext(),
        Features({FeatureIds::kCopies, FeatureIds::kForceFrontSide, FeatureIds::kSides, FeatureIds::kMediaOrderCount}),
        false);
    EXPECT_TRUE(Caps().IsRequired(Path({FeatureIds::kCopies}), true));
    EXPECT_FALSE(Caps().IsRequired(Path({FeatureIds::kForceFrontSide}), true)) << "never required";
    EXPECT_EQ(
        *Caps().GetRequiredFeatures(FeatureIdWithContext()),
        Features({FeatureIds::kZdrvJobType, FeatureIds::kCopies, FeatureIds::kSides, FeatureIds::kMediaOrderCount}));

    // Integers: fixed by a range of one value only when the range exists.
    EXPECT_FALSE(Caps().IsReadOnly(Path({FeatureIds::kMediaOrderCount}), false));
    EXPECT_FALSE(Caps().IsReadOnly(Path({FeatureIds::kCopies}), false));
    Caps().SetIntRange(Path({FeatureIds::kCopies}), 5, 5);
    EXPECT_TRUE(Caps().IsReadOnly(Path({FeatureIds::kCopies}), false));
    // Options: one supported value, unless user-definable.
    Caps().SetSupportedValues(Path({FeatureIds::kSides}),
                              {ValueId(Feature(FeatureIds::kSides), CZString(u"one-sided"))}, false);
    EXPECT_TRUE(Caps().IsReadOnly(Path({FeatureIds::kSides}), false));
    // One supported value would fix sides, but a user-definable feature can take others, so it
    // stops being read-only.
    Caps().AddUserDefinableFeature(FeatureIdWithContext(), Feature(FeatureIds::kSides), true);
    EXPECT_FALSE(Caps().IsReadOnly(Path({FeatureIds::kSides}), false));
}

TEST_F(CapabilitiesManagerTest, PrintedZpifFollowsTheZpifList) {
    EXPECT_TRUE(Caps().IsPrintedZpifCapable(Path({FeatureIds::kCopies}))) << "no list: capable";
    EXPECT_FALSE(Caps().IsPrintedZpifCapable(Path({FeatureIds::kZdrvJobType}))) << "the dictionary says no";
    // Once kPrintedZpif has a list, the list decides: sides is in it and copies is not, although
    // copies was capable a moment ago.
    Caps().AddSupportedFeatures(Path({kPrintedZpif}), Features({FeatureIds::kSides}), true);
    EXPECT_FALSE(Caps().IsPrintedZpifCapable(Path({FeatureIds::kCopies})));
    EXPECT_TRUE(Caps().IsPrintedZpifCapable(Path({FeatureIds::kSides})));
}

TEST_F(CapabilitiesManagerTest, AliasWritesGoToTheTargetAndPropagate) {
    DeclareCovers();
    const FeatureIdWithContext alias = Path({FeatureIds::kCoverBack, FeatureIds::kCopies});
    const FeatureIdWithContext target = Path({FeatureIds::kCoverFront, FeatureIds::kCopies});
    Settings& settings = Caps().GetCapabilitiesSettingsRef();
    // Reads Settings directly for the exact context. Asking the manager could hide a missing value
    // behind the fallback.
    auto stored = [&](const FeatureIdWithContext& ctx) {
        int lower = 0;
        int upper = 0;
        return settings.GetRangeOfIntegerValue(CapabilityIdWithContext(ctx, CAPTYPE_INT_RANGE), lower, upper) == 1
                   ? std::to_string(lower) + ".." + std::to_string(upper)
                   : std::string("missing");
    };
    Caps().AddCapabilitiesAlias(alias, target);
    // The same alias again: the single removal below must undo both calls, or the target would
    // still be found and observers would remain.
    Caps().AddCapabilitiesAlias(alias, target);
    FeatureIdWithContext found;
    ASSERT_TRUE(Caps().GetCapabilitiesAliasTarget(alias, found));
    EXPECT_EQ(found, target);

    // Written under the alias, the range is stored at the target and comes back to the alias as a
    // copy of its own. That copy is why the alias still has 2..3 after its removal, when the
    // target moves to 7..8.
    Caps().SetIntRange(alias, 2, 3);
    EXPECT_EQ(stored(target), "2..3");
    EXPECT_EQ(stored(alias), "2..3") << "received by propagation";

    Caps().RemoveCapabilitiesAlias(alias);
    EXPECT_FALSE(Caps().GetCapabilitiesAliasTarget(alias, found));
    // Holds because this test registers no observer of its own on services.changes.
    EXPECT_FALSE(services.changes.HasObservers()) << "the last alias withdrew its registrations";
    Caps().SetIntRange(target, 7, 8);
    EXPECT_EQ(stored(alias), "2..3");
}

TEST_F(CapabilitiesManagerTest, CreatedFeaturesTakeTheirKindsProperties) {
    // With true as the last argument the new feature is supported at once, so it passes Supported
    // without a call to AddSupportedFeatures.
    const FeatureId unknown = Caps().GetOrCreateUnknownFeature(
        CZString(u"zz-device-tray-mode"), AttributeValue::AVTE_OPTION,
        CpssSyntax(CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX), DM_MODE_DOCUMENT, true);
    const FeatureIdWithContext unknownCtx(unknown);
    EXPECT_TRUE(Caps().IsUnknownFeature(unknownCtx));
    EXPECT_FALSE(Caps().IsImmutable(unknownCtx));
    EXPECT_TRUE(Caps().IsSavedInDevMode(unknownCtx));
    EXPECT_TRUE(Caps().IsZpifExportable(unknownCtx));
    EXPECT_TRUE(CapabilityId::DoesCapabilityIdExist(unknown, CAPTYPE_SUPPORTED_VALUES));
    EXPECT_TRUE(Supported(unknownCtx));
    // The name decides: another syntax and a false last argument still return the feature made
    // above.
    EXPECT_EQ(Caps().GetOrCreateUnknownFeature(CZString(u"zz-device-tray-mode"), AttributeValue::AVTE_OPTION,
                                               CpssSyntax(), DM_MODE_DOCUMENT, false),
              unknown);

    // State-only features are the opposite case: immutable, kept out of DevMode and of the ZPIF
    // export, and held as integers.
    const FeatureId state =
        Caps().AddStateOnlyFeature(CZString(u"zz-device-state"), FEATURE_ANY, DM_MODE_DOCUMENT, true);
    EXPECT_NE(state.GetFeatureEnum(), FEATURE_ANY) << "the created feature, not the number asked for";
    const FeatureIdWithContext stateCtx(state);
    EXPECT_TRUE(Caps().IsStateOnlyFeature(stateCtx));
    EXPECT_TRUE(Caps().IsImmutable(stateCtx));
    EXPECT_FALSE(Caps().IsSavedInDevMode(stateCtx));
    EXPECT_FALSE(Caps().IsZpifExportable(stateCtx));
    EXPECT_EQ(state.GetSyntax(), AttributeValue::AVTE_INTEGER);
    EXPECT_TRUE(Supported(stateCtx));
    EXPECT_EQ(Caps().AddStateOnlyFeature(CZString(u"copies"), FEATURE_ANY, DM_MODE_DOCUMENT, false),
              Feature(FeatureIds::kCopies));

    // The second request finds the value by its name instead of creating another.
    const ValueId made = Caps().GetOrCreateValue(unknown, CZString(u"fast"), VALUE_ANY, nullptr);
    EXPECT_TRUE(made.IsEqual(Caps().GetOrCreateValue(unknown, CZString(u"fast"), VALUE_ANY, nullptr)));
}

TEST_F(CapabilitiesManagerTest, ValueListsAddReplaceAndRemove) {
    Caps().AddSupportedFeatures(FeatureIdWithContext(), Features({FeatureIds::kSides, FeatureIds::kCoverFront}), true);
    Caps().AddSupportedFeatures(Path({FeatureIds::kCoverFront}), Features({FeatureIds::kSides}), true);
    const FeatureId sides = Feature(FeatureIds::kSides);
    const ValueId one(sides, CZString(u"one-sided"));
    const ValueId longEdge(sides, CZString(u"two-sided-long-edge"));
    const ValueId shortEdge(sides, CZString(u"two-sided-short-edge"));
    // Both lambdas join value numbers in order, so the string comparisons check sequence and
    // duplicates as well as membership.
    auto values = [&](const FeatureIdWithContext& ctx) {
        std::vector<ValueId> out;
        Caps().GetSupportedValues(ctx, out);
        std::string text;
        for (const ValueId& v : out) text += std::to_string(v.GetValueEnum()) + " ";
        return text;
    };
    auto text = [](std::initializer_list<ValueId> list) {
        std::string out;
        for (const ValueId& v : list) out += std::to_string(v.GetValueEnum()) + " ";
        return out;
    };
    Caps().SetSupportedValues(Path({FeatureIds::kSides}), {one, longEdge}, false);
    Caps().SetSupportedValues(Path({FeatureIds::kSides}), {longEdge, shortEdge}, true);
    EXPECT_EQ(values(Path({FeatureIds::kSides})), text({one, longEdge, shortEdge})) << "add appends only the missing";
    EXPECT_EQ(values(Path({FeatureIds::kCoverFront, FeatureIds::kSides})), text({one, longEdge, shortEdge}))
        << "inherited";

    // Removing from an inherited list stores the rest under the context.
    Caps().RemoveSupportedValues(Path({FeatureIds::kCoverFront, FeatureIds::kSides}), {longEdge});
    EXPECT_EQ(values(Path({FeatureIds::kCoverFront, FeatureIds::kSides})), text({one, shortEdge}));
    EXPECT_EQ(values(Path({FeatureIds::kSides})), text({one, longEdge, shortEdge}));

    // Nothing listed to remove: nothing written, nothing announced.
    Recorder recorder;
    // Registered after the first removal, so the count covers just the repeated one.
    services.changes.RegisterObserver(recorder, SETTINGS_ANY,
                                      FeatureChangeObserverSubject::SettingPtr(new FeatureIdWithContext(FeatureId())),
                                      FEAT_CHANGE_ANY, 0);
    Caps().RemoveSupportedValues(Path({FeatureIds::kCoverFront, FeatureIds::kSides}), {longEdge});
    EXPECT_EQ(recorder.count, 0);
    // A real change confirms that the recorder is connected; otherwise the zero above would prove
    // nothing.
    Caps().SetSupportedValues(Path({FeatureIds::kSides}), {shortEdge}, false);
    EXPECT_GT(recorder.count, 0);
    EXPECT_EQ(values(Path({FeatureIds::kSides})), text({shortEdge})) << "without add the list is replaced";
}

TEST_F(CapabilitiesManagerTest, CollectionCapabilitiesAndOtherTypesCopy) {
    DeclareCovers();
    Caps().SetIntRange(Path({FeatureIds::kCoverFront, FeatureIds::kCopies}), 1, 3);
    // No range is set at job level in this test, so the upper bound 3 read for cover-back has to
    // come from the copy.
    Caps().CopyIntRange(Path({FeatureIds::kCoverFront, FeatureIds::kCopies}),
                        Path({FeatureIds::kCoverBack, FeatureIds::kCopies}));
    int lower = 0;
    int upper = 0;
    ASSERT_TRUE(Caps().GetIntRange(Path({FeatureIds::kCoverBack, FeatureIds::kCopies}), lower, upper));
    EXPECT_EQ(upper, 3);

    // Caches a positive answer for copies, which the collection copy below must invalidate.
    EXPECT_TRUE(Supported(Path({FeatureIds::kCoverBack, FeatureIds::kCopies}), true));
    Caps().AddSupportedFeatures(Path({FeatureIds::kMediaCol}), Features({FeatureIds::kSides}), false);
    // The copy replaces the list of the target instead of merging with it, so copies goes and
    // sides is what remains.
    Caps().CopyCollectionCapabilities(Path({FeatureIds::kMediaCol}), Path({FeatureIds::kCoverBack}));
    EXPECT_EQ(Listed(Caps().GetSupportedFeaturesReference(Path({FeatureIds::kCoverBack}))),
              Features({FeatureIds::kSides}));
    EXPECT_FALSE(Supported(Path({FeatureIds::kCoverBack, FeatureIds::kCopies}), true));
    // Not collections (a list of collections without its item, an integer): nothing is copied.
    Caps().CopyCollectionCapabilities(Path({FeatureIds::kInsertSheet}), Path({FeatureIds::kCoverBack}));
    Caps().CopyCollectionCapabilities(Path({FeatureIds::kCopies}), Path({FeatureIds::kCoverBack}));
    EXPECT_EQ(Listed(Caps().GetSupportedFeaturesReference(Path({FeatureIds::kCoverBack}))),
              Features({FeatureIds::kSides}));
}

// A collection filled from an item of a list of collections: the members
// nested below its own become supported with it, and each is announced, so
// a holder of the earlier answer (unsupported while the collection was not)
// hears of it; those the copy no longer lists are announced too.
TEST_F(CapabilitiesManagerTest, ACollectionCopyAnnouncesTheSupportOfItsNestedMembers) {
    const FeatureIdWithContext item = Path({FeatureIds::kPageOverrides, -1});
    const int temp = FeatureIds::kZdrvUiPageOverridesTempCol;
    // Builds a chain under the item: kZdrvEffectiveCol lists kMediaCol, which lists kMediaType.
    // The temp collection is given no lists, so what is later supported below it comes from the
    // copy.
    Caps().AddSupportedFeatures(FeatureIdWithContext(), Features({FeatureIds::kPageOverrides}), true);
    Caps().AddSupportedFeatures(item, Features({FeatureIds::kPages, FeatureIds::kZdrvEffectiveCol}), true);
    Caps().AddSupportedFeatures(Path({FeatureIds::kPageOverrides, -1, FeatureIds::kZdrvEffectiveCol}),
                                Features({FeatureIds::kMediaCol}), true);
    Caps().AddSupportedFeatures(
        Path({FeatureIds::kPageOverrides, -1, FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol}),
        Features({FeatureIds::kMediaType}), true);
    // The deepest member on the target side. It needs each collection above it to be supported, so
    // it shows whether the copy went all the way down.
    const FeatureIdWithContext type = Path({temp, FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol,
                                            FeatureIds::kMediaType});
    EXPECT_FALSE(Supported(type)) << "before the collection is supported";
    Caps().AddSupportedFeatures(FeatureIdWithContext(), Features({temp}), true);

    SupportRecorder recorder;
    // Registered after the temp collection became supported, so what is recorded comes from the
    // copy.
    services.changes.RegisterObserver(recorder, SETTINGS_ANY,
                                      FeatureChangeObserverSubject::SettingPtr(new FeatureIdWithContext(FeatureId())),
                                      FEAT_CHANGE_SUPPORTED_CHANGED, 0);
    Caps().CopyCollectionCapabilities(item, Path({temp}));
    EXPECT_TRUE(Supported(type));
    EXPECT_TRUE(Supported(type, true));
    for (const FeatureIdWithContext& path :
         {Path({temp, FeatureIds::kPages}), Path({temp, FeatureIds::kZdrvEffectiveCol}),
          Path({temp, FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol}), type})
        EXPECT_TRUE(recorder.Has(path)) << SupportRecorder::Text(path);

    // Copied again from an item whose collection lists no paper: the paper
    // type goes, and is announced.
    Caps().MakeFeatureUnsupported(
        Path({FeatureIds::kPageOverrides, -1, FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol}));
    // Cleared after the source was changed, so the announcements of that change do not count
    // towards the copy.
    recorder.paths.clear();
    Caps().CopyCollectionCapabilities(item, Path({temp}));
    EXPECT_FALSE(Supported(Path({temp, FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol})));
    EXPECT_TRUE(recorder.Has(Path({temp, FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol})));
    // The recorder is destroyed at the end of the test body, before the services of the fixture,
    // so its registration is withdrawn while both exist. The arguments match those of the
    // registration.
    services.changes.UnregisterObserver(recorder, SETTINGS_ANY,
                                        FeatureChangeObserverSubject::SettingPtr(new FeatureIdWithContext(FeatureId())),
                                        FEAT_CHANGE_SUPPORTED_CHANGED, 0);
}

TEST_F(CapabilitiesManagerTest, FeaturesMadeFromArgumentsAndUnknownJobFeatures) {
    // The caller gives each property here. ME_ALWAYS_IMMUTABLE and RE_NEVER_REQUIRED show up in
    // the answers below, and the feature, an integer, has an int range capability.
    const FeatureId made = Caps().GetOrCreateFeature(
        CZString(u"zz-private-level"), FEATURE_ANY, AttributeValue::AVTE_INTEGER, DDSE_DRIVER_DEFAULTS_IGNORES,
        CpssSyntax(CpssSyntax::ECPSS_INTEGER), RE_NEVER_REQUIRED, ME_ALWAYS_IMMUTABLE, CDE_NOT_CODE_DRIVEN,
        SIDE_OMIT_FROM_DEVMODE, LDE_LOAD_DEVMODE_IGNORES, SSSE_OMIT_FROM_SAVED_SETTINGS, LSSE_LOAD_SETTINGS_IGNORES,
        SDSE_OMIT_FROM_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES, SLPE_NOT_IN_STOCK_LIST, VCE_NOT_VALIDATED,
        PFE_NOT_A_PARENT, MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME, FeatureIdList(), DM_MODE_DOCUMENT, nullptr);
    EXPECT_TRUE(Caps().IsImmutable(FeatureIdWithContext(made)));
    EXPECT_FALSE(Caps().IsUnknownFeature(FeatureIdWithContext(made)));
    EXPECT_FALSE(Caps().IsRequired(FeatureIdWithContext(made), true));
    EXPECT_TRUE(CapabilityId::DoesCapabilityIdExist(made, CAPTYPE_INT_RANGE));
    // Asks for a string type under a name that already exists; the differing arguments do not
    // alter the feature returned.
    EXPECT_EQ(Caps().GetOrCreateFeature(
                  CZString(u"copies"), FEATURE_ANY, AttributeValue::AVTE_STRING, DDSE_DRIVER_DEFAULTS_IGNORES,
                  CpssSyntax(), RE_NEVER_REQUIRED, ME_ALWAYS_IMMUTABLE, CDE_NOT_CODE_DRIVEN, SIDE_OMIT_FROM_DEVMODE,
                  LDE_LOAD_DEVMODE_IGNORES, SSSE_OMIT_FROM_SAVED_SETTINGS, LSSE_LOAD_SETTINGS_IGNORES,
                  SDSE_OMIT_FROM_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES, SLPE_NOT_IN_STOCK_LIST,
                  VCE_NOT_VALIDATED, PFE_NOT_A_PARENT, MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME, FeatureIdList(),
                  DM_MODE_DOCUMENT, nullptr),
              Feature(FeatureIds::kCopies))
        << "an existing name is taken as it is";

    const FeatureId unknown = Caps().GetOrCreateUnknownFeature(
        CZString(u"zz-device-finisher"), AttributeValue::AVTE_OPTION, CpssSyntax(), DM_MODE_DOCUMENT, true);
    Caps().AddSupportedFeature(FeatureIdWithContext(), Feature(FeatureIds::kCopies), true);
    // sides is put in first to show that the vector is replaced. copies is supported at job level
    // too but is a known feature, so the created one is the single result.
    std::vector<FeatureId> unknowns{Feature(FeatureIds::kSides)};
    Caps().GetUnknownJobFeatures(unknowns);
    EXPECT_EQ(unknowns, std::vector<FeatureId>{unknown});
}

TEST_F(CapabilitiesManagerTest, SupportedPageSizesFollowTheSupportedValuesWithoutTheUnspecifiedValue) {
    const FeatureId sizes = Feature(168);
    Caps().AddSupportedFeature(FeatureIdWithContext(), sizes, true);
    // The empty ValueId between the two names must vanish without leaving a gap.
    Caps().SetSupportedValues(Path({168}),
                              {ValueId(sizes, CZString(u"na-legal")), ValueId(), ValueId(sizes, CZString(u"na-letter"))},
                              false);
    MediaTestHost host;
    services.GetMediaHandlerRef().SetApplicationFeatureServicesBase(&host);
    // The three entries made here have to be replaced. Legal before letter shows that the order of
    // the supported values is kept, not sorted.
    std::vector<PageSize> out(3);
    Caps().GetSupportedPageSizes(Path({168}), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].GetValueId(), ValueId(sizes, CZString(u"na-legal")));
    EXPECT_EQ(out[1].GetValueId(), ValueId(sizes, CZString(u"na-letter")));
}

}  // namespace

}  // namespace capabilities_manager_test
