/*
 * Drives the upgrade of imported settings on a small model: option values are written into the
 * current settings, their paths are announced as one bundle, and the registered handler responds
 * by writing replacement features into the same settings. Job features are rewritten even without
 * a stamp, while colour features depend on the driver version and family the stamp carries. The
 * order within an import matters: stamp, values, announcement, then the call that runs the
 * observers, after which the stamp is gone. The last test replaces the handler with counting
 * observers to show which settings instances deliver notifications.
 */
#include <gtest/gtest.h>

#include <vector>
#include "datamodel/datamodeldll/manager/UpgradeImportedDataHandler.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesValue.h"

namespace upgrade_imported_data_handler_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

ValueId V(int number) { return ValueId(static_cast<tagValueEnum>(number)); }

// A stamp with controller family and driver version (absent when w0 is 0).
DriverVersionAttributes Stamp(WORD w0, int family = 0) {
    AttributeBytesIndexedList list;
    if (w0) {
        // The version word fills the upper 16 bits and the lower half stays 0: 5091 becomes
        // 333643776. With w0 at 0 neither entry is written, so the stamp has no version at all,
        // which differs from a version of zero.
        list.SetAttributeBytes(AttributeBytesFeatureId(594), AttributeBytesIntegerValue(static_cast<LONG>(w0) << 16));
        list.SetAttributeBytes(AttributeBytesFeatureId(595), AttributeBytesIntegerValue(0));
    }
    if (family) list.SetAttributeBytes(AttributeBytesFeatureId(285), AttributeBytesOptionValue(AttributeBytesValueId(family)));
    return DriverVersionAttributes(list);
}

// The current settings of a small model with the handler registered, and
// an import of the given option values announced to it.
struct Upgrade {
    Upgrade() {
        // The handler receives its services before it is registered, so it already has them when
        // the first notification arrives.
        handler.SaveFeatureServicesReferenceForUpgradeHandling(services);
        handler.RegisterForCurrentSettingsChanges(services);
    }
    void Import(const std::vector<std::pair<FeatureIdWithContext, int>>& values, const DriverVersionAttributes* stamp,
                bool specified = true) {
        TranslatorUpgradeServices& upgrade = services.GetUpgradeServicesRef();
        // A null stamp sets nothing, which is how the job feature tests import without version
        // data.
        if (stamp) upgrade.SetImportedDriverVersionAttributes(*stamp);
        std::vector<TranslatorUpgradeServices::SettingPtr> imported;
        for (const auto& value : values) {
            // Values must be in the settings before the announcement, because the bundle carries
            // paths and no values. Each path is cloned, and release hands the clone over to the
            // SettingPtr.
            services.GetCurrentSettingsRef().SetOptionValue(value.first, V(value.second), specified);
            imported.push_back(TranslatorUpgradeServices::SettingPtr(value.first.Clone().release()));
        }
        // Adding stores the bundle, and the following call delivers it to the observers.
        upgrade.AddUpgradeNotification(SettingsInstanceId(SETTINGS_CURRENT), imported);
        upgrade.NotifyUpgradeObservers();
    }
    int Value(const FeatureIdWithContext& path) {
        ValueId out;
        // Result 3 is read as no value and becomes 0. Specified accepts result 1 alone, so a
        // feature can have a value here and still count as not specified.
        return services.GetCurrentSettingsRef().GetOptionValue(path, out) == 3 ? 0 : out.GetValueEnum();
    }
    bool Specified(const FeatureIdWithContext& path) {
        ValueId out;
        return services.GetCurrentSettingsRef().GetOptionValue(path, out) == 1;
    }
    // Declared before the handler and so destroyed after it; the handler never outlives the
    // services it refers to.
    TestFeatureServices services;
    UpgradeImportedDataHandler handler;
};

}  // namespace

TEST(UpgradeImportedDataHandlerTest, DeprecatedJobFeaturesAreRewritten) {
    struct Case {
        int feature, value, target, expected;
    };
    const Case cases[] = {
        {47, 5431, 706, 9587}, {47, 5430, 706, 9585},  // banner sheet -> job-sheets
        {54, 8391, 150, 7060}, {54, 8390, 150, 7061},  // draft mode -> toner-saver
        {691, 9560, 117, 6000},                        // colour trapping -> trapping
    };
    for (const Case& c : cases) {
        for (bool specified : {true, false}) {
            // A new model for each turn, so a target written by an earlier case cannot satisfy
            // this one. Example: importing 47 with 5431 must give 706 the value 9587.
            Upgrade u;
            u.Import({{Path({Feat(c.feature)}), c.value}}, nullptr, specified);
            EXPECT_EQ(c.expected, u.Value(Path({Feat(c.target)}))) << c.feature << " " << c.value;
            EXPECT_EQ(specified, u.Specified(Path({Feat(c.target)}))) << "the imported value's state is kept";
        }
    }
    Upgrade u;
    u.Import({{Path({Feat(37)}), 8071}}, nullptr);
    // The replacement may lie at a nested path, and the imported value selects which: 8071 leads
    // to 202, 203, 635 and 8072 to 202, 63.
    EXPECT_EQ(8786, u.Value(Path({Feat(202), Feat(203), Feat(635)})));
    u.Import({{Path({Feat(37)}), 8072}}, nullptr);
    EXPECT_EQ(5532, u.Value(Path({Feat(202), Feat(63)})));
}

TEST(UpgradeImportedDataHandlerTest, ColourIsUpgradedOnlyForOlderStampsOfOtherFamilies) {
    const FeatureIdWithContext mode = Path({Feat(9)}), effects = Path({Feat(115)}), correction = Path({Feat(143)}),
                               adjustment = Path({Feat(673)});
    // The limit lies between 5091, which is upgraded, and 5092, which is not. Family 8432 blocks
    // the upgrade even at 5000, and a stamp without a version counts as not older.
    struct Case {
        const char* what;
        WORD version;
        int family;
        bool upgraded;
    };
    const Case cases[] = {
        {"older", 5091, 0, true},
        {"same version", 5092, 0, false},
        {"newer", 6000, 0, false},
        {"production family", 5000, 8432, false},
        {"no version", 0, 0, false},
    };
    for (const Case& c : cases) {
        Upgrade u;
        const DriverVersionAttributes stamp = Stamp(c.version, c.family);
        u.Import({{mode, 5971}, {effects, 5971}, {correction, 6019}}, &stamp);
        // Upgraded, the adjustment appears with 6018 and the correction moves from 6019 to 6018.
        // Otherwise the adjustment stays absent, read as 0, and the correction keeps its imported
        // 6019.
        EXPECT_EQ(c.upgraded ? 6018 : 0, u.Value(adjustment)) << c.what;
        EXPECT_EQ(c.upgraded ? 6018 : 6019, u.Value(correction)) << c.what;
        EXPECT_EQ(nullptr, u.services.GetUpgradeServicesRef().GetImportedDriverVersionAttributes().Get())
            << "no stamp after the upgrade observers ran";
    }
    Upgrade colour;
    const DriverVersionAttributes older = Stamp(5091);
    colour.Import({{mode, 5970}, {effects, 5970}}, &older);
    // The imported colour value decides the result: 5970 gives 6019 here, where 5971 gave 6018
    // above.
    EXPECT_EQ(6019, colour.Value(adjustment));
    // Both colour-effects and the adjustment set imported: nothing changes.
    Upgrade both;
    both.Import({{effects, 5971}, {adjustment, 6019}}, &older);
    EXPECT_EQ(6019, both.Value(adjustment));
    // The correction was not imported, so 0 shows that the handler did not add it either.
    EXPECT_EQ(0, both.Value(correction));
    // Colour features below another context than the job are not the job's.
    Upgrade nested;
    nested.Import({{Path({Feat(197), Feat(115)}), 5971}}, &older);
    EXPECT_EQ(0, nested.Value(adjustment));
}

TEST(UpgradeImportedDataHandlerTest, OnlyCurrentAndDefaultSettingsTakeUpgradeObservers) {
    // Counts deliveries, not the settings inside them, so one bundle adds 1 whatever its size.
    struct Counter : IObserver {
        int bundles = 0;
        void ProcessNotification(const INotification&, unsigned) override { ++bundles; }
        void Dump(bool) const override {}
    };
    TestFeatureServices services;
    TranslatorUpgradeServices& upgrade = services.GetUpgradeServicesRef();
    Counter current, capabilities;
    // Both observers ask for any feature, which leaves the settings instance as the one difference
    // between them.
    const FeatureIdWithContext any{FeatureId(FEATURE_ANY)};
    services.RegisterUpgradeObserver(current, SettingsInstanceId(SETTINGS_CURRENT), any, OBSERVER_PRIORITY_FEATURE_SYNC);
    services.RegisterUpgradeObserver(capabilities, SettingsInstanceId(SETTINGS_CAPABILITIES), any,
                                     OBSERVER_PRIORITY_FEATURE_SYNC);
    const std::vector<TranslatorUpgradeServices::SettingPtr> copies{
        TranslatorUpgradeServices::SettingPtr(Path({Feat(43)}).Clone().release())};
    for (int instance : {SETTINGS_CURRENT, SETTINGS_CAPABILITIES}) {
        upgrade.AddUpgradeNotification(SettingsInstanceId(static_cast<SettingsEnum>(instance)), copies);
        upgrade.NotifyUpgradeObservers();
    }
    EXPECT_EQ(1, current.bundles);
    EXPECT_EQ(0, capabilities.bundles);
    // Removal repeats the arguments of the registration. The next bundle then leaves the count at
    // 1.
    services.UnregisterUpgradeObserver(current, SettingsInstanceId(SETTINGS_CURRENT), any, OBSERVER_PRIORITY_FEATURE_SYNC);
    upgrade.AddUpgradeNotification(SettingsInstanceId(SETTINGS_CURRENT), copies);
    upgrade.NotifyUpgradeObservers();
    EXPECT_EQ(1, current.bundles);
}

}  // namespace upgrade_imported_data_handler_test
