/*
 * Exercises the data model manager from construction to export: its lazily made services,
 * constraint engines, attribute filters, validation, population and translators. Logging sources
 * record how population drives them and supply capabilities, defaults and values through
 * callbacks, while a recording host and a logging observer capture what the manager reports. Most
 * checks read those logs after one step, so the moment an observer is registered or its log
 * cleared decides what a test sees. Feature changes are held back during longer steps and
 * delivered as one bundle, and several tests check that a failure does not leave such a hold in
 * place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/engines/ConstraintEngine.h"
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/manager/ConstraintEngineHost.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/featureservices/FeatureContextTracker.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/manager/UpgradeImportedDataHandler.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "datamodel/translators/ZcapTranslator.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "deviceinterface/PrintWith.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/RecordingApplicationServices.h"
#include "tests/kqcore/XmllintCheck.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace data_model_manager_test {

using namespace kqcoretest;

namespace {

// Builds a path holding just this one feature, which is how a feature at the root is addressed; an
// empty path stands for the root itself.
FeatureIdWithContext Top(int feature) { return FeatureIdWithContext(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature))); }
ValueId Value(int value) { return ValueId(static_cast<DataModelIds::tagValueEnum>(value)); }

// Fails every change it is told of at once while armed.
class FailingObserver : public IObserver {
public:
    void ProcessNotification(const INotification&, unsigned) override {
        // Throws out of the delivery, so the exception passes through whichever manager step
        // released the notifications.
        if (armed) throw std::runtime_error("observer failed");
    }
    // A test clears this to let later deliveries succeed while the observer stays registered.
    bool armed = true;
};

// Owns the facts, strings and host that the managers work with. A manager is a local of its test,
// or reset there, so it is destroyed before these members and can still report its end to the
// host.
class DataModelManagerTest : public ::testing::Test {
protected:
    // Builds a model without populating it. With skipRules set, validation corrects nothing and
    // feature changes are not delivered, which several tests compare with the normal case.
    std::unique_ptr<DataModelManager> Make(bool skipRules = false,
                                           DataModelIds::DataModelModeEnum mode = DataModelIds::DM_MODE_DOCUMENT) {
        return std::unique_ptr<DataModelManager>(
            new DataModelManager(mode, CZString(u"/data/files"), strings, &host, false, skipRules));
    }

    // Declares sides (one-sided, two-sided-long-edge) and copies (1 to 99)
    // with their standard defaults, and writes sides two-sided-long-edge.
    void DeclareFeatures(LoggingSource& source) {
        // The callbacks capture nothing and run later, when population reaches the matching phase;
        // calling DeclareFeatures changes no model yet.
        source.onIntegrate = [](SourceDataIntegratorInterfaces& integrators) {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            caps.AddSupportedFeatures(FeatureIdWithContext(),
                                      {FeatureId(DataModelIds::tagFeatureEnum(FeatureIds::kSides)),
                                       FeatureId(DataModelIds::tagFeatureEnum(FeatureIds::kCopies))},
                                      true);
            // Leaves two-sided-short-edge out, so the tests below can use it as a value that is
            // known to the model but not supported.
            caps.SetSupportedValues(Top(FeatureIds::kSides),
                                    {Value(ValueIds::kSides_OneSided), Value(ValueIds::kSides_TwoSidedLongEdge)},
                                    false);
            // The validation test stores 500 against this range.
            caps.SetIntRange(Top(FeatureIds::kCopies), 1, 99);
            ListOfFeaturesRef defaults = integrators.GetDefaultSettings();
            defaults.GetOptionFeature(FeatureId(DataModelIds::tagFeatureEnum(FeatureIds::kSides)))
                .SetValue(Value(ValueIds::kSides_OneSided));
            // Copies gets a default and no written value, so it reads 2 after population, while
            // sides is written below and ends up different from its default.
            defaults.GetIntegerFeature(FeatureId(DataModelIds::tagFeatureEnum(FeatureIds::kCopies))).SetValue(2);
        };
        // Runs in the update phase, after the sources have integrated, so the feature and its
        // supported values already exist when sides is written.
        source.onUpdate = [](FeatureServices& services) {
            services.GetOptionFeature(Top(FeatureIds::kSides)).SetValue(Value(ValueIds::kSides_TwoSidedLongEdge));
        };
    }

    // A model populated (internal sources off) from a source of DeclareFeatures.
    std::unique_ptr<DataModelManager> PopulatedWithFeatures(bool skipRules = false) {
        // The log and the source end with this function while the model lives on. They serve for
        // population alone, so a test must not expect the source to be called again.
        std::vector<std::string> log;
        LoggingSource source("S", log);
        DeclareFeatures(source);
        auto manager = Make(skipRules);
        std::vector<DataSource*> sources = {&source};
        manager->PopulateFromSourceData(sources, false);
        return manager;
    }

    // Registers for feature changes and for the two events sent at the end of population. Called
    // before population it records everything from there on; called afterwards it records just the
    // step under test.
    void Observe(DataModelManager& manager, ModelObserver& observer) {
        // Feature 1 covers changes of other features too: changes of copies and sides arrive here
        // although neither is registered by name.
        manager.RegisterObserver(observer, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                 FeatureIdWithContext(FeatureId(DataModelIds::tagFeatureEnum(1))),
                                 DataModelIds::FEAT_CHANGE_ANY, 26010);
        manager.RegisterObserver(observer, EventId(DataModelIds::EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED), 26010);
        manager.RegisterObserver(observer, EventId(DataModelIds::EVENT_CAN_UPDATE_CURRENT_SETTINGS_AFTER_DATA_MODEL_INIT),
                                 26010);
    }

    // Reads through the feature services, so the result is the value in the current settings and
    // not a default level asked for directly.
    static ValueId Sides(DataModelManager& manager) {
        return manager.GetOptionFeature(Top(FeatureIds::kSides)).GetValue();
    }

    PlainProductFacts facts;
    ProductStringLoader strings{facts};
    RecordingApplicationServices host;
};

// ---- The manager and its services

TEST_F(DataModelManagerTest, DestroyedRightAfterConstructionItOnlyDetachesTheHost) {
    // The manager is destroyed without having been used. The log compares as a whole, so a service
    // created on the way out that called the host would add an entry and fail the test.
    Make().reset();
    EXPECT_EQ(host.calls, std::vector<std::string>({"attach 0"}));
    // Without a host the construction and the destruction have to cope with the null pointer. The
    // first flag makes the model read-only and the second skips the rules.
    DataModelManager hostless(DataModelIds::DM_MODE_DEVICE, CZString(), strings, nullptr, true, true);
    EXPECT_EQ(hostless.GetDataModelMode(), DataModelIds::DM_MODE_DEVICE);
    EXPECT_TRUE(hostless.IsReadOnly());
    EXPECT_EQ(hostless.GetExposedDefaultsLevel(), DEFAULT_SETTINGS_STANDARD);
}

TEST_F(DataModelManagerTest, AccessorsCreateTheirObjectOnceAndTheHostHearsOfTheMediaHandlerFirst) {
    auto manager = Make();
    // Each accessor is asked twice and the addresses compared: a second object made on the second
    // call would have another address.
    EXPECT_EQ(&manager->GetCurrentSettingsRef(), &manager->GetCurrentSettingsRef());
    EXPECT_EQ(&manager->GetTransactionManagerRef(), &manager->GetTransactionManagerRef());
    EXPECT_EQ(&manager->GetCapabilitiesRef(), &manager->GetCapabilitiesRef());
    // The capabilities manager is also handed out through its base interfaces. The cast adjusts
    // the pointer to the right base part, which with several bases need not start at the same
    // address as the whole object.
    EXPECT_EQ(&manager->GetCapabilitiesManager(), static_cast<ICapabilitiesIntegrator*>(&manager->GetCapabilitiesRef()));
    EXPECT_EQ(&manager->GetFeaturePoliciesRef(), static_cast<const FeaturePolicies*>(&manager->GetCapabilitiesRef()));
    EXPECT_EQ(&manager->GetDefaultSettingsRef(), &manager->GetDefaultSettingsRef());
    EXPECT_EQ(&manager->GetAdvancedDefaultSettingsInterface(),
              static_cast<IDefaultSettings*>(&manager->GetDefaultSettingsRef()));
    EXPECT_EQ(&manager->GetSupportedFeatureNotificationManager(), &manager->GetSupportedFeatureNotificationManager());
    EXPECT_EQ(&manager->GetFeatureContextTrackerRef(), &manager->GetFeatureContextTrackerRef());
    EXPECT_EQ(&manager->GetUpgradeServices(), &manager->GetTranslatorUpgradeServicesRef());
    EXPECT_EQ(&manager->GetUpgradeServicesRef(), &manager->GetTranslatorUpgradeServicesRef());
    // None of the services asked for so far may involve the host; the next accessor is the first
    // that does.
    EXPECT_TRUE(host.calls.empty());
    MediaHandler& media = manager->GetMediaHandler();
    EXPECT_EQ(&manager->GetMediaHandlerRef(), &media);
    // The order is the point: the host hears of the coming media handler before the data model is
    // attached, so it can prepare in between.
    EXPECT_EQ(host.calls, std::vector<std::string>({"about-to-create-media", "attach 1"}))
        << "the handler attaches the data model";
    EXPECT_EQ(manager->GetDataFilesRootPath(), CZString(u"/data/files"));
    EXPECT_EQ(&manager->GetFeatureServices(), static_cast<FeatureServices*>(manager.get()));
    // Destroying the manager adds the single detach, the same last call that a manager without a
    // media handler makes.
    manager.reset();
    EXPECT_EQ(host.calls, std::vector<std::string>({"about-to-create-media", "attach 1", "attach 0"}));
}

TEST_F(DataModelManagerTest, WithoutEnginesTheConstraintQuestionsAnswerNothing) {
    auto manager = Make();
    EXPECT_EQ(manager->GetStateInfoManagerPtr(), nullptr);
    EXPECT_FALSE(manager->AreFeatureRestrictionsActiveForConstraints());
    // These calls have no result to compare. With no engine present they must simply return, since
    // callers do not test for an engine first.
    manager->SetFeatureRestrictionsForConstraints({Top(FeatureIds::kSides)});
    manager->RemoveFeatureRestrictionsForConstraints();
    manager->ClearPrevious();
    manager->RegisterFeatureChangeDebugger(SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), Top(FeatureIds::kSides));
    manager->UnregisterFeatureChangeDebugger(SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                             Top(FeatureIds::kSides));
}

// ---- Constraint engines

// The first-generation engine is the sources' integrator: rows that ask for
// it stay with it, the others reach the second-generation engine; after
// population its host is attached and the state questions go to the
// engine in charge.
TEST_F(DataModelManagerTest, TheFirstGenerationEngineStandsInFrontOfTheSecond) {
    std::vector<std::string> log;
    LoggingSource source("S", log);
    DeclareFeatures(source);
    // Copies the callback before the member is replaced. Calling source.onIntegrate from inside
    // the new one would call itself without end.
    auto declare = source.onIntegrate;
    source.onIntegrate = [declare](SourceDataIntegratorInterfaces& integrators) {
        declare(integrators);
        IConstraintsIntegratorMkII& integrator = integrators.GetConstraintsIntegrator();
        // Asking again during integration must give the same object, or rows added through one
        // reference would be lost to the other.
        EXPECT_EQ(&integrator, &integrators.GetConstraintsIntegrator());
        // The rule reads: when sides is one-sided, copies equal to 1 is the target condition. Both
        // features were declared just before by the copied callback.
        const Condition trigger(ConstrainableFeature(DataModelIds::tagFeatureEnum(FeatureIds::kSides)),
                                DataModelIds::EQUAL_TO, ValSet(ValSet::V(ValueIds::kSides_OneSided)));
        const Condition target(ConstrainableFeature(DataModelIds::tagFeatureEnum(FeatureIds::kCopies)),
                               DataModelIds::EQUAL_TO, 1);
        // Adds two rows that differ only in the debug option. The plain one is passed on to the
        // second engine and the one asking for the first generation stays, which gives the counts
        // of 1 and 1 checked below.
        for (auto debug : {ConstraintMkIIOptions::CDBG_CONSTRAINT_DEBUG_NONE,
                           ConstraintMkIIOptions::CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE}) {
            ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(
                trigger, target,
                ConstraintMkIIOptions(ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION) | ConstraintMkIIOptions(debug)));
            integrator.AddConstraintDefinition(row);
        }
    };
    std::vector<DataSource*> sources = {&source};
    auto manager = Make();
    manager->PopulateFromSourceData(sources, false);

    // Casting to a reference throws std::bad_cast if another kind of integrator is in place, so
    // the test fails here and does not go on with a wrong type.
    auto& engine = dynamic_cast<ConstraintEngine&>(manager->GetConstraintsIntegrator());
    EXPECT_EQ(1u, engine.GetConstraints().size());
    // Asserted, because the next check and the one on the state manager go through this pointer.
    ASSERT_NE(nullptr, engine.GetNextIntegrator());
    EXPECT_EQ(1u, engine.GetNextIntegrator()->GetDefinitions().size());
    // This local name hides the fixture's recording host; here it is the object that links the
    // engine to the model.
    auto& host = dynamic_cast<ConstraintEngineHost&>(*engine.GetHost());
    EXPECT_EQ(&engine, host.GetEngine());
    // An attached host must have subscribed to something, otherwise no change in the model would
    // reach the engine.
    EXPECT_FALSE(host.GetSubscriptions().empty());
    // The second-generation engine is in charge here.
    EXPECT_TRUE(engine.IsMkIIEngineEnabled());
    // Compares addresses, so the manager must hand out the second engine's own state manager and
    // not one with equal content.
    EXPECT_EQ(engine.GetNextIntegrator()->GetStateInfoManager().get(), manager->GetStateInfoManagerPtr());
    // Nothing is read back afterwards: the alias has to be taken while both engines are present,
    // and the teardown that follows must cope with it.
    manager->AddOptionConstrAlias(
        FeatureId(DataModelIds::tagFeatureEnum(FeatureIds::kSides)), Value(ValueIds::kSides_OneSided),
        FeatureId(DataModelIds::tagFeatureEnum(FeatureIds::kCopies)), Value(ValueIds::kSides_OneSided));
    manager.reset();  // the host's subscriptions go with the engine (ASan)
}

// ---- Attribute filters

TEST_F(DataModelManagerTest, FiltersFollowTheTableAndOnlyTheOwnModeKindsFollowTheManager) {
    namespace DM = DataModelIds;
    // The reference to std::type_info is valid for the whole run, since such objects live as long
    // as the program.
    struct Case {
        int kind;
        const std::type_info& type;
        DM::DataModelModeEnum mode;  // 0: the manager's own
    };
    // A marker for the table, replaced by the manager's mode before comparing. It is also what
    // rows carry whose filter has no mode to check.
    const DM::DataModelModeEnum own = DM::DataModelModeEnum(0);
    // The kinds 200 and 227 lie just outside the rows from 201 to 226 and give the all-features
    // filter, so an unknown kind does not produce a null pointer.
    const Case cases[] = {
        {201, typeid(AllFeaturesAttributeFilter), own},
        {202, typeid(SavedSettingsAttributeFilter), DM::DM_MODE_DOC_AND_DEVICE},
        {203, typeid(SavedSettingsAttributeFilter), DM::DM_MODE_DOCUMENT},
        {204, typeid(SavedSettingsAttributeFilter), DM::DM_MODE_DEVICE},
        {205, typeid(SavedSettingsAttributeFilter), own},
        {206, typeid(DefaultSettingsAttributeFilter), DM::DM_MODE_DOC_AND_DEVICE},
        {208, typeid(DefaultSettingsAttributeFilter), DM::DM_MODE_DEVICE},
        {209, typeid(DefaultSettingsAttributeFilter), own},
        {210, typeid(DriverDefaultsAttributeFilter), DM::DM_MODE_DOC_AND_DEVICE},
        {211, typeid(DriverDefaultsAttributeFilter), DM::DM_MODE_DOCUMENT},
        {213, typeid(DriverDefaultsAttributeFilter), own},
        {214, typeid(DevModeAttributeFilter), own},
        {216, typeid(ZpifAttributeFilter), own},
        {217, typeid(CbrAttributeFilter), own},
        {218, typeid(CustomAttributeFilter), own},
        {219, typeid(AllFeaturesAttributeFilter), own},
        {220, typeid(DeviceSettingsAttributeFilter), own},
        {222, typeid(StockListAttributeFilter), own},
        {223, typeid(SettingsValidationAttributeFilter), own},
        {226, typeid(DriverVersionAttributeFilter), own},
        {200, typeid(AllFeaturesAttributeFilter), own},
        {227, typeid(AllFeaturesAttributeFilter), own},
    };
    // Two manager modes are needed to tell a fixed mode from a followed one. Kind 203 stays with
    // the document mode under both, while kind 205 gives document under the first and device under
    // the second.
    for (DM::DataModelModeEnum managerMode : {DM::DM_MODE_DOCUMENT, DM::DM_MODE_DEVICE}) {
        auto manager = Make(false, managerMode);
        for (const Case& c : cases) {
            std::unique_ptr<AttributeFilter> filter = manager->CreateAttributeFilter(
                DM::FeaturesParticipatingInFormatEnum(c.kind), DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_EXCLUSIVE);
            ASSERT_TRUE(filter) << c.kind;
            // Binds the object and not the pointer: typeid of a polymorphic object gives its real
            // class, while typeid of the smart pointer would give the pointer's type for every
            // row.
            const AttributeFilter& made = *filter;
            EXPECT_EQ(typeid(made), c.type) << c.kind;
            const DM::DataModelModeEnum expected = c.mode == own ? managerMode : c.mode;
            // The pointer form of the cast gives null for another class, so rows whose filter has
            // no such mode pass by the three blocks unchecked.
            if (const auto* saved = dynamic_cast<const SavedSettingsAttributeFilter*>(&made)) {
                EXPECT_EQ(saved->GetMode(), expected) << c.kind;
            }
            if (const auto* defaults = dynamic_cast<const DefaultSettingsAttributeFilter*>(&made)) {
                EXPECT_EQ(defaults->GetMode(), expected) << c.kind;
            }
            if (const auto* driver = dynamic_cast<const DriverDefaultsAttributeFilter*>(&made)) {
                EXPECT_EQ(driver->GetMode(), expected) << c.kind;
            }
        }
    }
}

// ---- Capabilities validation

// One out-of-range integer, one unsupported option value and one feature
// the job does not support, corrected in one bundle.
TEST_F(DataModelManagerTest, ValidationCorrectsTheSettingsAndDeliversOneBundle) {
    // The second round repeats the same bad values with the rules skipped and shows that the
    // corrections come from the rules and not from storing the values.
    for (bool skipRules : {false, true}) {
        auto manager = PopulatedWithFeatures(skipRules);
        Settings& current = manager->GetCurrentSettingsRef();
        // The settings object takes the value as given, so 500 is stored despite the range 1 to
        // 99. Checking the range is left to the validation below.
        current.SetValue(Top(FeatureIds::kCopies), std::unique_ptr<AttributeValue>(new IntegerValue(500)));
        current.SetValue(Top(FeatureIds::kSides),
                         std::unique_ptr<AttributeValue>(new OptionValue(Value(ValueIds::kSides_TwoSidedShortEdge))));
        current.SetValue(Top(FeatureIds::kSaveName),
                         std::unique_ptr<AttributeValue>(new StringValue(CZString(u"report"))));
        // Registered after the bad values are in place, so the log holds just what the validation
        // delivers.
        ModelObserver observer;
        Observe(*manager, observer);

        manager->ExecuteCapabilitiesValidationOnCurrentSettings(FeatureServices::EnforceRequiredFeaturesEnum(2));
        int status = 0;
        // The settings return the general value type; the cast gives null both for an absent value
        // and for one of another type, and the assert covers both.
        const auto* copies = dynamic_cast<const IntegerValue*>(current.GetValue(Top(FeatureIds::kCopies), status));
        ASSERT_NE(copies, nullptr) << skipRules;
        const auto* sides = dynamic_cast<const OptionValue*>(current.GetValue(Top(FeatureIds::kSides), status));
        ASSERT_NE(sides, nullptr) << skipRules;
        const AttributeValue* name = current.GetValue(Top(FeatureIds::kSaveName), status);
        // Here the bad values must still be there untouched and no bundle may have been sent.
        if (skipRules) {
            EXPECT_EQ(copies->GetValue(), 500);
            EXPECT_EQ(sides->GetValueIdValue(), Value(ValueIds::kSides_TwoSidedShortEdge));
            EXPECT_NE(name, nullptr);
            EXPECT_TRUE(observer.log.empty());
            continue;
        }
        // The correction goes back to the default and not to the nearest bound: 500 becomes 2, not
        // 99. Sides likewise becomes one-sided, its default, and not the two-sided-long-edge value
        // written by the source.
        EXPECT_EQ(copies->GetValue(), 2);
        EXPECT_EQ(sides->GetValueIdValue(), Value(ValueIds::kSides_OneSided));
        // A feature the job does not support has no default to fall back on, so its value is taken
        // out altogether.
        EXPECT_EQ(name, nullptr);
        // Three corrections, one entry: they were held and released together. The loop then looks
        // for each of the three features in that entry.
        ASSERT_EQ(observer.log.size(), 1u) << ::testing::PrintToString(observer.log);
        for (const char* feature : {":43", ":46", ":65"})
            EXPECT_NE(observer.log[0].find(feature), std::string::npos) << observer.log[0];
    }
}

// A change that fails while validation or the driver-default-all event
// holds the notifications leaves no hold behind.
TEST_F(DataModelManagerTest, AFailureDuringValidationOrDriverDefaultAllReleasesTheHold) {
    // Both steps take a hold on notifications and deliver at its end, so each is made to fail at
    // that point in turn.
    for (const char* step : {"validation", "driver-default-all"}) {
        auto manager = PopulatedWithFeatures();
        // Each step needs something to change on copies: the validation gets 500, outside the
        // range, and the event gets 7, which differs from the driver default of 2.
        if (std::string(step) == "validation")
            manager->GetCurrentSettingsRef().SetValue(Top(FeatureIds::kCopies),
                                                      std::unique_ptr<AttributeValue>(new IntegerValue(500)));
        else
            manager->GetIntegerFeature(Top(FeatureIds::kCopies)).SetValue(7);
        // Registered for copies alone, the feature both steps are sure to change, so the failure
        // comes from the step itself.
        FailingObserver failing;
        manager->RegisterObserver(failing, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), Top(FeatureIds::kCopies),
                                  DataModelIds::FEAT_CHANGE_ANY, 0);
        ModelObserver observer;
        Observe(*manager, observer);
        if (std::string(step) == "validation")
            EXPECT_THROW(manager->ExecuteCapabilitiesValidationOnCurrentSettings(
                             FeatureServices::EnforceRequiredFeaturesEnum(2)),
                         std::runtime_error);
        else
            EXPECT_THROW(manager->ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_DEFAULT_ALL))),
                         std::runtime_error);
        // Disarmed first, so that changes still waiting from the failed step can be delivered
        // without throwing again.
        failing.armed = false;
        observer.log.clear();
        // A hold left behind would keep this change back and the log would stay empty.
        manager->GetOptionFeature(Top(FeatureIds::kSides)).SetValue(Value(ValueIds::kSides_TwoSidedShortEdge));
        // The number of entries is left open, as remains of the failed step may come out as well;
        // the last one must carry the change to sides.
        ASSERT_FALSE(observer.log.empty()) << step;
        EXPECT_NE(observer.log.back().find(":46"), std::string::npos) << step << ": " << observer.log.back();
    }
}

// ---- Population

TEST_F(DataModelManagerTest, SourcesAreDrivenPhaseByPhaseWithProvidedSourcesAppendedDeepestLast) {
    // A provides B and B provides D, while C provides nothing. This gives two levels of provided
    // sources next to an ordinary neighbour.
    std::vector<std::string> log;
    LoggingSource a("A", log), b("B", log), c("C", log), d("D", log);
    a.provides = {&b};
    b.provides = {&d};
    std::vector<DataSource*> sources = {&a, &c};
    auto manager = Make();
    manager->PopulateFromSourceData(sources, false);

    // The feature context tracker and the upgrade handler follow the caller's
    // sources, before those the sources provide.
    ASSERT_EQ(6u, sources.size());
    // The tracker converts to its data source base, so the comparison uses the same pointer type
    // as the list.
    EXPECT_EQ(sources[2], static_cast<DataSource*>(&manager->GetFeatureContextTrackerRef()));
    EXPECT_NE(nullptr, dynamic_cast<UpgradeImportedDataHandler*>(sources[3]));
    // Takes out positions 2 and 3, the two the model adds itself, so the rest can be compared with
    // the sources of this test.
    sources.erase(sources.begin() + 2, sources.begin() + 4);
    EXPECT_EQ(sources, std::vector<DataSource*>({&a, &c, &b, &d}));
    // Sources are asked for more while the list grows: B is appended after C when A is asked, and
    // D after B. That is why D comes last although it hangs below A.
    std::vector<std::string> expected = {"A provide", "C provide", "B provide", "D provide"};
    // A phase goes through all sources before the next one begins, so a source can rely on what
    // every other source did in the phases before.
    for (const char* phase : {"register-integrate", "save-integrator", "integrate", "unregister-integrate",
                              "register-update", "save-services", "update", "unregister-update"}) {
        for (const char* name : {"A", "C", "B", "D"}) expected.push_back(std::string(name) + " " + phase);
    }
    // Comparing the whole log also rules out extra calls and a source that is driven twice.
    EXPECT_EQ(log, expected);
}

// Internal sources come after the caller's, made on first use; a source the
// model does not have is never appended as null.
TEST_F(DataModelManagerTest, InternalSourcesFollowTheCallersAndNoneIsNull) {
    std::vector<std::string> log;
    LoggingSource source("S", log);
    std::vector<DataSource*> sources = {&source};
    auto manager = Make();
    // The flag turns the internal sources on; the tests that pass false leave them out and so
    // avoid the media handler's calls to the host.
    manager->PopulateFromSourceData(sources, true);
    EXPECT_EQ(sources.front(), &source);
    for (DataSource* appended : sources) EXPECT_NE(appended, nullptr);
    // The media handler takes part: made once, populated with the host.
    EXPECT_EQ(std::count(sources.begin(), sources.end(), static_cast<DataSource*>(&manager->GetMediaHandler())), 1);
    // The stored-jobs source, made on first use, before the media handler.
    const auto printWith = std::find_if(sources.begin(), sources.end(),
                                        [](DataSource* s) { return dynamic_cast<PrintWith*>(s) != nullptr; });
    // Asserted before the iterator is dereferenced in the next check.
    ASSERT_NE(printWith, sources.end());
    EXPECT_EQ(std::count(sources.begin(), sources.end(), *printWith), 1);
    // Compares positions as distances from the start of the list; the smaller one takes part
    // earlier in each phase.
    EXPECT_LT(printWith - sources.begin(),
              std::find(sources.begin(), sources.end(), static_cast<DataSource*>(&manager->GetMediaHandler())) -
                  sources.begin());
    // The exact list shows that the media handler is attached once, although it is reached both as
    // a service and as a source.
    EXPECT_EQ(host.calls,
              std::vector<std::string>({"about-to-create-media", "attach 1", "GetPageSizeDictionary", "attach 4"}));
}

TEST_F(DataModelManagerTest, PopulationDeliversOneBundleWithTheJobThenBothEvents) {
    std::vector<std::string> log;
    LoggingSource source("S", log);
    DeclareFeatures(source);
    auto manager = Make();
    ModelObserver observer;
    // Registered before population, unlike in the validation tests, because the deliveries of
    // population itself are what is examined.
    Observe(*manager, observer);
    std::vector<DataSource*> sources = {&source};
    manager->PopulateFromSourceData(sources, true);

    // The sources' values and the job come in the first bundle; the
    // validation (required features specified) and the handlers' answers to
    // it may follow before the two events.
    ASSERT_GE(observer.log.size(), 3u) << ::testing::PrintToString(observer.log);
    EXPECT_NE(observer.log[0].find(" 22014:2"), std::string::npos) << observer.log[0];
    EXPECT_NE(observer.log[0].find(":46"), std::string::npos) << observer.log[0];
    const size_t n = observer.log.size();
    // The events are checked from the end of the log, since the number of bundles between the
    // first one and them is not fixed.
    EXPECT_EQ(observer.log[n - 2], "event 21036");
    EXPECT_EQ(observer.log[n - 1], "event 21035");
    // The value written in the update phase outlasts the standard default one-sided, which was set
    // during integration.
    EXPECT_EQ(Sides(*manager), Value(ValueIds::kSides_TwoSidedLongEdge));
    int copies = 0;
    EXPECT_TRUE(manager->GetIntegerFeature(Top(FeatureIds::kCopies)).GetValue(copies));
    // No source wrote copies, so the 2 is the standard default carried into the job.
    EXPECT_EQ(copies, 2);
}

TEST_F(DataModelManagerTest, WithoutRulesNoFeatureChangeIsEverDeliveredButBothEventsCome) {
    std::vector<std::string> log;
    LoggingSource source("S", log);
    DeclareFeatures(source);
    auto manager = Make(true);
    ModelObserver observer;
    Observe(*manager, observer);
    std::vector<DataSource*> sources = {&source};
    manager->PopulateFromSourceData(sources, false);
    // Changes sides from the value the source wrote back to one-sided, a real change that would be
    // delivered if the rules were on.
    manager->GetOptionFeature(Top(FeatureIds::kSides)).SetValue(Value(ValueIds::kSides_OneSided));
    // The exact comparison covers both population and the later change: neither added a feature
    // entry. The value itself is still stored, as the next check shows.
    EXPECT_EQ(observer.log, std::vector<std::string>({"event 21036", "event 21035"}));
    EXPECT_EQ(Sides(*manager), Value(ValueIds::kSides_OneSided));
}

TEST_F(DataModelManagerTest, SourcesSeeTheStandardDefaultsWhileIntegratingAndTheActiveOnesAfterwards) {
    std::vector<std::string> log;
    LoggingSource source("S", log);
    auto manager = Make();
    std::vector<DefaultSettingsEnum> seen;
    // Captures by reference, since the callback reads the manager and fills the list while
    // population runs; all of them outlive that call.
    source.onIntegrate = [&](SourceDataIntegratorInterfaces& integrators) {
        seen.push_back(manager->GetExposedDefaultsLevel());
        integrators.GetCapabilitiesIntegrator().AddSupportedFeature(
            FeatureIdWithContext(), FeatureId(DataModelIds::tagFeatureEnum(FeatureIds::kCopies)), true);
        integrators.GetDefaultSettings()
            .GetIntegerFeature(FeatureId(DataModelIds::tagFeatureEnum(FeatureIds::kCopies)))
            .SetValue(3);
    };
    // The second reading happens in the update phase, after population has switched the exposed
    // level.
    source.onUpdate = [&](FeatureServices&) { seen.push_back(manager->GetExposedDefaultsLevel()); };
    std::vector<DataSource*> sources = {&source};
    manager->PopulateFromSourceData(sources, false);
    // Two entries in this order also show that each callback ran once.
    EXPECT_EQ(seen, std::vector<DefaultSettingsEnum>({DEFAULT_SETTINGS_STANDARD, DEFAULT_SETTINGS_ACTIVE}));
    int status = 0;
    // Reads the standard level by name and not through the exposed one, which has changed by now.
    // It shows that defaults written during integration land in the standard level.
    const AttributeValue* copies = manager->GetDefaultSettingsRef()
                                       .GetSettings(DEFAULT_SETTINGS_STANDARD)
                                       .GetValue(Top(FeatureIds::kCopies), status);
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(status, 1);
    // Compares the instance ids and not the addresses, so it checks that both ways lead to the
    // same settings level.
    EXPECT_EQ(manager->GetSupplementalDefaultSettings().GetSettingsInstanceId(),
              manager->GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_SUPPLEMENTAL).GetSettingsInstanceId());
}

// A source that fails leaves the model as far as it got, but without the
// holds population took: later changes are delivered again.
TEST_F(DataModelManagerTest, AFailingSourceReleasesTheNotificationHolds) {
    // Population takes its holds over several phases, so the failure is tried in an early one and
    // in a late one.
    for (const char* phase : {"integrate", "update"}) {
        std::vector<std::string> log;
        LoggingSource source("S", log), failing("F", log);
        DeclareFeatures(source);
        if (std::string(phase) == "integrate")
            failing.onIntegrate = [](SourceDataIntegratorInterfaces&) { throw std::runtime_error("source failed"); };
        else
            failing.onUpdate = [](FeatureServices&) { throw std::runtime_error("source failed"); };
        auto manager = Make();
        ModelObserver observer;
        Observe(*manager, observer);
        // The good source comes first, so sides has been declared by the time the other one
        // throws. The change made afterwards depends on that.
        std::vector<DataSource*> sources = {&source, &failing};
        EXPECT_THROW(manager->PopulateFromSourceData(sources, false), std::runtime_error) << phase;
        // Drops whatever was delivered while the exception passed through, so the log below
        // belongs to the next change alone.
        observer.log.clear();
        manager->GetOptionFeature(Top(FeatureIds::kSides)).SetValue(Value(ValueIds::kSides_TwoSidedShortEdge));
        // Exactly one entry: the change is neither held back nor split, and nothing from the
        // failed population follows it.
        ASSERT_EQ(observer.log.size(), 1u) << phase;
        EXPECT_NE(observer.log[0].find(":46"), std::string::npos) << phase << ": " << observer.log[0];
    }
}

TEST_F(DataModelManagerTest, DriverDefaultAllRestoresTheDriverDefaultsInOneBundle) {
    auto manager = PopulatedWithFeatures();
    // Copies now differs from its default of 2, and sides already differs since the source wrote
    // it. The event therefore has two features to restore.
    manager->GetIntegerFeature(Top(FeatureIds::kCopies)).SetValue(7);
    ModelObserver observer;
    Observe(*manager, observer);

    manager->ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_DEFAULT_ALL)));
    // Both restored features have to be in this one entry; separate deliveries would show an
    // observer a half-restored job.
    ASSERT_EQ(observer.log.size(), 1u) << ::testing::PrintToString(observer.log);
    EXPECT_NE(observer.log[0].find(":43"), std::string::npos) << observer.log[0];
    EXPECT_NE(observer.log[0].find(":46"), std::string::npos) << observer.log[0];
    int copies = 0;
    EXPECT_TRUE(manager->GetIntegerFeature(Top(FeatureIds::kCopies)).GetValue(copies));
    EXPECT_EQ(copies, 2);
    // Sides goes to the default, not to the value it had right after population.
    EXPECT_EQ(Sides(*manager), Value(ValueIds::kSides_OneSided));
    // The UI's OK event changes nothing.
    manager->ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_UI_MAIN_OK)));
    // The log is not cleared before the second event, so a size of still 1 means that event
    // delivered nothing.
    EXPECT_EQ(observer.log.size(), 1u);
}

// ---- Translators

TEST_F(DataModelManagerTest, TranslatorFactoriesWorkOnTheModelsSettings) {
    std::vector<std::string> log;
    LoggingSource source("S", log);
    DeclareFeatures(source);
    auto manager = Make();
    std::vector<DataSource*> sources = {&source};
    manager->PopulateFromSourceData(sources, true);

    ByteBuffer out;
    // Exports to memory as plain XML text, which can be searched and handed to the external reader
    // below.
    manager->GetZcapTranslator(ZcapTranslator::EZCAP_DRIVER)
        ->ExportToBuffer(out, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    const std::string capabilities(out.begin(), out.end());
    const size_t caps = capabilities.find("<capabilities-attributes>");
    const size_t defaults = capabilities.find("<default-settings-attributes>");
    ASSERT_NE(caps, std::string::npos) << capabilities;
    ASSERT_NE(defaults, std::string::npos) << capabilities;
    // The search starts at the capabilities section, so a match before it does not count.
    EXPECT_NE(capabilities.find("copies-supported", caps), std::string::npos);
    // Starting at the defaults section skips one-sided where it is listed earlier as a supported
    // value. The job itself holds two-sided-long-edge, so a match here points to the defaults and
    // not to the current value.
    EXPECT_NE(capabilities.find("one-sided", defaults), std::string::npos) << "the standard defaults";
    // The text searches above would accept a damaged document; this check also demands that an XML
    // reader can parse it.
    ExpectXmllintReads(capabilities, "model-capabilities");

    ByteBuffer ticket;
    manager->GetZpifTranslator(DataModelIds::FPE_ZPIF_PRINT_FEATURES)
        ->ExportToBuffer(ticket, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    ExpectXmllintReads(std::string(ticket.begin(), ticket.end()), "model-ticket");

    // A device's answer to a printer-attributes request for copies.
    const std::string answer =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><zcap version=\"2.0\" cpss-version=\"2.05\" xml:lang=\"en-US\">"
        "<copies syntax=\"integer\">7</copies><sides syntax=\"keyword\">one-sided</sides></zcap>";
    // The answer carries both copies and sides while the list of requested attributes names copies
    // alone, so the import has to filter the document by that list.
    manager->ImportZsdfDocument(ByteBuffer(reinterpret_cast<const unsigned char*>(answer.data()),
                                           static_cast<unsigned long>(answer.size())),
                                {CZString(u"copies")}, Value(8752),
                                AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                AttributeTranslator::E_ACTION_REPLACE);
    int copies = 0;
    EXPECT_TRUE(manager->GetIntegerFeature(Top(FeatureIds::kCopies)).GetValue(copies));
    // Copies goes from the default 2 to the 7 of the answer, which shows that the import did take
    // place and that the check on sides below means something.
    EXPECT_EQ(copies, 7);
    EXPECT_EQ(Sides(*manager), Value(ValueIds::kSides_TwoSidedLongEdge)) << "not asked for";
}

}  // namespace

}  // namespace data_model_manager_test
