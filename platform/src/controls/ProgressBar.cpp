// The progress bar control: range, position and step in the window bytes.
#include "platform/src/controls/ControlClass.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinProgressBar.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm {
namespace {

// Keeps a progress bar's whole state in four slots of the window's extra bytes, so there is
// nothing to allocate or free. ProgressProc turns messages into reads and writes through Get and
// Put; SetRange and SetPosition hold the position inside the range and invalidate the bar, and
// PaintBar draws from the slots at the next WM_PAINT.
enum Slot { kLow = 0, kHigh = 1, kPosition = 2, kStep = 3, kSlots = 4 };

LONG_PTR Get(HWND bar, Slot slot) { return GetWindowLongPtrW(bar, static_cast<int>(slot * sizeof(LONG_PTR))); }

void Put(HWND bar, Slot slot, LONG_PTR value) {
    SetWindowLongPtrW(bar, static_cast<int>(slot * sizeof(LONG_PTR)), value);
}

LONG_PTR Clamp(HWND bar, LONG_PTR position) {
    LONG_PTR low = Get(bar, kLow);
    LONG_PTR high = Get(bar, kHigh);
    if (position < low) return low;
    if (position > high) return high;
    return position;
}

LRESULT OldRange(HWND bar) {
    // Each bound is cut to 16 bits, also for a range set with PBM_SETRANGE32: a low of -1 comes
    // back as 0xFFFF.
    return MAKELONG(static_cast<WORD>(Get(bar, kLow)), static_cast<WORD>(Get(bar, kHigh)));
}

LRESULT SetRange(HWND bar, LONG_PTR low, LONG_PTR high) {
    LRESULT old = OldRange(bar);
    Put(bar, kLow, low);
    // A high below low collapses the range: 50 to 20 becomes 50 to 50. Both bounds are stored
    // before the position is clamped, because Clamp reads them from the slots.
    Put(bar, kHigh, high < low ? low : high);
    Put(bar, kPosition, Clamp(bar, Get(bar, kPosition)));
    InvalidateRect(bar, nullptr, TRUE);
    return old;
}

LRESULT SetPosition(HWND bar, LONG_PTR position) {
    LONG_PTR old = Get(bar, kPosition);
    Put(bar, kPosition, Clamp(bar, position));
    // Compared after clamping, so pushing against a bound causes no repaint.
    if (Get(bar, kPosition) != old) InvalidateRect(bar, nullptr, TRUE);
    return old;
}

// The face, and the part of the range up to the position in the highlight
// colour (one smooth block); WS_BORDER frames both, inside the client area
// as a child's border is drawn.
void PaintBar(HWND bar) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(bar, &paint);
    RECT client{};
    GetClientRect(bar, &client);
    // The size test leaves at least one pixel inside the frame.
    if ((GetWindowLongPtrW(bar, GWL_STYLE) & WS_BORDER) != 0 && client.right > 2 && client.bottom > 2) {
        HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
        const RECT edges[] = {{0, 0, client.right, 1}, {0, client.bottom - 1, client.right, client.bottom},
                              {0, 1, 1, client.bottom - 1}, {client.right - 1, 1, client.right, client.bottom - 1}};
        for (const RECT& edge : edges) FillRect(dc, &edge, frame);
        client = RECT{1, 1, client.right - 1, client.bottom - 1};
    }
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const LONG_PTR low = Get(bar, kLow);
    const LONG_PTR span = Get(bar, kHigh) - low;
    if (span > 0) {
        RECT done = client;
        // Multiplying before dividing keeps the fraction: from 1 to 99, with range 0 to 100 and
        // position 25, 98 * 25 / 100 gives 24 and the block ends at 25. An empty range shows the
        // face alone.
        done.right = client.left + static_cast<LONG>((client.right - client.left) * (Get(bar, kPosition) - low) / span);
        if (done.right > done.left) FillRect(dc, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    EndPaint(bar, &paint);
}

LRESULT ProgressProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        // Extra bytes start as zero, so low and position need no setting here.
        Put(bar, kHigh, 100);
        Put(bar, kStep, 10);
        return DefWindowProcW(bar, message, wParam, lParam);
    case PBM_SETRANGE:
        return SetRange(bar, LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32:
        return SetRange(bar, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE: {
        auto* range = reinterpret_cast<PBRANGE*>(lParam);
        if (range != nullptr) {
            range->iLow = static_cast<int>(Get(bar, kLow));
            range->iHigh = static_cast<int>(Get(bar, kHigh));
        }
        return wParam ? Get(bar, kLow) : Get(bar, kHigh);
    }
    case WM_PAINT:
        PaintBar(bar);
        return 0;
    case PBM_SETPOS:
        return SetPosition(bar, static_cast<int>(wParam));
    case PBM_DELTAPOS:
        return SetPosition(bar, Get(bar, kPosition) + static_cast<int>(wParam));
    case PBM_GETPOS:
        return Get(bar, kPosition);
    case PBM_SETSTEP: {
        LONG_PTR old = Get(bar, kStep);
        Put(bar, kStep, static_cast<int>(wParam));
        return old;
    }
    case PBM_STEPIT: {
        LONG_PTR old = Get(bar, kPosition);
        LONG_PTR low = Get(bar, kLow);
        LONG_PTR span = Get(bar, kHigh) - low;
        LONG_PTR next = old + Get(bar, kStep);
        // Passing the high end wraps: in 0 to 100, 95 plus 10 gives 5, while landing exactly on
        // 100 stays there. A negative step does not wrap; SetPosition stops it at low.
        if (span > 0 && next > low + span) next = low + (next - low) % span;
        SetPosition(bar, next);
        return old;
    }
    default:
        return DefWindowProcW(bar, message, wParam, lParam);
    }
}

// The byte count must cover each Slot, and the redraw styles repaint the whole bar on resizing,
// since the block scales with the width.
const ControlClassRegistrar g_registrar(PROGRESS_CLASSW, ProgressProc, CS_HREDRAW | CS_VREDRAW, kSlots * sizeof(LONG_PTR));

}  // namespace
}  // namespace kqplatform::wm
