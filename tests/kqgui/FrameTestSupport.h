#pragma once
// What the tests of the event processor, the popups and the pages share: the
// UI-private features they read (registered in this thread's dictionary as
// the UI data source registers them), feature paths and values by name, the
// printer name, and a data model whose feature support a test decides.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UIMessageManager.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "datamodel/ground/FeatureIds.h"
#include "uicomponent/ground/UIServices.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "environment/ProductData.h"
#include "tests/kqgui/MoleculeTestSupport.h"
#include "tests/kqgui/PageFixtures.h"
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "tests/kqcore/TestFeatureServices.h"
#include "platform/PlatformTesting.h"

namespace kqguitest {

// A UI-private feature as the UI data source registers it, shaped like a
// data-model feature of the same syntax. Like every feature the source
// declares, it takes part in no settings format: no ticket or settings
// file, DEVMODE, saved or default settings, or stock list.
struct PrivateFeatureRow {
    int feature;
    const char16_t* name;
    int shapedLike;
};

// Adds the rows to this thread's dictionary, each once.
inline void RegisterFeatureRows(std::initializer_list<PrivateFeatureRow> rows) {
    static thread_local std::set<int> done;
    FeatureDictionaryInterface& dictionary = DataModelDictionaries::GetFeatureDictionaryForChange();
    for (const PrivateFeatureRow& row : rows) {
        if (!done.insert(row.feature).second) continue;
        const FeatureDictionaryRow* like =
            dictionary.FindFeature(static_cast<DataModelIds::tagFeatureEnum>(row.shapedLike));
        NewFeatureRow added;
        added.feature = static_cast<DataModelIds::tagFeatureEnum>(row.feature);
        added.syntax = like->GetSyntax();
        for (int p = 0; p < FeatureDictionaryRow::PROP_COUNT; ++p) {
            added.properties[p] = like->GetProperty(static_cast<FeatureDictionaryRow::PropertyEnum>(p));
        }
        using namespace DataModelIds;
        const std::pair<FeatureDictionaryRow::PropertyEnum, int> kPrivate[] = {
            {FeatureDictionaryRow::PROP_ZPIF_CAPABLE, ZCE_ZPIF_NONE},
            {FeatureDictionaryRow::PROP_SAVE_IN_DEVMODE, SIDE_OMIT_FROM_DEVMODE},
            {FeatureDictionaryRow::PROP_LOAD_DEVMODE, LDE_LOAD_DEVMODE_IGNORES},
            {FeatureDictionaryRow::PROP_SAVED_SETTINGS, SSSE_OMIT_FROM_SAVED_SETTINGS},
            {FeatureDictionaryRow::PROP_LOAD_SETTINGS, LSSE_LOAD_SETTINGS_IGNORES},
            {FeatureDictionaryRow::PROP_SAVE_DEFAULTS, SDSE_OMIT_FROM_DEFAULT_SETTINGS},
            {FeatureDictionaryRow::PROP_LOAD_DEFAULTS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES},
            {FeatureDictionaryRow::PROP_STOCK_LIST, SLPE_NOT_IN_STOCK_LIST},
        };
        for (const auto& property : kPrivate) added.properties[property.first] = property.second;
        added.cpssSyntax = like->GetCpssSyntax();
        added.name = CZString(row.name);
        added.displayString = added.name;
        dictionary.AddNewEntry(added);
        // As a source that declares the feature gives it: its capabilities.
        CapabilityId::EnsureCapabilityIdsExistForFeature(FeatureId(added.feature));
    }
}

// A UI-private feature declared through the capabilities as the UI data
// source declares it, so that it can hold capabilities (supported values,
// ranges).
inline FeatureId DeclarePrivateFeature(CapabilitiesManager& capabilities, int number, const char16_t* name,
                                       AttributeValue::AttributeValueEnum syntax) {
    using namespace DataModelIds;
    return capabilities.GetOrCreateFeature(
        CZString(name), static_cast<tagFeatureEnum>(number), syntax, DDSE_DRIVER_DEFAULTS_IGNORES,
        CpssSyntax(CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX), RE_MAY_BE_REQUIRED, ME_ALWAYS_MUTABLE,
        CDE_NOT_CODE_DRIVEN, SIDE_OMIT_FROM_DEVMODE, LDE_LOAD_DEVMODE_IGNORES, SSSE_OMIT_FROM_SAVED_SETTINGS,
        LSSE_LOAD_SETTINGS_IGNORES, SDSE_OMIT_FROM_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES,
        SLPE_NOT_IN_STOCK_LIST, VCE_FULLY_VALIDATED, PFE_NOT_A_PARENT, MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME,
        FeatureIdList(), DM_MODE_DOCUMENT, nullptr);
}

// The private features the frame classes read.
inline void RegisterPrivateFeatures() {
    RegisterFeatureRows({{FeatureIds::kZdrvPrivUiOkToClose, u"zdrv-priv-ui-ok-to-close", 38},
                         {FeatureIds::kZdrvPrivUiDoNotShowAgain, u"zdrv-priv-ui-do-not-show-again", 38},
                         {FeatureIds::kZdrvPrivUiSavedSettingString, u"zdrv-priv-ui-saved-setting-string", 39},
                         {FeatureIds::kZdrvPrivPrintWithPasscode, u"zdrv-priv-print-with-passcode", 638},
                         {FeatureIds::kZdrvPrivUiTabMargin, u"zdrv-priv-ui-tab-margin", 36},
                         {2057, u"zdrv-priv-ui-passcode-required-msg", 78},
                         {2058, u"zdrv-priv-ui-random-passcode", 78}});
}

inline FeatureIdWithContext Path(std::initializer_list<const char16_t*> names) {
    FeatureIdWithContext path;
    for (const char16_t* name : names) path.PushFeature(FeatureId(CZString(name)));
    return path;
}

inline FeatureIdWithContext Numbered(int feature) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

inline ValueId Value(const char16_t* feature, const char16_t* keyword) {
    return ValueId(FeatureId(CZString(feature)), CZString(keyword));
}

// The test data model, with the features a test names counted as supported.
class FrameFeatureServices : public kqcoretest::TestFeatureServices {
public:
    FrameFeatureServices() {
        RegisterPrivateFeatures();
        RecordTransactions();
    }
    bool IsFeatureSupported(const FeatureIdWithContext& feature, bool) override {
        return supported.count(feature.GetFeatureId().GetFeatureEnum()) != 0;
    }
    void Support(const char16_t* name) { supported.insert(FeatureId(CZString(name)).GetFeatureEnum()); }
    void Support(int feature) { supported.insert(static_cast<DataModelIds::tagFeatureEnum>(feature)); }
    void SetOption(const char16_t* feature, const char16_t* keyword) {
        GetOptionFeature(Path({feature})).SetValue(Value(feature, keyword));
    }
    void SetPrinterName(const char16_t* name) {
        GetOptionFeature(Path({u"zdrv-printer-name"})).SetValue(CZString(name));
    }
    bool Boolean(int feature) {
        bool value = false;
        GetBooleanFeature(Numbered(feature)).GetValue(value);
        return value;
    }

    std::set<DataModelIds::tagFeatureEnum> supported;
};

// ---- Molecules of the frame tests ----

// A test molecule definition that also says whether the molecule validates,
// what it writes on initialisation or commit, and what it records.
class FrameMoleculeData : public TestMoleculeData {
public:
    using TestMoleculeData::TestMoleculeData;
    bool valid = true;
    int copiesOnInitialize = 0;  // written through the data updater when not 0
    std::set<DialogId> opensDialogs;
    std::set<DialogId> opensSheets;
    std::vector<FeatureIdWithContext> edits;
    std::function<void(class FrameMolecule&)> onInitialize;
    int* validations = nullptr;  // counts validate calls when set
    int* commits = nullptr;
};

// The behaviour of the frame molecules of page records, by molecule record,
// for as long as the frame's creator stands in its factory row.
inline std::map<const uint32_t*, std::unique_ptr<FrameMoleculeData>>& FrameBehaviours() {
    static std::map<const uint32_t*, std::unique_ptr<FrameMoleculeData>> behaviours;
    return behaviours;
}

inline FrameMoleculeData& FrameBehaviourOf(const UIMoleculeData& definition) {
    std::unique_ptr<FrameMoleculeData>& behaviour = FrameBehaviours()[definition.getRecord().words()];
    if (!behaviour) behaviour = std::make_unique<FrameMoleculeData>(UIMoleculeData::Fields{}, 0, 0);
    return *behaviour;
}

class FrameMolecule : public TestMolecule {
public:
    static constexpr UINT kRunOnUIThread = WM_APP + 61;
    using TestMolecule::TestMolecule;
    // The behaviour a test gave the molecule's record.
    FrameMoleculeData& data() const { return FrameBehaviourOf(*m_definition); }
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* tips) override {
        TestMolecule::initialize(dialog, font, boldFont, tips);
        if (data().copiesOnInitialize != 0) m_dataUpdater->setIntegerValue(Path({u"copies"}), data().copiesOnInitialize);
        if (data().onInitialize) data().onInitialize(*this);
    }
    bool validate() override {
        if (data().validations != nullptr) ++*data().validations;
        return data().valid;
    }
    void commitPendingInput() override {
        if (data().commits != nullptr) ++*data().commits;
    }
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& sheets) override {
        for (const FeatureIdWithContext& edit : data().edits) settings.InsertSetting(edit);
        dialogs.insert(data().opensDialogs.begin(), data().opensDialogs.end());
        sheets.insert(data().opensSheets.begin(), data().opensSheets.end());
    }
    bool handleMessage(const _UIWindowsMessage& message) override {
        if (message.message != kRunOnUIThread) return false;
        (*reinterpret_cast<const std::function<void()>*>(message.lParam))();
        message.result = 1;
        return true;
    }
    UIMoleculeContainer* container() const { return m_container; }
    // From a user thread: work runs on the UI thread of window's molecules.
    static void OnUIThread(HWND window, const std::function<void()>& work) {
        SendMessageW(window, kRunOnUIThread, 0, reinterpret_cast<LPARAM>(&work));
    }
};

constexpr int kFrameMoleculeType = 16;

class ScopedFrameCreator {
public:
    ScopedFrameCreator() : m_previous(UIMoleculeContainer::replaceCreator(kFrameMoleculeType, &Create)) {}
    ~ScopedFrameCreator() {
        UIMoleculeContainer::replaceCreator(kFrameMoleculeType, m_previous);
        FrameBehaviours().clear();
    }
    ScopedFrameCreator(const ScopedFrameCreator&) = delete;
    ScopedFrameCreator& operator=(const ScopedFrameCreator&) = delete;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int) { return new FrameMolecule(init); }

private:
    UIMoleculeCreator m_previous;
};

// The root of a fixture page file that records the popups looked up, in
// the document slot of the Caldris family for the test; the behaviour of
// the first molecule of a popup, or of a tabbed popup's page or area.
class RecordingFixtureRoot : public UIRecordRoot {
public:
    explicit RecordingFixtureRoot(const char* name)
        : UIRecordRoot(FixturePages(name), 1), m_previous(UIData::replaceRoot(UIData::kDocumentCaldris, this)) {}
    ~RecordingFixtureRoot() override { UIData::replaceRoot(UIData::kDocumentCaldris, m_previous); }
    RecordingFixtureRoot(const RecordingFixtureRoot&) = delete;
    RecordingFixtureRoot& operator=(const RecordingFixtureRoot&) = delete;
    std::unique_ptr<UIContainerData> makePopup(DialogId id) const override {
        lookedUp.push_back(id);
        return UIRecordRoot::makePopup(id);
    }
    FrameMoleculeData& popupBehaviour(DialogId id) const {
        std::unique_ptr<UIContainerData> popup = UIRecordRoot::makePopup(id);
        if (!popup) throw std::invalid_argument("no popup " + std::to_string(id));
        return FrameBehaviourOf(*popup->getColumns().at(0)->getMolecules().at(0));
    }
    FrameMoleculeData& tabbedPageBehaviour(DialogId id, size_t page) const {
        std::vector<std::unique_ptr<UIContainerData>> pages, areas;
        if (!makeTabbedPopup(id, pages, areas)) throw std::invalid_argument("no tabbed popup " + std::to_string(id));
        return FrameBehaviourOf(*pages.at(page)->getColumns().at(0)->getMolecules().at(0));
    }
    FrameMoleculeData& tabbedAreaBehaviour(DialogId id, size_t area) const {
        std::vector<std::unique_ptr<UIContainerData>> pages, areas;
        if (!makeTabbedPopup(id, pages, areas)) throw std::invalid_argument("no tabbed popup " + std::to_string(id));
        return FrameBehaviourOf(*areas.at(area)->getColumns().at(0)->getMolecules().at(0));
    }

    mutable std::vector<DialogId> lookedUp;

private:
    const UIDataRoot* m_previous;
};

// Counts the events a test names, with the parameters they carried.
class EventRecorder : public IObserver {
public:
    EventRecorder(FeatureServices& features, std::initializer_list<DataModelIds::EventEnum> events) {
        for (DataModelIds::EventEnum event : events) features.RegisterObserver(*this, EventId(event), 1);
    }
    void ProcessNotification(const INotification& notification, unsigned) override {
        const auto* event = dynamic_cast<const EventNotification*>(&notification);
        if (event == nullptr) return;
        seen.push_back(event->GetEventId().GetEventEnum());
        params.push_back(event->GetParam());
        if (const auto* withFeature = dynamic_cast<const EventWithFeatureNotification*>(event)) {
            features.push_back(withFeature->GetFeatureIdWithContext());
        }
        if (onEvent) onEvent(event->GetEventId().GetEventEnum());
    }
    int Count(DataModelIds::EventEnum event) const {
        int count = 0;
        for (DataModelIds::EventEnum one : seen) count += one == event ? 1 : 0;
        return count;
    }
    std::vector<DataModelIds::EventEnum> seen;
    std::vector<void*> params;
    std::vector<FeatureIdWithContext> features;
    std::function<void(DataModelIds::EventEnum)> onEvent;
};

// The library's root of a slot, as the tables give it before a test puts
// another there.
inline const UIDataRoot* LibraryRoot(UIData::RootSlot slot) {
    const UIDataRoot* root = UIData::replaceRoot(slot, nullptr);
    UIData::replaceRoot(slot, root);
    return root;
}
inline const UIDataRoot* const kLibraryDocumentCaldris = LibraryRoot(UIData::kDocumentCaldris);

// Empties the Caldris document slot while it lives if it holds the library's
// root: a frame's popups are those of the fixture root its test puts there,
// or none. A root a test put there stays.
class ScopedFixtureSlot {
public:
    ScopedFixtureSlot() : m_previous(UIData::replaceRoot(UIData::kDocumentCaldris, nullptr)) {
        if (m_previous != kLibraryDocumentCaldris) UIData::replaceRoot(UIData::kDocumentCaldris, m_previous);
    }
    ~ScopedFixtureSlot() { UIData::replaceRoot(UIData::kDocumentCaldris, m_previous); }
    ScopedFixtureSlot(const ScopedFixtureSlot&) = delete;
    ScopedFixtureSlot& operator=(const ScopedFixtureSlot&) = delete;

private:
    const UIDataRoot* m_previous;
};

// The UI's frame over the test data model: page model, services, message
// manager, launcher and event processor, as the UI manager wires them.
struct Frame {
    explicit Frame(FeatureServices& features) : Frame(features, UI_MODE_DOCUMENT, 8434, 1) {}
    // Over the root that the mode, the family and the workflow choose; with
    // loader, values show the product's wording.
    Frame(FeatureServices& features, UIMode mode, int family, int workflow, ProductStringLoader* loader = nullptr)
        : model(mode, family, workflow),
          strings(features, loader, &product),
          launcher(&services, &messages, GetUIDllModuleHandle(), &features, &strings, &product, &model, nullptr, mode),
          events(launcher, features, product, strings) {
        launcher.setEventProcessor(&events);
    }
    // Opens popup id on features for a scripted user who waits for the
    // dialog captioned title, runs act on it and cancels it unless act
    // closed it, within budget milliseconds; whether it ended confirmed.
    bool play(DialogId id, ListOfFeaturesRef features, const char16_t* title, const std::function<void(HWND)>& act,
              DWORD budget = 20000) {
        constexpr DWORD kWait = 5000;
        PlatformScriptedUser user([&] {
            HWND popup = PlatformWaitForWindow(nullptr, u"#32770", title, -1, kWait);
            ASSERT_NE(popup, nullptr) << id;
            PlatformWaitForIdle(popup, kWait);
            act(popup);
            PlatformWaitForIdle(popup, kWait);
            if (IsWindow(popup)) PostMessageW(popup, WM_COMMAND, IDCANCEL, 0);
        }, budget);
        const bool confirmed = launcher.launchDialog(id, features, nullptr, false);
        EXPECT_EQ(user.Finish(), "");
        return confirmed;
    }
    ScopedFixtureSlot slot;
    UIData model;
    ProductData product;
    UIServices services;
    UIMessageManager messages;
    UIDataDrivenStringGenerator strings;
    UIPopupLauncher launcher;
    UIEventProcessor events;
};

}  // namespace kqguitest
