/*
 * Fills a two-column list with the user's own saved settings and the shared ones, and asks the
 * host to move selected sets from one group to the other. fillList writes the rows from two option
 * features and keeps the host's names in m_requestNames, which a row reaches through its item
 * value. Notifications from the list window lead to updateSelectionState, which publishes counts
 * and a status to the data model. The two dialog events end in moveSelected, which collects names,
 * sends the requests and refills the list. initialize has to run before registerForNotifications,
 * because nothing is filled without a list window.
 */
#include "uicomponent/summaries/UIShareSavedSettingsMolecule.h"

#include <vector>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/datalayer/UIOptionFeatureState.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/controls/WinListView.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

// Named, not anonymous: the unity batches join this file with others.
namespace sharesavedsettings {
namespace {

constexpr int kMoleculeType = 75;
constexpr int kListViewKind = 18;
// The first value made at run time: a set the user saved.
constexpr int kFirstRunTimeValue = 10146;
// A feature number, not a count: updateSelectionState writes the number of rows into this feature.
constexpr int kRowCount = 2228;
// The two values updateSelectionState gives the status feature. One own set in the selection is
// enough for the second, even beside shared ones.
constexpr int kStatusShared = 20211;
constexpr int kStatusUnshared = 20212;
constexpr int kListHeight = 110;
constexpr int kListOffset = 9;
// These texts do more than label a row: isRowShared compares column 1 with the shared text, so the
// two must differ in whatever language is loaded.
constexpr UINT kOwnText = 14009;
constexpr UINT kSharedText = 14008;
constexpr UINT kOverwriteBefore = 238;
constexpr UINT kOverwriteAfter = 241;
constexpr UINT kOverwriteCaption = 289;
// Registration and removal pass the same key; a change to one call has to be made in the other
// too.
constexpr unsigned kEventOrderKey = 26022;
// A name is read in steps of this many characters until it fits.
constexpr int kNameStep = 256;

// Builds a path of a single feature, with no collection around it.
FeatureIdWithContext AtJob(int number) { return FeatureIdWithContext(FeatureId(static_cast<tagFeatureEnum>(number))); }

CZString Text(UINT id) { return TextResourceLoader::LoadStringW(id); }

// The supported values of an option feature, in the order of its capability.
std::vector<ValueId> OfferedValues(FeatureServices& services, int feature) {
    std::vector<ValueId> values;
    // An unsupported feature or a missing capability gives an empty vector, so fillList simply
    // adds no rows for that group.
    if (!services.IsFeatureSupported(AtJob(feature), true)) return values;
    std::unique_ptr<const OptionCapability> capability =
        services.GetOptionFeature(AtJob(feature)).GetOptionCapabilities();
    if (!capability) return values;
    for (int i = 0; i < capability->GetNumberOfValues(); ++i)
        values.push_back(capability->GetOptionWithState(static_cast<unsigned>(i)).GetValueId());
    return values;
}

}  // namespace
}  // namespace sharesavedsettings

using namespace sharesavedsettings;

// The list control does not exist yet, so m_listView stays empty and the methods that use it test
// for that. readDefinition is called with its class name because virtual dispatch in a constructor
// would not reach a derived class anyway.
UIShareSavedSettingsMolecule::UIShareSavedSettingsMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_listDefinition(nullptr),
      m_listHeight(kListHeight),
      m_sorted(false),
      m_sortColumn(0),
      m_dialog(nullptr),
      m_listId(0),
      m_registered(false) {
    UIShareSavedSettingsMolecule::readDefinition();
}

// Removes the observer if the dialog did not do so before, so that the feature services keep no
// reference to a destroyed object.
UIShareSavedSettingsMolecule::~UIShareSavedSettingsMolecule() {
    if (m_registered) unregisterForNotifications();
}

UIMolecule* UIShareSavedSettingsMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIShareSavedSettingsMolecule(init);
}

// Takes the first control of kind 18 and keeps it on a repeated call, since a definition already
// found is not replaced.
void UIShareSavedSettingsMolecule::readDefinition() {
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() != kListViewKind || m_listDefinition != nullptr) continue;
        m_listDefinition = dynamic_cast<const UIListViewControlData*>(control);
    }
    setSize(0, m_listHeight);
}

void UIShareSavedSettingsMolecule::initialize(HWND dialog, HFONT font, HFONT, UIToolTips* toolTips) {
    m_dialog = dialog;
    m_toolTips = toolTips;
    // The id is kept because handleMessage compares it with idFrom before it reacts to a changed
    // item.
    m_listId = m_idAllocator->allocateId(FeatureIds::kZdrvSavedSettings, kMoleculeType, -1, -1);
    for (const UIControlData* control : m_definition->getControls()) {
        const auto* list = dynamic_cast<const UIListViewControlData*>(control);
        // Testing m_listView as well means that a second list definition cannot replace the
        // control built from the first.
        if (list == nullptr || control->getType() != kListViewKind || m_listView) continue;
        m_listView = std::make_unique<UIListViewControl>(dialog, m_listId, *m_services, font,
                                                         POINT{m_x, m_y + kListOffset}, SIZE{m_width, m_listHeight},
                                                         true, toolTips, 0, true);
        int index = 0;
        for (const auto& column : list->getColumns())
            m_listView->insertColumn(index++, -1, column->getTitle(), static_cast<unsigned>(column->getWidth()));
        m_listView->setEnableTooltips(true);
        // After the loop index equals the number of columns, so there is one flag per column;
        // sortByColumn uses the size of this vector as its range check.
        m_sortAscending.assign(static_cast<size_t>(index), 1);
        m_listDefinition = list;
    }
}

// The list is filled on each call, but the observers are added once: the test of m_registered
// stands after the filling, so a repeated call refreshes the rows without registering twice.
void UIShareSavedSettingsMolecule::registerForNotifications() {
    fillList();
    // The counts of the rows just filled, so the buttons' rules never see
    // those of an earlier opening.
    updateSelectionState();
    if (m_registered) return;
    for (EventEnum event : {EVENT_DRIVER_UI_SHARE_SAVED_SETTING, EVENT_DRIVER_UI_UNSHARE_SAVED_SETTING})
        m_featureServices->RegisterObserver(*this, EventId(event), kEventOrderKey);
    m_registered = true;
}

void UIShareSavedSettingsMolecule::unregisterForNotifications() {
    if (!m_registered) return;
    for (EventEnum event : {EVENT_DRIVER_UI_SHARE_SAVED_SETTING, EVENT_DRIVER_UI_UNSHARE_SAVED_SETTING})
        m_featureServices->UnregisterObserver(*this, EventId(event), kEventOrderKey);
    m_registered = false;
}

void UIShareSavedSettingsMolecule::dump() const {
    UIMolecule::dump();
    if (m_listView) m_listView->dump();
}

// Reacts to the list's own notifications and still passes the message on to the common handler,
// whose result is returned. A change of selection arrives as LVN_ITEMCHANGED, which keeps the
// published counts current.
bool UIShareSavedSettingsMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_NOTIFY && m_listView && message.lParam != 0) {
        const auto* header = reinterpret_cast<const NMHDR*>(message.lParam);
        if (header->hwndFrom == m_listView->getWindow()) {
            if (header->code == LVN_COLUMNCLICK) {
                sortByColumn(reinterpret_cast<const NMLISTVIEW*>(message.lParam)->iSubItem);
            } else if (header->code == LVN_ITEMCHANGED && static_cast<int>(header->idFrom) == m_listId) {
                updateSelectionState();
            }
        }
    }
    return handleCommonMessage(message, m_listView.get());
}

void UIShareSavedSettingsMolecule::sortByColumn(int column) {
    if (column < 0 || static_cast<size_t>(column) >= m_sortAscending.size()) return;
    // A reference, so the flip below is stored. Flags start at 1: the first click on a column
    // passes false and leaves 0, the second passes true and leaves 1. Other columns keep their
    // flags.
    unsigned char& ascending = m_sortAscending[static_cast<size_t>(column)];
    m_listView->SortListView(column, ascending == 0);
    ascending = ascending != 0 ? 0 : 1;
    m_sorted = true;
    m_sortColumn = column;
}

void UIShareSavedSettingsMolecule::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    if (event == nullptr) return;
    switch (event->GetEventId().GetEventEnum()) {
        case EVENT_DRIVER_UI_SHARE_SAVED_SETTING:
            shareSelected();
            break;
        case EVENT_DRIVER_UI_UNSHARE_SAVED_SETTING:
            unshareSelected();
            break;
        default:
            break;
    }
}

// Rebuilds the rows and m_requestNames together, as the item values of the rows are indexes into
// that vector. Redrawing is off meanwhile, so the list has to be invalidated at the end to show
// the new rows.
void UIShareSavedSettingsMolecule::fillList() {
    if (!m_listView) return;
    HWND list = m_listView->getWindow();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    m_listView->deleteAllData();
    m_requestNames.clear();
    const auto append = [&](const ValueId& value, UINT state) {
        // The item value is the index the name is about to get. With three own sets at 0 to 2, the
        // first shared one gets 3 and keeps it when sorting moves its row. A failed insert adds no
        // name, so the indexes stay in step.
        const int row = m_listView->insertRowLparam(static_cast<LONG>(m_requestNames.size()), 0);
        if (row < 0) return;
        m_requestNames.push_back(value.GetDisplayString());
        m_listView->changeRowData(row, 0, shownName(value));
        m_listView->changeRowData(row, 1, Text(state));
    };
    for (const ValueId& value : OfferedValues(*m_featureServices, FeatureIds::kZdrvSavedSettings)) {
        if (static_cast<int>(value.GetValueEnum()) != ValueIds::kZdrvSavedSettings_DrvSavedSettingsDefaultSettings)
            append(value, kOwnText);
    }
    for (const ValueId& value : OfferedValues(*m_featureServices, FeatureIds::kZdrvSharedSavedSettings))
        append(value, kSharedText);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// Publishes the counts and the kind of the selection. It must follow each refill, because the
// feature values would otherwise still describe the old rows.
void UIShareSavedSettingsMolecule::updateSelectionState() {
    if (!m_listView) return;
    const auto publish = [&](int feature, int count) {
        IntegerFeatureRef reference = m_featureServices->GetIntegerFeature(AtJob(feature));
        int stored = 0;
        // Sets the feature when it has no readable value or a different one; an equal count is not
        // written again.
        if (!reference.GetValue(stored, FeatureRef::UFAE_NO_ASSERT) || stored != count) reference.SetValue(count);
    };
    publish(kRowCount, m_listView->getItemCount());
    const int selected = m_listView->getSelectedItemCount();
    publish(FeatureIds::kZdrvPrivUiSavedSettingsSelectionCount, selected);
    // With nothing selected the status keeps its last value, so it has a meaning only while the
    // selected count is above zero.
    if (selected == 0) return;
    bool ownSelected = false;
    // Each search starts one row after the last hit, and the loop ends at the first own set, which
    // already decides the status.
    for (int row = m_listView->getSelection(0); row >= 0 && !ownSelected; row = m_listView->getSelection(row + 1))
        ownSelected = !isRowShared(row);
    m_featureServices->GetOptionFeature(AtJob(FeatureIds::kZdrvPrivUiSavedSettingsStatus))
        .SetValue(ValueId(static_cast<tagValueEnum>(ownSelected ? kStatusUnshared : kStatusShared)));
}

CZString UIShareSavedSettingsMolecule::cellText(int row, int column) {
    CZString text;
    for (int room = kNameStep;; room *= 2) {
        // A count that reaches room is taken as a cut-off text, and the cell is read again with
        // twice the room: 256, 512, 1024 and so on.
        const int read = m_listView->getRowData(row, column, text, room);
        if (read < room) return text;
    }
}

CZString UIShareSavedSettingsMolecule::shownName(const ValueId& value) const {
    // A built-in set is named by its words; a set the user saved by its name.
    if (static_cast<int>(value.GetValueEnum()) >= kFirstRunTimeValue || m_stringGenerator == nullptr)
        return value.GetDisplayString();
    return m_stringGenerator->substituteToken(L'%', m_stringGenerator->valueText(value.GetValueEnum()));
}

// Finds the name through the item value, not the row number, because sorting changes row numbers.
// An unreadable item or an index out of range gives an empty name, which moveSelected drops.
CZString UIShareSavedSettingsMolecule::requestName(int row) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!m_listView->getItem(item) || item.lParam < 0 || static_cast<size_t>(item.lParam) >= m_requestNames.size())
        return CZString();
    return m_requestNames[static_cast<size_t>(item.lParam)];
}

// The state is read back from the text shown in column 1. A cell without the shared text, an empty
// one included, counts as an own set.
bool UIShareSavedSettingsMolecule::isRowShared(int row) { return cellText(row, 1) == Text(kSharedText); }

// Returns true without asking when the target list has no such name. The question is put together
// from two texts with the name between them.
bool UIShareSavedSettingsMolecule::confirmOverwrite(const CZString& name, int feature) {
    CZString found;
    if (!UIOptionFeatureState::FindOptionValueByDisplayString(*m_featureServices, AtJob(feature), name, true, found))
        return true;
    CZString question = Text(kOverwriteBefore);
    question += name;
    question += Text(kOverwriteAfter);
    return MessageBoxW(m_dialog, question.c_str(), Text(kOverwriteCaption).c_str(), MB_YESNO | MB_ICONWARNING) !=
           IDNO;
}

void UIShareSavedSettingsMolecule::moveSelected(bool toShared) {
    if (!m_listView) return;
    // The names first: the host answers each request at once, and the list
    // is filled again only after the last one.
    std::vector<CZString> names;
    for (int row = m_listView->getSelection(0); row >= 0; row = m_listView->getSelection(row + 1)) {
        // A mixed selection is allowed: rows already in the wanted state are passed over, so
        // sharing one own and one shared set sends one request.
        if (isRowShared(row) == toShared) continue;
        CZString name = requestName(row);
        if (!name.IsEmpty()) names.push_back(name);
    }
    const int other = toShared ? FeatureIds::kZdrvSharedSavedSettings : FeatureIds::kZdrvSavedSettings;
    const EventId request(toShared ? EVENT_SHARE_SAVED_SETTING : EVENT_UNSHARE_SAVED_SETTING);
    for (CZString& name : names) {
        // Answering No skips this set alone; the remaining names are still handled.
        if (!confirmOverwrite(name, other)) continue;
        m_featureServices->ProcessEvent(
            EventWithFeatureNotification(request, AtJob(FeatureIds::kZdrvPrivUiSavedSettingsStatus), &name));
    }
    // Runs even when no request was sent. Refilling deletes the old rows and their selection, so
    // the counts are published again after it.
    fillList();
    updateSelectionState();
}
