#pragma once
// OperatingSystem: the facts of the machine (version, edition, bitness,
// sessions, locale defaults, Internet Explorer), modules and file versions,
// and file and folder chores. Most operations are static; an object is made
// for one task and keeps its loaded module, version block and cached
// answers for its life.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API OperatingSystem {
public:
    enum OperatingSystemType {
        Unknown = 0,
        Win2000 = 3,
        WinXP32 = 4,
        WinXP64 = 5,
        WinServer2003_32 = 6,
        WinServer2003_64 = 7,
        Vista32 = 8,
        Vista64 = 9,
        Win7_32 = 10,
        Win7_64 = 11,
        WinServer2008_32 = 12,
        WinServer2008_64 = 13,
        Other = 14
    };
    enum TriValueType { TriNotAsked = 0, TriNo = 1, TriYes = 2 };

    OperatingSystem();
    virtual ~OperatingSystem();
    OperatingSystem(const OperatingSystem&) = delete;
    OperatingSystem& operator=(const OperatingSystem&) = delete;

    // ---- Versions and editions
    static bool IsOsVersionGreaterThanOrEqual(unsigned long major, unsigned long minor);
    static bool IsOsVersionVistaOrLater();
    static bool IsOsVersionWin7OrLater();
    // Computed once per process.
    static OperatingSystemType GetCurrentOS();
    // Unknown (0) names the current type.
    static CZString GetOSEnumAsString(OperatingSystemType type);
    // Whether the type's name occurs in list (inclusive) or does not (not inclusive).
    static bool IsOSSupported(const CZString& list, bool inclusive, OperatingSystemType type);
    // Server or domain controller; defaultValue when the version cannot be read.
    static bool IsServerOS(bool defaultValue);
    // False in every case; nothing calls it.
    static bool IsServerOsVersion();
    // Whether the operating system (not the process) is 64-bit.
    static bool Is64BitProcess();
    static CZString GetDisplayableOsVersion();
    static bool IsCitrixPresenationServer4x();

    // ---- Sessions: client protocol 0 console, 1 ICA, 2 RDP; -1 when unknown.
    static int GetTerminalServicesClientProtocol();
    static bool IsTerminalServicesOrCitrixSession();
    static bool IsRdpTerminalServicesConsoleSession();
    static bool IsIcaCitrixSession();
    static bool IsRdpTerminalServicesSession();
    static int GetTerminalServicesSessionId();

    // ---- User settings, cached in the object
    bool UseEnglishPaperSizes();
    bool IsMetricCountry();
    bool IsHighContrastAccessibilityEnabled();
    bool IsUiThemeEnabled();
    // The four parts of HKLM "Software\Microsoft\Internet Explorer\" "Version"
    // (0 where missing); non-zero when all four were present.
    int GetInternetExplorerVersion(WORD& major, WORD& minor, WORD& build, WORD& subBuild);
    bool IsIeProtectedModeProcess();
    static bool IsThreadWithLowPermissions();

    // ---- Modules and files
    static CZString GetNameOfModule(HMODULE module, bool fullPath);
    // The object's module; none means the process's program.
    CZString GetNameOfModule(bool fullPath) const;
    static CZString GetModulePath(HMODULE module);
    // The object's module; raises its use count.
    HMODULE GetCurrentModule();
    void ReleaseModule();
    // Releases the module held, then loads name. raise: a module still held
    // or a failed load raises ExceptionOperatingSystemFailure; otherwise a
    // failed load answers none.
    HMODULE LoadModule(const CZString& name, bool raise);
    HMODULE LoadModule(const CZString& name) { return LoadModule(name, true); }
    void UnloadModule(HMODULE module);
    void UnloadModule();

    // None when the file has no version block (files here carry none).
    const ByteBuffer* GetFileVersionBlock(const CZString& path);
    // The fixed file version, most significant double word first.
    bool GetFileVersion(const CZString& path, ULONGLONG& version);
    bool GetFileVersion(HMODULE module, ULONGLONG& version);
    bool GetFileVersion(ULONGLONG& version);
    // The first translation (language low word, code page high word);
    // raises ExceptionOperatingSystemFailure without one.
    DWORD GetFileLanguage(const CZString& path);
    DWORD GetFileLanguage(HMODULE module);
    // "??.??.??.??" without a version.
    CZString GetDisplayableFileVersion(const CZString& path);
    CZString GetDisplayableFileVersion(HMODULE module);
    WORD GetLanguagePage() const { return m_languageId; }
    UINT GetCodePage() const { return m_codePage; }

    // The shell's path-exists test: a file or a folder.
    static bool FileExists(const CZString& path);
    // True when the file cannot be opened for read and write without sharing
    // (so also when it is missing).
    static bool IsFileInUse(const CZString& path);
    static bool GetFileCreationTime(const CZString& path, FILETIME* time);
    static bool GetFileModifiedTime(const CZString& path, FILETIME* time);
    static bool FileIsReadOnly(const CZString& path);
    // Sets or clears read-only and hidden together.
    static void SetFileReadonlyHidden(const CZString& path, bool set);
    static bool DeleteFileW(const CZString& path);
    // Creates the folder with every missing ancestor (below "X:\" or the
    // share of "\\server\share"); true when it exists afterwards.
    static bool CreateDirectoryW(const CZString& path);
    // Deletes the folder with what matches pattern and every sub-folder; true
    // once the folder was entered.
    static bool DeleteDirectory(const CZString& folder, const CZString& pattern);
    // The folder and all it holds, without any user interface.
    static bool DeleteDirectoryUsingShell(const CZString& folder);
    // Everything in source ("source\*.*") into target, created when missing.
    static bool CopyDirectoryUsingShell(const CZString& source, const CZString& target);
    // Removes folder after the caller has ended: kqutil's companion library
    // (its resource "BINARY_DATA" 200) is written into a new folder of the
    // temporary folder that only the caller can write, and rundll32 runs
    // its entry "_MagicDelDir@16", which waits 2 s, removes folder, then
    // its own file and that folder. Returns without waiting; always true.
    static bool DeleteDirUsingSelfDeletingDll(const CZString& folder);
    static CZString GetTempPathW();
    static CZString GetWindowsDirectoryW();
    static CZString GetSystemDirectoryW();
    static CZString GetCurrentDirectoryW();
    // The machine's colour-profile folder; empty when it cannot be read.
    static CZString GetColorDirectoryPath();
    // A new unique file; empty on failure.
    static CZString GetTempFileNameW(const CZString& folder, const CZString& prefix, UINT unique);
    static CZString GetTempFileNameW(const CZString& prefix, UINT unique);
    // Top-most (without moving or sizing) or to the top, then foreground.
    static bool SetForegroundWindowAcrossProcesses(HWND window, bool topmost);

private:
    bool ReadIeVersion();

    HMODULE m_module = nullptr;
    LONG m_moduleUseCount = 0;
    bool m_ieQueried = false;
    bool m_ieComplete = false;
    WORD m_ieVersion[4] = {0, 0, 0, 0};
    TriValueType m_englishPaperSizes = TriNotAsked;
    TriValueType m_metricCountry = TriNotAsked;
    TriValueType m_highContrast = TriNotAsked;
    TriValueType m_uiTheme = TriNotAsked;
    ByteBuffer m_versionBlock;
    UINT m_codePage = 0;
    WORD m_languageId = 0;
};

// Office automation has no counterpart here: no document is ever open, so
// both answer false and leave their outputs alone.
extern "C" KQUTIL_API bool GetWordPageSizeAndOrientation(int* paperSize, double* width, double* height,
                                                         bool* portrait);
extern "C" KQUTIL_API bool GetPowerPointOrientation(bool* portrait);
