/*
 * Runs the dialog in which the user picks a language, and switches the running menu to it. The
 * list is filled with the languages installed below the document's media root, and each item
 * carries its position among their codes. On a change the codes are determined again, the chosen
 * text library is loaded, the definition is read anew and the main window is repainted, in that
 * order.
 */
#include "startup/StartupLanguages.h"

#include "platform/windows/WinDialog.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinMenu.h"
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinUser.h"
#include "startup/DataBin.h"
#include "startup/StartupDefinition.h"
#include "startup/StartupRoutines.h"
#include "uicomponent/ground/UIImageUtility.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {

// Borrowed from the caller of SetStartupBannerPicture: no reference is added or released here, so
// the picture must outlive its use by the dialog.
IPicture* g_banner = nullptr;
const WCHAR kTextLibrary[] = u"kqtxt.dll";

void OnInitDialog(HWND dialog) {
    if (StartupUIRoutines() != nullptr) StartupUIRoutines()->CenterWindowOn(dialog, nullptr, true, true);
    TextResourceLoader::LoadStringW(40614).SetWindowText(dialog);
    TextResourceLoader::LoadStringW(40682).SetWindowText(GetDlgItem(dialog, 1009));
    TextResourceLoader::LoadStringW(165).SetWindowText(GetDlgItem(dialog, 1010));
    StartupDocument* document = StartupDefinitionDocument();
    const CZString mediaRoot = document != nullptr ? document->MediaRoot() : CZString();
    const std::vector<CZString> codes = InstalledStartupLanguages(mediaRoot);
    const CZString current = TextResourceLoader::GetCurrentLanguage();
    const HWND list = GetDlgItem(dialog, 1008);
    for (size_t position = 0; position < codes.size(); ++position) {
        const CZString name = TextResourceLoader::GetTranslatedStringForLanguage(codes[position]);
        const LRESULT item = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // A negative result means the item was not added, and there is nothing to attach a
        // position to.
        if (item < 0) continue;
        // The place of an item in the list may differ from the place of its code, for instance if
        // the list sorts by name, so the latter is stored with the item.
        SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(position));
        if (codes[position] == current) SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    }
}

}  // namespace

CZString StartupLanguageFolder(const CZString& mediaRoot) { return mediaRoot + u"\\Windows Utilities\\LanguageFiles"; }

void InitializeStartupLanguage(const CZString& mediaRoot) {
    TextResourceLoader::InitializeFromDesignatedStartingPath(StartupLanguageFolder(mediaRoot), CZString(kTextLibrary),
                                                             false);
}

std::vector<CZString> InstalledStartupLanguages(const CZString& mediaRoot) {
    std::vector<CZString> codes;
    TextResourceLoader::DetermineInstalledLanguageList(StartupLanguageFolder(mediaRoot), CZString(kTextLibrary), codes);
    return codes;
}

void SetStartupBannerPicture(IPicture* picture) { g_banner = picture; }
IPicture* StartupBannerPicture() { return g_banner; }

INT_PTR LanguageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog(dialog);
        // TRUE lets Windows give the focus to the dialog's first control.
        return TRUE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // wParam holds the id of the control to be drawn; without a picture the banner area is
        // left alone.
        if (wParam == 1012 && item != nullptr && g_banner != nullptr) {
            UIImageUtility::ZDrawPicture(item->hDC, 0, 0, 396, 67, g_banner, 0);
        }
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        case 1010:
            // The change reads the selection from the list, so it has to run before the dialog is
            // closed. With nothing selected the dialog closes and the language stays.
            if (SendDlgItemMessageW(dialog, 1008, CB_GETCURSEL, 0, 0) >= 0) ChangeStartupLanguage(dialog);
            EndDialog(dialog, 1010);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

INT_PTR ShowStartupLanguageDialog() {
    DataBin& bin = StartupData();
    // Returns the id that closed the dialog: IDOK, IDCANCEL or 1010, the last one also when
    // nothing was selected.
    return DialogBoxParamW(bin.instance, MAKEINTRESOURCEW(kLanguageDialog), bin.mainWindow, LanguageDialogProc, 0);
}

void ChangeStartupLanguage(HWND dialog) {
    StartupDocument* document = StartupDefinitionDocument();
    const CZString mediaRoot = document != nullptr ? document->MediaRoot() : CZString();
    const std::vector<CZString> codes = InstalledStartupLanguages(mediaRoot);
    const LRESULT item = SendDlgItemMessageW(dialog, 1008, CB_GETCURSEL, 0, 0);
    if (item < 0) return;
    const LRESULT position = SendDlgItemMessageW(dialog, 1008, CB_GETITEMDATA, static_cast<WPARAM>(item), 0);
    // The codes were fetched afresh and may be fewer than when the list was filled; an item
    // without data gives a negative value.
    if (position < 0 || static_cast<size_t>(position) >= codes.size()) return;
    CZString path;
    // For the code ja and the root D:\Kit this is D:\Kit\Windows
    // Utilities\LanguageFiles\ja\kqtxt.dll. The folder part has to stay the same as in
    // StartupLanguageFolder.
    path.Format(u"%s\\Windows Utilities\\LanguageFiles\\%s\\%s", mediaRoot.c_str(), codes[position].c_str(),
                kTextLibrary);
    // Must come before the definition is read, which takes its labels from the loaded texts and
    // its fonts from the current language.
    TextResourceLoader::Initialize(path, true);
    DataBin& bin = StartupData();
    if (document != nullptr) ReadStartupDefinition(bin, *document);
    if (bin.mainWindow != nullptr) {
        InvalidateRect(bin.mainWindow, nullptr, TRUE);
        // Paints at once instead of waiting for the message loop, so the menu changes behind the
        // dialog while that is still open.
        UpdateWindow(bin.mainWindow);
        SetStartupButtonTexts(bin.mainWindow);
    }
}

// Reading the definition does not touch these four texts, so they are set separately after a
// change of language.
void SetStartupButtonTexts(HWND mainWindow) {
    TextResourceLoader::LoadStringW(40616).SetWindowText(GetDlgItem(mainWindow, 2001));
    TextResourceLoader::LoadStringW(40985).SetWindowText(GetDlgItem(mainWindow, 2003));
    TextResourceLoader::LoadStringW(204).SetWindowText(GetDlgItem(mainWindow, 2000));
    TextResourceLoader::LoadStringW(207).SetWindowText(GetDlgItem(mainWindow, 2002));
}
