#pragma once
// The printed form's document and frame: an empty document of its own, and
// the frame that holds the form's view (CPrintMeView) above its status bar,
// with the menu, accelerators and tool bar of resource 128.
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CStatusBar.h"
#include "platform/afx/CToolBar.h"

class CPrintMeDoc : public CDocument {
    DECLARE_DYNCREATE(CPrintMeDoc)
};

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CStatusBar& GetStatusBar() { return m_statusBar; }
    CToolBar& GetToolBar() { return m_toolBar; }
    // Registers the frame's resources (menu, accelerators, tool bar and its
    // bitmap) with the program first.
    BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) override;

protected:
    // The tool bar of resource 128 and the status bar with its four panes: a
    // separator, "CAP", "NUM", "SCRL".
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CToolBar m_toolBar;
    CStatusBar m_statusBar;
};
