#include "uicomponent/controls/UIBitmapButtonControl.h"

#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/ground/UIImageUtility.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/controls/WinCommonControls.h"
#include "platform/windows/WinDialog.h"
#include "platform/process/WinLibrary.h"
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinTheme.h"

namespace {

// The bitmap's margin inside the button, on each side together.
const LONG kBitmapMargin = 4;
const DWORD kBitmapButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW | BS_ICON;

typedef HTHEME (*BitmapButtonOpenTheme)(HWND, LPCWSTR);
typedef HRESULT (*BitmapButtonDrawTheme)(HTHEME, HDC, int, int, const RECT*, const RECT*);
typedef HRESULT (*BitmapButtonCloseTheme)(HTHEME);
typedef BOOL (*BitmapButtonTrackMouse)(LPTRACKMOUSEEVENT);

HBITMAP LoadButtonBitmap(long id) {
    return id == 0 ? nullptr : LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(id));
}

void ButtonFrameLine(HDC dc, int fromX, int fromY, int toX, int toY) {
    MoveToEx(dc, fromX, fromY, nullptr);
    LineTo(dc, toX, toY);
}

// Asks for one WM_MOUSELEAVE through the common controls' entry.
void RequestButtonMouseLeave(HWND window) {
    HMODULE common = LoadLibraryW(u"comctl32.dll");
    if (common == nullptr) return;
    BitmapButtonTrackMouse track = PlatformProcAs<BitmapButtonTrackMouse>(GetProcAddress(common, "_TrackMouseEvent"));
    if (track != nullptr) {
        TRACKMOUSEEVENT request = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
        track(&request);
    }
    FreeLibrary(common);
}

}  // namespace

UIBitmapButtonControl::UIBitmapButtonControl(HWND parent, int id, UIServices& services, HFONT font,
                                             long normalBitmap, long disabledBitmap, POINT location, SIZE size,
                                             bool visible)
    : UIControl(parent, id, services, font, location, size, false),
      m_previousProcedure(nullptr),
      m_normalId(0),
      m_disabledId(0),
      m_normal(nullptr),
      m_disabled(nullptr),
      m_bitmapWidth(0),
      m_bitmapHeight(0),
      m_offsetX(0),
      m_offsetY(0),
      m_hot(false),
      m_themed(false),
      m_themeModule(nullptr) {
    setControl(this);
    const SIZE area = ToPixels({size.cx - kBitmapMargin, size.cy - kBitmapMargin});
    const SIZE pixels = UIControl::getDimensionInPixels();
    m_bitmapWidth = area.cx;
    m_bitmapHeight = area.cy;
    m_offsetX = (pixels.cx - area.cx) / 2;
    m_offsetY = (pixels.cy - area.cy) / 2;
    if (createControlWindow(u"BUTTON", kBitmapButtonStyle) == nullptr) return;
    if (visible) UIControl::setShow(true);
    if (OperatingSystem().IsUiThemeEnabled()) {
        // Without the library the classic look stands in.
        m_themeModule = LoadLibraryW(u"UxTheme.dll");
        m_themed = m_themeModule != nullptr;
    }
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_previousProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UIBitmapButtonControl::SubclassProcedure)));
    m_normalId = normalBitmap;
    m_disabledId = disabledBitmap;
    m_normal = LoadButtonBitmap(normalBitmap);
    m_disabled = LoadButtonBitmap(disabledBitmap);
}

UIBitmapButtonControl::~UIBitmapButtonControl() {
    if (m_hwnd != nullptr && IsWindow(m_hwnd)) {
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProcedure));
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
    if (m_normal != nullptr) DeleteObject(m_normal);
    if (m_disabled != nullptr) DeleteObject(m_disabled);
    if (m_themeModule != nullptr) FreeLibrary(m_themeModule);
}

bool UIBitmapButtonControl::handleMessage(const _UIWindowsMessage&) { return false; }

void UIBitmapButtonControl::dump() const {}

CZString UIBitmapButtonControl::getButtonDisplayName() { return CZString(); }

SIZE UIBitmapButtonControl::getTextAreaInPixels() const { return UIControl::getDimensionInPixels(); }

void UIBitmapButtonControl::setButtonDisplayName(const CZString&) {}

void UIBitmapButtonControl::setBitmaps(long normalBitmap, long disabledBitmap) {
    if (normalBitmap != m_normalId) {
        if (m_normal != nullptr) DeleteObject(m_normal);
        m_normalId = normalBitmap;
        m_normal = LoadButtonBitmap(normalBitmap);
    }
    if (disabledBitmap != m_disabledId) {
        if (m_disabled != nullptr) DeleteObject(m_disabled);
        m_disabledId = disabledBitmap;
        m_disabled = LoadButtonBitmap(disabledBitmap);
    }
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void UIBitmapButtonControl::Draw(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const RECT& rect = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    if (m_themed) {
        DrawThemedFace(dc, rect, item.itemState);
    } else {
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &rect, face);
        DeleteObject(face);
        if (selected) {
            DrawPressedFrame(dc, rect);
        } else if (disabled) {
            RECT edge = rect;
            DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);
        } else {
            DrawRaisedFrame(dc, rect, focused);
        }
    }
    const int x = rect.left + m_offsetX, y = rect.top + m_offsetY;
    if (disabled) {
        DrawBitmap(dc, m_disabled, x, y);
    } else {
        DrawBitmap(dc, m_normal, x, selected ? y + 1 : y);
    }
    if (focused) {
        const RECT focus = {rect.left + m_offsetX, rect.top + m_offsetY, rect.right - m_offsetX,
                            rect.bottom - m_offsetY};
        DrawFocusRect(dc, &focus);
    }
}

void UIBitmapButtonControl::DrawThemedFace(HDC dc, const RECT& rect, UINT state) {
    BitmapButtonOpenTheme open = PlatformProcAs<BitmapButtonOpenTheme>(GetProcAddress(m_themeModule, "OpenThemeData"));
    BitmapButtonDrawTheme draw =
        PlatformProcAs<BitmapButtonDrawTheme>(GetProcAddress(m_themeModule, "DrawThemeBackground"));
    BitmapButtonCloseTheme close =
        PlatformProcAs<BitmapButtonCloseTheme>(GetProcAddress(m_themeModule, "CloseThemeData"));
    HTHEME theme = open != nullptr ? open(m_hwnd, u"BUTTON") : nullptr;
    int look = PBS_NORMAL;
    if (state & ODS_FOCUS) {
        look = m_hot ? PBS_HOT : PBS_DEFAULTED;
    } else if (m_hot) {
        look = PBS_HOT;
    } else if (state & ODS_SELECTED) {
        look = PBS_PRESSED;
    } else if (state & ODS_DISABLED) {
        look = PBS_DISABLED;
    }
    if (draw != nullptr && theme != nullptr) draw(theme, dc, BP_PUSHBUTTON, look, &rect, nullptr);
    if (close != nullptr && theme != nullptr) close(theme);
}

void UIBitmapButtonControl::DrawRaisedFrame(HDC dc, const RECT& rect, bool focused) {
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldBrush = SelectObject(dc, face);
    HGDIOBJ oldPen = SelectObject(dc, black);
    RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, 2, 2);
    RECT r = rect;
    if (focused) {
        r = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    const int l = r.left, t = r.top, rt = r.right, b = r.bottom;
    SelectObject(dc, highlight);
    ButtonFrameLine(dc, l + 1, t + 1, rt - 2, t + 1);
    ButtonFrameLine(dc, l + 1, t + 2, rt - 3, t + 2);
    ButtonFrameLine(dc, l + 1, t + 1, l + 1, b - 2);
    ButtonFrameLine(dc, l + 2, t + 1, l + 2, b - 3);
    SelectObject(dc, shadow);
    ButtonFrameLine(dc, l + 1, b - 2, rt - 1, b - 2);
    ButtonFrameLine(dc, l + 2, b - 3, rt - 1, b - 3);
    ButtonFrameLine(dc, rt - 2, t + 1, rt - 2, b - 1);
    ButtonFrameLine(dc, rt - 3, t + 2, rt - 3, b - 1);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(face);
    DeleteObject(black);
    DeleteObject(highlight);
    DeleteObject(shadow);
}

void UIBitmapButtonControl::DrawPressedFrame(HDC dc, const RECT& rect) {
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldBrush = SelectObject(dc, face);
    HGDIOBJ oldPen = SelectObject(dc, black);
    RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, 2, 2);
    SelectObject(dc, shadow);
    ButtonFrameLine(dc, rect.left + 1, rect.top + 1, rect.right - 1, rect.top + 1);
    ButtonFrameLine(dc, rect.left + 1, rect.top + 1, rect.left + 1, rect.bottom - 1);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(face);
    DeleteObject(black);
    DeleteObject(shadow);
}

void UIBitmapButtonControl::DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
    if (bitmap == nullptr) return;
    BITMAP shape{};
    if (GetObjectW(bitmap, sizeof(shape), &shape) == 0) return;
    UIImageUtility::TransStretchBlt(bitmap, dc, static_cast<DWORD>(x), static_cast<DWORD>(y),
                                    static_cast<DWORD>(shape.bmWidth), static_cast<DWORD>(shape.bmHeight),
                                    static_cast<DWORD>(m_bitmapWidth), static_cast<DWORD>(m_bitmapHeight));
}

LRESULT UIBitmapButtonControl::SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    UIBitmapButtonControl* self = reinterpret_cast<UIBitmapButtonControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->ButtonProcedure(message, wParam, lParam);
}

LRESULT UIBitmapButtonControl::ButtonProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
            if (!m_themed) break;
            if (GetActiveWindow() != nullptr) {
                if ((wParam & MK_LBUTTON) == 0 && !m_hot) {
                    m_hot = true;
                    RepaintWithMargin();
                    RequestButtonMouseLeave(m_hwnd);
                    return 0;
                }
            } else if (m_hot) {
                CancelHover();
                return 0;
            }
            break;
        case WM_MOUSELEAVE:
        case WM_KILLFOCUS:
            CancelHover();
            break;
        case WM_ENABLE:
            RepaintWithMargin();
            break;
        case WM_LBUTTONDBLCLK:
            // The button takes a double click as a second press.
            PostMessageW(m_hwnd, WM_LBUTTONDOWN, wParam, lParam);
            break;
        default:
            break;
    }
    return CallWindowProcW(m_previousProcedure, m_hwnd, message, wParam, lParam);
}

void UIBitmapButtonControl::RepaintWithMargin() {
    RECT client{};
    GetClientRect(m_hwnd, &client);
    client = {client.left - 1, client.top - 1, client.right + 1, client.bottom + 1};
    InvalidateRect(m_hwnd, &client, TRUE);
}

void UIBitmapButtonControl::CancelHover() {
    if (!m_hot) return;
    m_hot = false;
    RepaintWithMargin();
}
