#include "registration/elements/PmClearButton.h"

#include "platform/windows/WinCursor.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"
#include "registration/elements/ElementRect.h"
#include "registration/script/ScriptReader.h"

BEGIN_MESSAGE_MAP(PmClearButton, CWnd)
ON_MESSAGE(WM_LBUTTONUP, OnLeftButtonUp)
ON_MESSAGE(WM_KEYUP, OnKeyUp)
ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
ON_MESSAGE(WM_KILLFOCUS, OnKillFocus)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
END_MESSAGE_MAP()

PmClearButton::PmClearButton(PmStrStream& stream, PmWind* owner) : PmControl(owner) {
    SetTag(ReadTag(stream));
    RECT rect = ReadElementRect(stream, 1);
    ScaleToScreen(rect);
    long controlId = 0, command = 0, style = 0;
    ReadNumber(stream, controlId);
    ReadNumber(stream, command);
    ReadNumber(stream, style, true);
    PmString text = ReadTextArg(stream);
    if (text == u"_") text.Empty();
    SetCommand(static_cast<int>(command));
    const DWORD tabStop = (static_cast<unsigned>(style) & kStyleFocusRectangle) ? WS_TABSTOP : 0;
    if (CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE | tabStop, rect,
                 owner != nullptr ? owner->GetWindow() : nullptr, static_cast<UINT>(controlId)))
        SetWindow(this);
    AddStyle(static_cast<unsigned>(style));
    if (!text.IsEmpty()) SetValue(text.c_str());
    SplitSecondValue();
}

PmClearButton::~PmClearButton() {
    if (m_hWnd != nullptr) DestroyWindow();
}

LRESULT PmClearButton::OnLeftButtonUp(WPARAM, LPARAM) {
    SendCommand(GetCommand(), 0);
    return 0;
}

LRESULT PmClearButton::OnKeyUp(WPARAM wParam, LPARAM lParam) {
    if (wParam != VK_SPACE) return DefWindowProc(WM_KEYUP, wParam, lParam);
    SendCommand(GetCommand(), 0);
    return 0;
}

LRESULT PmClearButton::OnSetCursor(WPARAM wParam, LPARAM lParam) {
    if (!(GetStyle() & kStyleHandCursor)) return DefWindowProc(WM_SETCURSOR, wParam, lParam);
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
}

LRESULT PmClearButton::OnSetFocus(WPARAM, LPARAM) {
    m_hasFocus = 1;
    InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

LRESULT PmClearButton::OnKillFocus(WPARAM, LPARAM) {
    m_hasFocus = 0;
    if (GetStyle() & kStyleFocusRectangle) {
        // Drawn once more, the rectangle goes.
        RECT client{};
        GetClientRect(m_hWnd, &client);
        HDC dc = GetDC(m_hWnd);
        DrawFocusRect(dc, &client);
        ReleaseDC(m_hWnd, dc);
    }
    InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}

LRESULT PmClearButton::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc != nullptr && m_hasFocus && (GetStyle() & kStyleFocusRectangle)) {
        RECT client{};
        GetClientRect(m_hWnd, &client);
        DrawFocusRect(dc, &client);
    }
    EndPaint(m_hWnd, &paint);
    return 0;
}
