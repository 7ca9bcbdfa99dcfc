#include "platform/afx/CFrameWnd.h"

#include "platform/windows/WinMenu.h"
#include "platform/process/WinThread.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CStatusBar.h"
#include "platform/afx/CToolBar.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

CFrameWnd::~CFrameWnd() {
    delete m_view;
    m_view = nullptr;
    if (m_hAccelTable != nullptr) DestroyAcceleratorTable(m_hAccelTable);
    if (m_hMenuDefault != nullptr) ::DestroyMenu(m_hMenuDefault);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* message) {
    return m_hAccelTable != nullptr && m_hWnd != nullptr && TranslateAcceleratorW(m_hWnd, m_hAccelTable, message);
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    m_nIDHelp = resourceId;
    if (m_hAccelTable == nullptr) m_hAccelTable = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
    std::u16string caption;
    if (CWinApp* app = AfxGetApp(); app != nullptr) caption = app->m_pszAppName;
    const RECT place{0, 0, 640, 480};
    if (!CreateEx(0, nullptr, caption.c_str(), style & ~WS_VISIBLE, place, parent, 0)) return FALSE;
    if (m_hMenuDefault == nullptr) m_hMenuDefault = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
    if (m_hMenuDefault != nullptr) ::SetMenu(m_hWnd, m_hMenuDefault);
    if (context == nullptr || context->m_pNewViewClass == nullptr) return TRUE;
    CObject* made = context->m_pNewViewClass->CreateObject();
    CView* view = made != nullptr && made->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(made) : nullptr;
    if (view == nullptr) {
        delete made;
        DestroyWindow();
        return FALSE;
    }
    if (!view->Create(this)) {
        delete view;
        DestroyWindow();
        return FALSE;
    }
    m_view = view;
    if (context->m_pCurrentDoc != nullptr) context->m_pCurrentDoc->AddView(view);
    RecalcLayout();
    return TRUE;
}

void CFrameWnd::RecalcLayout() {
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    if (HWND status = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR)) {
        ::SendMessageW(status, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
        if ((::GetWindowLongW(status, GWL_STYLE) & WS_VISIBLE) != 0) {  // shown once the frame is
            RECT bar;
            ::GetWindowRect(status, &bar);
            client.bottom -= bar.bottom - bar.top;
        }
    }
    if (HWND tools = ::GetDlgItem(m_hWnd, AFX_IDW_TOOLBAR)) {
        ::SendMessageW(tools, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
        if ((::GetWindowLongW(tools, GWL_STYLE) & WS_VISIBLE) != 0) {
            RECT bar;
            ::GetWindowRect(tools, &bar);
            client.top += bar.bottom - bar.top;
        }
    }
    if (m_view == nullptr || m_view->m_hWnd == nullptr) return;
    ::MoveWindow(m_view->m_hWnd, 0, client.top, client.right, client.bottom > client.top ? client.bottom - client.top : 0,
                 TRUE);
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && m_view != nullptr && m_view->RouteCommand(wParam, lParam)) return 0;
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE) RecalcLayout();
    return result;
}
