#include "installer/installer2/pages/InvalidPrinterDlg.h"

#include <algorithm>

#include "installer/installer2/texts/InstallerResources.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinListBox.h"
#include "uicomponent/ground/UIImageUtility.h"

InvalidPrinterDlg::InvalidPrinterDlg(const PageResources& pageResources, HINSTANCE module)
    : resources(pageResources), instance(module) {}

InvalidPrinterDlg::~InvalidPrinterDlg() { ReleasePicture(); }

std::vector<CZString> InvalidPrinterDlg::ModelNamesOf(const ModelsToDiscover& models) {
    std::vector<CZString> names;
    for (const _ModelToDiscover& model : models.GetModels())
        if (std::find(names.begin(), names.end(), model.m_Printer) == names.end()) names.push_back(model.m_Printer);
    return names;
}

void InvalidPrinterDlg::ReleasePicture() {
    if (warningPicture != nullptr) warningPicture->Release();
    warningPicture = nullptr;
}

INT_PTR InvalidPrinterDlg::Show(HWND owner) {
    selectedIndex = -1;
    return DialogBoxParamW(instance, MAKEINTRESOURCEW(kInvalidPrinterDialog), owner, &BaseWindow::DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

CZString InvalidPrinterDlg::GetSelectedModel() const {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(modelNames.size())) return CZString();
    return modelNames[static_cast<size_t>(selectedIndex)];
}

void InvalidPrinterDlg::LoadTexts() {
    SetWindowTextW(window, Text(40534).c_str());
    SetDlgItemTextW(window, kHeadingId, Text(41473).c_str());
    SetDlgItemTextW(window, kExplanationId, Text(41474).c_str());
    SetDlgItemTextW(window, kCancelId, Text(166).c_str());
    SetDlgItemTextW(window, kInstallId, Text(40441).c_str());
    HWND list = GetDlgItem(window, kModelListId);
    for (const CZString& name : modelNames) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    if (firstFont != nullptr) DeleteObject(firstFont);
    firstFont = SetControlFont(GetDlgItem(window, kHeadingId), 0, 1000);
}

INT_PTR InvalidPrinterDlg::HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    switch (message) {
    case WM_INITDIALOG:
        InitializeDialog(dialog, resources.smallIcon != nullptr ? *resources.smallIcon : nullptr,
                         resources.largeIcon != nullptr ? *resources.largeIcon : nullptr, false);
        ReleasePicture();
        warningPicture = UIImageUtility::ZLoadPicture(
            UIImageUtility::ZLoadPictureFromResInt(instance, 0, MAKEINTRESOURCEW(kWarningPictureResource)), TRUE);
        return TRUE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item != nullptr && item->CtlID == static_cast<UINT>(kWarningPictureId))
            return DrawPictureItem(item, warningPicture);
        break;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kInstallId) {
            selectedIndex = static_cast<int>(SendDlgItemMessageW(dialog, kModelListId, LB_GETCURSEL, 0, 0));
            SendMessageW(dialog, WM_CLOSE, 1, 0);
            return TRUE;
        }
        if (LOWORD(wParam) == kCancelId || LOWORD(wParam) == IDCANCEL) {
            SendMessageW(dialog, WM_CLOSE, 2, 0);
            return TRUE;
        }
        break;
    case WM_CLOSE:
        EndDialog(dialog, wParam != 0 ? static_cast<INT_PTR>(wParam) : IDCANCEL);
        ReleaseResources();
        ReleasePicture();
        return TRUE;
    default:
        break;
    }
    if (HandleCommonMessage(dialog, message, wParam, lParam, resources, result)) return result;
    return FALSE;
}
