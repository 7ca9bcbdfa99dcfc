#include "uicomponent/lanfax/UILANFaxRecipientsMolecule.h"

#include <algorithm>
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/framework/UIPopupDialog.h"
#include "uicomponent/framework/UITabManager.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/controls/WinListView.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPaint.h"

using namespace UILANFaxRecipientList;

namespace {

constexpr int kBadRecipientsDialog = 108;
constexpr int kNewRecipientDialog = 91;
constexpr int kPhonebookDialog = 92;

const DataModelIds::EventEnum kPageEvents[] = {
    DataModelIds::EVENT_DRIVER_UI_LANFAX_ADD_RECIPIENT,         DataModelIds::EVENT_DRIVER_UI_LANFAX_ADD_FROM_PHONEBOOK,
    DataModelIds::EVENT_DRIVER_UI_LANFAX_DETAILS_RECIPIENT,     DataModelIds::EVENT_DRIVER_UI_LANFAX_SAVE_RECIPIENT_AS_GROUP,
    DataModelIds::EVENT_DRIVER_UI_LANFAX_SAVE_RECIPIENT_ENTRY,  DataModelIds::EVENT_DRIVER_UI_LANFAX_REMOVE_RECIPIENT,
};
const DataModelIds::EventEnum kPhonebookDialogEvents[] = {
    DataModelIds::EVENT_DRIVER_UI_LANFAX_RECIPIENT_PROPERTIES2,
    DataModelIds::EVENT_DRIVER_UI_LANFAX_REMOVE_RECIPIENT2,
};

// 332 > 377 > any member.
FeatureIdWithContext AnyRecipientMember() {
    FeatureIdWithContext path = RecipientsPath();
    path.PushFeature(F(kWildcard));
    return path;
}

}  // namespace

UILANFaxRecipientsMolecule::UILANFaxRecipientsMolecule(const _UIMoleculeInitStruct& init, int moleculeType)
    : UIMolecule(init), m_moleculeType(moleculeType) {
    readDefinition();
    if (m_moleculeType == 54) {
        if (auto* popup = dynamic_cast<UIPopupDialog*>(init.container)) {
            if (const auto* given = static_cast<const FaxRecipientList*>(popup->getCustomData()))
                m_recipients.assign(given->begin(), given->end());
        }
    }
}

UILANFaxRecipientsMolecule::~UILANFaxRecipientsMolecule() {
    // A popup deletes its molecules without unregistering them.
    if (m_registered) unregisterForNotifications();
}

UIMolecule* UILANFaxRecipientsMolecule::Create(const _UIMoleculeInitStruct& init, int argument) {
    return new UILANFaxRecipientsMolecule(init, argument);
}

void UILANFaxRecipientsMolecule::readDefinition() {
    m_listHeight = m_moleculeType == 55 ? 57 : 168;
    setSize(0, m_listHeight);
    for (FeatureIdWithContext& column : m_columnFeatures) column = TopLevel(kWildcard);
    m_recipients.reserve(200);
}

CZString UILANFaxRecipientsMolecule::widthValueName() const {
    CZString name;
    switch (m_moleculeType) {
        case 53:
            name.Format(u"Feature%d", 335);
            break;
        case 54:
            name.Format(u"Feature%d", 380);
            break;
        case 55:
            name.Format(u"FeatureInLanFax%d", 379);
            break;
        default:
            break;
    }
    return name;
}

void UILANFaxRecipientsMolecule::initialize(HWND dialog, HFONT font, HFONT, UIToolTips* toolTips) {
    m_parentWindow = dialog;
    m_printerName = PrinterName(*m_featureServices);
    m_printerPort = PrinterPort(m_printerName);
    try {
        m_phonebook.Initialize(dialog, m_printerName, false);
        m_directory.Initialize(dialog, m_printerName, m_printerPort);
    } catch (const std::exception& e) {
        ShowFailure(&e, __FILE__, __LINE__, u"UILANFaxRecipientsMolecule::initialize", dialog);
    } catch (...) {
        ShowFailure(nullptr, __FILE__, __LINE__, u"UILANFaxRecipientsMolecule::initialize", dialog);
    }
    const int id = m_idAllocator->allocateId(FeatureIds::kRecipientsCol, 53, -1, -1);
    for (const UIControlData* control : m_definition->getControls()) {
        const auto* list = dynamic_cast<const UIListViewControlData*>(control);
        if (control->getType() != 18 || list == nullptr || m_listView) continue;
        m_listViewDefinition = list;
        const CZString key = ZelorUtilities::ConvertPrinterNameToRegistryKey(m_printerName, nullptr);
        const std::vector<CZString> stored = LoadListViewColumnWidths(widthValueName(), key);
        m_listView = std::make_unique<UIListViewControl>(dialog, id, *m_services, font, POINT{m_x, m_y + kListOffset},
                                                         SIZE{m_width, m_listHeight}, true, toolTips, 0,
                                                         m_moleculeType == 53);
        m_listView->setExtendedListViewStyle(false);
        m_mailboxInUse =
            InsertColumns(*m_listView, *list, *m_featureServices, m_features, &stored, m_columnFeatures);
        m_listView->setEnableTooltips(true);
    }
}

void UILANFaxRecipientsMolecule::savePageState() {
    if (!m_listView || (m_moleculeType != 53 && m_moleculeType != 54 && m_moleculeType != 55)) return;
    const CZString key =
        ZelorUtilities::ConvertPrinterNameToRegistryKey(PrinterName(*m_featureServices), nullptr);
    SaveListViewColumnWidths(widthValueName(), m_listView.get(), key);
}

void UILANFaxRecipientsMolecule::subscribeToEvents(bool subscribe) {
    const auto each = [&](const DataModelIds::EventEnum* first, const DataModelIds::EventEnum* last) {
        for (; first != last; ++first) {
            if (subscribe)
                m_featureServices->RegisterObserver(*this, EventId(*first), kEventOrderKey);
            else
                m_featureServices->UnregisterObserver(*this, EventId(*first), kEventOrderKey);
        }
    };
    if (m_moleculeType == 53) each(std::begin(kPageEvents), std::end(kPageEvents));
    if (m_moleculeType == 55) each(std::begin(kPhonebookDialogEvents), std::end(kPhonebookDialogEvents));
}

void UILANFaxRecipientsMolecule::subscribeToFeatures(bool subscribe) {
    if (m_moleculeType != 53 && m_moleculeType != 55) return;
    std::vector<FeatureIdWithContext> watched{AnyRecipientMember(), TopLevel(kCheckDuplicates),
                                              TopLevel(kConfirmRemoval)};
    if (m_moleculeType == 53) watched.push_back(TopLevel(kPersonalPhonebookPath));
    const SettingsInstanceId current(DataModelIds::SETTINGS_CURRENT);
    for (const FeatureIdWithContext& feature : watched) {
        if (subscribe)
            m_featureServices->RegisterObserver(*this, current, feature, kFeatureOrderKey);
        else
            m_featureServices->UnregisterObserver(*this, current, feature, kFeatureOrderKey);
    }
}

void UILANFaxRecipientsMolecule::registerForNotifications() {
    LoadRecipients();
    RefreshList();
    UpdateCounts();
    readPersonalPhonebookPath();
    subscribeToEvents(true);
    if (m_moleculeType == 53) setUpPersonalPhonebook();
    subscribeToFeatures(true);
    m_registered = true;
    m_checkDuplicates = ReadBoolean(*m_featureServices, TopLevel(kCheckDuplicates));
    m_confirmRemoval = ReadBoolean(*m_featureServices, TopLevel(kConfirmRemoval));
    RaiseEvent(DataModelIds::EVENT_OBTAIN_LANFAX_REGISTRY_VALUES);
    m_directory.CheckLDAPSettings();
}

void UILANFaxRecipientsMolecule::unregisterForNotifications() {
    if (!m_registered) return;
    m_registered = false;
    subscribeToEvents(false);
    subscribeToFeatures(false);
}

void UILANFaxRecipientsMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>&,
                                                   std::set<DialogId>&) {
    for (int feature : std::initializer_list<int>{
             kEntryIndex, kAddToPersonal, kItemCount, kSelectionCount, kEntryKind, FeatureIds::kRecipientName,
             kFaxNumber, FeatureIds::kRecipientOrganization, kVoiceNumber, FeatureIds::kRecipientEmailAddress}) {
        settings.InsertSetting(TopLevel(feature));
    }
    if (m_mailboxInUse) settings.InsertSetting(TopLevel(FeatureIds::kRecipientMailboxNumber));
}

void UILANFaxRecipientsMolecule::RaiseEvent(DataModelIds::EventEnum event) {
    m_featureServices->ProcessEvent(EventNotification(EventId(event), m_parentWindow));
}

// ---- The cache and the list ------------------------------------------------------------------

void UILANFaxRecipientsMolecule::LoadRecipients() {
    if (m_moleculeType == 54) return;
    m_recipients.clear();
    ListOfValuesRef list = m_featureServices->GetListOfValues(RecipientsPath());
    if (!list.IsSpecified()) return;
    const unsigned count = list.GetNumItems();
    for (unsigned i = 0; i < count; ++i) {
        const ListOfFeaturesRef item = list.GetListOfFeatures(i);
        SharedPtr<FAX_RECIPIENT> record = ReadRecipient(item, m_mailboxInUse);
        int index = 0;
        item.GetIntegerFeature(F(kEntryIndex)).GetValue(index);
        record->id = index;
        m_recipients.push_back(record);
    }
}

void UILANFaxRecipientsMolecule::RefreshList() {
    if (!m_listView) return;
    HWND list = m_listView->getHwnd();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    m_listView->deleteAllData();
    int row = 0;
    for (const SharedPtr<FAX_RECIPIENT>& record : m_recipients) {
        if (record.Get() == nullptr) continue;
        const int made = m_listView->insertRowLparam(row, -1);
        if (made >= 0) FillRow(*m_listView, made, *record, m_columnFeatures);
        ++row;
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void UILANFaxRecipientsMolecule::reload() {
    LoadRecipients();
    RefreshList();
    // The counts follow the rows, not only the selection.
    UpdateCounts();
}

void UILANFaxRecipientsMolecule::UpdateCounts() {
    if (!m_listView) return;
    int items = kItemCount, selected = kSelectionCount;
    if (m_moleculeType == 55) {
        items = kItemCount2;
        selected = kSelectionCount2;
    } else if (m_moleculeType != 53) {
        return;
    }
    ListOfFeaturesRef features = getFeatures();
    const auto write = [&](int feature, int value) {
        IntegerFeatureRef count = features.GetIntegerFeature(F(feature));
        int current = 0;
        if (!count.GetValue(current) || current != value) count.SetValue(value);
    };
    write(items, m_listView->getItemCount());
    write(selected, m_listView->getSelectedItemCount());
}

int UILANFaxRecipientsMolecule::selectedRow() const {
    if (!m_listView || m_listView->getSelectedItemCount() != 1) return -1;
    return m_listView->getSelection(0);
}

std::vector<unsigned> UILANFaxRecipientsMolecule::selectedItems() const {
    std::vector<unsigned> items;
    if (!m_listView) return items;
    for (int row = m_listView->getSelection(0); row >= 0; row = m_listView->getSelection(row + 1))
        items.push_back(static_cast<unsigned>(m_listView->getItemParamSelection(row)));
    return items;
}

// ---- Editing ---------------------------------------------------------------------------------

void UILANFaxRecipientsMolecule::ResetEditBuffer() {
    ListOfFeaturesRef buffer = m_featureServices->GetListOfFeatures(TopLevel(kEditBuffer));
    buffer.GetIntegerFeature(F(kEntryIndex)).SetValue(-1);
    buffer.GetOptionFeature(F(kEntryKind))
        .SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(kPersonalIndividual)), true, false);
    for (int member :
         std::initializer_list<int>{FeatureIds::kRecipientName, kFaxNumber, FeatureIds::kRecipientOrganization,
                                    kVoiceNumber, FeatureIds::kRecipientEmailAddress})
        buffer.GetStringFeature(F(member)).SetValue(CZString());
    if (m_mailboxInUse) buffer.GetIntegerFeature(F(FeatureIds::kRecipientMailboxNumber)).SetValue(kNoMailbox);
    m_featureServices->GetBooleanFeature(TopLevel(kAddToPersonal)).SetValue(false);
}

bool UILANFaxRecipientsMolecule::CanAddRecipients(int count) {
    int maximum = 0;
    m_featureServices->GetIntegerFeature(TopLevel(kMaximum)).GetValue(maximum);
    const int items = static_cast<int>(m_featureServices->GetListOfValues(RecipientsPath()).GetNumItems());
    if (maximum >= items + count) return true;
    CZString text;
    text.Format(LoadText(10427).c_str(), maximum);
    MessageBeep(MB_ICONWARNING);
    MessageBoxW(m_parentWindow, text.c_str(), LoadText(10426).c_str(), MB_ICONWARNING);
    return false;
}

bool UILANFaxRecipientsMolecule::IsDuplicateRecipient(const CZString& name, const CZString& faxNumber) const {
    if (!m_checkDuplicates) return false;
    for (const SharedPtr<FAX_RECIPIENT>& record : m_recipients) {
        if (record.Get() == nullptr) continue;
        if (name.CompareNoCase(record->name) == 0 && faxNumber.CompareNoCase(record->faxNumber) == 0)
            return true;
    }
    return false;
}

void UILANFaxRecipientsMolecule::warnDuplicate(const CZString& name, const CZString& faxNumber) {
    CZString text;
    text.Format(LoadText(10375).c_str(), faxNumber.c_str(), name.c_str());
    MessageBeep(MB_ICONWARNING);
    MessageBoxW(m_parentWindow, text.c_str(), LoadText(10374).c_str(), MB_ICONWARNING);
}

void UILANFaxRecipientsMolecule::AddRecipient() {
    ResetEditBuffer();
    if (!m_eventProcessor->displayDialog(kNewRecipientDialog, m_featureServices->GetFeatures(), m_parentWindow))
        return;
    if (ReadBoolean(*m_featureServices, TopLevel(kAddToPersonal)) && !AddRecipientToPhonebook()) return;
    ListOfFeaturesRef buffer = m_featureServices->GetListOfFeatures(TopLevel(kEditBuffer));
    const CZString name = ReadText(buffer, FeatureIds::kRecipientName), faxNumber = ReadText(buffer, kFaxNumber);
    if (IsDuplicateRecipient(name, faxNumber)) {
        warnDuplicate(name, faxNumber);
        return;
    }
    ListOfValuesRef list = m_featureServices->GetListOfValues(RecipientsPath());
    ListOfFeaturesRef item = list.CreateListOfFeatures();
    item.CopyFrom(buffer);
    item.GetIntegerFeature(F(kEntryIndex)).SetValue(0);
    if (m_moleculeType == 53) reload();
}

void UILANFaxRecipientsMolecule::OpenPhonebookDialog() {
    // The reachability check started with the page reads the same settings.
    m_directory.WaitForCheck();
    m_directory.GetLDAPSettings();
    if (!m_directory.IsLDAPConnectionUp()) {
        m_featureServices->GetOptionFeature(TopLevel(kLdapState))
            .SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(kLdapUnavailable)), true, false);
    }
    if (m_eventProcessor->displayDialog(kPhonebookDialog, m_featureServices->GetFeatures(), m_parentWindow) &&
        m_moleculeType == 53) {
        reload();
    }
}

void UILANFaxRecipientsMolecule::copyToEditBuffer(const FAX_RECIPIENT& record) {
    ListOfFeaturesRef buffer = m_featureServices->GetListOfFeatures(TopLevel(kEditBuffer));
    buffer.GetStringFeature(F(FeatureIds::kRecipientName)).SetValue(CZString(record.name));
    buffer.GetStringFeature(F(kFaxNumber)).SetValue(CZString(record.faxNumber));
    buffer.GetStringFeature(F(FeatureIds::kRecipientOrganization)).SetValue(CZString(record.organization));
    buffer.GetStringFeature(F(kVoiceNumber)).SetValue(CZString(record.voicePhoneNumber));
    buffer.GetStringFeature(F(FeatureIds::kRecipientEmailAddress)).SetValue(CZString(record.emailAddress));
    if (m_mailboxInUse)
        buffer.GetIntegerFeature(F(FeatureIds::kRecipientMailboxNumber))
            .SetValue(record.mailboxNumber != 0 ? record.mailboxNumber : kNoMailbox);
}

void UILANFaxRecipientsMolecule::EditSelectedRecipient() {
    const int row = selectedRow();
    if (row < 0) return;
    const unsigned index = static_cast<unsigned>(m_listView->getItemParamSelection(row));
    if (index >= m_recipients.size() || m_recipients[index].Get() == nullptr) return;
    const SharedPtr<FAX_RECIPIENT> record = m_recipients[index];
    copyToEditBuffer(*record);
    m_featureServices->GetBooleanFeature(TopLevel(kAddToPersonal)).SetValue(false);
    if (!m_eventProcessor->displayDialog(kRecipientDialog, m_featureServices->GetFeatures(), m_parentWindow)) return;
    if (ReadBoolean(*m_featureServices, TopLevel(kAddToPersonal)) && AddRecipientToPhonebook())
        RaiseEvent(DataModelIds::EVENT_DRIVER_UI_LANFAX_UPDATE_PHONEBOOK_VIEW);
    ListOfFeaturesRef buffer = m_featureServices->GetListOfFeatures(TopLevel(kEditBuffer));
    const CZString name = ReadText(buffer, FeatureIds::kRecipientName), faxNumber = ReadText(buffer, kFaxNumber);
    if ((name != CZString(record->name) || faxNumber != CZString(record->faxNumber)) &&
        IsDuplicateRecipient(name, faxNumber)) {
        warnDuplicate(name, faxNumber);
        return;
    }
    ListOfValuesRef list = m_featureServices->GetListOfValues(RecipientsPath());
    if (index >= list.GetNumItems()) return;
    ListOfFeaturesRef item = list.GetListOfFeatures(index);
    for (int member :
         std::initializer_list<int>{FeatureIds::kRecipientName, kFaxNumber, FeatureIds::kRecipientOrganization,
                                    kVoiceNumber, FeatureIds::kRecipientEmailAddress})
        item.GetStringFeature(F(member)).SetValue(ReadText(buffer, member));
    if (m_mailboxInUse) {
        int mailbox = 0;
        buffer.GetIntegerFeature(F(FeatureIds::kRecipientMailboxNumber)).GetValue(mailbox);
        item.GetIntegerFeature(F(FeatureIds::kRecipientMailboxNumber)).SetValue(mailbox);
    }
    reload();
}

void UILANFaxRecipientsMolecule::RemoveSelectedRecipients() {
    if (!m_listView) return;
    const int count = m_listView->getSelectedItemCount();
    if (count <= 0) return;
    CZString message, caption;
    if (count == 1) {
        int row = m_listView->getSelection(0);
        if (row < 0) row = 0;
        CZString first, second;
        m_listView->getRowData(row, 0, first, kCellRoom);
        m_listView->getRowData(row, 1, second, kCellRoom);
        caption = LoadText(10370);
        message.Format(LoadText(10372).c_str(), second.c_str(), first.c_str());
    } else {
        caption = LoadText(10371);
        message.Format(LoadText(10373).c_str(), count);
    }
    if (m_confirmRemoval) {
        MessageBeep(MB_ICONQUESTION);
        if (MessageBoxW(m_parentWindow, message.c_str(), caption.c_str(), MB_ICONQUESTION | MB_YESNO) != IDYES) return;
    }
    ListOfValuesRef list = m_featureServices->GetListOfValues(RecipientsPath());
    if (count == m_listView->getItemCount()) {
        list.DeleteAllItems();
    } else {
        list.DeleteSpecificItems(selectedItems());
    }
    if (m_moleculeType == 53) reload();
    if (m_listView->getItemCount() == 0) UpdateCounts();
}

// ---- Leaving the page -------------------------------------------------------------------------

bool UILANFaxRecipientsMolecule::CheckDialStrings() {
    for (;;) {
        ListOfValuesRef list = m_featureServices->GetListOfValues(RecipientsPath());
        const unsigned n = list.GetNumItems();
        if (n == 0) return true;
        const CZString suffix = DialSuffix(*m_featureServices), prefix = DialPrefix(*m_featureServices);
        const auto tooLong = [&](unsigned i) {
            return ExceedsDialLimit(prefix, ReadText(list.GetListOfFeatures(i), kFaxNumber), suffix);
        };
        // From both ends towards the middle.
        bool hit = tooLong(0);
        for (unsigned i = 1; !hit && i <= n / 2; ++i) {
            hit = tooLong(i) || (n - i > n / 2 && n - i < n && tooLong(n - i));
        }
        if (!hit) return true;
        // Cancelled or closed: the page stays open with the recipients as
        // they were (the dialog's transaction is undone).
        if (!m_eventProcessor->displayDialog(kBadRecipientsDialog, m_featureServices->GetFeatures(), m_parentWindow))
            return false;
    }
}

bool UILANFaxRecipientsMolecule::validate() {
    if (m_moleculeType != 53) return true;
    const bool passed = CheckDialStrings();
    if (!passed) reload();
    return passed;
}

// ---- Messages and notifications ---------------------------------------------------------------

bool UILANFaxRecipientsMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_NOTIFY && m_listView) {
        const auto* header = reinterpret_cast<const NMHDR*>(message.lParam);
        if (header != nullptr && header->hwndFrom == m_listView->getHwnd()) {
            switch (header->code) {
                case NM_DBLCLK: {
                    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(message.lParam);
                    if (activate->iItem >= 0)
                        EditSelectedRecipient();
                    else if (m_moleculeType == 53)
                        AddRecipient();
                    break;
                }
                case LVN_COLUMNCLICK:
                    if (m_moleculeType == 53) {
                        const int column = reinterpret_cast<const NMLISTVIEW*>(message.lParam)->iSubItem;
                        if (column >= 0 && column < kColumns) {
                            m_listView->SortListView(column, m_sortDescending[column]);
                            m_sortDescending[column] = !m_sortDescending[column];
                        }
                    }
                    break;
                case LVN_ITEMCHANGED: {
                    const auto* change = reinterpret_cast<const NMLISTVIEW*>(message.lParam);
                    if (static_cast<int>(header->idFrom) == m_listView->getId() &&
                        (change->uNewState & LVIS_SELECTED) != 0) {
                        UpdateCounts();
                    }
                    break;
                }
                default:
                    break;
            }
        }
    } else if (message.message == LDAPPhonebook::kMessageDirectoryReachable && message.hwnd == m_parentWindow) {
        RaiseEvent(DataModelIds::EVENT_ENABLE_LANFAX_LDAP_COLLECTION);
    } else if (message.message == LDAPPhonebook::kMessageDirectoryNotReachable && message.hwnd == m_parentWindow) {
        RaiseEvent(DataModelIds::EVENT_DISABLE_LANFAX_LDAP_COLLECTION);
    }
    return UIMolecule::handleMessage(message);
}

void UILANFaxRecipientsMolecule::ProcessNotification(const INotification& notification, unsigned) {
    try {
        if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
            switch (event->GetEventId().GetEventEnum()) {
                case DataModelIds::EVENT_DRIVER_UI_LANFAX_ADD_RECIPIENT:
                    if (CanAddRecipients(1)) AddRecipient();
                    break;
                case DataModelIds::EVENT_DRIVER_UI_LANFAX_ADD_FROM_PHONEBOOK:
                    OpenPhonebookDialog();
                    break;
                case DataModelIds::EVENT_DRIVER_UI_LANFAX_DETAILS_RECIPIENT:
                case DataModelIds::EVENT_DRIVER_UI_LANFAX_RECIPIENT_PROPERTIES2:
                    EditSelectedRecipient();
                    break;
                case DataModelIds::EVENT_DRIVER_UI_LANFAX_SAVE_RECIPIENT_AS_GROUP:
                    ProcessSaveRecipientAsGroupEvent();
                    break;
                case DataModelIds::EVENT_DRIVER_UI_LANFAX_SAVE_RECIPIENT_ENTRY:
                    ProcessSaveRecipientEntryEvent();
                    break;
                case DataModelIds::EVENT_DRIVER_UI_LANFAX_REMOVE_RECIPIENT:
                case DataModelIds::EVENT_DRIVER_UI_LANFAX_REMOVE_RECIPIENT2:
                    RemoveSelectedRecipients();
                    break;
                default:
                    break;
            }
            return;
        }
        bool reloaded = false;
        for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
            if (change->GetSettingsInstanceId().GetSettingsEnum() != DataModelIds::SETTINGS_CURRENT) continue;
            const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
            if (setting == nullptr) continue;
            const int feature = ColumnFeature(*setting);
            if (feature == kPersonalPhonebookPath) {
                personalPhonebookPathChanged();
            } else if (feature == kCheckDuplicates) {
                m_checkDuplicates = ReadBoolean(*m_featureServices, TopLevel(kCheckDuplicates));
            } else if (feature == kConfirmRemoval) {
                m_confirmRemoval = ReadBoolean(*m_featureServices, TopLevel(kConfirmRemoval));
            } else if (!reloaded) {
                reloaded = true;
                reload();
            }
        }
    } catch (const std::exception& e) {
        ShowFailure(&e, __FILE__, __LINE__, u"UILANFaxRecipientsMolecule::ProcessNotification", m_parentWindow);
    }
}
