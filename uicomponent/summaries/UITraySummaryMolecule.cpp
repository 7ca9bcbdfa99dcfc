/*
 * Shows the printer's input trays as a list with level icons and ties the selected row to the
 * job's tray and media settings. The base class creates the controls, fills and paints the rows
 * and registers observers; two derived classes decide what a selection writes and how a job change
 * moves the selection. A click runs from handleMessage to applySelectedTray, while a settings
 * change enters through ProcessNotification and can lead to a quiet reselection. The flags
 * m_selecting and m_applying keep these two directions from triggering each other. The list must
 * be filled before a tray can be selected in it.
 */
#include "uicomponent/summaries/UITraySummaryMolecule.h"

#include <algorithm>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/ground/UIImageUtility.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/datalayer/UIOptionFeatureState.h"
#include "uicomponent/framework/UITabManager.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/paper/UITraySorter.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "environment/ProductData.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"
#include "datamodel/ground/FeatureIds.h"

using namespace MediaPaths;

namespace {

constexpr int kTraySummaryTextKind = 12;
constexpr int kTraySummaryListKind = 18;
constexpr int kTraySummaryKind = 10;
constexpr int kTrayTitleHeight = 8;
constexpr int kTrayListTop = 9;
constexpr int kTrayListBase = 13;
constexpr int kTrayRowHeight = 11;
constexpr int kTrayHeaderHeight = 17;  // pixels; a taller header makes the list taller
constexpr int kTrayTrays = 192;
constexpr int kTrayUnspecifiedText = 11019;
constexpr int kTrayMismatchIcon = 7;
constexpr int kTrayIconSize = 14;
constexpr int kTrayCellTextLength = 1024;
constexpr int kTrayRowTextLength = 1000;
constexpr unsigned kTrayOrderKey = 26017;
// A COLORREF holds blue, green and red from the high byte down, so this is red 255, green 255,
// blue 128: a pale yellow.
constexpr COLORREF kTrayMismatchColour = 0x80FFFF;
// The order is shared with kTrayDrawnImages. LevelImage returns a position from 0 to 6 that is
// stored with the row as its image in this table and later picks the bitmap from the other one
// when the cell is painted, so reordering one table alone would show the wrong icon. Position 7 is
// kTrayMismatchIcon.
constexpr int kTrayListImages[] = {251, 252, 253, 254, 255, 256, 282, 348};
constexpr int kTrayMask = 257;
constexpr int kTrayDrawnImages[] = {341, 342, 343, 344, 345, 346, 347, 348};

bool TrayIsUnspecified(const ValueId& value) { return value.GetValueEnum() == DataModelIds::VALUE_ANY; }

int TrayFeatureOf(const SettingIdWithContext& setting) {
    return static_cast<int>(setting.GetSetting().GetFeatureEnum());
}

int TrayFeatureNumber(const char16_t* keyword) { return static_cast<int>(F(keyword).GetFeatureEnum()); }

// "Feature193": the value name of the tray list's column widths.
CZString TrayColumnWidthsName() {
    CZString name;
    // Loading and saving both use this name; with a changed format, widths stored earlier would no
    // longer be found.
    name.Format(u"Feature%d", FeatureIds::kInputTray);
    return name;
}

// A stored width: a whole decimal number from 1 to 32767, else -1 (the
// column's percent width).
int TrayStoredWidth(const CZString& text) {
    const int length = text.GetLength();
    // Five digits at most keep the number at 99999 or below, so the loop cannot overflow an int.
    // "40000" passes here and is turned down by the range test at the end.
    if (length == 0 || length > 5) return -1;
    int width = 0;
    for (int i = 0; i < length; ++i) {
        const WCHAR c = text[i];
        // A sign, a blank or a decimal point rejects the whole text. "120" builds up as 1, 12,
        // 120.
        if (c < u'0' || c > u'9') return -1;
        width = width * 10 + (c - u'0');
    }
    return width >= 1 && width <= 32767 ? width : -1;
}

// The first current-settings change of a bundle, with the setting it was
// registered under; null when there is none.
const FeatureChangeNotification* TrayFirstCurrentChange(const INotification& notification) {
    // The result points at a change that belongs to the bundle, so callers use it only while they
    // process the notification. A notification that is not a bundle counts as having no change.
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (bundle == nullptr) return nullptr;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (change != nullptr && change->GetSettingsInstanceId().GetSettingsEnum() == DataModelIds::SETTINGS_CURRENT) {
            return change;
        }
    }
    return nullptr;
}

bool TrayRegisteredForAlerts(const FeatureChangeNotification& change) {
    // The registered setting decides, since the setting a change carries need not be the one that
    // was observed. The change's own setting stands in when there is no registered one.
    const SettingIdWithContext* registered = change.GetOriginallyRegisteredSetting();
    const SettingIdWithContext& setting = registered != nullptr ? *registered : change.GetSettingIdWithContext();
    return TrayFeatureOf(setting) == TrayFeatureNumber(u"alert-status-col");
}

}  // namespace

// ---- UITraySummaryMolecule ----

UITraySummaryMolecule::UITraySummaryMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_list(nullptr),
      m_title(nullptr),
      m_titleDefinition(nullptr),
      m_listDefinition(nullptr),
      m_summaryDefinition(nullptr),
      m_applying(false),
      m_listHeight(0),
      m_selectionMatches(true),
      m_sorter(nullptr),
      m_applyEnabled(false),
      m_images(nullptr),
      m_selecting(false) {
    // The qualified call makes plain that no override of a derived class runs during construction.
    // It relies on the base class constructor having set m_featureServices.
    UITraySummaryMolecule::readDefinition();
}

UITraySummaryMolecule::~UITraySummaryMolecule() {
    delete m_list;
    delete m_title;
    if (m_images != nullptr) ImageList_Destroy(m_images);
    // Entries are null where a bitmap could not be loaded.
    for (HBITMAP bitmap : m_drawBitmaps) {
        if (bitmap != nullptr) DeleteObject(bitmap);
    }
    delete m_sorter;
}

// Sizes the molecule for the number of trays at construction, restricted ones included, although
// fillTrayList leaves those out. Four trays give a list height of 11 * 4 + 13 = 57 and a molecule
// height of 57 + 9 = 66.
void UITraySummaryMolecule::readDefinition() {
    const unsigned trays = m_featureServices->GetListOfValues(P({u"input-trays-col"})).GetNumItems();
    m_listHeight = kTrayRowHeight * static_cast<int>(trays) + kTrayListBase;
    setSize(0, m_listHeight + kTrayListTop);
    // A bitmap that fails to load is still pushed, as null, so that the positions of the others
    // keep agreeing with the icon numbers.
    for (int number : kTrayDrawnImages)
        m_drawBitmaps.push_back(LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(number)));
    m_sorter = new UITraySorter(*m_featureServices);
}

// Builds a path below the molecule's own feature context. This is the job side of each comparison
// and the target of the values written from a tray.
FeatureIdWithContext UITraySummaryMolecule::jobPath(std::initializer_list<const char16_t*> keywords) {
    return Under(getFeatures().GetFeatureIdWithContextRef(), keywords);
}

// The item is a zero-based position in input-trays-col, not a list row. Rows are sorted and can
// skip trays, so a row has to be translated through m_rowTrays or findTrayForRow first.
FeatureIdWithContext UITraySummaryMolecule::trayPath(int item, std::initializer_list<const char16_t*> keywords) {
    const ListOfValuesRef trays = m_featureServices->GetListOfValues(P({u"input-trays-col"}));
    return Under(trays.GetListOfFeatures(static_cast<unsigned>(item)).GetFeatureIdWithContextRef(), keywords);
}

ValueId UITraySummaryMolecule::option(const FeatureIdWithContext& path) { return OptionOf(*m_featureServices, path); }

bool UITraySummaryMolecule::jobColourSupported() {
    return m_featureServices->IsFeatureSupported(jobPath({u"media-col", u"media-color"}), true);
}

// Returns 1 when the tray summary can be shown and 0 when not. Without a device connection the
// answer is 0 before the media type is even asked for.
int UITraySummaryMolecule::getAvailability() {
    if (option(P({u"zdrv-device-connection"})) == V(u"zdrv-device-connection", u"device-connection-none")) return 0;
    return m_featureServices->IsFeatureSupported(P({u"zdrv-effective-col", u"media-col", u"media-type"}), true) ? 1 : 0;
}

// Creates the title, the list, its images and its columns from the controls of the definition.
// Until the list exists, fillTrayList and selectRowQuietly return without doing anything, so this
// has to come before registerForNotifications.
void UITraySummaryMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    const int id = m_idAllocator->allocateId(kTrayTrays, m_definition->getType(), -1, -1);
    for (const UIControlData* control : m_definition->getControls()) {
        switch (control->getType()) {
            case kTraySummaryKind: m_summaryDefinition = dynamic_cast<const UISummaryControlData*>(control); break;
            case kTraySummaryTextKind: {
                m_titleDefinition = control;
                // The title takes the number after the allocated id; the list uses the id itself.
                auto* title = new UITextControl(dialog, id + 1, *m_services, font, boldFont, POINT{m_x, m_y},
                                                SIZE{m_width, kTrayTitleHeight}, true, 0);
                delete m_title;
                m_title = title;
                title->boldText(control->isBold());
                title->ITextControl::setText(control->getLabel());
                break;
            }
            case kTraySummaryListKind: {
                m_listDefinition = dynamic_cast<const UIListViewControlData*>(control);
                // An existing list is kept, so its images and columns are set up just once. The
                // title, by contrast, is replaced.
                if (m_listDefinition == nullptr || m_list != nullptr) break;
                m_list = new UIListViewControl(dialog, id, *m_services, font, POINT{m_x, m_y + kTrayListTop},
                                               SIZE{m_width, m_listHeight}, true, toolTips, LVS_SINGLESEL, false);
                HWND list = m_list->UIControl::getHwnd();
                // The header's height beyond what the list height allows for.
                HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
                RECT headerClient{};
                if (header != nullptr && GetClientRect(header, &headerClient) &&
                    headerClient.bottom > kTrayHeaderHeight) {
                    RECT window{};
                    GetWindowRect(list, &window);
                    // Only the size changes: SWP_NOMOVE makes the two zeros irrelevant. A header
                    // 22 pixels high makes the list 22 - 17 = 5 pixels taller, so the rows keep
                    // the space planned for them.
                    SetWindowPos(list, nullptr, 0, 0, window.right - window.left,
                                 window.bottom - window.top + headerClient.bottom - kTrayHeaderHeight,
                                 SWP_NOMOVE | SWP_NOZORDER);
                }
                m_images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 8, 0);
                HBITMAP mask = LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(kTrayMask));
                for (int number : kTrayListImages) {
                    HBITMAP image = LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(number));
                    if (image == nullptr) continue;
                    // The image list makes its own copy of image and mask, which is why each
                    // bitmap can be deleted right away and the shared mask after the loop.
                    ImageList_Add(m_images, image, mask);
                    DeleteObject(image);
                }
                if (mask != nullptr) DeleteObject(mask);
                m_list->setImageList(m_images, 0);
                // The columns, with the stored widths where they are sound.
                const CZString printer = option(P({u"zdrv-printer-name"})).GetDisplayString();
                // The widths are kept per printer. Name and key must be formed exactly as in
                // commitPendingInput, or the saved widths are not found again.
                const std::vector<CZString> stored = LoadListViewColumnWidths(
                    TrayColumnWidthsName(), ZelorUtilities::ConvertPrinterNameToRegistryKey(printer, nullptr));
                const auto& columns = m_listDefinition->getColumns();
                for (size_t i = 0; i < columns.size(); ++i) {
                    // Columns beyond the stored widths get -1, as an unreadable width does. With
                    // two stored widths and four columns, the last two use their percent width.
                    const int width = i < stored.size() ? TrayStoredWidth(stored[i]) : -1;
                    // The percent width is unsigned, so a negative one is raised to 0 first; a
                    // plain cast would turn it into a huge number.
                    m_list->insertColumn(static_cast<int>(i), width, columns[i]->getTitle(),
                                         static_cast<unsigned>(std::max(0, columns[i]->getWidth())));
                }
                break;
            }
            default: break;
        }
    }
}

// Saves the current column widths under the printer's key, where initialize reads them the next
// time. Without a list there are no widths, and what is stored stays as it is.
void UITraySummaryMolecule::commitPendingInput() {
    if (m_list == nullptr) return;
    const CZString printer = option(P({u"zdrv-printer-name"})).GetDisplayString();
    SaveListViewColumnWidths(TrayColumnWidthsName(), m_list,
                             ZelorUtilities::ConvertPrinterNameToRegistryKey(printer, nullptr));
}

void UITraySummaryMolecule::setPosition(int x, int y) {
    // The offset has to be taken before the base class receives the new position; once m_x and m_y
    // are updated it would come out as zero and the controls would stay behind.
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    if (m_list != nullptr) m_list->UIControl::move(offset, false);
    if (m_title != nullptr) m_title->UIControl::move(offset, false);
}

void UITraySummaryMolecule::dump() const {
    UIMolecule::dump();
    if (m_list != nullptr) m_list->dump();
    if (m_title != nullptr) m_title->dump();
}

// Maps a tray level to an icon position from 0 to 6. A tray that is not ready gets 0 whatever its
// level, so 80 gives 4 when ready and 0 when not. The bands meet without gaps: 24 gives 1, 25
// gives 2, 98 gives 4 and 99 gives 5. The negative levels -3 and -5 have positions of their own;
// what is left, such as -1 or 101, gives 6.
int UITraySummaryMolecule::LevelImage(bool notReady, int level) {
    if (notReady || level == 0) return 0;
    if (level >= 1 && level <= 24) return 1;
    if (level >= 25 && level <= 49) return 2;
    if (level >= 50 && level <= 74) return 3;
    if (level >= 75 && level <= 98) return 4;
    if (level == 99 || level == 100 || level == -3) return 5;
    if (level == -5) return 1;
    return 6;
}

int UITraySummaryMolecule::getTrayLevelImage(int item) {
    const bool notReady = option(trayPath(item, {u"tray-status"})) == V(u"tray-status", u"not-ready");
    int level = 0;
    // The level is read only for a tray that is ready, because LevelImage ignores it otherwise.
    if (!notReady) m_featureServices->GetIntegerFeature(trayPath(item, {u"tray-level"})).GetValue(level);
    return LevelImage(notReady, level);
}

// Tells whether choosing this tray for the job would bring up a restriction message. If the job
// has no supported tray setting, no tray counts as restricted. fillTrayList drops restricted
// trays, so code that looks for the job's tray has to expect that it has no row.
bool UITraySummaryMolecule::isTrayRestricted(const ValueId& name) {
    const FeatureIdWithContext jobTray = P({u"media-col", u"input-tray"});
    if (!m_featureServices->IsFeatureSupported(jobTray, true)) return false;
    return UIOptionFeatureState(*m_featureServices, jobTray)
        .optionHasRestrictionMessage(static_cast<int>(name.GetValueEnum()));
}

// Tries three sources in turn: the wording of the summary definition, the generator's general text
// and the value's own display string. The path only names the feature to look up.
// UIVnTraySummaryMolecule finds rows and trays by comparing this text, so names put in the list
// and names searched for must both come from here, with the same path.
CZString UITraySummaryMolecule::getTrayValueText(const FeatureIdWithContext& path, const ValueId& value) {
    CZString text;
    const ListOfFeaturesRef features = getFeatures();
    if (m_summaryDefinition != nullptr && m_stringGenerator != nullptr) {
        const UIFeatureObserverData* entry =
            m_summaryDefinition->findFeature(static_cast<int>(path.GetFeatureId().GetFeatureEnum()), features);
        if (entry != nullptr) text = m_stringGenerator->getValueString(features, entry, value.GetValueEnum());
        if (text.IsEmpty()) text = m_stringGenerator->valueText(value.GetValueEnum());
    }
    return text.IsEmpty() ? value.GetDisplayString() : text;
}

// Rebuilds all rows from the current tray data. The old selection goes with the old rows, so
// callers select the job's tray again afterwards. m_rowTrays is emptied together with the list and
// then records the tray item behind each row: a sorted order of 2, 0, 1 with tray 0 restricted
// gives two rows and m_rowTrays {2, 1}.
void UITraySummaryMolecule::fillTrayList() {
    if (m_list == nullptr) return;
    m_list->deleteAllData();
    m_rowTrays.clear();
    const CZString unset = TextResourceLoader::LoadStringW(kTrayUnspecifiedText);
    const bool colour = jobColourSupported();
    const FeatureIdWithContext jobTray = jobPath({u"media-col", u"input-tray"});
    const FeatureIdWithContext jobColour = jobPath({u"media-col", u"media-color"});
    const FeatureIdWithContext jobType = jobPath({u"zdrv-effective-col", u"media-col", u"media-type"});
    // The cells follow the columns of the definition: a list without a
    // colour column shows no colour, whatever the printer reports.
    std::vector<int> columns;
    if (m_listDefinition != nullptr) {
        const ListOfFeaturesRef features = getFeatures();
        for (const auto& column : m_listDefinition->getColumns())
            columns.push_back(
                static_cast<int>(column->getFeatureIdWithContext(features).GetFeatureId().GetFeatureEnum()));
    }
    const int trayFeature = TrayFeatureNumber(u"input-tray"),
              sizeFeature = TrayFeatureNumber(u"zdrv-media-size-option");
    const int colourFeature = TrayFeatureNumber(u"media-color"), typeFeature = TrayFeatureNumber(u"media-type");
    for (int item : m_sorter->getSortedTrayList(true)) {
        const ValueId name = option(trayPath(item, {u"tray-name"}));
        if (isTrayRestricted(name)) continue;
        // The tray is recorded only after its row was inserted; a failed insertion must not leave
        // an entry that would shift the rows after it.
        const int row = m_list->insertRowLparam(0, getTrayLevelImage(item));
        if (row < 0) continue;
        m_rowTrays.push_back(item);
        for (size_t column = 0; column < columns.size(); ++column) {
            const int index = static_cast<int>(column);
            if (columns[column] == trayFeature) {
                m_list->changeRowData(row, index, getTrayValueText(jobTray, name));
            } else if (columns[column] == sizeFeature) {
                const ValueId size =
                    option(trayPath(item, {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}));
                m_list->changeRowData(
                    row, index,
                    TrayIsUnspecified(size)
                        ? unset
                        : m_featureServices->GetMediaHandlerRef().GetPageSize(size).GetDisplayString());
            } else if (columns[column] == colourFeature && colour) {
                // The shade comes from the tray's media-col directly, while size and type come
                // from zdrv-effective-col. Where the job does not support colour, the cell stays
                // blank instead of showing the unspecified text.
                const ValueId shade = option(trayPath(item, {u"media-col", u"media-color"}));
                m_list->changeRowData(row, index,
                                      TrayIsUnspecified(shade) ? unset : getTrayValueText(jobColour, shade));
            } else if (columns[column] == typeFeature) {
                const ValueId type = option(trayPath(item, {u"zdrv-effective-col", u"media-col", u"media-type"}));
                m_list->changeRowData(row, index, TrayIsUnspecified(type) ? unset : getTrayValueText(jobType, type));
            }
        }
    }
}

int UITraySummaryMolecule::selectedRow() { return m_list != nullptr ? m_list->getSelection(0) : -1; }

// Moves the selection without writing to the job. Selecting an item makes the control send
// LVN_ITEMCHANGED before the call returns, and handleMessage skips applySelectedTray while
// m_selecting is set. A negative row clears the selection.
void UITraySummaryMolecule::selectRowQuietly(int row) {
    if (m_list == nullptr) return;
    const bool selecting = m_selecting;
    m_selecting = true;
    if (row < 0) {
        m_list->clearSelection();
    } else {
        m_list->selectItem(row);
        m_list->listViewEnsureVisible(row, false);
    }
    // The earlier value is put back rather than false, so a nested call does not lift the guard of
    // the outer one.
    m_selecting = selecting;
}

bool UITraySummaryMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (m_list != nullptr && message.message == WM_NOTIFY && message.lParam != 0) {
        const auto* header = reinterpret_cast<const NMHDR*>(message.lParam);
        if (header->hwndFrom == m_list->UIControl::getHwnd()) {
            if (header->code == LVN_ITEMCHANGED) {
                const auto* change = reinterpret_cast<const NMLISTVIEW*>(message.lParam);
                // Only an item that becomes selected counts. The notification for the item losing
                // its selection, and a change made by selectRowQuietly, must not write to the job.
                if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) && !m_selecting) {
                    applySelectedTray();
                }
            } else if (header->code == NM_CUSTOMDRAW) {
                message.result = customDrawCell(*reinterpret_cast<NMLVCUSTOMDRAW*>(message.lParam));
                // A dialog procedure hands the result of WM_NOTIFY back through DWLP_MSGRESULT and
                // returns true; without this the list would not receive the custom draw flags and
                // would paint the cells itself.
                SetWindowLongPtrW(message.hwnd, DWLP_MSGRESULT, message.result);
                return true;
            }
        }
    }
    return handleCommonMessage(message, m_list);
}

// Paints one cell. The control asks in stages, and each stage has to request the next: the list
// asks for items, the items ask for subitems, and only the subitem stage draws. Stages not handled
// return 0, the default drawing.
LRESULT UITraySummaryMolecule::customDrawCell(NMLVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            if (draw.nmcd.dwItemSpec == 0 && draw.nmcd.uItemState == 0 && draw.dwItemType == 0) return CDRF_DODEFAULT;
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: break;
        default: return 0;
    }
    HDC dc = draw.nmcd.hdc;
    const int row = static_cast<int>(draw.nmcd.dwItemSpec);
    const COLORREF text = GetTextColor(dc);
    const COLORREF back = GetBkColor(dc);
    int icon = -1;
    const HWND list = m_list->UIControl::getHwnd();
    // The state is asked from the control because uItemState is not reliable for the selection in
    // every list view style.
    if (SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED) {
        // A selected tray that agrees with the job gets the system highlight; one that does not
        // gets black on the mismatch colour and the mismatch icon. UIOtTraySummaryMolecule leaves
        // the flag true, so its selection has the system colours.
        if (m_selectionMatches) {
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        } else {
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, kTrayMismatchColour);
            icon = kTrayMismatchIcon;
        }
    }
    const RECT cell = draw.nmcd.rc;
    SIZE zero{0, 0};
    GetTextExtentPoint32W(dc, u"0", 1, &zero);
    // The width of a "0" serves as left margin, and the first column leaves room for the icon as
    // well. With a cell starting at 100 and a "0" of 6 pixels, text starts at 106, or at 120 in
    // column 0.
    int x = cell.left + zero.cx;
    if (draw.iSubItem == 0) x += kTrayIconSize;
    CZString shown;
    m_list->getRowData(row, draw.iSubItem, shown, kTrayCellTextLength);
    // The text over the whole cell first: the icon goes on top of it.
    ExtTextOutW(dc, x, cell.top + 2, ETO_CLIPPED | ETO_OPAQUE, &cell, shown.c_str(),
                static_cast<UINT>(shown.GetLength()), nullptr);
    if (draw.iSubItem == 0) {
        // Without a mismatch the icon is the level image stored with the row. The position is
        // checked against the loaded bitmaps, so an unknown or unloaded icon is simply not drawn.
        if (icon < 0) icon = m_list->getItemImageIndex(row);
        if (icon >= 0 && icon < static_cast<int>(m_drawBitmaps.size()) &&
            m_drawBitmaps[static_cast<size_t>(icon)] != nullptr) {
            UIImageUtility::TransBlt(m_drawBitmaps[static_cast<size_t>(icon)], dc, static_cast<DWORD>(cell.left + 3),
                                     static_cast<DWORD>(cell.top + 1), kTrayIconSize, kTrayIconSize);
        }
    }
    // The device context goes on to the next cells, so the highlight colours must not stay in it.
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    // Tells the control that the cell is finished; its default drawing would otherwise paint over
    // it.
    return CDRF_SKIPDEFAULT;
}

// Reports the job settings this molecule deals with. The colour is added only where the job
// supports it; the two dialog sets are left untouched.
void UITraySummaryMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>&, std::set<DialogId>&) {
    settings.InsertSetting(jobPath({u"media-col", u"input-tray"}));
    settings.InsertSetting(jobPath({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}));
    settings.InsertSetting(jobPath({u"zdrv-effective-col", u"media-col", u"media-type"}));
    if (jobColourSupported()) settings.InsertSetting(jobPath({u"media-col", u"media-color"}));
}

// Registers or unregisters one common list of settings, so the two operations cannot drift apart.
// A class has to pass the same withColour both times, or the colour observer would stay
// registered. The alert status is observed so that the rows can follow the state of the trays.
void UITraySummaryMolecule::subscribe(bool withColour, bool registered) {
    const SettingsInstanceId current(DataModelIds::SETTINGS_CURRENT);
    std::vector<FeatureIdWithContext> settings{
        jobPath({u"media-col", u"input-tray"}),
        jobPath({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}),
        jobPath({u"zdrv-effective-col", u"media-col", u"media-type"})};
    if (withColour) settings.push_back(jobPath({u"media-col", u"media-color"}));
    settings.push_back(P({u"alert-status-col"}));
    for (const FeatureIdWithContext& setting : settings) {
        if (registered) {
            m_featureServices->RegisterObserver(*this, current, setting, kTrayOrderKey);
        } else {
            m_featureServices->UnregisterObserver(*this, current, setting, kTrayOrderKey);
        }
    }
}

// ---- UIOtTraySummaryMolecule ----

UIMolecule* UIOtTraySummaryMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIOtTraySummaryMolecule(init);
}

UIOtTraySummaryMolecule::UIOtTraySummaryMolecule(const _UIMoleculeInitStruct& init) : UITraySummaryMolecule(init) {}

// The rows have to exist before the job's tray can be looked up among them. Passing false makes
// the first selection a display matter only, so opening the dialog does not change the job.
void UIOtTraySummaryMolecule::registerForNotifications() {
    fillTrayList();
    subscribe(true, true);
    selectJobTray(false);
}

void UIOtTraySummaryMolecule::unregisterForNotifications() { subscribe(true, false); }

void UIOtTraySummaryMolecule::ProcessNotification(const INotification& notification, unsigned) {
    // While applySelectedTray writes, its own changes come back as notifications; reacting to them
    // halfway would compare the job with a tray that is only partly applied.
    if (m_applying) return;
    const FeatureChangeNotification* change = TrayFirstCurrentChange(notification);
    if (change == nullptr) return;
    if (TrayRegisteredForAlerts(*change)) {
        fillTrayList();
        // The refilled list shows the job's tray again, without writing it.
        selectJobTray(false);
        return;
    }
    const int feature = TrayFeatureOf(change->GetSettingIdWithContext());
    if (feature == TrayFeatureNumber(u"input-tray")) {
        // A tray chosen elsewhere is treated like a click on its row: its media values are copied
        // to the job too.
        selectJobTray(true);
    } else if (feature == TrayFeatureNumber(u"zdrv-media-size-option") || feature == TrayFeatureNumber(u"media-type") ||
               feature == TrayFeatureNumber(u"media-color")) {
        checkTrayMatch(feature);
    }
}

// Selects the row of the job's tray and, if apply is true, copies that tray's media to the job.
// The tray is found by comparing name values, and m_rowTrays then gives its row. An automatic tray
// clears the selection and writes nothing.
void UIOtTraySummaryMolecule::selectJobTray(bool apply) {
    if (m_list == nullptr) return;
    const ValueId tray = option(jobPath({u"media-col", u"input-tray"}));
    if (tray == V(u"input-tray", u"automatic")) {
        selectRowQuietly(-1);
        return;
    }
    const unsigned count = m_featureServices->GetListOfValues(P({u"input-trays-col"})).GetNumItems();
    for (unsigned item = 0; item < count; ++item) {
        if (option(trayPath(static_cast<int>(item), {u"tray-name"})) != tray) continue;
        const auto shown = std::find(m_rowTrays.begin(), m_rowTrays.end(), static_cast<int>(item));
        // A tray the list leaves out (restricted) has no row to select.
        if (shown == m_rowTrays.end()) {
            selectRowQuietly(-1);
            return;
        }
        // With m_rowTrays {2, 1}, tray 1 is found at position 1 and so in row 1. The quiet
        // selection suppresses the usual write, which is why the next step calls applySelectedTray
        // itself.
        selectRowQuietly(static_cast<int>(shown - m_rowTrays.begin()));
        if (apply) applySelectedTray();
        return;
    }
}

// Copies size, type, colour and name of the selected tray to the job. A row outside m_rowTrays, or
// no selection at all, writes nothing. The scope object marks the writes as the molecule's own
// until the method returns.
void UIOtTraySummaryMolecule::applySelectedTray() {
    const int row = selectedRow();
    if (row < 0 || row >= static_cast<int>(m_rowTrays.size())) return;
    const int item = m_rowTrays[static_cast<size_t>(row)];
    ApplyingScope applying(m_applying);
    const auto copy = [&](std::initializer_list<const char16_t*> from, std::initializer_list<const char16_t*> to) {
        const ValueId value = option(trayPath(item, from));
        // A tray that leaves a value unspecified does not overwrite the job's value.
        if (!TrayIsUnspecified(value)) m_dataUpdater->setOptionValue(jobPath(to), value.GetValueEnum());
    };
    copy({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"},
         {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"});
    // Without product data, or with an id other than the one compared, type and colour come from
    // the tray. The one matching id gets use-ready for both, whatever the tray reports.
    if (m_productData == nullptr || m_productData->GetPrinterProductUniqueId().Compare(u"PRZK") != 0) {
        copy({u"zdrv-effective-col", u"media-col", u"media-type"},
             {u"zdrv-effective-col", u"media-col", u"media-type"});
        if (jobColourSupported()) copy({u"media-col", u"media-color"}, {u"media-col", u"media-color"});
    } else {
        m_dataUpdater->setOptionValue(jobPath({u"zdrv-effective-col", u"media-col", u"media-type"}),
                                      V(u"media-type", u"use-ready").GetValueEnum());
        if (jobColourSupported()) {
            m_dataUpdater->setOptionValue(jobPath({u"media-col", u"media-color"}),
                                          V(u"media-color", u"use-ready").GetValueEnum());
        }
    }
    m_dataUpdater->setOptionValue(jobPath({u"media-col", u"input-tray"}),
                                  option(trayPath(item, {u"tray-name"})).GetValueEnum());
}

// Runs after the job's size, type or colour was changed elsewhere. With no tray selected there is
// nothing to compare.
void UIOtTraySummaryMolecule::checkTrayMatch(int feature) {
    const int row = selectedRow();
    if (row < 0 || row >= static_cast<int>(m_rowTrays.size())) return;
    const int item = m_rowTrays[static_cast<size_t>(row)];
    const FeatureId changed(static_cast<DataModelIds::tagFeatureEnum>(feature));
    // The job keeps its colour directly under media-col, but size and type under
    // zdrv-effective-col, the same places applySelectedTray writes to.
    const FeatureIdWithContext job = feature == TrayFeatureNumber(u"media-color")
                                         ? jobPath({u"media-col"})
                                         : jobPath({u"zdrv-effective-col", u"media-col"});
    FeatureIdWithContext jobValue(job);
    jobValue.PushFeature(changed);
    FeatureIdWithContext trayValue = trayPath(item, {u"media-col"});
    trayValue.PushFeature(changed);
    if (option(jobValue) != option(trayValue)) {
        // The job falls back to automatic because the selected tray no longer stands for its
        // media. No applying scope is opened here: the notification of this write has to reach
        // ProcessNotification, where selectJobTray then clears the row.
        m_dataUpdater->setOptionValue(jobPath({u"media-col", u"input-tray"}),
                                      V(u"input-tray", u"automatic").GetValueEnum());
    }
}

// ---- UIVnTraySummaryMolecule ----

UIMolecule* UIVnTraySummaryMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIVnTraySummaryMolecule(init);
}

UIVnTraySummaryMolecule::UIVnTraySummaryMolecule(const _UIMoleculeInitStruct& init) : UITraySummaryMolecule(init) {
    // The base class starts with writing switched off; applySelectedTray would return at once
    // without this.
    m_applyEnabled = true;
}

// Colour is not observed here, and this class does not write it to the job either. The list is
// filled first because reselectJobTray searches its rows.
void UIVnTraySummaryMolecule::registerForNotifications() {
    fillTrayList();
    subscribe(false, true);
    reselectJobTray();
}

void UIVnTraySummaryMolecule::unregisterForNotifications() { subscribe(false, false); }

void UIVnTraySummaryMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (m_applying) return;
    const FeatureChangeNotification* change = TrayFirstCurrentChange(notification);
    if (change == nullptr) return;
    // An alert can change levels and states, so the rows are rebuilt. The reselection has to
    // follow, as the rebuilt list has lost its selection; it also runs for the other observed
    // changes, which can alter whether tray and job agree.
    if (TrayRegisteredForAlerts(*change)) fillTrayList();
    reselectJobTray();
}

// Writes the selected tray's size, type and name to the job, leaving out a size or type the tray
// does not specify. It does nothing while reselectJobTray has m_applyEnabled off.
void UIVnTraySummaryMolecule::applySelectedTray() {
    if (!m_applyEnabled) return;
    const int row = selectedRow();
    if (row < 0) return;
    const int item = findTrayForRow(row);
    if (item < 0) return;
    ApplyingScope applying(m_applying);
    const ValueId size = option(trayPath(item, {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}));
    if (!TrayIsUnspecified(size)) {
        m_dataUpdater->setOptionValue(jobPath({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}),
                                      size.GetValueEnum());
    }
    const ValueId type = option(trayPath(item, {u"zdrv-effective-col", u"media-col", u"media-type"}));
    if (!TrayIsUnspecified(type)) {
        m_dataUpdater->setOptionValue(jobPath({u"zdrv-effective-col", u"media-col", u"media-type"}),
                                      type.GetValueEnum());
    }
    m_dataUpdater->setOptionValue(jobPath({u"media-col", u"input-tray"}),
                                  option(trayPath(item, {u"tray-name"})).GetValueEnum());
    // Set by hand because the notifications of these writes are ignored while m_applying is set,
    // so reselectJobTray does not work the flag out.
    m_selectionMatches = true;
}

// Shows the job's tray in the list and works out whether its media agree with the job. Nothing is
// written to the job: unlike UIOtTraySummaryMolecule, this class keeps the tray on a disagreement
// and only colours the row differently.
void UIVnTraySummaryMolecule::reselectJobTray() {
    if (m_list == nullptr) return;
    const ValueId tray = option(jobPath({u"media-col", u"input-tray"}));
    int item = -1;
    if (tray != V(u"input-tray", u"automatic")) {
        const unsigned count = m_featureServices->GetListOfValues(P({u"input-trays-col"})).GetNumItems();
        for (unsigned i = 0; i < count && item < 0; ++i) {
            if (option(trayPath(static_cast<int>(i), {u"tray-name"})) == tray) item = static_cast<int>(i);
        }
    }
    // Two numbers are needed: item reads the tray's values, row addresses the list. They differ as
    // soon as the list is sorted or a tray is left out, so the row is searched by the displayed
    // name.
    const int row = item < 0 ? -1 : findRowForText(getTrayValueText(jobPath({u"media-col", u"input-tray"}), tray));
    if (row < 0) {
        // "automatic", no such tray, or one the list leaves out (restricted).
        m_applyEnabled = false;
        selectRowQuietly(-1);
        m_applyEnabled = true;
        return;
    }
    const FeatureIdWithContext effective = jobPath({u"zdrv-effective-col", u"media-col"});
    const ValueId jobSize = option(Under(effective, {u"zdrv-media-size-option"}));
    const ValueId jobType = option(Under(effective, {u"media-type"}));
    // The size has to be equal, but a job with no type specified accepts any type. A4 with no type
    // matches an A4 tray of plain paper; a job changed to Letter does not.
    const bool matches =
        option(trayPath(item, {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"})) == jobSize &&
        (TrayIsUnspecified(jobType) ||
         option(trayPath(item, {u"zdrv-effective-col", u"media-col", u"media-type"})) == jobType);
    // Writing stays off during the selection, in addition to the guard in selectRowQuietly, and is
    // switched on again on both ways out.
    m_applyEnabled = false;
    selectRowQuietly(row);
    m_selectionMatches = matches;
    m_applyEnabled = true;
    RECT rect{};
    // Selecting a row that is already selected changes nothing in the control and causes no
    // repaint. Invalidating it after m_selectionMatches is set makes customDrawCell use the new
    // colours.
    if (m_list->getItemRect(row, rect, false)) InvalidateRect(m_list->UIControl::getHwnd(), &rect, TRUE);
}

// Reads the name shown in the row and looks for the tray with the same text, so sorted or left-out
// trays do not matter for the match. If two trays show the same name, the first one is taken. This
// relies on the tray name being in column 0.
int UIVnTraySummaryMolecule::findTrayForRow(int row) {
    CZString name;
    m_list->getRowData(row, 0, name, kTrayRowTextLength);
    const FeatureIdWithContext jobTray = jobPath({u"media-col", u"input-tray"});
    const unsigned count = m_featureServices->GetListOfValues(P({u"input-trays-col"})).GetNumItems();
    for (unsigned item = 0; item < count; ++item) {
        if (getTrayValueText(jobTray, option(trayPath(static_cast<int>(item), {u"tray-name"}))).Compare(name) == 0) {
            return static_cast<int>(item);
        }
    }
    return row < static_cast<int>(count) ? row : -1;
}

// Finds the first row whose column 0 equals the text exactly, or returns -1. The text has to come
// from getTrayValueText, as the cells do. Callers make sure that the list exists.
int UIVnTraySummaryMolecule::findRowForText(const CZString& text) {
    const int rows = m_list->getItemCount();
    for (int row = 0; row < rows; ++row) {
        CZString name;
        m_list->getRowData(row, 0, name, kTrayRowTextLength);
        if (name.Compare(text) == 0) return row;
    }
    return -1;
}
