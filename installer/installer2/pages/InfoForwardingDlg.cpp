#include "installer/installer2/pages/InfoForwardingDlg.h"

#include "installer/installer2/texts/InstallerResources.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinUserDraw.h"

namespace {

HBRUSH ForwardingExplanationBrush() {
    static HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    return brush;
}

}  // namespace

InfoForwardingDlg::InfoForwardingDlg(const PageResources& pageResources, HINSTANCE module)
    : resources(pageResources), instance(module) {}

INT_PTR InfoForwardingDlg::Show() {
    forwarding = true;
    DialogBoxParamW(instance, MAKEINTRESOURCEW(kInfoForwardingDialog), nullptr, &BaseWindow::DialogProc,
                    reinterpret_cast<LPARAM>(this));
    return 0;
}

void InfoForwardingDlg::LoadTexts() {
    SetWindowTextW(window, Text(40477).c_str());
    SetDlgItemTextW(window, kCloseId, Text(207).c_str());
    SetDlgItemTextW(window, kHeadingId, Text(40561).c_str());
    if (firstFont != nullptr) DeleteObject(firstFont);
    firstFont = SetControlFont(GetDlgItem(window, kHeadingId), 0, 700);
    CZString explanation = Text(40479);
    explanation.Replace(u"\n", u"\r\n");
    SetDlgItemTextW(window, kExplanationId, explanation.c_str());
    SetDlgItemTextW(window, kEnableId, Text(41335).c_str());
}

INT_PTR InfoForwardingDlg::HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR handled = 0;
    switch (message) {
    case WM_INITDIALOG:
        InitializeDialog(dialog, resources.smallIcon != nullptr ? *resources.smallIcon : nullptr,
                         resources.largeIcon != nullptr ? *resources.largeIcon : nullptr, true);
        CheckDlgButton(dialog, kEnableId, BST_CHECKED);
        SetFocus(GetDlgItem(dialog, kCloseId));
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kCloseId || LOWORD(wParam) == IDCANCEL) {
            SendMessageW(dialog, WM_CLOSE, 0, 0);
            return TRUE;
        }
        if (LOWORD(wParam) == kEnableId) {
            forwarding = IsDlgButtonChecked(dialog, kEnableId) == BST_CHECKED;
            return TRUE;
        }
        break;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        ReleaseResources();
        return TRUE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) != GetDlgItem(dialog, kExplanationId)) return 0;
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<INT_PTR>(ForwardingExplanationBrush());
    default:
        break;
    }
    if (HandleCommonMessage(dialog, message, wParam, lParam, resources, handled)) return handled;
    return FALSE;
}
