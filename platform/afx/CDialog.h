#pragma once
// A dialog from a template of the program's: modal (DoModal runs its loop
// and answers EndDialog's result) or modeless (Create; the object outlives
// the window until the owner destroys it). The object's message map sees
// the dialog's messages from WM_INITDIALOG on.
#include "platform/afx/CWnd.h"

// The direction of a data exchange between a dialog's controls and its members.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CWnd* m_pDlgWnd;
};

class CDialog : public CWnd {
public:
    CDialog() = default;
    // templateName: a name or MAKEINTRESOURCEW id registered by the program.
    explicit CDialog(LPCWSTR templateName, CWnd* parent = nullptr);
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // IDOK, IDCANCEL or what EndDialog was given; -1 when the dialog could
    // not be made. Owned by the parent's top-level window, else the safe
    // owner; modeless windows are off meanwhile.
    virtual INT_PTR DoModal();
    // Modeless; FALSE when the dialog could not be made.
    BOOL Create(LPCWSTR templateName, CWnd* parent = nullptr);
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Modal: ends the loop with result; modeless: hides the dialog.
    void EndDialog(int result);

    // Answers as the dialog procedure's WM_INITDIALOG does.
    virtual BOOL OnInitDialog() { return TRUE; }
    // OK takes the controls' data first (UpdateData); IDCANCEL ends the
    // dialog with its id.
    virtual void OnOK() {
        if (UpdateData(TRUE)) EndDialog(IDOK);
    }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // DoDataExchange in the direction asked.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // Moves data between the controls and the members; nothing here.
    virtual void DoDataExchange(CDataExchange*) {}

    BOOL IsModal() const { return m_modal; }

protected:
    DECLARE_MESSAGE_MAP()
    void OnOkCommand() { OnOK(); }
    void OnCancelCommand() { OnCancel(); }

private:
    static INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    LPCWSTR m_templateName = nullptr;
    CWnd* m_parent = nullptr;
    BOOL m_modal = FALSE;
};
