#pragma once
// Print jobs on a printer's device context. A document is written as a PDF
// into its queue's spool folder, "C:\WINDOWS\system32\spool\PRINTERS\<queue>",
// one PDF page a printed page: what is drawn on the context's raster (600
// dots an inch) as the page's picture, its text as text above it.
#include <string>
#include <vector>
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

struct HDC__;
typedef HDC__* HDC;

#define SP_ERROR (-1)

struct DOCINFOW {
    int cbSize;
    LPCWSTR lpszDocName;
    LPCWSTR lpszOutput;    // not read: the job goes to its queue
    LPCWSTR lpszDatatype;
    DWORD fwType;
};

// The job's id (above 0), or SP_ERROR: not a printer context
// (ERROR_INVALID_HANDLE), a document already open on it or a null info
// (ERROR_INVALID_PARAMETER), a spool file that cannot be made (its error).
KQPLATFORM_API int StartDocW(HDC hdc, const DOCINFOW* info);
// A page between StartDocW and EndDoc: StartPage clears the page, EndPage
// adds it to the document. Above 0, or SP_ERROR (no document, a page
// already or not open: ERROR_INVALID_PARAMETER).
KQPLATFORM_API int StartPage(HDC hdc);
KQPLATFORM_API int EndPage(HDC hdc);
// Closes the document (a page still open is ended first); the spool file
// stays. AbortDoc drops the document and its file. Deleting the context
// aborts an open document.
KQPLATFORM_API int EndDoc(HDC hdc);
KQPLATFORM_API int AbortDoc(HDC hdc);

// ---- Tests -----------------------------------------------------------------------------
struct PlatformPrintedDocument {
    std::u16string queue;
    std::u16string name;      // the document's name
    DWORD job = 0;
    std::u16string path;      // the spool file
    std::string file;         // the same as a Linux path
    int pages = 0;
};
// The documents ended in this process, oldest first (the last 100).
KQPLATFORM_API std::vector<PlatformPrintedDocument> PlatformPrintedDocuments();
KQPLATFORM_API void PlatformResetPrintedDocuments();
