#include "datamodel/namedpaper/NamedPaperServices.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/events/SettingsNotificationManager.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/namedpaper/NamedPaperItemList.h"
#include "datamodel/namedpaper/SelectedNamedPaperItems.h"
#include "environment/User.h"
#include "platform/windows/WinCursor.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/ui/MouseCursor.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

using namespace DataModelIds;
using namespace MediaPaths;

namespace {

const SettingsInstanceId kCurrent(SETTINGS_CURRENT);

bool IsFileNameCharacter(WCHAR ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'-' ||
           ch == u'_';
}

// The printer's address as part of a file name: '.' and ':' become '_';
// anything else that is not a letter, a digit, '-' or '_' (a separator, a
// drive, "..") gives no name at all.
CZString AddressForFileName(CZString address) {
    address.Replace(u'.', u'_');
    address.Replace(u':', u'_');
    for (int i = 0; i < address.GetLength(); ++i)
        if (!IsFileNameCharacter(address[i])) return CZString();
    return address;
}

FeatureIdWithContext EditObservation() { return Any({u"zdrv-media-or-media-key-name"}); }

}  // namespace

NamedPaperServices::NamedPaperServices(const FeatureRefComponents& components,
                                       std::unique_ptr<ZcapTranslator> printerStocks,
                                       std::unique_ptr<ZcapTranslator> userStocks)
    : m_components(components), m_printerStocks(std::move(printerStocks)), m_userStocks(std::move(userStocks)) {
    FeatureServices& services = Services();
    m_bUserListActive = OptionOf(services, P({u"zdrv-active-named-paper-list"})) ==
                        V(u"zdrv-active-named-paper-list", u"named-paper-user");
    const SettingsInstanceId capabilities(SETTINGS_CAPABILITIES);
    services.RegisterObserver(*this, capabilities, P({u"zdrv-job"}),
                              FeatureChangeId(FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
    services.RegisterObserver(*this, kCurrent, P({u"media"}), FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED),
                              OBSERVER_PRIORITY_FEATURE_SYNC);
    services.RegisterObserver(*this, kCurrent, P({u"zdrv-active-named-paper-list"}),
                              FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
    for (EventEnum event : {EVENT_DRIVER_UI_MAIN_OK, EVENT_DRIVER_UI_MAIN_CANCEL, EVENT_DRIVER_UI_MAIN_APPLY})
        services.RegisterObserver(*this, EventId(event), PRIORITY_SHEET);
    services.RegisterObserver(*this, EventId(EVENT_DRIVER_UI_NAMED_PAPER_REFRESH), PRIORITY_REFRESH);
    UpdateNamedPaperCapabilities();
}

NamedPaperServices::~NamedPaperServices() {
    m_pActiveList = nullptr;
    m_userList.reset();
    m_printerList.reset();
    m_userStocks.reset();
    m_printerStocks.reset();
}

Settings& NamedPaperServices::GetSettings() const { return m_components.GetSettings(); }

FeatureServices& NamedPaperServices::Services() const { return m_components.GetDataModelFeatureServices(); }

void NamedPaperServices::NotifyNamedPaperChanges() { m_components.GetDataModelFeatureServices().NotifyObservers(); }

// ---- Lists

const NamedPaperItemList& NamedPaperServices::GetNamedPaperItemList() const {
    auto& self = const_cast<NamedPaperServices&>(*this);
    self.ValidateNamedPapersImported();
    return self.GetOrCreateNamedPaperItemList();
}

NamedPaperItemList& NamedPaperServices::GetOrCreateNamedPaperItemList() {
    if (!m_pActiveList) {
        std::unique_ptr<NamedPaperItemList>& slot = m_bUserListActive ? m_userList : m_printerList;
        slot.reset(new NamedPaperItemList(Services(), GetSettings(), m_bUserListActive));
        m_pActiveList = slot.get();
        m_bReReadNeeded = true;
    }
    if (m_bReReadNeeded) {
        m_pActiveList->ReinitializeFromSettings();
        UpdateFlagForNamedPapersCurrentlyUsedInJob();
        if (m_pActiveList == m_userList.get()) ValidateUserPapersAgainstCurrentDevice();
        m_bReReadNeeded = false;
    }
    return *m_pActiveList;
}

ListOfFeaturesRef NamedPaperServices::GetNamedPaperFeatureRef(const NamedPaperItem& item) const {
    return ListOfFeaturesRef(m_components, item.GetFeatureIdWithContext());
}

void NamedPaperServices::ReinitializeFromSettings() {
    ValidateNamedPapersImported();
    UnregisterForChangeNotifications();
    if (m_pActiveList) {
        m_pActiveList->ReinitializeFromSettings();
        UpdateFlagForNamedPapersCurrentlyUsedInJob();
        if (m_pActiveList == m_userList.get()) ValidateUserPapersAgainstCurrentDevice();
    }
    RegisterForChangeNotifications();
    NotifyNamedPaperChanges();
}

// ---- Stock files

void NamedPaperServices::InitializeNamedPaperZcapPaths() {
    CZString folder;
    try {
        folder = User(CZString(u"PrinterDriver")).GetUserApplicationDirectory();
    } catch (const ExceptionUserFailure&) {
        m_printerPath.Empty();
        m_userPath.Empty();
        return;
    }
    folder += u"\\Zelor";
    if (!OperatingSystem::FileExists(folder)) OperatingSystem::CreateDirectoryW(folder);
    CZString address;
    GetSettings().GetStringValue(P({u"zdrv-device-bidi-ip-address"}), address);
    address = AddressForFileName(address);
    m_printerPath.Empty();
    if (!address.IsEmpty()) m_printerPath.Format(u"%s\\ZlrPrinterStocks_%s.zcp", folder.c_str(), address.c_str());
    m_userPath.Format(u"%s\\%s.zcp", folder.c_str(), u"ZlrUserStocks");
}

// Notifications of the current settings are held back while the file is
// read and the media handler streamlines the stocks.
void NamedPaperServices::ImportStockFile(ZcapTranslator& translator, const CZString& path, bool printerStocks) {
    std::unique_ptr<DisableSettingsNotifications> hold =
        m_components.GetDataModelFeatureServices().GetDisableSettingsNotificationsAutoPtr(kCurrent);
    {
        ZLR_EXECUTION_CONTEXT(printerStocks ? ECIE_IMPORT_PRINTER_STOCKS_FROM_FILE : ECIE_IMPORT_USER_STOCKS_FROM_FILE,
                              CZString(u"NamedPaperServices::ImportStockFile"));
        translator.ImportFile(path, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                              AttributeTranslator::E_ACTION_REPLACE);
        Services().ProcessEvent(
            EventNotification(EventId(printerStocks ? EVENT_PRINTER_PAPER_IMPORT : EVENT_USER_PAPER_IMPORT)));
    }
    NotifyNamedPaperChanges();
}

void NamedPaperServices::ValidateNamedPapersImported() {
    if (!m_bNamedPapersSupported || m_bFilesImported) return;
    std::unique_ptr<TransactionRef> transaction = Services().GetOpenTransactionRef();
    InitializeNamedPaperZcapPaths();
    if (!m_userPath.IsEmpty() && OperatingSystem::FileExists(m_userPath))
        ImportStockFile(*m_userStocks, m_userPath, false);
    if (!m_printerPath.IsEmpty()) {
        if (OperatingSystem::FileExists(m_printerPath))
            ImportStockFile(*m_printerStocks, m_printerPath, true);
        else
            m_bDeviceQueryNeeded = true;
    }
    m_bFilesImported = true;
    transaction->Close(true);
    m_bReReadNeeded = true;
}

void NamedPaperServices::RefreshPrinterPapers() {
    MouseCursor wait(IDC_WAIT, nullptr);
    if (!m_printerPath.IsEmpty()) {
        std::unique_ptr<TransactionRef> transaction = Services().GetOpenTransactionRef();
        // The device side replaces the file with the printer's stocks, or
        // leaves none, before the announcement returns.
        Services().ProcessEvent(EventNotification(EventId(EVENT_LOAD_NAMED_PAPER_FROM_DEVICE), &m_printerPath));
        if (OperatingSystem::FileExists(m_printerPath)) ImportStockFile(*m_printerStocks, m_printerPath, true);
        NotifyNamedPaperChanges();
        transaction->Close(true);
        m_bReReadNeeded = true;
    }
    m_bDeviceQueryNeeded = false;
}

void NamedPaperServices::ExportUserPaperChanges() {
    if (!m_bUserPapersChanged || m_userPath.IsEmpty()) return;
    ZLR_EXECUTION_CONTEXT(ECIE_EXPORT_USER_STOCKS_TO_FILE, CZString(u"NamedPaperServices::ExportUserPaperChanges"));
    m_userStocks->ExportFile(m_userPath, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    m_bUserPapersChanged = false;
}

// ---- Notifications

void NamedPaperServices::ProcessNotification(const INotification& notification, unsigned) {
    if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
        switch (event->GetEventId().GetEventEnum()) {
            case EVENT_DRIVER_UI_MAIN_OK:
            case EVENT_DRIVER_UI_MAIN_CANCEL:
            case EVENT_DRIVER_UI_MAIN_APPLY: ExportUserPaperChanges(); return;
            case EVENT_DRIVER_UI_NAMED_PAPER_REFRESH: RefreshPrinterPapers(); return;
            default: return;
        }
    }
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    const FeatureIdWithContext active = P({u"zdrv-active-named-paper-list"});
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const SettingsEnum instance = change->GetSettingsInstanceId().GetSettingsEnum();
        if (instance == SETTINGS_CAPABILITIES) {
            UpdateNamedPaperCapabilities();
        } else if (instance == SETTINGS_CURRENT && change->GetSettingIdWithContext().IsEqual(active)) {
            ValueId value;
            m_bUserListActive = GetSettings().GetOptionValue(active, value) == 1 &&
                                value == V(u"zdrv-active-named-paper-list", u"named-paper-user");
            m_pActiveList = nullptr;
            GetOrCreateNamedPaperItemList();
        }
    }
}

void NamedPaperServices::RegisterForChangeNotifications() {
    if (m_bEditObserved) return;
    Services().RegisterObserver(*this, kCurrent, EditObservation(), FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED),
                                PRIORITY_EDIT);
    m_bEditObserved = true;
}

void NamedPaperServices::UnregisterForChangeNotifications() {
    if (!m_bEditObserved) return;
    Services().UnregisterObserver(*this, kCurrent, EditObservation(), FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED),
                                  PRIORITY_EDIT);
    m_bEditObserved = false;
}

// ---- Edits

std::unique_ptr<NamedPaperItem> NamedPaperServices::CreateTemporaryNamedPaperItem(SelectedNamedPaperItems& selection) {
    UnregisterForChangeNotifications();
    SharedPtr<NamedPaperItem> created;
    if (selection.AreAnySelected()) {
        created = NamedPaperItem::CreateCopyButWithDifferentName(*selection.GetFirstSelectedItem(), Unspecified());
        created->SetNameInSettings(Unspecified());
    } else {
        created = NamedPaperItem::CreateNewItem(GetSettings(), Unspecified());
    }
    GetSettings().SetBooleanValue(Under(created->GetFeatureIdWithContext(), {u"zdrv-use-media-by-name"}), false);
    RegisterForChangeNotifications();
    m_bReReadNeeded = true;
    NotifyNamedPaperChanges();
    return std::unique_ptr<NamedPaperItem>(created.ReleaseOwnership());
}

void NamedPaperServices::AddNamedPaper(std::unique_ptr<NamedPaperItem> item) {
    if (!m_userList || !item) return;
    UnregisterForChangeNotifications();
    m_userList->AddNamedPaper(*item);
    RegisterForChangeNotifications();
    m_bUserPapersChanged = true;
    m_bReReadNeeded = true;
    NotifyNamedPaperChanges();
}

void NamedPaperServices::EditAndCreateNamedPaper(SelectedNamedPaperItems& selection, const ValueId& name,
                                                 std::unique_ptr<NamedPaperItem> item) {
    if (!m_userList) return;
    UnregisterForChangeNotifications();
    m_userList->EditAndCreateNamedPaper(selection, name, std::move(item));
    RegisterForChangeNotifications();
    m_bUserPapersChanged = true;
    m_bReReadNeeded = true;
    NotifyNamedPaperChanges();
}

void NamedPaperServices::DeleteItems(SelectedNamedPaperItems& selection) {
    if (!m_userList) return;
    UnregisterForChangeNotifications();
    bool deleted = false;
    for (NamedPaperItem* item : std::vector<NamedPaperItem*>(selection.GetItems())) {
        if (!m_userList->ContainsItem(item)) continue;
        m_userList->DeleteItem(item);
        deleted = true;
    }
    RegisterForChangeNotifications();
    if (!deleted) return;
    m_bReReadNeeded = true;
    m_bUserPapersChanged = true;
    NotifyNamedPaperChanges();
}

void NamedPaperServices::DeleteItem(NamedPaperItem& item) {
    SelectedNamedPaperItems selection;
    selection.AddSelectedItem(&item);
    DeleteItems(selection);
}

void NamedPaperServices::DeleteAllItems() {
    NamedPaperItemList& list = GetOrCreateNamedPaperItemList();
    UnregisterForChangeNotifications();
    list.DeleteAllItems();
    RegisterForChangeNotifications();
    m_bReReadNeeded = true;
    m_bUserPapersChanged = true;
    NotifyNamedPaperChanges();
}

void NamedPaperServices::CopyPrinterPapersToUserList(SelectedNamedPaperItems& selection) {
    {
        std::unique_ptr<TransactionRef> transaction = Services().GetOpenTransactionRef();
        MassSetScope massSet(Services());
        Settings& settings = GetSettings();
        unsigned n = settings.GetNumberOfListOfValuesItems(NamedPaperItem::GetListContext(true));
        for (NamedPaperItem* item : selection.GetItems())
            settings.CopyValueToSettingId(item->GetFeatureIdWithContext(), NamedPaperItem::GetItemContext(true, n++));
        m_bUserPapersChanged = true;
        massSet.End();
        transaction->Close(true);
    }
    RebuildUserList();
}

// The user's list made anew through the active-list path (imports, marks and
// validation included), kept as a plain copy; the printer list is active
// again afterwards.
void NamedPaperServices::RebuildUserList() {
    m_pActiveList = nullptr;
    m_bUserListActive = true;
    const NamedPaperItemList& built = GetNamedPaperItemList();
    std::unique_ptr<NamedPaperItemList> copy(new NamedPaperItemList(built));
    m_userList = std::move(copy);
    m_bUserListActive = false;
    m_pActiveList = m_printerList.get();
}

NamedPaperItem* NamedPaperServices::FindUserDefinedPaper(const ValueId& name) {
    ValidateNamedPapersImported();
    if (!m_userList) RebuildUserList();
    m_userList->ResetIndex();
    while (NamedPaperItem* item = m_userList->GetNextItemPtr()) {
        if (item->GetName() == name) {
            m_userList->ResetIndex();
            return item;
        }
    }
    m_userList->ResetIndex();
    return nullptr;
}
