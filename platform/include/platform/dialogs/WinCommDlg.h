#pragma once
// The open and save file dialogs (GetOpenFileNameW, GetSaveFileNameW):
// modal dialogs made from a built-in template, run by the dialog manager,
// with Windows' control ids, the explorer-style hook and its notifications.
//
// The dialog: "Look in:" / "Save in:" (1091) over the folder combo box
// (1137: the current folder and its ancestors; choosing one goes there),
// the folder list (list box 1120: the subfolders, each with a trailing "\",
// then the files matching the chosen type, hidden ones left out, each part
// in case-insensitive order), "File name:" (1090) with the name box, an
// "Edit" with id 1152 (edt1; there is no name combo box, and
// CDM_SETCONTROLTEXT with 1148, cmb13, reaches the name box too), the type
// label (1089) and the type combo box (1136) with the filter's
// descriptions, OK (1, "Open" or "Save") and Cancel (2). Choosing a file in
// the list puts its name in the name box (CDN_SELCHANGE); double-clicking a
// folder enters it (CDN_FOLDERCHANGE), a file presses OK. The title is
// lpstrTitle, else "Open" or "Save As".
//
// Paths are Windows paths, mapped under the machine root as the file calls
// map them (WinPath.h). The first folder: the folder part of lpstrFile when
// it has one, else lpstrInitialDir, else the current directory (a missing
// folder falls back to the current directory); the name part of lpstrFile
// fills the name box. The filter is pairs of description and patterns
// ("Text\0*.txt;*.log\0All\0*.*\0\0"; patterns separated by ';', blanks
// around them ignored, matched ignoring case); nFilterIndex is 1-based,
// 0 or out of range choosing the first; lpstrCustomFilter is not used.
//
// OK takes the name box: blanks around it are dropped; an empty name does
// nothing; a name with a character Windows forbids (wildcards included)
// shows "The file name is not valid." and keeps the dialog; a name that is
// an existing folder enters it. A relative name is taken in the current
// folder, "\x" on its drive. The default extension (lpstrDefExt as it reads
// at that moment, a leading '.' skipped, all of it appended) is added when
// the name part has no '.'. Then, each refusal a message box owned by the
// dialog that keeps it open: OFN_PATHMUSTEXIST and a missing folder;
// OFN_FILEMUSTEXIST (both dialogs, as on Windows) and a missing file; the
// save dialog's OFN_OVERWRITEPROMPT and an existing file (MB_YESNO, No by
// default: only Yes goes on). A path longer than nMaxFile - 1 characters
// ends the dialog with FALSE and FNERR_BUFFERTOOSMALL, the first WCHAR of
// lpstrFile holding the size needed (terminator included). Otherwise
// lpstrFile receives the full path, nFileOffset the name's offset,
// nFileExtension the extension's (the terminator's without one, 0 for a
// name ending in '.'), lpstrFileTitle (when given) the name, cut to
// nMaxFileTitle - 1 characters, nFilterIndex the chosen type; the hook gets
// CDN_FILEOK, where a non-zero DWLP_MSGRESULT keeps the dialog open; TRUE.
//
// The explorer-style hook (OFN_EXPLORER | OFN_ENABLEHOOK, lpfnHook): a child
// dialog of the file dialog, made from lpTemplateName in hInstance
// (OFN_ENABLETEMPLATE; a WS_CHILD template), from the template hInstance
// points at (OFN_ENABLETEMPLATEHANDLE), or else empty and of no size,
// placed below the standard controls with the file dialog grown to hold it
// (a template without a hook is placed the same way).
// The hook gets WM_INITDIALOG with the OPENFILENAMEW in lParam, then
// WM_NOTIFY with OFNOTIFYW (hdr.hwndFrom the file dialog, lpOFN the
// caller's structure): CDN_INITDONE once the controls are filled and before
// the dialog shows, CDN_SELCHANGE, CDN_FOLDERCHANGE, CDN_TYPECHANGE (after
// lpOFN->nFilterIndex changed), CDN_FILEOK; last WM_NCDESTROY. It sends the
// CDM_ messages to its parent, the file dialog.
//
// Not supported, failing with CDERR_INITIALIZATION: OFN_ALLOWMULTISELECT,
// a hook without OFN_EXPLORER (the old-style dialog). OFN_HIDEREADONLY is
// accepted (there is no read-only box); the current directory is never
// changed, as with OFN_NOCHANGEDIR.
//
// Answers: nothing is shown to anyone. Each dialog, once it has settled
// (shown and painted, its queue idle), takes the answers a test queued
// (PlatformQueueFileDialogAnswer, PlatformTesting.h) through its own
// controls, one after another while it stays open; with none left it is
// cancelled.
#include <cstddef>
#include "platform/controls/WinListView.h"
#include "platform/windows/WinUser.h"

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
typedef OPENFILENAMEW* LPOPENFILENAMEW;
// lStructSize is sizeof(OPENFILENAMEW) or this smaller size without the last
// three fields; any other fails with CDERR_STRUCTSIZE.
#define OPENFILENAME_SIZE_VERSION_400W (offsetof(OPENFILENAMEW, lpTemplateName) + sizeof(LPCWSTR))

struct OFNOTIFYW {
    NMHDR hdr;
    LPOPENFILENAMEW lpOFN;
    LPWSTR pszFile;
};
typedef OFNOTIFYW* LPOFNOTIFYW;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_NONETWORKBUTTON 0x00020000
#define OFN_NOLONGNAMES 0x00040000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLEINCLUDENOTIFY 0x00400000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000

// Notifications to the hook (WM_NOTIFY, OFNOTIFYW).
#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0x0000)
#define CDN_SELCHANGE (CDN_FIRST - 0x0001)
#define CDN_FOLDERCHANGE (CDN_FIRST - 0x0002)
#define CDN_SHAREVIOLATION (CDN_FIRST - 0x0003)
#define CDN_HELP (CDN_FIRST - 0x0004)
#define CDN_FILEOK (CDN_FIRST - 0x0005)
#define CDN_TYPECHANGE (CDN_FIRST - 0x0006)

// Messages the hook sends the file dialog. CDM_GETSPEC (the name box) and
// CDM_GETFILEPATH (the path OK would take, before the default extension)
// copy into lParam (wParam characters) and answer the size with the
// terminator; a buffer too small is left as it is. CDM_SETCONTROLTEXT:
// wParam the control id, lParam the text; TRUE when the control exists.
#define CDM_FIRST (WM_USER + 100)
#define CDM_GETSPEC (CDM_FIRST + 0x0000)
#define CDM_GETFILEPATH (CDM_FIRST + 0x0001)
#define CDM_SETCONTROLTEXT (CDM_FIRST + 0x0004)

// Control ids of the file dialog.
#define stc2 0x0441  // type label
#define stc3 0x0442  // name label
#define stc4 0x0443  // folder label
#define lst1 0x0460  // the folder list
#define cmb1 0x0470  // type combo box
#define cmb2 0x0471  // folder combo box
#define cmb13 0x047c // name combo box on Windows; here names the name box
#define edt1 0x0480  // the name box

// CommDlgExtendedError: 0 after success and after a plain cancel.
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_NOHOOK 0x000B
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

// TRUE when a file was chosen; FALSE after a cancel or a failure
// (CommDlgExtendedError says which). A null structure, a null lpstrFile or
// nMaxFile 0 fail with CDERR_INITIALIZATION; OFN_ENABLEHOOK without a hook
// with CDERR_NOHOOK; OFN_ENABLETEMPLATE without hInstance with
// CDERR_NOHINSTANCE, with an unknown template with CDERR_FINDRESFAILURE,
// with one that is not WS_CHILD with CDERR_NOTEMPLATE; an invalid owner or
// a dialog that cannot be made with CDERR_DIALOGFAILURE.
KQPLATFORM_API BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
KQPLATFORM_API BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);
// The calling thread's last file-dialog result.
KQPLATFORM_API DWORD CommDlgExtendedError();
