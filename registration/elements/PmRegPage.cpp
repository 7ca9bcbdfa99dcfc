#include "registration/elements/PmRegPage.h"

#include "platform/gdi/WinBitmapResource.h"
#include "platform/gdi/WinPaint.h"
#include "platform/afx/CWinApp.h"
#include "registration/elements/PageBackground.h"
#include "registration/elements/PmCombo.h"
#include "registration/elements/PmHyperLink.h"
#include "registration/elements/PmPushButton.h"
#include "registration/elements/PmStateButton.h"
#include "registration/script/ScriptReader.h"

BEGIN_MESSAGE_MAP(PmRegPage, CDialog)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
ON_MESSAGE(WM_CTLCOLORSTATIC, OnStaticColour)
ON_MESSAGE(WM_CTLCOLOREDIT, OnControlColour)
ON_MESSAGE(WM_CTLCOLORLISTBOX, OnControlColour)
ON_MESSAGE(WM_CTLCOLORBTN, OnControlColour)
ON_MESSAGE(WM_CTLCOLORSCROLLBAR, OnControlColour)
ON_MESSAGE(WM_CTLCOLORMSGBOX, OnControlColour)
ON_MESSAGE(WM_CTLCOLORDLG, OnPageColour)
ON_MESSAGE(WM_RBUTTONDOWN, OnRightButton)
ON_MESSAGE(WM_COMMAND, OnCommandMessage)
END_MESSAGE_MAP()

PmRegPage::PmRegPage(PmStrStream& stream, PmWind* owner) : PmBasicDialog(stream, owner), m_extraLines() {
    const PmString title = ReadTextArg(stream);
    if (title.GetAt(0) != u'_') SetText(title.c_str());
    const PageBackground& inForce = PageBackgroundInForce();
    if (!inForce.bitmapName.IsEmpty()) {
        m_background = LoadBitmapW(AfxGetResourceHandle(), inForce.bitmapName.c_str());
        m_backgroundStyle = inForce.style;
    }
    m_colour = inForce.colour;
}

PmRegPage::~PmRegPage() {
    if (m_hWnd != nullptr) DestroyWindow();
    for (int i = 0; i < m_extraLines.GetCount(); ++i) {
        PmString* line = nullptr;
        m_extraLines.GetAt(i, &line);
        delete line;
    }
    if (m_background != nullptr) DeleteObject(m_background);
}

void PmRegPage::AddExtraLine(const WCHAR* text) {
    PmString* line = new PmString(text);
    try {
        m_extraLines.Add(&line);
    } catch (...) {
        delete line;
        throw;
    }
}

bool PmRegPage::Show(bool show) {
    const bool can = PmBasicDialog::Show(show);
    if (show && m_hWnd != nullptr) {
        InvalidateRect(m_hWnd, nullptr, TRUE);
        UpdateWindow(m_hWnd);
    }
    return can;
}

LRESULT PmRegPage::OnEraseBackground(WPARAM wParam, LPARAM) {
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const COLORREF* colour = m_colour ? &*m_colour : nullptr;
    DrawPageBackground(reinterpret_cast<HDC>(wParam), m_background, m_backgroundStyle, colour, client);
    return 1;
}

LRESULT PmRegPage::OnStaticColour(WPARAM wParam, LPARAM lParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    LRESULT brush = 0;
    if (PmStateButton::ColourOf(reinterpret_cast<HWND>(lParam), dc, brush)) return brush;
    SetBkMode(dc, TRANSPARENT);
    if (auto* element = dynamic_cast<PmWind*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam))))
        ::SetTextColor(dc, element->GetTextColor());
    return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
}

LRESULT PmRegPage::OnControlColour(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)); }

// Nothing repaints over the background DrawPageBackground drew.
LRESULT PmRegPage::OnPageColour(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH)); }

LRESULT PmRegPage::OnCommandMessage(WPARAM wParam, LPARAM lParam) {
    if (PmPushButton::ReflectClick(reinterpret_cast<HWND>(lParam), HIWORD(wParam))) return 0;
    if (PmHyperLink::ReflectClick(reinterpret_cast<HWND>(lParam), HIWORD(wParam))) return 0;
    if (PmCombo::ReflectNotify(reinterpret_cast<HWND>(lParam), HIWORD(wParam))) return 0;
    return DefWindowProc(WM_COMMAND, wParam, lParam);
}
