#pragma once
// _MISCRoutines: facts about the system, files and folders, the registry,
// network addresses, processes, printers and shortcuts, for the startup
// utility, reached through the interface _IMISCRoutines. Buffers are given
// with their size (in bytes or characters, as each operation says) and are
// cut and terminated when a text is longer. System libraries are loaded
// from the system folder by full path. Failures show only in the results.
#include "platform/process/WinLibrary.h"
#include "platform/controls/WinToolTip.h"
#include "platform/system/WinTypes.h"

class _IMISCRoutines {
public:
    // ---- Files
    // "a.b.c.d" (parts of at most 3 digits) as a << 24 | b << 16 | c << 8 | d;
    // 0 with fewer than three full stops.
    virtual DWORD ParseVersionText(LPCWSTR text) = 0;
    // ---- System
    // The language code (three letters) into a buffer of bytes.
    virtual void GetLanguageCode(LPWSTR buffer, DWORD bytes) = 0;
    // Deletes what matches pattern in folder and below, every subfolder's
    // likewise, then the folder when empty; returns 0.
    virtual int DeleteFolderTree(LPCWSTR folder, LPCWSTR pattern) = 0;
    // ---- Strings
    // String id of the module as new text the caller frees (delete[]); null
    // when absent.
    virtual LPWSTR LoadStringCopy(HINSTANCE module, UINT id) = 0;
    // ---- Users
    // Whether the caller belongs to the built-in group (544: Administrators).
    virtual bool IsUserAdmin(DWORD group) = 0;
    // ---- Processes
    // The shell's restart prompt (shell32 ordinal 59); returns 1.
    virtual int ShowRestartDialog(HWND owner, LPCWSTR prompt, DWORD flags) = 0;
    // ---- Files
    virtual bool ForceDeleteFile(LPCWSTR path) = 0;
    virtual bool CopyFilesByPattern(LPCWSTR pattern, LPCWSTR source, LPCWSTR target, bool overwrite,
                                    bool deleteSource) = 0;
    // ---- Network
    virtual bool IsValidSubnetMask(DWORD mask) = 0;
    virtual bool IsValidHostPart(DWORD address, DWORD mask) = 0;
    // The dotted address of a name (empty: the default address) into a
    // buffer of bytes, checked part by part; rule 1 refuses a last part 0.
    virtual bool ResolveHostAddress(LPCWSTR name, LPWSTR address, DWORD bytes, int rule) = 0;
    virtual bool IsFileOrPrintSharingEnabled(bool fileSharing) = 0;
    // ---- Registry
    virtual DWORD ReadMachineDword(LPCWSTR key, LPCWSTR value) = 0;
    virtual LONG WriteMachineDword(LPCWSTR key, LPCWSTR value, DWORD data) = 0;
    // ---- Processes
    // Wait kind 1: until the process is idle for input; 2: until its
    // primary thread has ended; other: no wait. *process (when given) gets
    // the process handle, the caller's to close.
    virtual bool RunProcessAndWait(LPCWSTR program, LPCWSTR commandLine, int waitKind, HANDLE* process) = 0;
    // ---- System
    // The temporary path ("\TEMP" appended when it is the Windows folder),
    // created with its parents; returns 1.
    virtual int GetTempFolder(LPWSTR path, DWORD characters) = 0;
    // ---- Files
    virtual bool IsFileLocked(LPCWSTR path) = 0;
    // The file's size plus the sum of its bytes (32 bits): 0, or 13 when it
    // cannot be opened or is empty.
    virtual DWORD FileByteSum(LPCWSTR path, DWORD* sum) = 0;
    // Folder (to the last backslash) and name into buffers of bytes; either
    // may be null.
    virtual void SplitPath(LPCWSTR path, LPWSTR folder, DWORD folderBytes, LPWSTR name, DWORD nameBytes) = 0;
    // ---- Printers
    virtual void GetDefaultPrinterName(LPWSTR name, DWORD characters) = 0;
    virtual int GetPrinterDriverName(LPCWSTR printer, LPWSTR driver, DWORD characters) = 0;
    // ---- Network
    // address OR NOT mask as dotted text (260 characters); 0 without the
    // socket library.
    virtual int ComputeBroadcastAddress(LPCWSTR address, LPCWSTR mask, LPWSTR broadcast) = 0;
    // ---- Files
    // "%i.%i.%i.%i" and the four numbers (each optional); 0 without version
    // information.
    virtual int GetFileVersionText(LPCWSTR path, LPWSTR text, DWORD characters, DWORD* major, DWORD* minor,
                                   DWORD* build, DWORD* revision) = 0;
    // 4 the first is newer, 2 older, 1 the same version, 0 neither found.
    virtual int CompareFileVersions(LPCWSTR firstName, LPCWSTR firstFolder, LPCWSTR secondName,
                                    LPCWSTR secondFolder) = 0;
    // ---- Shortcuts
    virtual bool CreateShortcut(LPCWSTR path, LPCWSTR target, LPCWSTR workingFolder, LPCWSTR description) = 0;
    virtual bool CreateProgramsShortcut(LPCWSTR path, LPCWSTR target, LPCWSTR workingFolder,
                                        LPCWSTR description) = 0;
    virtual bool DeleteShortcut(LPCWSTR path) = 0;
    virtual bool DeleteProgramsShortcut(LPCWSTR path) = 0;
    virtual bool CreateUrlShortcut(LPCWSTR file, LPCWSTR url) = 0;
    virtual bool CreateProgramsUrlShortcut(LPCWSTR file, LPCWSTR url) = 0;
    // ---- Files
    // Creates the folder of every backslash of the path from the left and,
    // when asked, the whole path; the last creation's result.
    virtual BOOL CreateFolderPath(LPCWSTR path, bool whole) = 0;
    // ---- Processes
    virtual int RegisterComServer(LPCWSTR path, bool registering) = 0;
    // ---- System
    virtual bool GetSpecialFolderPath(int folder, LPWSTR path) = 0;
    virtual void GetSystemFolder(LPWSTR folder, DWORD characters) = 0;
    virtual void GetWindowsFolder(LPWSTR folder, DWORD characters) = 0;
    // 0 Windows 9x family, 2 Windows 2000, 3 XP, 4 Server 2003, 5 Vista
    // workstation, 6 anything else.
    virtual int GetOSClass() = 0;
    virtual bool Is64BitWindows() = 0;
    virtual bool IsServerWindows(bool defaultAnswer) = 0;
    // ---- Files
    virtual bool CopyNewerFilesByPattern(LPCWSTR pattern, LPCWSTR source, LPCWSTR target, bool deleteSource) = 0;
    // ---- Processes
    // 1 the process ended within the limit after its windows were asked to
    // close, 2 it was terminated, 0 not found or not ended.
    virtual int KillProcessByName(LPCWSTR executable, DWORD milliseconds, bool immediately) = 0;
    // ---- Users
    virtual bool EnablePrivilege(LPCWSTR privilege) = 0;
    // ---- Files
    virtual bool FileExists(LPCWSTR path) = 0;
    virtual DWORD_PTR GetExecutableType(LPCWSTR path) = 0;
    virtual bool IsFolderEmpty(LPCWSTR folder) = 0;
    // ---- Windows
    // Shortens text (in place) to fit the control; true when it was
    // shortened, the tip record then filled with the full text.
    virtual bool FitWindowText(HWND owner, HWND control, LPWSTR text, int length, bool setText, bool prepareTip,
                               TOOLINFOW* tip, LPWSTR tipText, bool stripMnemonics) = 0;

protected:
    ~_IMISCRoutines() = default;
};

class _MISCRoutines final : public _IMISCRoutines {
public:
    // Records the module, the Windows and system folders, the language code,
    // the Windows class, the 64-bit and the server flags.
    explicit _MISCRoutines(HINSTANCE module);
    ~_MISCRoutines();
    _MISCRoutines(const _MISCRoutines&) = delete;
    _MISCRoutines& operator=(const _MISCRoutines&) = delete;

    DWORD ParseVersionText(LPCWSTR text) override;
    void GetLanguageCode(LPWSTR buffer, DWORD bytes) override;
    int DeleteFolderTree(LPCWSTR folder, LPCWSTR pattern) override;
    LPWSTR LoadStringCopy(HINSTANCE module, UINT id) override;
    bool IsUserAdmin(DWORD group) override;
    int ShowRestartDialog(HWND owner, LPCWSTR prompt, DWORD flags) override;
    bool ForceDeleteFile(LPCWSTR path) override;
    bool CopyFilesByPattern(LPCWSTR pattern, LPCWSTR source, LPCWSTR target, bool overwrite,
                            bool deleteSource) override;
    bool IsValidSubnetMask(DWORD mask) override;
    bool IsValidHostPart(DWORD address, DWORD mask) override;
    bool ResolveHostAddress(LPCWSTR name, LPWSTR address, DWORD bytes, int rule) override;
    bool IsFileOrPrintSharingEnabled(bool fileSharing) override;
    DWORD ReadMachineDword(LPCWSTR key, LPCWSTR value) override;
    LONG WriteMachineDword(LPCWSTR key, LPCWSTR value, DWORD data) override;
    bool RunProcessAndWait(LPCWSTR program, LPCWSTR commandLine, int waitKind, HANDLE* process) override;
    int GetTempFolder(LPWSTR path, DWORD characters) override;
    bool IsFileLocked(LPCWSTR path) override;
    DWORD FileByteSum(LPCWSTR path, DWORD* sum) override;
    void SplitPath(LPCWSTR path, LPWSTR folder, DWORD folderBytes, LPWSTR name, DWORD nameBytes) override;
    void GetDefaultPrinterName(LPWSTR name, DWORD characters) override;
    int GetPrinterDriverName(LPCWSTR printer, LPWSTR driver, DWORD characters) override;
    int ComputeBroadcastAddress(LPCWSTR address, LPCWSTR mask, LPWSTR broadcast) override;
    int GetFileVersionText(LPCWSTR path, LPWSTR text, DWORD characters, DWORD* major, DWORD* minor, DWORD* build,
                           DWORD* revision) override;
    int CompareFileVersions(LPCWSTR firstName, LPCWSTR firstFolder, LPCWSTR secondName,
                            LPCWSTR secondFolder) override;
    bool CreateShortcut(LPCWSTR path, LPCWSTR target, LPCWSTR workingFolder, LPCWSTR description) override;
    bool CreateProgramsShortcut(LPCWSTR path, LPCWSTR target, LPCWSTR workingFolder, LPCWSTR description) override;
    bool DeleteShortcut(LPCWSTR path) override;
    bool DeleteProgramsShortcut(LPCWSTR path) override;
    bool CreateUrlShortcut(LPCWSTR file, LPCWSTR url) override;
    bool CreateProgramsUrlShortcut(LPCWSTR file, LPCWSTR url) override;
    BOOL CreateFolderPath(LPCWSTR path, bool whole) override;
    int RegisterComServer(LPCWSTR path, bool registering) override;
    bool GetSpecialFolderPath(int folder, LPWSTR path) override;
    void GetSystemFolder(LPWSTR folder, DWORD characters) override;
    void GetWindowsFolder(LPWSTR folder, DWORD characters) override;
    int GetOSClass() override { return m_windowsClass; }
    bool Is64BitWindows() override { return m_is64Bit; }
    bool IsServerWindows(bool defaultAnswer) override;
    bool CopyNewerFilesByPattern(LPCWSTR pattern, LPCWSTR source, LPCWSTR target, bool deleteSource) override;
    int KillProcessByName(LPCWSTR executable, DWORD milliseconds, bool immediately) override;
    bool EnablePrivilege(LPCWSTR privilege) override;
    bool FileExists(LPCWSTR path) override;
    DWORD_PTR GetExecutableType(LPCWSTR path) override;
    bool IsFolderEmpty(LPCWSTR folder) override;
    bool FitWindowText(HWND owner, HWND control, LPWSTR text, int length, bool setText, bool prepareTip,
                       TOOLINFOW* tip, LPWSTR tipText, bool stripMnemonics) override;

private:
    // The Programs folder of the class: the user's on class 0, else all users'.
    bool ProgramsFolder(LPWSTR path);

    int m_windowsClass = 6;
    [[maybe_unused]] HINSTANCE m_module = nullptr;
    WCHAR m_languageCode[4] = {};
    WCHAR m_windowsFolder[260] = {};
    WCHAR m_systemFolder[260] = {};
    bool m_is64Bit = false;
    bool m_isServer = false;
    // KillProcessByName's "Kernel32.DLL", loaded once and kept.
    HMODULE m_kernel = nullptr;
    FARPROC m_createSnapshot = nullptr;
    FARPROC m_nextProcess = nullptr;
};
