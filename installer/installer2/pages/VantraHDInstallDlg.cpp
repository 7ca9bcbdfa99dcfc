#include "installer/installer2/pages/VantraHDInstallDlg.h"

#include "environment/ProductData.h"
#include "installer/installer2/texts/InstallerResources.h"
#include "installer/installer2/records/PathVariableTable.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinUserDraw.h"
#include "uicomponent/ground/UIImageUtility.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace {

// The description's background brush, made on first use and kept for the
// process.
HBRUSH WebInstallDescriptionBrush() {
    static HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    return brush;
}

}  // namespace

VantraHDInstallDlg::VantraHDInstallDlg(HINSTANCE module) : instance(module) {}

INT_PTR VantraHDInstallDlg::Show() {
    DialogBoxParamW(instance, MAKEINTRESOURCEW(kWebInstallDialog), nullptr, &BaseWindow::DialogProc,
                    reinterpret_cast<LPARAM>(this));
    return 0;
}

CZString VantraHDInstallDlg::Description(const PrintingDevice& found) {
    // The text is the format: exactly its three "%s" take the device's texts.
    const CZString format = Text(40544);
    const CZString* values[] = {&found.m_SystemName, &found.m_Model, &found.m_IPAddress};
    CZString text;
    int next = 0;
    for (int i = 0; i < format.GetLength(); ++i) {
        if (format[i] == u'%' && i + 1 < format.GetLength() && format[i + 1] == u's' && next < 3) {
            text += *values[next++];
            ++i;
        } else if (format[i] == u'%' && i + 1 < format.GetLength() && format[i + 1] == u'%') {
            text += u"%";
            ++i;
        } else {
            text += format.Mid(i, 1);
        }
    }
    text.Replace(u"\n", u"\r\n");
    return text;
}

void VantraHDInstallDlg::LoadTexts() {
    SetWindowTextW(window, Text(40520).c_str());
    SetDlgItemTextW(window, kNextId, (Text(1260) + u" >").c_str());
    SetDlgItemTextW(window, kCancelId, Text(192).c_str());
    SetDlgItemTextW(window, kFindOthersId, Text(40584).c_str());
    SetDlgItemTextW(window, kAboutId, Text(204).c_str());
    if (device != nullptr) SetDlgItemTextW(window, kDescriptionId, Description(*device).c_str());
}

INT_PTR VantraHDInstallDlg::HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR handled = 0;
    switch (message) {
    case WM_INITDIALOG:
        InitializeDialog(dialog, resources != nullptr && resources->smallIcon != nullptr ? *resources->smallIcon : nullptr,
                         resources != nullptr && resources->largeIcon != nullptr ? *resources->largeIcon : nullptr, true);
        SetFocus(GetDlgItem(dialog, kCancelId));
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kCancelId:
            SendMessageW(dialog, WM_CLOSE, wParam, 0);
            return TRUE;
        case kFindOthersId:
            result = kFindOthers;
            SendMessageW(dialog, WM_CLOSE, wParam, 0);
            return TRUE;
        case kNextId: {
            const CZString installerDir = variables->GetValue(CZString(u"!INSTALLERDIR!"));
            const CZString tempDir = variables->GetValue(CZString(u"!INSTALLERTEMPDIR!"));
            const CZString cabinet = installerDir + u"\\ProductData.cab";
            if (OperatingSystem::FileExists(cabinet)) {
                ProductData product;
                product.UnpackProductCabFile(cabinet, tempDir);  // its result is not used
            }
            result = kInstall;
            SendMessageW(dialog, WM_CLOSE, wParam, 0);
            return TRUE;
        }
        default:
            break;
        }
        break;
    case WM_CLOSE: {
        const WORD from = LOWORD(wParam);
        if (from != kFindOthersId && from != kNextId && ShowMessageBox() == IDYES) result = kCancelled;
        ReleaseResources();
        EndDialog(dialog, 0);
        return TRUE;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) != GetDlgItem(dialog, kDescriptionId)) return 0;
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<INT_PTR>(WebInstallDescriptionBrush());
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item == nullptr || item->CtlID != static_cast<UINT>(kTopBannerId) || resources == nullptr) return 0;
        return DrawPictureItem(item, resources->topBanner);
    }
    default:
        break;
    }
    if (resources != nullptr && HandleCommonMessage(dialog, message, wParam, lParam, *resources, handled))
        return handled;
    return FALSE;
}
