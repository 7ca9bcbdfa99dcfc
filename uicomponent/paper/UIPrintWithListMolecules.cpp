#include "uicomponent/paper/UIPrintWithListMolecules.h"

#include <algorithm>
#include <cmath>
#include <set>
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIListBoxControl.h"
#include "uicomponent/molecules/UIStandardMoleculeSupport.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/encoding/DataEncrypter.h"
#include "utilities/utilitiesdll/ui/MouseCursor.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinCursor.h"
#include "platform/controls/WinListBox.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinMessageBox.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;
using namespace UIStandardMolecules;

namespace {

enum : int {
    kSharedOnly = ValueIds::kZdrvPrintWithJobs_PrintWithShared,
    kPersonalOnly = ValueIds::kZdrvPrintWithJobs_PrintWithPersonal,
};
constexpr int kAddButtonEvent = 21052;
constexpr UINT kTextSpecialJob = 11006;
constexpr UINT kTextUnavailableJob = 11057;
constexpr UINT kTextLimitTitle = 11114;
constexpr UINT kTextLimit = 11115;
constexpr int kBitmaps[4] = {235, 236, 249, 250};
constexpr int kRowHeight = 16;
constexpr int kImageSize = 14;

FeatureId F(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }
FeatureIdWithContext Top(int number) { return FeatureIdWithContext(F(number)); }
FeatureIdWithContext Inside(int list, int member) { return FeatureIdWithContext(Top(list), F(member)); }
ValueId V(int number) { return ValueId(static_cast<tagValueEnum>(number)); }

// An event naming "job-print-with-saved-jobs"; null for any other notification.
const EventWithFeatureNotification* ListEvent(const INotification& notification) {
    const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification);
    if (event == nullptr || event->GetFeatureEnum() != FeatureIds::kJobPrintWithSavedJobs) return nullptr;
    return event;
}

int EventNumber(const EventNotification& event) { return static_cast<int>(event.GetEventId().GetEventEnum()); }

// The option values a capability offers, by number.
std::set<int> Offered(FeatureServices& services, const FeatureIdWithContext& feature) {
    std::set<int> values;
    if (!services.IsFeatureSupported(feature, true)) return values;
    std::unique_ptr<const OptionCapability> capability = services.GetOptionFeature(feature).GetOptionCapabilities();
    for (int i = 0; capability && i < capability->GetNumberOfValues(); ++i)
        values.insert(static_cast<int>(capability->GetOptionWithState(static_cast<unsigned>(i)).GetValueId().GetValueEnum()));
    return values;
}

CZString DisplayOf(int value) { return V(value).GetDisplayString(); }

// Clear passcode bytes are overwritten before they are freed.
struct WipedBytes {
    ByteBuffer bytes;
    ~WipedBytes() {
        volatile unsigned char* cursor = bytes.data();
        for (size_t i = 0; i < bytes.size(); ++i) cursor[i] = 0;
    }
};

}  // namespace

// ---- Both lists

UIPrintWithListMolecule::UIPrintWithListMolecule(const _UIMoleculeInitStruct& init, bool selectionList)
    : UINonDataModelListMolecule(init), m_bitmaps{} {
    const int kinds = selectionList ? 4 : 2;
    for (int i = 0; i < kinds; ++i) m_bitmaps[i] = LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(kBitmaps[i]));
}

UIPrintWithListMolecule::~UIPrintWithListMolecule() {
    for (HBITMAP bitmap : m_bitmaps)
        if (bitmap != nullptr) DeleteObject(bitmap);
}

void UIPrintWithListMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    UINonDataModelListMolecule::initialize(dialog, font, boldFont, toolTips);
    if (getList() != nullptr) SendMessageW(getList()->UIControl::getHwnd(), LB_SETITEMHEIGHT, 0, kRowHeight);
}

bool UIPrintWithListMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_MEASUREITEM && getList() != nullptr) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(message.lParam);
        if (item != nullptr && item->CtlType == ODT_LISTBOX && static_cast<int>(item->CtlID) == getList()->getId()) {
            item->itemHeight = kRowHeight;
            message.result = TRUE;
            return true;
        }
    }
    return UINonDataModelListMolecule::handleMessage(message);
}

HBITMAP UIPrintWithListMolecule::getItemImage(const DRAWITEMSTRUCT* item) {
    const auto* entry = item != nullptr ? reinterpret_cast<const PrintWithListEntry*>(item->itemData) : nullptr;
    if (entry == nullptr) return nullptr;
    switch (entry->kind) {
        case PrintWithListEntry::kPersonal: return m_bitmaps[0];
        case PrintWithListEntry::kShared: return m_bitmaps[1];
        case PrintWithListEntry::kSuppliedPdl: return m_bitmaps[2];
        default: return m_bitmaps[3];
    }
}

void UIPrintWithListMolecule::getItemImageSize(SIZE* size, const DRAWITEMSTRUCT*) {
    if (size != nullptr) *size = SIZE{kImageSize, kImageSize};
}

const PrintWithListEntry* UIPrintWithListMolecule::entryAt(int row) {
    if (getList() == nullptr) return nullptr;
    return static_cast<const PrintWithListEntry*>(getList()->getItemData(row));
}

PrintWithEntries UIPrintWithListMolecule::selectedEntries() {
    std::vector<UIComboListItem*> items;
    getSelectedItemData(items);
    PrintWithEntries entries;
    for (UIComboListItem* item : items) entries.push_back(static_cast<const PrintWithListEntry*>(item));
    return entries;
}

int UIPrintWithListMolecule::appendRow(const CZString& text, const PrintWithListEntry& entry) {
    if (getList() == nullptr) return -1;
    m_entries.push_back(std::make_unique<PrintWithListEntry>(entry));
    const int row = getList()->addString(text);
    getList()->setItemData(row, m_entries.back().get());
    return row;
}

void UIPrintWithListMolecule::storeCount(int count) {
    if (IsNoFeature(getListFeature())) return;
    m_featureServices->GetIntegerFeature(getListFeature()).SetValue(count);
}

// ---- The source list

UIPrintWithSourceListMolecule::UIPrintWithSourceListMolecule(const _UIMoleculeInitStruct& init)
    : UIPrintWithListMolecule(init, false), m_observing(false) {}

UIMolecule* UIPrintWithSourceListMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIPrintWithSourceListMolecule(init);
}

void UIPrintWithSourceListMolecule::observe(bool on) {
    if (on == m_observing) return;
    m_observing = on;
    FeatureServices& services = *m_featureServices;
    for (EventEnum event : {static_cast<EventEnum>(kAddButtonEvent), EVENT_DRIVER_UI_PASSWORD_CHANGE}) {
        if (on)
            services.RegisterObserver(*this, EventId(event), kEventOrderKey);
        else
            services.UnregisterObserver(*this, EventId(event), kEventOrderKey);
    }
    for (int feature :
         {FeatureIds::kZdrvPrintWithJobs, FeatureIds::kZdrvPrintWithShowMru, FeatureIds::kZdrvPrivPrintWithFilter}) {
        if (on)
            services.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), Top(feature), kFeatureOrderKey);
        else
            services.UnregisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), Top(feature), kFeatureOrderKey);
    }
}

void UIPrintWithSourceListMolecule::registerForNotifications() {
    UINonDataModelListMolecule::registerForNotifications();
    observe(true);
}

void UIPrintWithSourceListMolecule::unregisterForNotifications() {
    UINonDataModelListMolecule::unregisterForNotifications();
    observe(false);
}

bool UIPrintWithSourceListMolecule::passes(const CZString& display, const CZString& filter) {
    if (filter.IsEmpty()) return true;
    CZString upperDisplay(display);
    CZString upperFilter(filter);
    upperDisplay.MakeUpper();
    upperFilter.MakeUpper();
    return upperDisplay.Find(upperFilter.c_str()) >= 0;
}

void UIPrintWithSourceListMolecule::fillList(bool askPrinter) {
    if (getList() == nullptr) return;
    getList()->resetContent();
    m_entries.clear();
    CZString filter;
    if (m_featureServices->IsFeatureSupported(Top(FeatureIds::kZdrvPrivPrintWithFilter), true))
        m_featureServices->GetStringFeature(Top(FeatureIds::kZdrvPrivPrintWithFilter)).GetValue(filter);
    if (askPrinter) {
        MouseCursor wait(IDC_WAIT, nullptr);
        m_eventProcessor->notifyDataModel(EVENT_DRIVER_UI_UPDATE_PRINT_WITH_JOBS, nullptr);
    }
    const int mode = static_cast<int>(
        m_featureServices->GetOptionFeature(Top(FeatureIds::kZdrvPrintWithJobs)).GetValue().GetValueEnum());
    // By display string ignoring case, then by kind; equal pairs are one row.
    struct Order {
        bool operator()(const PrintWithListEntry& a, const PrintWithListEntry& b) const {
            const int order = DisplayOf(a.value).CompareNoCase(DisplayOf(b.value).c_str());
            return order != 0 ? order < 0 : a.kind < b.kind;
        }
    };
    std::set<PrintWithListEntry, Order> entries;
    const struct {
        int list, skippedMode, kind;
    } lists[] = {{FeatureIds::kZdrvSharedSavedJobs, kPersonalOnly, PrintWithListEntry::kShared},
                 {FeatureIds::kZdrvPersonalSavedJobs, kSharedOnly, PrintWithListEntry::kPersonal}};
    for (const auto& list : lists) {
        if (mode == list.skippedMode) continue;
        for (int value : Offered(*m_featureServices, Inside(list.list, FeatureIds::kZdrvSavedJobKey))) {
            if (!passes(DisplayOf(value), filter)) continue;
            PrintWithListEntry entry{};
            entry.value = value;
            entry.disabled = false;
            entry.kind = list.kind;
            entries.insert(entry);
        }
    }
    for (const PrintWithListEntry& entry : entries) appendRow(DisplayOf(entry.value), entry);
    storeCount(0);
}

void UIPrintWithSourceListMolecule::refreshList() { fillList(false); }

void UIPrintWithSourceListMolecule::activateItem() {
    if (getList() == nullptr) return;
    const int items =
        static_cast<int>(m_featureServices->GetListOfValues(Top(FeatureIds::kJobPrintWithSavedJobs)).GetNumItems());
    const int selected = getList()->getSelectedCount();
    // The list's first item may be the placeholder of the job itself.
    if (items - 1 + selected > kMaxJobs) {
        CZString text;
        text.Format(TextResourceLoader::LoadStringW(kTextLimit).c_str(), kMaxJobs);
        MessageBoxW(m_parent, text.c_str(), TextResourceLoader::LoadStringW(kTextLimitTitle).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    PrintWithEntries chosen = selectedEntries();
    m_eventProcessor->notifyDataModel(EVENT_DRIVER_UI_ADD, Top(FeatureIds::kJobPrintWithSavedJobs), &chosen);
    getList()->clearSelection();
    storeCount(0);
}

void UIPrintWithSourceListMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    UINonDataModelListMolecule::ProcessNotification(notification, priority);
    if (const EventWithFeatureNotification* event = ListEvent(notification)) {
        if (EventNumber(*event) == kAddButtonEvent) activateItem();
        if (EventNumber(*event) == EVENT_DRIVER_UI_PASSWORD_CHANGE) fillList(true);
        return;
    }
    bool mode = false, refill = false;
    ForEachFeatureChange(notification, [&](const FeatureChangeNotification& change) {
        if (!IsInstance(change, kCurrentSettings)) return;
        const SettingIdWithContext& setting = change.GetSettingIdWithContext();
        if (setting == Top(FeatureIds::kZdrvPrintWithJobs)) mode = true;
        if (setting == Top(FeatureIds::kZdrvPrintWithShowMru) || setting == Top(FeatureIds::kZdrvPrivPrintWithFilter))
            refill = true;
    });
    if (mode || refill) fillList(false);
    if (mode) storeCount(0);
}

// ---- The selection list

UIPrintWithSelectionListMolecule::UIPrintWithSelectionListMolecule(const _UIMoleculeInitStruct& init)
    : UIPrintWithListMolecule(init, true), m_observing(false) {}

UIMolecule* UIPrintWithSelectionListMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIPrintWithSelectionListMolecule(init);
}

void UIPrintWithSelectionListMolecule::observe(bool on) {
    if (on == m_observing) return;
    m_observing = on;
    for (EventEnum event : {EVENT_DRIVER_UI_MOVE_UP, EVENT_DRIVER_UI_MOVE_DOWN, EVENT_DRIVER_UI_REMOVE, EVENT_DRIVER_UI_ADD}) {
        if (on)
            m_featureServices->RegisterObserver(*this, EventId(event), kEventOrderKey);
        else
            m_featureServices->UnregisterObserver(*this, EventId(event), kEventOrderKey);
    }
}

void UIPrintWithSelectionListMolecule::registerForNotifications() {
    UINonDataModelListMolecule::registerForNotifications();
    observe(true);
}

void UIPrintWithSelectionListMolecule::unregisterForNotifications() {
    UINonDataModelListMolecule::unregisterForNotifications();
    observe(false);
}

bool UIPrintWithSelectionListMolecule::validate() { return getList() == nullptr || getList()->getCount() > 0; }

bool UIPrintWithSelectionListMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_COMMAND && getList() != nullptr && HIWORD(message.wParam) == LBN_SELCHANGE &&
        reinterpret_cast<HWND>(message.lParam) == getList()->UIControl::getHwnd()) {
        updateSelectionState();
        return true;
    }
    return UIPrintWithListMolecule::handleMessage(message);
}

void UIPrintWithSelectionListMolecule::fillList(bool) {
    if (getList() == nullptr) return;
    getList()->resetContent();
    ListOfValuesRef jobs = m_featureServices->GetListOfValues(Top(FeatureIds::kJobPrintWithSavedJobs));
    const std::set<int> shared =
        Offered(*m_featureServices, Inside(FeatureIds::kZdrvSharedSavedJobs, FeatureIds::kZdrvSavedJobKey));
    const std::set<int> personal =
        Offered(*m_featureServices, Inside(FeatureIds::kZdrvPersonalSavedJobs, FeatureIds::kZdrvSavedJobKey));
    std::vector<PrintWithListEntry> kept;
    const unsigned count = jobs.GetNumItems();
    for (unsigned i = 0; i < count; ++i) {
        ListOfFeaturesRef item = jobs.GetListOfFeatures(i);
        int id = 0;
        item.GetIntegerFeature(F(FeatureIds::kSaveJobId)).GetValue(id);
        CZString name;
        name.Format(u"%d", id);
        PrintWithListEntry entry{};
        entry.disabled = false;
        entry.kind = PrintWithListEntry::kUnavailable;
        const int context =
            static_cast<int>(item.GetOptionFeature(F(FeatureIds::kPrintWithContext)).GetValue().GetValueEnum());
        if (!ValueId::DoesValueIdExist(F(FeatureIds::kZdrvSavedJobKey), name)) {
            // A job the printer no longer lists; its value is made so that it
            // can be written back.
            try {
                entry.value = static_cast<int>(
                    ValueId::GetValueIdForStringValue(F(FeatureIds::kZdrvSavedJobKey), name).GetValueEnum());
            } catch (const ZelorException&) {
                entry.value = static_cast<int>(m_featureServices->GetOptionFeature(Top(FeatureIds::kZdrvSavedJobKey))
                                                   .SetValue(name)
                                                   .GetValueEnum());
            }
            // The job's own document has no stored job behind it: it keeps
            // its kind, so that writing the list back keeps its context.
            if (context == ValueIds::kPrintWithContext_SuppliedPdl) entry.kind = PrintWithListEntry::kSuppliedPdl;
        } else {
            const ValueId value(F(FeatureIds::kZdrvSavedJobKey), name);
            entry.value = static_cast<int>(value.GetValueEnum());
            if (context == ValueIds::kPrintWithContext_SuppliedPdl)
                entry.kind = PrintWithListEntry::kSuppliedPdl;
            else if (context == ValueIds::kPrintWithContext_Public && shared.count(entry.value) != 0)
                entry.kind = PrintWithListEntry::kShared;
            else if (context == ValueIds::kPrintWithContext_Private && personal.count(entry.value) != 0)
                entry.kind = PrintWithListEntry::kPersonal;
        }
        kept.push_back(entry);
    }
    PrintWithEntries entries;
    for (const PrintWithListEntry& entry : kept) entries.push_back(&entry);
    addEntries(entries);
    sendValidate();
}

void UIPrintWithSelectionListMolecule::addEntries(const PrintWithEntries& entries) {
    for (const PrintWithListEntry* entry : entries) {
        appendRow(entry->kind == PrintWithListEntry::kUnavailable ? TextResourceLoader::LoadStringW(kTextUnavailableJob)
                                                                  : DisplayOf(entry->value),
                  *entry);
    }
    getList()->clearSelection();
    updateSelectionState();
    writeBack();
    sendValidate();
}

std::vector<int> UIPrintWithSelectionListMolecule::selectedRows() {
    std::vector<int> rows(static_cast<size_t>(std::max(0, getList()->getSelectedCount())));
    if (!rows.empty()) getList()->getSelectedItems(rows.data(), static_cast<int>(rows.size()));
    return rows;
}

void UIPrintWithSelectionListMolecule::updateSelectionState() {
    if (getList() == nullptr) return;
    const std::vector<int> rows = selectedRows();
    const int rowCount = getList()->getCount();
    const bool contiguous =
        rows.size() <= 1 || rows.back() == rows.front() + static_cast<int>(rows.size()) - 1;
    const bool up = !rows.empty() && contiguous && rows.front() > 0;
    const bool down = !rows.empty() && contiguous && rows.back() < rowCount - 1;
    int count = static_cast<int>(rows.size());
    const CZString special = TextResourceLoader::LoadStringW(kTextSpecialJob);
    for (int row : rows) {
        const PrintWithListEntry* entry = entryAt(row);
        if (entry != nullptr && V(entry->value).GetValueName().Compare(special.c_str()) == 0) count = 0;
    }
    m_featureServices->GetBooleanFeature(Top(FeatureIds::kZdrvPrivPrintWithMoveUp)).SetValue(up);
    m_featureServices->GetBooleanFeature(Top(FeatureIds::kZdrvPrivPrintWithMoveDown)).SetValue(down);
    storeCount(count);
}

void UIPrintWithSelectionListMolecule::move(bool up) {
    const std::vector<int> rows = selectedRows();
    const int rowCount = getList()->getCount();
    const bool contiguous = !rows.empty() && rows.back() == rows.front() + static_cast<int>(rows.size()) - 1;
    if (!rows.empty() && static_cast<int>(rows.size()) < rowCount && contiguous) {
        UIListBoxControl& list = *getList();
        HWND window = list.UIControl::getHwnd();
        if (up && rows.front() > 0) {
            // The row above the block goes just below it.
            const int above = rows.front() - 1;
            const CZString text = list.getItemText(above);
            UIComboListItem* data = list.getItemData(above);
            const int inserted = list.insertString(rows.back() + 1, text);
            list.setItemData(inserted, data);
            list.deleteString(above);
        } else if (!up && rows.back() < rowCount - 1) {
            // The row below the block goes to its first index.
            const int below = rows.back() + 1;
            const CZString text = list.getItemText(below);
            UIComboListItem* data = list.getItemData(below);
            list.deleteString(below);
            const int inserted = list.insertString(rows.front(), text);
            list.setItemData(inserted, data);
        }
        // The block keeps its selection wherever it went.
        const int first = up && rows.front() > 0 ? rows.front() - 1 : (!up && rows.back() < rowCount - 1 ? rows.front() + 1 : rows.front());
        list.clearSelection();
        for (size_t i = 0; i < rows.size(); ++i)
            SendMessageW(window, LB_SETSEL, TRUE, static_cast<LPARAM>(first + static_cast<int>(i)));
    }
    updateSelectionState();
    writeBack();
}

void UIPrintWithSelectionListMolecule::removeSelected() {
    const std::vector<int> rows = selectedRows();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) getList()->deleteString(*row);
    updateSelectionState();
    writeBack();
    sendValidate();
}

void UIPrintWithSelectionListMolecule::writeBack() {
    ListOfValuesRef jobs = m_featureServices->GetListOfValues(Top(FeatureIds::kJobPrintWithSavedJobs));
    jobs.DeleteAllItems();
    const bool obscured = m_featureServices->IsFeatureSupported(
        Inside(FeatureIds::kJobPrintWithSavedJobs, FeatureIds::kSavePasswordEncryption), true);
    WipedBytes passcode;
    bool passcodeRead = false;
    const int rows = getList()->getCount();
    for (int row = 0; row < rows; ++row) {
        const PrintWithListEntry* entry = entryAt(row);
        if (entry == nullptr) continue;
        ListOfFeaturesRef item = jobs.CreateListOfFeatures();
        const double number = Number(V(entry->value).GetValueName()).GetDoubleValue();
        const double rounded = std::floor(number + 0.499999);
        const int id = std::isfinite(rounded) && rounded > -2147483648.0 && rounded < 2147483647.0 ? static_cast<int>(rounded) : 0;
        if (id != 0) item.GetIntegerFeature(F(FeatureIds::kSaveJobId)).SetValue(id);
        int context = ValueIds::kAny_Unspecified;
        switch (entry->kind) {
            case PrintWithListEntry::kPersonal: context = ValueIds::kPrintWithContext_Private; break;
            case PrintWithListEntry::kShared: context = ValueIds::kPrintWithContext_Public; break;
            case PrintWithListEntry::kSuppliedPdl: context = ValueIds::kPrintWithContext_SuppliedPdl; break;
            default: break;
        }
        item.GetOptionFeature(F(FeatureIds::kPrintWithContext)).SetValue(V(context));
        if (entry->kind != PrintWithListEntry::kPersonal) continue;
        if (!passcodeRead) {
            m_featureServices->GetBytesFeature(Top(FeatureIds::kZdrvPrivPrintWithPasscode))
                .GetValue(passcode.bytes, FeatureRef::UFAE_NO_ASSERT);
            passcodeRead = true;
        }
        if (obscured) {
            item.GetOptionFeature(F(FeatureIds::kSavePasswordEncryption))
                .SetValue(V(ValueIds::kJobPasswordEncryption_ZelorSimple_1));
            const std::string ansi(passcode.bytes.begin(), passcode.bytes.end());
            WipedBytes scrambled{DataEncrypter::EncryptStringWithZelorSimple1(
                CZString(ansi.data(), static_cast<int>(ansi.size())))};
            item.GetBytesFeature(F(FeatureIds::kSavePassword)).SetValue(scrambled.bytes);
        } else {
            item.GetBytesFeature(F(FeatureIds::kSavePassword)).SetValue(passcode.bytes);
        }
    }
}

void UIPrintWithSelectionListMolecule::sendValidate() { m_eventProcessor->notifyDataModel(EVENT_DRIVER_UI_VALIDATE, nullptr); }

void UIPrintWithSelectionListMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    UINonDataModelListMolecule::ProcessNotification(notification, priority);
    const EventWithFeatureNotification* event = ListEvent(notification);
    if (event == nullptr || getList() == nullptr) return;
    switch (EventNumber(*event)) {
        case EVENT_DRIVER_UI_ADD:
            if (event->GetParam() != nullptr) addEntries(*static_cast<const PrintWithEntries*>(event->GetParam()));
            break;
        case EVENT_DRIVER_UI_REMOVE:
            removeSelected();
            break;
        case EVENT_DRIVER_UI_MOVE_UP:
            move(true);
            break;
        case EVENT_DRIVER_UI_MOVE_DOWN:
            move(false);
            break;
        default:
            break;
    }
}
