#pragma once
// PopupMenu: a context menu of text items that the library draws itself in
// a given font (so menu texts match the dialog's font and script), with
// check marks and disabled items, answering which item was picked.
// PopupMenuData describes one item (the caller keeps it alive while the
// menu exists); PopupMenuItem is the menu's own record of an appended item
// and does the measuring and drawing. All calls come from the owner
// window's thread, whose procedure passes its WM_MEASUREITEM and
// WM_DRAWITEM for menus to measureItem and drawItem.
#include <memory>
#include <vector>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinMenu.h"

class KQUTIL_API PopupMenuData {
public:
    PopupMenuData(int commandId, const CZString& text, bool selected, bool enabled);
    // A separator (id -1, empty text).
    explicit PopupMenuData(bool separator);

    int getID() const { return m_commandId; }
    const CZString& getText() const { return m_text; }
    bool isEnabled() const { return m_enabled; }
    bool isSelected() const { return m_selected; }
    bool isSeparator() const { return m_separator; }
    void setIsEnabled(bool enabled) { m_enabled = enabled; }
    void setIsSelected(bool selected) { m_selected = selected; }

private:
    int m_commandId;
    CZString m_text;
    bool m_enabled;
    bool m_selected;
    bool m_separator;
};

class KQUTIL_API PopupMenuItem {
public:
    // The owner-draw record handed to the system as the item's data. Its
    // pointers are pointer-sized: 32-bit words would cut them here.
    struct OwnerDrawRecord {
        DWORD marker;  // kMarker
        DWORD length;  // of the text, in characters
        const WCHAR* text;
        PopupMenuItem* item;
    };
    static constexpr DWORD kMarker = 0xAA0DF00Du;

    PopupMenuItem(HMENU menu, const PopupMenuData* data, HFONT font, int commandId, UINT flags);
    PopupMenuItem(const PopupMenuItem&) = delete;
    PopupMenuItem& operator=(const PopupMenuItem&) = delete;

    // Appends the item as owner-drawn with its flags and id, without
    // check-mark bitmaps.
    bool appendMenu();
    CZString getDisplayString() const;
    // The text's extent in the owner's context and the menu font, plus the
    // system's check-mark width, in device units.
    int getDisplayWidth(HWND window) const;
    const PopupMenuData* getMenuItemData(int commandId) const;
    int getCommandId() const { return m_commandId; }
    const OwnerDrawRecord* getOwnerDrawRecord() const { return m_record.get(); }
    void drawItem(HWND owner, const DRAWITEMSTRUCT* draw) const;

protected:
    // The check column: the check-mark width plus a third of "0".
    int getCheckWidth(const DRAWITEMSTRUCT* draw) const;
    void createMenuItemStruct();

private:
    HMENU m_menu;
    const PopupMenuData* m_data;
    HFONT m_font;
    int m_commandId;
    UINT m_flags;
    std::unique_ptr<OwnerDrawRecord> m_record;
};

class KQUTIL_API PopupMenu {
public:
    PopupMenu(HWND owner, HFONT font);
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Builds the menu: separators take no id, every other item the next id
    // from firstId on.
    void initialize(const std::vector<PopupMenuData*>& items, int firstId);
    // Shows the menu at point (screen coordinates, or dialog units of the
    // owner) and waits; the picked item's data, null when dismissed.
    const PopupMenuData* displayMenu(POINT point, bool screen);
    bool measureItem(WPARAM wParam, LPARAM lParam);
    bool drawItem(WPARAM wParam, LPARAM lParam);
    bool containsMenuItem(int commandId) const;
    const PopupMenuData* getMenuItemData(int commandId) const;
    int getDisplayWidth(HWND window, int commandId) const;
    bool getHasPopupMenuItem() const { return m_hasPopupMenuItem; }
    HMENU getMenu() const { return m_menu; }
    int getFirstCommandId() const { return m_firstId; }
    int getEndCommandId() const { return m_endId; }

protected:
    PopupMenuItem* findItem(int commandId) const;

private:
    void doCleanup();

    HWND m_owner;
    HMENU m_menu;
    HFONT m_font;
    std::vector<std::unique_ptr<PopupMenuItem>> m_items;
    int m_firstId;
    int m_endId;
    bool m_hasPopupMenuItem;
};
