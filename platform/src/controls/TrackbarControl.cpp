// The trackbar control: range, position, sizes and buddies in a record the
// window bytes point to; keys, thumb drags and channel presses move it.
#include <algorithm>
#include "platform/src/controls/ControlClass.h"
#include "platform/src/controls/ControlPaint.h"
#include "platform/src/controls/ControlPoints.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinTrackbar.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm {
namespace {

constexpr UINT_PTR kTrackbarPageTimer = 1;
constexpr UINT kTrackbarFirstRepeat = 400;
constexpr UINT kTrackbarNextRepeat = 100;
constexpr int kTrackbarInset = 8;       // from either end to the channel's ends
constexpr int kTrackbarThumbAlong = 11;
constexpr int kTrackbarThumbTop = 4;

struct TrackbarState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int page = 20;
    bool pageSet = false;
    int line = 1;
    int frequency = 1;
    HWND leading = nullptr;   // buddy left of / above the bar
    HWND trailing = nullptr;  // buddy right of / below it
    bool dragging = false;
    int dragOffset = 0;       // pointer minus thumb centre, along the channel
    int dragAlong = 0;        // the pointer along the channel at the last drag step
    int paging = 0;           // -1 toward the minimum, +1 toward the maximum
};

// Positions along the channel and across it, in pixels of the client area
// (x and y for a horizontal bar, y and x for a vertical one).
struct TrackbarLayout {
    int channelStart = 0;
    int channelEnd = 0;
    int thumbAcross = 0;  // the thumb's extent across, from kTrackbarThumbTop
    int thumbCentre = 0;
};

TrackbarState* TrackbarOf(HWND bar) { return ControlStateOf<TrackbarState>(bar); }

bool TrackbarVertical(HWND bar) { return (GetWindowLongPtrW(bar, GWL_STYLE) & TBS_VERT) != 0; }

int TrackbarClamp(const TrackbarState& state, long long value) {
    const long long low = std::min(state.minimum, state.maximum);
    const long long high = std::max(state.minimum, state.maximum);
    return static_cast<int>(std::clamp(value, low, high));
}

int TrackbarOffsetOf(const TrackbarState& state, const TrackbarLayout& layout, int value) {
    const long long span = static_cast<long long>(state.maximum) - state.minimum;
    if (span <= 0) return layout.channelStart;
    return layout.channelStart +
           static_cast<int>((static_cast<long long>(value) - state.minimum) * (layout.channelEnd - layout.channelStart) /
                            span);
}

TrackbarLayout TrackbarLayoutOf(HWND bar, const TrackbarState& state) {
    RECT client{};
    GetClientRect(bar, &client);
    const bool vertical = TrackbarVertical(bar);
    const int along = vertical ? client.bottom : client.right;
    const int across = vertical ? client.right : client.bottom;
    TrackbarLayout layout;
    layout.channelStart = kTrackbarInset;
    layout.channelEnd = std::max(kTrackbarInset, along - kTrackbarInset);
    layout.thumbAcross = std::max(4, std::min(20, across - 8));
    layout.thumbCentre = TrackbarOffsetOf(state, layout, state.position);
    return layout;
}

// A rectangle given along and across the channel, as client coordinates.
RECT TrackbarRect(HWND bar, int alongStart, int acrossStart, int alongEnd, int acrossEnd) {
    if (TrackbarVertical(bar)) return RECT{acrossStart, alongStart, acrossEnd, alongEnd};
    return RECT{alongStart, acrossStart, alongEnd, acrossEnd};
}

RECT TrackbarThumbRect(HWND bar, const TrackbarLayout& layout) {
    const int start = layout.thumbCentre - kTrackbarThumbAlong / 2;
    return TrackbarRect(bar, start, kTrackbarThumbTop, start + kTrackbarThumbAlong,
                        kTrackbarThumbTop + layout.thumbAcross);
}

RECT TrackbarChannelRect(HWND bar, const TrackbarLayout& layout) {
    const int middle = kTrackbarThumbTop + layout.thumbAcross / 2;
    return TrackbarRect(bar, layout.channelStart, middle - 2, layout.channelEnd, middle + 2);
}

int TrackbarAlong(HWND bar, POINT point) { return TrackbarVertical(bar) ? point.y : point.x; }

int TrackbarPositionAt(const TrackbarState& state, const TrackbarLayout& layout, int along) {
    const int length = layout.channelEnd - layout.channelStart;
    if (length <= 0) return state.minimum;
    const long long span = static_cast<long long>(state.maximum) - state.minimum;
    const long long offset = static_cast<long long>(along - layout.channelStart) * span;
    const long long rounded = (offset >= 0 ? offset + length / 2 : offset - length / 2) / length;
    return TrackbarClamp(state, state.minimum + rounded);
}

void TrackbarNotify(HWND bar, WORD code, int position) {
    HWND parent = GetParent(bar);
    if (parent == nullptr) return;
    const WORD high = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<WORD>(position) : 0;
    SendMessageW(parent, TrackbarVertical(bar) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, high),
                 reinterpret_cast<LPARAM>(bar));
}

// Moves the thumb, then tells the parent what the user did.
void TrackbarMove(HWND bar, TrackbarState& state, WORD code, long long wanted) {
    const int next = TrackbarClamp(state, wanted);
    if (next != state.position) {
        state.position = next;
        InvalidateRect(bar, nullptr, TRUE);
    }
    TrackbarNotify(bar, code, state.position);
}

void TrackbarPlaceBuddy(HWND bar, HWND buddy, bool leading) {
    HWND parent = GetParent(bar);
    if (buddy == nullptr || !IsWindow(buddy) || parent == nullptr || GetParent(buddy) != parent) return;
    RECT frame{};
    RECT size{};
    GetWindowRect(bar, &frame);
    GetWindowRect(buddy, &size);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&frame), 2);
    const int width = size.right - size.left;
    const int height = size.bottom - size.top;
    int x = 0;
    int y = 0;
    if (TrackbarVertical(bar)) {
        x = frame.left + (frame.right - frame.left - width) / 2;
        y = leading ? frame.top - height : frame.bottom;
    } else {
        x = leading ? frame.left - width : frame.right;
        y = frame.top + (frame.bottom - frame.top - height) / 2;
    }
    SetWindowPos(buddy, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TrackbarSetRange(HWND bar, TrackbarState& state, int minimum, int maximum, bool redraw) {
    state.minimum = minimum;
    state.maximum = maximum;
    if (!state.pageSet) state.page = std::max(1, static_cast<int>((static_cast<long long>(maximum) - minimum) / 5));
    state.position = TrackbarClamp(state, state.position);
    if (redraw) InvalidateRect(bar, nullptr, TRUE);
}

// ---- The user --------------------------------------------------------------------------
void TrackbarKeyDown(HWND bar, TrackbarState& state, WPARAM key) {
    switch (key) {
    case VK_LEFT:
    case VK_UP: TrackbarMove(bar, state, TB_LINEUP, static_cast<long long>(state.position) - state.line); break;
    case VK_RIGHT:
    case VK_DOWN: TrackbarMove(bar, state, TB_LINEDOWN, static_cast<long long>(state.position) + state.line); break;
    case VK_PRIOR: TrackbarMove(bar, state, TB_PAGEUP, static_cast<long long>(state.position) - state.page); break;
    case VK_NEXT: TrackbarMove(bar, state, TB_PAGEDOWN, static_cast<long long>(state.position) + state.page); break;
    case VK_HOME: TrackbarMove(bar, state, TB_TOP, std::min(state.minimum, state.maximum)); break;
    case VK_END: TrackbarMove(bar, state, TB_BOTTOM, std::max(state.minimum, state.maximum)); break;
    default: break;
    }
}

bool TrackbarIsMoveKey(WPARAM key) {
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
           key == VK_HOME || key == VK_END;
}

// A page toward the pointer while it lies beyond the thumb on the side the
// press began.
void TrackbarPage(HWND bar, TrackbarState& state, int along) {
    const TrackbarLayout layout = TrackbarLayoutOf(bar, state);
    const int thumbStart = layout.thumbCentre - kTrackbarThumbAlong / 2;
    const int thumbEnd = thumbStart + kTrackbarThumbAlong;
    if (state.paging < 0 && along < thumbStart) {
        TrackbarMove(bar, state, TB_PAGEUP, static_cast<long long>(state.position) - state.page);
    } else if (state.paging > 0 && along >= thumbEnd) {
        TrackbarMove(bar, state, TB_PAGEDOWN, static_cast<long long>(state.position) + state.page);
    }
}

void TrackbarPress(HWND bar, TrackbarState& state, POINT point) {
    if (GetFocus() != bar) SetFocus(bar);
    const TrackbarLayout layout = TrackbarLayoutOf(bar, state);
    const RECT thumb = TrackbarThumbRect(bar, layout);
    const int along = TrackbarAlong(bar, point);
    SetCapture(bar);
    if (point.x >= thumb.left && point.x < thumb.right && point.y >= thumb.top && point.y < thumb.bottom) {
        state.dragging = true;
        state.dragOffset = along - layout.thumbCentre;
        state.dragAlong = along;
        InvalidateRect(bar, nullptr, TRUE);
        return;
    }
    state.paging = along < layout.thumbCentre ? -1 : 1;
    TrackbarPage(bar, state, along);
    SetTimer(bar, kTrackbarPageTimer, kTrackbarFirstRepeat, nullptr);
}

// Ends a drag or a channel press: the release, or the capture taken away.
void TrackbarRelease(HWND bar, TrackbarState& state) {
    const bool dragged = state.dragging;
    if (!dragged && state.paging == 0) return;
    state.dragging = false;
    state.paging = 0;
    KillTimer(bar, kTrackbarPageTimer);
    if (GetCapture() == bar) ReleaseCapture();
    InvalidateRect(bar, nullptr, TRUE);
    if (dragged) TrackbarNotify(bar, TB_THUMBPOSITION, state.position);
    TrackbarNotify(bar, TB_ENDTRACK, state.position);
}

// A pointer move along the channel while dragging (one that leaves it where
// it was is none).
void TrackbarDrag(HWND bar, TrackbarState& state, POINT point) {
    const int along = TrackbarAlong(bar, point);
    if (along == state.dragAlong) return;
    state.dragAlong = along;
    const TrackbarLayout layout = TrackbarLayoutOf(bar, state);
    const int next = TrackbarPositionAt(state, layout, along - state.dragOffset);
    TrackbarMove(bar, state, TB_THUMBTRACK, next);
}

void TrackbarRepeat(HWND bar, TrackbarState& state) {
    if (state.paging == 0) {
        KillTimer(bar, kTrackbarPageTimer);
        return;
    }
    SetTimer(bar, kTrackbarPageTimer, kTrackbarNextRepeat, nullptr);
    POINT pointer{};
    GetCursorPos(&pointer);
    ScreenToClient(bar, &pointer);
    TrackbarPage(bar, state, TrackbarAlong(bar, pointer));
}

// ---- Painting ------------------------------------------------------------------------
bool TrackbarHasTicks(HWND bar) {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(bar, GWL_STYLE));
    return (style & TBS_AUTOTICKS) && !(style & TBS_NOTICKS);
}

// The thumb row by row across the channel: a raised block, pointed toward
// the tick marks when there are some; dithered while dragged, drawn in
// shadow lines while disabled.
void TrackbarPaintThumb(HDC dc, HWND bar, const TrackbarLayout& layout, bool pressed, bool enabled) {
    const int start = layout.thumbCentre - kTrackbarThumbAlong / 2;
    const int end = start + kTrackbarThumbAlong;
    const int point = TrackbarHasTicks(bar) ? kTrackbarThumbAlong / 2 : 0;
    const int top = kTrackbarThumbTop;
    const int bottom = top + layout.thumbAcross;
    const int body = bottom - point;  // rows below it narrow to the point
    auto put = [&](int from, int to, int row, int colour) {
        if (from >= to) return;
        const RECT run = TrackbarRect(bar, from, row, to, row + 1);
        FillRect(dc, &run, GetSysColorBrush(colour));
    };
    const int light = enabled ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
    const int dark = enabled ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW;
    for (int row = top; row < bottom; ++row) {
        const int inset = row < body ? 0 : row - body + 1;
        const int from = start + inset;
        const int to = end - inset;
        put(from, to, row, COLOR_BTNFACE);
        if (pressed && row > top && row < body - 1) {
            for (int along = from + 1 + ((from + row) & 1); along < to - 2; along += 2) {
                put(along, along + 1, row, COLOR_BTNHIGHLIGHT);
            }
        }
        if (row == top || (point == 0 && row == bottom - 1)) {
            put(from, to, row, row == top ? light : dark);
            continue;
        }
        put(from, from + 1, row, light);
        put(to - 1, to, row, dark);
        if (enabled && to - 2 > from) put(to - 2, to - 1, row, COLOR_BTNSHADOW);
    }
}

void TrackbarPaintTicks(HDC dc, HWND bar, const TrackbarState& state, const TrackbarLayout& layout, bool enabled) {
    if (!TrackbarHasTicks(bar)) return;
    HBRUSH brush = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW);
    const int across = kTrackbarThumbTop + layout.thumbAcross + 2;
    const int low = std::min(state.minimum, state.maximum);
    const int high = std::max(state.minimum, state.maximum);
    auto tick = [&](int value) {
        const int at = TrackbarOffsetOf(state, layout, value);
        const RECT mark = TrackbarRect(bar, at, across, at + 1, across + 3);
        FillRect(dc, &mark, brush);
    };
    const long long step = std::max(1, state.frequency);
    if ((static_cast<long long>(high) - low) / step > 2000) {  // more marks than pixels: the ends only
        tick(low);
    } else {
        for (long long value = low; value < high; value += step) tick(static_cast<int>(value));
    }
    tick(high);
}

void TrackbarPaint(HWND bar) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(bar, &paint);
    if (dc == nullptr) return;
    RECT client{};
    GetClientRect(bar, &client);
    HBRUSH brush = ControlColours(bar, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &client, brush);
    if (const TrackbarState* state = TrackbarOf(bar)) {
        const bool enabled = IsWindowEnabled(bar) != FALSE;
        const TrackbarLayout layout = TrackbarLayoutOf(bar, *state);
        RECT channel = TrackbarChannelRect(bar, layout);
        DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT);
        TrackbarPaintTicks(dc, bar, *state, layout, enabled);
        TrackbarPaintThumb(dc, bar, layout, state->dragging, enabled);
    }
    if (GetFocus() == bar) DrawFocusRect(dc, &client);
    EndPaint(bar, &paint);
}

// ---- The procedure ---------------------------------------------------------------------
LRESULT TrackbarMessage(HWND bar, TrackbarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TBM_GETPOS:
        return state.position;
    case TBM_GETRANGEMIN:
        return state.minimum;
    case TBM_GETRANGEMAX:
        return state.maximum;
    case TBM_SETPOS:
        state.position = TrackbarClamp(state, static_cast<int>(lParam));
        if (wParam) InvalidateRect(bar, nullptr, TRUE);
        return 0;
    case TBM_SETRANGE:
        TrackbarSetRange(bar, state, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
                         wParam != 0);
        return 0;
    case TBM_SETRANGEMIN:
        TrackbarSetRange(bar, state, static_cast<int>(lParam), state.maximum, wParam != 0);
        return 0;
    case TBM_SETRANGEMAX:
        TrackbarSetRange(bar, state, state.minimum, static_cast<int>(lParam), wParam != 0);
        return 0;
    case TBM_SETTICFREQ:
        state.frequency = std::max(1, static_cast<int>(wParam));
        InvalidateRect(bar, nullptr, TRUE);
        return 0;
    case TBM_SETPAGESIZE: {
        const int previous = state.page;
        state.page = static_cast<int>(lParam);
        state.pageSet = true;
        return previous;
    }
    case TBM_GETPAGESIZE:
        return state.page;
    case TBM_SETLINESIZE: {
        const int previous = state.line;
        state.line = static_cast<int>(lParam);
        return previous;
    }
    case TBM_GETLINESIZE:
        return state.line;
    case TBM_GETTHUMBRECT:
    case TBM_GETCHANNELRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
            const TrackbarLayout layout = TrackbarLayoutOf(bar, state);
            *rect = message == TBM_GETTHUMBRECT ? TrackbarThumbRect(bar, layout) : TrackbarChannelRect(bar, layout);
        }
        return 0;
    case TBM_SETBUDDY: {
        HWND& side = wParam ? state.leading : state.trailing;
        HWND previous = side;
        side = IsWindow(reinterpret_cast<HWND>(lParam)) ? reinterpret_cast<HWND>(lParam) : nullptr;
        TrackbarPlaceBuddy(bar, side, wParam != 0);
        return reinterpret_cast<LRESULT>(previous);
    }
    case TBM_GETBUDDY:
        return reinterpret_cast<LRESULT>(wParam ? state.leading : state.trailing);
    default:
        return DefWindowProcW(bar, message, wParam, lParam);
    }
}

LRESULT TrackbarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    TrackbarState* state = TrackbarOf(bar);
    if (message == WM_NCCREATE) {
        AttachControlState(bar, new TrackbarState);
        return DefWindowProcW(bar, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        DeleteControlState<TrackbarState>(bar);
        return DefWindowProcW(bar, message, wParam, lParam);
    }
    if (state == nullptr) return DefWindowProcW(bar, message, wParam, lParam);
    const POINT point = MessagePoint(lParam);
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        TrackbarKeyDown(bar, *state, wParam);
        return 0;
    case WM_KEYUP:
        if (TrackbarIsMoveKey(wParam)) TrackbarNotify(bar, TB_ENDTRACK, state->position);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        TrackbarPress(bar, *state, point);
        return 0;
    case WM_MOUSEMOVE:
        if (state->dragging) TrackbarDrag(bar, *state, point);
        return 0;
    case WM_LBUTTONUP:
        TrackbarRelease(bar, *state);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != bar) TrackbarRelease(bar, *state);
        return 0;
    case WM_TIMER:
        if (wParam == kTrackbarPageTimer) TrackbarRepeat(bar, *state);
        return 0;
    case WM_SIZE:
    case WM_MOVE:
        TrackbarPlaceBuddy(bar, state->leading, true);
        TrackbarPlaceBuddy(bar, state->trailing, false);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(bar, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        TrackbarPaint(bar);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // painted whole with the parent's brush
    default:
        return TrackbarMessage(bar, *state, message, wParam, lParam);
    }
}

const ControlClassRegistrar g_trackbarRegistrar(TRACKBAR_CLASSW, TrackbarProc, CS_HREDRAW | CS_VREDRAW);

}  // namespace
}  // namespace kqplatform::wm
