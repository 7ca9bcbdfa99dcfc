#pragma once
// The framework's status bar: a "msctls_statusbar32" child along the bottom
// of its frame, its panes named by string ids (ID_SEPARATOR: a pane without
// text that takes the room the others leave).
#include <vector>

#include "platform/afx/CWnd.h"

#define ID_SEPARATOR 0
#define AFX_IDW_STATUS_BAR 0xE801
#define ID_INDICATOR_CAPS 59137
#define ID_INDICATOR_NUM 59138
#define ID_INDICATOR_SCRL 59139

class CStatusBar : public CWnd {
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_STATUS_BAR);
    // One pane per id, its text the program's string of that id, else the
    // framework's own for the indicator ids. FALSE without the window.
    BOOL SetIndicators(const UINT* ids, int count);
    std::u16string GetPaneText(int pane) const;
    int GetCount() const { return static_cast<int>(m_ids.size()); }

private:
    std::vector<UINT> m_ids;
};
