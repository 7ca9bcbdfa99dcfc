#pragma once
// The print system's user-interface entry point, exported by the built-in
// "printui.dll" under its name. Nothing is shown: the commands run as their
// quiet forms would. Options (case-sensitive letters, values quoted when
// they hold blanks):
//   /ia  install a driver from an INF file: /m model (required), /f INF path
//        (required), /h architecture ("x64", "Intel", "x86", "Windows NT x86";
//        default the local one), /v version (ignored), /K (ignored: the
//        architecture is named as on Windows NT). The INF is read for the
//        model (its [Manufacturer] models sections and the model's install
//        section: DriverFile, DataFile, ConfigFile, HelpFile, CopyFiles and
//        DataSection); the files it names (plain file names, else
//        ERROR_INVALID_DATA) are copied from the INF's folder into the
//        driver directory's "3" folder and the driver is registered.
//        Administrators only.
//   /k   print a test page on the queue /n names: a job "Test Page" is
//        queued.
//   /q   quiet (accepted).
// Answers ERROR_SUCCESS or the Windows error of the failure
// (ERROR_INVALID_PARAMETER for a command line it does not take,
// ERROR_FILE_NOT_FOUND for a missing INF or file, ERROR_UNKNOWN_PRINTER_DRIVER
// for a model the INF lacks, ERROR_INVALID_PRINTER_NAME for an unknown queue).
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

KQPLATFORM_API DWORD PrintUIEntryW(HWND hwnd, HINSTANCE hinst, LPCWSTR pszCmdLine, int nCmdShow);
// Not a Windows call: the file or folder the calling thread's last failed
// /ia command concerned (the INF, a file it names or a file of the driver
// directory); empty after a success or when the failure concerned none (the
// print system's own store, whose error says what failed). Copies it with its terminator when size (in
// characters) allows and answers its length; else answers the size needed.
KQPLATFORM_API DWORD PrintUIFailedPathW(LPWSTR buffer, DWORD size);
