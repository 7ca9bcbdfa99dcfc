#pragma once
// The Setup interface's cabinet iteration: SetupIterateCabinetW walks the
// files of a cabinet on disk and extracts those its callback asks for.
#include "platform/PlatformApi.h"
#include "platform/WinTypes.h"

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

#define SPFILENOTIFY_CABINETINFO 0x00000010u
#define SPFILENOTIFY_FILEINCABINET 0x00000011u
#define SPFILENOTIFY_NEEDNEWCABINET 0x00000012u
#define SPFILENOTIFY_FILEEXTRACTED 0x00000013u

#define FILEOP_ABORT 0u
#define FILEOP_DOIT 1u
#define FILEOP_SKIP 2u

// SPFILENOTIFY_CABINETINFO, Param1: the cabinet being iterated (path
// without the file name, the file name, an empty disk name).
struct CABINET_INFO_W {
    PCWSTR CabinetPath;
    PCWSTR CabinetFile;
    PCWSTR DiskName;
    USHORT SetId;
    USHORT CabinetNumber;
};
typedef CABINET_INFO_W* PCABINET_INFO_W;

// SPFILENOTIFY_FILEINCABINET, Param1; Param2 is the cabinet path as given.
// The callback fills FullTargetName before it answers FILEOP_DOIT.
struct FILE_IN_CABINET_INFO_W {
    PCWSTR NameInCabinet;
    DWORD FileSize;
    DWORD Win32Error;
    WORD DosDate;
    WORD DosTime;
    WORD DosAttribs;
    WCHAR FullTargetName[MAX_PATH];
};
typedef FILE_IN_CABINET_INFO_W* PFILE_IN_CABINET_INFO_W;

// SPFILENOTIFY_FILEEXTRACTED, Param1: the target written and the outcome
// (Win32Error 0, or why the target could not be written).
struct FILEPATHS_W {
    PCWSTR Target;
    PCWSTR Source;
    UINT Win32Error;
    DWORD Flags;
};
typedef FILEPATHS_W* PFILEPATHS_W;

typedef UINT(CALLBACK* PSP_FILE_CALLBACK_W)(PVOID Context, UINT Notification, UINT_PTR Param1, UINT_PTR Param2);

// Sends SPFILENOTIFY_CABINETINFO, then for each file in the order of the
// cabinet's table SPFILENOTIFY_FILEINCABINET; FILEOP_DOIT writes the file to
// FullTargetName (created or replaced, last-write time from the entry's DOS
// date and time taken as local time) and sends SPFILENOTIFY_FILEEXTRACTED,
// FILEOP_SKIP goes on with the next file, FILEOP_ABORT stops.
// Answers TRUE with last error NO_ERROR when every file was handled.
// FALSE, with the last error:
//   - the error opening the cabinet (ERROR_FILE_NOT_FOUND, ...);
//   - ERROR_INVALID_DATA for a file that is not a valid cabinet, for damaged
//     data, and for a cabinet holding a name that is absolute, has a drive or
//     a "." or ".." component (nothing of such a cabinet is extracted);
//   - ERROR_NOT_SUPPORTED for a cabinet continued in another one;
//   - after FILEOP_ABORT, the error the callback set, else
//     ERROR_OPERATION_ABORTED;
//   - a nonzero answer to another notification, as the error.
// A failed write reaches the callback as FILEPATHS_W::Win32Error; the partial
// target is deleted. Reserved must be 0.
KQPLATFORM_API BOOL SetupIterateCabinetW(PCWSTR CabinetFile, DWORD Reserved, PSP_FILE_CALLBACK_W MsgHandler,
                                         PVOID Context);
