#pragma once
// The startup menu's languages: the text libraries "kqtxt.dll" in the
// language folders below "Windows Utilities\LanguageFiles" of the media
// root, the one chosen at start, and the language dialog (dialog 132)
// that switches the menu to another.
#include <vector>

#include "platform/gdi/WinPicture.h"
#include "platform/system/WinTypes.h"
#include "utilities/ground/CZString.h"

inline constexpr int kLanguageDialog = 132;

// "<media root>\Windows Utilities\LanguageFiles".
CZString StartupLanguageFolder(const CZString& mediaRoot);
// Loads the library of the user's language, else the English one.
void InitializeStartupLanguage(const CZString& mediaRoot);
// The codes of the folders that hold the library, as the file system lists them.
std::vector<CZString> InstalledStartupLanguages(const CZString& mediaRoot);

// The banner picture drawn across the dialog's top (none: null), kept by
// the menu.
void SetStartupBannerPicture(IPicture* picture);
IPicture* StartupBannerPicture();

// The dialog's procedure: opened modally over the main window.
INT_PTR LanguageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Opens the dialog over the main window; answers its end code.
INT_PTR ShowStartupLanguageDialog();
// Switches to the language of the dialog's selected item: its library,
// the class read again, the window redrawn and its buttons labelled.
void ChangeStartupLanguage(HWND dialog);
// The texts of the main window's four buttons in the current language.
void SetStartupButtonTexts(HWND mainWindow);
