#include "registration/elements/PmCaption.h"

#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"
#include "registration/probes/AccessibilitySettings.h"
#include "registration/elements/ElementRect.h"
#include "registration/script/ScriptReader.h"

PmCaption::PmCaption(PmStrStream& stream, PmWind* owner, bool subcaption) : PmWind(owner) {
    SetTag(ReadTag(stream));
    RECT rect = ReadElementRect(stream, 1);
    ScaleToScreen(rect);
    const PmString text = ReadTextArg(stream);
    if (subcaption) AddStyle(kStyleKeepsTemplate);
    if (Create(text.c_str(), WS_CHILD | WS_VISIBLE, rect, owner != nullptr ? owner->GetWindow() : nullptr, 1))
        SetWindow(this);
    SetText(text.c_str());
}

PmCaption::~PmCaption() {
    if (m_hWnd != nullptr) DestroyWindow();
}

void PmCaption::SetAlignment(WCHAR first, WCHAR) {
    if (m_hWnd == nullptr) return;
    const LONG_PTR align = first == u'C' ? SS_CENTER : first == u'R' ? SS_RIGHT : 0;
    if (align == 0) return;
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, GetWindowLongPtrW(m_hWnd, GWL_STYLE) | align);
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void PmCaption::Refresh() {
    SetTextColor(AccessibilitySettings::Get().InContrastMode() ? PmColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT))
                                                               : GetFontColor());
    if (m_hWnd != nullptr) InvalidateRect(m_hWnd, nullptr, TRUE);
    PmWind::Refresh();
}
