// The tab control: tabs with texts and item values, the selection with its
// notifications, the geometry of WinTabControl.h and its painting.
#include "platform/src/controls/TabControl.h"
#include "platform/src/controls/ChooseItemRows.h"
#include <algorithm>
#include <string>
#include <vector>
#include "platform/src/controls/ControlClass.h"
#include "platform/src/controls/ControlNotify.h"
#include "platform/src/controls/ControlPaint.h"
#include "platform/src/controls/ControlPoints.h"
#include "platform/src/controls/ItemText.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/system/WinString.h"
#include "platform/controls/WinTabControl.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm::tabs {
namespace {

// Keeps a row of tabs in a state attached to the window and turns mouse, keyboard and TCM_
// messages into changes of one selected index. TabRect measures the texts afresh for painting, hit
// testing and TCM_GETITEMRECT, so no geometry is stored that could go stale. A user's choice, by
// click or key, passes through UserSelect, which asks the parent first and tells it afterwards;
// TCM_SETCURSEL, insertions and deletions move the index without notifying. The parent may alter
// or destroy the control while it is notified, so a state pointer must be fetched again after such
// a call.
struct Tab {
    std::u16string text;
    LPARAM param = 0;
    int image = -1;
};

struct TabState {
    std::vector<Tab> tabs;
    // -1 for none, otherwise an index into tabs; inserting and deleting shift it so that it stays
    // with the same tab.
    int selected = -1;
    // Borrowed from the sender of WM_SETFONT and not deleted here; null leaves the DC's own font
    // in use.
    HFONT font = nullptr;
};

TabState* StateOf(HWND control) { return ControlStateOf<TabState>(control); }

bool ValidTab(const TabState& s, int index) { return index >= 0 && index < static_cast<int>(s.tabs.size()); }

// The index must be valid. Tabs lie edge to edge: were kTabFirstLeft 2 and kTabPadding 6, texts 30
// and 40 wide would give tabs from 2 to 44 and from 44 to 96.
RECT TabRect(const TabState& s, int index) {
    int left = kTabFirstLeft;
    for (int i = 0; i < index; ++i)
        left += FontTextWidth(s.font, s.tabs[static_cast<size_t>(i)].text) + 2 * kTabPadding;
    int width = FontTextWidth(s.font, s.tabs[static_cast<size_t>(index)].text) + 2 * kTabPadding;
    return RECT{left, kTabSelectedLift, left + width, kTabStripHeight};
}

// The selected tab as drawn: lifted, widened and reaching into the panel's edge.
RECT RaisedRect(const RECT& tab) {
    return RECT{tab.left - kTabSelectedLift, tab.top - kTabSelectedLift, tab.right + kTabSelectedLift,
                tab.bottom + 2};
}

int HitTab(const TabState& s, POINT point) {
    // The selected tab is tried first because its raised shape overlaps its neighbours and is
    // drawn over them. The limit on y leaves out the 2 rows where that shape reaches into the
    // panel.
    if (ValidTab(s, s.selected) && RectContains(RaisedRect(TabRect(s, s.selected)), point) &&
        point.y < kTabStripHeight)
        return s.selected;
    for (int i = 0; i < static_cast<int>(s.tabs.size()); ++i)
        if (RectContains(TabRect(s, i), point)) return i;
    return -1;
}

// Only the strip of tabs changes (with the panel's top edge under the
// selected tab): the display area is left alone, since the pages placed
// over it are siblings that would not be painted again after it.
void Redraw(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    // The extra 2 are the rows RaisedRect adds below the strip; the two numbers must change
    // together.
    RECT strip{0, 0, client.right, kTabStripHeight + 2};
    InvalidateRect(control, &strip, TRUE);
}

LRESULT NotifyTabParent(HWND control, UINT code) {
    NMHDR header{};
    return NotifyParent(control, header, code);
}

// A selection the user asks for: the parent may refuse it, and may change
// the control while it is told.
bool UserSelect(HWND control, int index) {
    TabState* s = StateOf(control);
    if (s == nullptr || !ValidTab(*s, index) || index == s->selected) return false;
    // A nonzero answer is a refusal and leaves the old selection standing.
    if (NotifyTabParent(control, TCN_SELCHANGING) != 0) return false;
    s = StateOf(control);
    if (s == nullptr || !ValidTab(*s, index)) return false;
    // Set before TCN_SELCHANGE, so that a parent asking TCM_GETCURSEL in its handler gets the new
    // tab.
    s->selected = index;
    Redraw(control);
    NotifyTabParent(control, TCN_SELCHANGE);
    return true;
}

bool StepSelection(HWND control, int step, bool wrap) {
    TabState* s = StateOf(control);
    int count = s != nullptr ? static_cast<int>(s->tabs.size()) : 0;
    if (count == 0) return false;
    // With nothing selected, either direction goes to the first tab.
    int next = s->selected < 0 ? 0 : s->selected + step;
    // Adding count handles the negative remainder: from tab 0 of 4, a step of -1 gives (-1 + 4) %
    // 4 = 3. Without wrap, -1 or count fails ValidTab in UserSelect, so the arrow keys stop at the
    // ends.
    if (wrap) next = (next % count + count) % count;
    return UserSelect(control, next);
}

// Fields outside the mask stay as they are: a changed tab keeps its old values, an inserted one
// the defaults of Tab.
void ApplyItem(Tab& tab, const TCITEMW& item) {
    if (item.mask & TCIF_TEXT) tab.text = item.pszText != nullptr ? std::u16string(item.pszText) : std::u16string();
    if (item.mask & TCIF_IMAGE) tab.image = item.iImage;
    if (item.mask & TCIF_PARAM) tab.param = item.lParam;
}

// The selected tab is drawn raised around its rectangle, with the focus frame.
void DrawTab(HDC dc, const TabState& s, int index, bool selected, bool focused, HBRUSH brush) {
    const RECT tab = TabRect(s, index);
    const RECT shape = selected ? RaisedRect(tab) : tab;
    // Leaves 2 for the raised edge on three sides but runs to the bottom, where no edge is drawn;
    // the selected tab thus wipes out the panel's top edge beneath it and looks joined to the
    // panel.
    RECT fill{shape.left + 2, shape.top + 2, shape.right - 2, shape.bottom};
    FillRect(dc, &fill, brush);
    RECT edge = shape;
    DrawEdge(dc, &edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    // Left and right come from the tab at rest and the top from the drawn shape, so a label rises
    // on selection without moving sideways.
    RECT text{tab.left + kTabPadding, shape.top, tab.right - kTabPadding + 1, shape.top + kTabHeight};
    std::u16string label = s.tabs[static_cast<size_t>(index)].text;
    DrawTextW(dc, label.data(), static_cast<int>(label.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (selected && focused) {
        RECT frame{shape.left + 3, shape.top + 3, shape.right - 3, shape.top + kTabHeight - 1};
        DrawFocusRect(dc, &frame);
    }
}

void PaintTabs(HWND control) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    // Fetched after BeginPaint, which can send messages of its own; BeginPaint still needs its
    // EndPaint if the state is gone.
    TabState* s = StateOf(control);
    if (dc == nullptr || s == nullptr) {
        if (dc != nullptr) EndPaint(control, &paint);
        return;
    }
    HBRUSH brush = ControlColours(control, dc, WM_CTLCOLORSTATIC);
    RECT client{};
    GetClientRect(control, &client);
    FillRect(dc, &client, brush);
    RECT panel{0, kTabStripHeight, client.right, client.bottom};
    DrawEdge(dc, &panel, EDGE_RAISED, BF_RECT);
    HGDIOBJ oldFont = s->font != nullptr ? SelectObject(dc, s->font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    // Comes after ControlColours so that the grey replaces any text colour chosen there.
    if (!IsWindowEnabled(control)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const bool focused = GetFocus() == control;
    for (int i = 0; i < static_cast<int>(s->tabs.size()); ++i) {
        if (i != s->selected) DrawTab(dc, *s, i, false, false, brush);
    }
    // Last, so that it covers its neighbours' edges and the panel's below it.
    if (ValidTab(*s, s->selected)) DrawTab(dc, *s, s->selected, true, focused, brush);
    if (oldFont != nullptr) SelectObject(dc, oldFont);
    EndPaint(control, &paint);
}

// The two directions undo each other. Were the margin 4 and the strip 24, a window rectangle {0,
// 0, 300, 200} would give the display area {4, 28, 296, 196}, and toWindow would turn that back.
void AdjustRect(RECT& rect, bool toWindow) {
    const int sign = toWindow ? -1 : 1;
    rect.left += sign * kTabDisplayMargin;
    rect.right -= sign * kTabDisplayMargin;
    rect.top += sign * (kTabStripHeight + kTabDisplayMargin);
    rect.bottom -= sign * kTabDisplayMargin;
}

void Click(HWND control, LPARAM lParam) {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    if ((style & TCS_FOCUSONBUTTONDOWN) && !(style & TCS_FOCUSNEVER)) SetFocus(control);
    // Fetched only after SetFocus, whose messages may run code that changes or destroys the
    // control.
    TabState* s = StateOf(control);
    int hit = s != nullptr ? HitTab(*s, MessagePoint(lParam)) : -1;
    if (hit >= 0) UserSelect(control, hit);
}

LRESULT TabProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        AttachControlState(control, new TabState);
        return DefWindowProcW(control, message, wParam, lParam);
    }
    TabState* s = StateOf(control);
    if (message == WM_NCDESTROY) {
        DeleteControlState<TabState>(control);
        return 0;
    }
    if (s == nullptr) return DefWindowProcW(control, message, wParam, lParam);
    // Read as signed, so that an index of -1 stays negative and fails the range checks.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (message) {
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) Redraw(control);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE:
        // Makes a dialog leave the arrow keys to this control. Tab is not claimed, so inside a
        // dialog Ctrl+Tab has to come through SwitchDialogTab.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
        PaintTabs(control);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT fills everything
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        Redraw(control);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Click(control, lParam);
        return 0;
    case WM_LBUTTONUP: {
        const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
        // Without TCS_FOCUSONBUTTONDOWN the focus comes on release, after the press has already
        // changed the selection.
        if (!(style & (TCS_FOCUSONBUTTONDOWN | TCS_FOCUSNEVER)) && GetFocus() != control) SetFocus(control);
        return 0;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
            StepSelection(control, -1, false);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            StepSelection(control, 1, false);
            return 0;
        case VK_TAB:
            // Tab without Ctrl goes on to the default procedure.
            if (GetKeyState(VK_CONTROL) < 0) {
                StepSelection(control, GetKeyState(VK_SHIFT) < 0 ? -1 : 1, true);
                return 0;
            }
            break;
        default:
            break;
        }
        return DefWindowProcW(control, message, wParam, lParam);
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(s->tabs.size());
    case TCM_INSERTITEMW: {
        const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
        if (item == nullptr || index < 0) return -1;
        // An index past the end appends: 10 with three tabs inserts at 3, and 3 is returned.
        int at = std::min(index, static_cast<int>(s->tabs.size()));
        Tab tab;
        ApplyItem(tab, *item);
        s->tabs.insert(s->tabs.begin() + at, std::move(tab));
        // The first tab of an empty control becomes selected without a notification. Later,
        // inserting at or before the selected tab moves the index along: selected 1, inserted at
        // 1, gives 2.
        if (s->tabs.size() == 1) s->selected = 0;
        else if (s->selected >= at) ++s->selected;
        Redraw(control);
        return at;
    }
    case TCM_SETITEMW: {
        const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
        if (item == nullptr || !ValidTab(*s, index)) return FALSE;
        ApplyItem(s->tabs[static_cast<size_t>(index)], *item);
        Redraw(control);
        return TRUE;
    }
    case TCM_GETITEMW: {
        auto* item = reinterpret_cast<TCITEMW*>(lParam);
        if (item == nullptr || !ValidTab(*s, index)) return FALSE;
        const Tab& tab = s->tabs[static_cast<size_t>(index)];
        if (item->mask & TCIF_TEXT) CopyItemText(tab.text, item->pszText, item->cchTextMax);
        if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
        if (item->mask & TCIF_PARAM) item->lParam = tab.param;
        if (item->mask & TCIF_STATE) item->dwState = 0;
        return TRUE;
    }
    case TCM_DELETEITEM:
        if (!ValidTab(*s, index)) return FALSE;
        s->tabs.erase(s->tabs.begin() + index);
        // Deleting the selected tab leaves none selected; no neighbour takes over. Deleting tab 1
        // while 3 is selected gives 2.
        if (s->selected == index) s->selected = -1;
        else if (s->selected > index) --s->selected;
        Redraw(control);
        return TRUE;
    case TCM_DELETEALLITEMS:
        s->tabs.clear();
        s->selected = -1;
        Redraw(control);
        return TRUE;
    case TCM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr || !ValidTab(*s, index)) return FALSE;
        *rect = TabRect(*s, index);
        return TRUE;
    }
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
        return s->selected;
    case TCM_SETCURSEL: {
        // A bad index, -1 included, changes nothing, so this message cannot clear the selection.
        // The -1 returned is also the answer when no tab was selected before.
        if (!ValidTab(*s, index)) return -1;
        int old = s->selected;
        s->selected = index;
        if (old != index) Redraw(control);
        return old;
    }
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (info == nullptr) return -1;
        int hit = HitTab(*s, info->pt);
        info->flags = hit >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
        return hit;
    }
    case TCM_ADJUSTRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect != nullptr) AdjustRect(*rect, wParam != 0);
        return 0;
    }
    default:
        return DefWindowProcW(control, message, wParam, lParam);
    }
}

// CS_DBLCLKS turns the second of two quick presses into WM_LBUTTONDBLCLK, which TabProc therefore
// treats as another click.
const ControlClassRegistrar g_tabRegistrar(WC_TABCONTROLW, TabProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);

bool IsTabControl(HWND window) {
    return HasClassName(window, WC_TABCONTROLW);
}

}  // namespace
}  // namespace kqplatform::wm::tabs

namespace kqplatform::wm {

bool SwitchDialogTab(HWND dialog, bool backwards) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!tabs::IsTabControl(child) || !IsWindowVisible(child) || !IsWindowEnabled(child)) continue;
        // The result is ignored: true means a tab control was found, even if its parent refused
        // the change. The search ends here, so child is not used after the notifications.
        tabs::StepSelection(child, backwards ? -1 : 1, true);
        return true;
    }
    return false;
}

BOOL ChooseTabItem(HWND control, int index) {
    if (!IsWindow(control) || !tabs::IsTabControl(control)) return FALSE;
    RECT rect{};
    // Also turns away a bad index, for which TabProc answers FALSE.
    if (!SendMessageW(control, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)))
        return FALSE;
    // A click in the middle of the tab takes the user's path with its notifications, which
    // TCM_SETCURSEL would skip. A tab at {44, 2, 96, 24} is clicked at (70, 13).
    POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    return PlatformClick(control, &centre);
}

}  // namespace kqplatform::wm
