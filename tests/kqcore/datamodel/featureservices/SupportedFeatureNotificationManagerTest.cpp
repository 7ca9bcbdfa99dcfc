#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/SupportedFeatureNotificationManager.h"
#include "datamodel/translators/SettingsImporter.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/PathBuilder.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/ground/FeatureIds.h"

namespace supported_feature_notification_manager_test {

using namespace DataModelIds;

namespace {

// Every feature change delivered as "instance:change:path".
class Recorder : public IObserver {
public:
    // Changes arrive packed in bundles, so the outer object is unpacked first. Notifications that
    // are not bundles, and bundle entries of other types, are skipped.
    void ProcessNotification(const INotification& notification, unsigned) override {
        const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification);
        if (!bundle) return;
        for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
            if (const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext()))
                received.push_back(std::to_string(change->GetSettingsInstanceId().GetSettingsEnum()) + ":" +
                                   std::to_string(change->GetFeatureChangeId().GetFeatureChangeEnum()) + ":" +
                                   kqcoretest::Describe(change->GetSettingIdWithContext()));
        }
    }
    std::vector<std::string> received;
};

class SupportedFeatureNotificationManagerTest : public ::testing::Test {
protected:
    // The any-instance, empty-path and any-change arguments make the recorder hear of changes
    // everywhere; narrowing to one instance is left to Delivered.
    SupportedFeatureNotificationManagerTest() {
        services.changes.RegisterObserver(
            recorder, SETTINGS_ANY, FeatureChangeObserverSubject::SettingPtr(new FeatureIdWithContext(FeatureId())),
            FEAT_CHANGE_ANY, OBSERVER_PRIORITY_FEATURE_SYNC);
    }
    CapabilitiesManager& Caps() { return services.GetCapabilitiesRef(); }
    // What was delivered of the given instance, sorted; the store's own
    // reports of capability paths left out.
    std::vector<std::string> Delivered(int instance) {
        // Flushes the queue; without it, changes made since the last call would not be in the
        // record yet.
        services.NotifyObservers();
        std::vector<std::string> out;
        // The colon belongs to the prefix, so that instance 1 does not also match an instance
        // whose number merely begins with 1.
        const std::string prefix = std::to_string(instance) + ":";
        for (const std::string& r : recorder.received)
            if (r.compare(0, prefix.size(), prefix) == 0 && r.find(":C") == std::string::npos)
                out.push_back(r.substr(prefix.size()));
        // Drops the entries of the other instances too, so each call covers only what happened
        // since the previous one, whichever instance that one asked for.
        recorder.received.clear();
        // Sorting makes the comparison independent of delivery order. Duplicates are kept, so a
        // change announced twice makes an exact comparison fail.
        std::sort(out.begin(), out.end());
        return out;
    }

    kqcoretest::CapabilitiesTestServices services;
    Recorder recorder;
};

TEST_F(SupportedFeatureNotificationManagerTest, ListChangesAreReportedByKind) {
    const FeatureIdWithContext job;
    // Each added member is reported under three change numbers, 22007 to 22009, and the list once
    // under 22010 with the path of its context, which is empty for the job. F43 is kCopies and F36
    // is kZdrvJobType.
    Caps().AddSupportedFeatures(job, kqcoretest::Features({FeatureIds::kCopies, FeatureIds::kZdrvJobType}), true);
    EXPECT_EQ(Delivered(SETTINGS_CAPABILITIES),
              (std::vector<std::string>{"22007:F36", "22007:F43", "22008:F36", "22008:F43", "22009:F36", "22009:F43",
                                        "22010:"}));
    // A required-features list: 22008 only for "may be required" members.
    Caps().SetRequiredFeatures(job, kqcoretest::Features({FeatureIds::kCopies, FeatureIds::kZdrvJobType}), false);
    // Both features were passed, yet only kCopies (F43) is reported as a member. The list's own
    // change is now 22011 in place of 22010.
    EXPECT_EQ(Delivered(SETTINGS_CAPABILITIES), (std::vector<std::string>{"22008:F43", "22011:"}));
    // User-definable lists follow the same pattern with their own numbers: 22009 for the member
    // and 22012 for the list.
    Caps().AddUserDefinableFeature(job, kqcoretest::Feature(FeatureIds::kZdrvJobType), true);
    EXPECT_EQ(Delivered(SETTINGS_CAPABILITIES), (std::vector<std::string>{"22009:F36", "22012:"}));
    // Withdrawing a feature reports the member under 22007 alone, without the 22008 and 22009 that
    // accompanied its addition.
    Caps().MakeFeatureUnsupported(kqcoretest::Path({FeatureIds::kCopies}));
    EXPECT_EQ(Delivered(SETTINGS_CAPABILITIES), (std::vector<std::string>{"22007:F43", "22010:"}));
}

TEST_F(SupportedFeatureNotificationManagerTest, SupportChangesReachTheTrackedSettings) {
    Settings& current = services.MakeCurrentSettings();
    // Gives kCopies a value, so that of the two features supported below only kSides is missing
    // from the settings.
    current.SetIntegerValue(kqcoretest::Path({FeatureIds::kCopies}), 2);
    SupportedFeatureNotificationManager& manager = services.GetSupportedFeatureNotificationManager();
    Caps().AddSupportedFeatures(FeatureIdWithContext(), kqcoretest::Features({FeatureIds::kCopies, FeatureIds::kSides}),
                                true);
    // Discards what the setup queued; the result is deliberately not looked at.
    Delivered(SETTINGS_CURRENT);

    // After population: every supported feature the settings lack.
    manager.NotifySupportedFeatures(SETTINGS_CURRENT);
    EXPECT_EQ(Delivered(SETTINGS_CURRENT), std::vector<std::string>{"22003:F46"});

    // Nothing is tracked yet: changes of support report nothing.
    Caps().AddSupportedFeature(FeatureIdWithContext(), kqcoretest::Feature(FeatureIds::kZdrvJobType), true);
    EXPECT_TRUE(Delivered(SETTINGS_CURRENT).empty());

    manager.AddSettingsInstance(SETTINGS_CURRENT);
    // Compares addresses: the capabilities must refer to this very manager, since the tracked
    // instances are registered with it.
    EXPECT_EQ(Caps().GetSupportedFeatureNotificationManager(), &manager);
    // The job type is already supported from the untracked step above. It has to be withdrawn
    // first so that adding it is a real change. The withdrawal brings no entry of its own, which
    // leaves a single 22003.
    Caps().MakeFeatureUnsupported(kqcoretest::Path({FeatureIds::kZdrvJobType}));
    Caps().AddSupportedFeature(FeatureIdWithContext(), kqcoretest::Feature(FeatureIds::kZdrvJobType), true);
    EXPECT_EQ(Delivered(SETTINGS_CURRENT), std::vector<std::string>{"22003:F36"});
    // Made unsupported before delivery: the queued change is revoked.
    Caps().MakeFeatureUnsupported(kqcoretest::Path({FeatureIds::kZdrvJobType}));
    EXPECT_TRUE(Delivered(SETTINGS_CURRENT).empty());
}

TEST_F(SupportedFeatureNotificationManagerTest, ChangesInsideAListOfCollectionsReachEveryItem) {
    Settings& current = services.MakeCurrentSettings();
    // Writing to the steps -1 and -2 gives the list two items, each with its own copy count, for
    // the capability change to reach.
    current.SetIntegerValue(kqcoretest::Path({FeatureIds::kPageOverrides, -1, FeatureIds::kCopies}), 1);
    current.SetIntegerValue(kqcoretest::Path({FeatureIds::kPageOverrides, -2, FeatureIds::kCopies}), 2);
    Caps().AddSupportedFeatures(FeatureIdWithContext(), kqcoretest::Features({FeatureIds::kPageOverrides}), true);
    services.GetSupportedFeatureNotificationManager().AddSettingsInstance(SETTINGS_CURRENT);
    Delivered(SETTINGS_CURRENT);

    // Capabilities describe the members of a list's items once, under the step -1. The settings
    // hold two items, so this one addition must be reported twice: the steps -1 and -2 appear as
    // I0 and I1.
    Caps().AddSupportedFeature(kqcoretest::Path({FeatureIds::kPageOverrides, -1}),
                               kqcoretest::Feature(FeatureIds::kSides), true);
    EXPECT_EQ(Delivered(SETTINGS_CURRENT), (std::vector<std::string>{"22003:F199 I0 F46", "22003:F199 I1 F46"}));
}

// Admits every feature.
class EveryFeature : public AttributeFilter {
public:
    EveryFeature() : AttributeFilter(nullptr, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE, UVR_ALL) {}
    bool IsIncludedInExport(const SettingIdWithContext&, bool) const override { return true; }
    bool IsIncludedInImport(const SettingIdWithContext&, bool) const override { return true; }
    // The filter has no state of its own, so a fresh object is as good as a copy.
    std::unique_ptr<AttributeFilter> Clone() const override { return std::unique_ptr<AttributeFilter>(new EveryFeature()); }
};

// After an import, the supported members of a context parent that the
// import left unspecified are announced, and the manager listens only while
// the import runs.
TEST_F(SupportedFeatureNotificationManagerTest, ImportsAnnounceTheMembersOfUnspecifiedContextParents) {
    Settings& current = services.MakeCurrentSettings();
    Caps().AddSupportedFeatures(FeatureIdWithContext(),
                                kqcoretest::Features({FeatureIds::kCopies, FeatureIds::kCoverFront}), true);
    Caps().AddSupportedFeatures(kqcoretest::Path({FeatureIds::kCoverFront}),
                                kqcoretest::Features({FeatureIds::kZdrvJobType}), true);
    SupportedFeatureNotificationManager& manager = services.GetSupportedFeatureNotificationManager();
    manager.AttachToSettings(SETTINGS_CURRENT);
    // The import works on the settings object, so the link has to be visible from there before the
    // importer runs.
    ASSERT_EQ(&manager, current.GetSupportedFeatureNotificationManager());
    // The member is written first and its parent is marked unspecified afterwards, so that the
    // parent is unspecified when the import begins even though a member below it has a value.
    current.SetIntegerValue(kqcoretest::Path({FeatureIds::kCoverFront, FeatureIds::kZdrvJobType}), 7890);
    current.SetIsSpecified(kqcoretest::Path({FeatureIds::kCoverFront}), false);
    Delivered(SETTINGS_CURRENT);

    // Copied only now, so the source carries the unspecified kCoverFront as well. The copy count
    // of 3 is then the one difference the import brings.
    Settings source(current);
    source.SetIntegerValue(kqcoretest::Path({FeatureIds::kCopies}), 3);
    // The importer takes ownership of the filter and writes into the settings that the manager is
    // attached to.
    SettingsImporter importer(std::unique_ptr<AttributeFilter>(new EveryFeature()), current);
    importer.ImportSettings(source, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                            AttributeTranslator::E_ACTION_MERGE);
    const std::vector<std::string> delivered = Delivered(SETTINGS_CURRENT);
    // Looks for single entries rather than comparing the whole list, since the import may announce
    // more. F197 F36 is the job type inside kCoverFront, and F43 the changed copy count.
    EXPECT_NE(delivered.end(), std::find(delivered.begin(), delivered.end(), "22003:F197 F36")) << delivered.size();
    EXPECT_NE(delivered.end(), std::find(delivered.begin(), delivered.end(), "22003:F43"));
}

}  // namespace

}  // namespace supported_feature_notification_manager_test
