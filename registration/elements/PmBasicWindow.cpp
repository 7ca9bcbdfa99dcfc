#include "registration/elements/PmBasicWindow.h"

#include "registration/elements/ElementRect.h"
#include "registration/script/ScriptReader.h"

BEGIN_MESSAGE_MAP(PmBasicWindow, CWnd)
ON_MESSAGE(WM_RBUTTONDOWN, OnRightButton)
END_MESSAGE_MAP()

PmBasicWindow::PmBasicWindow(PmStrStream& stream, PmWind* owner) : PmWind(owner) {
    SetTag(ReadTag(stream));
    RECT rect = ReadElementRect(stream, 1);
    ScaleToScreen(rect);
    long controlId = 0;
    ReadNumber(stream, controlId);
    if (CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE | WS_BORDER, rect, owner != nullptr ? owner->GetWindow() : nullptr,
                 static_cast<UINT>(controlId))) {
        SetWindow(this);
        SetWindowLongPtrW(m_hWnd, GWL_STYLE, GetWindowLongPtrW(m_hWnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_BORDER));
    }
}

PmBasicWindow::~PmBasicWindow() {
    if (m_hWnd != nullptr) DestroyWindow();
}
