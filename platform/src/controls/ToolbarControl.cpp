// The tool bar control: its buttons, its image strips and the button held
// down by the mouse.
#include <algorithm>
#include <vector>

#include "platform/src/controls/ControlClass.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinToolbar.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm {
namespace {

constexpr int kMargin = 2;  // around the row of buttons
constexpr int kSeparatorWidth = 8;
constexpr COLORREF kImageBackground = RGB(192, 192, 192);

struct ToolbarImage {
    HBITMAP strip;
    int index;  // within the strip
};

struct ToolbarState {
    std::vector<TBBUTTON> buttons;
    std::vector<ToolbarImage> images;
    std::vector<HBITMAP> owned;
    SIZE image{16, 15};
    SIZE button{23, 22};
    bool buttonSized = false;  // TB_SETBUTTONSIZE was sent
    int held = -1;             // the button the left button went down on
};

ToolbarState* ToolbarOf(HWND bar) { return ControlStateOf<ToolbarState>(bar); }

int ButtonWidth(const ToolbarState& state, const TBBUTTON& button) {
    if (button.fsState & TBSTATE_HIDDEN) return 0;
    return (button.fsStyle & TBSTYLE_SEP) ? kSeparatorWidth : state.button.cx;
}

RECT ButtonRect(const ToolbarState& state, size_t index) {
    int x = kMargin;
    for (size_t i = 0; i < index; ++i) x += ButtonWidth(state, state.buttons[i]);
    return RECT{x, kMargin, x + ButtonWidth(state, state.buttons[index]), kMargin + state.button.cy};
}

int CommandIndex(const ToolbarState& state, WPARAM id) {
    for (size_t i = 0; i < state.buttons.size(); ++i)
        if (!(state.buttons[i].fsStyle & TBSTYLE_SEP) && state.buttons[i].idCommand == static_cast<int>(id))
            return static_cast<int>(i);
    return -1;
}

// The enabled button under a point of the client area, or -1.
int HitButton(const ToolbarState& state, POINT point) {
    for (size_t i = 0; i < state.buttons.size(); ++i) {
        const TBBUTTON& b = state.buttons[i];
        const RECT r = ButtonRect(state, i);
        if ((b.fsStyle & TBSTYLE_SEP) || !(b.fsState & TBSTATE_ENABLED) || (b.fsState & TBSTATE_HIDDEN)) continue;
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return static_cast<int>(i);
    }
    return -1;
}

// Along the top of the parent's client area, its whole width.
void PlaceToolbar(HWND bar, const ToolbarState& state) {
    HWND parent = GetParent(bar);
    if (parent == nullptr) return;
    RECT client{};
    GetClientRect(parent, &client);
    SetWindowPos(bar, nullptr, 0, 0, client.right, state.button.cy + 2 * kMargin, SWP_NOZORDER | SWP_NOACTIVATE);
}

void PaintToolbar(HWND bar, const ToolbarState& state) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(bar, &paint);
    RECT client{};
    GetClientRect(bar, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const bool flat = (GetWindowLongW(bar, GWL_STYLE) & TBSTYLE_FLAT) != 0;
    HDC strip = CreateCompatibleDC(dc);
    for (size_t i = 0; i < state.buttons.size(); ++i) {
        const TBBUTTON& b = state.buttons[i];
        RECT r = ButtonRect(state, i);
        if (r.right == r.left) continue;
        if (b.fsStyle & TBSTYLE_SEP) {
            const int middle = (r.left + r.right) / 2;
            RECT shadow{middle - 1, r.top + 1, middle, r.bottom - 1}, light{middle, r.top + 1, middle + 1, r.bottom - 1};
            FillRect(dc, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
            FillRect(dc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
            continue;
        }
        const bool down = (b.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
        if (down || !flat) DrawEdge(dc, &r, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        if (b.iBitmap < 0 || static_cast<size_t>(b.iBitmap) >= state.images.size()) continue;
        const ToolbarImage& image = state.images[static_cast<size_t>(b.iBitmap)];
        HGDIOBJ previous = SelectObject(strip, image.strip);
        const int shift = down ? 1 : 0;
        const int x = r.left + (r.right - r.left - state.image.cx) / 2 + shift;
        const int y = r.top + (r.bottom - r.top - state.image.cy) / 2 + shift;
        if (b.fsState & TBSTATE_ENABLED) {
            TransparentBlt(dc, x, y, state.image.cx, state.image.cy, strip, image.index * state.image.cx, 0,
                           state.image.cx, state.image.cy, kImageBackground);
        } else {
            // A disabled button's image in the shadow colour.
            const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
            for (int py = 0; py < state.image.cy; ++py)
                for (int px = 0; px < state.image.cx; ++px)
                    if (GetPixel(strip, image.index * state.image.cx + px, py) != kImageBackground)
                        SetPixel(dc, x + px, y + py, shadow);
        }
        SelectObject(strip, previous);
    }
    DeleteDC(strip);
    EndPaint(bar, &paint);
}

LRESULT AddBitmap(ToolbarState& state, WPARAM count, const TBADDBITMAP* add) {
    if (add == nullptr || count == 0) return -1;
    HBITMAP strip = add->hInst != nullptr ? LoadBitmapW(add->hInst, MAKEINTRESOURCEW(add->nID))
                                          : reinterpret_cast<HBITMAP>(add->nID);
    if (strip == nullptr) return -1;
    if (add->hInst != nullptr) state.owned.push_back(strip);
    const LRESULT first = static_cast<LRESULT>(state.images.size());
    for (WPARAM i = 0; i < count; ++i) state.images.push_back(ToolbarImage{strip, static_cast<int>(i)});
    return first;
}

// The state change of a button by id: set or clear bit.
LRESULT SetBit(HWND bar, ToolbarState& state, WPARAM id, BYTE bit, bool on) {
    const int index = CommandIndex(state, id);
    if (index < 0) return FALSE;
    BYTE& flags = state.buttons[static_cast<size_t>(index)].fsState;
    flags = static_cast<BYTE>(on ? flags | bit : flags & ~bit);
    InvalidateRect(bar, nullptr, TRUE);
    return TRUE;
}

LRESULT ToolbarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    ToolbarState* state = ToolbarOf(bar);
    switch (message) {
    case WM_NCCREATE:
        AttachControlState(bar, new ToolbarState);
        return DefWindowProcW(bar, message, wParam, lParam);
    case WM_NCDESTROY:
        if (state != nullptr)
            for (HBITMAP strip : state->owned) DeleteObject(strip);
        DeleteControlState<ToolbarState>(bar);
        return DefWindowProcW(bar, message, wParam, lParam);
    default:
        break;
    }
    if (state == nullptr) return DefWindowProcW(bar, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
    case WM_SIZE:
    case TB_AUTOSIZE:
        PlaceToolbar(bar, *state);
        return 0;
    case WM_PAINT:
        PaintToolbar(bar, *state);
        return 0;
    case WM_LBUTTONDOWN: {
        state->held = HitButton(*state, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        if (state->held < 0) return 0;
        state->buttons[static_cast<size_t>(state->held)].fsState |= TBSTATE_PRESSED;
        SetCapture(bar);
        InvalidateRect(bar, nullptr, TRUE);
        return 0;
    }
    case WM_LBUTTONUP: {
        const int held = state->held;
        if (held < 0) return 0;
        state->held = -1;
        ReleaseCapture();
        TBBUTTON& button = state->buttons[static_cast<size_t>(held)];
        button.fsState &= static_cast<BYTE>(~TBSTATE_PRESSED);
        InvalidateRect(bar, nullptr, TRUE);
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (HitButton(*state, at) == held && GetParent(bar) != nullptr)
            SendMessageW(GetParent(bar), WM_COMMAND, MAKEWPARAM(button.idCommand, 0), reinterpret_cast<LPARAM>(bar));
        return 0;
    }
    case TB_BUTTONSTRUCTSIZE:
        return 0;
    case TB_SETBITMAPSIZE:
        if (LOWORD(lParam) == 0 || HIWORD(lParam) == 0) return FALSE;
        state->image = SIZE{LOWORD(lParam), HIWORD(lParam)};
        if (!state->buttonSized) state->button = SIZE{state->image.cx + 7, state->image.cy + 7};
        return TRUE;
    case TB_SETBUTTONSIZE:
        if (LOWORD(lParam) == 0 || HIWORD(lParam) == 0) return FALSE;
        state->button = SIZE{LOWORD(lParam), HIWORD(lParam)};
        state->buttonSized = true;
        return TRUE;
    case TB_GETBUTTONSIZE:
        return MAKELONG(static_cast<WORD>(state->button.cx), static_cast<WORD>(state->button.cy));
    case TB_ADDBITMAP:
        return AddBitmap(*state, wParam, reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_ADDBUTTONSW: {
        const auto* added = reinterpret_cast<const TBBUTTON*>(lParam);
        if (added == nullptr && wParam != 0) return FALSE;
        state->buttons.insert(state->buttons.end(), added, added + wParam);
        InvalidateRect(bar, nullptr, TRUE);
        return TRUE;
    }
    case TB_DELETEBUTTON:
        if (wParam >= state->buttons.size()) return FALSE;
        state->buttons.erase(state->buttons.begin() + static_cast<std::ptrdiff_t>(wParam));
        state->held = -1;
        InvalidateRect(bar, nullptr, TRUE);
        return TRUE;
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(state->buttons.size());
    case TB_GETBUTTON:
        if (wParam >= state->buttons.size() || lParam == 0) return FALSE;
        *reinterpret_cast<TBBUTTON*>(lParam) = state->buttons[wParam];
        return TRUE;
    case TB_COMMANDTOINDEX:
        return CommandIndex(*state, wParam);
    case TB_GETITEMRECT:
        if (wParam >= state->buttons.size() || lParam == 0) return FALSE;
        *reinterpret_cast<RECT*>(lParam) = ButtonRect(*state, wParam);
        return TRUE;
    case TB_ENABLEBUTTON:
        return SetBit(bar, *state, wParam, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON:
        return SetBit(bar, *state, wParam, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON:
        return SetBit(bar, *state, wParam, TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED: {
        const int index = CommandIndex(*state, wParam);
        const BYTE bit = message == TB_ISBUTTONENABLED ? TBSTATE_ENABLED : TBSTATE_CHECKED;
        return index >= 0 && (state->buttons[static_cast<size_t>(index)].fsState & bit) != 0;
    }
    case TB_SETSTATE: {
        const int index = CommandIndex(*state, wParam);
        if (index < 0) return FALSE;
        state->buttons[static_cast<size_t>(index)].fsState = static_cast<BYTE>(LOWORD(lParam));
        InvalidateRect(bar, nullptr, TRUE);
        return TRUE;
    }
    case TB_GETSTATE: {
        const int index = CommandIndex(*state, wParam);
        return index < 0 ? -1 : state->buttons[static_cast<size_t>(index)].fsState;
    }
    default:
        break;
    }
    return DefWindowProcW(bar, message, wParam, lParam);
}

const ControlClassRegistrar g_toolbarRegistrar(TOOLBARCLASSNAMEW, ToolbarProc, CS_HREDRAW | CS_VREDRAW);

}  // namespace
}  // namespace kqplatform::wm
