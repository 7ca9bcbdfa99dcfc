// The status bar control: its parts' right edges and texts in a record.
#include <string>
#include <vector>

#include "platform/src/controls/ControlClass.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinStatusBar.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm {
namespace {

// Registers the window class of a bar that docks itself along the bottom of its parent. Its list
// of parts hangs on the window from WM_NCCREATE to WM_NCDESTROY. The SB_ messages and WM_SETTEXT
// change that list and invalidate the bar; WM_PAINT draws from it later. Painting and SB_GETRECT
// both take their boxes from StatusPartRect, so what a caller is told matches what is drawn.
constexpr int kStatusBarMaxParts = 256;

struct StatusBarPart {
    // In client coordinates; negative means up to the bar's right edge. Edges {100, 200, -1} in a
    // bar 500 wide give 0 to 100, 100 to 200 and 200 to 500.
    int right = -1;
    std::u16string text;
    UINT flags = 0;
};

struct StatusBarState {
    // Never empty: it starts with one part over the whole bar and SB_SETPARTS refuses zero, so
    // WM_SETTEXT can use parts[0] unchecked.
    std::vector<StatusBarPart> parts = std::vector<StatusBarPart>(1);
};

StatusBarState* StatusOf(HWND bar) { return ControlStateOf<StatusBarState>(bar); }

int StatusBarHeight(HWND bar) {
    HDC dc = GetDC(bar);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(bar, dc);
    return metrics.tmHeight + 8;
}

// Along the bottom of the parent's client area, its whole width.
void PlaceStatusBar(HWND bar) {
    HWND parent = GetParent(bar);
    if (parent == nullptr) return;
    RECT client{};
    GetClientRect(parent, &client);
    const int height = StatusBarHeight(bar);
    // With a client area of 640 by 480 and a height of 24 the bar goes to y 456. A WM_SIZE caused
    // by this call computes the same rectangle again, so it settles.
    SetWindowPos(bar, nullptr, 0, client.bottom - height, client.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool StatusPartRect(HWND bar, const StatusBarState& state, size_t part, RECT* rect) {
    if (part >= state.parts.size()) return false;
    RECT client{};
    GetClientRect(bar, &client);
    const int left = part == 0 ? 0 : state.parts[part - 1].right;
    // If the part before runs to the edge, its right is -1, and this one starts at client.right
    // instead.
    const int right = state.parts[part].right < 0 ? client.right : state.parts[part].right;
    *rect = RECT{left < 0 ? client.right : left, 2, right, client.bottom};
    return true;
}

// Length in the low word, flags in the high word: five characters with SBT_NOBORDERS (0x0100) give
// 0x01000005.
LRESULT StatusTextLength(const StatusBarState& state, WPARAM part) {
    if (part >= state.parts.size()) return 0;
    const StatusBarPart& p = state.parts[part];
    return MAKELONG(static_cast<WORD>(p.text.size()), static_cast<WORD>(p.flags));
}

void PaintStatusBar(HWND bar, const StatusBarState& state) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(bar, &paint);
    RECT client{};
    GetClientRect(bar, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (size_t part = 0; part < state.parts.size(); ++part) {
        RECT box{};
        StatusPartRect(bar, state, part, &box);
        if ((state.parts[part].flags & SBT_NOBORDERS) == 0) {
            // The top line stops 2 short of the right edge, which leaves a gap before the next
            // part's left line.
            const RECT edges[] = {{box.left, box.top, box.right - 2, box.top + 1},
                                  {box.left, box.top, box.left + 1, box.bottom}};
            for (const RECT& edge : edges) FillRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
        }
        RECT inside{box.left + 4, box.top, box.right - 4, box.bottom};
        std::u16string text = state.parts[part].text;
        if (!text.empty())
            DrawTextW(dc, &text[0], static_cast<int>(text.size()), &inside, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    EndPaint(bar, &paint);
}

LRESULT StatusBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    StatusBarState* state = StatusOf(bar);
    switch (message) {
    case WM_NCCREATE:
        AttachControlState(bar, new StatusBarState);
        return DefWindowProcW(bar, message, wParam, lParam);
    case WM_CREATE:
        PlaceStatusBar(bar);
        return 0;
    case WM_NCDESTROY:
        DeleteControlState<StatusBarState>(bar);
        return DefWindowProcW(bar, message, wParam, lParam);
    case WM_SIZE:
        PlaceStatusBar(bar);
        return 0;
    case WM_PAINT:
        // The default procedure validates the window; returning 0 without BeginPaint would bring
        // WM_PAINT back again and again.
        if (state == nullptr) break;
        PaintStatusBar(bar, *state);
        return 0;
    case SB_SETPARTS: {
        if (state == nullptr || wParam == 0 || wParam > kStatusBarMaxParts || lParam == 0) return FALSE;
        const int* edges = reinterpret_cast<const int*>(lParam);
        // Parts that remain keep their text and flags, those cut off lose them, and new ones start
        // blank.
        state->parts.resize(wParam);
        for (size_t i = 0; i < wParam; ++i) state->parts[i].right = edges[i];
        InvalidateRect(bar, nullptr, TRUE);
        return TRUE;
    }
    case SB_GETPARTS: {
        if (state == nullptr) return 0;
        int* edges = reinterpret_cast<int*>(lParam);
        // Copies no more than wParam edges but returns the full count, so a null array just asks
        // for the number of parts.
        for (size_t i = 0; edges != nullptr && i < state->parts.size() && i < wParam; ++i)
            edges[i] = state->parts[i].right;
        return static_cast<LRESULT>(state->parts.size());
    }
    case SB_SETTEXTW: {
        // The low byte is the part, the next byte its drawing flags: 0x0102 is part 2 without
        // borders.
        const size_t part = LOBYTE(wParam);
        if (state == nullptr || part >= state->parts.size()) return FALSE;
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        state->parts[part].text = text != nullptr ? std::u16string(text) : std::u16string();
        state->parts[part].flags = static_cast<UINT>(wParam & 0xFF00);
        InvalidateRect(bar, nullptr, TRUE);
        return TRUE;
    }
    case SB_GETTEXTLENGTHW:
        return state == nullptr ? 0 : StatusTextLength(*state, wParam);
    case SB_GETTEXTW: {
        if (state == nullptr || wParam >= state->parts.size()) return 0;
        auto* buffer = reinterpret_cast<WCHAR*>(lParam);
        const std::u16string& text = state->parts[wParam].text;
        // The message carries no buffer size: the caller must have room for the whole text and the
        // terminator. copy returns the count copied, which is where the terminator goes.
        if (buffer != nullptr) buffer[text.copy(buffer, text.size())] = u'\0';
        return StatusTextLength(*state, wParam);
    }
    case SB_GETRECT:
        return state != nullptr && lParam != 0 &&
               StatusPartRect(bar, *state, wParam, reinterpret_cast<RECT*>(lParam));
    case WM_SETTEXT:
        if (state != nullptr) {
            const auto* text = reinterpret_cast<LPCWSTR>(lParam);
            state->parts[0].text = text != nullptr ? std::u16string(text) : std::u16string();
            InvalidateRect(bar, nullptr, TRUE);
        }
        // The default procedure keeps the window text as well, so WM_GETTEXT agrees with the first
        // part.
        return DefWindowProcW(bar, message, wParam, lParam);
    default:
        break;
    }
    return DefWindowProcW(bar, message, wParam, lParam);
}

const ControlClassRegistrar g_statusBarRegistrar(STATUSCLASSNAMEW, StatusBarProc, CS_HREDRAW | CS_VREDRAW);

}  // namespace
}  // namespace kqplatform::wm
