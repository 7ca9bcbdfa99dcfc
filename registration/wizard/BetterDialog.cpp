#include "registration/wizard/BetterDialog.h"

#include <string>

#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"
#include "registration/probes/AccessibilitySettings.h"

BEGIN_MESSAGE_MAP(BetterDialog, CDialog)
ON_MESSAGE(WM_CTLCOLORSTATIC, OnControlColour)
ON_MESSAGE(WM_CTLCOLORBTN, OnControlColour)
ON_MESSAGE(WM_SETTINGCHANGE, OnSettingChange)
ON_MESSAGE(WM_SYSCOLORCHANGE, OnSettingChange)
ON_COMMAND(4, OnCommandFour)
END_MESSAGE_MAP()

BetterDialog::BetterDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) { ReadTextColor(); }

BetterDialog::BetterDialog(LPCWSTR templateName, CWnd* parent) : CDialog(templateName, parent) { ReadTextColor(); }

void BetterDialog::ReadTextColor() { m_textColour = GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF; }

BOOL BetterDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_taskbarButton)
        SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) | WS_EX_APPWINDOW);
    m_backgroundBrush = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
    ReplaceBitmapPlaceholders();
    if (m_bringToFront) {
        ::SetFocus(m_hWnd);
        SetActiveWindow(m_hWnd);
        SetForegroundWindow(m_hWnd);
    }
    if (m_icon != nullptr) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
    }
    return TRUE;
}

void BetterDialog::OnCancel() {
    UpdateData(TRUE);
    CDialog::OnCancel();
}

void BetterDialog::ReplaceBitmapPlaceholders() {
    std::vector<HWND> placeholders;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        WCHAR text[64] = {};
        GetWindowTextW(child, text, 64);
        if (std::u16string(text).rfind(u"BMP_", 0) == 0) placeholders.push_back(child);
    }
    for (HWND placeholder : placeholders) {
        WCHAR text[64] = {};
        GetWindowTextW(placeholder, text, 64);
        ::ShowWindow(placeholder, SW_HIDE);
        RECT rect{};
        GetWindowRect(placeholder, &rect);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        auto picture = std::make_unique<CDibWnd>();
        picture->GetDib().LoadNamed(text + 4);
        if (!picture->Create(WS_CHILD | WS_VISIBLE | WS_DISABLED, rect, this, kBitmapControlId)) continue;
        SetWindowPos(picture->m_hWnd, placeholder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        m_bitmapWindows.push_back(std::move(picture));
    }
}

LRESULT BetterDialog::OnControlColour(WPARAM wParam, LPARAM) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_textColour);
    return reinterpret_cast<LRESULT>(m_backgroundBrush != nullptr ? m_backgroundBrush : GetStockObject(HOLLOW_BRUSH));
}

LRESULT BetterDialog::OnSettingChange(WPARAM, LPARAM) {
    AccessibilitySettings::Get().Refresh();
    ReadTextColor();
    if (m_hWnd != nullptr) InvalidateRect(m_hWnd, nullptr, TRUE);
    return 0;
}
