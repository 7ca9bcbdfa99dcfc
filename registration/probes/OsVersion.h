#pragma once
// Which Windows the wizard runs on, which version a system library has,
// which browser opens web addresses and which DirectX is installed. Every
// routine answers without raising; a failure gives its fallback.
#include <cstdint>

#include "platform/system/WinTypes.h"
#include "platform/files/WinVersion.h"
#include "registration/record/DllVersion.h"
#include "registration/script/PmString.h"

// Fills the process-wide version record with GetVersionExW on the first call
// only; the tests below answer false until then.
void LoadOsVersion();
bool IsWindows9x();
bool IsWindowsNT();
// True when the loaded version reaches (9x major, 9x minor) on the 9x
// platform or (NT major, NT minor, service pack) on NT; false elsewhere. The
// service pack is the number of a "Service Pack n" text, else 0.
bool IsOsVersionAtLeast(unsigned major9x, unsigned minor9x, unsigned majorNt, unsigned minorNt,
                        unsigned servicePackNt);
// The platform id of a fresh GetVersionExW, 0 when it fails.
DWORD GetPlatformId();
// The code, or GetLastError when the code is 0.
DWORD LastErrorIfZero(DWORD code);
// The value's text in a version block (the neutral and US English string
// tables, Unicode then Western code page), pointing into the block; null
// when none has it.
const WCHAR* GetVersionString(const void* block, const WCHAR* name);

// The browser that opens "http": its description and product version, read
// once they could be read; "Unknown browser" and "Unknown version" until then,
// and every call tries again.
void LoadBrowserInfo();
const WCHAR* GetBrowserName();
const WCHAR* GetBrowserVersion();

// "Windows " and the edition, the service-pack text and " x64" under WOW64,
// into buffer (size characters with the terminator).
void BuildOsName(const OSVERSIONINFOEXW& version, WCHAR* buffer, size_t size);

// The record texts of the version.
PmString OsHexText();            // "0x0501"
PmString OsVersionNumberText();  // "5.1.2600"
PmString OsPackText();           // "SP3", empty without a service pack
PmString OsNameText();           // BuildOsName of the system
// The installed DirectX version without its first two characters, "Unknown"
// when the registry has none.
PmString DirectXVersionText();

// Forgets the loaded version and browser (tests).
void ForgetOsVersion();
