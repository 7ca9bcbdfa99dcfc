/*
 * Builds a Win32 popup menu from section and item definitions, leaving out what the current
 * feature state hides and graying what it disables. build walks the sections and makes item
 * objects, and an item appends itself to its HMENU either owner-drawn, with a pointer to its own
 * record, or in the plain form as a text string. The menu owns its items, a submenu item owns a
 * whole child menu, and parent and child share one id allocator. Call build before trackMenu,
 * which returns the definition of the chosen item. Items must live as long as the menu is shown,
 * because the HMENU holds raw pointers to their records.
 */
#include "uicomponent/molecules/UIPopupMenu.h"

#include <algorithm>
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/molecules/UIImageRequester.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/ground/UIImageUtility.h"
#include "uicomponent/controls/UIMenuItemIdAllocator.h"
#include "uicomponent/ground/UIServices.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/ui/DialogConversion.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinUser.h"
#include "platform/gdi/WinUserDraw.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr UINT kDisabledFlags = MF_GRAYED | MF_DISABLED;
// Read in buildValueEntries for check mode 2: while this feature is specified, a selected entry
// gets no check mark.
constexpr int kCheckCondition = 2257;
constexpr int kSubmenuList = FeatureIds::kInputTraysCol;
constexpr int kLoginAsFinishingDefault = 409;
// buildValueEntries holds the entry with this value back until the others are placed.
constexpr int kUserDefinedValue = 1;
constexpr int kRestrictionMarker = 304;
constexpr UINT kMoreText = 222;
constexpr UINT kLanguageCode = 40586;
// Side of the square that getImageSize reports for markers and item images. The size of the loaded
// bitmap itself is not read, so a larger bitmap does not widen the item.
constexpr int kMarkerSize = 16;

// Makes a path of one step. A caller can push further features onto the result, as build does for
// the finishing template gate.
FeatureIdWithContext MenuFeature(int feature) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

int FeatureNumberOf(const FeatureIdWithContext& feature) { return feature.GetFeatureId().GetFeatureEnum(); }

// The language code comes from a string resource. Any text other than HEB, in either case, takes
// the unmirrored check mark and the LPtoDP step in measureWidth.
bool IsMirroredLanguage() { return TextResourceLoader::LoadStringW(kLanguageCode).CompareNoCase(CZString(u"HEB")) == 0; }

// Whether the offered option of value carries a restriction message.
bool OptionRestricted(FeatureServices& services, const FeatureIdWithContext& feature, int value) {
    UIOptionFeatureState state(services, feature);
    const OptionCapability* capability = state.getCapability();
    if (capability == nullptr) return false;
    for (int i = 0; i < capability->GetNumberOfValues(); ++i) {
        const OptionWithState& option = capability->GetOptionWithState(static_cast<unsigned>(i));
        if (option.GetValueId().GetValueEnum() == value) return option.GetInterpretedState().HasCbrBtnMsg();
    }
    // A value the capability does not list counts as unrestricted, the same answer as for a
    // missing capability.
    return false;
}
}  // namespace

// ---- UIPopupMenuItem --------------------------------------------------------------------

UIPopupMenuItem::UIPopupMenuItem(const UIPopupMenuItemContext& context, const UIMenuItemBaseData* definition,
                                 UINT flags, bool allocate)
    : m_menu(context.menu),
      m_definition(definition),
      m_font(context.font),
      m_commandId(-1),
      m_groupKey(context.groupKey),
      m_flags(flags),
      m_featureServices(context.featureServices),
      m_stringGenerator(context.stringGenerator),
      m_idAllocator(context.idAllocator),
      m_features(context.features) {
    // Headers pass false here and set their fixed id themselves. Without an allocation the id
    // stays -1, which appendItem leaves out of its duplicate check.
    if (allocate) m_commandId = m_idAllocator->allocateId(m_groupKey, definition, m_features);
}

UIPopupMenuItem::~UIPopupMenuItem() = default;

// Replaces the id from the constructor by asking again with a null definition, so the new id
// cannot be derived from the action and parameter that caused the clash. It must run before
// appendToMenu, which copies the id into the HMENU.
void UIPopupMenuItem::takeCountedCommandId() { m_commandId = m_idAllocator->allocateId(m_groupKey, nullptr, m_features); }

// Picks between string items and owner-drawn ones. Images and image sizes ask this as well, so in
// the plain form no image is drawn and no room is kept for one.
bool UIPopupMenuItem::isPlainForm() const {
    return m_featureServices->IsFeatureSupported(MenuFeature(FeatureIds::kZdrvPrivUiAutomationMode), true);
}

// Prepares the data pointer of an owner-drawn item. The accessibility block lets screen readers
// get the text of an item that has no menu string. It points into the buffer of m_text, so m_text
// must not change while the menu is in use, and the item must outlive that use because it owns the
// record.
UIPopupMenuItemRecord* UIPopupMenuItem::createMenuItemData() {
    m_text = getText();
    m_record = std::make_unique<UIPopupMenuItemRecord>();
    m_record->accessibility.dwMSAASignature = MSAA_MENU_SIG;
    m_record->accessibility.cchWText = static_cast<DWORD>(m_text.GetLength());
    m_record->accessibility.pszWText = const_cast<LPWSTR>(m_text.c_str());
    m_record->item = this;
    return m_record.get();
}

void UIPopupMenuItem::appendAsItem(UINT flags, UINT_PTR id, bool noBitmaps) {
    if (isPlainForm()) {
        m_text = getText();
        AppendMenuW(m_menu, flags, id, m_text.c_str());
        return;
    }
    UIPopupMenuItemRecord* record = createMenuItemData();
    // With MF_OWNERDRAW the last argument is not text but the item data, which Windows hands back
    // in the measure and draw messages.
    AppendMenuW(m_menu, flags | MF_OWNERDRAW, id, reinterpret_cast<LPCWSTR>(record));
    if (noBitmaps) SetMenuItemBitmaps(m_menu, static_cast<UINT>(id), MF_BYCOMMAND, nullptr, nullptr);
}

UIPopupMenuItem* UIPopupMenuItem::findItemById(int commandId) { return commandId == m_commandId ? this : nullptr; }

CZString UIPopupMenuItem::getText() {
    // The "More" item has no definition and overrides this method; for any other item without one
    // the text is empty.
    if (m_definition == nullptr) return CZString();
    CZString text = m_definition->getLabel();
    // An item of a string kind shows its generated text; a kind without a
    // rule keeps the label.
    if (m_definition->getStringKind() != 0 && m_stringGenerator != nullptr) {
        const CZString generated = m_stringGenerator->getMenuItemText(m_features, *m_definition);
        if (!generated.IsEmpty()) text = generated;
    }
    // The substitution covers the plain label as well as generated text. Without a generator a %
    // in the label is shown as it stands.
    return m_stringGenerator != nullptr ? m_stringGenerator->substituteToken(L'%', text) : text;
}

const UIMenuItemBaseData* UIPopupMenuItem::getDefinitionById(int commandId) {
    return commandId == m_commandId ? m_definition : nullptr;
}

// Adds up text, check mark column, indent and image. For example, a text of 80 pixels with a 15
// pixel check mark, an indent of 5 and a 16 pixel image gives 80 + 15 + 5 + 16 = 116. If no device
// context or font can be had, the text and check mark parts are 0 and indent and image are still
// returned.
int UIPopupMenuItem::measureWidth(HWND window) {
    SIZE size{0, 0};
    if (HDC dc = GetDC(window)) {
        if (HGDIOBJ previous = SelectObject(dc, m_font)) {
            const CZString text = getText();
            if (GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.GetLength()), &size)) {
                size.cx += GetSystemMetrics(SM_CXMENUCHECK);
                // The platform's contexts map one logical unit to one
                // pixel, so a mirrored language's extent ratio is 1.
                if (!IsMirroredLanguage()) {
                    POINT extent{size.cx, size.cy};
                    LPtoDP(dc, &extent, 1);
                    size = SIZE{extent.x, extent.y};
                }
            } else {
                size = SIZE{0, 0};
            }
            // The old font goes back before ReleaseDC, since a shared device context must not be
            // returned with a foreign object selected.
            SelectObject(dc, previous);
        }
        ReleaseDC(window, dc);
    }
    return size.cx + getTextIndent() + getImageSize().cx;
}

// The column is the system check mark width plus a third of the digit 0 in the font selected in
// the item's device context. With a 15 pixel check mark and a 6 pixel digit it is 15 + 2 = 17.
// Without a device context the digit part is 0.
int UIPopupMenuItem::getCheckMarkWidth(const DRAWITEMSTRUCT* item) {
    SIZE zero{0, 0};
    if (item != nullptr && item->hDC != nullptr) GetTextExtentPoint32W(item->hDC, u"0", 1, &zero);
    return GetSystemMetrics(SM_CXMENUCHECK) + zero.cx / 3;
}

int UIPopupMenuItem::getTextIndent() { return 0; }
int UIPopupMenuItem::getImageOffset(const DRAWITEMSTRUCT*) { return 0; }
HBITMAP UIPopupMenuItem::getImage(const DRAWITEMSTRUCT*) { return nullptr; }
SIZE UIPopupMenuItem::getImageSize() { return SIZE{0, 0}; }
void UIPopupMenuItem::dump() const {}
void UIPopupMenuItem::collectSettingIds(SetOfSettingIds&, std::set<DialogId>&, std::set<DialogId>&) {}

// Draws three one-pixel strokes, each a row below the last, which together look like one thick
// tick. For a row from 0 to 20 the middle is 10, so the first unmirrored stroke runs from (3, 9)
// through (5, 11) towards (10, 6), and the next two start at y 10 and 11. LineTo leaves out the
// end point itself.
void UIPopupMenuItem::drawCheckMark(HDC dc, const RECT& rect, COLORREF colour) const {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ previous = SelectObject(dc, pen);
    const int middle = rect.top + (rect.bottom - rect.top) / 2;
    const bool mirrored = IsMirroredLanguage();
    for (int i = 0; i < 3; ++i) {
        if (mirrored) {
            const int y = middle + i - 3;
            MoveToEx(dc, rect.left + 1, y, nullptr);
            LineTo(dc, rect.left + 5, y + 4);
            LineTo(dc, rect.left + 9, y + 2);
        } else {
            const int y = middle + i - 1;
            MoveToEx(dc, rect.left + 3, y, nullptr);
            LineTo(dc, rect.left + 5, y + 2);
            LineTo(dc, rect.left + 10, y - 3);
        }
    }
    // A pen still selected into a device context cannot be deleted, so the old one is selected
    // first.
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void UIPopupMenuItem::draw(const DRAWITEMSTRUCT& item) {
    // Focus changes alone are ignored; a full redraw or a change of selection repaints the whole
    // row.
    if (item.CtlType != ODT_MENU || (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0) return;
    HDC dc = item.hDC;
    HGDIOBJ previousFont = SelectObject(dc, m_font);
    // Nothing has been changed in the device context yet, so leaving here needs no restoring.
    if (previousFont == nullptr) return;
    COLORREF text = GetSysColor(COLOR_GRAYTEXT);
    // CLR_INVALID also serves as the sign, further down, that no background colour was set and
    // none is to be restored.
    COLORREF back = CLR_INVALID;  // disabled: the background stays
    if ((item.itemState & ODS_DISABLED) == 0) {
        const bool selected = (item.itemState & ODS_SELECTED) != 0;
        text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    }
    const COLORREF previousText = SetTextColor(dc, text);
    const COLORREF previousBack = back != CLR_INVALID ? SetBkColor(dc, back) : CLR_INVALID;
    // m_text is the text stored when the item was appended, so a redraw does not generate it
    // again. The fallback covers an item whose stored text is empty.
    const CZString shown = m_text.IsEmpty() ? getText() : m_text;
    // The check mark column comes first, then image and text. For an image item with a 17 pixel
    // column the image offset is 17, so a 16 pixel image covers 17 to 33 and the text starts at 5
    // + 17 + 17 = 39.
    const int x = item.rcItem.left + getTextIndent() + getImageOffset(&item) + getCheckMarkWidth(&item);
    // ETO_OPAQUE fills the full item rectangle with the background colour, not just the area
    // behind the letters. Check mark and image must therefore be drawn after this call, or the
    // fill would wipe them out.
    ExtTextOutW(dc, x, item.rcItem.top, ETO_OPAQUE, &item.rcItem, shown.c_str(),
                static_cast<UINT>(shown.GetLength()), nullptr);
    // The check state is the one fixed when the item was made, not the state passed in by Windows,
    // so a new state needs a new build.
    if (m_flags & MF_CHECKED) drawCheckMark(dc, item.rcItem, text);
    if (HBITMAP image = getImage(&item)) {
        const SIZE size = getImageSize();
        UIImageUtility::TransBlt(image, dc, static_cast<DWORD>(item.rcItem.left + getImageOffset(&item)),
                                 static_cast<DWORD>(item.rcItem.top), static_cast<DWORD>(size.cx),
                                 static_cast<DWORD>(size.cy));
    }
    SetTextColor(dc, previousText);
    if (previousBack != CLR_INVALID) SetBkColor(dc, previousBack);
    SelectObject(dc, previousFont);
}

// ---- Value items ------------------------------------------------------------------------

UIPopupMenuValueItem::UIPopupMenuValueItem(const UIPopupMenuItemContext& context,
                                           const UIMenuItemBaseData* definition, UINT flags)
    : UIPopupMenuItem(context, definition, flags), m_marker(nullptr) {}

// The marker is loaded on first use and kept for later draws, so it has to be deleted here with
// the item.
UIPopupMenuValueItem::~UIPopupMenuValueItem() {
    if (m_marker != nullptr) DeleteObject(m_marker);
}

void UIPopupMenuValueItem::appendToMenu() { appendAsItem(m_flags, static_cast<UINT_PTR>(m_commandId), true); }

// Asks the feature services afresh on each call, so measuring and drawing follow the current state
// rather than the state at build time.
bool UIPopupMenuValueItem::hasRestriction() {
    const UIMenuItemBaseData* definition = getDefinitionById(m_commandId);
    if (definition == nullptr) return false;
    return OptionRestricted(*m_featureServices, definition->getItemFeatureIdWithContext(m_features),
                            definition->getValue());
}

HBITMAP UIPopupMenuValueItem::getImage(const DRAWITEMSTRUCT*) {
    if (isPlainForm() || !hasRestriction()) return nullptr;
    // A failed load leaves m_marker null, so the next draw tries again and this one draws no
    // marker, while getImageSize still reserves its 16 pixels.
    if (m_marker == nullptr) m_marker = LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(kRestrictionMarker));
    return m_marker;
}

SIZE UIPopupMenuValueItem::getImageSize() {
    return !isPlainForm() && hasRestriction() ? SIZE{kMarkerSize, kMarkerSize} : SIZE{0, 0};
}

UIPopupMenuValueItemWithImage::UIPopupMenuValueItemWithImage(const UIPopupMenuItemContext& context,
                                                             const UIMenuItemBaseData* definition, UINT flags,
                                                             int imageId)
    : UIPopupMenuValueItem(context, definition, flags),
      m_image(imageId != 0 ? LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(imageId)) : nullptr) {}

UIPopupMenuValueItemWithImage::~UIPopupMenuValueItemWithImage() {
    if (m_image != nullptr) DeleteObject(m_image);
}

// The gap between image and text. It stays at 5 even when no bitmap was loaded, which keeps such
// an item's text indented by that much.
int UIPopupMenuValueItemWithImage::getTextIndent() { return 5; }
int UIPopupMenuValueItemWithImage::getImageOffset(const DRAWITEMSTRUCT* item) { return getCheckMarkWidth(item); }
// Takes the place of the restriction marker of the base class: an item of this type shows its own
// bitmap or nothing, even when its value is restricted.
HBITMAP UIPopupMenuValueItemWithImage::getImage(const DRAWITEMSTRUCT*) { return isPlainForm() ? nullptr : m_image; }
SIZE UIPopupMenuValueItemWithImage::getImageSize() {
    return m_image != nullptr && !isPlainForm() ? SIZE{kMarkerSize, kMarkerSize} : SIZE{0, 0};
}

// Called while the base class is still being constructed, so it must depend on its arguments alone
// and not on members. The new definition belongs to the item, whose destructor deletes it.
const UIMenuItemBaseData* UIPopupMenuDynamicValueItem::MakeDefinition(const FeatureIdWithContext& feature, int value,
                                                                      const CZString& text, bool check, int action,
                                                                      int parameter) {
    return new UIDynamicMenuItemData(feature, value, text, check, action, parameter);
}

UIPopupMenuDynamicValueItem::UIPopupMenuDynamicValueItem(const UIPopupMenuItemContext& context,
                                                         const FeatureIdWithContext& feature, int value,
                                                         const CZString& text, bool check, UINT flags, int action,
                                                         int parameter)
    : UIPopupMenuValueItem(context, MakeDefinition(feature, value, text, check, action, parameter), flags) {}

// The base destructor leaves m_definition alone because other items point at definitions they do
// not own. Pointers to this definition, such as a result of trackMenu, end with the item.
UIPopupMenuDynamicValueItem::~UIPopupMenuDynamicValueItem() { delete m_definition; }

// The label is shown as it was passed in, without the generated text and the % substitution of the
// base class.
CZString UIPopupMenuDynamicValueItem::getText() { return m_definition->getLabel(); }

const UIMenuItemBaseData* UIPopupMenuDynamicValueItem::getDefinitionById(int commandId) {
    return commandId == m_commandId ? m_definition : nullptr;
}

void UIPopupMenuDynamicValueItem::appendToMenu() {
    appendAsItem(m_flags, static_cast<UINT_PTR>(m_commandId), false);
}

// ---- Action, toggle and header items ---------------------------------------------------

UIPopupMenuActionItem::UIPopupMenuActionItem(const UIPopupMenuItemContext& context,
                                             const UIMenuItemBaseData* definition, UINT flags)
    : UIPopupMenuItem(context, definition, flags) {}

void UIPopupMenuActionItem::appendToMenu() { appendAsItem(m_flags, static_cast<UINT_PTR>(m_commandId), false); }

UIPopupMenuToggleItem::UIPopupMenuToggleItem(const UIPopupMenuItemContext& context,
                                             const UIMenuItemBaseData* definition, UINT flags)
    : UIPopupMenuItem(context, definition, flags) {}

void UIPopupMenuToggleItem::appendToMenu() { appendAsItem(m_flags, static_cast<UINT_PTR>(m_commandId), false); }

UIPopupMenuHeaderItem::UIPopupMenuHeaderItem(const UIPopupMenuItemContext& context, const CZString& text)
    : UIPopupMenuItem(context, new UIMenuItemHeaderData(text), 0, false) {
    // Headers have one fixed id in common. appendItem exempts it from the duplicate check, so a
    // second header does not ask for a new id.
    m_commandId = kHeaderId;
}

// The header data was created in the constructor and has no other owner.
UIPopupMenuHeaderItem::~UIPopupMenuHeaderItem() { delete m_definition; }

void UIPopupMenuHeaderItem::appendToMenu() {
    if (isPlainForm()) {
        m_text = getText();
        AppendMenuW(m_menu, 0, kHeaderId, m_text.c_str());
        return;
    }
    AppendMenuW(m_menu, MF_OWNERDRAW, kHeaderId, reinterpret_cast<LPCWSTR>(createMenuItemData()));
}

// Uses the colours already set in the device context and ignores the selected state, so a header
// does not light up under the pointer. The bold font comes from the context that build prepared.
void UIPopupMenuHeaderItem::draw(const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_MENU || (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0) return;
    HGDIOBJ previous = SelectObject(item.hDC, m_font);
    if (previous == nullptr) return;
    const CZString shown = m_text.IsEmpty() ? getText() : m_text;
    ExtTextOutW(item.hDC, item.rcItem.left + getCheckMarkWidth(&item) + getTextIndent(), item.rcItem.top, ETO_OPAQUE,
                &item.rcItem, shown.c_str(), static_cast<UINT>(shown.GetLength()), nullptr);
    SelectObject(item.hDC, previous);
}

// ---- Submenu and "More" items ----------------------------------------------------------

UIPopupMenuSubMenuItem::UIPopupMenuSubMenuItem(const UIPopupMenuItemContext& context,
                                               const UIMenuItemData* definition, HFONT boldFont, UINT flags,
                                               HWND owner)
    : UIPopupMenuItem(context, definition, flags),
      m_child(std::make_unique<UIPopupMenu>(owner, definition->getSubSections(), context.font, boldFont, 0, 0,
                                            *context.idAllocator, *context.featureServices, context.stringGenerator,
                                            context.features, context.groupKey)) {}

UIPopupMenuSubMenuItem::UIPopupMenuSubMenuItem(const UIPopupMenuItemContext& context,
                                               const UIMenuItemData* definition, UINT flags,
                                               std::unique_ptr<UIPopupMenu> child)
    : UIPopupMenuItem(context, definition, flags), m_child(std::move(child)) {}

UIPopupMenuSubMenuItem::~UIPopupMenuSubMenuItem() = default;

// The submenu's own entry is tried before the child, and the child searches its own submenus the
// same way, so an id is found at any depth.
UIPopupMenuItem* UIPopupMenuSubMenuItem::findItemById(int commandId) {
    if (commandId == m_commandId) return this;
    return m_child->findItemById(commandId);
}

const UIMenuItemBaseData* UIPopupMenuSubMenuItem::getDefinitionById(int commandId) {
    if (commandId == m_commandId) return m_definition;
    return m_child->findItemDefinition(commandId);
}

void UIPopupMenuSubMenuItem::dump() const { m_child->dump(); }

void UIPopupMenuSubMenuItem::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                               std::set<DialogId>& propertySheets) {
    m_child->collectSettingIds(settings, dialogs, propertySheets);
}

void UIPopupMenuSubMenuItem::appendToMenu() {
    // The child has to be built first, because its HMENU does not exist before that and is what
    // gets attached below.
    m_child->build();
    const UINT_PTR child = reinterpret_cast<UINT_PTR>(m_child->getMenu());
    if (isPlainForm()) {
        m_text = getText();
        AppendMenuW(m_menu, m_flags | MF_POPUP, child, m_text.c_str());
        return;
    }
    // With MF_POPUP the id argument carries the submenu handle. The allocated command id therefore
    // does not reach Windows here and serves the lookups of this code alone.
    AppendMenuW(m_menu, m_flags | MF_OWNERDRAW | MF_POPUP, child, reinterpret_cast<LPCWSTR>(createMenuItemData()));
}

UIPopupMenuMoreItem::UIPopupMenuMoreItem(const UIPopupMenuItemContext& context)
    : UIPopupMenuItem(context, nullptr, 0), m_ownMenu(CreateMenu()), m_moreText(TextResourceLoader::LoadStringW(kMoreText)) {}

UIPopupMenuMoreItem::~UIPopupMenuMoreItem() {
    // Destroying a menu also destroys the submenus attached to it, so the handle may already be
    // gone by now; IsMenu guards against a second destroy.
    if (m_ownMenu != nullptr && IsMenu(m_ownMenu)) DestroyMenu(m_ownMenu);
}

CZString UIPopupMenuMoreItem::getText() { return m_moreText; }

// Attaches the submenu while it is still empty. buildValueEntries adds the entries afterwards
// through the same handle, and those item objects belong to the popup menu, not to this item.
void UIPopupMenuMoreItem::appendToMenu() {
    const UINT_PTR own = reinterpret_cast<UINT_PTR>(m_ownMenu);
    if (isPlainForm()) {
        AppendMenuW(m_menu, MF_POPUP, own, m_moreText.c_str());
        return;
    }
    AppendMenuW(m_menu, MF_OWNERDRAW | MF_POPUP, own, reinterpret_cast<LPCWSTR>(createMenuItemData()));
}

// ---- UIPopupMenu ------------------------------------------------------------------------

UIPopupMenu::UIPopupMenu(HWND owner, const std::vector<UIMenuSectionData*>& sections, HFONT font, HFONT boldFont,
                         int x, int y, UIMenuItemIdAllocator& idAllocator, FeatureServices& featureServices,
                         UIDataDrivenStringGenerator* stringGenerator, const ListOfFeaturesRef& features, int groupKey)
    : m_owner(owner),
      m_sections(sections),
      m_font(font),
      m_boldFont(boldFont),
      m_x(x),
      m_y(y),
      m_menu(nullptr),
      m_idAllocator(idAllocator),
      m_featureServices(featureServices),
      m_stringGenerator(stringGenerator),
      m_features(features),
      m_groupKey(groupKey),
      m_subMenuCounter(0) {}

UIPopupMenu::~UIPopupMenu() { clear(); }

void UIPopupMenu::clear() {
    // Items first: submenus and "More" menus destroy their own menus.
    m_items.clear();
    if (m_menu != nullptr && IsMenu(m_menu)) DestroyMenu(m_menu);
    m_menu = nullptr;
    // These two lists refer to the items just destroyed. Left filled, they would report old ids as
    // taken and leave dangling submenu pointers.
    m_appendedIds.clear();
    m_subMenuItems.clear();
    m_idAllocator.reset();
    // Starting again at 0 gives the submenus the same group keys on each rebuild, as long as they
    // come in the same order.
    m_subMenuCounter = 0;
}

UIPopupMenuItemContext UIPopupMenu::itemContext(HMENU menu) const {
    return UIPopupMenuItemContext{menu,     m_font, m_groupKey, &m_featureServices, m_stringGenerator,
                                  &m_idAllocator, m_features};
}

// Takes ownership and returns a plain pointer that holds until clear. Growth of the vector moves
// the unique_ptrs but not the items, so earlier pointers stay good.
UIPopupMenuItem* UIPopupMenu::keep(std::unique_ptr<UIPopupMenuItem> item) {
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

// Adds one item to the main menu and, before it, the header or separator its section has waiting.
// Holding these back until a first item arrives means a section with nothing to show leaves no
// trace. A header wins over a separator, and either one restarts count.
void UIPopupMenu::appendItem(UIPopupMenuItem& item, UIPopupMenuItem*& pendingHeader, bool& pendingSeparator,
                             int& count) {
    if (pendingHeader != nullptr) {
        pendingHeader->appendToMenu();
        addItem(UIPopupMenuHeaderItem::kHeaderId);
    } else if (pendingSeparator) {
        AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr);
    }
    if (pendingHeader != nullptr || pendingSeparator) count = 0;
    pendingHeader = nullptr;
    pendingSeparator = false;
    // Two action items of one action and parameter (the two lists' Delete)
    // would share an id, and choosing the second would run the first.
    if (item.getCommandId() > 0 && item.getCommandId() != UIPopupMenuHeaderItem::kHeaderId &&
        ownsCommandId(item.getCommandId()))
        item.takeCountedCommandId();
    // The id must be final at this point, since this call writes it into the menu. For a submenu
    // item it also builds the whole child menu.
    item.appendToMenu();
    addItem(item.getCommandId());
    ++count;
}

// FEATURE_ANY stands for no feature to check, so it is visible. An unsupported feature is not, but
// a supported one without capabilities is, because nothing there says it is hidden.
bool UIPopupMenu::isFeatureVisible(const FeatureIdWithContext& feature) {
    if (FeatureNumberOf(feature) == DataModelIds::FEATURE_ANY) return true;
    if (!m_featureServices.IsFeatureSupported(feature, true)) return false;
    std::unique_ptr<FeatureRef> reference = m_featureServices.GetFeature(feature);
    std::unique_ptr<CapabilitiesNode> capabilities = reference ? reference->GetCapabilities() : nullptr;
    return !capabilities || !capabilities->GetInterpretedState().IsHidden();
}

// Does not ask whether the feature is supported: a feature without a reference or capabilities
// counts as enabled. Callers that need support checked use isFeatureVisible first.
bool UIPopupMenu::isFeatureEnabled(const FeatureIdWithContext& feature) {
    if (FeatureNumberOf(feature) == DataModelIds::FEATURE_ANY) return true;
    std::unique_ptr<FeatureRef> reference = m_featureServices.GetFeature(feature);
    std::unique_ptr<CapabilitiesNode> capabilities = reference ? reference->GetCapabilities() : nullptr;
    return !capabilities || !capabilities->GetInterpretedState().IsDisabled();
}

// An item is checked when its feature is specified, with two refinements: a boolean feature
// decides by its value, and some option values count as switched off. A value that is specified
// but cannot be read counts as checked.
bool UIPopupMenu::isItemChecked(const UIMenuItemBaseData& definition) {
    const FeatureIdWithContext feature = definition.getItemFeatureIdWithContext(m_features);
    if (FeatureNumberOf(feature) == DataModelIds::FEATURE_ANY) return false;
    std::unique_ptr<FeatureRef> reference = m_featureServices.GetFeature(feature);
    if (!reference || !reference->IsSpecified()) return false;
    if (FeatureNumberOf(feature) == kLoginAsFinishingDefault) {
        bool value = true;
        if (!m_featureServices.GetBooleanFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return true;
        return value;
    }
    if (dynamic_cast<const OptionFeatureRef*>(reference.get()) != nullptr) {
        ValueId value;
        if (!m_featureServices.GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return true;
        const CZString keyword = value.GetDisplayString();
        // These values are set but amount to no choice, so the item stays unchecked.
        return !(keyword == CZString(u"cover-none") || value.GetValueEnum() == 8380 || value.GetValueEnum() == 20314);
    }
    return true;
}

UIPopupMenuSubMenuItem* UIPopupMenu::createSubMenuItem(const UIMenuItemData& definition) {
    const UINT flags = isFeatureEnabled(definition.getGateFeatureIdWithContext(m_features)) ? 0 : kDisabledFlags;
    ++m_subMenuCounter;
    UIPopupMenuItemContext context = itemContext(m_menu);
    // The key goes into the context before the item is made, so the item's own id and all ids of
    // its child are allocated under it. The first submenu gets 1, the second 2.
    context.groupKey = m_subMenuCounter;
    return new UIPopupMenuSubMenuItem(context, &definition, m_boldFont, flags, m_owner);
}

// Adds nothing here. build adds the returned number to count, so a result above 0 lets a following
// plain section get its separator.
int UIPopupMenu::addSpecialItems(const UIMenuItemData&, UIPopupMenu&) { return 0; }
// Leaves the entries as they are. The call comes after the list is complete and before items are
// made from it, so a change made at this point would shape the menu.
void UIPopupMenu::adjustValueEntries(std::vector<UIListItem>&, bool) {}

void UIPopupMenu::build() {
    // Building again first discards the old items, which makes earlier item and submenu pointers
    // invalid.
    if (m_menu != nullptr) clear();
    m_menu = CreatePopupMenu();
    if (m_menu == nullptr) return;
    int count = 0;
    bool first = true;
    for (const UIMenuSectionData* section : m_sections) {
        UIPopupMenuItem* pendingHeader = nullptr;
        bool pendingSeparator = false;
        if (section->getKind() == 1) {
            UIPopupMenuItemContext context = itemContext(m_menu);
            context.font = m_boldFont;
            // The header is kept whether or not it gets shown, so m_items can hold a header that
            // is not in the HMENU.
            pendingHeader = keep(std::make_unique<UIPopupMenuHeaderItem>(context, section->getLabel()));
        } else if (section->getKind() == 0 && !first && count != 0) {
            pendingSeparator = true;
        }
        std::vector<UIListItem> entries;
        std::vector<const UIMenuItemData*> definitions;
        for (const UIMenuItemData* definition : section->getItems()) {
            const FeatureIdWithContext feature = definition->getItemFeatureIdWithContext(m_features);
            // An item whose own feature is hidden is left out whatever its kind; the gates below
            // are a further condition.
            if (FeatureNumberOf(feature) != DataModelIds::FEATURE_ANY && !isFeatureVisible(feature)) continue;
            const int kind = definition->getItemKind();
            UIPopupMenuItemContext context = itemContext(m_menu);
            if (kind == 0 || kind == 8) {
                definitions.push_back(definition);
                UIListItem entry;
                entry.text = definition->getLabel();
                entry.value = static_cast<DataModelIds::tagValueEnum>(definition->getValue());
                // A position counted from 1, so that 0 can mean an entry without a definition. The
                // third value item gets 3 and is found again as definitions[2], even if the
                // entries have been reordered in between.
                entry.word = static_cast<int>(definitions.size());
                entry.mark = kind == 8 ? 1 : 0;
                entry.enabled = true;
                entries.push_back(entry);
            } else if (kind == 1) {
                FeatureIdWithContext gate = definition->getGateFeatureIdWithContext(m_features);
                // The template feature is looked up inside the finishings collection, so its gate
                // becomes a path of two steps.
                if (FeatureNumberOf(gate) == FeatureIds::kFinishingTemplate) {
                    gate = MenuFeature(FeatureIds::kFinishingsCol);
                    gate.PushFeature(FeatureId(FeatureIds::kFinishingTemplate));
                }
                if (!isFeatureVisible(gate)) continue;
                UINT flags = isFeatureEnabled(gate) ? 0 : kDisabledFlags;
                if (definition->getCheckFlag() && isItemChecked(*definition)) flags |= MF_CHECKED;
                appendItem(*keep(std::make_unique<UIPopupMenuActionItem>(context, definition, flags)), pendingHeader,
                           pendingSeparator, count);
            } else if (kind == 2) {
                if (!isFeatureVisible(definition->getGateFeatureIdWithContext(m_features))) continue;
                UINT flags = isFeatureEnabled(feature) ? 0 : kDisabledFlags;
                bool value = false;
                if (m_featureServices.GetBooleanFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT) && value) {
                    flags |= MF_CHECKED;
                }
                appendItem(*keep(std::make_unique<UIPopupMenuToggleItem>(context, definition, flags)), pendingHeader,
                           pendingSeparator, count);
            } else if (kind == 3 || kind == 4 || kind == 5) {
                // Kind 5 depends on the device: it needs a connection with data and at least one
                // item in the list, or the submenu is left out.
                if (kind == 5) {
                    ValueId connection;
                    m_featureServices.GetOptionFeature(MenuFeature(FeatureIds::kZdrvDeviceConnection))
                        .GetValue(connection, FeatureRef::UFAE_NO_ASSERT);
                    if (connection.GetValueEnum() != ValueIds::kZdrvDeviceConnection_DeviceConnectionConnectedWithData)
                        continue;
                    if (m_featureServices.GetListOfValues(MenuFeature(kSubmenuList)).GetNumItems() == 0) continue;
                }
                UIPopupMenuSubMenuItem* item = createSubMenuItem(*definition);
                keep(std::unique_ptr<UIPopupMenuItem>(item));
                // A second, non-owning pointer used for searching submenus; m_items owns the
                // object.
                m_subMenuItems.push_back(item);
                appendItem(*item, pendingHeader, pendingSeparator, count);
            } else if (kind == 9 || kind == 10) {
                count += addSpecialItems(*definition, *this);
            }
        }
        // Value items were only collected in the loop above, so they come after the section's
        // actions, toggles and submenus, wherever the definitions place them.
        if (!entries.empty()) buildValueEntries(*section, entries, definitions, pendingHeader, pendingSeparator, count);
        first = false;
    }
}

// Turns the collected value entries of one section into items. It needs at least one definition,
// which build makes sure of by calling it only for a list that is not empty.
void UIPopupMenu::buildValueEntries(const UIMenuSectionData& section, std::vector<UIListItem>& entries,
                                    const std::vector<const UIMenuItemData*>& definitions,
                                    UIPopupMenuItem*& pendingHeader, bool& pendingSeparator, int& count) {
    // The last value item's feature supplies the state and capability for the whole section, so
    // the value items of one section should share a feature.
    const FeatureIdWithContext feature = definitions.back()->getItemFeatureIdWithContext(m_features);
    UIOptionFeatureState state(m_featureServices, feature);
    const OptionCapability* capability = state.getCapability();
    // Fills in state such as supported, enabled and selected, and can add entries the section did
    // not define when the section asks for capability values.
    UIOptionFeatureState::buildItems(entries, feature, m_featureServices, capability, UIOptionFeatureState::kMenu,
                                     section.addsCapabilityValues(), m_stringGenerator);
    adjustValueEntries(entries, section.addsCapabilityValues());
    const bool capabilityDisabled = capability != nullptr && capability->GetInterpretedState().IsDisabled();
    const int mode = section.getCheckMode();
    HMENU target = m_menu;
    UIPopupMenuMoreItem* more = nullptr;
    UIPopupMenuItem* deferred = nullptr;
    int shown = 0;
    for (const UIListItem& entry : entries) {
        // Unsupported entries are dropped. A disabled entry is normally shown grayed, but one with
        // an image (mark 1) is dropped as well.
        if (!entry.supported || (entry.mark == 1 && !entry.enabled)) continue;
        ++shown;
        // shown counts the entries that passed the test above. With a limit of 4, the fifth such
        // entry creates the "More" menu, and it and the later ones use that menu as their target.
        if (section.usesMoreMenu() && shown > section.getValueItemsBeforeMore() && more == nullptr) {
            more = static_cast<UIPopupMenuMoreItem*>(keep(std::make_unique<UIPopupMenuMoreItem>(itemContext(m_menu))));
            more->appendToMenu();
            target = more->getOwnMenu();
        }
        UINT flags = 0;
        // Mode 0 checks the selected entry and mode 2 does so on a condition; in other modes no
        // value entry is checked.
        if (mode == 0 && entry.selected) flags = MF_CHECKED;
        if (mode == 2 && entry.selected) {
            std::unique_ptr<FeatureRef> condition = m_featureServices.GetFeature(MenuFeature(kCheckCondition));
            if (!condition || !condition->IsSpecified()) flags = MF_CHECKED;
        }
        // A disabled capability grays all entries of the section, even those enabled by
        // themselves.
        if (!entry.enabled || capabilityDisabled) flags |= kDisabledFlags;
        const UIMenuItemData* definition = entry.word > 0 ? definitions[static_cast<size_t>(entry.word - 1)] : nullptr;
        const UIPopupMenuItemContext context = itemContext(target);
        std::unique_ptr<UIPopupMenuItem> item;
        // Entries without a definition come from the capability, so the item has to create and own
        // a definition for them.
        if (definition == nullptr || (definition->getItemKind() != 0 && definition->getItemKind() != 8)) {
            item = std::make_unique<UIPopupMenuDynamicValueItem>(context, feature, entry.value, entry.text, mode == 0,
                                                                 flags);
        } else if (definition->getItemKind() == 0) {
            item = std::make_unique<UIPopupMenuValueItem>(context, definition, flags);
        } else {
            item = std::make_unique<UIPopupMenuValueItemWithImage>(
                context, definition, flags,
                UIImageRequester().requestMenuItemImage(*definition, m_featureServices, m_features));
        }
        UIPopupMenuItem* kept = keep(std::move(item));
        if (entry.value == kUserDefinedValue) {
            deferred = kept;
            continue;
        }
        if (target == m_menu) {
            appendItem(*kept, pendingHeader, pendingSeparator, count);
        } else {
            // The "More" menu starts empty and needs no header or separator, so the item is
            // appended directly. Its id is still recorded, so that later items see it as taken.
            kept->appendToMenu();
            addItem(kept->getCommandId());
        }
    }
    // The user-defined entry always comes last.
    if (deferred != nullptr) {
        if (target == m_menu) {
            appendItem(*deferred, pendingHeader, pendingSeparator, count);
        } else {
            deferred->appendToMenu();
            addItem(deferred->getCommandId());
        }
    }
}

void UIPopupMenu::dump() const {
    for (const auto& item : m_items) item->dump();
}

// Shows the menu and waits for the choice. A null result means nothing was chosen, the menu was
// not built, or the id has no definition. The returned definition may belong to an item, so use it
// before the next build or clear.
const UIMenuItemBaseData* UIPopupMenu::trackMenu(UIServices& services) {
    if (m_menu == nullptr) return nullptr;
    // The position is kept in dialog units and only the top left corner of the converted rectangle
    // is used; the size of 10 just gives the conversion a rectangle to work on.
    const RECT pixels = services.getDialogConversion().dialogUnitsToPixels(RECT{m_x, m_y, m_x + 10, m_y + 10});
    POINT corner{pixels.left, pixels.top};
    MapWindowPoints(m_owner, nullptr, &corner, 1);
    // TPM_RETURNCMD makes the call return the chosen id, with 0 for a dismissed menu, instead of
    // posting WM_COMMAND to the owner.
    const int chosen = static_cast<int>(TrackPopupMenu(m_menu, TPM_RETURNCMD, corner.x, corner.y, 0, m_owner, nullptr));
    return chosen != 0 ? findItemDefinition(chosen) : nullptr;
}

const UIMenuItemBaseData* UIPopupMenu::findItemDefinition(int commandId) const {
    for (const auto& item : m_items) {
        if (const UIMenuItemBaseData* definition = item->getDefinitionById(commandId)) return definition;
    }
    return nullptr;
}

UIPopupMenuItem* UIPopupMenu::findItemById(int commandId) const {
    for (const auto& item : m_items) {
        if (UIPopupMenuItem* found = item->findItemById(commandId)) return found;
    }
    return nullptr;
}

// An id that belongs to no item measures as 0.
int UIPopupMenu::measureItem(HWND window, int commandId) const {
    UIPopupMenuItem* item = findItemById(commandId);
    return item != nullptr ? item->measureWidth(window) : 0;
}

// Looks at ids that were actually appended, here and in the submenus below, not at items that were
// merely created.
bool UIPopupMenu::ownsCommandId(int commandId) const {
    if (std::find(m_appendedIds.begin(), m_appendedIds.end(), commandId) != m_appendedIds.end()) return true;
    return submenuOwnsCommandId(commandId);
}

bool UIPopupMenu::submenuOwnsCommandId(int commandId) const {
    for (const UIPopupMenuSubMenuItem* item : m_subMenuItems) {
        if (item->getChild()->ownsCommandId(commandId)) return true;
    }
    return false;
}

bool UIPopupMenu::isSubMenuItem(const UIPopupMenuItem* item) {
    return dynamic_cast<const UIPopupMenuSubMenuItem*>(item) != nullptr;
}

// Compares feature number and value but not the context in the path, and looks at this menu's
// items without going into submenus. When nothing matches, text is left as it was.
bool UIPopupMenu::findItemByFeature(const FeatureIdWithContext& feature, int value, CZString& text) const {
    for (const auto& item : m_items) {
        const UIMenuItemBaseData* definition = item->getDefinition();
        if (definition == nullptr) continue;
        if (FeatureNumberOf(definition->getItemFeatureIdWithContext(m_features)) != FeatureNumberOf(feature)) continue;
        if (definition->getValue() != value) continue;
        text = item->getText();
        return true;
    }
    return false;
}

void UIPopupMenu::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                    std::set<DialogId>& propertySheets) {
    // Collecting works on a fresh build, so the result covers what the current feature state shows
    // and any earlier items are replaced.
    build();
    for (const auto& item : m_items) {
        // The "More" item yields null here and is skipped; its entries are in m_items themselves
        // and get their own turn.
        const UIMenuItemBaseData* definition = item->getDefinitionById(item->getCommandId());
        if (definition == nullptr) continue;
        const FeatureIdWithContext feature = definition->getItemFeatureIdWithContext(m_features);
        if (FeatureNumberOf(feature) != DataModelIds::FEATURE_ANY) settings.InsertSetting(feature);
        const int action = definition->getActionCode();
        // An item of kind 0 needs no gate to count; any other kind counts only while its gate
        // feature is visible. This affects the dialogs and property sheets below, not the settings
        // inserted above.
        const bool reachable =
            definition->getItemKind() == 0 || isFeatureVisible(definition->getGateFeatureIdWithContext(m_features));
        if ((action == 25 || action == 26) && reachable) dialogs.insert(definition->getActionParameter());
        if (action == 35 && reachable) propertySheets.insert(definition->getActionParameter());
    }
    for (UIPopupMenuSubMenuItem* item : m_subMenuItems) item->collectSettingIds(settings, dialogs, propertySheets);
}
