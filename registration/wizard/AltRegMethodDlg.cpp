#include "registration/wizard/AltRegMethodDlg.h"

#include "registration/script/PmStringTable.h"

BOOL AltRegMethodDlg::OnInitDialog() {
    BetterDialog::OnInitDialog();
    const FieldTag table("RGFL");
    SetWindowTextW(m_hWnd, GetTableText(u"Registration Failed", 1, table).c_str());
    const struct {
        int id;
        long entry;
        const WCHAR* text;
    } texts[] = {{1021, 2, u""}, {IDOK, 3, u"OK"}, {7, 4, u"Cancel"}};
    for (const auto& t : texts) {
        HWND control = ::GetDlgItem(m_hWnd, t.id);
        if (control != nullptr) SetWindowTextW(control, GetTableText(t.text, t.entry, table).c_str());
    }
    return TRUE;
}
