#pragma once
// The print dialog. It shows nothing: it takes the next answer a test queued
// (PlatformQueuePrintDialogAnswer); with none left it is cancelled.
#include <string>
#include <vector>
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

struct HDC__;
typedef HDC__* HDC;

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_RETURNDC 0x00000100
#define PD_RETURNDEFAULT 0x00000400
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_HIDEPRINTTOFILE 0x00100000

#define PDERR_NODEFAULTPRN 0x1008
#define PDERR_PRINTERNOTFOUND 0x100B

struct PRINTDLGW {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;    // not read or set
    HGLOBAL hDevNames;   // not read or set
    HDC hDC;             // PD_RETURNDC: the chosen queue's printer context
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    void* lpfnPrintHook;
    void* lpfnSetupHook;
    LPCWSTR lpPrintTemplateName;
    LPCWSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
typedef PRINTDLGW* LPPRINTDLGW;

// True when an answer chose a queue: nCopies set and, with PD_RETURNDC, hDC
// the queue's printer context (the caller deletes it). False when cancelled
// (CommDlgExtendedError 0), for a null structure or a wrong lStructSize
// (CDERR_STRUCTSIZE), or a queue that is not there (PDERR_PRINTERNOTFOUND;
// PDERR_NODEFAULTPRN for the default queue when there is none). With
// PD_RETURNDEFAULT no dialog is shown and no answer taken: the user's
// default queue, one copy.
KQPLATFORM_API BOOL PrintDlgW(LPPRINTDLGW pd);

// ---- Tests -----------------------------------------------------------------------------
struct PlatformPrintDialogAnswer {
    std::u16string queue;  // empty: the default queue
    WORD copies = 1;
};
KQPLATFORM_API void PlatformQueuePrintDialogAnswer(const PlatformPrintDialogAnswer& answer);
// The Flags of each PrintDlgW call, oldest first (the last 100).
KQPLATFORM_API std::vector<DWORD> PlatformPrintDialogRecords();
// Forgets the records and the queued answers.
KQPLATFORM_API void PlatformResetPrintDialogs();
