#include "platform/afx/CStatusBar.h"

#include "platform/gdi/WinGdi.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinResource.h"
#include "platform/controls/WinStatusBar.h"

namespace {

std::u16string IndicatorText(UINT id) {
    WCHAR text[128] = {};
    if (id != ID_SEPARATOR && LoadStringW(GetModuleHandleW(nullptr), id, text, 128) > 0) return text;
    switch (id) {
    case ID_INDICATOR_CAPS:
        return u"CAP";
    case ID_INDICATOR_NUM:
        return u"NUM";
    case ID_INDICATOR_SCRL:
        return u"SCRL";
    default:
        return std::u16string();
    }
}

}  // namespace

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    const RECT none{0, 0, 0, 0};
    return CreateEx(0, STATUSCLASSNAMEW, u"", style | WS_CHILD, none, parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    if (m_hWnd == nullptr || count < 1 || count > 256) return FALSE;
    m_ids.assign(ids, ids + count);
    std::vector<std::u16string> texts;
    for (UINT id : m_ids) texts.push_back(IndicatorText(id));
    // Right edges from the right: each text's width and a margin; the
    // first pane takes the rest.
    HDC dc = ::GetDC(m_hWnd);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    std::vector<int> rights(m_ids.size(), -1);
    int right = client.right;
    for (size_t i = m_ids.size(); i-- > 1;) {
        rights[i] = i + 1 == m_ids.size() ? -1 : right;
        SIZE extent{};
        GetTextExtentPoint32W(dc, texts[i].c_str(), static_cast<int>(texts[i].size()), &extent);
        right -= extent.cx + 12;
    }
    if (m_ids.size() > 1) rights[0] = right;
    ::ReleaseDC(m_hWnd, dc);
    SendMessage(SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
    for (size_t i = 0; i < texts.size(); ++i)
        SendMessage(SB_SETTEXTW, i, reinterpret_cast<LPARAM>(texts[i].c_str()));
    return TRUE;
}

std::u16string CStatusBar::GetPaneText(int pane) const {
    const LRESULT length = ::SendMessageW(m_hWnd, SB_GETTEXTLENGTHW, static_cast<WPARAM>(pane), 0);
    std::u16string text(LOWORD(length) + 1, u'\0');
    ::SendMessageW(m_hWnd, SB_GETTEXTW, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(LOWORD(length));
    return text;
}
