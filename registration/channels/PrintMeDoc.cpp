#include "registration/channels/PrintMeDoc.h"

#include "platform/process/WinThread.h"

void RegisterDialogTemplatesPrintMe(HINSTANCE module);
void RegisterPrintFormPictures(HMODULE module);

IMPLEMENT_DYNCREATE(CPrintMeDoc, CDocument)
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_MESSAGE(WM_CREATE, OnCreate)
END_MESSAGE_MAP()

BOOL CMainFrame::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    RegisterDialogTemplatesPrintMe(GetModuleHandleW(nullptr));
    RegisterPrintFormPictures(GetModuleHandleW(nullptr));
    return CFrameWnd::LoadFrame(resourceId, style, parent, context);
}

LRESULT CMainFrame::OnCreate(WPARAM wParam, LPARAM lParam) {
    if (DefWindowProc(WM_CREATE, wParam, lParam) == -1) return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!m_toolBar.Create(this) || !m_toolBar.LoadToolBar(128)) return -1;
    if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 4)) return -1;
    return 0;
}
