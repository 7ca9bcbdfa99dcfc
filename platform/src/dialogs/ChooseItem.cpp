// The scripted user choosing an item: the clicks a user makes in each kind
// of list, found by the window's class.
#include <algorithm>
#include "platform/src/controls/ChooseItemRows.h"
#include "platform/src/controls/ControlClass.h"
#include "platform/src/controls/ListBoxControl.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinInput.h"
#include "platform/controls/WinListView.h"
#include "platform/controls/WinTabControl.h"
#include "platform/controls/WinTreeView.h"
#include "platform/system/WinString.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm::chooser {
namespace {

constexpr DWORD kStepWait = 5000;  // milliseconds for the UI thread to take one click

bool ChooseFailed(DWORD error) {
    SetLastError(error);
    return false;
}

bool Choosable(HWND window) { return IsWindowVisible(window) && IsWindowEnabled(window); }

POINT RectCentre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

bool ClickAndSettle(HWND window, POINT point) {
    return PlatformClick(window, &point) && PlatformWaitForIdle(window, kStepWait);
}

// Clicks the list box's scroll arrows until the item is wholly in view.
bool ScrollListTo(HWND list, int index) {
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    for (int step = 0; step <= count; ++step) {
        RECT client{}, item{}, first{};
        GetClientRect(list, &client);
        const int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
        if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) == LB_ERR ||
            SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&first)) == LB_ERR)
            return ChooseFailed(ERROR_INVALID_INDEX);
        const int border = first.top;  // the items start inside the frame
        const bool above = item.top < border, below = item.bottom > client.bottom - border;
        if (!above && !below) return true;
        // The scroll bar lies right of the items.
        if (!(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL) || item.right + bar > client.right)
            return ChooseFailed(ERROR_NOT_SUPPORTED);
        const int x = item.right + bar / 2;
        const POINT arrow = above ? POINT{x, border + bar / 2} : POINT{x, client.bottom - border - bar / 2};
        if (!ClickAndSettle(list, arrow)) return false;
    }
    return ChooseFailed(ERROR_NOT_SUPPORTED);
}

bool ChooseInList(HWND list, int index) {
    if (index < 0 || index >= static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0))) return ChooseFailed(ERROR_INVALID_INDEX);
    if (!ScrollListTo(list, index)) return false;
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    const POINT point = RectCentre(item);
    return PlatformClick(list, &point) != FALSE;
}

bool ChooseInListBox(HWND list, int index) {
    if (!Choosable(list)) return ChooseFailed(ERROR_ACCESS_DENIED);
    return ChooseInList(list, index);
}

// Drops the list with a click when it is closed, then chooses in the
// dropped list, the window over the middle of its rectangle.
bool ChooseInComboBox(HWND combo, int index) {
    if (!Choosable(combo)) return ChooseFailed(ERROR_ACCESS_DENIED);
    if (index < 0 || index >= static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0))) return ChooseFailed(ERROR_INVALID_INDEX);
    if (!SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) {
        // On the arrow: a drop-down's edit field takes clicks elsewhere.
        RECT client{};
        GetClientRect(combo, &client);
        const POINT arrow{client.right - 4, client.bottom / 2};
        if (!PlatformClick(combo, &arrow) || !PlatformWaitForIdle(combo, kStepWait)) return false;
        if (!SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) return ChooseFailed(ERROR_NOT_SUPPORTED);
    }
    RECT dropped{};
    SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    HWND list = WindowFromPoint(RectCentre(dropped));
    if (list == nullptr || !HasClassName(list, KQ_COMBOLBOX_CLASS))
        return ChooseFailed(ERROR_NOT_SUPPORTED);
    return ChooseInList(list, index);
}

// A list view has no scroll bar of its own to click: the row is brought
// into view as the wheel would, then clicked on its label.
bool ChooseInListView(HWND list, int index) {
    if (!Choosable(list)) return ChooseFailed(ERROR_ACCESS_DENIED);
    if (index < 0 || index >= static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0))) return ChooseFailed(ERROR_INVALID_INDEX);
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
    RECT label{LVIR_LABEL, 0, 0, 0};
    if (!SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&label)))
        return ChooseFailed(ERROR_INVALID_INDEX);
    if (label.right <= label.left) {
        label = RECT{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&label));
    }
    RECT client{};
    GetClientRect(list, &client);
    POINT point = RectCentre(label);
    point.x = std::clamp<LONG>(point.x, 0, std::max<LONG>(client.right - 1, 0));
    return PlatformClick(list, &point) != FALSE;
}

// The tab and tree rows fail without an error of their own for an index
// that names no item.
bool ChooseOrNoSuchItem(BOOL chosen) {
    if (!chosen && GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_INVALID_INDEX);
    return chosen != FALSE;
}

struct Chooser {
    const char16_t* className;
    bool (*choose)(HWND, int);
};

// One row per kind of list.
const Chooser kChoosers[] = {
    {u"ListBox", ChooseInListBox},
    {KQ_COMBOLBOX_CLASS, ChooseInListBox},
    {u"ComboBox", ChooseInComboBox},
    {WC_LISTVIEWW, ChooseInListView},
    {WC_TABCONTROLW, [](HWND tab, int index) { return ChooseOrNoSuchItem(ChooseTabItem(tab, index)); }},
    {WC_TREEVIEWW, [](HWND tree, int index) { return ChooseOrNoSuchItem(ChooseTreeItem(tree, index)); }},
};

}  // namespace
}  // namespace kqplatform::wm::chooser

BOOL PlatformChooseItem(HWND window, int index) {
    using namespace kqplatform::wm::chooser;
    WCHAR name[64] = {};
    if (!IsWindow(window) || GetClassNameW(window, name, 64) == 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    for (const Chooser& chooser : kChoosers) {
        if (_wcsicmp(name, chooser.className) != 0) continue;
        SetLastError(ERROR_SUCCESS);
        return chooser.choose(window, index) ? TRUE : FALSE;
    }
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}
