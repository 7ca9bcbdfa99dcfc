/*
 * Lists the members of one phonebook group and shows the properties of a selected member in a
 * dialog. The constructor takes the group's id and kind from the shared edit buffer;
 * registerForNotifications then opens the phonebook chosen as source and fills the list through
 * ApplyPhonebookSource, LoadPhonebook and ShowGroupMembers. The phonebook file stays open after
 * loading, since the members are read from it in a separate step. Rows carry an index into
 * m_groupMembers, which ShowMemberProperties uses to find the record for a double-click or an edit
 * event.
 */
#include "uicomponent/lanfax/UILANFaxGroupRecipientsMolecule.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/ui/ActivityIndicator.h"
#include "platform/controls/WinListView.h"
#include "platform/gdi/WinPaint.h"

namespace {

// Used for the molecule's size and for the list view's height, which have to agree.
constexpr int kGroupListHeight = 168;
constexpr int kGroupEntryDialog = 96;

const DataModelIds::EventEnum kGroupEvents[] = {
    DataModelIds::EVENT_DRIVER_UI_LANFAX_EDIT_GROUP_RECIPIENT,
    DataModelIds::EVENT_DRIVER_UI_LANFAX_ADD_RECIPIENTS_TO_GROUP,
    DataModelIds::EVENT_DRIVER_UI_LANFAX_REMOVE_GROUP_RECIPIENTS,
};

// Gives the failure report a fixed source name. The line is a parameter because __LINE__ must be
// expanded at the place of the catch; caught is null where the exception is not a std::exception.
void GroupFailure(const std::exception* caught, int line, const char16_t* function, HWND owner) {
    UILANFaxRecipientList::ShowFailure(caught, "uicomponent/uilanfaxgrouprecipientsmolecule", line, function, owner);
}

}  // namespace

// Whoever opens the dialog must have put the group's index and kind into the edit buffer
// beforehand. Both are read once and kept, as the same buffer later carries the details of a
// member.
UILANFaxGroupRecipientsMolecule::UILANFaxGroupRecipientsMolecule(const _UIMoleculeInitStruct& init) : UIMolecule(init) {
    ListOfFeaturesRef buffer =
        m_featureServices->GetListOfFeatures(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kEditBuffer));
    // Starts at -1 so that the id is defined even if the buffer supplies none. It is narrowed to
    // 16 bits below, where -1 stays -1.
    int id = -1;
    buffer.GetIntegerFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kEntryIndex)).GetValue(id);
    m_groupId = static_cast<int16_t>(id);
    ValueId kind;
    // m_groupType is assigned only after a successful read; the flag passed to GetValue asks for
    // no assertion when the option cannot be read.
    if (buffer.GetOptionFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kEntryKind))
            .GetValue(kind, FeatureRef::UFAE_NO_ASSERT))
        m_groupType = static_cast<int>(kind.GetValueEnum());
    readDefinition();
}

UILANFaxGroupRecipientsMolecule::~UILANFaxGroupRecipientsMolecule() {
    // Notifications stop first, so none can reach this object while its phonebooks are being
    // closed. The closing is needed because LoadPhonebook leaves the file open.
    if (m_registered) unregisterForNotifications();
    m_personalPhonebook.ClosePhonebook();
    m_sharedPhonebook.ClosePhonebook();
}

UIMolecule* UILANFaxGroupRecipientsMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UILANFaxGroupRecipientsMolecule(init);
}

void UILANFaxGroupRecipientsMolecule::readDefinition() {
    setSize(0, kGroupListHeight);
    for (FeatureIdWithContext& column : m_columnFeatures)
        column = UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kWildcard);
}

// Prepares both phonebooks, as the source is not looked at until registerForNotifications; the
// last argument of Initialize is false for the personal one and true for the shared one. After a
// reported failure the list view is still created.
void UILANFaxGroupRecipientsMolecule::initialize(HWND dialog, HFONT font, HFONT, UIToolTips* toolTips) {
    m_parentWindow = dialog;
    try {
        m_printerName = UILANFaxRecipientList::PrinterName(*m_featureServices);
        m_personalPhonebook.Initialize(dialog, m_printerName, false);
        m_sharedPhonebook.Initialize(dialog, m_printerName, true);
        m_printerPort = UILANFaxRecipientList::PrinterPort(m_printerName);
        m_phonebookEntries.clear();
    } catch (const std::exception& e) {
        GroupFailure(&e, __LINE__, u"UILANFaxGroupRecipientsMolecule::initialize", dialog);
    } catch (...) {
        GroupFailure(nullptr, __LINE__, u"UILANFaxGroupRecipientsMolecule::initialize", dialog);
    }
    const int id = m_idAllocator->allocateId(FeatureIds::kFaxOutCol, 71, -1, -1);
    for (const UIControlData* control : m_definition->getControls()) {
        const auto* list = dynamic_cast<const UIListViewControlData*>(control);
        // Takes the first list definition only; later ones fail the test of m_listView, and the
        // single allocated id is not used twice.
        if (control->getType() != 18 || list == nullptr || m_listView) continue;
        m_listViewDefinition = list;
        m_listView = std::make_unique<UIListViewControl>(dialog, id, *m_services, font,
                                                         POINT{m_x, m_y + UILANFaxRecipientList::kListOffset},
                                                         SIZE{m_width, kGroupListHeight}, true, toolTips, 0, false);
        m_listView->setExtendedListViewStyle(false);
        m_mailboxInUse = UILANFaxRecipientList::InsertColumns(*m_listView, *list, *m_featureServices, m_features,
                                                              nullptr, m_columnFeatures);
        m_listView->setEnableTooltips(true);
    }
}

// The helper takes plain integers, so the event table is copied into a vector first. Registering
// and unregistering pass the same events.
void UILANFaxGroupRecipientsMolecule::subscribe(bool on) {
    const std::vector<int> events(std::begin(kGroupEvents), std::end(kGroupEvents));
    UILANFaxRecipientList::SubscribePhonebookList(*m_featureServices, *this, events, on);
}

// The order matters: the source gets its default before it is read, the rows exist before they are
// counted, and observing starts only after these steps have written their features.
void UILANFaxGroupRecipientsMolecule::registerForNotifications() {
    UILANFaxRecipientList::DefaultPhonebookToSource(*m_featureServices);
    ApplyPhonebookSource();
    UpdateCounts();
    subscribe(true);
    m_registered = true;
    m_featureServices->ProcessEvent(
        EventNotification(EventId(DataModelIds::EVENT_OBTAIN_LANFAX_REGISTRY_VALUES), m_parentWindow));
}

// Does nothing unless registered, so the destructor can follow an earlier call by the dialog.
void UILANFaxGroupRecipientsMolecule::unregisterForNotifications() {
    if (!m_registered) return;
    m_registered = false;
    subscribe(false);
}

void UILANFaxGroupRecipientsMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>&,
                                                        std::set<DialogId>&) {
    settings.InsertSetting(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kItemCount3));
    settings.InsertSetting(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kSelectionCount3));
}

// Loads the phonebook that the source feature names and then shows the group. ShowGroupMembers
// chooses its phonebook by the group's kind instead, so source and kind must agree: for a personal
// group with the shared source, opening the shared file alone yields no rows.
void UILANFaxGroupRecipientsMolecule::ApplyPhonebookSource() {
    m_phonebookSource = UILANFaxRecipientList::OptionNumber(
        *m_featureServices, UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kPhonebookSource));
    if (m_phonebookSource == UILANFaxRecipientList::kSourcePersonal)
        LoadPhonebook(m_personalPhonebook, UILANFaxRecipientList::kPersonalPhonebookPath);
    else if (m_phonebookSource == UILANFaxRecipientList::kSourceShared)
        LoadPhonebook(m_sharedPhonebook, UILANFaxRecipientList::kSharedPhonebookPath);
    else
        m_phonebookEntries.clear();
    ShowGroupMembers();
}

// Opens the file at the path stored in the given feature and reads its entries. The result is true
// only if the file was opened and loaded; an unready phonebook, an empty path or an exception
// gives false.
bool UILANFaxGroupRecipientsMolecule::LoadPhonebook(PhonebookDB& phonebook, int pathFeature) {
    bool loaded = false;
    try {
        CZString path;
        m_featureServices->GetStringFeature(UILANFaxRecipientList::TopLevel(pathFeature)).GetValue(path);
        // Cleared before the checks, so entries of a previous source do not remain when this one
        // cannot be opened.
        m_phonebookEntries.clear();
        if (phonebook.IsReady() && !path.IsEmpty()) {
            CActivityIndicator indicator(m_parentWindow, IndicatorCentered);
            UILANFaxRecipientList::StartBusy(indicator, 1651, 100, 200);
            // The object may still have a file open from an earlier load, as nothing closes it
            // after loading.
            phonebook.ClosePhonebook();
            // The file stays open: the members are read from it.
            if (phonebook.OpenPhonebook(path, false)) {
                // The filter is set before loading so that it applies to the entries read next.
                phonebook.SetPhonebookFilter(m_filterText);
                phonebook.LoadPhonebook(m_phonebookEntries, true);
                loaded = true;
            }
            indicator.StopActivity();
        }
    } catch (const std::exception& e) {
        GroupFailure(&e, __LINE__, u"UILANFaxGroupRecipientsMolecule::LoadPhonebook", m_parentWindow);
        return false;
    } catch (...) {
        GroupFailure(nullptr, __LINE__, u"UILANFaxGroupRecipientsMolecule::LoadPhonebook", m_parentWindow);
        return false;
    }
    return loaded;
}

// Reads the members afresh and replaces all rows. A group of another kind, or a phonebook that is
// not open, leaves m_groupMembers and therefore the list empty.
void UILANFaxGroupRecipientsMolecule::ShowGroupMembers() {
    if (!m_listView) return;
    m_groupMembers.clear();
    if (m_groupType == kFaxRecipientPersonalGroup || m_groupType == kFaxRecipientSharedGroup) {
        PhonebookDB& phonebook = m_groupType == kFaxRecipientPersonalGroup ? m_personalPhonebook : m_sharedPhonebook;
        if (phonebook.isPhonebookOpen()) {
            // LoadGroupMembers is given no group of its own, so the current group has to be set
            // first.
            phonebook.SetCurrentGroupId(m_groupId);
            phonebook.LoadGroupMembers(m_groupMembers);
        }
    }
    HWND list = m_listView->getHwnd();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    m_listView->deleteAllData();
    for (size_t i = 0; i < m_groupMembers.size(); ++i) {
        const SharedPtr<FAX_RECIPIENT>& member = m_groupMembers[i];
        // Members without a name get no row but keep their place in m_groupMembers, so row numbers
        // and indexes can differ. If member 1 of three is nameless, rows 0 and 1 carry the indexes
        // 0 and 2.
        if (member.Get() == nullptr || member->name[0] == 0) continue;
        const int row = m_listView->insertRowLparam(static_cast<LONG>(i), -1);
        if (row >= 0) UILANFaxRecipientList::FillRow(*m_listView, row, *member, m_columnFeatures);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    // Needed because the rows changed while drawing was off, and turning it on does not repaint
    // them.
    InvalidateRect(list, nullptr, TRUE);
}

// Publishes the row and selection counts as features; without a list view they are left as they
// are.
void UILANFaxGroupRecipientsMolecule::UpdateCounts() {
    if (!m_listView) return;
    ListOfFeaturesRef features = getFeatures();
    features.GetIntegerFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kItemCount3))
        .SetValue(m_listView->getItemCount());
    features.GetIntegerFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kSelectionCount3))
        .SetValue(m_listView->getSelectedItemCount());
}

// Works for exactly one selected row. The member's values are all copied into the edit buffer
// before the dialog opens, so the dialog depends on the buffer and not on the record.
void UILANFaxGroupRecipientsMolecule::ShowMemberProperties() {
    if (!m_listView || m_listView->getSelectedItemCount() != 1) return;
    const int row = m_listView->getSelection(0);
    if (row < 0) return;
    const size_t index = static_cast<size_t>(m_listView->getItemParamSelection(row));
    // The row's parameter is checked before it is used as an index; a negative one becomes a huge
    // size_t and is turned away by the same test.
    if (index >= m_groupMembers.size() || m_groupMembers[index].Get() == nullptr) return;
    const FAX_RECIPIENT& member = *m_groupMembers[index];
    ListOfFeaturesRef buffer =
        m_featureServices->GetListOfFeatures(UILANFaxRecipientList::TopLevel(UILANFaxRecipientList::kEditBuffer));
    buffer.GetStringFeature(UILANFaxRecipientList::F(FeatureIds::kRecipientName)).SetValue(CZString(member.name));
    buffer.GetStringFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kFaxNumber))
        .SetValue(CZString(member.faxNumber));
    buffer.GetStringFeature(UILANFaxRecipientList::F(FeatureIds::kRecipientOrganization))
        .SetValue(CZString(member.organization));
    buffer.GetStringFeature(UILANFaxRecipientList::F(UILANFaxRecipientList::kVoiceNumber))
        .SetValue(CZString(member.voicePhoneNumber));
    buffer.GetStringFeature(UILANFaxRecipientList::F(FeatureIds::kRecipientEmailAddress))
        .SetValue(CZString(member.emailAddress));
    if (m_mailboxInUse)
        buffer.GetIntegerFeature(UILANFaxRecipientList::F(FeatureIds::kRecipientMailboxNumber))
            .SetValue(member.mailboxNumber);
    // The dialog's result is not used: nothing is copied from the buffer back to the member or the
    // phonebook.
    m_eventProcessor->displayDialog(kGroupEntryDialog, m_featureServices->GetFeatures(), m_parentWindow);
}

bool UILANFaxGroupRecipientsMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_NOTIFY && m_listView) {
        const auto* header = reinterpret_cast<const NMHDR*>(message.lParam);
        if (header != nullptr && header->hwndFrom == m_listView->getHwnd()) {
            if (header->code == NM_DBLCLK) {
                // An item of -1 means that the double-click hit no row.
                if (reinterpret_cast<const NMITEMACTIVATE*>(message.lParam)->iItem >= 0) ShowMemberProperties();
            } else if (header->code == LVN_ITEMCHANGED && static_cast<int>(header->idFrom) == m_listView->getId()) {
                // Runs for every item change, losing the selection included, so the selection
                // count can also fall back to 0.
                UpdateCounts();
            }
        }
    }
    return UIMolecule::handleMessage(message);
}

void UILANFaxGroupRecipientsMolecule::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    // Feature changes arrive through the same method but are no EventNotification, so the cast
    // gives null and they end here.
    if (event == nullptr ||
        event->GetEventId().GetEventEnum() != DataModelIds::EVENT_DRIVER_UI_LANFAX_EDIT_GROUP_RECIPIENT)
        return;
    try {
        ShowMemberProperties();
    } catch (const std::exception& e) {
        GroupFailure(&e, __LINE__, u"UILANFaxGroupRecipientsMolecule::ProcessNotification", m_parentWindow);
    }
}
