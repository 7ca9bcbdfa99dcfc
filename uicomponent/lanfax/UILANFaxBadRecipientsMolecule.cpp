/*
 * Shows the recipients of the fax job whose dial string is too long in a list view, and lets the
 * user correct or remove them. FindBadRecipients filters the job's list into m_badRecipients,
 * RefreshList turns those records into rows, and UpdateCounts publishes the row and selection
 * counts as features. Double-clicks arrive through handleMessage and button events through
 * ProcessNotification, and both end in the same edit and remove methods. These write to the job's
 * list first and then run FindBadRecipients and RefreshList again, because rows and records refer
 * to recipients by their index in that list. initialize has to run before
 * registerForNotifications, which fills the list view created there.
 */
#include "uicomponent/lanfax/UILANFaxBadRecipientsMolecule.h"

#include <algorithm>
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/controls/WinListView.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPaint.h"

using namespace UILANFaxRecipientList;

namespace {


// One table serves both directions of subscribe, so an event added here is registered and
// unregistered alike; it also needs a case in ProcessNotification to have an effect.
const DataModelIds::EventEnum kBadRecipientEvents[] = {
    DataModelIds::EVENT_DRIVER_UI_LANFAX_EDIT_BAD_RECIPIENT,
    DataModelIds::EVENT_DRIVER_UI_LANFAX_REMOVE_BAD_RECIPIENT,
    DataModelIds::EVENT_DRIVER_UI_LANFAX_REMOVE_ALL_BAD_RECIPIENTS,
};

}  // namespace

UILANFaxBadRecipientsMolecule::UILANFaxBadRecipientsMolecule(const _UIMoleculeInitStruct& init) : UIMolecule(init) {
    readDefinition();
}

UILANFaxBadRecipientsMolecule::~UILANFaxBadRecipientsMolecule() {
    // The feature services hold this object as an observer, so it must be taken off before its
    // memory goes away.
    if (m_registered) unregisterForNotifications();
}

UIMolecule* UILANFaxBadRecipientsMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UILANFaxBadRecipientsMolecule(init);
}

void UILANFaxBadRecipientsMolecule::readDefinition() {
    setSize(0, m_listHeight);
    // Gives every column a defined feature path before InsertColumns receives the array; FillRow
    // later uses the same array to fill the cells.
    for (FeatureIdWithContext& column : m_columnFeatures) column = TopLevel(kWildcard);
}

// The printer name comes first because the port lookup and both phonebooks need it. A failure in
// that part is reported and then left behind: the list view is still created, so recipients can be
// shown and edited without a phonebook.
void UILANFaxBadRecipientsMolecule::initialize(HWND dialog, HFONT font, HFONT, UIToolTips* toolTips) {
    m_parentWindow = dialog;
    m_printerName = PrinterName(*m_featureServices);
    m_printerPort = PrinterPort(m_printerName);
    try {
        m_phonebook.Initialize(dialog, m_printerName, false);
        m_directory.Initialize(dialog, m_printerName, m_printerPort);
    } catch (const std::exception& e) {
        ShowFailure(&e, __FILE__, __LINE__, u"UILANFaxBadRecipientsMolecule::initialize", dialog);
    } catch (...) {
        ShowFailure(nullptr, __FILE__, __LINE__, u"UILANFaxBadRecipientsMolecule::initialize", dialog);
    }
    const int id = m_idAllocator->allocateId(FeatureIds::kFaxOutCol, 56, -1, -1);
    for (const UIControlData* control : m_definition->getControls()) {
        const auto* list = dynamic_cast<const UIListViewControlData*>(control);
        // The test of m_listView lets only the first matching list definition through. The control
        // id is allocated once, before the loop, so a second list would share it.
        if (control->getType() != 18 || list == nullptr || m_listView) continue;
        m_listViewDefinition = list;
        m_listView = std::make_unique<UIListViewControl>(dialog, id, *m_services, font, POINT{m_x, m_y + kListOffset},
                                                         SIZE{m_width, m_listHeight}, true, toolTips, 0, false);
        m_listView->setExtendedListViewStyle(false);
        // Always the percents: this list stores no widths.
        m_mailboxInUse = InsertColumns(*m_listView, *list, *m_featureServices, m_features, nullptr, m_columnFeatures);
        m_listView->setEnableTooltips(true);
    }
}

// Registers or unregisters the same set of events and features. The order keys and paths must be
// equal in both directions, which is why a single method handles both.
void UILANFaxBadRecipientsMolecule::subscribe(bool on) {
    for (DataModelIds::EventEnum event : kBadRecipientEvents) {
        if (on)
            m_featureServices->RegisterObserver(*this, EventId(event), kEventOrderKey);
        else
            m_featureServices->UnregisterObserver(*this, EventId(event), kEventOrderKey);
    }
    // The wildcard pushed after the recipients path stands for the members of the list, so no
    // separate registration per recipient is needed as the list grows or shrinks.
    FeatureIdWithContext anyMember = RecipientsPath();
    anyMember.PushFeature(F(kWildcard));
    const SettingsInstanceId current(DataModelIds::SETTINGS_CURRENT);
    for (const FeatureIdWithContext& feature : {anyMember, TopLevel(kCheckDuplicates), TopLevel(kConfirmRemoval)}) {
        if (on)
            m_featureServices->RegisterObserver(*this, current, feature, kFeatureOrderKey);
        else
            m_featureServices->UnregisterObserver(*this, current, feature, kFeatureOrderKey);
    }
}

// The list and its counts are built before subscribe, so this object does not yet observe the
// features while it writes them. m_registered is set only after subscribe has returned, and
// unregisterForNotifications relies on it.
void UILANFaxBadRecipientsMolecule::registerForNotifications() {
    FindBadRecipients();
    RefreshList();
    UpdateCounts();
    m_featureServices->GetStringFeature(TopLevel(kPersonalPhonebookPath)).GetValue(m_personalPhonebookPath);
    subscribe(true);
    m_registered = true;
    m_checkDuplicates = ReadBoolean(*m_featureServices, TopLevel(kCheckDuplicates));
    m_confirmRemoval = ReadBoolean(*m_featureServices, TopLevel(kConfirmRemoval));
    m_featureServices->ProcessEvent(
        EventNotification(EventId(DataModelIds::EVENT_OBTAIN_LANFAX_REGISTRY_VALUES), m_parentWindow));
    m_directory.CheckLDAPSettings();
}

void UILANFaxBadRecipientsMolecule::unregisterForNotifications() {
    // Makes a repeated call harmless: the destructor also comes here if the dialog has not
    // unregistered before.
    if (!m_registered) return;
    m_registered = false;
    subscribe(false);
}

void UILANFaxBadRecipientsMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>&,
                                                      std::set<DialogId>&) {
    for (int feature : std::initializer_list<int>{
             kEntryIndex, kAddToPersonal, kItemCount, kSelectionCount, kEntryKind, FeatureIds::kRecipientName,
             kFaxNumber, FeatureIds::kRecipientOrganization, kVoiceNumber, FeatureIds::kRecipientEmailAddress}) {
        settings.InsertSetting(TopLevel(feature));
    }
    // The mailbox number is collected only when InsertColumns reported that the mailbox is in use,
    // the same condition that governs reading and writing it elsewhere in this class.
    if (m_mailboxInUse) settings.InsertSetting(TopLevel(FeatureIds::kRecipientMailboxNumber));
}

// Rebuilds m_badRecipients from scratch by testing each recipient's number together with the
// current dial prefix and suffix. Records from an earlier call must not be used to address the
// job's list after it has changed.
void UILANFaxBadRecipientsMolecule::FindBadRecipients() {
    m_badRecipients.clear();
    ListOfValuesRef list = m_featureServices->GetListOfValues(RecipientsPath());
    const unsigned n = list.GetNumItems();
    const CZString suffix = DialSuffix(*m_featureServices), prefix = DialPrefix(*m_featureServices);
    for (unsigned i = 0; i < n; ++i) {
        const ListOfFeaturesRef item = list.GetListOfFeatures(i);
        if (!ExceedsDialLimit(prefix, ReadText(item, kFaxNumber), suffix)) continue;
        SharedPtr<FAX_RECIPIENT> record = ReadRecipient(item, m_mailboxInUse);
        // The id is the position in the job's list, not in m_badRecipients. If recipients 1 and 4
        // of five are too long, the two records get the ids 1 and 4, and edits and removals use
        // these numbers as indexes.
        record->id = static_cast<int32_t>(i);
        m_badRecipients.push_back(record);
    }
}

void UILANFaxBadRecipientsMolecule::RefreshList() {
    if (!m_listView) return;
    HWND list = m_listView->getHwnd();
    // Drawing is off while rows are replaced, to avoid flicker. Turning it on again does not
    // repaint what changed meanwhile, so the InvalidateRect at the end is needed.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    m_listView->deleteAllData();
    for (const SharedPtr<FAX_RECIPIENT>& record : m_badRecipients) {
        if (record.Get() == nullptr) continue;
        // The record's id travels as the row's parameter; EditBadRecipient and RemoveBadRecipients
        // get it back with getItemParamSelection. A negative row means that the insertion failed,
        // and no cells are filled.
        const int row = m_listView->insertRowLparam(record->id, -1);
        if (row >= 0) FillRow(*m_listView, row, *record, m_columnFeatures);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void UILANFaxBadRecipientsMolecule::UpdateCounts() {
    if (!m_listView) return;
    ListOfFeaturesRef features = getFeatures();
    // Writes a count only if it cannot be read or differs, so repeated selection messages with the
    // same result do not set the feature again.
    const auto write = [&](int feature, int value) {
        IntegerFeatureRef count = features.GetIntegerFeature(F(feature));
        int current = 0;
        if (!count.GetValue(current) || current != value) count.SetValue(value);
    };
    write(kItemCount2, m_listView->getItemCount());
    write(kSelectionCount2, m_listView->getSelectedItemCount());
}

// A match needs both name and number to be equal, so two people sharing one fax number are not
// duplicates. With m_checkDuplicates off the answer is false without a search.
bool UILANFaxBadRecipientsMolecule::IsDuplicateRecipient(const CZString& name, const CZString& faxNumber) const {
    if (!m_checkDuplicates) return false;
    for (const SharedPtr<FAX_RECIPIENT>& record : m_badRecipients) {
        if (record.Get() != nullptr && name == CZString(record->name) && faxNumber == CZString(record->faxNumber))
            return true;
    }
    return false;
}

// Copies the selected record into the edit buffer, shows the dialog on that buffer and, if it is
// accepted, copies the buffer into the job's list. It works on exactly one selected row and
// otherwise returns without a change.
void UILANFaxBadRecipientsMolecule::EditBadRecipient() {
    if (!m_listView || m_listView->getSelectedItemCount() != 1) return;
    const int row = m_listView->getSelection(0);
    if (row < 0) return;
    const unsigned item = static_cast<unsigned>(m_listView->getItemParamSelection(row));
    // Holds its own shared pointer, so the old values stay available for comparison after the
    // dialog even if m_badRecipients is rebuilt while it is open.
    SharedPtr<FAX_RECIPIENT> record;
    for (const SharedPtr<FAX_RECIPIENT>& bad : m_badRecipients) {
        if (bad.Get() != nullptr && static_cast<unsigned>(bad->id) == item) record = bad;
    }
    if (record.Get() == nullptr) return;
    ListOfFeaturesRef buffer = m_featureServices->GetListOfFeatures(TopLevel(kEditBuffer));
    buffer.GetStringFeature(F(FeatureIds::kRecipientName)).SetValue(CZString(record->name));
    buffer.GetStringFeature(F(kFaxNumber)).SetValue(CZString(record->faxNumber));
    buffer.GetStringFeature(F(FeatureIds::kRecipientOrganization)).SetValue(CZString(record->organization));
    buffer.GetStringFeature(F(kVoiceNumber)).SetValue(CZString(record->voicePhoneNumber));
    buffer.GetStringFeature(F(FeatureIds::kRecipientEmailAddress)).SetValue(CZString(record->emailAddress));
    // A stored 0 means that there is no mailbox and goes into the buffer as kNoMailbox; a stored
    // 25 goes in as 25.
    if (m_mailboxInUse)
        buffer.GetIntegerFeature(F(FeatureIds::kRecipientMailboxNumber))
            .SetValue(record->mailboxNumber != 0 ? record->mailboxNumber : kNoMailbox);
    // Cleared before each dialog, so a choice made for an earlier recipient does not add this one
    // to the phonebook.
    m_featureServices->GetBooleanFeature(TopLevel(kAddToPersonal)).SetValue(false);
    if (!m_eventProcessor->displayDialog(kRecipientDialog, m_featureServices->GetFeatures(), m_parentWindow)) return;
    if (ReadBoolean(*m_featureServices, TopLevel(kAddToPersonal))) AddRecipientToPhonebook();
    const CZString name = ReadText(buffer, FeatureIds::kRecipientName), faxNumber = ReadText(buffer, kFaxNumber);
    // The record being edited is itself in m_badRecipients, so unchanged values would match it. If
    // only the e-mail address was edited, both comparisons are false and the duplicate search is
    // skipped.
    if ((name != CZString(record->name) || faxNumber != CZString(record->faxNumber)) &&
        IsDuplicateRecipient(name, faxNumber)) {
        CZString text;
        text.Format(LoadText(10375).c_str(), faxNumber.c_str(), name.c_str());
        MessageBeep(MB_ICONWARNING);
        MessageBoxW(m_parentWindow, text.c_str(), LoadText(10374).c_str(), MB_ICONWARNING);
        return;
    }
    ListOfValuesRef list = m_featureServices->GetListOfValues(RecipientsPath());
    // The index was taken before the dialog ran; it is checked against the list's present length
    // before use.
    if (item >= list.GetNumItems()) return;
    ListOfFeaturesRef target = list.GetListOfFeatures(item);
    for (int member :
         std::initializer_list<int>{FeatureIds::kRecipientName, kFaxNumber, FeatureIds::kRecipientOrganization,
                                    kVoiceNumber, FeatureIds::kRecipientEmailAddress})
        target.GetStringFeature(F(member)).SetValue(ReadText(buffer, member));
    if (m_mailboxInUse) {
        int mailbox = 0;
        buffer.GetIntegerFeature(F(FeatureIds::kRecipientMailboxNumber)).GetValue(mailbox);
        target.GetIntegerFeature(F(FeatureIds::kRecipientMailboxNumber)).SetValue(mailbox);
    }
    // Applies the length test again, so a recipient whose number is now short enough disappears
    // from the list, while one still too long stays with its new values.
    FindBadRecipients();
    RefreshList();
}

// Handles both the selected rows and the whole list. The question is worded for one recipient or
// for a number of them, and nothing is deleted before it has been answered with yes, if
// m_confirmRemoval asks for it.
void UILANFaxBadRecipientsMolecule::RemoveBadRecipients(bool all) {
    if (!m_listView) return;
    const int total = m_listView->getItemCount();
    const int n = all ? total : m_listView->getSelectedItemCount();
    if (n <= 0) return;
    CZString message, caption;
    if (n == 1) {
        int row = m_listView->getSelection(0);
        // Removing all with a single row in the list needs no selection: getSelection then gives a
        // negative row, and row 0 is the one to name in the question.
        if (row < 0) row = 0;
        CZString first, second;
        m_listView->getRowData(row, 0, first, kCellRoom);
        m_listView->getRowData(row, 1, second, kCellRoom);
        caption = LoadText(10370);
        message.Format(LoadText(10372).c_str(), first.c_str(), second.c_str());
    } else {
        caption = LoadText(10371);
        message.Format(LoadText(10373).c_str(), n);
    }
    if (m_confirmRemoval) {
        MessageBeep(MB_ICONQUESTION);
        if (MessageBoxW(m_parentWindow, message.c_str(), caption.c_str(), MB_ICONQUESTION | MB_YESNO) != IDYES) return;
    }
    std::vector<unsigned> items;
    // Also true when the user has selected every row by hand, so the whole list is walked in both
    // cases.
    if (n == total) {
        for (int row = 0; row < total; ++row) {
            m_listView->selectItem(row);
            items.push_back(static_cast<unsigned>(m_listView->getItemParamSelection(row)));
        }
    } else {
        // Each search starts one past the last hit. With rows 1 and 3 selected, the searches from
        // 0, 2 and 4 give 1, 3 and a negative value, which ends the loop.
        for (int row = m_listView->getSelection(0); row >= 0; row = m_listView->getSelection(row + 1))
            items.push_back(static_cast<unsigned>(m_listView->getItemParamSelection(row)));
    }
    // All indexes are passed in one call, because deleting one recipient shifts those behind it.
    // With 1 and 4 listed, removing 1 turns 4 into 3, so the records are renumbered by
    // FindBadRecipients right after.
    m_featureServices->GetListOfValues(RecipientsPath()).DeleteSpecificItems(items);
    FindBadRecipients();
    RefreshList();
    // An empty list has no row left that could be selected and so trigger UpdateCounts through
    // handleMessage.
    if (m_listView->getItemCount() == 0) UpdateCounts();
}

// Takes the values from the edit buffer, so it has to run while the buffer still holds the
// dialog's result. It returns true only if AddEntry reported success; an unready phonebook, an
// empty path or a failed opening gives false.
bool UILANFaxBadRecipientsMolecule::AddRecipientToPhonebook() {
    bool added = false;
    try {
        if (m_phonebook.IsReady() && !m_personalPhonebookPath.IsEmpty()) {
            if (m_phonebook.OpenPhonebook(m_personalPhonebookPath, false)) {
                ListOfFeaturesRef buffer = m_featureServices->GetListOfFeatures(TopLevel(kEditBuffer));
                const SharedPtr<FAX_RECIPIENT> record = ReadRecipient(buffer, m_mailboxInUse);
                added = m_phonebook.AddEntry(
                    ReadText(buffer, FeatureIds::kRecipientName), ReadText(buffer, kFaxNumber),
                    ReadText(buffer, FeatureIds::kRecipientOrganization), ReadText(buffer, kVoiceNumber),
                    ReadText(buffer, FeatureIds::kRecipientEmailAddress), record->mailboxNumber, true);
            }
            m_phonebook.ClosePhonebook();
        }
    } catch (const std::exception& e) {
        // The phonebook is closed before the message appears, so it does not stay open while the
        // user reads it.
        m_phonebook.ClosePhonebook();
        ShowFailure(&e, __FILE__, __LINE__, u"UILANFaxBadRecipientsMolecule::AddRecipientToPhonebook",
                    m_parentWindow);
        return false;
    } catch (...) {
        m_phonebook.ClosePhonebook();
        ShowFailure(nullptr, __FILE__, __LINE__, u"UILANFaxBadRecipientsMolecule::AddRecipientToPhonebook",
                    m_parentWindow);
        return false;
    }
    return added;
}

bool UILANFaxBadRecipientsMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_NOTIFY && m_listView) {
        const auto* header = reinterpret_cast<const NMHDR*>(message.lParam);
        if (header != nullptr && header->hwndFrom == m_listView->getHwnd()) {
            if (header->code == NM_DBLCLK) {
                // A double-click on the empty area below the rows carries the item -1 and is
                // ignored.
                if (reinterpret_cast<const NMITEMACTIVATE*>(message.lParam)->iItem >= 0) EditBadRecipient();
            } else if (header->code == LVN_ITEMCHANGED) {
                const auto* change = reinterpret_cast<const NMLISTVIEW*>(message.lParam);
                if (static_cast<int>(header->idFrom) == m_listView->getId() && (change->uNewState & LVIS_SELECTED) != 0)
                    UpdateCounts();
            }
        }
    }
    // The base class gets every message, including those already acted on here.
    return UIMolecule::handleMessage(message);
}

void UILANFaxBadRecipientsMolecule::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    if (event == nullptr) return;  // changes of the list need nothing here
    try {
        switch (event->GetEventId().GetEventEnum()) {
            case DataModelIds::EVENT_DRIVER_UI_LANFAX_EDIT_BAD_RECIPIENT:
                EditBadRecipient();
                break;
            case DataModelIds::EVENT_DRIVER_UI_LANFAX_REMOVE_BAD_RECIPIENT:
                RemoveBadRecipients(false);
                break;
            case DataModelIds::EVENT_DRIVER_UI_LANFAX_REMOVE_ALL_BAD_RECIPIENTS:
                RemoveBadRecipients(true);
                break;
            default:
                break;
        }
    } catch (const std::exception& e) {
        // Reported here, so a standard exception from editing or removing does not travel back
        // into the code that raised the event.
        ShowFailure(&e, __FILE__, __LINE__, u"UILANFaxBadRecipientsMolecule::ProcessNotification", m_parentWindow);
    }
}
