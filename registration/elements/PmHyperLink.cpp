#include "registration/elements/PmHyperLink.h"

#include "platform/windows/WinCursor.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "registration/elements/BitmapButtonLine.h"
#include "registration/elements/ElementRect.h"
#include "registration/elements/PmFont.h"
#include "registration/script/ScriptReader.h"

BEGIN_MESSAGE_MAP(PmHyperLink, CStatic)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
ON_MESSAGE(WM_KILLFOCUS, OnKillFocus)
ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
ON_MESSAGE(WM_KEYUP, OnKeyUp)
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

PmHyperLink::PmHyperLink(PmStrStream& stream, PmWind* owner, bool keepsTemplate) : PmWind(owner) {
    SetTag(ReadTag(stream));
    RECT rect = ReadElementRect(stream, 1);
    ScaleToScreen(rect);
    const PmString caption = ReadTextArg(stream);
    if (keepsTemplate) AddStyle(kStyleKeepsTemplate);
    AddStyle(kStyleHandCursor);
    if (Create(u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_NOTIFY, rect,
               owner != nullptr ? owner->GetWindow() : nullptr, 1))
        SetWindow(this);
    SetText(caption.c_str());
    SplitSecondValue();
}

PmHyperLink::~PmHyperLink() {
    if (m_hWnd != nullptr) DestroyWindow();
}

void PmHyperLink::ApplyFont(PmFont* font) {
    LOGFONTW description{};
    if (font == nullptr || !font->GetLogFont(&description)) return;
    description.lfUnderline = TRUE;
    description.lfQuality = NONANTIALIASED_QUALITY;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&description);
    if (m_hWnd != nullptr) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), TRUE);
    SetAlignment(static_cast<WCHAR>(static_cast<unsigned char>(font->GetFirstAlignment())),
                 static_cast<WCHAR>(static_cast<unsigned char>(font->GetSecondAlignment())));
    SetTextColor(font->GetColor());
    Refresh();
}

// The page under the link is painted again first: the link's text is
// drawn transparently.
void PmHyperLink::Redraw() {
    HWND parent = ::GetParent(m_hWnd);
    RECT area{};
    ::GetClientRect(m_hWnd, &area);
    if (parent != nullptr) {
        ::MapWindowPoints(m_hWnd, parent, reinterpret_cast<POINT*>(&area), 2);
        ::InvalidateRect(parent, &area, TRUE);
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

COLORREF PmHyperLink::GetTextColor() const {
    return (m_hovering || m_focused ? m_active : m_normal).ToColorRef();
}

bool PmHyperLink::ReflectClick(HWND control, UINT code) {
    if (code != STN_CLICKED) return false;
    auto* link = dynamic_cast<PmHyperLink*>(CWnd::FromHandlePermanent(control));
    if (link == nullptr) return false;
    link->OnClicked();
    return true;
}

void PmHyperLink::OnClicked() {
    WCHAR address[2049] = {};
    const WCHAR* second = GetSecondValue(address, 2049);
    if (second != nullptr && second[0] != u'\0') SendCommand(kCommandOpenLink, 0);
}

LRESULT PmHyperLink::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (!m_hovering) {
        m_hovering = true;
        Redraw();
        ::SetCapture(m_hWnd);
    } else if (!MouseInClient(m_hWnd, lParam)) {
        ::ReleaseCapture();
    }
    return DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT PmHyperLink::OnCaptureChanged(WPARAM wParam, LPARAM lParam) {
    m_hovering = false;
    Redraw();
    return DefWindowProc(WM_CAPTURECHANGED, wParam, lParam);
}

LRESULT PmHyperLink::OnSetFocus(WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(wParam) != m_hWnd) {
        m_focused = true;
        Redraw();
    }
    return DefWindowProc(WM_SETFOCUS, wParam, lParam);
}

LRESULT PmHyperLink::OnKillFocus(WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(wParam) != m_hWnd) {
        m_focused = false;
        Redraw();
    }
    return DefWindowProc(WM_KILLFOCUS, wParam, lParam);
}

LRESULT PmHyperLink::OnSetCursor(WPARAM, LPARAM) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
}

LRESULT PmHyperLink::OnKeyUp(WPARAM wParam, LPARAM lParam) {
    if (wParam == VK_SPACE || wParam == VK_RETURN) OnClicked();
    return DefWindowProc(WM_KEYUP, wParam, lParam);
}
