// The UI data source: its registrations with the data model, played through
// an observer interface that records every call and keeps the registrations
// in force, so a test can ask which changes would still arrive; and its
// declarations, in a data model populated from it and a printer's source.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "uicomponent/datalayer/UIDataSource.h"
#include "uicomponent/datalayer/UIDataSourceRows.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "environment/ProductData.h"
#include "environment/User.h"
#include "platform/system/PlatformDebug.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "tests/support/UIRuleRig.h"
#include "tests/support/DefinitionText.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "uicomponent/handlers/UIRuleRows.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"
#include <fstream>
#include <map>
#include <sstream>

namespace ui_data_source_test {

namespace {

using namespace DataModelIds;

// Stored as the change of a registration made through the overloads that take no change id.
// Delivers treats it as a wildcard, while SameTarget compares it literally, so cancelling one kind
// of change does not cancel a registration for every change. It has to stay distinct from the
// FEAT_CHANGE_ values.
constexpr int kEveryChange = -1;

// One call to the interface, made either to register or to cancel. A non-zero event marks an event
// call, whose setting is null and whose instance and change are 0; with event 0 the setting is
// present. The unique_ptr makes the type move-only, which is why Record clones it by hand.
struct Registration {
    bool add;
    IObserver* observer;
    int event;  // 0 for a setting registration
    int instance;
    std::unique_ptr<SettingIdWithContext> setting;
    int change;
    unsigned priority;

    // Matches a cancellation with the registration it ends, so it leaves the add flag out of the
    // comparison.
    bool SameTarget(const Registration& other) const {
        if (observer != other.observer || event != other.event || priority != other.priority) return false;
        // Event registrations are settled by the fields compared so far. This return must come
        // before the last line, because their setting is null and would be dereferenced there.
        if (event) return true;
        return instance == other.instance && change == other.change && setting->IsEqual(*other.setting);
    }
};

class RecordingObserverInterfaces : public DataModelObserverInterfaces {
public:
    // Calls in the order they came, cancellations included; nothing is removed, so a test can
    // compare a stretch of it by index.
    std::vector<Registration> calls;
    // What is left after the cancellations have been applied; Delivers looks here and not in the
    // call list.
    std::vector<Registration> active;

    void RegisterObserver(IObserver& observer, const EventId& event, unsigned priority) override {
        Record({true, &observer, event.GetEventEnum(), 0, nullptr, 0, priority});
    }
    void RegisterObserver(IObserver& observer, const SettingsInstanceId& instance, const SettingIdWithContext& setting,
                          const FeatureChangeId& change, unsigned priority) override {
        Record({true, &observer, 0, instance.GetSettingsEnum(), setting.Clone(), change.GetFeatureChangeEnum(),
                priority});
    }
    void RegisterObserver(IObserver& observer, const SettingsInstanceId& instance, const SettingIdWithContext& setting,
                          unsigned priority) override {
        Record({true, &observer, 0, instance.GetSettingsEnum(), setting.Clone(), kEveryChange, priority});
    }
    void UnregisterObserver(IObserver& observer, const EventId& event, unsigned priority) override {
        Record({false, &observer, event.GetEventEnum(), 0, nullptr, 0, priority});
    }
    void UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                            const SettingIdWithContext& setting, const FeatureChangeId& change,
                            unsigned priority) override {
        Record({false, &observer, 0, instance.GetSettingsEnum(), setting.Clone(), change.GetFeatureChangeEnum(),
                priority});
    }
    void UnregisterObserver(IObserver& observer, const SettingsInstanceId& instance,
                            const SettingIdWithContext& setting, unsigned priority) override {
        Record({false, &observer, 0, instance.GetSettingsEnum(), setting.Clone(), kEveryChange, priority});
    }
    // The recorder passes no notification on to an observer. Tests that want the source to react
    // call its ProcessNotification directly.
    void ProcessEvent(const EventNotification&) override {}
    // The four upgrade calls fail the test at once, because the source is expected to use none of
    // them.
    void RegisterUpgradeObserver(IObserver&, const SettingsInstanceId&, const SettingIdWithContext&,
                                 unsigned) override {
        ADD_FAILURE() << "unexpected upgrade registration";
    }
    void UnregisterUpgradeObserver(IObserver&, const SettingsInstanceId&, const SettingIdWithContext&,
                                   unsigned) override {
        ADD_FAILURE() << "unexpected upgrade registration";
    }
    void RegisterForUpgradeEvent(IObserver&, unsigned) override { ADD_FAILURE() << "unexpected upgrade event"; }
    void UnregisterForUpgradeEvent(IObserver&, unsigned) override { ADD_FAILURE() << "unexpected upgrade event"; }
    void BeginMassSet() override {}
    void EndMassSet() override {}
    void DumpCapabilitiesManager() const override {}
    void DumpCbrServices() const override {}

    // Whether a change of this kind to this setting reaches a registration in
    // force (a registration for every change takes each kind).
    bool Delivers(int instance, const FeatureIdWithContext& setting, int change) const {
        // The event check comes first because an event registration has no setting to compare.
        // Paths are compared whole with IsEqual, and one matching registration is enough.
        for (const Registration& r : active)
            if (!r.event && r.instance == instance && (r.change == change || r.change == kEveryChange) &&
                r.setting->IsEqual(setting))
                return true;
        return false;
    }

private:
    // Keeps both lists in step. A registration joins the active list, a cancellation removes its
    // match from it, and either kind ends up in the call list.
    void Record(Registration call) {
        // The two lists own their settings separately, so the clone is taken while the call still
        // holds its own; the call is moved away at the end.
        Registration copy{call.add, call.observer, call.event, call.instance,
                          call.setting ? call.setting->Clone() : nullptr, call.change, call.priority};
        if (call.add) {
            active.push_back(std::move(copy));
        } else {
            bool found = false;
            // One cancellation ends one registration: a target registered twice would still be in
            // force once. The break is also needed because erase invalidates the iterator.
            for (auto it = active.begin(); it != active.end(); ++it)
                if (it->SameTarget(copy)) {
                    active.erase(it);
                    found = true;
                    break;
                }
            // A cancellation without a match fails the test but is still recorded below, so the
            // indexes into the call list stay right for later checks.
            EXPECT_TRUE(found) << "cancelled a registration never made";
        }
        calls.push_back(std::move(call));
    }
};

// Builds a path from the outside in: Path({202, 203}) is feature 203 inside feature 202, and an
// empty list gives the empty context. The casts let the tests name features by number.
FeatureIdWithContext Path(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(FeatureId(static_cast<tagFeatureEnum>(feature)));
    return path;
}

// This path goes through item 0 of a list, which Path cannot express because it pushes plain
// features without an item id.
FeatureIdWithContext FormCycleStart() {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(FeatureIds::kFormsCol), ListOfValuesItemId(0))
        .PushFeature(FeatureId(FeatureIds::kFormCycleStart));
    return path;
}

// The value form of a Registration, so that the tables can be written as brace lists. It has no
// observer field, since ExpectCalls takes one observer for the whole table. Event rows leave the
// setting empty and the instance and change at 0.
struct Expected {
    bool add;
    int event;
    int instance;
    FeatureIdWithContext setting;
    int change;
    unsigned priority;
};

// Compares the calls from the given index to the end with the table, position by position, so both
// a changed order and an extra call fail.
void ExpectCalls(const std::vector<Registration>& calls, size_t from, const std::vector<Expected>& expected,
                 const IObserver* observer) {
    // Guards the indexing below. A start index past the end fails here too, as the unsigned
    // subtraction wraps to a huge number. The assertion leaves this helper but not the calling
    // test.
    ASSERT_EQ(calls.size() - from, expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        const Registration& call = calls[from + i];
        const Expected& want = expected[i];
        EXPECT_EQ(call.add, want.add);
        EXPECT_EQ(call.observer, observer);
        EXPECT_EQ(call.event, want.event);
        EXPECT_EQ(call.priority, want.priority);
        // Event calls carry a null setting, so the comparisons below apply to setting calls alone.
        if (want.event) continue;
        EXPECT_EQ(call.instance, want.instance);
        EXPECT_EQ(call.change, want.change);
        EXPECT_TRUE(call.setting->IsEqual(want.setting));
    }
}

const FeatureIdWithContext kJob{FeatureId(FeatureIds::kZdrvJob)};

// Eight capabilities registrations and one event, in the order the source must make them. The
// count of nine is repeated in the test, which uses it as the start index of the next stage.
std::vector<Expected> IntegrationRegistrations() {
    const int caps = SETTINGS_CAPABILITIES;
    return {
        {true, 0, caps, kJob, FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, 26017},
        {true, 0, caps, Path({36}), FEAT_CHANGE_VALUE_CHANGED, 26017},
        {true, 0, caps, Path({191}), FEAT_CHANGE_VALUE_CHANGED, 26017},
        {true, 0, caps, FormCycleStart(), FEAT_CHANGE_VALUE_CHANGED, 26017},
        {true, 0, caps, Path({202, 203}), FEAT_CHANGE_SUPPORTED_CHANGED, 26017},
        {true, 0, caps, Path({597}), FEAT_CHANGE_SUPPORTED_CHANGED, 26017},
        {true, 0, caps, Path({201}), FEAT_CHANGE_SUPPORTED_CHANGED, 26017},
        {true, 0, caps, Path({143}), FEAT_CHANGE_SUPPORTED_CHANGED, 26017},
        {true, EVENT_COLOR_RESTRICTED, 0, {}, 0, 26022},
    };
}

// Feature 175 inside 210 inside 477. It is registered with the current settings and is the one
// path cancelled again at the end of population.
const FeatureIdWithContext kEffectiveMediaType = Path({477, 210, 175});

// Four of the integration registrations are cancelled first, namely rows 1, 3, 4 and 8 of that
// table, and five new ones follow. The cancelled rows must repeat the instance, change and
// priority they were made with, or Record finds no match for them.
std::vector<Expected> CurrentSettingsRegistrations() {
    const int caps = SETTINGS_CAPABILITIES;
    const int current = SETTINGS_CURRENT;
    return {
        {false, 0, caps, kJob, FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, 26017},
        {false, 0, caps, Path({191}), FEAT_CHANGE_VALUE_CHANGED, 26017},
        {false, 0, caps, FormCycleStart(), FEAT_CHANGE_VALUE_CHANGED, 26017},
        {false, 0, caps, Path({143}), FEAT_CHANGE_SUPPORTED_CHANGED, 26017},
        {true, 0, current, Path({FEATURE_ANY, 210, 193}), FEAT_CHANGE_VALUE_CHANGED, 26007},
        {true, 0, current, kEffectiveMediaType, FEAT_CHANGE_VALUE_CHANGED, 26007},
        {true, 0, current, Path({285}), kEveryChange, 26017},
        {true, 0, current, Path({231}), kEveryChange, 26017},
        {true, EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED, 0, {}, 0, 26022},
    };
}

// Checks the source without a data model. The host and the product come before the source because
// members are initialised in declaration order and the source is built from both.
class UIDataSourceTest : public ::testing::Test {
protected:
    ProductData product;
    // Only its address matters: it serves as the host handle and is compared as a pointer.
    int host = 0;
    UIDataSource source{&host, product};
    RecordingObserverInterfaces observers;
    // Converts to the base pointer, which is the type the recorder stores, so recorded observers
    // can be compared with it directly.
    IObserver* observer() { return &source; }
};

TEST_F(UIDataSourceTest, RegistrationsFollowThePopulation) {
    source.RegisterForIntegrateSourceDataChanges(observers);
    ExpectCalls(observers.calls, 0, IntegrationRegistrations(), observer());
    // The source cancels nothing at the end of integration.
    source.UnregisterForIntegrateSourceDataChanges(observers);
    // An assertion that stops the test, since the next comparison starts at index 9 and would be
    // misaligned if the source had made another call.
    ASSERT_EQ(observers.calls.size(), 9u);

    source.RegisterForCurrentSettingsChanges(observers);
    ExpectCalls(observers.calls, 9, CurrentSettingsRegistrations(), observer());
    EXPECT_FALSE(observers.Delivers(SETTINGS_CAPABILITIES, kJob, FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED));
    EXPECT_TRUE(observers.Delivers(SETTINGS_CAPABILITIES, Path({202, 203}), FEAT_CHANGE_SUPPORTED_CHANGED));
    EXPECT_TRUE(observers.Delivers(SETTINGS_CAPABILITIES, Path({36}), FEAT_CHANGE_VALUE_CHANGED));
    // Path 285 was registered for every change, so it also takes a kind that no row names; this
    // goes through the wildcard in Delivers.
    EXPECT_TRUE(observers.Delivers(SETTINGS_CURRENT, Path({285}), FEAT_CHANGE_SUPPORTED_CHANGED));

    // Before the current settings were ever updated, the end of population
    // cancels the effective media type's registration and nothing else.
    const size_t before = observers.calls.size();
    source.UnregisterForCurrentSettingsChanges(observers);
    ExpectCalls(observers.calls, before,
                {{false, 0, SETTINGS_CURRENT, kEffectiveMediaType, FEAT_CHANGE_VALUE_CHANGED, 26007}}, observer());
    // The balance is 9 made at integration, less 4 cancelled, plus 5 for the current settings,
    // less this last one: 9 - 4 + 5 - 1 = 9.
    EXPECT_EQ(observers.active.size(), 9u);  // 2, 5, 6, 7, 9, the tray, family and language, the start-up event
    EXPECT_TRUE(observers.Delivers(SETTINGS_CURRENT, Path({FEATURE_ANY, 210, 193}), FEAT_CHANGE_VALUE_CHANGED));
    EXPECT_FALSE(observers.Delivers(SETTINGS_CURRENT, kEffectiveMediaType, FEAT_CHANGE_VALUE_CHANGED));
}

TEST_F(UIDataSourceTest, ExportsNothingAndKeepsTheEventProcessorGiven) {
    // Any recognisable number would do here: finding the 7 again after the call shows that a
    // refused export leaves the namespace alone.
    AttributeBytesNameSpacesId namespaceId(7);
    AttributeBytesRawList list;
    EXPECT_FALSE(source.ExportSettings(namespaceId, list));
    EXPECT_EQ(namespaceId.GetNameSpaceId(), 7);
    EXPECT_TRUE(list.IsEmpty());

    // The non-null pointer goes in first so that the null read back shows the second call
    // replacing the first, not just the initial state. The address is not that of a real event
    // processor, so nothing may call through it.
    source.setEventProcessor(reinterpret_cast<UIEventProcessor*>(&host));
    source.setEventProcessor(nullptr);
    EXPECT_EQ(source.getEventProcessor(), nullptr);
    EXPECT_EQ(source.getHostHandle(), &host);
    EXPECT_TRUE(observers.calls.empty());
}

// The printer's source: the features it names supported on the job, and
// what else it declares and stores.
class PrinterSource : public DataSource {
public:
    // Feature numbers put on the job itself, not inside another feature; nested members have to
    // come from the declare callback.
    std::vector<int> supported;
    // Runs during integration, after the supported features are in. It stays set across
    // populations until a test replaces it, so a lambda that captures by reference must not be run
    // after what it refers to is gone.
    std::function<void(ICapabilitiesIntegrator&, SourceDataIntegratorInterfaces&)> declare;
    // Runs when the current settings are first filled, which makes it the place for printer values
    // that the UI source may then keep or override.
    std::function<void(FeatureServices&)> store;
    // The features go in before the callback runs, so values, ranges and members declared there
    // belong to features already on the job. The callback may be empty, and calling an empty
    // std::function throws, hence the check.
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        std::vector<FeatureId> features;
        for (int feature : supported) features.push_back(FeatureId(static_cast<tagFeatureEnum>(feature)));
        integrators.GetCapabilitiesIntegrator().AddSupportedFeatures(FeatureIdWithContext(), features, true);
        if (declare) declare(integrators.GetCapabilitiesIntegrator(), integrators);
    }
    void UpdateCurrentSettings(FeatureServices& services) override {
        if (store) store(services);
    }
};

using kqguitest::TestMachine;

// Runs the source against a real data model. A test sets up the printer's callbacks first, then
// calls Populate, and then reads capabilities and defaults or delivers changes. Callbacks set
// after Populate have no effect on the model already built.
class UIDataSourcePopulationTest : public ::testing::Test {
protected:
    // Builds a new source and a new model on each call, so a test can populate several times in a
    // loop. Without product data of its own, a test gets the fixture's default product.
    void Populate(std::vector<int> printerFeatures, ProductData* productData = nullptr) {
        source = std::make_unique<UIDataSource>(nullptr, productData ? *productData : product);
        printer.supported = std::move(printerFeatures);
        model = std::make_unique<DataModelManager>(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, nullptr, false,
                                                   false);
        // The printer goes before the UI source, so that the UI source meets what the printer has
        // declared and stored.
        std::vector<DataSource*> sources{&printer, source.get()};
        model->PopulateFromSourceData(sources, true);
    }
    // The empty context stands for the job itself. The answer is false both for a feature that was
    // never added and for one withdrawn later, so a test of withdrawal needs to know the feature
    // was there before.
    bool InJob(int feature) {
        return model->GetCapabilitiesRef()
            .GetSupportedFeatures(FeatureIdWithContext())
            .IsFeatureIdInSet(FeatureId(static_cast<tagFeatureEnum>(feature)));
    }
    // Asks one level down: whether the parent feature holds the feature as a member, which is
    // independent of the feature being on the job itself.
    bool SupportedIn(int parent, int feature) {
        return model->GetCapabilitiesRef()
            .GetSupportedFeatures(Path({parent}))
            .IsFeatureIdInSet(FeatureId(static_cast<tagFeatureEnum>(feature)));
    }
    ListOfFeaturesRef Defaults() { return model->GetDefaultSettings(); }
    CapabilitiesManager& Caps() { return model->GetCapabilitiesRef(); }
    // One capabilities (or current-settings) change, as the data model delivers it.
    void Deliver(SettingsEnum instance, const FeatureIdWithContext& setting, FeatureChangeEnum change) {
        // Hands the bundle straight to the source and not through the model's observers, so it
        // works whether or not the source is still registered for that change. The registrations
        // themselves are checked with the recorder.
        NotificationBundle bundle;
        bundle.AddNotification(FeatureChangeNotification(
            SettingsInstanceId(instance), FeatureChangeNotification::SettingPtr(new FeatureIdWithContext(setting)),
            FeatureChangeId(change)));
        source->ProcessNotification(bundle, 0);
    }
    // The printer's default print language (7361 PCL 5, 7363 PostScript).
    void DefaultLanguage(int pdl) {
        // Takes over the printer's single declare callback, so a test that needs other
        // declarations too has to set the language in its own lambda. The test must also list 231
        // among the printer's features. The language is captured by value because the lambda runs
        // later, inside Populate.
        printer.declare = [pdl](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces& integrators) {
            caps.SetSupportedValues(Path({231}), {V(7361), V(7363)}, false);
            integrators.GetDefaultSettings().GetOptionFeature(F(231)).SetValue(V(pdl));
        };
    }
    void DeliverJobChange() { Deliver(SETTINGS_CAPABILITIES, Path({2}), FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED); }
    // V and F are static so that the declare and store lambdas can use them without capturing the
    // fixture.
    static ValueId V(int value) { return ValueId(static_cast<tagValueEnum>(value)); }
    static FeatureId F(int feature) { return FeatureId(static_cast<tagFeatureEnum>(feature)); }

    // The order of these members matters: the string loader is built from the facts, and members
    // are destroyed in reverse, so the source goes before the model it populated.
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    ProductData product;
    PrinterSource printer;
    std::unique_ptr<DataModelManager> model;
    std::unique_ptr<UIDataSource> source;
};

// Ties the row tables to the numbers used throughout these tests: a keyword must lead to the
// number written in its row, and a feature's syntax must match as well.
TEST_F(UIDataSourcePopulationTest, DeclaresEveryFeatureAndValueOnceWithItsNumber) {
    using namespace UIDataSourceRows;
    // The counts are pinned on purpose, so adding or dropping a row means changing them here as
    // well.
    ASSERT_EQ(kFeatureCount, 212u);
    ASSERT_EQ(kValueCount, 66u);
    // The second round builds a new model and source in the same process; the keywords must still
    // lead to the same numbers and not to newly assigned ones.
    for (int population = 0; population < 2; ++population) {
        SCOPED_TRACE("population " + std::to_string(population + 1));
        Populate({});
        for (std::size_t i = 0; i < kFeatureCount; ++i) {
            const FeatureRow& row = kFeatures[i];
            // Existence is asserted before an id is made from the keyword, and the row's number in
            // the message tells which row failed.
            ASSERT_TRUE(FeatureId::DoesFeatureIdExist(CZString(row.keyword))) << row.number;
            const FeatureId feature(CZString(row.keyword));
            EXPECT_EQ(static_cast<int>(feature.GetFeatureEnum()), row.number);
            EXPECT_EQ(feature.GetSyntax(), row.syntax) << row.number;
        }
        // Three properties beyond number and syntax, each checked on a sample: always required,
        // perhaps required, and sharing its values with the printer feature 191.
        EXPECT_EQ(F(2083).GetRequiredEnum(), RE_ALWAYS_REQUIRED);
        EXPECT_EQ(F(2082).GetRequiredEnum(), RE_MAY_BE_REQUIRED);
        EXPECT_TRUE(F(2069).GetFeaturesWithSameValues().IsFeatureInList(F(191)));
        for (std::size_t i = 0; i < kValueCount; ++i) {
            const ValueRow& row = kValues[i];
            // A value keyword is looked up within its feature, so the row's feature number is part
            // of the key.
            ASSERT_TRUE(ValueId::DoesValueIdExist(F(row.feature), CZString(row.keyword))) << row.number;
            EXPECT_EQ(static_cast<int>(ValueId(F(row.feature), CZString(row.keyword)).GetValueEnum()), row.number);
        }
    }
}

TEST_F(UIDataSourcePopulationTest, TheJobSupportsTheUIFeaturesItsPrinterAllows) {
    struct Case {
        const char* name;
        std::vector<int> printer;
        // Expected for the rows whose printer list holds 55.
        bool colorAccess;
        // Expected for the rows whose printer list holds 263 or 264; either one is enough.
        bool installableOptions;
    };
    // A colour model keeps the PostScript PIN with PostScript, the PCL one
    // with PCL 5 (the capabilities bundles withdraw the other).
    const Case cases[] = {
        {"plain printer", {}, false, false},
        {"colour access", {55}, true, false},
        {"hole punch only", {264}, false, true},
        {"finisher and colour access", {55, 263}, true, true},
    };
    for (const Case& c : cases) {
        // Each printer is tried with both languages. With 55, language 7363 leaves 576 on the job
        // and 7361 leaves 577; without 55 neither is there.
        for (int pdl : {7363, 7361}) {
            SCOPED_TRACE(std::string(c.name) + (pdl == 7363 ? ", PostScript" : ", PCL 5"));
            TestMachine colour(true);
            // Has to come before Populate, which runs the callback set here. Feature 231 is added
            // to the list below so that the language has a feature to belong to.
            DefaultLanguage(pdl);
            std::vector<int> features = c.printer;
            features.push_back(231);
            Populate(features, &colour.Product());
            // These nine are expected for all four printers and both languages, whatever the
            // printer names.
            for (int feature : {2002, 2017, 2059, 2170, 2213, 2292, 2016, 2254, 2001})
                EXPECT_TRUE(InJob(feature)) << feature;
            // 2037 is declared as a member of 197 and 198, not on the job, so the same feature is
            // absent at one level and present at the other.
            EXPECT_FALSE(InJob(2037));
            EXPECT_TRUE(SupportedIn(197, 2037));
            EXPECT_TRUE(SupportedIn(198, 2037));
            EXPECT_EQ(InJob(576), c.colorAccess && pdl == 7363);
            EXPECT_EQ(InJob(577), c.colorAccess && pdl == 7361);
            EXPECT_EQ(InJob(2219), c.installableOptions);
            bool installable = false;
            // The return value tells whether a default exists at all, and the flag is worth
            // reading only then; it starts as false so that the later check shows the default was
            // really stored.
            EXPECT_EQ(Defaults().GetBooleanFeature(F(2219)).GetDefaultValue(installable), c.installableOptions);
            if (c.installableOptions) {
                EXPECT_TRUE(installable);
            }
        }
    }
}

// The two features have separate conditions: 2315 needs a stored automation value of 1, and 2323
// needs the printer feature 714. A stored 0 counts the same as nothing stored.
TEST_F(UIDataSourcePopulationTest, TheUsersAutomationPreferenceAndTheMismatchPolicyAddTheirFeatures) {
    struct Case {
        const char* name;
        bool storeAutomation;
        LONG automation;
        std::vector<int> printer;
        bool automationInJob;
        bool resolutionInJob;
    };
    const Case cases[] = {
        {"nothing stored", false, 0, {}, false, false},
        {"automation 0", true, 0, {}, false, false},
        {"automation 1 and a mismatch policy", true, 1, {714}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        User user(u"PrinterDriver");
        // Clears what an earlier row or run left in the registry, otherwise the first row would
        // not really test the case of nothing stored. The value must be in place before Populate.
        user.DeleteUserDataInRegistry(u"UserPreferenceVerticalFeature", u"Automation", true);
        if (c.storeAutomation)
            user.StoreUserDataLongInRegistry(u"UserPreferenceVerticalFeature", u"Automation", false, c.automation, true);
        Populate(c.printer);
        // The keyword exists in all three cases: declaring a feature and supporting it on the job
        // are separate steps.
        EXPECT_TRUE(FeatureId::DoesFeatureIdExist(CZString(u"zdrv-priv-ui-automation-mode")));
        EXPECT_EQ(InJob(2315), c.automationInJob);
        EXPECT_EQ(InJob(2323), c.resolutionInJob);
        ValueId resolution;
        // Two of the three rows expect no default, so the lookup is made with the flag for not
        // asserting.
        EXPECT_EQ(Defaults().GetOptionFeature(F(2323)).GetDefaultValue(resolution, FeatureRef::UFAE_NO_ASSERT),
                  c.resolutionInJob);
        if (c.resolutionInJob) {
            EXPECT_EQ(static_cast<int>(resolution.GetValueEnum()), 20316);
        }
    }
}

// The PINs' placeholder is a machine setting of four digits; without one
// the PINs get no default, and the debug output says so once.
TEST_F(UIDataSourcePopulationTest, TheColorAccessPinPlaceholderComesOnlyFromTheMachineSetting) {
    struct Case {
        const char* stored;  // null: none
        const char16_t* expected;  // null: no default
    };
    // The row that stores nothing comes first because this loop never deletes a stored value. The
    // last two rows each break one half of the rule: 12a4 has the right length but a letter, and
    // 12345 is all digits but too long.
    const Case cases[] = {{nullptr, nullptr}, {"1234", u"1234"}, {"12a4", nullptr}, {"12345", nullptr}};
    int notes = 0;
    // Empties the debug output so that the count at the end covers this test's own populations.
    PlatformClearDebugOutput();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        User machine(u"PrinterDriver");
        // Stored before Populate. The iterator pair widens the text character by character, which
        // is right for the plain ASCII used in the table.
        if (c.stored)
            machine.StoreDataStringInHklmRegistry(u"UserInterface", u"ColorAccessPinPlaceholder", false,
                                                  CZString(std::u16string(c.stored, c.stored + std::strlen(c.stored)).c_str()),
                                                  true);
        // Each PIN on a colour model of its print language.
        for (const auto& [pin, pdl] : {std::make_pair(576, 7363), std::make_pair(577, 7361)}) {
            TestMachine colour(true);
            DefaultLanguage(pdl);
            Populate({55, 231}, &colour.Product());
            const Settings& standard = model->GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_STANDARD);
            // A fresh string for each PIN, so a missing default shows as empty text and not as the
            // value of the PIN before.
            CZString value;
            standard.GetStringValue(Path({pin}), value);
            EXPECT_EQ(value, CZString(c.expected ? c.expected : u"")) << pin;
        }
    }
    for (const std::u16string& line : PlatformRecentDebugOutput())
        if (line.find(u"PIN placeholder") != std::u16string::npos) ++notes;
    // Three of the four rows yield no placeholder, and each is populated twice, so six populations
    // lack one; the note must still appear a single time.
    EXPECT_EQ(notes, 1);
}

TEST_F(UIDataSourcePopulationTest, TheInsertOptionsAndTheUserNameComeFromTheTexts) {
    Populate({});
    const FeatureId insertOptions = F(2036);
    // The two values are found by their display texts, so a change to the text resources changes
    // the keywords looked up here.
    const ValueId afterPages(insertOptions, CZString(u"After pages")), atStart(insertOptions, CZString(u"Before page 1"));
    std::vector<ValueId> supported;
    ASSERT_TRUE(model->GetCapabilitiesRef().GetSupportedValues(Path({2036}), supported));
    ASSERT_EQ(supported.size(), 2u);
    EXPECT_EQ(supported[0].GetValueEnum(), afterPages.GetValueEnum());
    EXPECT_EQ(supported[1].GetValueEnum(), atStart.GetValueEnum());
    // Needed because the comparisons above would also pass if both texts led to one and the same
    // value.
    EXPECT_NE(afterPages.GetValueEnum(), atStart.GetValueEnum());
    ValueId option;
    ASSERT_TRUE(Defaults().GetOptionFeature(insertOptions).GetDefaultValue(option, FeatureRef::UFAE_NO_ASSERT));
    EXPECT_EQ(option.GetValueEnum(), afterPages.GetValueEnum());
    CZString info;
    ASSERT_TRUE(Defaults().GetStringFeature(F(2068)).GetDefaultValue(info));
    // The expected text is put together from the name of the account running the test, so it holds
    // on any machine.
    EXPECT_EQ(info, CZString(u"User: ") + User::GetUserNameW());
}

// Samples each kind of default: integer, string, boolean and option. The expected numbers and
// texts are those of the source's tables.
TEST_F(UIDataSourcePopulationTest, StoresTheTablesDefaults) {
    Populate({});
    int integer = 0;
    ASSERT_TRUE(Defaults().GetIntegerFeature(F(2149)).GetDefaultValue(integer));
    EXPECT_EQ(integer, 2);
    ASSERT_TRUE(Defaults().GetIntegerFeature(F(2241)).GetDefaultValue(integer));
    EXPECT_EQ(integer, 45);
    CZString text;
    ASSERT_TRUE(Defaults().GetStringFeature(F(2059)).GetDefaultValue(text));
    EXPECT_EQ(text, CZString(u"X:0.0 in, Y:0.0 in"));
    // An empty default is still a default: the call succeeds and gives empty text. Feature 2002
    // further down has none at all, and there the call itself returns false.
    ASSERT_TRUE(Defaults().GetStringFeature(F(2057)).GetDefaultValue(text));
    EXPECT_TRUE(text.IsEmpty());
    bool flag = false;
    ASSERT_TRUE(Defaults().GetBooleanFeature(F(2026)).GetDefaultValue(flag));
    EXPECT_TRUE(flag);
    for (const auto& [feature, value] : std::vector<std::pair<int, int>>{{2232, 20212}, {2292, 9787}, {468, 8610}}) {
        ValueId option;
        ASSERT_TRUE(Defaults().GetOptionFeature(F(feature)).GetDefaultValue(option, FeatureRef::UFAE_NO_ASSERT)) << feature;
        EXPECT_EQ(static_cast<int>(option.GetValueEnum()), value);
    }
    EXPECT_FALSE(Defaults().GetStringFeature(F(2002)).GetDefaultValue(text));
    ValueId colorType;
    EXPECT_FALSE(Defaults().GetOptionFeature(F(2173)).GetDefaultValue(colorType, FeatureRef::UFAE_NO_ASSERT));
    // 2173 has no default through the ordinary accessor, yet the supplemental default settings
    // hold an entry for it, which is why the two are looked up separately.
    int status = 0;
    EXPECT_NE(model->GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_SUPPLEMENTAL).GetValue(Path({2173}), status),
              nullptr);
}

// ---- Following the printer ----

// A capabilities bundle for the job's features, after a population with the
// model, its default print language and the printer's features: what the
// job keeps of the UI's features, and the ranges.
TEST_F(UIDataSourcePopulationTest, CapabilityBundlesWithdrawWhatThePrinterLacks) {
    const int ps = 7363, pcl5 = 7361;
    struct Case {
        const char* name;
        bool color;
        const char* id;
        int pdl;
        std::vector<int> printer;
        // Features that the job must lose and keep. A feature in neither list is not checked, and
        // an empty list checks nothing.
        std::vector<int> removed, kept;
    };
    const Case cases[] = {
        {"trapping and highlight colour", false, "OBYC", ps, {117, 104, 36}, {2172, 2130}, {2171, 2129, 2068, 2084}},
        {"highlight colour alone", false, "OBYC", ps, {104}, {2171, 2129}, {2172, 2130}},
        {"neither, with insert sheets", false, "OBYC", ps, {200}, {2172, 2129, 2130, 2171, 2084}, {}},
        {"monochrome, PostScript", false, "OBYC", ps, {55, 143}, {2066, 576, 2224, 2330, 2328, 577}, {2218}},
        {"monochrome, PCL 5", false, "OBYC", pcl5, {55, 143}, {2066, 576, 2224, 2330, 2328, 577}, {}},
        {"colour, PCL 5", true, "OBYC", pcl5, {55, 143}, {2066, 576}, {577, 2224, 2330, 2328}},
        {"colour, PostScript", true, "OBYC", ps, {55, 143}, {577}, {2066, 576, 2224, 2330, 2328}},
        {"colour 4483 with colour correction", true, "4483", ps, {55, 143}, {2224, 2330, 2328}, {2066, 576}},
        {"colour without colour correction", true, "OBYC", ps, {55}, {2224, 2330, 2328}, {2066, 576}},
        {"colour, adjustment sets without the custom one", true, "OBYC", ps, {55, 143, 673}, {2224, 2330}, {2328}},
        {"colour, the custom adjustment set", true, "OBYC", ps, {55, 143, 673, 6087}, {}, {2224, 2330, 2328}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine machine(c.color, c.id);
        std::vector<int> features;
        // The printer list of a row may contain 6087 to ask for the custom adjustment set. It is
        // filtered out here, because passing it on would declare a feature of that number.
        bool customSet = false;
        for (int feature : c.printer) {
            if (feature == 6087)
                customSet = true;  // a value of 673, not a feature
            else
                features.push_back(feature);
        }
        features.push_back(231);
        // Sets the language itself, as DefaultLanguage would be overwritten by this assignment.
        // The row is captured by reference, which holds while the loop is in it; the callback is
        // cleared at the end of each round.
        printer.declare = [&c, customSet](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces& integrators) {
            caps.SetSupportedValues(Path({231}), {V(7361), V(7363)}, false);
            integrators.GetDefaultSettings().GetOptionFeature(F(231)).SetValue(V(c.pdl));
            // The values of 673 are set in every row, with 6087 as the second value if the row
            // asks for it and 6012 otherwise. Whether 673 is a feature of the printer depends on
            // the row's own list.
            caps.SetSupportedValues(
                Path({673}),
                customSet ? std::vector<ValueId>{V(6010), V(6087)} : std::vector<ValueId>{V(6010), V(6012)}, false);
        };
        Populate(features, &machine.Product());
        // The withdrawals checked below are the source's answer to this change, so it is delivered
        // after the population and before any check.
        DeliverJobChange();
        for (int feature : c.removed) EXPECT_FALSE(InJob(feature)) << feature << " stays";
        for (int feature : c.kept) EXPECT_TRUE(InJob(feature)) << feature << " is withdrawn";
        // The ranges are the same in every row, so they are checked each time whatever the printer
        // has. The upper limit of 2311 is 1000 hundredths of a millimetre, that is 10 mm.
        int low = 0, high = 0;
        ASSERT_TRUE(Caps().GetIntRange(Path({2276}), low, high));
        EXPECT_EQ(low, 1);
        EXPECT_EQ(high, 99999);
        ASSERT_TRUE(Caps().GetIntRange(Path({2308}), low, high));
        EXPECT_EQ(low, -1000);
        Dimension lowest, highest;
        ASSERT_TRUE(Caps().GetDimensionRange(Path({2311}), lowest, highest));
        EXPECT_DOUBLE_EQ(highest.GetDoubleValue(Dimension::HUNDREDTHS_OF_MILLIMETERS), 1000.0);
        // Without colour access the colour-access flag defaults to false.
        bool colorAccess = true;
        // The flag starts as true, so reading false shows that a default was written. Rows with 55
        // are left out, since this default belongs to printers without it.
        if (std::find(c.printer.begin(), c.printer.end(), 55) == c.printer.end()) {
            ASSERT_TRUE(Defaults().GetBooleanFeature(F(2218)).GetDefaultValue(colorAccess));
            EXPECT_FALSE(colorAccess);
        }
        // The callback refers to the table of this test, while the printer object lives on in the
        // fixture, so it is dropped before the table goes out of scope.
        printer.declare = nullptr;
    }
}

// The paper sources, the form cycle's range and the editors' columns follow
// the capabilities of their printer features.
TEST_F(UIDataSourcePopulationTest, CapabilityChangesGiveTheUIFeaturesTheirValuesRangesAndMembers) {
    // Feature 202 gets the member 204 but not 203, and the form cycle runs from 1 to 7; the checks
    // on the save names and on the range below depend on exactly this.
    printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        caps.SetSupportedValues(Path({191}), {V(7147), V(7149)}, false);
        caps.AddSupportedFeature(Path({206}), F(74), true);
        caps.SetIntRange(FormCycleStart(), 1, 7);
        caps.AddSupportedFeature(Path({202}), F(204), true);
    };
    Populate({191, 206, 597, 201, 202});
    // Each delivery below is followed at once by the checks on what it should have changed, so a
    // failure points at one kind of change.
    Deliver(SETTINGS_CAPABILITIES, Path({191}), FEAT_CHANGE_VALUE_CHANGED);
    std::vector<ValueId> sources;
    ASSERT_TRUE(Caps().GetSupportedValues(Path({2069}), sources));
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[1].GetValueEnum(), 7149);
    Deliver(SETTINGS_CAPABILITIES, FormCycleStart(), FEAT_CHANGE_VALUE_CHANGED);
    int low = 0, high = 0;
    // The printer's range of 1 to 7 becomes 2 to 7 for 2149: the upper limit is carried over,
    // while the lower one is 2, which is also that feature's default.
    ASSERT_TRUE(Caps().GetIntRange(Path({2149}), low, high));
    EXPECT_EQ(low, 2);
    EXPECT_EQ(high, 7);

    Deliver(SETTINGS_CAPABILITIES, Path({597}), FEAT_CHANGE_SUPPORTED_CHANGED);
    // All four columns become members of 597, and 2051 is in addition required there.
    for (int member : {2053, 2051, 2196, 2214}) EXPECT_TRUE(SupportedIn(597, member)) << member;
    EXPECT_TRUE(Caps().IsFeatureRequired(Path({597, 2051}), true));
    Deliver(SETTINGS_CAPABILITIES, Path({201}), FEAT_CHANGE_SUPPORTED_CHANGED);
    EXPECT_TRUE(SupportedIn(201, 2196));
    // The change to 201 alone also fills 816 with its seven members, some of them printer features
    // and some the UI's own; no separate change is delivered for 816.
    for (int member : {210, 162, 191, 2053, 2051, 2196, 2214}) EXPECT_TRUE(SupportedIn(816, member)) << member;
    ValueId coating;
    ASSERT_TRUE(
        Defaults().GetOptionFeature(Path({816, 210, 444})).GetDefaultValue(coating, FeatureRef::UFAE_NO_ASSERT));
    EXPECT_EQ(coating.GetValueEnum(), 6931);

    // The save name goes with the saved-job info: 202 holds no 203 here.
    EXPECT_TRUE(InJob(467));
    Deliver(SETTINGS_CAPABILITIES, Path({202, 203}), FEAT_CHANGE_SUPPORTED_CHANGED);
    EXPECT_FALSE(InJob(467));
    // The form's save name goes without form saving (204).
    EXPECT_FALSE(InJob(541));
}

// The secure-print branch follows whether the job passcode takes digits
// only; without the passcode the branch keeps its default, unset.
TEST_F(UIDataSourcePopulationTest, TheSecurePrintBranchAndPasscodeFollowTheJobPasscode) {
    // The second set contains all ten digits and three letters, so it is the presence of other
    // characters that decides, not the lack of digits.
    const struct {
        const char* name;
        const char16_t* characters;  // null: no job passcode
        int branch;
    } cases[] = {{"digits", u"0123456789", 9787}, {"letters", u"0123456789ABC", 9788}, {"no passcode", nullptr, 9788}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        printer.declare = [&c](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
            if (c.characters) caps.SetSupportedCharacters(Path({638}), CZString(c.characters));
        };
        // The printer's source goes first: what it stores stays unless the
        // passcode decides.
        printer.store = [](FeatureServices& services) { services.GetOptionFeature(Path({2292})).SetValue(V(9788)); };
        Populate(c.characters ? std::vector<int>{638} : std::vector<int>{});
        // The table default of 2292 is 9787 and the printer stores 9788. With digits the result is
        // 9787, so the UI source overrides the printer; without a passcode 9788 survives, so the
        // source leaves the setting alone.
        EXPECT_EQ(model->GetOptionFeature(Path({2292})).GetValue().GetValueEnum(), c.branch);
        if (!c.characters) continue;
        // The UI's passcode takes the job passcode's capabilities, and keeps following them.
        EXPECT_EQ(Caps().GetSupportedCharacters(Path({2055})), CZString(c.characters));
        // Nothing is delivered by hand here: 2055 must pick up the new characters from the change
        // to 638 itself.
        Caps().SetSupportedCharacters(Path({638}), CZString(u"0123"));
        EXPECT_EQ(Caps().GetSupportedCharacters(Path({2055})), CZString(u"0123"));
    }
}

// Uses static functions alone, so it needs neither a fixture nor a data model.
TEST(UIDataSourceCopyTest, TheExceptionCopyLeavesOutTheInsertCopysFourAndTenMore) {
    const std::vector<int> inserts = UIDataSource::FeaturesExcludedFromUICopy(false);
    const std::vector<int> exceptions = UIDataSource::FeaturesExcludedFromUICopy(true);
    EXPECT_EQ(inserts, (std::vector<int>{2053, 2051, 2196, 2214}));
    // 4 + 10 = 14. The size is asserted before the comparison below, which reads as many elements
    // of the longer list as the shorter one has.
    ASSERT_EQ(exceptions.size(), 14u);
    EXPECT_TRUE(std::equal(inserts.begin(), inserts.end(), exceptions.begin()));
    EXPECT_EQ(exceptions.back(), 2184);
}

// A media-type change sets the advanced-paper state unless the tray is
// automatic.
TEST_F(UIDataSourcePopulationTest, AMediaTypeChangeOffTheAutomaticTrayForcesNoPaperChoice) {
    for (int tray : {7165, 7147}) {
        SCOPED_TRACE(tray);
        // The paper group 210 is declared twice, on its own and inside 477, because the tray is
        // read from the first and the effective media type from the second.
        printer.declare = [](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
            caps.AddSupportedFeatures(Path({210}), {F(193), F(175)}, true);
            caps.SetSupportedValues(Path({210, 193}), {V(7165), V(7147)}, false);
            caps.SetSupportedValues(Path({210, 175}), {V(6800), V(6862)}, false);
            caps.AddSupportedFeature(Path({477}), F(210), true);
            caps.AddSupportedFeature(Path({477, 210}), F(175), true);
            caps.SetSupportedValues(Path({477, 210, 175}), {V(6800), V(6862)}, false);
        };
        // Storing 6862 as the effective media type is the change under test. It happens while
        // Populate fills the current settings, so no delivery by hand follows.
        printer.store = [tray](FeatureServices& services) {
            services.GetOptionFeature(Path({210, 193})).SetValue(V(tray));
            services.GetOptionFeature(Path({477, 210, 175})).SetValue(V(6862));
        };
        Populate({210, 477});
        ValueId state;
        model->GetOptionFeature(Path({2086})).GetValue(state, FeatureRef::UFAE_NO_ASSERT);
        // Tray 7165 leads to state 20146 and tray 7147 to 20148, although both rounds store the
        // same media type.
        EXPECT_EQ(state.GetValueEnum(), tray == 7165 ? 20146 : 20148);
    }
}

std::map<std::string, int> RowsByMember(const kqrules::RecordingTrace& trace);

// Integration runs the UI constraint tables for the default family (none
// set: the tables every family gets), then the source's own rows; each
// colour restriction hands over its two rows again.
TEST_F(UIDataSourcePopulationTest, TheUIConstraintTablesRunBeforeTheOwnRowsAndEachColourRestrictionAddsTwo) {
    // Made before Populate so that the rows handed over during integration are in it.
    kqrules::RecordingTrace trace;
    Populate({});
    ASSERT_FALSE(trace.rows.empty());
    // The first and the last row fix the order of the tables: the common constraints open the run,
    // and the third of the source's own rows closes it.
    EXPECT_EQ(trace.rows.front(), "AddCommonUIConstraints 1");
    EXPECT_EQ(trace.rows.back(), "IntegrateSourceData 3");
    EXPECT_EQ(RowsByMember(trace)["AddFamilyDependentUIConstraints"], 5);
    EXPECT_EQ(RowsByMember(trace)["AddPaperInfoAndTrayUIConstraints"], 0);
    // Drops the integration rows, so that what follows is due to the two events alone: two events
    // with two rows each make four.
    trace.rows.clear();
    source->ProcessNotification(EventNotification(EventId(EVENT_COLOR_RESTRICTED)), 0);
    source->ProcessNotification(EventNotification(EventId(EVENT_COLOR_RESTRICTED)), 0);
    EXPECT_EQ(trace.rows, (std::vector<std::string>{"AddColorRestrictionUIConstraints 1", "AddColorRestrictionUIConstraints 2",
                                                    "AddColorRestrictionUIConstraints 1",
                                                    "AddColorRestrictionUIConstraints 2"}));
}

// ---- The source's own rows ----

std::map<std::string, int> RowsByMember(const kqrules::RecordingTrace& trace) {
    // A trace row is a member name, a space and a row number, so "IntegrateSourceData 3" counts
    // towards IntegrateSourceData. Callers read the result with the index operator, which gives 0
    // for a member that handed over no row.
    std::map<std::string, int> counts;
    for (const std::string& row : trace.rows) ++counts[row.substr(0, row.find(' '))];
    return counts;
}

// The fax job type comes with "fax-out-col".
void OfferFax(PrinterSource& printer, bool fax) {
    // Replaces the printer's declare callback, so call it before Populate and list 36 among the
    // features. The flag is captured by value because the callback runs after this function has
    // returned.
    printer.declare = [fax](ICapabilitiesIntegrator& caps, SourceDataIntegratorInterfaces&) {
        if (fax) caps.AddSupportedFeature(FeatureIdWithContext(), FeatureId(FeatureIds::kFaxOutCol), true);
        caps.SetSupportedValues(
            Path({36}),
            fax ? std::vector<ValueId>{ValueId(ValueIds::kZdrvJobType_NormalPrint), ValueId(ValueIds::kZdrvJobType_Fax)}
                : std::vector<ValueId>{ValueId(ValueIds::kZdrvJobType_NormalPrint)},
            false);
    };
}

TEST_F(UIDataSourcePopulationTest, ANewModelFromTheSameSourceGetsTheLanFaxFeaturesAndHandlersOfItsOwn) {
    OfferFax(printer, true);
    Populate({36});
    Deliver(SETTINGS_CAPABILITIES, Path({36}), FEAT_CHANGE_VALUE_CHANGED);
    ASSERT_TRUE(source->isLanFaxIntegrated());
    // The first model goes; the same source populates the next one.
    model.reset();
    // The model is built by hand because Populate would also make a new source, and the point here
    // is that one source serves two models in turn.
    model = std::make_unique<DataModelManager>(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, nullptr, false,
                                               false);
    std::vector<DataSource*> sources{&printer, source.get()};
    // The new model's own job types offer fax: its LAN-fax features are
    // declared in it (the first model's flag kept them out before).
    model->PopulateFromSourceData(sources, true);
    // No change is delivered for the second model: its own population must bring the LAN-fax
    // declarations in.
    EXPECT_TRUE(source->isLanFaxIntegrated());
    EXPECT_TRUE(InJob(2101));
    ASSERT_NE(source->getMultiUnspecifiedHandler(), nullptr);
    // The save-name handler works on the new model: the job's name reaches the UI's.
    model->GetOptionFeature(Path({36})).SetValue(V(7895));
    EXPECT_NO_THROW(model->GetOptionFeature(Path({467})).SetValue(CZString(u"Report"), true));
}

TEST_F(UIDataSourcePopulationTest, FaxOfferedTwiceDeclaresTheLanFaxFeaturesOnce) {
    using namespace UIDataSourceRows;
    // The sums come to 48 features and 19 values; both are pinned so that a change to the tables
    // shows up here.
    ASSERT_EQ(kLanFaxFeatureCount, 19u + 20 + 9);
    ASSERT_EQ(kLanFaxValueCount, 6u + 13);
    {
        // The block ends the first trace and its label before the second trace is made, so the fax
        // count below starts from nothing.
        SCOPED_TRACE("without fax");
        OfferFax(printer, false);
        kqrules::RecordingTrace trace;
        Populate({36});
        Deliver(SETTINGS_CAPABILITIES, Path({36}), FEAT_CHANGE_VALUE_CHANGED);
        EXPECT_FALSE(source->isLanFaxIntegrated());
        EXPECT_FALSE(InJob(2101));
        EXPECT_EQ(RowsByMember(trace)["IntegrateLanFaxSourceData"], 0);
        // Without fax the source's own three rows still run, which shows that the 0 above is not
        // due to an empty trace.
        EXPECT_EQ(RowsByMember(trace)["IntegrateSourceData"], 3);
    }
    OfferFax(printer, true);
    kqrules::RecordingTrace trace;
    Populate({36});
    Deliver(SETTINGS_CAPABILITIES, Path({36}), FEAT_CHANGE_VALUE_CHANGED);
    // The same change again: the count of 74 rows below is that of a single integration, and a
    // repeat would double it to 148.
    Deliver(SETTINGS_CAPABILITIES, Path({36}), FEAT_CHANGE_VALUE_CHANGED);
    EXPECT_TRUE(source->isLanFaxIntegrated());
    EXPECT_EQ(RowsByMember(trace)["IntegrateLanFaxSourceData"], 74);
    for (std::size_t i = 0; i < kLanFaxFeatureCount; ++i) {
        const FeatureRow& row = kLanFaxFeatures[i];
        ASSERT_TRUE(FeatureId::DoesFeatureIdExist(CZString(row.keyword))) << row.number;
        EXPECT_EQ(static_cast<int>(FeatureId(CZString(row.keyword)).GetFeatureEnum()), row.number);
    }
    for (std::size_t i = 0; i < kLanFaxValueCount; ++i)
        EXPECT_EQ(
            static_cast<int>(ValueId(F(kLanFaxValues[i].feature), CZString(kLanFaxValues[i].keyword)).GetValueEnum()),
            kLanFaxValues[i].number);
    for (int feature : {2101, 2107, 2198, 2093, 2252, 2301}) EXPECT_TRUE(InJob(feature)) << feature;
    for (int member : {2316, 379, 384, 2317}) EXPECT_TRUE(SupportedIn(2107, member)) << member;
    // 2108 is required once the fax features are in, which membership on the job alone would not
    // show.
    EXPECT_TRUE(Caps().IsFeatureRequired(Path({2108}), true));
    std::vector<ValueId> formats;
    ASSERT_TRUE(Caps().GetSupportedValues(Path({2198}), formats));
    ASSERT_EQ(formats.size(), 3u);
    EXPECT_EQ(formats[0].GetValueEnum(), 20204);
    ValueId format;
    ASSERT_TRUE(Defaults().GetOptionFeature(F(2198)).GetDefaultValue(format, FeatureRef::UFAE_NO_ASSERT));
    EXPECT_EQ(format.GetValueEnum(), 20204);
    // These two defaults sit inside the list 2107, so they are read through the list and not from
    // the top level.
    int index = 0, mailbox = 0;
    ASSERT_TRUE(Defaults().GetListOfFeatures(F(2107)).GetIntegerFeature(F(2316)).GetDefaultValue(index));
    EXPECT_EQ(index, -1);
    ASSERT_TRUE(Defaults().GetListOfFeatures(F(2107)).GetIntegerFeature(F(384)).GetDefaultValue(mailbox));
    EXPECT_EQ(mailbox, 5001);
    // Starts with text in it, so finding it empty shows that an empty default was read and written
    // over it.
    CZString name(u"x");
    ASSERT_TRUE(Defaults().GetStringFeature(F(2109)).GetDefaultValue(name));
    EXPECT_TRUE(name.IsEmpty());
}

// The rows, as the engine applies them to the current settings.
TEST_F(UIDataSourcePopulationTest, TheLanFaxRowsFollowTheListsAndTheJobType) {
    OfferFax(printer, true);
    // 55 is added so that the last part of the test has a printer feature for the fax job type to
    // disable.
    Populate({36, 55});
    Deliver(SETTINGS_CAPABILITIES, Path({36}), FEAT_CHANGE_VALUE_CHANGED);
    // Gives the pair disabled and hidden. A feature without a reference or without a capabilities
    // node reads as neither, so the same helper serves nested paths that may not exist.
    auto state = [this](const FeatureIdWithContext& feature) {
        std::unique_ptr<FeatureRef> ref = model->GetFeature(feature);
        std::unique_ptr<CapabilitiesNode> node = ref ? ref->GetCapabilities() : nullptr;
        return node ? std::make_pair(node->GetInterpretedState().IsDisabled(), node->GetInterpretedState().IsHidden())
                    : std::make_pair(false, false);
    };
    auto disabled = [&state](int feature) { return state(Path({feature})).first; };
    // Sets several integers in one transaction, so the rows see them together and not one at a
    // time; the transaction is closed before any state is read. Option features such as 36 need
    // their own call further down.
    auto write = [this](std::initializer_list<std::pair<int, int>> values) {
        std::unique_ptr<TransactionRef> transaction = model->GetOpenTransactionRef();
        for (const auto& [feature, value] : values) model->GetIntegerFeature(Path({feature})).SetValue(value);
        transaction->Close(true);
    };
    // With both integers at 0 all five buttons are disabled. With 3 and 1 in the next step, 2093
    // and 2097 must come back.
    write({{2101, 0}, {2102, 0}});
    for (int button : {2093, 2096, 2097, 2098, 2094}) EXPECT_TRUE(disabled(button)) << button;
    write({{2101, 3}, {2102, 1}});
    EXPECT_FALSE(disabled(2093));
    EXPECT_FALSE(disabled(2097));
    // The pair -1 and 1 leaves 2126 fully usable and 2127 visible; raising 2123 to 4 both disables
    // and hides the two.
    write({{2123, -1}, {2124, 1}});
    EXPECT_EQ(state(Path({2126})), std::make_pair(false, false));
    EXPECT_FALSE(state(Path({2127})).second);
    write({{2123, 4}});
    EXPECT_EQ(state(Path({2126})), std::make_pair(true, true));
    EXPECT_EQ(state(Path({2127})), std::make_pair(true, true));

    // Checked before the job type changes, so that the disabled state afterwards can be put down
    // to that change.
    EXPECT_FALSE(disabled(55));
    std::unique_ptr<TransactionRef> transaction = model->GetOpenTransactionRef();
    model->GetOptionFeature(Path({36})).SetValue(V(7894));
    transaction->Close(true);
    EXPECT_TRUE(disabled(55));
    EXPECT_EQ(state(Path({2107, 384})), std::make_pair(true, true));
}

// Every row handed over is the row reader's reading of its data line; the
// insert option is named by its text.
TEST_F(UIDataSourcePopulationTest, EveryOwnRowIsItsDataLine) {
    OfferFax(printer, true);
    Populate({36});
    Deliver(SETTINGS_CAPABILITIES, Path({36}), FEAT_CHANGE_VALUE_CHANGED);  // the keywords exist
    // The data file refers to this text by its number while the rows carry the loaded text, so the
    // reference is replaced with the text before comparing.
    const CZString atEnd = TextResourceLoader::LoadStringW(10076);
    for (const char* member : {"IntegrateSourceData", "IntegrateLanFaxSourceData"}) {
        SCOPED_TRACE(member);
        // A new integrator for each member, so its definitions can be matched one to one with the
        // lines of that member's file.
        kqrules::FakeGateFacts facts;
        kqrules::RecordingIntegrator integrator;
        DeviceRuleRunner(facts, UIRuleRows::kDataSource)
            .Run(std::u16string(member, member + std::strlen(member)), integrator);
        // The file bears the member's name. If it cannot be opened, the loop reads no lines and
        // the comparison of counts fails.
        std::ifstream file(std::string(KQ_UI_RULES_DIR) + "/" + member + ".tsv");
        std::vector<kqrules::DataLine> lines;
        std::string text;
        // Counts every line of the file, skipped ones included, because the increment sits in the
        // loop header; the number shown in a failure is therefore the real line in the file.
        for (int number = 1; std::getline(file, text); ++number) {
            // Blank lines, comment lines and the heading line hold no row.
            if (text.empty() || text[0] == '#' || text.rfind("row\t", 0) == 0) continue;
            std::vector<std::string> cells;
            std::stringstream split(text);
            // Splitting this way yields no cell after a trailing tab, so the fifth cell of a data
            // line must not be empty, or the count below comes to four.
            for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
            ASSERT_EQ(cells.size(), 5u) << number;
            // The 10 in the replacement is the length of "text 10076". The loaded text is put in
            // backquotes.
            const std::size_t named = cells[2].find("text 10076");
            if (named != std::string::npos) cells[2].replace(named, 10, "`" + kqrules::Narrow(atEnd) + "`");
            lines.push_back({number, cells[0], cells[1], cells[2], cells[3], cells[4]});
        }
        // Asserted before the loop, which uses one index for both lists.
        ASSERT_EQ(integrator.definitions.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(std::string(member) + ".tsv:" + std::to_string(lines[i].line));
            kqrules::ExpectDefinitionIsTheDataLine(lines[i], *integrator.definitions[i]);
        }
    }
}

// The source's own three rows: the special-pages editor takes 250 inserts
// and 250 exceptions; the inserts' range follows the insert option.
TEST_F(UIDataSourcePopulationTest, TheSpecialPagesButtonsStopAt250) {
    Populate({});
    // A feature without a capabilities node counts as not disabled.
    auto disabled = [this](int feature) {
        std::unique_ptr<CapabilitiesNode> node = model->GetFeature(Path({feature}))->GetCapabilities();
        return node && node->GetInterpretedState().IsDisabled();
    };
    // Goes up to the limit and back: 249 leaves both buttons usable, 250 disables them, and 249
    // again shows that the state is lifted and does not stick.
    for (int count : {249, 250, 249}) {
        SCOPED_TRACE(count);
        std::unique_ptr<TransactionRef> transaction = model->GetOpenTransactionRef();
        model->GetIntegerFeature(Path({2018})).SetValue(count);
        model->GetIntegerFeature(Path({2019})).SetValue(count);
        transaction->Close(true);
        EXPECT_EQ(disabled(2028), count == 250);
        EXPECT_EQ(disabled(2029), count == 250);
    }
}

// None of the UI's features, set in the current settings, reaches the
// saved settings, the job ticket or the defaults file.
TEST_F(UIDataSourcePopulationTest, NoUIFeatureIsSavedExportedOrADefault) {
    OfferFax(printer, true);
    Populate({36, 43});
    Deliver(SETTINGS_CAPABILITIES, Path({36}), FEAT_CHANGE_VALUE_CHANGED);
    std::unique_ptr<TransactionRef> transaction = model->GetOpenTransactionRef();
    // The control value: 43 is a printer feature that must appear in the ticket. Without it, an
    // empty ticket would also pass the search for UI keywords.
    model->GetIntegerFeature(Path({43})).SetValue(3);
    model->GetStringFeature(Path({2002})).SetValue(CZString(u"name"));
    model->GetIntegerFeature(Path({2101})).SetValue(4);
    model->GetOptionFeature(Path({2198})).SetValue(V(20203));
    model->GetBooleanFeature(Path({2070})).SetValue(true);
    transaction->Close(true);
    // The job ticket as written.
    ByteBuffer out;
    // Exported after the transaction is closed, so that the five values set above are in the
    // current settings by then.
    model->GetZpifTranslator(FPE_ZPIF_PRINT_FEATURES)
        ->ExportToBuffer(out, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, false);
    const std::string ticket(out.begin(), out.end());
    EXPECT_NE(ticket.find("copies"), std::string::npos) << ticket;
    // Searches for the shared prefix of the private keywords, such as
    // zdrv-priv-ui-automation-mode, so that one search covers them all without naming each.
    EXPECT_EQ(ticket.find("zdrv-priv-"), std::string::npos) << ticket;
    // What the saved settings, the defaults file and the ticket take.
    using namespace UIDataSourceRows;
    for (FeaturesParticipatingInFormatEnum format :
         {FPE_ALL_SAVED_SETTINGS_FEATURES, FPE_ALL_DEFAULT_SETTINGS_FEATURES, FPE_ZPIF_PRINT_FEATURES}) {
        SCOPED_TRACE(format);
        std::unique_ptr<AttributeFilter> filter =
            model->CreateAttributeFilter(format, IOECONTEXT_EXCLUSIVE, IOEFE_INCLUSIVE);
        // The same control for the filter: one that let nothing through would satisfy the checks
        // below but fails here.
        EXPECT_TRUE(filter->IsIncludedInExport(Path({43}), false));
        // Pairing each table with its count lets one loop cover both, 212 + 48 = 260 features for
        // each of the three formats. Each is checked as a feature of the job, not inside a parent.
        for (const auto& [rows, count] :
             {std::make_pair(kFeatures, kFeatureCount), std::make_pair(kLanFaxFeatures, kLanFaxFeatureCount)})
            for (std::size_t i = 0; i < count; ++i)
                EXPECT_FALSE(filter->IsIncludedInExport(Path({rows[i].number}), false)) << rows[i].number;
    }
}

}  // namespace

}  // namespace ui_data_source_test
