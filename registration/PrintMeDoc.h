#pragma once
// The printed form's document and frame: an empty document of its own, and
// the frame that holds the form's view (CPrintMeView) above its status bar.
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CStatusBar.h"

class CPrintMeDoc : public CDocument {
    DECLARE_DYNCREATE(CPrintMeDoc)
};

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CStatusBar& GetStatusBar() { return m_statusBar; }

protected:
    // The status bar and its four panes: a separator, "CAP", "NUM", "SCRL".
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CStatusBar m_statusBar;
};
