/*
 * Registers the form's document and frame classes for creation at run time, and builds the frame's
 * status bar while the frame window is being created.
 */
#include "registration/PrintMeDoc.h"

IMPLEMENT_DYNCREATE(CPrintMeDoc, CDocument)
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_MESSAGE(WM_CREATE, OnCreate)
END_MESSAGE_MAP()

LRESULT CMainFrame::OnCreate(WPARAM wParam, LPARAM lParam) {
    // The default handling runs first; answering -1 to WM_CREATE makes Windows destroy the window.
    if (DefWindowProc(WM_CREATE, wParam, lParam) == -1) return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 4)) return -1;
    return 0;
}
