#pragma once
// _MISCRoutines: facts about the system, files and folders, the registry,
// network addresses, processes, printers and shortcuts, for the startup
// utility. Buffers are given with their size (in bytes or characters, as
// each operation says) and are cut and terminated when a text is longer.
#include "platform/WinTypes.h"

class _MISCRoutines {
public:
    // Records the module, the Windows and system folders, the language code,
    // the Windows class, the 64-bit and the server flags.
    explicit _MISCRoutines(HINSTANCE module);

    // ---- System
    // 0 Windows 9x family, 1 and 2 (Windows 2000), 3 XP, 4 Server 2003,
    // 5 Vista workstation, 6 anything else.
    int GetOSClass() const { return m_windowsClass; }
    bool Is64BitWindows() const { return m_is64Bit; }
    // The temporary path ("\TEMP" appended when it is the Windows folder),
    // created with its parents; returns 1.
    int GetTempFolder(LPWSTR path, DWORD characters);
    // The path of a shell special folder by its number; false on failure.
    bool GetSpecialFolderPath(int folder, LPWSTR path);
    // ---- Users
    // Whether the caller belongs to the built-in group (544: Administrators).
    bool IsUserAdmin(DWORD group);
    // ---- Files
    // Creates the folder of every backslash of the path from the left and,
    // when asked, the whole path; the last creation's result.
    BOOL CreateFolderPath(LPCWSTR path, bool whole);

private:
    int m_windowsClass = 6;
    [[maybe_unused]] HINSTANCE m_module = nullptr;
    WCHAR m_languageCode[4] = {};
    WCHAR m_windowsFolder[260] = {};
    WCHAR m_systemFolder[260] = {};
    bool m_is64Bit = false;
    bool m_isServer = false;
};
