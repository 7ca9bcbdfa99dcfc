#pragma once
// An "Edit" control: its selection, replacement and length limit by the
// edit messages.
#include "platform/afx/CWnd.h"

class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, u"Edit", u"", style, rect, parent, id);
    }
    void SetSel(int start, int end) { ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), end); }
    void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE) {
        ::SendMessageW(m_hWnd, EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
    }
    void LimitText(int characters = 0) { ::SendMessageW(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(characters), 0); }
};
