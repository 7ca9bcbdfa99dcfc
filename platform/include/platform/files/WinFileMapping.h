#pragma once
// Read-only file mappings: a file opened for reading mapped whole into
// memory. Writable and copy-on-write mappings, named mappings and mappings
// without a file are not offered (ERROR_NOT_SUPPORTED).
#include "platform/PlatformApi.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinTypes.h"

#ifndef ERROR_FILE_INVALID
#define ERROR_FILE_INVALID 1006L
#endif

#define PAGE_READONLY 0x02u
#define FILE_MAP_READ 0x0004u

// file: a handle opened with GENERIC_READ; protect PAGE_READONLY; the size
// 0, 0 (the file's size). An empty file fails with ERROR_FILE_INVALID, a
// file handle that cannot read with ERROR_ACCESS_DENIED. The mapping is a
// handle CloseHandle closes; its views stay valid until unmapped.
KQPLATFORM_API HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect,
                                         DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCWSTR name);
// access FILE_MAP_READ; an offset within the file; size 0 maps to the end.
KQPLATFORM_API LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow,
                                    SIZE_T bytes);
// FALSE with ERROR_INVALID_ADDRESS for an address MapViewOfFile did not give.
KQPLATFORM_API BOOL UnmapViewOfFile(LPCVOID address);
