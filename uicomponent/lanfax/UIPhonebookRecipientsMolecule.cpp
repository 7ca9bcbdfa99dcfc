/*
 * Runs a page that lists phonebook entries and adds the selected ones to the fax recipients. The
 * entries in m_entries come from the personal or shared file through ApplyPhonebookSource, or from
 * a directory search through SearchLDAPPhonebook, and FillListView then shows them with each row
 * holding its index into m_entries. Commands and setting changes come in through
 * ProcessNotification, typing in the filter box and clicks in the list through handleMessage.
 * m_mirror is a private copy of the recipients already chosen, used for the duplicate test and for
 * validate. initialize must run before registerForNotifications, which fills the list and only
 * then subscribes.
 */
#include "uicomponent/lanfax/UIPhonebookRecipientsMolecule.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/framework/UITabManager.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "utilities/utilitiesdll/ui/ActivityIndicator.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/windows/WinCursor.h"
#include "platform/controls/WinEdit.h"
#include "platform/controls/WinListView.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPaint.h"
#include "platform/process/WinThread.h"

namespace {

constexpr int kPhonebookListHeight = 57;
constexpr int kGroupDialog = 94;
constexpr int kEntryDialog = 96;
constexpr UINT kFilterTimer = 1;
// Each change in the filter box sets the same timer again, so the file is reloaded once, 1000 ms
// after the last keystroke, and not for each letter.
constexpr UINT kFilterPause = 1000;
constexpr int kSearchAttempts = 3;
// The pause follows each try that finds nothing, so three fruitless tries spend 1500 ms in Sleep
// on top of the searches themselves.
constexpr DWORD kSearchRetryPause = 500;
constexpr UINT kLoadingText = 1651;
constexpr UINT kAddingText = 1652;
constexpr UINT kFilterPrompt = 10479;
// The search status when the directory was not searched or failed the search.
constexpr UINT kTextUnreachable = 34600;
constexpr UINT kTextSearchFailed = 1362;
constexpr UINT kTextNoNameAttribute = 1363;
constexpr UINT kTextCommunicationOff = 1366;

// Used for subscribing and unsubscribing alike. ProcessNotification needs a case for each event
// named here.
const DataModelIds::EventEnum kPhonebookEvents[] = {
    DataModelIds::EVENT_DRIVER_UI_SEARCH_PHONEBOOK,
    DataModelIds::EVENT_DRIVER_UI_PHONEBOOK_RECIPIENT_PROPERTIES,
    DataModelIds::EVENT_DRIVER_UI_LANFAX_ADD_REC_FROM_PHONEBOOK,
    DataModelIds::EVENT_DRIVER_UI_LANFAX_UPDATE_PHONEBOOK_VIEW,
};

// The two group kinds need separate handling: a group opens its own dialog, and when added it is
// replaced by its members.
bool IsPhonebookGroup(const FAX_RECIPIENT& entry) {
    return entry.kind == kFaxRecipientPersonalGroup || entry.kind == kFaxRecipientSharedGroup;
}

// An empty text counts as blank, as does one made up only of spaces, tabs and line ends. text must
// not be null.
bool IsBlankFaxNumber(const WCHAR* text) {
    for (; *text != 0; ++text) {
        if (*text != u' ' && *text != u'\t' && *text != u'\r' && *text != u'\n') return false;
    }
    return true;
}

void PhonebookFailure(const std::exception* caught, int line, const char16_t* function, HWND owner) {
    UILANFaxRecipientList::ShowFailure(caught, "uicomponent/uiphonebookrecipientsmolecule", line, function, owner);
}

}  // namespace

UIPhonebookRecipientsMolecule::UIPhonebookRecipientsMolecule(const _UIMoleculeInitStruct& init) : UIMolecule(init) {
    readDefinition();
}

// Unregistering comes first, so that no notification can reach the object while its phonebooks are
// being closed. Within a destructor the call runs this class's own version.
UIPhonebookRecipientsMolecule::~UIPhonebookRecipientsMolecule() {
    if (m_registered) unregisterForNotifications();
    m_personalPhonebook.ClosePhonebook();
    m_sharedPhonebook.ClosePhonebook();
}

UIMolecule* UIPhonebookRecipientsMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIPhonebookRecipientsMolecule(init);
}

void UIPhonebookRecipientsMolecule::readDefinition() {
    setSize(0, kPhonebookListHeight);
    // Only room is reserved here: the lists start empty and still grow past 200 entries.
    m_entries.reserve(200);
    m_batch.reserve(200);
    m_mirror.reserve(200);
    // Each column starts as the wildcard, until initialize passes the array to InsertColumns.
    for (FeatureIdWithContext& column : m_columnFeatures)
        column = UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kWildcard);
}

void UIPhonebookRecipientsMolecule::initialize(HWND dialog, HFONT font, HFONT, UIToolTips* toolTips) {
    m_parentWindow = dialog;
    try {
        // The printer name comes first because both phonebooks, the port and the directory are set
        // up from it. A failure here is reported, and the controls below are created all the same.
        m_printerName = UILANFaxRecipientList::PrinterName(*m_featureServices);
        m_personalPhonebook.Initialize(dialog, m_printerName, false);
        m_sharedPhonebook.Initialize(dialog, m_printerName, true);
        m_printerPort = UILANFaxRecipientList::PrinterPort(m_printerName);
        m_directory.Initialize(dialog, m_printerName, m_printerPort);
        m_entries.clear();
    } catch (const std::exception& e) {
        PhonebookFailure(&e, __LINE__, u"UIPhonebookRecipientsMolecule::initialize", dialog);
    } catch (...) {
        PhonebookFailure(nullptr, __LINE__, u"UIPhonebookRecipientsMolecule::initialize", dialog);
    }
    // The list takes the first id and the filter box the next one, base + 1.
    const int base = m_idAllocator->allocateId(FeatureIds::kRecipientsCol, 57, -1, -1);
    for (const UIControlData* control : m_definition->getControls()) {
        // Type 9 makes the filter box and type 18 the list. Only the first control of each type
        // counts; a second finds the pointer already set and is passed over.
        if (control->getType() == 9 && !m_edit) {
            m_editDefinition = control;
            m_edit =
                std::make_unique<UIEditControl>(dialog, base + 1, *m_services, font, POINT{45, 25}, SIZE{150, 12}, true,
                                                0x84, UIEditControl::kSelectAllOnFocus, 64, CZString(), true);
            // Still unarmed: the change this makes is not the user's.
            m_edit->setText(UILANFaxRecipientList::LoadText(kFilterPrompt));
            // With the whole prompt selected, the first letter typed replaces it.
            SendMessageW(m_edit->getHwnd(), EM_SETSEL, 0, -1);
            SendMessageW(m_edit->getHwnd(), EM_LINESCROLL, 0, 1);
        } else if (control->getType() == 18 && !m_listView) {
            const auto* list = dynamic_cast<const UIListViewControlData*>(control);
            if (list == nullptr) continue;
            m_listViewDefinition = list;
            m_listView = std::make_unique<UIListViewControl>(
                dialog, base, *m_services, font, POINT{m_x, m_y - UILANFaxRecipientList::kListOffset},
                SIZE{m_width, kPhonebookListHeight}, true, toolTips, 0, false);
            m_listView->setExtendedListViewStyle(false);
            // savePageState writes the widths under the same value name and the same kind of key;
            // a change to one side alone would lose the stored widths.
            const CZString key = ZelorUtilities::ConvertPrinterNameToRegistryKey(m_printerName, nullptr);
            CZString valueName;
            valueName.Format(u"Feature%d", FeatureIds::kRecipientName);
            const std::vector<CZString> stored = LoadListViewColumnWidths(valueName, key);
            // With no stored widths a null pointer is passed. The result decides throughout the
            // class whether the mailbox number is read and written; it must be known before
            // registerForNotifications reads the recipients.
            m_mailboxInUse = UILANFaxRecipientList::InsertColumns(*m_listView, *list, *m_featureServices, m_features,
                                                                  stored.empty() ? nullptr : &stored, m_columnFeatures);
            m_listView->setEnableTooltips(true);
        }
    }
}

void UIPhonebookRecipientsMolecule::dump() const {
    if (m_listView) m_listView->dump();
    if (m_edit) m_edit->dump();
}

void UIPhonebookRecipientsMolecule::subscribe(bool on) {
    const std::vector<int> events(std::begin(kPhonebookEvents), std::end(kPhonebookEvents));
    UILANFaxRecipientList::SubscribePhonebookList(*m_featureServices, *this, events, on);
}

void UIPhonebookRecipientsMolecule::registerForNotifications() {
    // The state is built before subscribe, so the features written on the way do not come back to
    // this object as notifications.
    UILANFaxRecipientList::DefaultPhonebookToSource(*m_featureServices);
    RefreshRecipientMirror();
    ApplyPhonebookSource();
    UpdateSelectionCounts();
    subscribe(true);
    m_registered = true;
    m_directory.CheckLDAPSettings();
    m_checkDuplicates = UILANFaxRecipientList::ReadBoolean(
        *m_featureServices, UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kCheckDuplicates));
    m_featureServices->ProcessEvent(
        EventNotification(EventId(DataModelIds::EVENT_OBTAIN_LANFAX_REGISTRY_VALUES), m_parentWindow));
}

void UIPhonebookRecipientsMolecule::unregisterForNotifications() {
    if (!m_registered) return;
    // Cleared first, so that a second call, or the destructor after it, does nothing.
    m_registered = false;
    subscribe(false);
}

// ---- Sources -----------------------------------------------------------------------------------

int UIPhonebookRecipientsMolecule::currentSource() const {
    return UILANFaxRecipientList::OptionNumber(
        *m_featureServices, UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kPhonebookSource));
}

void UIPhonebookRecipientsMolecule::ApplyPhonebookSource() {
    // Remembered for ProcessNotification, which compares it with the source to tell a real change
    // from the same value written again.
    m_shownSource = currentSource();
    switch (m_shownSource) {
        case UILANFaxRecipientList::kSourcePersonal:
            LoadPhonebook(m_personalPhonebook, UILANFaxRecipientList::kPersonalPhonebookPath);
            m_editVisible = true;
            break;
        case UILANFaxRecipientList::kSourceShared:
            LoadPhonebook(m_sharedPhonebook, UILANFaxRecipientList::kSharedPhonebookPath);
            m_editVisible = true;
            break;
        // Another source has no file to load: its list starts empty and is filled by a search, and
        // the filter box, which acts on files only, is hidden.
        default:
            m_entries.clear();
            m_editVisible = false;
            break;
    }
    // Rows from a file may be selected several at a time.
    FillListView(false);
    if (m_edit && m_edit->getHwnd() != nullptr) {
        m_edit->setShow(m_editVisible);
        // A hidden box takes no keys: focused, it would swallow Enter and
        // Escape, which then never reach the dialog.
        if (m_editVisible) SetFocus(m_edit->getHwnd());
    }
}

// Fills m_entries from the file whose path the feature holds. A phonebook that is not ready, an
// empty path or a file that does not open gives false and leaves the list empty, without a message
// from here.
bool UIPhonebookRecipientsMolecule::LoadPhonebook(PhonebookDB& phonebook, int pathFeature) {
    bool loaded = false;
    try {
        CZString path;
        m_featureServices->GetStringFeature(UILANFaxRecipientList::TopLevel(pathFeature)).GetValue(path);
        m_entries.clear();
        if (phonebook.IsReady() && !path.IsEmpty()) {
            CActivityIndicator indicator(m_parentWindow, IndicatorCentered);
            UILANFaxRecipientList::StartBusy(indicator, kLoadingText, 100, 200);
            // The same object serves each reload, so the file from the previous load is closed
            // before the next is opened.
            phonebook.ClosePhonebook();
            if (phonebook.OpenPhonebook(path, false)) {
                // The filter has to be in place before loading. The phonebook then stays open,
                // because AddEntriesToRecipients asks it for the members of a group later on.
                phonebook.SetPhonebookFilter(m_filterText);
                phonebook.LoadPhonebook(m_entries, true);
                loaded = true;
            }
            indicator.StopActivity();
        }
    } catch (const std::exception& e) {
        PhonebookFailure(&e, __LINE__, u"UIPhonebookRecipientsMolecule::LoadPhonebook", m_parentWindow);
        return false;
    } catch (...) {
        PhonebookFailure(nullptr, __LINE__, u"UIPhonebookRecipientsMolecule::LoadPhonebook", m_parentWindow);
        return false;
    }
    return loaded;
}

void UIPhonebookRecipientsMolecule::SearchLDAPPhonebook(const CZString& text) {
    // The outcome is left in members for ProcessSearchPhonebookEvent: the cause of a failure here,
    // the limit in m_overLimit and the number found in m_lastResultCount. An old cause must go
    // first, or it would hide the new result.
    m_searchFailure.Empty();
    try {
        // The reachability check started with the page reads the same settings.
        m_directory.WaitForCheck();
        m_directory.GetLDAPSettings();
        const bool communicating =
            UILANFaxRecipientList::OptionNumber(
                *m_featureServices, UILANFaxRecipientList::TopLevel(FeatureIds::kZdrvDeviceBidiCommunication)) !=
            UILANFaxRecipientList::kBidiOff;
        // The directory counts as available only when its connection is up and communication with
        // the device is not switched off. The finding is also written to the settings, whatever it
        // is.
        const bool available = m_directory.IsLDAPConnectionUp() && communicating;
        UILANFaxRecipientList::SetOption(
            *m_featureServices, UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kLdapState),
            available ? UILANFaxRecipientList::kLdapAvailable : UILANFaxRecipientList::kLdapUnavailable);
        if (!available) {
            // The status names the actual cause: communication switched off, or a directory that
            // does not answer.
            m_searchFailure = UILANFaxRecipientList::LoadText(communicating ? kTextUnreachable : kTextCommunicationOff);
            MessageBeep(MB_ICONWARNING);
            MessageBoxW(m_parentWindow, UILANFaxRecipientList::LoadText(kTextUnreachable).c_str(),
                        UILANFaxRecipientList::LoadText(34601).c_str(), MB_ICONEXCLAMATION | MB_SETFOREGROUND);
            return;
        }
        LDAPPhonebook search(m_printerName, m_printerPort);
        // Without a name attribute there is no filter to send: the
        // directory would answer nothing, which is not "no entries".
        if (!LDAPPhonebook::IsValidAttributeDescription(search.GetNameField())) {
            m_searchFailure = UILANFaxRecipientList::LoadText(kTextNoNameAttribute);
            return;
        }
        if (!search.IsLDAPConnectionUp()) {
            m_searchFailure = UILANFaxRecipientList::LoadText(kTextUnreachable);
            return;
        }
        SetSearchMessage(UILANFaxRecipientList::LoadText(10407));
        // Cleared only after the checks above have passed. A search that stops at one of them
        // keeps the entries already there, and the caller shows them again.
        m_entries.clear();
        // This search's own: an earlier search's limit says nothing of it.
        m_overLimit = false;
        for (int attempt = 0; attempt < kSearchAttempts; ++attempt) {
            // Zero entries and a failure are both tried again, up to three times; the first
            // positive count ends the loop.
            const int count = search.SearchLDAPPhonebook(text, m_entries);
            m_lastResultCount = count;
            if (count > 0) {
                // Example with a maximum of 100: a count of 100 is within the limit, a count of
                // 101 sets the flag and brings up the warning.
                m_overLimit = count > search.GetMaxSearchResults();
                if (m_overLimit) {
                    SetSearchMessage(UILANFaxRecipientList::LoadText(1361));
                    CZString warning;
                    warning.Format(UILANFaxRecipientList::LoadText(10425).c_str(), search.GetMaxSearchResults(),
                                   search.GetMaxSearchResults());
                    MessageBeep(MB_ICONWARNING);
                    MessageBoxW(m_parentWindow, warning.c_str(), UILANFaxRecipientList::LoadText(1046).c_str(),
                                MB_ICONEXCLAMATION | MB_SETFOREGROUND);
                }
                break;
            }
            Sleep(kSearchRetryPause);
        }
        // The directory failed the search on each try: the cause, and no count.
        if (m_lastResultCount == LDAPPhonebook::kSearchFailed)
            m_searchFailure = UILANFaxRecipientList::LoadText(kTextSearchFailed);
    } catch (const std::exception& e) {
        PhonebookFailure(&e, __LINE__, u"UIPhonebookRecipientsMolecule::SearchLDAPPhonebook", m_parentWindow);
    } catch (...) {
        PhonebookFailure(nullptr, __LINE__, u"UIPhonebookRecipientsMolecule::SearchLDAPPhonebook", m_parentWindow);
    }
}

void UIPhonebookRecipientsMolecule::ProcessSearchPhonebookEvent() {
    CZString text;
    m_featureServices->GetStringFeature(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kDirectorySearchText))
        .GetValue(text);
    {
        CActivityIndicator indicator(m_parentWindow, IndicatorCentered);
        // The indicator covers the search and the filling of the list; the status is written after
        // the block has ended.
        UILANFaxRecipientList::StartBusy(indicator, kLoadingText, 100, 200);
        SearchLDAPPhonebook(text);
        // Directory results allow only one selected row, unlike the entries of a file.
        FillListView(true);
        indicator.StopActivity();
    }
    // The order decides which message stays: a failure first, then the limit text the search has
    // already set, and the number found only when neither applies.
    if (!m_searchFailure.IsEmpty()) {
        SetSearchMessage(m_searchFailure);
        return;
    }
    if (m_overLimit) return;
    SetFoundMessage(m_lastResultCount);
}

void UIPhonebookRecipientsMolecule::SetFoundMessage(int count) {
    // Example: 12 puts the number into text 1359, while 0 shows text 1360, which takes no number.
    if (count != 0) {
        CZString status;
        status.Format(UILANFaxRecipientList::LoadText(1359).c_str(), count);
        SetSearchMessage(status);
    } else {
        SetSearchMessage(UILANFaxRecipientList::LoadText(1360));
    }
}

// The status is a string feature, not a control of this class, so writing the feature is all that
// is done here.
void UIPhonebookRecipientsMolecule::SetSearchMessage(const CZString& text) {
    m_featureServices->GetStringFeature(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kSearchMessage))
        .SetValue(text);
}

// ---- The list ----------------------------------------------------------------------------------

void UIPhonebookRecipientsMolecule::FillListView(bool singleSelection) {
    if (!m_listView) return;
    HWND list = m_listView->getHwnd();
    // Drawing is off while the rows are replaced, so the list does not flicker or repaint for each
    // row.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    LONG style = GetWindowLongW(list, GWL_STYLE);
    // The style is changed on the existing window, so one list control serves both single and
    // multiple selection.
    style = singleSelection ? (style | LVS_SINGLESEL) : (style & ~static_cast<LONG>(LVS_SINGLESEL));
    SetWindowLongW(list, GWL_STYLE, style);
    m_listView->deleteAllData();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const SharedPtr<FAX_RECIPIENT>& entry = m_entries[i];
        // Entries without a name get no row, so a row number is not an index into m_entries.
        // Example: with entries 0 and 2 named and entry 1 blank, the two rows carry 0 and 2. Look
        // an entry up through the row's parameter, and refill the list whenever m_entries changes.
        if (entry.Get() == nullptr || entry->name[0] == 0) continue;
        const int row = m_listView->insertRowLparam(static_cast<LONG>(i), -1);
        if (row >= 0) UILANFaxRecipientList::FillRow(*m_listView, row, *entry, m_columnFeatures);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    // Switching drawing on again does not repaint what changed meanwhile, so the whole list is
    // invalidated.
    InvalidateRect(list, nullptr, TRUE);
    // Deleting the rows took the selection with them, so the counts are written afresh.
    UpdateSelectionCounts();
}

int UIPhonebookRecipientsMolecule::selectedCount() const {
    return m_listView ? m_listView->getSelectedItemCount() : 0;
}

void UIPhonebookRecipientsMolecule::UpdateSelectionCounts() {
    if (!m_listView) return;
    // Writes a count only when it differs from the stored one or none can be read, which avoids
    // needless change notifications. With always set, the value is written even when it is the
    // same.
    const auto write = [&](int feature, int value, bool always) {
        IntegerFeatureRef count = m_featureServices->GetIntegerFeature(UILANFaxRecipientList::TopLevel(feature));
        int current = 0;
        if (always || !count.GetValue(current) || current != value) count.SetValue(value);
    };
    write(UILANFaxRecipientList::kPhonebookItemCount, m_listView->getItemCount(), false);
    // Ends as 1 only when exactly one row is selected and it is a group; two selected groups give
    // 0.
    int group = 0;
    if (m_listView->getSelectedItemCount() == 1) {
        const int row = m_listView->getSelection(0);
        // Without a row the index becomes the list's size, which the next test rejects. A negative
        // parameter turns into a huge number in the cast and is rejected as well.
        const size_t index = row >= 0 ? static_cast<size_t>(m_listView->getItemParamSelection(row)) : m_entries.size();
        if (index < m_entries.size() && m_entries[index].Get() != nullptr && IsPhonebookGroup(*m_entries[index])) group = 1;
    }
    write(UILANFaxRecipientList::kGroupSelectionCount, group, true);
    write(UILANFaxRecipientList::kPhonebookSelectionCount, m_listView->getSelectedItemCount(), false);
}

void UIPhonebookRecipientsMolecule::ShowEntryProperties() {
    // The dialogs show a single entry, so nothing happens with no selection or with several rows
    // selected.
    if (!m_listView || m_listView->getSelectedItemCount() != 1 || m_entries.empty()) return;
    const int row = m_listView->getSelection(0);
    if (row < 0) return;
    const size_t index = static_cast<size_t>(m_listView->getItemParamSelection(row));
    if (index >= m_entries.size() || m_entries[index].Get() == nullptr) return;
    const FAX_RECIPIENT& entry = *m_entries[index];
    FeatureServices& s = *m_featureServices;
    // The entry is copied into the edit buffer before a dialog opens, because the dialog is given
    // the features and not the entry itself.
    ListOfFeaturesRef buffer = s.GetListOfFeatures(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kEditBuffer));
    buffer.GetStringFeature(UILANFaxRecipientList::F(FeatureIds::kRecipientName)).SetValue(CZString(entry.name));
    buffer.GetStringFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kFaxNumber))
        .SetValue(CZString(entry.faxNumber));
    buffer.GetStringFeature(UILANFaxRecipientList::F(FeatureIds::kRecipientOrganization))
        .SetValue(CZString(entry.organization));
    buffer.GetStringFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kVoiceNumber))
        .SetValue(CZString(entry.voicePhoneNumber));
    buffer.GetStringFeature(UILANFaxRecipientList::F(FeatureIds::kRecipientEmailAddress))
        .SetValue(CZString(entry.emailAddress));
    // The mailbox feature is touched only when InsertColumns reported it in use.
    if (m_mailboxInUse)
        buffer.GetIntegerFeature(UILANFaxRecipientList::F(FeatureIds::kRecipientMailboxNumber))
            .SetValue(entry.mailboxNumber);
    if (IsPhonebookGroup(entry)) {
        buffer.GetIntegerFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kEntryIndex)).SetValue(entry.id);
        buffer.GetOptionFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kEntryKind))
            .SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(entry.kind)), true, false);
        const CZString bracketed(entry.name);
        // The first and last characters, the brackets around a group's name, are cut off. Example:
        // [Sales] has 7 characters, and Mid(1, 5) gives Sales. A name shorter than 2 characters
        // becomes empty.
        const CZString name = bracketed.GetLength() >= 2 ? bracketed.Mid(1, bracketed.GetLength() - 2) : CZString();
        CZString old;
        s.GetStringFeature(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kGroupName)).GetValue(old);
        s.GetStringFeature(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kGroupName)).SetValue(name);
        if (m_eventProcessor->displayDialog(kGroupDialog, s.GetFeatures(), m_parentWindow))
            s.GetStringFeature(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kGroupName)).SetValue(old);
    } else {
        // The count is 1 only while the entry's dialog is open and goes back to 0 when it closes.
        s.GetIntegerFeature(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kSelectionCount3)).SetValue(1);
        m_eventProcessor->displayDialog(kEntryDialog, s.GetFeatures(), m_parentWindow);
        s.GetIntegerFeature(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kSelectionCount3)).SetValue(0);
    }
}

// ---- Adding ------------------------------------------------------------------------------------

int UIPhonebookRecipientsMolecule::CheckRecipientLimit(int requested) {
    // Returns how many selected rows the caller may take, which is an upper bound and not always
    // the room left. Example with a maximum of 100 and 95 recipients: a request for 3 returns 100,
    // which cuts nothing off, while a request for 10 warns and returns 5.
    int maximum = 0;
    m_featureServices->GetIntegerFeature(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kMaximum))
        .GetValue(maximum);
    const int current =
        static_cast<int>(m_featureServices->GetListOfValues(UILANFaxRecipientList::RecipientsPath()).GetNumItems());
    if (current + requested <= maximum) return maximum;
    CZString text;
    text.Format(UILANFaxRecipientList::LoadText(10428).c_str(), requested, maximum, maximum - current);
    MessageBeep(MB_ICONWARNING);
    MessageBoxW(m_parentWindow, text.c_str(), UILANFaxRecipientList::LoadText(10426).c_str(), MB_ICONWARNING);
    // Zero when the list is full, and below zero when it holds more than the maximum; the caller
    // adds nothing in either case.
    return maximum - current;
}

void UIPhonebookRecipientsMolecule::ResetRecipientBuffer() {
    ListOfFeaturesRef buffer =
        m_featureServices->GetListOfFeatures(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kEditBuffer));
    // Puts the buffer back to an empty personal entry: index -1, blank texts and no mailbox. What
    // ShowEntryProperties left there from an earlier entry would otherwise remain.
    buffer.GetIntegerFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kEntryIndex)).SetValue(-1);
    buffer.GetOptionFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kEntryKind))
        .SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(UILANFaxRecipientList::kPersonalIndividual)), true,
                  false);
    for (int member : std::initializer_list<int>{
             FeatureIds::kRecipientName, UILANFaxRecipientList::kFaxNumber, FeatureIds::kRecipientOrganization,
             UILANFaxRecipientList::kVoiceNumber, FeatureIds::kRecipientEmailAddress})
        buffer.GetStringFeature(UILANFaxRecipientList::F(member)).SetValue(CZString());
    if (m_mailboxInUse)
        buffer.GetIntegerFeature(UILANFaxRecipientList::F(FeatureIds::kRecipientMailboxNumber))
            .SetValue(UILANFaxRecipientList::kNoMailbox);
    m_featureServices->GetBooleanFeature(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kAddToPersonal))
        .SetValue(false);
}

void UIPhonebookRecipientsMolecule::ProcessAddFromPhonebookEvent() {
    FeatureServices& s = *m_featureServices;
    try {
        if (!m_listView) return;
        const int requested = selectedCount();
        const int allowed = CheckRecipientLimit(requested);
        // Emptied before the early return below, so the batch of an earlier command does not
        // linger.
        m_batch.clear();
        if (allowed <= 0 || m_entries.empty()) return;
        ResetRecipientBuffer();
        int taken = 0;
        // Each call looks for the next selected row from row + 1 on, and a negative result ends
        // the loop. The limit ends it too: with 10 rows selected and 5 allowed, the first 5 are
        // taken.
        for (int row = m_listView->getSelection(0); row >= 0 && taken < allowed;
             row = m_listView->getSelection(row + 1)) {
            const size_t index = static_cast<size_t>(m_listView->getItemParamSelection(row));
            if (index < m_entries.size() && m_entries[index].Get() != nullptr) {
                // The batch is gathered in full before a recipient is written, so the adding does
                // not depend on the list's selection any more.
                m_batch.push_back(m_entries[index]);
                ++taken;
            }
        }
        CActivityIndicator indicator(m_parentWindow, IndicatorCentered);
        UILANFaxRecipientList::StartBusy(indicator, kAddingText, 0, static_cast<UINT>(taken));
        // The transaction is opened before the mass set begins, and Ending closes them in the
        // opposite order.
        std::unique_ptr<TransactionRef> transaction = s.GetOpenTransactionRef();
        s.BeginMassSet();
        // The mass set, the transaction and the indicator end on every path:
        // a failure part way keeps the recipients added before it, and the
        // page goes on following the settings.
        struct Ending {
            // These are references to locals declared earlier. ending is declared last and so
            // destroyed first, while the transaction and the indicator still exist.
            FeatureServices& services;
            std::unique_ptr<TransactionRef>& transaction;
            CActivityIndicator& indicator;
            ~Ending() {
                // An exception from EndMassSet is dropped here, so that the transaction is still
                // closed and the indicator still stopped.
                try {
                    services.EndMassSet();
                } catch (...) {
                }
                // There may be no transaction, or it may already be closed; closing is skipped in
                // both cases.
                if (transaction && !transaction->IsClosed()) transaction->Close(true);
                indicator.StopActivity();
            }
        } ending{s, transaction, indicator};
        AddEntriesToRecipients(m_batch);
    } catch (const std::exception& e) {
        PhonebookFailure(&e, __LINE__, u"UIPhonebookRecipientsMolecule::ProcessAddFromPhonebookEvent", m_parentWindow);
    } catch (...) {
        PhonebookFailure(nullptr, __LINE__, u"UIPhonebookRecipientsMolecule::ProcessAddFromPhonebookEvent",
                         m_parentWindow);
    }
}

// Works through a list that may mix groups and single entries. A group is replaced by its members
// through a recursive call, so a group among the members is expanded in the same way, and the
// recipients get only single entries.
void UIPhonebookRecipientsMolecule::AddEntriesToRecipients(FaxRecipientList entries) {
    ListOfValuesRef recipients = m_featureServices->GetListOfValues(UILANFaxRecipientList::RecipientsPath());
    for (const SharedPtr<FAX_RECIPIENT>& pointer : entries) {
        if (pointer.Get() == nullptr) continue;
        const FAX_RECIPIENT& entry = *pointer;
        if (IsPhonebookGroup(entry)) {
            // The members must come from the phonebook the group belongs to, which the kind tells;
            // the id alone does not say which file it refers to.
            PhonebookDB& phonebook = entry.kind == kFaxRecipientSharedGroup ? m_sharedPhonebook : m_personalPhonebook;
            FaxRecipientList members;
            // The group has to be chosen before its members are loaded. The id is narrowed to 16
            // bits for this call.
            phonebook.SetCurrentGroupId(static_cast<int16_t>(entry.id));
            phonebook.LoadGroupMembers(members);
            AddEntriesToRecipients(members);
            continue;
        }
        const CZString name(entry.name), faxNumber(entry.faxNumber);
        // A duplicate is reported and left out, and the rest of the list goes on.
        if (IsDuplicateRecipient(name, faxNumber)) {
            CZString text;
            text.Format(UILANFaxRecipientList::LoadText(10375).c_str(), faxNumber.c_str(), name.c_str());
            MessageBeep(MB_ICONWARNING);
            MessageBoxW(m_parentWindow, text.c_str(), UILANFaxRecipientList::LoadText(10374).c_str(),
                        MB_ICONEXCLAMATION | MB_TOPMOST);
            continue;
        }
        AppendRecipient(recipients, entry);
    }
}

void UIPhonebookRecipientsMolecule::AppendRecipient(ListOfValuesRef& recipients, const FAX_RECIPIENT& entry) {
    // The new item is created in the recipients list first and then filled field by field. These
    // are the fields RefreshRecipientMirror reads back, so a field added here belongs there too.
    ListOfFeaturesRef item = recipients.CreateListOfFeatures();
    item.GetIntegerFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kEntryIndex)).SetValue(entry.id);
    item.GetStringFeature(UILANFaxRecipientList::F(FeatureIds::kRecipientName)).SetValue(CZString(entry.name));
    item.GetStringFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kFaxNumber))
        .SetValue(CZString(entry.faxNumber));
    item.GetStringFeature(UILANFaxRecipientList::F(FeatureIds::kRecipientOrganization))
        .SetValue(CZString(entry.organization));
    item.GetStringFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kVoiceNumber))
        .SetValue(CZString(entry.voicePhoneNumber));
    item.GetStringFeature(UILANFaxRecipientList::F(FeatureIds::kRecipientEmailAddress))
        .SetValue(CZString(entry.emailAddress));
    if (m_mailboxInUse)
        item.GetIntegerFeature(UILANFaxRecipientList::F(FeatureIds::kRecipientMailboxNumber))
            .SetValue(entry.mailboxNumber);
}

bool UIPhonebookRecipientsMolecule::IsDuplicateRecipient(const CZString& name, const CZString& faxNumber) const {
    if (!m_checkDuplicates) return false;
    // Both the name and the number must match. Example: with Ann at 100 in the mirror, Ann at 200
    // is not a duplicate, and neither is Bob at 100.
    for (const SharedPtr<FAX_RECIPIENT>& record : m_mirror) {
        if (record.Get() != nullptr && name == CZString(record->name) && faxNumber == CZString(record->faxNumber))
            return true;
    }
    return false;
}

void UIPhonebookRecipientsMolecule::RefreshRecipientMirror() {
    // Rebuilt from nothing each time, so recipients removed elsewhere disappear here as well. A
    // list that is not specified leaves the mirror empty.
    m_mirror.clear();
    ListOfValuesRef list = m_featureServices->GetListOfValues(UILANFaxRecipientList::RecipientsPath());
    if (!list.IsSpecified()) return;
    const unsigned n = list.GetNumItems();
    for (unsigned i = 0; i < n; ++i) {
        const ListOfFeaturesRef item = list.GetListOfFeatures(i);
        SharedPtr<FAX_RECIPIENT> record = UILANFaxRecipientList::ReadRecipient(item, m_mailboxInUse);
        // Stays 0 when the item yields no index.
        int id = 0;
        item.GetIntegerFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kEntryIndex)).GetValue(id);
        record->id = id;
        m_mirror.push_back(record);
    }
}

// ---- Leaving -----------------------------------------------------------------------------------

bool UIPhonebookRecipientsMolecule::validate() {
    // Tests the mirror, not the settings, so it relies on ProcessNotification keeping the mirror
    // current. The first recipient with a blank number brings up the message and refuses; an empty
    // mirror passes.
    for (const SharedPtr<FAX_RECIPIENT>& record : m_mirror) {
        if (record.Get() == nullptr || !IsBlankFaxNumber(record->faxNumber)) continue;
        MessageBeep(MB_ICONWARNING);
        MessageBoxW(m_parentWindow, UILANFaxRecipientList::LoadText(1092).c_str(),
                    UILANFaxRecipientList::LoadText(1089).c_str(), MB_ICONWARNING);
        return false;
    }
    return true;
}

void UIPhonebookRecipientsMolecule::savePageState() {
    if (!m_listView) return;
    CZString valueName;
    // The name and the key must match those initialize loads the widths with.
    valueName.Format(u"Feature%d", FeatureIds::kRecipientName);
    SaveListViewColumnWidths(valueName, m_listView.get(),
                             ZelorUtilities::ConvertPrinterNameToRegistryKey(
                                 UILANFaxRecipientList::PrinterName(*m_featureServices), nullptr));
}

// ---- Messages and notifications ----------------------------------------------------------------

void UIPhonebookRecipientsMolecule::resetFilterEdit() {
    if (!m_edit) return;
    // Disarmed before the text is set, because the prompt itself raises a change message. Still
    // armed, handleMessage would take the prompt for a typed name and filter by it.
    m_editArmed = false;
    m_edit->setText(UILANFaxRecipientList::LoadText(kFilterPrompt));
    // Focus is moved only to a visible box, for the reason given in ApplyPhonebookSource.
    if (m_editVisible) SetFocus(m_edit->getHwnd());
    SendMessageW(m_edit->getHwnd(), EM_SETSEL, 0, -1);
    SendMessageW(m_edit->getHwnd(), EM_LINESCROLL, 0, 1);
}

bool UIPhonebookRecipientsMolecule::handleMessage(const _UIWindowsMessage& message) {
    switch (message.message) {
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(message.lParam);
            // Notifications from other controls of the dialog pass by here too; only those of the
            // list's own window count.
            if (!m_listView || header == nullptr || header->hwndFrom != m_listView->getHwnd()) break;
            if (header->code == NM_DBLCLK) {
                // A double click on the empty part of the list gives item -1 and opens nothing.
                if (reinterpret_cast<const NMITEMACTIVATE*>(message.lParam)->iItem >= 0) ShowEntryProperties();
            } else if (header->code == LVN_ITEMCHANGED) {
                const auto* change = reinterpret_cast<const NMLISTVIEW*>(message.lParam);
                if (static_cast<int>(header->idFrom) == m_listView->getId() && (change->uNewState & LVIS_SELECTED) != 0)
                    UpdateSelectionCounts();
            }
            break;
        }
        case WM_COMMAND:
            if (HIWORD(message.wParam) != EN_CHANGE) break;
            // The first change after the prompt is set only arms the box. Example: the prompt arms
            // it, typing A stores A and starts the timer, and typing n within 1000 ms stores An
            // and starts the wait again, so the file is loaded once, for An.
            if (m_edit && m_editArmed && m_editVisible) {
                m_filterText = m_edit->getText();
                SetTimer(message.hwnd, kFilterTimer, kFilterPause, nullptr);
            } else {
                m_editArmed = true;
            }
            break;
        case WM_TIMER: {
            // The filter's timer only: another timer of the page would
            // reload the source and lose the directory's results.
            if (message.wParam != kFilterTimer) break;
            // A Windows timer fires again and again until it is killed; without this the file
            // would be reloaded each second.
            KillTimer(message.hwnd, kFilterTimer);
            HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            // Reloads from the file with m_filterText, which LoadPhonebook hands to the phonebook.
            ApplyPhonebookSource();
            SetCursor(previous);
            // What the typed name found in the phonebook file.
            if (m_editVisible) SetFoundMessage(m_listView ? m_listView->getItemCount() : 0);
            break;
        }
        default:
            // The directory's two messages are passed on as events that switch the LDAP collection
            // on or off; this class keeps no flag of its own for them.
            if (message.message == LDAPPhonebook::kMessageDirectoryReachable) {
                m_featureServices->ProcessEvent(
                    EventNotification(EventId(DataModelIds::EVENT_ENABLE_LANFAX_LDAP_COLLECTION), m_parentWindow));
            } else if (message.message == LDAPPhonebook::kMessageDirectoryNotReachable) {
                m_featureServices->ProcessEvent(
                    EventNotification(EventId(DataModelIds::EVENT_DISABLE_LANFAX_LDAP_COLLECTION), m_parentWindow));
            }
            break;
    }
    return false;
}

void UIPhonebookRecipientsMolecule::ProcessNotification(const INotification& notification, unsigned) {
    try {
        // An event is a command and is finished here. Anything else is searched for setting
        // changes below.
        if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
            switch (event->GetEventId().GetEventEnum()) {
                case DataModelIds::EVENT_DRIVER_UI_LANFAX_ADD_REC_FROM_PHONEBOOK: ProcessAddFromPhonebookEvent(); break;
                case DataModelIds::EVENT_DRIVER_UI_SEARCH_PHONEBOOK: ProcessSearchPhonebookEvent(); break;
                case DataModelIds::EVENT_DRIVER_UI_PHONEBOOK_RECIPIENT_PROPERTIES: ShowEntryProperties(); break;
                case DataModelIds::EVENT_DRIVER_UI_LANFAX_UPDATE_PHONEBOOK_VIEW: ApplyPhonebookSource(); break;
                default: break;
            }
            return;
        }
        // One notification can carry many changes, as after a mass set. The flag makes them cause
        // one reading of the recipients, not one for each change.
        bool mirrored = false;
        for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
            const int settings = change->GetSettingsInstanceId().GetSettingsEnum();
            // A change in the capabilities redraws the rows from the entries already held; no file
            // is read for it.
            if (settings == DataModelIds::SETTINGS_CAPABILITIES) {
                FillListView(false);
                continue;
            }
            // Of the remaining settings only the current ones matter here.
            if (settings != DataModelIds::SETTINGS_CURRENT) continue;
            const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
            if (setting == nullptr) continue;
            switch (UILANFaxRecipientList::ColumnFeature(*setting)) {
                case UILANFaxRecipientList::kPhonebookSource:
                    // The rules write the source again when the directory's
                    // state changes: the same source keeps its entries (the
                    // directory's results among them).
                    if (currentSource() == m_shownSource) break;
                    // The filter is emptied before the source is applied, or the new file would be
                    // loaded with the name typed for the old one.
                    m_filterText.Empty();
                    ApplyPhonebookSource();
                    SetSearchMessage(CZString());
                    // Comes after ApplyPhonebookSource, which decides whether the box is visible
                    // and may take the focus.
                    resetFilterEdit();
                    break;
                case UILANFaxRecipientList::kCheckDuplicates:
                    // Read again into the member, so that IsDuplicateRecipient need not ask the
                    // settings for each entry.
                    m_checkDuplicates = UILANFaxRecipientList::ReadBoolean(
                        *m_featureServices, UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kCheckDuplicates));
                    break;
                // SearchLDAPPhonebook writes this feature itself. Without its own case the change
                // would fall to the default and read all recipients again for nothing.
                case UILANFaxRecipientList::kLdapState: break;
                // Any other feature reported is taken as a change to the recipients.
                default:
                    if (!mirrored) {
                        mirrored = true;
                        RefreshRecipientMirror();
                    }
                    break;
            }
        }
    } catch (const std::exception& e) {
        PhonebookFailure(&e, __LINE__, u"UIPhonebookRecipientsMolecule::ProcessNotification", m_parentWindow);
    }
}
