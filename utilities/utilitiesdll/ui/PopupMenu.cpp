#include "utilities/utilitiesdll/ui/PopupMenu.h"

#include "utilities/utilitiesdll/ui/DialogConversion.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/gdi/WinUserDraw.h"

namespace {

constexpr UINT kMirroredMarkText = 40586;  // "HEB" where the check mark is mirrored
constexpr int kNoMenuId = 100000;

}  // namespace

// ---- PopupMenuData -------------------------------------------------------------------

PopupMenuData::PopupMenuData(int commandId, const CZString& text, bool selected, bool enabled)
    : m_commandId(commandId), m_text(text), m_enabled(enabled), m_selected(selected), m_separator(false) {}

PopupMenuData::PopupMenuData(bool)
    : m_commandId(-1), m_text(), m_enabled(true), m_selected(false), m_separator(true) {}

// ---- PopupMenuItem -------------------------------------------------------------------

PopupMenuItem::PopupMenuItem(HMENU menu, const PopupMenuData* data, HFONT font, int commandId, UINT flags)
    : m_menu(menu), m_data(data), m_font(font), m_commandId(commandId), m_flags(flags) {}

void PopupMenuItem::createMenuItemStruct() {
    m_record = std::make_unique<OwnerDrawRecord>();
    m_record->marker = kMarker;
    m_record->length = static_cast<DWORD>(m_data->getText().GetLength());
    m_record->text = m_data->getText().c_str();
    m_record->item = this;
}

bool PopupMenuItem::appendMenu() {
    createMenuItemStruct();
    if (!AppendMenuW(m_menu, MF_OWNERDRAW | m_flags, static_cast<UINT_PTR>(m_commandId),
                     reinterpret_cast<LPCWSTR>(m_record.get())))
        return false;
    SetMenuItemBitmaps(m_menu, static_cast<UINT>(m_commandId), MF_BYCOMMAND, nullptr, nullptr);
    return true;
}

CZString PopupMenuItem::getDisplayString() const { return m_data->getText(); }

int PopupMenuItem::getDisplayWidth(HWND window) const {
    HDC dc = GetDC(window);
    if (dc == nullptr) return 0;
    HGDIOBJ old = m_font != nullptr ? SelectObject(dc, m_font) : nullptr;
    CZString text = getDisplayString();
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), text.GetLength(), &size);
    POINT extent{size.cx + GetSystemMetrics(SM_CXMENUCHECK), 0};
    LPtoDP(dc, &extent, 1);
    if (old != nullptr) SelectObject(dc, old);
    ReleaseDC(window, dc);
    return extent.x;
}

const PopupMenuData* PopupMenuItem::getMenuItemData(int commandId) const {
    return commandId == m_commandId ? m_data : nullptr;
}

int PopupMenuItem::getCheckWidth(const DRAWITEMSTRUCT* draw) const {
    SIZE zero{0, 0};
    GetTextExtentPoint32W(draw->hDC, u"0", 1, &zero);
    return GetSystemMetrics(SM_CXMENUCHECK) + zero.cx / 3;
}

void PopupMenuItem::drawItem(HWND, const DRAWITEMSTRUCT* draw) const {
    if (draw == nullptr || draw->CtlType != ODT_MENU) return;
    if (!(draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    HDC dc = draw->hDC;
    HGDIOBJ oldFont = m_font != nullptr ? SelectObject(dc, m_font) : nullptr;
    COLORREF text;
    COLORREF back;
    if (draw->itemState & ODS_GRAYED) {
        text = GetSysColor(COLOR_GRAYTEXT);
        back = GetSysColor(COLOR_MENU);
    } else if (draw->itemState & ODS_SELECTED) {
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        back = GetSysColor(COLOR_HIGHLIGHT);
    } else {
        text = GetSysColor(COLOR_MENUTEXT);
        back = GetSysColor(COLOR_MENU);
    }
    COLORREF oldText = SetTextColor(dc, text);
    COLORREF oldBack = SetBkColor(dc, back);
    const RECT& rect = draw->rcItem;
    CZString shown = getDisplayString();
    ExtTextOutW(dc, rect.left + getCheckWidth(draw), rect.top, ETO_OPAQUE, &rect, shown.c_str(),
                static_cast<UINT>(shown.GetLength()), nullptr);
    if (draw->itemState & ODS_CHECKED) {
        HPEN pen = CreatePen(PS_SOLID, 1, text);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        bool mirrored = TextResourceLoader::LoadStringW(kMirroredMarkText).CompareNoCase(u"HEB") == 0;
        int m = rect.top + (rect.bottom - rect.top) / 2;
        for (int i = 0; i < 3; ++i) {
            if (mirrored) {
                MoveToEx(dc, rect.left + 1, m + i - 3, nullptr);
                LineTo(dc, rect.left + 5, m + i + 1);
                LineTo(dc, rect.left + 9, m + i - 1);
            } else {
                MoveToEx(dc, rect.left + 3, m + i - 1, nullptr);
                LineTo(dc, rect.left + 5, m + i + 1);
                LineTo(dc, rect.left + 10, m + i - 4);
            }
        }
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    if (oldFont != nullptr) SelectObject(dc, oldFont);
}

// ---- PopupMenu -----------------------------------------------------------------------

PopupMenu::PopupMenu(HWND owner, HFONT font)
    : m_owner(owner), m_menu(nullptr), m_font(font), m_firstId(kNoMenuId), m_endId(-1), m_hasPopupMenuItem(false) {}

PopupMenu::~PopupMenu() { doCleanup(); }

void PopupMenu::doCleanup() {
    if (m_menu != nullptr) DestroyMenu(m_menu);
    m_menu = nullptr;
    m_items.clear();
}

void PopupMenu::initialize(const std::vector<PopupMenuData*>& items, int firstId) {
    m_firstId = firstId;
    doCleanup();
    m_menu = CreatePopupMenu();
    if (m_menu == nullptr) return;
    int next = firstId;
    for (const PopupMenuData* data : items) {
        if (data == nullptr) continue;
        if (data->isSeparator()) {
            AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = (data->isEnabled() ? 0u : MF_DISABLED | MF_GRAYED) | (data->isSelected() ? MF_CHECKED : 0u);
        auto item = std::make_unique<PopupMenuItem>(m_menu, data, m_font, next++, flags);
        item->appendMenu();
        m_items.push_back(std::move(item));
    }
    m_endId = next;
}

const PopupMenuData* PopupMenu::displayMenu(POINT point, bool screen) {
    if (m_menu == nullptr) return nullptr;
    if (!screen) {
        DialogConversion conversion;
        conversion.initDialogConversions(m_owner);
        RECT pixels = conversion.dialogUnitsToPixels(RECT{point.x, point.y, point.x, point.y});
        point = POINT{pixels.left, pixels.top};
        ClientToScreen(m_owner, &point);
    }
    int picked = TrackPopupMenu(m_menu, TPM_LEFTALIGN | TPM_RETURNCMD, point.x, point.y, 0, m_owner, nullptr);
    return picked != 0 ? getMenuItemData(picked) : nullptr;
}

bool PopupMenu::measureItem(WPARAM wParam, LPARAM lParam) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (wParam != 0 || measure == nullptr || !containsMenuItem(static_cast<int>(measure->itemID))) return false;
    PopupMenuItem* item = findItem(static_cast<int>(measure->itemID));
    if (item == nullptr) return false;
    measure->itemWidth = static_cast<UINT>(item->getDisplayWidth(m_owner));
    HDC dc = GetDC(m_owner);
    if (dc != nullptr && m_font != nullptr) {
        HGDIOBJ old = SelectObject(dc, m_font);
        SIZE size{0, 0};
        if (GetTextExtentPoint32W(dc, u"O", 1, &size)) measure->itemHeight = static_cast<UINT>(size.cy + 1);
        SelectObject(dc, old);
    }
    if (dc != nullptr) ReleaseDC(m_owner, dc);
    return true;
}

bool PopupMenu::drawItem(WPARAM wParam, LPARAM lParam) {
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (wParam != 0 || draw == nullptr || draw->CtlType != ODT_MENU) return false;
    // The item comes from this menu's own list; the data pointer that
    // arrives with the message is only compared, never followed.
    PopupMenuItem* item = findItem(static_cast<int>(draw->itemID));
    if (item == nullptr) return false;
    const PopupMenuItem::OwnerDrawRecord* record = item->getOwnerDrawRecord();
    if (record == nullptr || record->marker != PopupMenuItem::kMarker ||
        reinterpret_cast<ULONG_PTR>(record) != draw->itemData)
        return false;
    item->drawItem(m_owner, draw);
    return true;
}

bool PopupMenu::containsMenuItem(int commandId) const { return m_firstId <= commandId && commandId <= m_endId; }

PopupMenuItem* PopupMenu::findItem(int commandId) const {
    for (const auto& item : m_items)
        if (item->getCommandId() == commandId) return item.get();
    return nullptr;
}

const PopupMenuData* PopupMenu::getMenuItemData(int commandId) const {
    PopupMenuItem* item = findItem(commandId);
    return item != nullptr ? item->getMenuItemData(commandId) : nullptr;
}

int PopupMenu::getDisplayWidth(HWND window, int commandId) const {
    PopupMenuItem* item = findItem(commandId);
    return item != nullptr ? item->getDisplayWidth(window) : 0;
}
