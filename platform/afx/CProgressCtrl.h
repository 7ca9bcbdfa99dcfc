#pragma once
// A progress bar ("msctls_progress32") the program creates or subclasses.
#include "platform/controls/WinProgressBar.h"
#include "platform/windows/WinUser.h"
#include "platform/afx/CWnd.h"

class CProgressCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CreateEx(0, PROGRESS_CLASSW, u"", style, rect, parent, id);
    }
    void SetRange(short lower, short upper) {
        ::SendMessageW(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(lower), static_cast<WORD>(upper)));
    }
    // The previous position.
    int SetPos(int position) { return static_cast<int>(::SendMessageW(m_hWnd, PBM_SETPOS, position, 0)); }
    int GetPos() const { return static_cast<int>(::SendMessageW(m_hWnd, PBM_GETPOS, 0, 0)); }
};
