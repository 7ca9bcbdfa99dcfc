#include "installer/installer2/pages/LicenseDlg.h"

#include "installer/installer2/texts/InstallerResources.h"
#include "installer/installer2/records/PathVariableTable.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinUserDraw.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {

// The brush of the licence text's background, kept for the process.
HBRUSH LicenseBackgroundBrush() {
    static HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    return brush;
}

}  // namespace

LicenseDlg::LicenseDlg(const PageResources& pageResources, const std::vector<CZString>& installed,
                       PathVariableTable& table, int format)
    : resources(pageResources), languages(installed), variables(table), eulaFormat(format) {}

INT_PTR LicenseDlg::Show(HINSTANCE instance) {
    return DialogBoxParamW(instance, MAKEINTRESOURCEW(kLicenseDialog), nullptr, &BaseWindow::DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

CZString LicenseDlg::LanguageFolder() const {
    return variables.GetValue(CZString(u"!CDROOT!")) + u"\\Windows Utilities\\LanguageFiles\\";
}

bool LicenseDlg::SwitchLanguage(int index) {
    if (index < 0 || index >= static_cast<int>(languages.size())) return false;
    return TextResourceLoader::Initialize(LanguageFolder() + languages[static_cast<size_t>(index)] + u"\\kqtxt.dll",
                                          true);
}

void LicenseDlg::LoadLicenseText() {
    CZString path = LanguageFolder() + TextResourceLoader::GetCurrentLanguage() + u"\\license.txt";
    if (!SimpleFile::DoesFileExist(path)) path = LanguageFolder() + u"en-us\\license.txt";
    if (!SimpleFile::DoesFileExist(path)) return;
    ByteBuffer bytes;
    try {
        SimpleFile(path, SimpleFile::SkipByteOrderMark).ReadTheFile(bytes);
    } catch (...) {
        return;  // unreadable: the box keeps what it shows
    }
    const CZString text = eulaFormat == 0 ? bytes.getAsStringValue() : bytes.getAsStringValueFromAnsiBuffer();
    SetDlgItemTextW(window, kLicenseTextId, text.c_str());
}

void LicenseDlg::LoadTexts() {
    SetWindowTextW(window, Text(40494).c_str());
    FitTextToControl(GetDlgItem(window, kAgreeId), Text(40500));
    SetDlgItemTextW(window, kDisagreeId, Text(40501).c_str());
    SetDlgItemTextW(window, kAboutId, Text(204).c_str());
    LoadLicenseText();
}

void LicenseDlg::FillLanguages() {
    HWND combo = GetDlgItem(window, kLanguageId);
    const CZString current = TextResourceLoader::GetCurrentLanguage();
    CZString currentName;
    bool listed = false;
    for (size_t i = 0; i < languages.size(); ++i) {
        const CZString name = TextResourceLoader::GetTranslatedStringForLanguage(languages[i]);
        const LRESULT item = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (item >= 0) SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(i));
        if (languages[i] == current) {
            currentName = name;
            listed = true;
        }
    }
    // Selected by its name once all are in: the sorted list moves items.
    if (listed) {
        const LRESULT item =
            SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(currentName.c_str()));
        if (item >= 0) SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    }
}

INT_PTR LicenseDlg::HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    INT_PTR result = 0;
    switch (message) {
    case WM_INITDIALOG:
        InitializeDialog(dialog, resources.smallIcon != nullptr ? *resources.smallIcon : nullptr,
                         resources.largeIcon != nullptr ? *resources.largeIcon : nullptr, true);
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        SetWindowPos(dialog, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        FillLanguages();
        SetFocus(GetDlgItem(dialog, kDisagreeId));
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kAgreeId:
            EndDialog(dialog, 1);
            ReleaseResources();
            return 1;
        case kDisagreeId:
            SendMessageW(dialog, WM_CLOSE, 0, 0);
            return 1;
        case kLanguageId:
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                HWND combo = GetDlgItem(dialog, kLanguageId);
                const LRESULT item = SendMessageW(combo, CB_GETCURSEL, 0, 0);
                if (item >= 0) {
                    SwitchLanguage(static_cast<int>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0)));
                    LoadTexts();
                }
                return 1;
            }
            break;
        default:
            break;
        }
        break;
    case WM_CLOSE:
        if (ShowMessageBox() == IDYES) {
            EndDialog(dialog, 0);
            ReleaseResources();
        }
        return 1;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) != GetDlgItem(dialog, kLicenseTextId)) return 0;
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<INT_PTR>(LicenseBackgroundBrush());
    default:
        break;
    }
    if (HandleCommonMessage(dialog, message, wParam, lParam, resources, result)) return result;
    return FALSE;
}
