// The UI data source: its registrations with the data model, played through
// an observer interface that records every call and keeps the registrations
// in force, so a test can ask which changes would still arrive; and its
// declarations, in a data model populated from it and a printer's source.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "uicomponent/UIDataSource.h"
#include "uicomponent/UIDataSourceRows.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/CapabilitiesManager.h"
#include "datamodel/datamodeldll/DataModelManager.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "environment/ProductData.h"
#include "environment/User.h"
#include "platform/PlatformDebug.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"

namespace {

using namespace DataModelIds;

constexpr int kEveryChange = -1;

struct Registration {
    bool add;
    IObserver* observer;
    int event;  // 0 for a setting registration
    int instance;
    std::unique_ptr<SettingIdWithContext> setting;
    int change;
    unsigned priority;

    bool SameTarget(const Registration& other) const {
        if (observer != other.observer || event != other.event || priority != other.priority) return false;
        if (event) return true;
        return instance == other.instance && change == other.change && setting->IsEqual(*other.setting);
    }
};

class RecordingObserverInterfaces : public DataModelObserverInterfaces {
public:
    std::vector<Registration> calls;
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
    void ProcessEvent(const EventNotification&) override {}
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
        for (const Registration& r : active)
            if (!r.event && r.instance == instance && (r.change == change || r.change == kEveryChange) &&
                r.setting->IsEqual(setting))
                return true;
        return false;
    }

private:
    void Record(Registration call) {
        Registration copy{call.add, call.observer, call.event, call.instance,
                          call.setting ? call.setting->Clone() : nullptr, call.change, call.priority};
        if (call.add) {
            active.push_back(std::move(copy));
        } else {
            bool found = false;
            for (auto it = active.begin(); it != active.end(); ++it)
                if (it->SameTarget(copy)) {
                    active.erase(it);
                    found = true;
                    break;
                }
            EXPECT_TRUE(found) << "cancelled a registration never made";
        }
        calls.push_back(std::move(call));
    }
};

FeatureIdWithContext Path(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(FeatureId(static_cast<tagFeatureEnum>(feature)));
    return path;
}

FeatureIdWithContext FormCycleStart() {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<tagFeatureEnum>(206)), ListOfValuesItemId(0))
        .PushFeature(FeatureId(static_cast<tagFeatureEnum>(74)));
    return path;
}

struct Expected {
    bool add;
    int event;
    int instance;
    FeatureIdWithContext setting;
    int change;
    unsigned priority;
};

void ExpectCalls(const std::vector<Registration>& calls, size_t from, const std::vector<Expected>& expected,
                 const IObserver* observer) {
    ASSERT_EQ(calls.size() - from, expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        const Registration& call = calls[from + i];
        const Expected& want = expected[i];
        EXPECT_EQ(call.add, want.add);
        EXPECT_EQ(call.observer, observer);
        EXPECT_EQ(call.event, want.event);
        EXPECT_EQ(call.priority, want.priority);
        if (want.event) continue;
        EXPECT_EQ(call.instance, want.instance);
        EXPECT_EQ(call.change, want.change);
        EXPECT_TRUE(call.setting->IsEqual(want.setting));
    }
}

const FeatureIdWithContext kJob(FeatureId(static_cast<tagFeatureEnum>(2)));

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

const FeatureIdWithContext kEffectiveMediaType = Path({477, 210, 175});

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

class UIDataSourceTest : public ::testing::Test {
protected:
    ProductData product;
    int host = 0;
    UIDataSource source{&host, product};
    RecordingObserverInterfaces observers;
    IObserver* observer() { return &source; }
};

TEST_F(UIDataSourceTest, RegistrationsFollowThePopulation) {
    source.RegisterForIntegrateSourceDataChanges(observers);
    ExpectCalls(observers.calls, 0, IntegrationRegistrations(), observer());
    // The source cancels nothing at the end of integration.
    source.UnregisterForIntegrateSourceDataChanges(observers);
    ASSERT_EQ(observers.calls.size(), 9u);

    source.RegisterForCurrentSettingsChanges(observers);
    ExpectCalls(observers.calls, 9, CurrentSettingsRegistrations(), observer());
    EXPECT_FALSE(observers.Delivers(SETTINGS_CAPABILITIES, kJob, FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED));
    EXPECT_TRUE(observers.Delivers(SETTINGS_CAPABILITIES, Path({202, 203}), FEAT_CHANGE_SUPPORTED_CHANGED));
    EXPECT_TRUE(observers.Delivers(SETTINGS_CAPABILITIES, Path({36}), FEAT_CHANGE_VALUE_CHANGED));
    EXPECT_TRUE(observers.Delivers(SETTINGS_CURRENT, Path({285}), FEAT_CHANGE_SUPPORTED_CHANGED));

    // Before the current settings were ever updated, the end of population
    // cancels the effective media type's registration and nothing else.
    const size_t before = observers.calls.size();
    source.UnregisterForCurrentSettingsChanges(observers);
    ExpectCalls(observers.calls, before,
                {{false, 0, SETTINGS_CURRENT, kEffectiveMediaType, FEAT_CHANGE_VALUE_CHANGED, 26007}}, observer());
    EXPECT_EQ(observers.active.size(), 9u);  // 2, 5, 6, 7, 9, the tray, family and language, the start-up event
    EXPECT_TRUE(observers.Delivers(SETTINGS_CURRENT, Path({FEATURE_ANY, 210, 193}), FEAT_CHANGE_VALUE_CHANGED));
    EXPECT_FALSE(observers.Delivers(SETTINGS_CURRENT, kEffectiveMediaType, FEAT_CHANGE_VALUE_CHANGED));
}

TEST_F(UIDataSourceTest, ExportsNothingAndKeepsTheEventProcessorGiven) {
    AttributeBytesNameSpacesId namespaceId(7);
    AttributeBytesRawList list;
    EXPECT_FALSE(source.ExportSettings(namespaceId, list));
    EXPECT_EQ(namespaceId.GetNameSpaceId(), 7);
    EXPECT_TRUE(list.IsEmpty());

    source.setEventProcessor(reinterpret_cast<UIEventProcessor*>(&host));
    source.setEventProcessor(nullptr);
    EXPECT_EQ(source.getEventProcessor(), nullptr);
    EXPECT_EQ(source.getHostHandle(), &host);
    EXPECT_TRUE(observers.calls.empty());
}

// The printer's source: the features it names supported on the job.
class PrinterSource : public DataSource {
public:
    std::vector<int> supported;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        std::vector<FeatureId> features;
        for (int feature : supported) features.push_back(FeatureId(static_cast<tagFeatureEnum>(feature)));
        integrators.GetCapabilitiesIntegrator().AddSupportedFeatures(FeatureIdWithContext(), features, true);
    }
    void UpdateCurrentSettings(FeatureServices&) override {}
};

class UIDataSourcePopulationTest : public ::testing::Test {
protected:
    void Populate(std::vector<int> printerFeatures) {
        source = std::make_unique<UIDataSource>(nullptr, product);
        printer.supported = std::move(printerFeatures);
        model = std::make_unique<DataModelManager>(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, nullptr, false,
                                                   false);
        std::vector<DataSource*> sources{&printer, source.get()};
        model->PopulateFromSourceData(sources, true);
    }
    bool InJob(int feature) {
        return model->GetCapabilitiesRef()
            .GetSupportedFeatures(FeatureIdWithContext())
            .IsFeatureIdInSet(FeatureId(static_cast<tagFeatureEnum>(feature)));
    }
    bool SupportedIn(int parent, int feature) {
        return model->GetCapabilitiesRef()
            .GetSupportedFeatures(Path({parent}))
            .IsFeatureIdInSet(FeatureId(static_cast<tagFeatureEnum>(feature)));
    }
    ListOfFeaturesRef Defaults() { return model->GetDefaultSettings(); }
    static FeatureId F(int feature) { return FeatureId(static_cast<tagFeatureEnum>(feature)); }

    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    ProductData product;
    PrinterSource printer;
    std::unique_ptr<DataModelManager> model;
    std::unique_ptr<UIDataSource> source;
};

TEST_F(UIDataSourcePopulationTest, DeclaresEveryFeatureAndValueOnceWithItsNumber) {
    using namespace UIDataSourceRows;
    ASSERT_EQ(kFeatureCount, 212u);
    ASSERT_EQ(kValueCount, 66u);
    for (int population = 0; population < 2; ++population) {
        SCOPED_TRACE("population " + std::to_string(population + 1));
        Populate({});
        for (std::size_t i = 0; i < kFeatureCount; ++i) {
            const FeatureRow& row = kFeatures[i];
            ASSERT_TRUE(FeatureId::DoesFeatureIdExist(CZString(row.keyword))) << row.number;
            const FeatureId feature(CZString(row.keyword));
            EXPECT_EQ(static_cast<int>(feature.GetFeatureEnum()), row.number);
            EXPECT_EQ(feature.GetSyntax(), row.syntax) << row.number;
        }
        EXPECT_EQ(F(2083).GetRequiredEnum(), RE_ALWAYS_REQUIRED);
        EXPECT_EQ(F(2082).GetRequiredEnum(), RE_MAY_BE_REQUIRED);
        EXPECT_TRUE(F(2069).GetFeaturesWithSameValues().IsFeatureInList(F(191)));
        for (std::size_t i = 0; i < kValueCount; ++i) {
            const ValueRow& row = kValues[i];
            ASSERT_TRUE(ValueId::DoesValueIdExist(F(row.feature), CZString(row.keyword))) << row.number;
            EXPECT_EQ(static_cast<int>(ValueId(F(row.feature), CZString(row.keyword)).GetValueEnum()), row.number);
        }
    }
}

TEST_F(UIDataSourcePopulationTest, TheJobSupportsTheUIFeaturesItsPrinterAllows) {
    struct Case {
        const char* name;
        std::vector<int> printer;
        bool colorAccess;
        bool installableOptions;
    };
    const Case cases[] = {
        {"plain printer", {}, false, false},
        {"colour access", {55}, true, false},
        {"hole punch only", {264}, false, true},
        {"finisher and colour access", {55, 263}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Populate(c.printer);
        for (int feature : {2002, 2017, 2059, 2170, 2213, 2292, 2016, 2254, 2001}) EXPECT_TRUE(InJob(feature)) << feature;
        EXPECT_FALSE(InJob(2037));
        EXPECT_TRUE(SupportedIn(197, 2037));
        EXPECT_TRUE(SupportedIn(198, 2037));
        EXPECT_EQ(InJob(576), c.colorAccess);
        EXPECT_EQ(InJob(577), c.colorAccess);
        EXPECT_EQ(InJob(2219), c.installableOptions);
        bool installable = false;
        EXPECT_EQ(Defaults().GetBooleanFeature(F(2219)).GetDefaultValue(installable), c.installableOptions);
        if (c.installableOptions) {
            EXPECT_TRUE(installable);
        }
    }
}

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
        user.DeleteUserDataInRegistry(u"UserPreferenceVerticalFeature", u"Automation", true);
        if (c.storeAutomation)
            user.StoreUserDataLongInRegistry(u"UserPreferenceVerticalFeature", u"Automation", false, c.automation, true);
        Populate(c.printer);
        EXPECT_TRUE(FeatureId::DoesFeatureIdExist(CZString(u"zdrv-priv-ui-automation-mode")));
        EXPECT_EQ(InJob(2315), c.automationInJob);
        EXPECT_EQ(InJob(2323), c.resolutionInJob);
        ValueId resolution;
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
    const Case cases[] = {{nullptr, nullptr}, {"1234", u"1234"}, {"12a4", nullptr}, {"12345", nullptr}};
    int notes = 0;
    PlatformClearDebugOutput();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        User machine(u"PrinterDriver");
        if (c.stored)
            machine.StoreDataStringInHklmRegistry(u"UserInterface", u"ColorAccessPinPlaceholder", false,
                                                  CZString(std::u16string(c.stored, c.stored + std::strlen(c.stored)).c_str()),
                                                  true);
        Populate({55});
        const Settings& standard = model->GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_STANDARD);
        for (int pin : {576, 577}) {
            CZString value;
            standard.GetStringValue(Path({pin}), value);
            EXPECT_EQ(value, CZString(c.expected ? c.expected : u"")) << pin;
        }
    }
    for (const std::u16string& line : PlatformRecentDebugOutput())
        if (line.find(u"PIN placeholder") != std::u16string::npos) ++notes;
    EXPECT_EQ(notes, 1);
}

TEST_F(UIDataSourcePopulationTest, TheInsertOptionsAndTheUserNameComeFromTheTexts) {
    Populate({});
    const FeatureId insertOptions = F(2036);
    const ValueId before(insertOptions, CZString(u"Before pages")), atEnd(insertOptions, CZString(u"At the end"));
    std::vector<ValueId> supported;
    ASSERT_TRUE(model->GetCapabilitiesRef().GetSupportedValues(Path({2036}), supported));
    ASSERT_EQ(supported.size(), 2u);
    EXPECT_EQ(supported[0].GetValueEnum(), before.GetValueEnum());
    EXPECT_EQ(supported[1].GetValueEnum(), atEnd.GetValueEnum());
    EXPECT_NE(before.GetValueEnum(), atEnd.GetValueEnum());
    ValueId option;
    ASSERT_TRUE(Defaults().GetOptionFeature(insertOptions).GetDefaultValue(option, FeatureRef::UFAE_NO_ASSERT));
    EXPECT_EQ(option.GetValueEnum(), before.GetValueEnum());
    CZString info;
    ASSERT_TRUE(Defaults().GetStringFeature(F(2068)).GetDefaultValue(info));
    EXPECT_EQ(info, CZString(u"User: ") + User::GetUserNameW());
}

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
    int status = 0;
    EXPECT_NE(model->GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_SUPPLEMENTAL).GetValue(Path({2173}), status),
              nullptr);
}

}  // namespace
