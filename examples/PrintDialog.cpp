// A print dialog's plug-in: the host of a queue's data model and of its
// document property sheet, as a program built against the installed package
// alone.
//
//   print_dialog [--cancel] <saved settings folder> [queue]     (default queue: "Example")
//
// The host implements the data model's application feature services
// (ApplicationFeatureServicesBase): its page sizes are those of the size
// dictionary that the queue's product data supports, its trays the queue's
// input trays, each given a Windows bin number (and said disabled where the
// data model's state information says the rules disable it). It keeps the user's saved
// settings: each a settings file in the folder, listed to the data model as
// the values of "zdrv-saved-settings", stored and deleted when the sheet
// asks for it by its events (add, remove).
//
// A scripted user chooses two-sided printing on the sheet's first page,
// saves the settings as "Duplex" through the saved-settings menu (whose
// list then shows one more item), saves them as "Duplex" once more (the
// sheet asks whether to replace it: yes, so the host deletes the set and
// stores it again) and presses OK, or Cancel with --cancel. OK keeps the sheet's
// changes in the data model, Cancel discards them (exit status 3); the
// saved settings stay in the folder either way. Runs on the machine
// KQ_MACHINE_ROOT names, seeded from KQ_MACHINE_SEED.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "constraintengine/state/IStateInfoManager.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionaryEntry.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/ApplicationFeatureServicesBase.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/translators/ZpifTranslator.h"
#include "deviceinterface/DeviceInterface.h"
#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "environment/ProductData.h"
#include "platform/PlatformTesting.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/files/WinPath.h"
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinUser.h"
#include "uicomponent/framework/UIManager.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/observermanager/DataSource.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/ground/CZString.h"

#include "ExampleText.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"

namespace {

std::string Text(const CZString& text) { return Utf8(text); }
std::string Narrow(const std::u16string& text) { return Text(CZString(text.c_str())); }

FeatureIdWithContext Path(std::initializer_list<const char16_t*> names) {
    FeatureIdWithContext path;
    for (const char16_t* name : names) path.PushFeature(FeatureId(CZString(name)));
    return path;
}

const char16_t kSavedSettings[] = u"zdrv-saved-settings";
const char16_t kSharedSavedSettings[] = u"zdrv-shared-saved-settings";
// The built-in entries of the saved-settings list.
const char16_t* const kBuiltIn[] = {u"drv-saved-settings-default-settings", u"drv-saved-settings-admin-settings",
                                    u"drv-saved-settings-user-settings", u"drv-saved-settings-app-settings"};

// The facts of the queue's model that the product strings depend on.
class ModelFacts : public ProductStringFacts {
public:
    explicit ModelFacts(const ProductData& product) : m_product(product) {}
    int GetControllerFamily() const override { return m_product.GetControllerFamily(); }
    CZString GetProductUniqueId() const override { return m_product.GetPrinterProductUniqueId(); }
    CZString GetModelNumber() const override {
        const CZString name = m_product.GetModelName();
        return name.Mid(name.ReverseFind(u' ') + 1);
    }
    bool IsProductDataKeyBlank(const CZString& key) const override { return m_product.GetInfo(key).IsBlank(); }
    double GetPlatformVersion() const override { return m_product.GetPlatformVersion(); }

private:
    const ProductData& m_product;
};

// ---- Paper and trays --------------------------------------------------------------------

// The application feature services: the page sizes of the dictionary that
// the queue supports ("zdrv-media-size-option" of its product data) and its
// input trays, numbered as Windows bins (automatic 7, the others from 256).
class PaperAndTrays : public ApplicationFeatureServicesBase {
public:
    explicit PaperAndTrays(ProductStringLoader& strings) : m_dictionary(&strings) {}

    void AttachDataModel(FeatureServices*, ICapabilitiesIntegrator* capabilities, SourceDataIntegratorInterfaces*,
                         DataModelFeatureServices* dataModel) override {
        if (capabilities != nullptr) m_capabilities = capabilities;
        if (dataModel == nullptr && capabilities == nullptr) m_capabilities = nullptr;
        ClearCaches();
    }
    PageSizeDictionary* GetPageSizeDictionary() override { return &m_dictionary; }
    bool AnyExist(const Dimension& width, const Dimension& length) override {
        return !GetPageSizes(width, length, true, true).empty();
    }
    bool Exists(const ValueId& size) override { return IsSupported(size); }
    std::vector<PageSize> GetPageSizes(const CZString& formName) override {
        return Supported(m_dictionary.GetPageSizeEntryRefs(formName));
    }
    std::vector<PageSize> GetPageSizes(int msId) override { return Supported(m_dictionary.GetPageSizeEntryRefs(msId)); }
    std::vector<PageSize> GetPageSizes(DataModelIds::PageSizeTypeEnum type) override {
        return Supported(m_dictionary.GetPageSizeEntryRefs(type));
    }
    std::vector<PageSize> GetPageSizes(const Dimension& width, const Dimension& length, bool allowTurned,
                                       bool) override {
        std::vector<PageSize> sizes = Supported(m_dictionary.GetPageSizeEntryRefs(width, length));
        if (!allowTurned) {
            std::vector<PageSize> upright;
            for (const PageSize& size : sizes)
                if (size.GetWidth() == width) upright.push_back(size);
            sizes = upright;
        }
        return sizes;
    }
    PageSize GetPageSize(const ValueId& size) override {
        return PageSize(m_dictionary, m_dictionary.GetPageSizeEntryRef(size));
    }
    // The supported size nearest in area among those within a millimetre.
    PageSize GetBestMatchPageSize(const Dimension& width, const Dimension& length, ValueId, bool allowTurned,
                                  std::vector<PageSize>* candidates) override {
        std::vector<PageSize> near;
        if (candidates == nullptr) {
            for (const ValueId& size : Sizes()) {
                const PageSize page = GetPageSize(size);
                if (Near(page, width, length) || (allowTurned && Near(page, length, width))) near.push_back(page);
            }
            candidates = &near;
        }
        return candidates->empty() ? PageSize() : candidates->front();
    }
    unsigned GetMsTrayId(const ValueId& tray) override {
        const std::vector<ValueId> trays = Trays();
        for (size_t i = 0; i < trays.size(); ++i)
            if (trays[i] == tray) return BinOf(trays[i], i);
        return 0;
    }
    ValueId GetTrayValueId(unsigned msTrayId) override {
        const std::vector<ValueId> trays = Trays();
        for (size_t i = 0; i < trays.size(); ++i)
            if (BinOf(trays[i], i) == msTrayId) return trays[i];
        return ValueId();
    }
    DataModelIds::tagValueEnum GetTrayMediaType(const ValueId&) override { return DataModelIds::VALUE_ANY; }
    DataModelIds::tagValueEnum GetTrayEnum(unsigned msTrayId) override {
        return GetTrayValueId(msTrayId).GetValueEnum();
    }
    CZString GetTrayName(unsigned msTrayId) override { return GetTrayName(GetTrayValueId(msTrayId)); }
    CZString GetTrayName(const ValueId& tray) override {
        return tray.GetValueEnum() == DataModelIds::VALUE_ANY ? CZString() : tray.GetDisplayString();
    }
    void GetDefaultMargins(Dimension& left, Dimension& top, Dimension& right, Dimension& bottom) override {
        m_dictionary.GetDefaultMargins(left, top, right, bottom);
    }
    bool IsTrayMediaType(const ValueId&) override { return false; }
    bool IsTrayMappingEnabled() override { return false; }
    void GetMappedTrays(std::vector<unsigned>& msTrayIds) override {
        msTrayIds.clear();
        const std::vector<ValueId> trays = Trays();
        for (size_t i = 0; i < trays.size(); ++i) msTrayIds.push_back(BinOf(trays[i], i));
    }
    // A form of the application's becomes a dictionary entry.
    PageSize AddNewMsForm(const Dimension& width, const Dimension& length, const ValueId&, bool, int msId,
                          CZString& formName) override {
        const PageSizeDictionaryEntry& entry = m_dictionary.AddNewEntry(
            width, length, ValueId(), DataModelIds::PST_STANDARD_MADE_CUSTOM, formName, msId, formName);
        return PageSize(m_dictionary, entry);
    }
    void SetMsTrayId(const ValueId&, unsigned, CZString) override {}
    void SetDefaultMargins(const Dimension& left, const Dimension& top, const Dimension& right,
                           const Dimension& bottom) override {
        m_dictionary.SetDefaultMargins(left, top, right, bottom);
    }
    void EffectiveMediaTypeCapabilitiesChanged() override {}
    bool IsTraySupported(unsigned msTrayId) override {
        return GetTrayValueId(msTrayId).GetValueEnum() != DataModelIds::VALUE_ANY;
    }
    bool IsTraySupported(const ValueId& tray) override { return GetMsTrayId(tray) != 0; }
    void ClearCaches() override {}
    void ClearPageSizeData() override {}
    void ClearResolutionMapping() override {}
    void ClearTrayMappings(int) override {}
    CZString GetMappingDriverEmulation() override { return CZString(); }
    CZString GetMappingEntriesDebug(unsigned) override { return CZString(); }
    void DataModelAboutToCreateMediaHandler() override {}

    // The supported values of the sizes and of the trays.
    std::vector<ValueId> Sizes() { return Values(Path({u"media-col", u"zdrv-media-size-option"})); }
    std::vector<ValueId> Trays() { return Values(Path({u"media-col", u"input-tray"})); }

private:
    static constexpr unsigned kAutomaticBin = 7;  // DMBIN_AUTO
    static constexpr unsigned kFirstUserBin = 256;  // DMBIN_USER
    static unsigned BinOf(const ValueId& tray, size_t index) {
        return Text(tray.GetValueName()) == "automatic" ? kAutomaticBin : kFirstUserBin + static_cast<unsigned>(index);
    }
    static bool Near(const PageSize& page, const Dimension& width, const Dimension& length) {
        auto close = [](const Dimension& a, const Dimension& b) {
            const double difference = a.GetDoubleValue(Dimension::MILLIMETERS) - b.GetDoubleValue(Dimension::MILLIMETERS);
            return difference < 1.0 && difference > -1.0;
        };
        return close(page.GetWidth(), width) && close(page.GetLength(), length);
    }
    std::vector<ValueId> Values(const FeatureIdWithContext& feature) {
        std::vector<ValueId> values;
        if (m_capabilities != nullptr) m_capabilities->GetSupportedValues(feature, values);
        return values;
    }
    bool IsSupported(const ValueId& size) {
        for (const ValueId& supported : Sizes())
            if (supported == size) return true;
        return false;
    }
    std::vector<PageSize> Supported(const PageSizeDictionary::EntryRefs& entries) {
        std::vector<PageSize> sizes;
        for (const PageSizeDictionaryEntry* entry : entries)
            if (IsSupported(entry->GetValueId())) sizes.emplace_back(m_dictionary, *entry);
        return sizes;
    }

    PageSizeDictionary m_dictionary;
    ICapabilitiesIntegrator* m_capabilities = nullptr;
};

// ---- Saved settings ----------------------------------------------------------------------

// The bytes of the printable UTF-8 character at AT (0 when none starts
// there: a control character, a byte no shortest UTF-8 form has, a
// surrogate or a character past U+10FFFF).
size_t Utf8Length(const std::string& text, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x20 || lead == 0x7F) return 0;
    if (lead < 0x80) return 1;
    const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    unsigned code = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = code << 6 | (next & 0x3F);
    }
    const unsigned shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    if (code >= 0x80 && code < 0xA0) return 0;  // the C1 controls
    return length;
}

// A name as UTF-8 text to print: each byte that is no printable
// character's is written "\xNN".
std::string Printable(const std::string& text) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string printable;
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8Length(text, at);
        if (length == 0) {
            const unsigned char byte = static_cast<unsigned char>(text[at++]);
            printable += "\\x";
            printable += kDigits[byte >> 4];
            printable += kDigits[byte & 15];
        } else {
            printable.append(text, at, length);
            at += length;
        }
    }
    return printable;
}

// The saved settings of the user, one settings file each in a folder. A
// file's name is made of the set's name in hexadecimal, so no name the user
// types reaches a path.
class SavedSettingsStore {
public:
    explicit SavedSettingsStore(const std::string& folder) : m_folder(folder) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (!std::filesystem::is_directory(folder))
            throw std::runtime_error("cannot make the saved settings folder " + folder + ": " + error.message());
    }
    std::string FileOf(const std::string& name) const {
        static const char kDigits[] = "0123456789abcdef";
        std::string file = m_folder + "/set-";
        for (unsigned char c : name) {
            file += kDigits[c >> 4];
            file += kDigits[c & 15];
        }
        return file + ".zpf";
    }
    // The names stored, in file name order. A file whose name this store
    // did not make is no saved set: it is left alone and named once.
    // Names are UTF-8 text without control characters, as the one-line
    // field of the Save As dialog gives them.
    std::vector<std::string> Names() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
            const std::string file = entry.path().filename().string();
            if (file.size() > 8 && file.compare(0, 4, "set-") == 0 && file.compare(file.size() - 4, 4, ".zpf") == 0)
                files.push_back(file);
        }
        std::sort(files.begin(), files.end());
        std::vector<std::string> names;
        for (const std::string& file : files) {
            std::string name;
            if (NameOf(file.substr(4, file.size() - 8), name) && IsName(name)) {
                names.push_back(name);
            } else if (m_ignored.insert(file).second) {
                std::fprintf(stderr, "saved settings: %s/%s is not a saved set of this folder's (its name is not "
                                     "one the store makes); it is left alone\n",
                             Printable(m_folder).c_str(), Printable(file).c_str());
            }
        }
        return names;
    }
    const std::string& Folder() const { return m_folder; }

private:
    // The name a file's hexadecimal part spells, when it is one the store makes.
    static bool NameOf(const std::string& hex, std::string& name) {
        if (hex.empty() || hex.size() % 2 != 0) return false;
        const auto digit = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int high = digit(hex[i]);
            const int low = digit(hex[i + 1]);
            if (high < 0 || low < 0) return false;
            name += static_cast<char>(high * 16 + low);
        }
        return true;
    }

    // Whether the name is one the store makes: UTF-8 text of at least one
    // character, none of them a control character.
    static bool IsName(const std::string& name) {
        if (name.empty()) return false;
        for (size_t at = 0; at < name.size();) {
            const size_t length = Utf8Length(name, at);
            if (length == 0) return false;
            at += length;
        }
        return true;
    }
    std::string m_folder;
    mutable std::set<std::string> m_ignored;
};

// The host's data source: the queue's name and controller family, and the
// saved-settings lists (the built-in entries and the stored names).
class DialogSource : public DataSource {
public:
    DialogSource(const CZString& queue, int family, const SavedSettingsStore& store)
        : m_queue(queue), m_family(family), m_store(store) {}
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
        const FeatureId family{CZString(u"zdrv-printer-controller-family")};
        const FeatureId name{CZString(u"zdrv-printer-name")};
        const ValueId familyValue(static_cast<DataModelIds::tagValueEnum>(m_family));
        capabilities.AddSupportedFeatures(FeatureIdWithContext(), {family, name}, true);
        capabilities.SetSupportedValues(FeatureIdWithContext(family), {familyValue}, true);
        integrators.GetDefaultSettings().GetOptionFeature(FeatureIdWithContext(family)).SetValue(familyValue);
        capabilities.AddSupportedFeatures(
            FeatureIdWithContext(), {FeatureId(CZString(kSavedSettings)), FeatureId(CZString(kSharedSavedSettings))},
            true);
        ListSavedSettings(capabilities, m_store);
    }
    void UpdateCurrentSettings(FeatureServices& services) override {
        services.GetOptionFeature(Path({u"zdrv-printer-name"})).SetValue(m_queue);
        services.GetOptionFeature(Path({kSavedSettings})).SetValue(ValueId(FeatureId(CZString(kSavedSettings)),
                                                                           CZString(kBuiltIn[0])));
    }
    // The lists the sheet's menu shows: the built-in entries and the names stored.
    static void ListSavedSettings(ICapabilitiesIntegrator& capabilities, const SavedSettingsStore& store) {
        const FeatureId saved{CZString(kSavedSettings)};
        std::vector<ValueId> values;
        for (const char16_t* builtIn : kBuiltIn) values.emplace_back(saved, CZString(builtIn));
        for (const std::string& name : store.Names())
            values.push_back(capabilities.GetValueIdForStringValue(saved, FromUtf8(name)));
        capabilities.SetSupportedValues(Path({kSavedSettings}), values, false);
        capabilities.SetSupportedValues(Path({kSharedSavedSettings}), {}, false);
    }

private:
    CZString m_queue;
    int m_family;
    const SavedSettingsStore& m_store;
};

// What the sheet asks of the host: "EVENT_DRIVER_UI_ADD" stores the
// settings under the name it carries and makes it the set in effect,
// "EVENT_DRIVER_UI_REMOVE" deletes the set of that name; each time the
// lists are given again and the host records what it did.
class SavedSettingsHost : public IObserver {
public:
    SavedSettingsHost(DataModelManager& manager, SavedSettingsStore& store) : m_manager(manager), m_store(store) {
        FeatureServices& services = m_manager.GetFeatureServices();
        for (DataModelIds::EventEnum event : kEvents) services.RegisterObserver(*this, EventId(event), kPriority);
        // The sides the sheet changes, as a dialog's preview would follow them.
        services.RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), Path({u"sides"}),
                                  FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED), kPriority);
    }
    ~SavedSettingsHost() override {
        FeatureServices& services = m_manager.GetFeatureServices();
        for (DataModelIds::EventEnum event : kEvents) services.UnregisterObserver(*this, EventId(event), kPriority);
        services.UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), Path({u"sides"}),
                                    FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED), kPriority);
    }
    SavedSettingsHost(const SavedSettingsHost&) = delete;
    SavedSettingsHost& operator=(const SavedSettingsHost&) = delete;

    // Registered with a priority, the observer is handed its notifications
    // staged, as one bundle a delivery.
    void ProcessNotification(const INotification& notification, unsigned) override {
        if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
            ++m_bundles;
            for (NotificationBundleIterator each = bundle->GetIterator(); each.MoreNotifications();)
                Receive(each.GetNext());
            return;
        }
        Receive(notification);
    }
    const std::vector<std::string>& Done() const { return m_done; }
    const std::string& Failure() const { return m_failure; }
    unsigned Bundles() const { return m_bundles; }
    unsigned SidesChanges() const { return m_sidesChanges; }

private:
    void Receive(const INotification& notification) {
        if (dynamic_cast<const FeatureChangeNotification*>(&notification) != nullptr) {
            ++m_sidesChanges;
            return;
        }
        const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification);
        if (event == nullptr || event->GetFeatureIdWithContext().GetFeatureId() != FeatureId(CZString(kSavedSettings)))
            return;
        try {
            Answer(event->GetEventId().GetEventEnum(), event->GetParam());
        } catch (const std::exception& e) {
            if (m_failure.empty()) m_failure = CauseOf(e);
        }
    }

    static constexpr unsigned kPriority = 1;
    static constexpr DataModelIds::EventEnum kEvents[] = {DataModelIds::EVENT_DRIVER_UI_ADD,
                                                           DataModelIds::EVENT_DRIVER_UI_REMOVE};

    void Answer(DataModelIds::EventEnum event, void* parameter) {
        FeatureServices& services = m_manager.GetFeatureServices();
        if (parameter == nullptr) return;
        const std::string name = Text(*static_cast<const CZString*>(parameter));
        const std::string file = m_store.FileOf(name);
        if (event == DataModelIds::EVENT_DRIVER_UI_REMOVE) {
            std::error_code error;
            if (!std::filesystem::remove(file, error) && error)
                throw std::runtime_error("cannot delete the saved settings " + file + ": " + error.message());
            m_done.push_back("deleted \"" + name + "\"");
        } else {
            m_manager.GetZpifTranslator(DataModelIds::FPE_ZPIF_FILE_FEATURES)
                ->ExportFile(CZString(PlatformLinuxPathToWindows(file).c_str()),
                             AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
            m_done.push_back("stored \"" + name + "\" as " + file);
        }
        DialogSource::ListSavedSettings(m_manager.GetCapabilitiesManager(), m_store);
        if (event == DataModelIds::EVENT_DRIVER_UI_ADD)
            services.GetOptionFeature(Path({kSavedSettings})).SetValue(FromUtf8(name));
    }

    DataModelManager& m_manager;
    SavedSettingsStore& m_store;
    std::vector<std::string> m_done;
    std::string m_failure;
    unsigned m_bundles = 0;
    unsigned m_sidesChanges = 0;
};

// ---- The user on the sheet ------------------------------------------------------------------
constexpr DWORD kWait = 5000;
const char16_t kSidesChoice[] = u"2-sided, flip on long edge";
const char16_t kSetName[] = u"Duplex";

// The first descendant of parent of that class whose text is text (any text when null).
HWND FindChild(HWND parent, const char16_t* className, const char16_t* text) {
    struct Search {
        const char16_t* className;
        const char16_t* text;
        HWND found = nullptr;
    } search{className, text};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            WCHAR name[32] = {};
            GetClassNameW(window, name, 32);
            if (std::u16string(name) != search.className) return TRUE;
            WCHAR caption[128] = {};
            GetWindowTextW(window, caption, 128);
            if (search.text != nullptr && std::u16string(caption) != search.text) return TRUE;
            search.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::u16string WindowText(HWND window) {
    WCHAR text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

// The saved-settings button: the one after the "Saved settings:" label.
HWND SavedSettingsButton(HWND sheet) {
    HWND label = FindChild(sheet, u"Static", u"Saved settings:");
    if (label == nullptr) throw std::runtime_error("the sheet has no saved-settings menu");
    HWND button = GetWindow(label, GW_HWNDNEXT);
    if (button == nullptr) throw std::runtime_error("the saved-settings label has no button beside it");
    return button;
}

// The command ids of the saved-settings menu's items in order (0 for the
// separators), seen by opening it and closing it again. Its items are drawn
// by the sheet, so they are told apart by their place: the last group holds
// the commands, Save As first.
std::vector<UINT> MenuItems(HWND sheet) {
    const size_t before = PlatformMenuRecords().size();
    if (!PlatformClick(SavedSettingsButton(sheet))) throw std::runtime_error("the saved-settings button did not click");
    PlatformWaitForIdle(sheet, kWait);
    const std::vector<PlatformMenuRecord> records = PlatformMenuRecords();
    if (records.size() <= before) throw std::runtime_error("the saved-settings menu did not open");
    return records.back().commandIds;
}

size_t CountItems(const std::vector<UINT>& items) {
    return static_cast<size_t>(std::count_if(items.begin(), items.end(), [](UINT id) { return id != 0; }));
}

// Opens the saved-settings menu and picks the item of that command id.
void PickFromMenu(HWND sheet, UINT item) {
    PlatformQueueMenuPick(item);
    if (!PlatformClick(SavedSettingsButton(sheet))) throw std::runtime_error("the saved-settings button did not click");
    PlatformWaitForIdle(sheet, kWait);
}

// Save As: the name typed into the dialog, then OK (yes to replacing a set of that name).
void SaveAs(HWND sheet, const char16_t* name) {
    const std::vector<UINT> items = MenuItems(sheet);
    const auto separator = std::find(items.rbegin(), items.rend(), 0u);
    if (separator == items.rbegin() || separator == items.rend())
        throw std::runtime_error("the saved-settings menu has no commands");
    PickFromMenu(sheet, *std::prev(separator));
    HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Save Settings As", -1, kWait);
    if (dialog == nullptr) throw std::runtime_error("the Save As dialog did not open");
    PlatformWaitForIdle(dialog, kWait);
    HWND edit = FindChild(dialog, u"Edit", nullptr);
    HWND ok = FindChild(dialog, u"Button", u"OK");
    if (edit == nullptr || ok == nullptr) throw std::runtime_error("the Save As dialog has no name field or OK");
    // The caret goes into the field before the keys.
    PlatformClick(edit);
    PlatformWaitForIdle(dialog, kWait);
    if (!PlatformType(edit, name)) throw std::runtime_error("the name could not be typed");
    PlatformWaitForIdle(dialog, kWait);
    PlatformQueueMessageBoxAnswer(IDYES);
    if (!PlatformClickButton(ok)) throw std::runtime_error("OK of the Save As dialog could not be pressed");
    for (int i = 0; i < 300 && IsWindow(dialog); ++i) Sleep(10);
    if (IsWindow(dialog)) throw std::runtime_error("the Save As dialog stayed open after OK");
    PlatformWaitForIdle(sheet, kWait);
}

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

// The sides choice on the first page.
void ChooseSides(HWND sheet) {
    HWND page = CurrentPage(sheet);
    struct Search {
        HWND combo = nullptr;
        int index = -1;
    } search;
    EnumChildWindows(
        page,
        [](HWND window, LPARAM data) -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            WCHAR name[32] = {};
            GetClassNameW(window, name, 32);
            if (std::u16string(name) != u"ComboBox") return TRUE;
            const LRESULT at = SendMessageW(window, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(kSidesChoice));
            if (at == CB_ERR) return TRUE;
            search.combo = window;
            search.index = static_cast<int>(at);
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.combo == nullptr || !PlatformChooseItem(search.combo, search.index))
        throw std::runtime_error("the first page has no sides choice \"" + Narrow(kSidesChoice) + "\"");
    PlatformWaitForIdle(sheet, kWait);
}

std::string Option(FeatureServices& services, std::initializer_list<const char16_t*> path) {
    OptionFeatureRef ref = services.GetOptionFeature(Path(path));
    return ref.IsSpecified() ? Text(ref.GetValue().GetValueName()) : std::string("(not set)");
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text.empty() ? std::string("none") : text;
}

constexpr int kCancelled = 3;

int Run(const std::string& folder, const CZString& queue, bool cancel) {
    const std::string queueName = Text(queue);
    std::unique_ptr<Printer> printer;
    try {
        printer = std::make_unique<Printer>(queue, false);
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot open queue \"" + queueName + "\": " + CauseOf(e));
    }
    HANDLE handle = printer->GetPrinterHandle(false);
    const CZString dataFiles = PrintDriver::GetZelorDriverDataFilePathFromHandle(handle);
    ProductData product(handle, CZString(), ProductData::ModelTypeQueueModel, CZString());
    const std::string cabinet = Text(PrintDriver().GetDriverFiles(handle, PrintDriver::FT_PRODUCT_CAB, CZString()));
    CZString port;
    printer->GetPrinterPort(port);
    // The data model's source of the product data, which names a damaged
    // cabinet.
    std::unique_ptr<DeviceInterface> device;
    try {
        device = std::make_unique<DeviceInterface>(queue, port, handle, DeviceInterface::BIDI_NONE, 0, &product,
                                                   nullptr, CZString(u"public"), CZString());
    } catch (const std::exception& e) {
        throw std::runtime_error(CauseOf(e));
    }
    if (!product.IsValidated())
        throw std::runtime_error(NoProductData(queueName, Text(printer->GetPrinterModelIdFromIniFile()),
                                               PrintDriver().GetDriverFiles(handle, PrintDriver::FT_PRODUCT_CAB, CZString())));
    std::printf("queue \"%s\": model \"%s\" from %s\n", queueName.c_str(), Text(product.GetModelName()).c_str(),
                cabinet.c_str());

    SavedSettingsStore store(folder);
    std::printf("saved settings in %s: %s\n", Printable(folder).c_str(), Joined(store.Names()).c_str());
    ModelFacts facts(product);
    ProductStringLoader strings(facts);
    PaperAndTrays paper(strings);
    DialogSource source(queue, product.GetControllerFamily(), store);
    DataModelManager manager(DataModelIds::DM_MODE_DOCUMENT, dataFiles, strings, &paper, false, false);
    // With the strip below the pages, which holds the saved-settings menu.
    constexpr unsigned long kBottomStrip = 1ul << 1;
    UIManager ui(product, nullptr, UI_MODE_DOCUMENT, kBottomStrip, 1);
    std::vector<DataSource*> sources = {&source, device.get()};
    ui.addDataSources(sources);
    manager.PopulateFromSourceData(sources, true);
    FeatureServices& services = manager.GetFeatureServices();

    std::vector<std::string> sizes, trays;
    for (const ValueId& size : paper.Sizes()) {
        if (!paper.GetPageSizeDictionary()->Exists(size)) continue;
        const PageSize page = paper.GetPageSize(size);
        char millimetres[64];
        std::snprintf(millimetres, sizeof millimetres, " %.0f x %.0f mm",
                      page.GetWidth().GetDoubleValue(Dimension::MILLIMETERS),
                      page.GetLength().GetDoubleValue(Dimension::MILLIMETERS));
        sizes.push_back(Text(size.GetValueName()) + millimetres);
    }
    // What the rules make of each tray now, from the data model's state
    // information (the trays the printer lacks are disabled).
    const std::vector<ValueId> offered = paper.Trays();
    std::vector<InterpretedState> states;
    if (const IStateInfoManager* rules = manager.GetStateInfoManagerPtr())
        rules->GetOptionInterpretedStates(Path({u"media-col", u"input-tray"}), offered, states, true, nullptr, nullptr);
    std::vector<std::string> disabled;
    for (size_t i = 0; i < offered.size(); ++i) {
        trays.push_back(Text(offered[i].GetValueName()) + " -> bin " + std::to_string(paper.GetMsTrayId(offered[i])));
        if (i < states.size() && states[i].IsDisabled()) disabled.push_back(Text(offered[i].GetValueName()));
    }
    if (states.size() != offered.size()) throw std::runtime_error("the data model has no state of every tray");
    std::printf("page sizes: %s\ntrays: %s; disabled by the rules: %s\n", Joined(sizes).c_str(), Joined(trays).c_str(),
                Joined(disabled).c_str());
    const std::string sidesBefore = Option(services, {u"sides"});

    SavedSettingsHost host(manager, store);
    std::u16string shown;
    size_t listed = 0;
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kWait);
            if (sheet == nullptr) throw std::runtime_error("the property sheet did not open");
            PlatformWaitForIdle(sheet, kWait);
            ChooseSides(sheet);
            const size_t before = CountItems(MenuItems(sheet));
            SaveAs(sheet, kSetName);
            listed = CountItems(MenuItems(sheet));
            listed = listed > before ? listed - before : 0;
            SaveAs(sheet, kSetName);
            shown = WindowText(SavedSettingsButton(sheet));
            if (!PlatformClickButton(GetDlgItem(sheet, cancel ? IDCANCEL : IDOK)))
                throw std::runtime_error("the sheet's button could not be pressed");
        },
        30000);
    services.RecordTransactions();
    std::unique_ptr<TransactionRef> sheetChanges = services.GetOpenGroupTransactionRef();
    bool accepted = false;
    std::string failure;
    try {
        accepted = ui.runAsPropertySheet(services, strings, nullptr);
    } catch (...) {
        failure = user.Finish();
        throw;
    }
    sheetChanges->Close(accepted);
    failure = user.Finish();
    if (!failure.empty()) throw std::runtime_error("on the property sheet: " + failure);
    if (!host.Failure().empty()) throw std::runtime_error("saved settings: " + host.Failure());
    for (const std::string& done : host.Done()) std::printf("saved settings: %s\n", done.c_str());
    std::printf("the host's observer (priority 1) read %u change(s) of the sides in %u bundle(s)\n",
                host.SidesChanges(), host.Bundles());
    std::printf("the saved-settings menu: %zu item(s) more after the first store; its button shows \"%s\"\n", listed,
                Narrow(shown).c_str());
    const std::string sides = Option(services, {u"sides"});
    if (accepted == cancel) throw std::runtime_error("the sheet's answer is not the button pressed");
    if (cancel) {
        if (sides != sidesBefore) throw std::runtime_error("Cancel kept the sides change (" + sides + ")");
        std::printf("Cancel: the sheet's changes are discarded (sides %s)\n", sides.c_str());
    } else {
        if (sides != "two-sided-long-edge") throw std::runtime_error("OK lost the sides change (" + sides + ")");
        std::printf("OK: the sheet's changes are kept (sides %s)\n", sides.c_str());
    }
    std::printf("saved settings in %s: %s\n", Printable(folder).c_str(), Joined(store.Names()).c_str());
    return cancel ? kCancelled : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const ExampleArguments arguments = ReadExampleArguments(argc, argv, true);
    if (arguments.help) {
        std::printf("usage: %s [--cancel] <saved settings folder> [queue]\n"
                    "A print dialog's plug-in: builds the data model of the queue (default \"Example\") as its host\n"
                    "and opens the document property sheet; a scripted user chooses 2-sided printing, saves the\n"
                    "settings as \"Duplex\" twice through the saved-settings menu (replacing the first) and presses\n"
                    "OK (Cancel with --cancel: the change is discarded, exit status 3). The saved settings are kept\n"
                    "in the folder, one settings file each. The machine is the folder KQ_MACHINE_ROOT names, seeded\n"
                    "once from the file KQ_MACHINE_SEED names; KQ_IDENTITY is the user.\n",
                    argv[0]);
        return 0;
    }
    if (!arguments.fault.empty() || arguments.positional.empty() || arguments.positional.size() > 2) {
        if (!arguments.fault.empty()) std::fprintf(stderr, "error: %s\n", arguments.fault.c_str());
        std::fprintf(stderr, "usage: %s [--cancel] <saved settings folder> [queue]\n", argv[0]);
        return 2;
    }
    try {
        return Run(arguments.positional[0],
                   arguments.positional.size() == 2 ? FromUtf8(arguments.positional[1]) : CZString("Example"),
                   arguments.cancel);
    } catch (const std::exception& e) {
        PrintFailure(CauseOf(e));
        return 1;
    }
}
