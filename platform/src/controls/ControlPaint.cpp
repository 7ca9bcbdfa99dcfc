// What the painted standard controls share (ControlPaint.h).
#include "platform/src/controls/ControlPaint.h"
#include <algorithm>
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinMenu.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm {

// Gives the painted controls their drawing helpers, which work on a DC the caller passes or on one
// borrowed for the call. Colours are asked of the parent first and of DefWindowProcW second. Text
// is measured and placed by PlaceControlText, and DrawControlText draws at that place, so a caller
// can lay things out round the returned rectangle. Objects selected into a DC are selected out
// again before the DC is released or deleted.
HBRUSH ControlColours(HWND control, HDC dc, UINT message) {
    HWND parent = GetParent(control);
    HBRUSH brush = nullptr;
    if (parent != nullptr) {
        brush = reinterpret_cast<HBRUSH>(
            SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    }
    if (brush == nullptr) {
        brush = reinterpret_cast<HBRUSH>(
            DefWindowProcW(control, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
    }
    return brush;
}

std::u16string ControlText(HWND control) {
    int length = GetWindowTextLengthW(control);
    if (length <= 0) return {};
    // The extra character is for the terminator. The string is then cut to the count really
    // copied, which drops it.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
    return text;
}

ControlFontScope::ControlFontScope(HWND control, HDC dc) : m_dc(dc) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    // Without a font m_previous stays null, and the destructor leaves the DC as it is.
    if (font != nullptr) m_previous = SelectObject(dc, font);
}

ControlFontScope::~ControlFontScope() {
    if (m_previous != nullptr) SelectObject(m_dc, m_previous);
}

namespace {

// Runs measure on the screen DC with font selected, then puts the old font back before the DC is
// released. The DC is valid only inside the callback.
template <typename Measure>
void MeasureInFont(HFONT font, Measure measure) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    measure(dc);
    if (old != nullptr) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
}

}  // namespace

int FontTextWidth(HFONT font, const std::u16string& text) {
    SIZE size{0, 0};
    MeasureInFont(font, [&](HDC dc) { GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size); });
    return size.cx;
}

TEXTMETRICW FontMetricsOf(HFONT font) {
    TEXTMETRICW metrics{};
    MeasureInFont(font, [&](HDC dc) { GetTextMetricsW(dc, &metrics); });
    return metrics;
}

RECT PlaceControlText(HDC dc, const std::u16string& text, const RECT& rect, UINT format) {
    if (text.empty()) return RECT{rect.left, rect.top, rect.left, rect.top};
    std::u16string buffer = text;
    RECT measured = rect;
    // Alignment flags are taken out for the measurement, so the size counts from rect's corner and
    // the placing below is done once. A 60 by 16 text centred both ways in a 100 by 40 rect at (0,
    // 0) lands at (20, 12, 80, 28). Width is capped to rect, height is not.
    DrawTextW(dc, buffer.data(), static_cast<int>(buffer.size()), &measured,
              (format | DT_CALCRECT) & ~(DT_VCENTER | DT_BOTTOM | DT_CENTER | DT_RIGHT));
    const LONG width = std::min(measured.right - measured.left, rect.right - rect.left);
    const LONG height = measured.bottom - measured.top;
    RECT placed{rect.left, rect.top, rect.left + width, rect.top + height};
    if (format & DT_CENTER) placed.left = rect.left + (rect.right - rect.left - width) / 2;
    if (format & DT_RIGHT) placed.left = rect.right - width;
    if (format & DT_VCENTER) placed.top = rect.top + (rect.bottom - rect.top - height) / 2;
    if (format & DT_BOTTOM) placed.top = rect.bottom - height;
    placed.right = placed.left + width;
    placed.bottom = placed.top + height;
    return placed;
}

RECT DrawControlText(HDC dc, const std::u16string& text, const RECT& rect, UINT format) {
    const RECT placed = PlaceControlText(dc, text, rect, format);
    if (text.empty()) return placed;
    std::u16string buffer = text;
    RECT lines = rect;
    // Several lines are given the placed height as their rectangle, with the vertical flags
    // removed. Horizontal alignment still works across rect's full width.
    if (!(format & DT_SINGLELINE)) {
        // DrawTextW places only single lines in the rectangle's height.
        lines.top = placed.top;
        lines.bottom = placed.bottom;
        format &= ~(DT_VCENTER | DT_BOTTOM);
    }
    DrawTextW(dc, buffer.data(), static_cast<int>(buffer.size()), &lines, format);
    return placed;
}

SIZE BitmapSizeOf(HBITMAP bitmap) {
    BITMAP info{};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof(info), &info) != static_cast<int>(sizeof(info))) return SIZE{0, 0};
    // A negative bmHeight is turned positive, so callers can treat the size as plain extents.
    return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

void DrawBitmapInto(HDC dc, HBITMAP bitmap, const RECT& dest) {
    const SIZE size = BitmapSizeOf(bitmap);
    if (size.cx <= 0 || size.cy <= 0) return;
    HDC memory = CreateCompatibleDC(dc);
    if (memory == nullptr) return;
    // The bitmap is selected out again before DeleteDC. It stays the caller's.
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const int width = dest.right - dest.left, height = dest.bottom - dest.top;
    if (width == size.cx && height == size.cy) {
        BitBlt(dc, dest.left, dest.top, width, height, memory, 0, 0, SRCCOPY);
    } else {
        int mode = SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, dest.left, dest.top, width, height, memory, 0, 0, size.cx, size.cy, SRCCOPY);
        SetStretchBltMode(dc, mode);
    }
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void SendDrawItem(HWND control, HDC dc, UINT type, UINT action, UINT state) {
    HWND parent = GetParent(control);
    if (parent == nullptr) return;
    DRAWITEMSTRUCT item{};
    item.CtlType = type;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
    item.itemID = 0;
    item.itemAction = action;
    item.itemState = state;
    item.hwndItem = control;
    item.hDC = dc;
    // The item's rectangle is in client coordinates, matching a DC of the control.
    GetClientRect(control, &item.rcItem);
    SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void DrawControlNow(HWND control, const std::function<void(HDC)>& draw) {
    if (!IsWindowVisible(control)) return;
    HDC dc = GetDC(control);
    if (dc == nullptr) return;
    draw(dc);
    ReleaseDC(control, dc);
}

ScrollThumb ScrollThumbOf(int track, int shown, int total, int top, int maxTop, int minimum) {
    // The outer min wins, so minimum cannot push the thumb past the track. With track 100, shown
    // 10, total 40 and minimum 8 the length is 25; top 15 of maxTop 30 then gives offset 75 * 15 /
    // 30 = 37.
    const int length = std::min(track, std::max(minimum, track * shown / total));
    return ScrollThumb{maxTop > 0 ? (track - length) * top / maxTop : 0, length};
}

void FillSysColour(HDC dc, const RECT& rect, int colour) { FillRect(dc, &rect, GetSysColorBrush(colour)); }

void FrameSysColour(HDC dc, const RECT& rect, int colour, int width) {
    HBRUSH brush = GetSysColorBrush(colour);
    // The sides overlap in the corners, which is harmless because they share one solid brush.
    const RECT sides[] = {{rect.left, rect.top, rect.right, rect.top + width},
                          {rect.left, rect.bottom - width, rect.right, rect.bottom},
                          {rect.left, rect.top, rect.left + width, rect.bottom},
                          {rect.right - width, rect.top, rect.right, rect.bottom}};
    for (const RECT& side : sides) FillRect(dc, &side, brush);
}

}  // namespace kqplatform::wm
