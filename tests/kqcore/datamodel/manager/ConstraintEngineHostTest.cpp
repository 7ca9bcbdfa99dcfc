// The first-generation host on a small data model: evaluation after
// bundles, subscriptions around imports, the context list, restrictions,
// context roots, value comparison and the user's info-text switch; and on a
// populated model, the user's changes reaching the first-generation rows.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/engines/ConstraintEngine.h"
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/rules/constraints/ConstraintForceSelection.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/features/FeatureFactory.h"
#include "constraintengine/rules/statements/FeatureSelection.h"
#include "constraintengine/state/StateInfoManager.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/datamodeldll/manager/ConstraintEngineHost.h"
#include "datamodel/datamodeldll/manager/ConstraintEngineHostContextRows.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/RecordingApplicationServices.h"
#include "tests/kqcore/SmallFeatureDictionary.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/registry/RegistryKey.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace constraint_engine_host_test {

using namespace kqcoretest;

namespace {

// Shortens the comparison names used below, such as R::IS_SET_TO.
typedef IDriverStateResult R;

// Records the evaluation passes the host asks for.
class SpyEngine : public ConstraintEngine {
public:
    // Ownership of the host passes to the base engine, so the host lives exactly as long as the
    // engine does.
    explicit SpyEngine(std::unique_ptr<IConstraintEngineHost> host)
        : ConstraintEngine(std::move(host), nullptr, false, false) {}
    // Notes the flags as (started, final) and then forwards the call, so the real evaluation still
    // runs and the host's state moves on as usual.
    void EvaluateConstraints(int ignored, bool started, bool final) override {
        passes.emplace_back(started, final);
        ConstraintEngine::EvaluateConstraints(ignored, started, final);
    }
    std::vector<std::pair<bool, bool>> passes;
};

// Builds the statement "feature f is set to value", with the number wrapped as an option value.
// The caller owns the result and can use it as either the trigger or the target of a constraint.
std::unique_ptr<DriverStateResult> Select(const FeatureIdWithContext& f, int value) {
    return std::unique_ptr<DriverStateResult>(new FeatureSelection(
        f, std::unique_ptr<AttributeValue>(new OptionValue(ValueId(DataModelIds::tagValueEnum(value)))), R::IS_SET_TO,
        CZString(), nullptr, nullptr, 0));
}

// The engine owns the host, and the host member is only a plain pointer to it, valid until the
// engine is reset. Services are declared first and therefore destroyed last, so they outlive both
// engine and host, which were built on them.
struct ConstraintEngineHostTest : ::testing::Test {
    ConstraintEngineHostTest() {
        auto* made = new ConstraintEngineHost(services.MakeCurrentSettings(), services.GetCapabilitiesRef(),
                                              services.GetFeaturePoliciesRef(), services, nullptr);
        // The plain pointer is kept before ownership moves into the engine, because the tests call
        // the host directly.
        host = made;
        engine.reset(new SpyEngine(std::unique_ptr<IConstraintEngineHost>(made)));
    }
    CapabilitiesTestServices services;
    ConstraintEngineHost* host;
    std::unique_ptr<SpyEngine> engine;
};

TEST_F(ConstraintEngineHostTest, BundlesRunBothPassesOnlyWhileAnEngineIsSet) {
    NotificationBundle bundle;
    // The engine already owns the host here, but ownership is not enough: without SetEngine the
    // bundle runs no pass.
    host->ProcessNotification(bundle, 0);
    EXPECT_TRUE(engine->passes.empty());
    EXPECT_FALSE(host->IsStarted());
    host->SetEngine(engine.get());
    host->ProcessNotification(bundle, 0);
    host->ProcessNotification(bundle, 0);
    // Each bundle gives two passes, the second with final set. The first bundle yields (false,
    // false) and (false, true). The host counts as started from then on, so the second bundle
    // yields (true, false) and (true, true).
    const std::vector<std::pair<bool, bool>> expected{{false, false}, {false, true}, {true, false}, {true, true}};
    EXPECT_EQ(expected, engine->passes);
    host->DetachEngine();
    host->ProcessNotification(bundle, 0);
    // Still the four passes from before, so the bundle after DetachEngine added none.
    EXPECT_EQ(4u, engine->passes.size());
}

TEST_F(ConstraintEngineHostTest, AnImportLeavesEverySubscriptionAsItWas) {
    // Feature 1 (any feature), a collection (210 "media-col") and a plain
    // option feature (37) are represented.
    FeatureIdWithContext any{FeatureId(DataModelIds::FEATURE_ANY)};
    FeatureIdWithContext media = Path({210});
    // Held through the interface type here and cast back below, where the constraint's constructor
    // needs the concrete result type.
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
    // Both constraints are in the engine before the host attaches, so the snapshot taken below
    // covers their features.
    host->SetEngine(engine.get());
    host->AttachToDataModel(engine.get(), &services.changes, &services.events);
    // This must be a copy. A reference would follow the host's changes during the import, and the
    // comparison at the end would then compare the list with itself.
    const ConstraintEngineHost::Subscriptions before = host->GetSubscriptions();
    // Media-col also stands for its list items; the two collections come last.
    EXPECT_EQ(host->GetRepresentedFeatures().size() + 2, before.size());

    // The pre-import event makes the host rearrange its subscriptions; the post-import event below
    // has to undo that completely.
    EventNotification pre{EventId(DataModelIds::EVENT_PRE_IMPORT_ZPIF)};
    host->ProcessNotification(pre, 0);
    // A reference is enough here, as these subscriptions are only looked at before the next event.
    const ConstraintEngineHost::Subscriptions& during = host->GetSubscriptions();
    // During the import the any-feature entry is subscribed at both 26012 and 26014, while the
    // collection is found only at 26014, so its constraints wait for the later priority.
    EXPECT_EQ(1u, during.count({any, 26012}));
    EXPECT_EQ(1u, during.count({any, 26014}));
    EXPECT_EQ(1u, during.count({media, 26014}));
    EXPECT_EQ(0u, during.count({media, 26012}));
    EventNotification post{EventId(DataModelIds::EVENT_POST_IMPORT_ZPIF)};
    host->ProcessNotification(post, 0);
    // Comparing the whole container catches a subscription that was lost, one that was left over
    // and one that came back at another priority.
    EXPECT_EQ(before, host->GetSubscriptions());
}

TEST_F(ConstraintEngineHostTest, NoDeliveryReachesADestroyedHost) {
    host->SetEngine(engine.get());
    host->AttachToDataModel(engine.get(), &services.changes, &services.events);
    // Destroys the host along with its engine, so the fixture's host pointer must not be used from
    // here on.
    engine.reset();
    // The shared pointer takes over the released clone, so the notification can keep the path
    // alive on its own.
    FeatureChangeObserverManager::SettingPtr page(Path({199}).Clone().release());
    services.changes.AddNotification(SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), page,
                                     FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED));
    // Delivery happens here, after the host is gone. A subscription left behind would lead this
    // call to a destroyed object.
    services.changes.NotifyObservers();
    // There is no value to compare: the test passes by getting this far without a crash or a
    // sanitizer report.
    SUCCEED();
}

TEST(ConstraintEngineHostContextsTest, TheListKeepsItsOrderAndDropsUnknownEntries) {
    using namespace ConstraintEngineHostContextRows;
    // Asserted rather than expected, because the last index read below, 392, is valid only with
    // 393 rows.
    ASSERT_EQ(393u, kRowCount);
    // A row's array may be longer than its path, so only the first depth entries are taken.
    auto path = [](const Row& row) {
        std::vector<int> features(row.features, row.features + row.depth);
        return features;
    };
    EXPECT_EQ(std::vector<int>{231}, path(kRows[0]));
    EXPECT_EQ((std::vector<int>{478, 210, 164, 172}), path(kRows[94]));
    // The last row is in the table, yet the list built below must not contain it, since its
    // features are not all known.
    EXPECT_EQ((std::vector<int>{332, 2327}), path(kRows[392]));

    // Entries whose features the dictionary lacks are left out; the others
    // keep their order.
    const std::vector<FeatureIdWithContext> list = ConstraintEngineHost::BuildContextList();
    // Stops the test on an empty list, where front() would be undefined.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(Path({231}), list.front());
    const auto at = std::find(list.begin(), list.end(), Path({478, 210, 164, 172}));
    ASSERT_NE(list.end(), at);
    // The row with 173 must directly follow the one with 172, which shows that leaving entries out
    // does not reorder their neighbours.
    EXPECT_EQ(Path({478, 210, 164, 173}), *(at + 1));
    EXPECT_EQ(list.end(), std::find(list.begin(), list.end(), Path({332, 2327})));

    // From here to the end of the test the small dictionary is in force. The list has to be built
    // again under it, so a result kept from the first call would fail.
    SmallDictionaryScope small;
    std::vector<std::string> known;
    for (const FeatureIdWithContext& f : ConstraintEngineHost::BuildContextList()) known.push_back(Describe(f));
    // Three entries remain, and the nested path F210 F163 still comes before its parent F210, as
    // table order is kept and nothing is sorted.
    EXPECT_EQ((std::vector<std::string>{"F210 F163", "F210", "F320"}), known);
}

TEST_F(ConstraintEngineHostTest, EmptyRestrictionsAllowEverySetting) {
    const FeatureIdWithContext a = Path({37}), b = Path({36});
    // With one feature listed, restrictions are active: 37 is allowed and 36 is refused.
    host->SetFeatureRestrictionsForConstraints({SharedPtr<SettingIdWithContext>(a.Clone().release())});
    EXPECT_TRUE(host->AreFeatureRestrictionsActiveForConstraints());
    EXPECT_TRUE(host->IsFeatureAllowedByRestrictions(a));
    EXPECT_FALSE(host->IsFeatureAllowedByRestrictions(b));
    // An empty list switches the restrictions off instead of forbidding everything, so 36, refused
    // a moment ago, is allowed again.
    host->SetFeatureRestrictionsForConstraints({});
    EXPECT_FALSE(host->AreFeatureRestrictionsActiveForConstraints());
    EXPECT_TRUE(host->IsFeatureAllowedByRestrictions(b));
}

TEST_F(ConstraintEngineHostTest, ContextRootsOfSubContextsAndOfTheRootsThemselves) {
    // Starts at a value that neither call reports, so the 1 and the 0 below must have been written
    // by the host.
    int kind = -1;
    // For a setting inside the page override the root is the first feature of its path, 199, and
    // the kind is 1.
    EXPECT_EQ(199, host->GetContextRoot(Path({199, -1, 210}), &kind));
    EXPECT_EQ(1, kind);
    // A path that is itself a root does not answer with its own 197: the result is 2, and the kind
    // is 0.
    EXPECT_EQ(2, host->GetContextRoot(Path({197}), &kind));
    EXPECT_EQ(0, kind);
    // Translated out of the page override, the setting is at job level.
    std::unique_ptr<SettingIdWithContext> job =
        host->TranslateToContext(DataModelIds::FEATURE_JOB_LEVEL, Path({199, -1, 210}));
    // The prefix 199, -1 is removed and only 210 remains.
    EXPECT_EQ(Path({210}), ConstraintEngine::AsFeature(*job));
}

TEST_F(ConstraintEngineHostTest, ValuesCompareWithUnspecifiedAndTextFallback) {
    const OptionValue option(ValueId(DataModelIds::tagValueEnum(5420)));
    // Made from the option's own text, so the two values differ in type and can only match when
    // compared as text.
    const StringValue text(option.GetAsCpssString());
    // Null stands for no value here: two nulls count as equal, null against a value counts as "not
    // set to", and a value against null is not "set to".
    EXPECT_TRUE(host->CompareValues(nullptr, nullptr, R::IS_SET_TO));
    EXPECT_TRUE(host->CompareValues(nullptr, &option, R::IS_NOT_SET_TO));
    EXPECT_TRUE(host->CompareValues(&option, &text, R::IS_SET_TO));
    EXPECT_FALSE(host->CompareValues(&option, nullptr, R::IS_SET_TO));
}

TEST_F(ConstraintEngineHostTest, TheInfoTextSwitchIsReadFromTheUsersKey) {
    // This check relies on the user's key not holding a true value yet; the missing value reads as
    // off.
    EXPECT_FALSE(host->IsProgrammaticInfoButtonMessageOn());
    RegistryKey key = RegistryKey::CreateRegistryKey(RegistryKey(HKEY_CURRENT_USER, false),
                                                     CZString(u"Software\\Zelor\\PrinterDriver\\UserConfig"),
                                                     KEY_ALL_ACCESS, false);
    key.SetBooleanValue(CZString(u"IsProgrammaticInfoButtonMessageOn"), true);
    // The same host now answers true, so the switch is read on each call and not remembered from
    // the first one.
    EXPECT_TRUE(host->IsProgrammaticInfoButtonMessageOn());
}

TEST_F(ConstraintEngineHostTest, SubContextsShowTheJobLevelValueUnlessTheEngineHoldsThemDisabled) {
    host->SetEngine(engine.get());
    // Written at job level only; nothing is stored under the path with 197 that is read next.
    services.current->SetValue(Path({43}), std::unique_ptr<AttributeValue>(new IntegerValue(3)));
    const FeatureIdWithContext cover = Path({197, 43});
    std::unique_ptr<AttributeValue> shown = host->GetCurrentValue(cover);
    // Must hold before the pointer is followed in the next check.
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->IsEqual(IntegerValue(3)));
    // A feature without a stored value still yields an object, but one marked unspecified, so
    // callers have to test IsSpecified as well as the pointer.
    EXPECT_FALSE(host->GetCurrentValue(Path({44}))->IsSpecified());
    // An unsupported feature takes no value.
    bool changed = true;
    IntegerValue five(5);
    // The flag starts as true, so the false expected afterwards shows that the host writes it even
    // when it refuses the value.
    EXPECT_FALSE(host->SetValue(Path({43}), &five, &changed, false, false));
    EXPECT_FALSE(changed);
}

// A model populated as a queue's (the internal sources included) from a
// source of sides (one-sided, two-sided-long-edge) and copies (1 to 99),
// with first-generation rows: one-sided forces one copy.
class ConstraintEngineHostOnAModelTest : public ::testing::Test {
protected:
    // An unscoped enum with int as its base lets these names go straight into the helpers below,
    // which take plain int.
    enum : int { kCopies = FeatureIds::kCopies,
                 kSides = FeatureIds::kSides,
                 kOneSided = ValueIds::kSides_OneSided,
                 kTwoSidedLong = ValueIds::kSides_TwoSidedLongEdge };
    static FeatureId F(int feature) { return FeatureId(DataModelIds::tagFeatureEnum(feature)); }
    static FeatureIdWithContext Top(int feature) { return FeatureIdWithContext(F(feature)); }
    static ValueId V(int value) { return ValueId(DataModelIds::tagValueEnum(value)); }
    // Combines three options: one keeps the capabilities untouched, one decides on rollback, and
    // one sends the row to the first-generation engine, which is the one these tests observe.
    // Rollback is allowed unless the caller says otherwise.
    static ConstraintMkIIDefinitionSharedPtr FirstGenerationRow(
        const Condition& trigger, const Condition& target,
        ConstraintMkIIOptions::AllowOrPreventRollbackEnum rollback = ConstraintMkIIOptions::RB_ALLOW_ROLLBACK) {
        // As a device-sent restriction's row: the capabilities stay.
        return ConstraintMkIIDefinitionSharedPtr(new ConstraintMkIIDefinition(
            trigger, target,
            ConstraintMkIIOptions(ConstraintMkIIOptions::CRE_PREVENT_CAPABILITY_REMOVAL) |
                ConstraintMkIIOptions(rollback) |
                ConstraintMkIIOptions(ConstraintMkIIOptions::CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE)));
    }
    // The number is an option's value id here, hence the ValSet wrapper; for Copies it is the
    // plain count.
    static Condition Sides(int value) {
        return Condition(ConstrainableFeature(DataModelIds::tagFeatureEnum(kSides)), DataModelIds::EQUAL_TO,
                         ValSet(ValSet::V(value)));
    }
    static Condition Copies(int value) {
        return Condition(ConstrainableFeature(DataModelIds::tagFeatureEnum(kCopies)), DataModelIds::EQUAL_TO, value);
    }

    void Populate(const std::vector<ConstraintMkIIDefinitionSharedPtr>& rows) {
        // The rows are captured by value, because the callback stays in the source after the
        // caller's temporary vector is gone.
        source.onIntegrate = [rows](SourceDataIntegratorInterfaces& integrators) {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            caps.AddSupportedFeatures(FeatureIdWithContext(), {F(kSides), F(kCopies)}, true);
            caps.SetSupportedValues(Top(kSides), {V(kOneSided), V(kTwoSidedLong)}, false);
            caps.SetIntRange(Top(kCopies), 1, 99);
            ListOfFeaturesRef defaults = integrators.GetDefaultSettings();
            // Two-sided and 2 copies lie outside the trigger of the row "one-sided forces one
            // copy", so a model with that row alone starts with nothing to correct.
            defaults.GetOptionFeature(F(kSides)).SetValue(V(kTwoSidedLong));
            defaults.GetIntegerFeature(F(kCopies)).SetValue(2);
            for (ConstraintMkIIDefinitionSharedPtr row : rows)
                integrators.GetConstraintsIntegrator().AddConstraintDefinition(row);
        };
        std::vector<DataSource*> sources = {&source};
        // The old manager must be gone before the new one is built. Resetting directly to a new
        // object would construct it while the old one still used the same source, strings and
        // host.
        manager.reset();
        manager.reset(
            new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host, false, false));
        manager->PopulateFromSourceData(sources, true);
    }
    // The reference cast throws std::bad_cast if the integrator is not this engine type, so a
    // wrong setup ends the test at once.
    ConstraintEngine& Engine() { return dynamic_cast<ConstraintEngine&>(manager->GetConstraintsIntegrator()); }
    // One user change, delivered as the user interface delivers it.
    void Change(const std::function<void(FeatureServices&)>& writes) {
        // The writes happen inside an open transaction. The tests read the values right after this
        // helper returns, so the corrections have to be finished once Close is done.
        std::unique_ptr<TransactionRef> transaction = manager->GetOpenTransactionRef();
        writes(manager->GetFeatureServices());
        transaction->Close(true);
    }
    void SetSides(int value) {
        Change([&](FeatureServices& services) { services.GetOptionFeature(Top(kSides)).SetValue(V(value)); });
    }
    int CurrentSides() { return manager->GetOptionFeature(Top(kSides)).GetValue().GetValueEnum(); }
    int CurrentCopies() {
        // 0 lies outside the range of 1 to 99, so a read that wrote nothing would show in the
        // result.
        int copies = 0;
        manager->GetIntegerFeature(Top(kCopies)).GetValue(copies);
        return copies;
    }
    bool CopiesDisabled() { return Engine().GetStateInfoManager()->GetInterpretedState(Top(kCopies))->IsDisabled(); }

    // Declaration order matters: strings refers to facts, and source refers to log. The manager
    // comes last, so it is destroyed first, while everything it was given still exists.
    PlainProductFacts facts;
    ProductStringLoader strings{facts};
    RecordingApplicationServices host;
    std::vector<std::string> log;
    LoggingSource source{"S", log};
    std::unique_ptr<DataModelManager> manager;
};

// The user's change runs the row: one-sided forces one copy and the copies
// stand disabled by the row; two-sided again drops the row's record, which
// releases copies and puts back the user's own choice, unless the row
// prevents the rollback.
TEST_F(ConstraintEngineHostOnAModelTest, AUsersChangeRunsTheRowsAndTheirEndRestoresTheUsersValue) {
    struct Case {
        ConstraintMkIIOptions::AllowOrPreventRollbackEnum rollback;
        int copiesAfterTheRow;
    } const cases[] = {{ConstraintMkIIOptions::RB_ALLOW_ROLLBACK, 5}, {ConstraintMkIIOptions::RB_PREVENT_ROLLBACK, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rollback);
        // Each case gets a fresh manager, so no value or record from the previous case carries
        // over.
        Populate({FirstGenerationRow(Sides(kOneSided), Copies(1), c.rollback)});
        ASSERT_EQ(1u, Engine().GetConstraints().size());
        ASSERT_EQ(2, CurrentCopies());
        // The 5 differs from the default 2 and from the row's 1, so the final value tells apart
        // the user's choice, the default and the row's correction.
        Change([&](FeatureServices& services) { services.GetIntegerFeature(Top(kCopies)).SetValue(5); });
        ASSERT_EQ(5, CurrentCopies());

        // Triggers the row: copies go from 5 to 1 although the user touched only sides, and the
        // row now holds copies disabled.
        SetSides(kOneSided);
        EXPECT_EQ(kOneSided, CurrentSides());
        EXPECT_EQ(1, CurrentCopies());
        EXPECT_TRUE(CopiesDisabled());

        // The trigger no longer holds. With rollback allowed copies return to 5, with rollback
        // prevented they stay at 1, and in both cases they are no longer disabled.
        SetSides(kTwoSidedLong);
        EXPECT_EQ(c.copiesAfterTheRow, CurrentCopies());
        EXPECT_FALSE(CopiesDisabled());
    }
}

// Four rows that undo each other's corrections in a ring (one-sided forces
// one copy, one copy two-sided, two-sided two copies, two copies
// one-sided): the echoes of the corrections are evaluated a bounded number
// of times, and the user's change comes to rest on values of the ring.
TEST_F(ConstraintEngineHostOnAModelTest, RowsThatUndoEachOtherComeToRest) {
    // One trip round the ring: one-sided gives 1 copy, 1 copy gives two-sided, two-sided gives 2
    // copies, and 2 copies give one-sided again. No pair of values satisfies all four rows.
    Populate({FirstGenerationRow(Sides(kOneSided), Copies(1)), FirstGenerationRow(Copies(1), Sides(kTwoSidedLong)),
              FirstGenerationRow(Sides(kTwoSidedLong), Copies(2)), FirstGenerationRow(Copies(2), Sides(kOneSided))});
    ASSERT_EQ(4u, Engine().GetConstraints().size());
    // 5 is the trigger of no row, so this value does not enter the ring through copies.
    Change([&](FeatureServices& services) { services.GetIntegerFeature(Top(kCopies)).SetValue(5); });
    // The main check is that this call returns at all; unbounded corrections would keep it
    // running.
    SetSides(kOneSided);
    const int sides = CurrentSides();
    EXPECT_TRUE(sides == kOneSided || sides == kTwoSidedLong);
    const int copies = CurrentCopies();
    // The test does not fix where the ring stops. It accepts either value the rows force, and also
    // 5, the user's own choice, since these rows allow rollback.
    EXPECT_TRUE(copies == 1 || copies == 2 || copies == 5);
}

}  // namespace

}  // namespace constraint_engine_host_test
