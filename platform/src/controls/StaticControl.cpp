// The "Static" control: text, bitmaps, owner-drawn items, rectangles,
// frames and etched lines, and the notifications of SS_NOTIFY.
#include "platform/src/controls/StaticControl.h"
#include "platform/src/controls/ControlNotify.h"
#include "platform/src/controls/ControlPaint.h"
#include "platform/src/windows/WindowBuiltinClasses.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinIcon.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMenu.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm {
namespace {

constexpr int kStaticImageSlot = 0;

DWORD StaticStyle(HWND control) { return static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE)); }

bool IsTextStatic(DWORD type) {
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

void PaintStaticText(HWND control, HDC dc, DWORD style, const RECT& client) {
    const DWORD type = style & SS_TYPEMASK;
    FillRect(dc, &client, ControlColours(control, dc, WM_CTLCOLORSTATIC));
    ControlFontScope font(control, dc);
    if (!IsWindowEnabled(control)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    UINT format = DT_EXPANDTABS | DT_WORDBREAK;
    if (type == SS_CENTER) format |= DT_CENTER;
    if (type == SS_RIGHT) format |= DT_RIGHT;
    if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) format = DT_EXPANDTABS | DT_SINGLELINE;
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    std::u16string text = ControlText(control);
    RECT rect = client;
    if (!text.empty()) DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect, format);
}

// The bitmap at the top left; SS_CENTERIMAGE: centred; SS_REALSIZECONTROL
// without it: stretched over the control.
void PaintStaticBitmap(HWND control, HDC dc, DWORD style, const RECT& client) {
    FillRect(dc, &client, ControlColours(control, dc, WM_CTLCOLORSTATIC));
    auto bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(control, kStaticImageSlot));
    const SIZE size = BitmapSizeOf(bitmap);
    if (size.cx == 0) return;
    RECT dest{client.left, client.top, client.left + size.cx, client.top + size.cy};
    if (style & SS_CENTERIMAGE) {
        const LONG x = client.left + (client.right - client.left - size.cx) / 2;
        const LONG y = client.top + (client.bottom - client.top - size.cy) / 2;
        dest = RECT{x, y, x + size.cx, y + size.cy};
    } else if (style & SS_REALSIZECONTROL) {
        dest = client;
    }
    DrawBitmapInto(dc, bitmap, dest);
}

// The icon at its standard size: at the top left, or centred with
// SS_CENTERIMAGE, or stretched over the control with SS_REALSIZECONTROL.
void PaintStaticIcon(HWND control, HDC dc, DWORD style, const RECT& client) {
    HBRUSH background = ControlColours(control, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &client, background);
    auto icon = reinterpret_cast<HICON>(GetWindowLongPtrW(control, kStaticImageSlot));
    if (icon == nullptr) return;
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    if (style & SS_REALSIZECONTROL) {
        DrawIconEx(dc, client.left, client.top, icon, client.right - client.left, client.bottom - client.top, 0,
                   nullptr, DI_NORMAL);
        return;
    }
    int x = client.left, y = client.top;
    if (style & SS_CENTERIMAGE) {
        x += (client.right - client.left - cx) / 2;
        y += (client.bottom - client.top - cy) / 2;
    }
    DrawIconEx(dc, x, y, icon, cx, cy, 0, nullptr, DI_NORMAL);
}

void PaintStatic(HWND control) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (dc == nullptr) return;
    const DWORD style = StaticStyle(control);
    const DWORD type = style & SS_TYPEMASK;
    RECT client{};
    GetClientRect(control, &client);
    switch (type) {
    case SS_BITMAP:
        PaintStaticBitmap(control, dc, style, client);
        break;
    case SS_ICON:
        PaintStaticIcon(control, dc, style, client);
        break;
    case SS_OWNERDRAW:
        FillRect(dc, &client, ControlColours(control, dc, WM_CTLCOLORSTATIC));
        SendDrawItem(control, dc, ODT_STATIC, ODA_DRAWENTIRE, IsWindowEnabled(control) ? 0 : ODS_DISABLED);
        break;
    case SS_BLACKRECT: FillSysColour(dc, client, COLOR_WINDOWFRAME); break;
    case SS_GRAYRECT: FillSysColour(dc, client, COLOR_BTNSHADOW); break;
    case SS_WHITERECT: FillSysColour(dc, client, COLOR_WINDOW); break;
    case SS_BLACKFRAME: FrameSysColour(dc, client, COLOR_WINDOWFRAME); break;
    case SS_GRAYFRAME: FrameSysColour(dc, client, COLOR_BTNSHADOW); break;
    case SS_WHITEFRAME: FrameSysColour(dc, client, COLOR_WINDOW); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &client, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &client, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT); break;
    default:
        if (IsTextStatic(type)) PaintStaticText(control, dc, style, client);
        break;
    }
    EndPaint(control, &paint);
}

// STM_SETIMAGE of a bitmap: kept, and the control takes its size unless
// SS_CENTERIMAGE or SS_REALSIZECONTROL keep the control's.
LRESULT SetStaticImage(HWND control, DWORD style, WPARAM type, LPARAM image) {
    if (type != IMAGE_BITMAP || (style & SS_TYPEMASK) != SS_BITMAP) return 0;
    LONG_PTR previous = SetWindowLongPtrW(control, kStaticImageSlot, image);
    const SIZE size = BitmapSizeOf(reinterpret_cast<HBITMAP>(image));
    if (size.cx > 0 && !(style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) {
        SetWindowPos(control, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(control, nullptr, TRUE);
    return previous;
}

// STM_SETICON (and STM_SETIMAGE of an icon) on an SS_ICON static: kept (the
// caller's handle), the control takes the standard icon size unless
// SS_CENTERIMAGE or SS_REALSIZECONTROL keep the control's. The previous icon.
LRESULT SetStaticIcon(HWND control, DWORD style, LPARAM icon) {
    if ((style & SS_TYPEMASK) != SS_ICON) return 0;
    LONG_PTR previous = SetWindowLongPtrW(control, kStaticImageSlot, icon);
    if (icon != 0 && !(style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) {
        SetWindowPos(control, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(control, nullptr, TRUE);
    return previous;
}

}  // namespace

LRESULT StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD style = StaticStyle(control);
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // Without SS_NOTIFY a label lets the mouse through to what lies beneath.
        if (!(style & SS_NOTIFY)) return HTTRANSPARENT;
        return DefWindowProcW(control, message, wParam, lParam);
    case WM_PAINT:
        PaintStatic(control);
        return 0;
    case WM_LBUTTONDOWN:
        if (style & SS_NOTIFY) NotifyParentCommand(control, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style & SS_NOTIFY) NotifyParentCommand(control, STN_DBLCLK);
        return 0;
    case WM_ENABLE: {
        LRESULT result = DefControlProc(control, message, wParam, lParam);
        if (style & SS_NOTIFY) NotifyParentCommand(control, wParam ? STN_ENABLE : STN_DISABLE);
        return result;
    }
    case STM_SETIMAGE:
        if (wParam == IMAGE_ICON) return SetStaticIcon(control, style, lParam);
        return SetStaticImage(control, style, wParam, lParam);
    case STM_GETIMAGE:
        if (wParam == IMAGE_ICON && (style & SS_TYPEMASK) == SS_ICON) return GetWindowLongPtrW(control, kStaticImageSlot);
        if (wParam != IMAGE_BITMAP || (style & SS_TYPEMASK) != SS_BITMAP) return 0;
        return GetWindowLongPtrW(control, kStaticImageSlot);
    case STM_SETICON:
        return SetStaticIcon(control, style, static_cast<LPARAM>(wParam));
    case STM_GETICON:
        if ((style & SS_TYPEMASK) != SS_ICON) return 0;
        return GetWindowLongPtrW(control, kStaticImageSlot);
    default:
        return DefControlProc(control, message, wParam, lParam);
    }
}

}  // namespace kqplatform::wm
