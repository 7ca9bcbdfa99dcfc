#pragma once
// UTF8Ini: the wide-character profile operations on INI files whose section
// names, key names and values are stored as UTF-8 (no byte-order mark), so
// that texts in any script survive. The file name goes through the ANSI
// code page and must be expressible there. Buffer sizes are in characters
// (bytes for the structure forms); reads always leave the caller's buffer
// cleared or holding a terminated text. Required arguments that are null
// make an operation answer the default, 0 or FALSE.
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API UTF8Ini {
public:
    UTF8Ini() = default;
    virtual ~UTF8Ini() = default;

    // Characters copied without the terminator: size - 1 when the value was
    // cut. A null default reads as empty.
    DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                                   LPCWSTR fileName) const;
    UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName) const;
    BOOL GetPrivateProfileStructW(LPCWSTR section, LPCWSTR key, LPVOID data, UINT size, LPCWSTR fileName) const;
    // Lists of terminated items ("key=value" lines, or section names) ended
    // by a second terminator; only whole items are copied. Characters copied
    // without the final terminator.
    DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName) const;
    DWORD GetPrivateProfileSectionNamesW(LPWSTR buffer, DWORD size, LPCWSTR fileName) const;

    // A null value removes the key, a null key the whole section.
    BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) const;
    BOOL WritePrivateProfileInt(LPCWSTR section, LPCWSTR key, int value, LPCWSTR fileName) const;
    // The bytes as hex digits with a checksum byte.
    BOOL WritePrivateProfileStructW(LPCWSTR section, LPCWSTR key, LPVOID data, UINT size, LPCWSTR fileName) const;
    // The section's new content: "key=value" lines up to the list's second
    // terminator; null removes the section.
    BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR entries, LPCWSTR fileName) const;
};
