// The first-generation host on a small data model: evaluation after
// bundles, subscriptions around imports, the context list, restrictions,
// context roots, value comparison and the user's info-text switch.
#include <gtest/gtest.h>
#include "constraintengine/ConstraintEngine.h"
#include "constraintengine/ConstraintEngineMkII.h"
#include "constraintengine/ConstraintForceSelection.h"
#include "constraintengine/FeatureFactory.h"
#include "constraintengine/FeatureSelection.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/datamodeldll/ConstraintEngineHost.h"
#include "datamodel/datamodeldll/ConstraintEngineHostContextRows.h"
#include "datamodel/datamodeldll/EventNotification.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/SmallFeatureDictionary.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/registry/RegistryKey.h"

namespace constraint_engine_host_test {

using namespace kqcoretest;

namespace {

typedef IDriverStateResult R;

// Records the evaluation passes the host asks for.
class SpyEngine : public ConstraintEngine {
public:
    explicit SpyEngine(std::unique_ptr<IConstraintEngineHost> host)
        : ConstraintEngine(std::move(host), nullptr, false, false) {}
    void EvaluateConstraints(int ignored, bool started, bool final) override {
        passes.emplace_back(started, final);
        ConstraintEngine::EvaluateConstraints(ignored, started, final);
    }
    std::vector<std::pair<bool, bool>> passes;
};

std::unique_ptr<DriverStateResult> Select(const FeatureIdWithContext& f, int value) {
    return std::unique_ptr<DriverStateResult>(new FeatureSelection(
        f, std::unique_ptr<AttributeValue>(new OptionValue(ValueId(DataModelIds::tagValueEnum(value)))), R::IS_SET_TO,
        CZString(), nullptr, nullptr, 0));
}

struct ConstraintEngineHostTest : ::testing::Test {
    ConstraintEngineHostTest() {
        auto* made = new ConstraintEngineHost(services.MakeCurrentSettings(), services.GetCapabilitiesRef(),
                                              services.GetFeaturePoliciesRef(), services, nullptr);
        host = made;
        engine.reset(new SpyEngine(std::unique_ptr<IConstraintEngineHost>(made)));
    }
    CapabilitiesTestServices services;
    ConstraintEngineHost* host;
    std::unique_ptr<SpyEngine> engine;
};

}  // namespace

TEST_F(ConstraintEngineHostTest, BundlesRunBothPassesOnlyWhileAnEngineIsSet) {
    NotificationBundle bundle;
    host->ProcessNotification(bundle, 0);
    EXPECT_TRUE(engine->passes.empty());
    EXPECT_FALSE(host->IsStarted());
    host->SetEngine(engine.get());
    host->ProcessNotification(bundle, 0);
    host->ProcessNotification(bundle, 0);
    const std::vector<std::pair<bool, bool>> expected{{false, false}, {false, true}, {true, false}, {true, true}};
    EXPECT_EQ(expected, engine->passes);
    host->DetachEngine();
    host->ProcessNotification(bundle, 0);
    EXPECT_EQ(4u, engine->passes.size());
}

TEST_F(ConstraintEngineHostTest, AnImportLeavesEverySubscriptionAsItWas) {
    // Feature 1 (any feature), a collection (210 "media-col") and a plain
    // option feature (37) are represented.
    FeatureIdWithContext any{FeatureId(DataModelIds::FEATURE_ANY)};
    FeatureIdWithContext media = Path({210});
    std::unique_ptr<IDriverStateResult> first(Select(any, 5420).release());
    std::unique_ptr<IConstraint> c(new ConstraintForceSelection(
        Select(media, 5420), Select(FeatureFactory(DataModelIds::tagFeatureEnum(37)), 5421), CZString(), false, false,
        false, 0, false, false, IConstraintMsgRequestSharedPtr(), false, 70));
    engine->AddConstraint(c);
    std::unique_ptr<IConstraint> d(new ConstraintForceSelection(std::unique_ptr<DriverStateResult>(
                                                                    static_cast<DriverStateResult*>(first.release())),
                                                                Select(media, 5421), CZString(), false, false, false, 0,
                                                                false, false, IConstraintMsgRequestSharedPtr(), false, 70));
    engine->AddConstraint(d);
    host->SetEngine(engine.get());
    host->AttachToDataModel(engine.get(), &services.changes, &services.events);
    const ConstraintEngineHost::Subscriptions before = host->GetSubscriptions();
    // Media-col also stands for its list items; the two collections come last.
    EXPECT_EQ(host->GetRepresentedFeatures().size() + 2, before.size());

    EventNotification pre{EventId(DataModelIds::EVENT_PRE_IMPORT_ZPIF)};
    host->ProcessNotification(pre, 0);
    const ConstraintEngineHost::Subscriptions& during = host->GetSubscriptions();
    EXPECT_EQ(1u, during.count({any, 26012}));
    EXPECT_EQ(1u, during.count({any, 26014}));
    EXPECT_EQ(1u, during.count({media, 26014}));
    EXPECT_EQ(0u, during.count({media, 26012}));
    EventNotification post{EventId(DataModelIds::EVENT_POST_IMPORT_ZPIF)};
    host->ProcessNotification(post, 0);
    EXPECT_EQ(before, host->GetSubscriptions());
}

TEST_F(ConstraintEngineHostTest, NoDeliveryReachesADestroyedHost) {
    host->SetEngine(engine.get());
    host->AttachToDataModel(engine.get(), &services.changes, &services.events);
    engine.reset();
    FeatureChangeObserverManager::SettingPtr page(Path({199}).Clone().release());
    services.changes.AddNotification(SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), page,
                                     FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED));
    services.changes.NotifyObservers();
    SUCCEED();
}

TEST(ConstraintEngineHostContextsTest, TheListKeepsItsOrderAndDropsUnknownEntries) {
    using namespace ConstraintEngineHostContextRows;
    ASSERT_EQ(393u, kRowCount);
    auto path = [](const Row& row) {
        std::vector<int> features(row.features, row.features + row.depth);
        return features;
    };
    EXPECT_EQ(std::vector<int>{231}, path(kRows[0]));
    EXPECT_EQ((std::vector<int>{478, 210, 164, 172}), path(kRows[94]));
    EXPECT_EQ((std::vector<int>{332, 2327}), path(kRows[392]));

    // Entries whose features the dictionary lacks are left out; the others
    // keep their order.
    const std::vector<FeatureIdWithContext> list = ConstraintEngineHost::BuildContextList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(Path({231}), list.front());
    const auto at = std::find(list.begin(), list.end(), Path({478, 210, 164, 172}));
    ASSERT_NE(list.end(), at);
    EXPECT_EQ(Path({478, 210, 164, 173}), *(at + 1));
    EXPECT_EQ(list.end(), std::find(list.begin(), list.end(), Path({332, 2327})));

    SmallDictionaryScope small;
    std::vector<std::string> known;
    for (const FeatureIdWithContext& f : ConstraintEngineHost::BuildContextList()) known.push_back(Describe(f));
    EXPECT_EQ((std::vector<std::string>{"F210 F163", "F210", "F320"}), known);
}

TEST_F(ConstraintEngineHostTest, EmptyRestrictionsAllowEverySetting) {
    const FeatureIdWithContext a = Path({37}), b = Path({36});
    host->SetFeatureRestrictionsForConstraints({SharedPtr<SettingIdWithContext>(a.Clone().release())});
    EXPECT_TRUE(host->AreFeatureRestrictionsActiveForConstraints());
    EXPECT_TRUE(host->IsFeatureAllowedByRestrictions(a));
    EXPECT_FALSE(host->IsFeatureAllowedByRestrictions(b));
    host->SetFeatureRestrictionsForConstraints({});
    EXPECT_FALSE(host->AreFeatureRestrictionsActiveForConstraints());
    EXPECT_TRUE(host->IsFeatureAllowedByRestrictions(b));
}

TEST_F(ConstraintEngineHostTest, ContextRootsOfSubContextsAndOfTheRootsThemselves) {
    int kind = -1;
    EXPECT_EQ(199, host->GetContextRoot(Path({199, -1, 210}), &kind));
    EXPECT_EQ(1, kind);
    EXPECT_EQ(2, host->GetContextRoot(Path({197}), &kind));
    EXPECT_EQ(0, kind);
    // Translated out of the page override, the setting is at job level.
    std::unique_ptr<SettingIdWithContext> job =
        host->TranslateToContext(DataModelIds::FEATURE_JOB_LEVEL, Path({199, -1, 210}));
    EXPECT_EQ(Path({210}), ConstraintEngine::AsFeature(*job));
}

TEST_F(ConstraintEngineHostTest, ValuesCompareWithUnspecifiedAndTextFallback) {
    const OptionValue option(ValueId(DataModelIds::tagValueEnum(5420)));
    const StringValue text(option.GetAsCpssString());
    EXPECT_TRUE(host->CompareValues(nullptr, nullptr, R::IS_SET_TO));
    EXPECT_TRUE(host->CompareValues(nullptr, &option, R::IS_NOT_SET_TO));
    EXPECT_TRUE(host->CompareValues(&option, &text, R::IS_SET_TO));
    EXPECT_FALSE(host->CompareValues(&option, nullptr, R::IS_SET_TO));
}

TEST_F(ConstraintEngineHostTest, TheInfoTextSwitchIsReadFromTheUsersKey) {
    EXPECT_FALSE(host->IsProgrammaticInfoButtonMessageOn());
    RegistryKey key = RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                                     CZString(u"Software\\Zelor\\PrinterDriver\\UserConfig"),
                                                     KEY_ALL_ACCESS, false);
    key.SetBooleanValue(CZString(u"IsProgrammaticInfoButtonMessageOn"), true);
    EXPECT_TRUE(host->IsProgrammaticInfoButtonMessageOn());
}

TEST_F(ConstraintEngineHostTest, SubContextsShowTheJobLevelValueUnlessTheEngineHoldsThemDisabled) {
    host->SetEngine(engine.get());
    services.current->SetValue(Path({43}), std::unique_ptr<AttributeValue>(new IntegerValue(3)));
    const FeatureIdWithContext cover = Path({197, 43});
    std::unique_ptr<AttributeValue> shown = host->GetCurrentValue(cover);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->IsEqual(IntegerValue(3)));
    EXPECT_FALSE(host->GetCurrentValue(Path({44}))->IsSpecified());
    // An unsupported feature takes no value.
    bool changed = true;
    IntegerValue five(5);
    EXPECT_FALSE(host->SetValue(Path({43}), &five, &changed, false, false));
    EXPECT_FALSE(changed);
}

}  // namespace constraint_engine_host_test
