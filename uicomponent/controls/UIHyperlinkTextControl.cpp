#include "uicomponent/controls/UIHyperlinkTextControl.h"

#include "platform/windows/WinCursor.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMenu.h"
#include "platform/gdi/WinUserDraw.h"

namespace {

const DWORD kHyperlinkStyle = 0x4000010D;  // WS_CHILD, SS_NOTIFY, SS_OWNERDRAW
const LONG kBoldWeight = 700;
const COLORREF kLinkBlue = RGB(0, 0, 255);

bool Contains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

UIHyperlinkTextControl::UIHyperlinkTextControl(HWND parent, int id, UIServices& services, HFONT font,
                                               HFONT boldFont, POINT location, SIZE size, bool visible, LONG style)
    : UIControl(parent, id, services, font, location, size, false),
      m_boldFont(boldFont),
      m_pageFont(font),
      m_previousProcedure(nullptr) {
    setControl(this);
    if (createControlWindow(u"STATIC", static_cast<DWORD>(style) | kHyperlinkStyle | (visible ? WS_VISIBLE : 0))) {
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_previousProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProcedure)));
    }
    if (visible) UIControl::setShow(true);
}

UIHyperlinkTextControl::~UIHyperlinkTextControl() {
    if (m_hwnd == nullptr || !IsWindow(m_hwnd)) return;
    if (m_previousProcedure != nullptr) {
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProcedure));
    }
    DestroyWindow(m_hwnd);
}

void UIHyperlinkTextControl::dump() const {}

void UIHyperlinkTextControl::clearText() const { SetDlgItemTextW(m_parent, UIControl::getId(), u""); }

void UIHyperlinkTextControl::boldText(bool bold) {
    SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(bold ? m_boldFont : m_pageFont), 0);
}

LRESULT UIHyperlinkTextControl::SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<UIHyperlinkTextControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_MOUSEMOVE) self->FitToTextUnderMouse();
    return CallWindowProcW(self->m_previousProcedure, window, message, wParam, lParam);
}

void UIHyperlinkTextControl::FitToTextUnderMouse() {
    POINT mouse{};
    RECT frame{};
    if (!GetCursorPos(&mouse) || !GetWindowRect(m_hwnd, &frame) || !Contains(frame, mouse)) return;
    WCHAR text[256] = {};
    const int length = static_cast<int>(SendMessageW(m_hwnd, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text)));
    SIZE extent{};
    HDC dc = GetDC(m_hwnd);
    if (dc == nullptr) return;
    HGDIOBJ previous = SelectObject(dc, m_boldFont);
    GetTextExtentPoint32W(dc, text, length, &extent);
    SelectObject(dc, previous);
    ReleaseDC(m_hwnd, dc);
    SetWindowPos(m_hwnd, nullptr, 0, 0, extent.cx, frame.bottom - frame.top,
                 SWP_NOSENDCHANGING | SWP_NOZORDER | SWP_NOMOVE);
    if (GetWindowRect(m_hwnd, &frame) && Contains(frame, mouse)) SetCursor(LoadCursorW(nullptr, IDC_HAND));
}

void UIHyperlinkTextControl::draw(const DRAWITEMSTRUCT& item) {
    WCHAR text[260] = {};
    const int length = GetWindowTextW(m_hwnd, text, 260);
    if (length <= 0) return;
    LOGFONTW face{};
    GetObjectW(m_pageFont, sizeof face, &face);
    face.lfWeight = kBoldWeight;
    face.lfUnderline = TRUE;
    HFONT font = CreateFontIndirectW(&face);
    HGDIOBJ previous = SelectObject(item.hDC, font);
    SetTextColor(item.hDC, IsWindowEnabled(m_hwnd) ? kLinkBlue : GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(item.hDC, TRANSPARENT);
    ExtTextOutW(item.hDC, item.rcItem.left, item.rcItem.top, 0, nullptr, text, static_cast<UINT>(length), nullptr);
    SelectObject(item.hDC, previous);
    DeleteObject(font);
}
