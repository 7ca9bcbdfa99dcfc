/*
 * Shows the covers, inserts and page exceptions of a job as rows of a list view and carries out
 * the add, edit, delete, move and undo events on them. Rows are made from m_summaryItems, and a
 * row's lParam is an index into that list, so both are replaced together in rebuildList. Actions
 * change the settings inside a transaction; the change notifications come back through
 * ProcessNotification, which rebuilds the rows and the features describing them. m_refreshAllowed
 * holds this back while a dialog or an undo runs, and m_rememberedRows with m_lastAction carry the
 * selection across a rebuild. initialize has to run before registerForNotifications, since it
 * creates the list that the first build fills.
 */
#include "uicomponent/summaries/UISpecialPagesSummaryMolecule.h"

#include "uicomponent/handlers/SpecialPageEditRequest.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/summaries/UISpecialPagesSummaryGenerators.h"
#include "uicomponent/controls/UIToolTips.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/specialpages/Covers.h"
#include "datamodel/specialpages/ExceptionList.h"
#include "datamodel/specialpages/InsertList.h"
#include "datamodel/specialpages/SelectedSpecialPageItems.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/ui/MouseCursor.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinCursor.h"
#include "platform/controls/WinListView.h"
#include "platform/gdi/WinPaint.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace specialpagesmolecule {

// Types of the two controls that initialize looks for in the molecule's definition; controls of
// other types are passed over.
constexpr int kListViewKind = 18, kSummaryKind = 10;
// The list starts 9 below the molecule's top and takes the rest of its height: 143 - 9 = 134.
constexpr int kMoleculeType = 45, kMoleculeHeight = 143, kListTop = 9;
// Order keys handed over on registering and again on unregistering: the first for events, the
// second for settings. Both directions have to use the same key.
constexpr unsigned kEventOrderKey = 26022, kSettingOrderKey = 26017;

// Texts of the rows.
enum : UINT {
    // Page and kind texts for columns 0 and 1. kInsertAfterPagesText is not shown in a row:
    // editSpecialPage writes it, or kInsertAtStartPages, to the insert option of the dialog.
    kFrontCoverPages = 10072, kBackCoverPages = 10073, kExceptionKind = 10074, kInsertKind = 10075,
    kInsertAtStartPages = 10076, kInsertAfterPagesText = 10077, kCoverKind = 10160,
};
// The dialogs.
enum : int {
    // An id chosen by addSpecialPage or editSpecialPage needs its own case in
    // openSpecialPageDialog. One without a case opens no window and counts as not confirmed.
    kCoverDialog = 128, kCoverSame = 129, kCoverDifferent = 131, kCoverNoneDifferent = 130,
    kCoverNoneDifferentProduction = 132, kCoverDifferentProduction = 133, kCoverNoneDifferentCaldris = 249,
    kCoverDifferentCaldris = 250, kInsertDialog = 134, kInsertEditProduction = 135, kInsertMultiProduction = 136,
    kInsertAddOther = 137, kInsertEdit = 138, kInsertMulti = 139, kExceptionDialog = 140, kExceptionEdit = 141,
    kExceptionMulti = 142, kExceptionSheet = 28, kExceptionSheetEdit = 29, kExceptionSheetMulti = 30,
};

// The events that setRegistered subscribes to. A new one also needs a case in ProcessNotification,
// where an unknown event is ignored.
constexpr EventEnum kEvents[] = {EVENT_DRIVER_UI_SPECIAL_PAGE_ADD,    EVENT_DRIVER_UI_SPECIAL_PAGE_EDIT,
                                 EVENT_DRIVER_UI_SPECIAL_PAGE_DELETE, EVENT_DRIVER_UI_SPECIAL_PAGE_DELETE_ALL,
                                 EVENT_DRIVER_UI_SPECIAL_PAGE_UNDO,   EVENT_DRIVER_UI_MOVE_UP,
                                 EVENT_DRIVER_UI_MOVE_DOWN};

// The feature numbers are plain ints here, while the data model wants its own enumeration type.
FeatureId Numbered(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }
// A path of this one feature, without the molecule's context in front. The member function feature
// builds the path below that context.
FeatureIdWithContext AtJob(int number) { return FeatureIdWithContext(Numbered(number)); }

// Refreshing stays off for the life of the hold, and is allowed again
// however the scope ends.
class RefreshHold {
public:
    explicit RefreshHold(bool& allowed) : m_allowed(allowed) { m_allowed = false; }
    // The flag becomes true, not what it was before, so holds must not be nested: the end of an
    // inner one would allow refreshing while the outer one still lives.
    ~RefreshHold() { m_allowed = true; }
    // A copy would allow refreshing again at its own end, before the original hold is over.
    RefreshHold(const RefreshHold&) = delete;
    RefreshHold& operator=(const RefreshHold&) = delete;

private:
    // Refers to the owner's flag, which has to outlive the hold.
    bool& m_allowed;
};

// Front and back cover share their dialogs, so editing needs no distinction between the two.
bool IsCover(const SpecialPageSummaryItem& item) {
    const SpecialPageSummaryItem::OrderEnum order = item.GetSamePageOrderEnum();
    return order == SpecialPageSummaryItem::ORDER_FRONT_COVER || order == SpecialPageSummaryItem::ORDER_BACK_COVER;
}

}  // namespace specialpagesmolecule
}  // namespace

using namespace specialpagesmolecule;

// The caller receives a plain pointer to a new object and owns it. The second argument is not
// used.
UIMolecule* UISpecialPagesSummaryMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UISpecialPagesSummaryMolecule(init);
}

// Reads only what depends on the printer; the window controls follow in initialize, once there is
// a parent dialog.
UISpecialPagesSummaryMolecule::UISpecialPagesSummaryMolecule(const _UIMoleculeInitStruct& init) : UIMolecule(init) {
    readDefinition();
}

// The list view is held by a plain pointer and released here. Deleting is harmless when initialize
// found no list control, as the pointer is then null.
UISpecialPagesSummaryMolecule::~UISpecialPagesSummaryMolecule() {
    delete m_listView;
    m_rememberedRows.clear();
}

// Sets the height and keeps three facts about the printer, which later decide between the dialogs:
// the two controller families and whether front and back cover may differ.
void UISpecialPagesSummaryMolecule::readDefinition() {
    setSize(0, kMoleculeHeight);
    // Without feature services the height is set but the three flags keep their initial values.
    if (m_featureServices == nullptr) return;
    const int family = m_featureServices->GetFeatures()
                           .GetOptionFeature(Numbered(FeatureIds::kZdrvPrinterControllerFamily))
                           .GetValue()
                           .GetValueEnum();
    m_productionFamily = family == ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp;
    m_caldrisFamily = family == ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris;
    const std::unique_ptr<const OptionCapability> covers =
        m_featureServices->GetOptionFeature(feature(FeatureIds::kZdrvCoverOptions)).GetOptionCapabilities();
    // A printer that gives no capabilities for the cover option counts as one without different
    // covers.
    m_differentCovers = covers && covers->ValueIsSupported(ValueId(ValueIds::kZdrvCoverOptions_CoverBothDifferent));
}

// The context's path is copied before the feature is pushed, so repeated calls do not lengthen the
// context. feature(kInsertSheet) gives the context's path with kInsertSheet as its last step.
FeatureIdWithContext UISpecialPagesSummaryMolecule::feature(int number) {
    FeatureIdWithContext path(getFeatures().GetFeatureIdWithContextRef());
    path.PushFeature(Numbered(number));
    return path;
}

// Takes the first usable list control and the first usable summary control of the definition.
// Without a list control m_listView stays null, and the methods that work on the rows test for
// that; without a summary control the descriptions stay empty.
void UISpecialPagesSummaryMolecule::initialize(HWND dialog, HFONT font, HFONT, UIToolTips* toolTips) {
    m_parent = dialog;
    m_toolTips = toolTips;
    const int firstId = m_idAllocator->allocateId(2, kMoleculeType, -1, -1);
    const ListOfFeaturesRef features = getFeatures();
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == kListViewKind && m_listView == nullptr) {
            m_listDefinition = dynamic_cast<const UIListViewControlData*>(control);
            // The type number matched but the class did not. m_listView is still null, so a later
            // control of this type gets its chance.
            if (m_listDefinition == nullptr) continue;
            // The list ends where the molecule does, above the buttons below it.
            m_listView = new UIListViewControl(dialog, firstId, *m_services, font, POINT{m_x, m_y + kListTop},
                                               SIZE{m_width, kMoleculeHeight - kListTop}, true, toolTips, 0, false);
            int index = 0;
            // Columns are numbered from 0 in the definition's order. rebuildList writes pages,
            // kind and description to columns 0, 1 and 2, so the definition has to list them in
            // that order.
            for (const auto& column : m_listDefinition->getColumns()) {
                m_listView->insertColumn(index++, -1, column->getTitle(), static_cast<unsigned>(column->getWidth()));
            }
            m_listView->setEnableTooltips(true);
        } else if (control->getType() == kSummaryKind && m_summaryDefinition == nullptr) {
            m_summaryDefinition = dynamic_cast<const UISummaryControlData*>(control);
            if (m_summaryDefinition == nullptr) continue;
            // The three generators are made together, which is why descriptionText tests just one
            // of them for null.
            m_exceptionGenerator = std::make_unique<UIExceptionSummaryGenerator>(
                m_summaryDefinition, m_featureServices, m_stringGenerator, features);
            m_insertGenerator = std::make_unique<UIInsertSummaryGenerator>(m_summaryDefinition, m_featureServices,
                                                                           m_stringGenerator, features);
            m_coverGenerator = std::make_unique<UICoverSummaryGenerator>(m_summaryDefinition, m_featureServices,
                                                                         m_stringGenerator, features);
        }
    }
}

void UISpecialPagesSummaryMolecule::setPosition(int x, int y) {
    // The list is moved by a distance, not to a place, so the distance is taken before the base
    // class gets the new position. From (10, 20) to (10, 50) it is (0, 30).
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    // Before initialize there is no list to move; it is then created from m_x and m_y.
    if (m_listView != nullptr && (offset.x != 0 || offset.y != 0)) m_listView->move(offset, false);
}

void UISpecialPagesSummaryMolecule::dump() const { UIMolecule::dump(); }

// Gives 1 when both inserts and page exceptions are supported, otherwise 0. Support for covers
// alone is not enough, and without feature services the answer is 0.
int UISpecialPagesSummaryMolecule::getAvailability() {
    if (m_featureServices == nullptr) return 0;
    return m_featureServices->IsFeatureSupported(feature(FeatureIds::kInsertSheet), true) &&
                   m_featureServices->IsFeatureSupported(feature(FeatureIds::kPageOverrides), true)
               ? 1
               : 0;
}

// Adds the four lists by their job-level paths, without the molecule's context. The two sets of
// dialogs are left as they are.
void UISpecialPagesSummaryMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>&,
                                                      std::set<DialogId>&) {
    for (int list :
         {FeatureIds::kCoverFront, FeatureIds::kCoverBack, FeatureIds::kPageOverrides, FeatureIds::kInsertSheet})
        settings.InsertSetting(AtJob(list));
}

// Subscribes and unsubscribes through the same code, so that both directions name the same events,
// paths, instances and order keys. A setting added here is thereby covered both ways.
void UISpecialPagesSummaryMolecule::setRegistered(bool registered) {
    // A repeated call with the same state does nothing, so no observer is registered or removed
    // twice.
    if (registered == m_registered) return;
    m_registered = registered;
    const auto subscribe = [&](SettingsEnum instance, const FeatureIdWithContext& setting) {
        if (registered)
            m_featureServices->RegisterObserver(*this, SettingsInstanceId(instance), setting, kSettingOrderKey);
        else
            m_featureServices->UnregisterObserver(*this, SettingsInstanceId(instance), setting, kSettingOrderKey);
    };
    for (EventEnum event : kEvents) {
        if (registered)
            m_featureServices->RegisterObserver(*this, EventId(event), kEventOrderKey);
        else
            m_featureServices->UnregisterObserver(*this, EventId(event), kEventOrderKey);
    }
    for (int list :
         {FeatureIds::kPageOverrides, FeatureIds::kInsertSheet, FeatureIds::kCoverFront, FeatureIds::kCoverBack}) {
        // FEATURE_ANY as the last step asks for changes of whatever lies below the list, not of
        // one named member. All settings instances are subscribed to; ProcessNotification picks
        // out those that matter.
        FeatureIdWithContext members = feature(list);
        members.PushFeature(Numbered(FEATURE_ANY));
        subscribe(SETTINGS_ANY, members);
    }
    // A change of the cover option can add or remove cover rows without a change to the other
    // lists.
    subscribe(SETTINGS_CURRENT, feature(FeatureIds::kZdrvCoverOptions));
    // The feature that the list control itself stands for; updateListEnable reads its state to
    // enable or disable the list.
    if (m_listDefinition != nullptr) subscribe(SETTINGS_ANY, m_listDefinition->getFeatureIdWithContext(getFeatures()));
}

// Prepares the settings, the rows and the state features first and subscribes afterwards, so that
// the first build does not report its own changes back to this object.
void UISpecialPagesSummaryMolecule::registerForNotifications() {
    if (m_featureServices->GetOptionFeature(feature(FeatureIds::kZdrvSendZelorJobTicket)).GetValue().GetValueEnum() ==
        ValueIds::kZdrvSendZelorJobTicket_Off) {
        // Special pages travel in the job ticket: without it there are none.
        std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
        SpecialPagesOf(*m_featureServices).DeleteAllItems();
        transaction->Close(true);
    }
    // The rows come first, because updateStateFeatures counts them and reads their selection.
    rebuildList();
    updateStateFeatures();
    setRegistered(true);
    // Has to follow updateStateFeatures, which enables the list by its number of rows alone; here
    // the state of the list's feature gets the last word.
    updateListEnable();
}

// Ends the subscriptions before the undo feature is changed. The selected rows are remembered so
// that the next rebuildList can select them again, and the last action is reset so that they are
// not shifted by one.
void UISpecialPagesSummaryMolecule::unregisterForNotifications() {
    setRegistered(false);
    setBoolean(FeatureIds::kZdrvPrivUiSpecialPagesUndoEnabled, false);
    m_lastAction = EVENT_ANY;
    getSelectedItems(true);
}

// Handles two kinds of notification: a single event is a user's action, a bundle tells of changed
// settings. Both then go on to the base class, as do other kinds, unless an action throws.
void UISpecialPagesSummaryMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
        // An action left by an exception has undone its transaction as it
        // unwound: the lists read the settings again, refreshing is allowed
        // again, and the exception goes on to the page.
        try {
            switch (event->GetEventId().GetEventEnum()) {
                case EVENT_DRIVER_UI_MOVE_UP:
                case EVENT_DRIVER_UI_MOVE_DOWN: moveSelected(event->GetEventId().GetEventEnum()); break;
                case EVENT_DRIVER_UI_SPECIAL_PAGE_ADD: addSpecialPage(*event); break;
                case EVENT_DRIVER_UI_SPECIAL_PAGE_EDIT: editSpecialPage(event->GetEventId().GetEventEnum()); break;
                case EVENT_DRIVER_UI_SPECIAL_PAGE_DELETE: deleteSelected(); break;
                case EVENT_DRIVER_UI_SPECIAL_PAGE_DELETE_ALL: deleteAll(); break;
                case EVENT_DRIVER_UI_SPECIAL_PAGE_UNDO: undoLast(); break;
                default: break;
            }
        } catch (...) {
            // refreshAll returns at once while this is false, so it has to be set before the
            // repair below.
            m_refreshAllowed = true;
            ReloadSpecialPagesAfterUndo(*m_featureServices);
            // The rows refer to the items the lists had.
            try {
                // Selected row numbers are taken straight from the control. getSelectedItems would
                // go through m_summaryItems, whose items are out of date after the reload.
                rememberSelectedRows();
                refreshAll();
            } catch (...) {
                // The first failure goes on.
            }
            // Leaves with the failure of the action itself, and so skips the base class's handling
            // below.
            throw;
        }
    } else if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        // The flags are gathered over the whole bundle, so that a bundle of five changes leads to
        // one rebuild and not five.
        bool refresh = false, stateChanged = false;
        for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
            // GetNext also moves the iterator on, as the loop has no step of its own; it has to be
            // called once per round.
            const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
            if (change == nullptr) continue;
            const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
            // Changes in other settings instances do not affect what the rows show.
            if (instance == SETTINGS_CURRENT || instance == SETTINGS_CAPABILITIES) refresh = true;
            if (instance == SETTINGS_CAPABILITIES &&
                change->GetFeatureChangeId().GetFeatureChangeEnum() == FEAT_CHANGE_STATE_CHANGED) {
                stateChanged = true;
            }
        }
        // The order matters: refreshAll sets the enabling by the row count, and updateListEnable
        // then applies the feature's state. A state change sets both flags, so both calls run in
        // that case.
        if (refresh) refreshAll();
        if (stateChanged) updateListEnable();
    }
    UIMolecule::ProcessNotification(notification, priority);
}

// Text of the first column. Covers have fixed texts in place of page numbers; the other items show
// their own pages string.
CZString UISpecialPagesSummaryMolecule::pagesText(const SpecialPageSummaryItem& item) const {
    switch (item.GetSamePageOrderEnum()) {
        case SpecialPageSummaryItem::ORDER_FRONT_COVER: return TextResourceLoader::LoadStringW(kFrontCoverPages);
        case SpecialPageSummaryItem::ORDER_BACK_COVER: return TextResourceLoader::LoadStringW(kBackCoverPages);
        case SpecialPageSummaryItem::ORDER_INSERT: {
            const CZString pages = item.GetPagesControlString();
            // An insert without pages lies before the first page, so it gets the text for the
            // start of the job and not an empty cell.
            return pages.IsEmpty() ? TextResourceLoader::LoadStringW(kInsertAtStartPages) : pages;
        }
        default: return item.GetPagesControlString();
    }
}

// Text of the second column. Front and back cover share one text through the default case.
CZString UISpecialPagesSummaryMolecule::kindText(const SpecialPageSummaryItem& item) const {
    switch (item.GetSamePageOrderEnum()) {
        case SpecialPageSummaryItem::ORDER_EXCEPTION: return TextResourceLoader::LoadStringW(kExceptionKind);
        case SpecialPageSummaryItem::ORDER_INSERT: return TextResourceLoader::LoadStringW(kInsertKind);
        default: return TextResourceLoader::LoadStringW(kCoverKind);
    }
}

// Text of the third column, or empty when the definition had no summary control. A cover is read
// from its fixed job-level list, while an exception or insert is looked up from the item.
CZString UISpecialPagesSummaryMolecule::descriptionText(const SpecialPageSummaryItem& item) {
    if (!m_exceptionGenerator) return CZString();
    SpecialPagesServices& services = SpecialPagesOf(*m_featureServices);
    switch (item.GetSamePageOrderEnum()) {
        case SpecialPageSummaryItem::ORDER_FRONT_COVER:
            return m_coverGenerator->getCoverText(m_featureServices->GetListOfFeatures(AtJob(FeatureIds::kCoverFront)));
        case SpecialPageSummaryItem::ORDER_BACK_COVER:
            return m_coverGenerator->getCoverText(m_featureServices->GetListOfFeatures(AtJob(FeatureIds::kCoverBack)));
        case SpecialPageSummaryItem::ORDER_EXCEPTION:
            return m_exceptionGenerator->getExceptionText(services.GetSpecialPageFeatureRef(item));
        case SpecialPageSummaryItem::ORDER_INSERT:
            // The cast relies on the order enum: an item of order ORDER_INSERT is taken to be an
            // InsertSummaryItem. Its quantity is passed along because the generator keeps it as
            // the count text before it describes the insert.
            return m_insertGenerator->getInsertText(
                services.GetSpecialPageFeatureRef(item),
                static_cast<int>(static_cast<const InsertSummaryItem&>(item).GetQuantity()));
        default: return CZString();
    }
}

// Replaces the rows and the items they index, then selects again what m_rememberedRows holds. It
// tests neither m_refreshAllowed nor whether something changed; refreshAll does the former for its
// callers.
void UISpecialPagesSummaryMolecule::rebuildList() {
    if (m_listView == nullptr) return;
    MouseCursor wait(IDC_WAIT, nullptr);
    HWND list = m_listView->getHwnd();
    // Drawing is off while the rows are replaced, so the half-filled list is not seen.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    // A destructor turns drawing on again, so an exception from a text or a service cannot leave
    // the list frozen. It runs after the selection has been restored as well.
    struct Redraw {
        HWND list;
        ~Redraw() {
            SendMessageW(list, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(list, nullptr, TRUE);
        }
    } redraw{list};
    // The old rows go before m_summaryItems is filled again; otherwise their indexes would point
    // into a list they were not made from.
    m_listView->deleteAllData();
    m_summaryItems.PopulateFromSpecialPages(SpecialPagesOf(*m_featureServices), true, true, true);
    const SpecialPagesSummaryItemList::ItemList& items = m_summaryItems.GetItemList();
    for (size_t index = 0; index < items.size(); ++index) {
        const SpecialPageSummaryItem& item = *items[index];
        // The item's index goes into the row's lParam, and getSelectedItems finds the item by it,
        // not by the row number.
        const int row = m_listView->insertRowLparam(static_cast<LONG>(index), 0);
        // A row that could not be inserted is left out; the remaining items still get theirs.
        if (row < 0) continue;
        m_listView->changeRowData(row, 0, pagesText(item));
        m_listView->changeRowData(row, 1, kindText(item));
        m_listView->changeRowData(row, 2, descriptionText(item));
    }
    const int rows = m_listView->getItemCount();
    if (rows == 0) return;
    // With nothing remembered the first row is selected, so a filled list starts with a selection.
    if (m_rememberedRows.empty()) {
        m_listView->selectItem(0);
        m_listView->setFocusOnItem(0);
        return;
    }
    bool first = true;
    for (int remembered : m_rememberedRows) {
        int row = remembered;
        // Moved inserts change their row, and the selection follows them: rows 2 and 3 become 1
        // and 2 after a move up, 3 and 4 after a move down. After other actions the numbers stay.
        if (m_lastAction == EVENT_DRIVER_UI_MOVE_UP) --row;
        if (m_lastAction == EVENT_DRIVER_UI_MOVE_DOWN) ++row;
        // Keeps the row inside the list. If row 4 of five was deleted, four rows are left and row
        // 3 is selected; a row 0 moved up gives -1 and becomes 0 again.
        if (row >= rows) row = rows - 1;
        if (row < 0) row = 0;
        m_listView->selectItem(row);
        // Several rows can be selected but one has the focus: the first one remembered.
        if (first) m_listView->setFocusOnItem(row);
        first = false;
    }
}

// With onlyWhenDifferent an equal value is not written again. A feature that holds no value yet is
// written in either case, because GetValue then returns false.
void UISpecialPagesSummaryMolecule::setInteger(int number, int value, bool onlyWhenDifferent) {
    IntegerFeatureRef integer = m_featureServices->GetIntegerFeature(feature(number));
    int current = 0;
    if (onlyWhenDifferent && integer.GetValue(current) && current == value) return;
    integer.SetValue(value);
}

void UISpecialPagesSummaryMolecule::setBoolean(int number, bool value) {
    m_featureServices->GetBooleanFeature(feature(number)).SetValue(value);
}

void UISpecialPagesSummaryMolecule::setString(int number, const CZString& value) {
    m_featureServices->GetStringFeature(feature(number)).SetValue(value);
}

// Writes the number of rows and selected rows, the totals of inserts and exceptions, and what the
// selection permits to features below the molecule's context. Runs after a rebuild and whenever a
// row of the list changes.
void UISpecialPagesSummaryMolecule::updateStateFeatures() {
    if (m_listView == nullptr) return;
    SpecialPagesServices& services = SpecialPagesOf(*m_featureServices);
    const int rows = m_listView->getItemCount();
    setInteger(FeatureIds::kZdrvPrivUiSpecialPagesItemCount, rows, true);
    setInteger(FeatureIds::kZdrvPrivUiSpecialPagesSelectionCount, m_listView->getSelectedItemCount(), true);
    setInteger(FeatureIds::kZdrvPrivUiSpecialPagesInsertItemCount,
               static_cast<int>(services.GetInserts().GetTotalInserts()), false);
    setInteger(FeatureIds::kZdrvPrivUiSpecialPagesExceptionItemCount,
               static_cast<int>(services.GetExceptions().GetTotalPageRanges()), false);
    // Asked without remembering, because selecting a row in rebuildList can lead here through
    // LVN_ITEMCHANGED while that loop is still walking m_rememberedRows. Clearing the rows now
    // would break the loop.
    const SelectedSpecialPageItems selection = getSelectedItems(false);
    // Editing opens one dialog for the whole selection, so its items have to be of one type.
    setBoolean(FeatureIds::kZdrvPrivUiSpecialPagesEditEnabled, selection.AreItemsOfOneType());
    setBoolean(FeatureIds::kZdrvPrivUiSpecialPagesMoveUpEnabled, services.AreSelectedInsertsPromotable(selection));
    setBoolean(FeatureIds::kZdrvPrivUiSpecialPagesMoveDownEnabled, services.AreSelectedInsertsDemotable(selection));
    m_listView->setEnable(rows > 0);
}

// Enables the list unless it is empty or the state of its feature is disabled. A list without a
// feature, or a feature without capabilities, counts as enabled.
void UISpecialPagesSummaryMolecule::updateListEnable() {
    if (m_listView == nullptr) return;
    if (m_listView->getItemCount() == 0) {
        m_listView->setEnable(false);
        return;
    }
    bool disabled = false;
    if (m_listDefinition != nullptr) {
        const std::unique_ptr<FeatureRef> state =
            m_featureServices->GetFeature(m_listDefinition->getFeatureIdWithContext(getFeatures()));
        if (state) {
            const std::unique_ptr<CapabilitiesNode> capabilities = state->GetCapabilities();
            disabled = capabilities && capabilities->GetInterpretedState().IsDisabled();
        }
    }
    m_listView->setEnable(!disabled);
}

// Rebuilds the rows and then the state features as one mass set. Does nothing during a
// RefreshHold; whoever holds it refreshes afterwards.
void UISpecialPagesSummaryMolecule::refreshAll() {
    if (m_listView == nullptr || !m_refreshAllowed) return;
    m_featureServices->BeginMassSet();
    try {
        rebuildList();
        updateStateFeatures();
    } catch (...) {
        // BeginMassSet needs its EndMassSet on this way out too, before the exception goes on.
        m_featureServices->EndMassSet();
        throw;
    }
    m_featureServices->EndMassSet();
}

// Collects the items of the selected rows in row order. With remember, the rows replace those in
// m_rememberedRows for the next rebuild; without it, those stay untouched.
SelectedSpecialPageItems UISpecialPagesSummaryMolecule::getSelectedItems(bool remember) {
    SelectedSpecialPageItems selection;
    if (remember) m_rememberedRows.clear();
    if (m_listView == nullptr) return selection;
    const SpecialPagesSummaryItemList::ItemList& items = m_summaryItems.GetItemList();
    // Asks for the next selected row from a given row on, until the answer is negative. With rows
    // 1 and 4 selected, the search starts at 0, 2 and 5, and the last one ends the loop.
    for (int row = m_listView->getSelection(0); row >= 0; row = m_listView->getSelection(row + 1)) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        if (!m_listView->getItem(item)) continue;
        // A negative lParam turns into a very large size_t, so the one comparison below rejects it
        // together with indexes past the end.
        const auto index = static_cast<size_t>(static_cast<LONG>(item.lParam));
        if (index >= items.size()) continue;
        selection.AddSelectedItem(*items[index]);
        if (remember) m_rememberedRows.push_back(row);
    }
    return selection;
}

// Remembers the selected rows by number alone, without touching their items, so it also works when
// the items are outdated. The last action is reset so that rebuildList selects exactly these rows.
void UISpecialPagesSummaryMolecule::rememberSelectedRows() {
    m_rememberedRows.clear();
    m_lastAction = EVENT_ANY;
    if (m_listView == nullptr) return;
    for (int row = m_listView->getSelection(0); row >= 0; row = m_listView->getSelection(row + 1)) {
        m_rememberedRows.push_back(row);
    }
}

bool UISpecialPagesSummaryMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (m_listView != nullptr && message.message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(message.lParam);
        // WM_NOTIFY also comes from other controls of the dialog, so the sender is compared with
        // this list's window.
        if (header != nullptr && header->hwndFrom == m_listView->getHwnd() && header->code == LVN_ITEMCHANGED) {
            updateStateFeatures();
        }
    }
    // False also after the state features were updated: the message is not claimed as handled.
    return false;
}

// Turns the general dialog id sent with the event into the one for this printer, prepares the
// dialog's features and opens it.
void UISpecialPagesSummaryMolecule::addSpecialPage(const EventNotification& event) {
    // This transaction encloses the one of openSpecialPageDialog, so the prepared features and the
    // dialog's changes belong together.
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    const auto* requested = static_cast<const int*>(event.GetParam());
    // Without a parameter the id is 0, for which openSpecialPageDialog has no case, so no window
    // opens.
    DialogId id = requested != nullptr ? *requested : 0;
    if (id == kExceptionDialog) {
        // Editing leaves the pages of its selection in this string; a new exception starts with an
        // empty one.
        setString(FeatureIds::kZdrvPrivUiExceptionsRangeString, CZString());
        if (m_productionFamily) id = kExceptionSheet;
    } else if (id == kInsertDialog) {
        setString(FeatureIds::kZdrvPrivUiInsertsRangeString, CZString());
        // The other way round from exceptions: here the production family keeps the general id 134
        // and the others change to 137.
        if (!m_productionFamily) id = kInsertAddOther;
    } else if (id == kCoverDialog) {
        const int option =
            m_featureServices->GetOptionFeature(feature(FeatureIds::kZdrvCoverOptions)).GetValue().GetValueEnum();
        // The cover dialog depends on whether a cover is set yet. With none and no support for
        // different covers the general id 128 stays; with support it becomes 132, 249 or 130. With
        // covers already set it is 129 without that support, otherwise 133, 250 or 131.
        if (option == ValueIds::kZdrvCoverOptions_CoverNone) {
            if (m_differentCovers) {
                id = m_productionFamily ? kCoverNoneDifferentProduction
                                        : m_caldrisFamily ? kCoverNoneDifferentCaldris : kCoverNoneDifferent;
            }
        } else if (!m_differentCovers) {
            id = kCoverSame;
        } else {
            id = m_productionFamily ? kCoverDifferentProduction : m_caldrisFamily ? kCoverDifferentCaldris : kCoverDifferent;
        }
    }
    // Both flags may still hold what an earlier edit left, so adding resets them.
    setBoolean(FeatureIds::kZdrvPrivUiSpecialPagesIsMultiEdit, false);
    setBoolean(FeatureIds::kZdrvPrivUiSpecialPagesAreInsertsSameType, true);
    SelectedSpecialPageItems items;
    // A single selected row of the same kind as the new page is handed to the dialog as its
    // starting point. With several rows, none, or another kind, items stays empty.
    if (m_listView != nullptr && m_listView->getSelectedItemCount() == 1) {
        const SelectedSpecialPageItems selected = getSelectedItems(true);
        m_lastAction = EVENT_ANY;
        if (selected.AreItemsSelected()) {
            const SpecialPageSummaryItem::OrderEnum order = selected.GetFirstSelectedItem().GetSamePageOrderEnum();
            // The id has already been adapted to the printer, so both possible ids of a kind are
            // compared.
            if ((order == SpecialPageSummaryItem::ORDER_EXCEPTION && (id == kExceptionSheet || id == kExceptionDialog)) ||
                (order == SpecialPageSummaryItem::ORDER_INSERT && (id == kInsertDialog || id == kInsertAddOther))) {
                items = selected;
            }
        }
        // With nothing remembered, the rebuild after a confirmed dialog selects the first row.
        // After a cancelled one openSpecialPageDialog remembers the selection again.
        m_rememberedRows.clear();
    }
    openSpecialPageDialog(items, id);
    transaction->Close(true);
}

// Chooses the dialog by the first selected item, the number of selected rows and the printer,
// fills the features it starts from and opens it. The event argument is not used.
void UISpecialPagesSummaryMolecule::editSpecialPage(EventEnum) {
    SelectedSpecialPageItems selection = getSelectedItems(true);
    m_lastAction = EVENT_ANY;
    // Leaves before a transaction is opened, so an empty selection changes no setting.
    if (!selection.AreItemsSelected()) return;
    const SpecialPageSummaryItem& first = selection.GetFirstSelectedItem();
    int selected = 0;
    // The count that updateStateFeatures wrote last. If the feature holds no value, selected stays
    // 0 and the dialog for one item is taken.
    m_featureServices->GetIntegerFeature(feature(FeatureIds::kZdrvPrivUiSpecialPagesSelectionCount)).GetValue(selected);
    const bool several = selected > 1;
    const bool exception = first.GetSamePageOrderEnum() == SpecialPageSummaryItem::ORDER_EXCEPTION;
    const bool insert = first.GetSamePageOrderEnum() == SpecialPageSummaryItem::ORDER_INSERT;
    DialogId id;
    if (IsCover(first)) {
        id = !m_differentCovers ? kCoverSame
             : m_productionFamily ? kCoverDifferentProduction
             : m_caldrisFamily   ? kCoverDifferentCaldris
                                 : kCoverDifferent;
    } else if (exception) {
        // Several exceptions give 30 for the production family and 142 for others; a single one
        // gives 29 or 141.
        id = several ? (m_productionFamily ? kExceptionSheetMulti : kExceptionMulti)
                     : (m_productionFamily ? kExceptionSheetEdit : kExceptionEdit);
    } else {
        // Whatever is neither cover nor exception is handled as an insert: 136 or 139 for several,
        // 135 or 138 for one.
        id = several ? (m_productionFamily ? kInsertMultiProduction : kInsertMulti)
                     : (m_productionFamily ? kInsertEditProduction : kInsertEdit);
    }
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    // The page strings have to be in place before the dialog opens, since it starts from them.
    if (insert) setString(FeatureIds::kZdrvPrivUiInsertsRangeString, selection.GetPagesControlString());
    if (exception) setString(FeatureIds::kZdrvPrivUiExceptionsRangeString, selection.GetPagesControlString());
    setBoolean(FeatureIds::kZdrvPrivUiSpecialPagesIsMultiEdit, selection.GetNumberOfSelectedItems() > 1);
    if (insert) {
        unsigned atStart = 0, afterPages = 0;
        for (const SharedPtr<SpecialPageSummaryItem>& item : selection.GetItems()) {
            if (item->GetSamePageOrderEnum() != SpecialPageSummaryItem::ORDER_INSERT) continue;
            // Starting page 0 means an insert before the first page. Starting pages 0 and 5 count
            // one of each kind, so the flag for the same type becomes false.
            if (item->GetStartingPage() == 0)
                ++atStart;
            else
                ++afterPages;
        }
        setBoolean(FeatureIds::kZdrvPrivUiSpecialPagesAreInsertsSameType, !(atStart > 0 && afterPages > 0));
        // The option is set by its loaded text, not by a value number. When both kinds are
        // selected, the text for the start is taken.
        m_featureServices->GetOptionFeature(feature(FeatureIds::kZdrvPrivUiSpecialPagesInsertOptions))
            .SetValue(TextResourceLoader::LoadStringW(atStart > 0 ? kInsertAtStartPages : kInsertAfterPagesText));
    }
    openSpecialPageDialog(selection, id);
    transaction->Close(true);
}

// Shows the window for the id and brings the rows up to date afterwards, whether it was confirmed
// or not. Exceptions and inserts are edited in temporary collections, covers directly in the front
// cover's list.
void UISpecialPagesSummaryMolecule::openSpecialPageDialog(SelectedSpecialPageItems& items, DialogId id) {
    bool confirmed = false;
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    {
        // Changes made while the window is open must not rebuild the rows underneath it. The hold
        // ends with this block, before refreshAll, which would otherwise return without doing
        // anything.
        RefreshHold hold(m_refreshAllowed);
        SpecialPagesServices& services = SpecialPagesOf(*m_featureServices);
        switch (id) {
            case kExceptionSheet:
            case kExceptionSheetEdit:
            case kExceptionSheetMulti: {
                // The sheet works on the temporary collection, so that has to be filled from the
                // items before it is shown.
                services.InitializeTempExceptionCollectionForAddOrEdit(items);
                // The last member is false for adding and true for the two editing ids. The
                // request lives in this block, so its pointer is valid only until the display call
                // returns.
                SpecialPageEditRequest request{0, &items, id != kExceptionSheet};
                confirmed = m_eventProcessor->displayPropertySheet(
                    id, m_featureServices->GetListOfFeatures(AtJob(FeatureIds::kZdrvUiPageOverridesTempCol)), m_parent,
                    &request);
                break;
            }
            case kInsertDialog:
            case kInsertEditProduction:
            case kInsertMultiProduction:
            case kInsertAddOther:
            case kInsertEdit:
            case kInsertMulti: {
                services.InitializeTempInsertCollectionForAddOrEdit(items);
                // Inserts have two ids for adding, 134 and 137; the other four mean editing.
                SpecialPageEditRequest request{0, &items, id != kInsertDialog && id != kInsertAddOther};
                confirmed = m_eventProcessor->displayCustomDialog(
                    id, m_featureServices->GetListOfFeatures(AtJob(FeatureIds::kZdrvUiInsertSheetTempCol)), m_parent,
                    &request);
                break;
            }
            case kExceptionDialog:
            case kExceptionEdit:
            case kExceptionMulti: {
                services.InitializeTempExceptionCollectionForAddOrEdit(items);
                SpecialPageEditRequest request{0, &items, id != kExceptionDialog};
                confirmed = m_eventProcessor->displayCustomDialog(
                    id, m_featureServices->GetListOfFeatures(AtJob(FeatureIds::kZdrvUiPageOverridesTempCol)), m_parent,
                    &request);
                break;
            }
            case kCoverDialog:
            case kCoverSame:
            case kCoverNoneDifferent:
            case kCoverDifferent:
            case kCoverNoneDifferentProduction:
            case kCoverDifferentProduction:
            case kCoverNoneDifferentCaldris:
            case kCoverDifferentCaldris:
                // Covers need neither a temporary collection nor a request: all eight ids open on
                // the same list.
                confirmed = m_eventProcessor->displayCustomDialog(
                    id, m_featureServices->GetListOfFeatures(AtJob(FeatureIds::kCoverFront)), m_parent, nullptr);
                break;
            default:
                break;
        }
    }
    // One undo step with the dialog's changes.
    if (confirmed) {
        refreshAll();
        // Undo is offered after a confirmed window; a cancelled one leaves the feature as it was.
        setBoolean(FeatureIds::kZdrvPrivUiSpecialPagesUndoEnabled, true);
    } else {
        // A window that undid a change of the special pages has had their
        // lists read again: the rows, which refer to the items the lists
        // had, are made again with the selection they had.
        rememberSelectedRows();
        refreshAll();
    }
    transaction->Close(true);
}

// Moves the selected inserts by one place. There is no refresh here: the changed insert list is
// reported back through ProcessNotification, which rebuilds the rows.
void UISpecialPagesSummaryMolecule::moveSelected(EventEnum event) {
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    // Set before the inserts are moved, because rebuildList reads it to shift the remembered rows
    // in the same direction.
    m_lastAction = event;
    {
        MouseCursor wait(IDC_WAIT, nullptr);
        // The rows are remembered as they are before the move; rebuildList adds or takes off the
        // one.
        const SelectedSpecialPageItems selection = getSelectedItems(true);
        SpecialPagesServices& services = SpecialPagesOf(*m_featureServices);
        if (event == EVENT_DRIVER_UI_MOVE_UP)
            services.PromoteInserts(selection);
        else
            services.DemoteInserts(selection);
    }
    setBoolean(FeatureIds::kZdrvPrivUiSpecialPagesUndoEnabled, true);
    transaction->Close(true);
}

void UISpecialPagesSummaryMolecule::deleteSelected() {
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    {
        MouseCursor wait(IDC_WAIT, nullptr);
        const SelectedSpecialPageItems selection = getSelectedItems(true);
        // The remembered numbers are kept without a shift, so the rebuild selects what has moved
        // up into the deleted row's place.
        m_lastAction = EVENT_ANY;
        SpecialPagesServices& services = SpecialPagesOf(*m_featureServices);
        services.DeleteItems(selection);
        Covers& covers = services.GetCovers();
        // Where front and back cover cannot differ, a back cover does not stay behind alone:
        // deleting the front cover takes the back cover with it.
        if (!m_differentCovers && covers.IsABackCover(true) && !covers.IsAFrontCover(true)) {
            services.DeleteCover(covers.GetBackCover());
        }
    }
    if (m_listView != nullptr && m_listView->getItemCount() == 0) updateStateFeatures();
    setBoolean(FeatureIds::kZdrvPrivUiSpecialPagesUndoEnabled, true);
    transaction->Close(true);
}

void UISpecialPagesSummaryMolecule::deleteAll() {
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    {
        MouseCursor wait(IDC_WAIT, nullptr);
        SpecialPagesOf(*m_featureServices).DeleteAllItems();
    }
    // The old row numbers mean nothing after everything is deleted, so the next filled list starts
    // at its first row.
    m_rememberedRows.clear();
    m_lastAction = EVENT_ANY;
    updateStateFeatures();
    setBoolean(FeatureIds::kZdrvPrivUiSpecialPagesUndoEnabled, true);
    transaction->Close(true);
}

void UISpecialPagesSummaryMolecule::undoLast() {
    {
        // Undoing can change several lists at once. The hold keeps their notifications from
        // rebuilding the rows one after another; the single refreshAll below does it once the undo
        // is complete.
        RefreshHold hold(m_refreshAllowed);
        SpecialPagesOf(*m_featureServices).ProcessUndo();
    }
    refreshAll();
    // Undo goes back one step: it is switched off here until the next action offers it again.
    setBoolean(FeatureIds::kZdrvPrivUiSpecialPagesUndoEnabled, false);
}
