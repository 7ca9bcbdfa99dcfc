#pragma once
// Profile (INI) files through the ANSI profile functions. Texts are passed
// through as bytes; section and key names compare ignoring ASCII case, the
// first match wins. A value read loses the blanks around it and one pair of
// matching surrounding quotes. A file name without a folder is taken from
// the Windows folder. Writes rewrite the whole file at once (lines end in
// CR LF) and are serialised within the process.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

// The value, or the default (trailing blanks cut; null is empty), cut to
// size - 1 characters; answers the characters copied. A null section lists
// the section names, a null key the section's keys (see the list reads).
KQPLATFORM_API DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                              DWORD size, LPCSTR fileName);
// Leading decimal digits (or "0x" and hex digits) of the value, with an
// optional '-'; 0 for a value without digits, the default for a missing key.
KQPLATFORM_API UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// Hex digits of the bytes followed by their checksum byte (sum modulo 256);
// TRUE only when the value has exactly that form for size bytes.
KQPLATFORM_API BOOL GetPrivateProfileStructA(LPCSTR section, LPCSTR key, LPVOID data, UINT size, LPCSTR fileName);
// List reads: items each ended by a terminator, the list by a second one.
// Only whole items are copied; when some do not fit the answer is size - 2.
// Entries are the section's non-blank lines, trimmed.
KQPLATFORM_API DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
KQPLATFORM_API DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR fileName);
// Creates the file, section and key as needed; a null value removes the key,
// a null key the section.
KQPLATFORM_API BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// Null data removes the key.
KQPLATFORM_API BOOL WritePrivateProfileStructA(LPCSTR section, LPCSTR key, LPCVOID data, UINT size,
                                               LPCSTR fileName);
// Replaces the section's lines by the list (null removes the section).
KQPLATFORM_API BOOL WritePrivateProfileSectionA(LPCSTR section, LPCSTR entries, LPCSTR fileName);

// The wide forms: the same files, texts through the ANSI code page. The
// list reads end each item with a zero character and the list with another.
KQPLATFORM_API DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer,
                                              DWORD size, LPCWSTR fileName);
KQPLATFORM_API DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName);
KQPLATFORM_API DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName);
// The user's WIN.INI in the Windows folder, as GetPrivateProfileIntA reads it.
KQPLATFORM_API UINT GetProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue);
