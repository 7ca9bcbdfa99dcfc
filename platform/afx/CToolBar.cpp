#include "platform/afx/CToolBar.h"

#include <vector>

#include "platform/windows/WinResource.h"
#include "platform/process/WinThread.h"
#include "platform/controls/WinToolbar.h"

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    const RECT none{0, 0, 0, 0};
    if (!CreateEx(0, TOOLBARCLASSNAMEW, u"", style | WS_CHILD | TBSTYLE_FLAT, none, parent, id)) return FALSE;
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
    if (m_hWnd == nullptr) return FALSE;
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_TOOLBAR);
    if (found == nullptr) return FALSE;
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);
    auto word = [&](DWORD index) { return static_cast<WORD>(bytes[index * 2] | bytes[index * 2 + 1] << 8); };
    if (bytes == nullptr || size < 8 || word(0) != 1 || word(1) == 0 || word(2) == 0) return FALSE;
    const DWORD count = word(3);
    if (size < 8 + 2 * count) return FALSE;
    std::vector<TBBUTTON> buttons;
    int images = 0;
    for (DWORD i = 0; i < count; ++i) {
        TBBUTTON button{};
        button.idCommand = word(4 + i);
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = button.idCommand == 0 ? TBSTYLE_SEP : TBSTYLE_BUTTON;
        button.iBitmap = button.idCommand == 0 ? -1 : images++;
        buttons.push_back(button);
    }
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(word(1), word(2)));
    TBADDBITMAP strip{module, resourceId};
    if (images > 0 && SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&strip)) < 0)
        return FALSE;
    if (!SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()))) return FALSE;
    SendMessage(TB_AUTOSIZE, 0, 0);
    return TRUE;
}

int CToolBar::GetCount() const { return static_cast<int>(::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0)); }

UINT CToolBar::GetItemID(int index) const {
    TBBUTTON button{};
    if (!::SendMessageW(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) return 0;
    return (button.fsStyle & TBSTYLE_SEP) ? 0u : static_cast<UINT>(button.idCommand);
}

void CToolBar::GetItemRect(int index, LPRECT rect) const {
    *rect = RECT{0, 0, 0, 0};
    ::SendMessageW(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

int CToolBar::CommandToIndex(UINT id) const {
    return static_cast<int>(::SendMessageW(m_hWnd, TB_COMMANDTOINDEX, id, 0));
}
