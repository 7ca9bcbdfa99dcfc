#include "platform/afx/CDialog.h"

#include "platform/windows/WinResource.h"
#include "platform/afx/CWinApp.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOkCommand)
ON_COMMAND(IDCANCEL, OnCancelCommand)
END_MESSAGE_MAP()

CDialog::CDialog(LPCWSTR templateName, CWnd* parent) : m_templateName(templateName), m_parent(parent) {}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateName(MAKEINTRESOURCEW(templateId)), m_parent(parent) {}

INT_PTR CDialog::DialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    CDialog* object = reinterpret_cast<CDialog*>(lParam);
    if (object == nullptr || !object->SubclassWindow(dialog)) return FALSE;
    return object->OnInitDialog();
}

INT_PTR CDialog::DoModal() {
    HWND owner = nullptr;
    CWnd::GetSafeOwner(m_parent, &owner);
    CWinApp* app = AfxGetApp();
    if (app != nullptr) app->EnableModeless(FALSE);
    m_modal = TRUE;
    const INT_PTR result = DialogBoxParamW(app != nullptr ? app->m_hInstance : nullptr, m_templateName, owner,
                                           &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    m_modal = FALSE;
    if (app != nullptr) app->EnableModeless(TRUE);
    if (m_hWnd != nullptr) UnsubclassWindow();
    return result;
}

BOOL CDialog::Create(LPCWSTR templateName, CWnd* parent) {
    m_templateName = templateName;
    m_parent = parent;
    CWinApp* app = AfxGetApp();
    HWND window = CreateDialogParamW(app != nullptr ? app->m_hInstance : nullptr, templateName,
                                     parent != nullptr ? parent->m_hWnd : nullptr, &CDialog::DialogProc,
                                     reinterpret_cast<LPARAM>(this));
    return window != nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) { return Create(MAKEINTRESOURCEW(templateId), parent); }

void CDialog::EndDialog(int result) {
    if (m_modal) {
        ::EndDialog(m_hWnd, result);
    } else {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}
