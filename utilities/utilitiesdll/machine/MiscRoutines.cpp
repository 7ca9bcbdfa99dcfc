#include "utilities/utilitiesdll/machine/MiscRoutines.h"

#include <cstdint>
#include <vector>
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/security/WinSecurity.h"
#include "platform/shell/WinShell.h"
#include "platform/process/WinShutdown.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"

namespace {

const int kKillRounds = 49;
const UINT kRestartQuestionText = 41023;
const UINT kRestartTitleText = 41024;
// A forced end is asynchronous; the next round must not find the same process.
const DWORD kForcedEndWaitMilliseconds = 5000;
const int kFolderGoneChecks = 5;
const DWORD kFolderGoneStepMilliseconds = 100;

bool IsDots(const WCHAR* name) {
    return name[0] == u'.' && (name[1] == 0 || (name[1] == u'.' && name[2] == 0));
}

CZString WithoutTrailingSeparator(const CZString& path) {
    CZString result = path;
    if (result.GetLength() > 0 && result[result.GetLength() - 1] == u'\\') {
        result.TrimRight(u'\\');
    } else {
        result.TrimRight(u'/');
    }
    return result;
}

CZString Join(const CZString& folder, const WCHAR* name) {
    CZString path;
    path.Format(u"%s\\%s", folder.c_str(), name);
    return path;
}

bool LastWriteTime(const CZString& path, ULONGLONG& time) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    time = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

// 1: the first is newer, 2: the second, 3: equal, 0: neither could be read.
int CompareAvailable(bool haveFirst, ULONGLONG first, bool haveSecond, ULONGLONG second) {
    if (haveFirst && haveSecond) return first > second ? 1 : (first < second ? 2 : 3);
    if (haveFirst) return 1;
    if (haveSecond) return 2;
    return 0;
}

bool IsProcessOfCallingUser(DWORD processId) {
    std::uint32_t own = 0;
    if (!PlatformGetProcessUserId(GetCurrentProcess(), &own)) return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) return false;
    std::uint32_t owner = 0;
    const bool known = PlatformGetProcessUserId(process, &owner) != FALSE;
    CloseHandle(process);
    return known && owner == own;
}

// The first process of that executable name; ownCallerOnly skips the
// processes of other users.
bool FindProcess(const CZString& name, bool ownCallerOnly, DWORD& processId) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE || snapshot == nullptr) return false;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, name.c_str()) != 0) continue;
        if (ownCallerOnly && !IsProcessOfCallingUser(entry.th32ProcessID)) continue;
        processId = entry.th32ProcessID;
        found = true;
    }
    CloseHandle(snapshot);
    return found;
}

int EndByForce(HANDLE process) {
    if (!TerminateProcess(process, 0)) return 0;
    WaitForSingleObject(process, kForcedEndWaitMilliseconds);
    return 2;
}

// A text buffer of at least MAX_PATH characters that CreateProcessW may change.
std::vector<WCHAR> WritableText(const CZString& text) {
    std::vector<WCHAR> buffer(text.c_str(), text.c_str() + text.GetLength());
    buffer.resize(buffer.size() < MAX_PATH ? MAX_PATH : buffer.size() + 1, 0);
    return buffer;
}

}  // namespace

bool MiscRoutines::ZCopyFile(const CZString& source, const CZString& target, OverwriteFilesEnum mode, bool,
                             bool isFolder) {
    if (source.IsBlank() || target.IsBlank() || !OperatingSystem::FileExists(source)) return false;
    auto overwrite = [&]() {
        if (OperatingSystem::FileExists(target)) {
            SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (isFolder) {
                OperatingSystem::DeleteDirectoryUsingShell(target);
            } else {
                OperatingSystem::DeleteFileW(target);
            }
        }
        if (isFolder) return OperatingSystem::CopyDirectoryUsingShell(source, target);
        return CopyFileW(source.c_str(), target.c_str(), FALSE) != FALSE;
    };
    switch (mode) {
        case OverwriteAlways:
            return overwrite();
        case OverwriteNever:
            if (isFolder) return false;
            return CopyFileW(source.c_str(), target.c_str(), TRUE) != FALSE;
        case OverwriteIfNewer:
        case OverwriteIfNewerOrSame: {
            int status = 1;
            if (OperatingSystem::FileExists(target)) {
                // One object per file: an object answers from the version block it holds.
                OperatingSystem versions;
                ULONGLONG sourceVersion = 0;
                ULONGLONG targetVersion = 0;
                const bool haveSource = versions.GetFileVersion(source, sourceVersion);
                OperatingSystem targetVersions;
                const bool haveTarget = targetVersions.GetFileVersion(target, targetVersion);
                if (haveSource || haveTarget) {
                    status = CompareAvailable(haveSource, sourceVersion, haveTarget, targetVersion);
                } else {
                    ULONGLONG sourceTime = 0;
                    ULONGLONG targetTime = 0;
                    const bool sourceTimeRead = LastWriteTime(source, sourceTime);
                    const bool targetTimeRead = LastWriteTime(target, targetTime);
                    status = CompareAvailable(sourceTimeRead, sourceTime, targetTimeRead, targetTime);
                }
            }
            if (status == 1 || (mode == OverwriteIfNewerOrSame && status == 3)) return overwrite();
            if (isFolder) return OperatingSystem::CopyDirectoryUsingShell(source, target);
            return false;
        }
    }
    return false;
}

bool MiscRoutines::ZCopyFileDir(const CZString& source, const CZString& target, const CZString& pattern,
                                bool createTarget, bool clearTargetFirst, OverwriteFilesEnum mode, bool unused) {
    const CZString from = WithoutTrailingSeparator(source);
    const CZString to = WithoutTrailingSeparator(target);
    WCHAR remembered[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, remembered);
    if (length == 0 || length >= MAX_PATH) return false;
    if (from == CZString(u".") || from == CZString(u"..")) return false;
    if (!SetCurrentDirectoryW(from.c_str())) return false;
    struct RestoreFolder {
        const WCHAR* folder;
        ~RestoreFolder() { SetCurrentDirectoryW(folder); }
    } restore{remembered};

    if (clearTargetFirst) DeleteDir(to, false, false, true);
    if (createTarget && !OperatingSystem::FileExists(to)) OperatingSystem::CreateDirectoryW(to);
    if (!OperatingSystem::FileExists(to)) return false;

    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return true;
    do {
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder && IsDots(data.cFileName)) continue;
        const CZString sourcePath = Join(from, data.cFileName);
        const CZString targetPath = Join(to, data.cFileName);
        if (isFolder && createTarget && !OperatingSystem::FileExists(targetPath)) {
            OperatingSystem::CreateDirectoryW(targetPath);
        }
        ZCopyFile(sourcePath, targetPath, mode, unused, isFolder);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
}

bool MiscRoutines::DeleteDir(const CZString& folder, bool recurse, bool scheduleOnRestart, bool keepFolder) {
    const CZString path = WithoutTrailingSeparator(folder);
    if (!OperatingSystem::FileExists(path)) return false;
    bool allDeleted = true;
    CZString pattern;
    pattern.Format(u"%s\\*.*", path.c_str());
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const CZString entry = Join(path, data.cFileName);
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                if (!IsDots(data.cFileName) && recurse) DeleteDir(entry, recurse, scheduleOnRestart, false);
                continue;
            }
            if (!SetFileAttributesW(entry.c_str(), FILE_ATTRIBUTE_NORMAL) || !DeleteFileW(entry.c_str())) {
                allDeleted = false;
                if (scheduleOnRestart && OperatingSystem::FileExists(entry)) {
                    MoveFileExW(entry.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
                }
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    if (keepFolder) return allDeleted;
    RemoveDirectoryW(path.c_str());
    if (allDeleted) {
        for (int check = 0; check < kFolderGoneChecks && OperatingSystem::FileExists(path); ++check) {
            Sleep(kFolderGoneStepMilliseconds);
        }
    }
    return !OperatingSystem::FileExists(path);
}

bool MiscRoutines::DoesThisFileExist(const CZString& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool MiscRoutines::DoesThisFileOrFolderExist(const CZString& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MiscRoutines::IsFileValidExe(const CZString& path) {
    return SHGetFileInfoW(path.c_str(), 0, nullptr, 0, SHGFI_EXETYPE) != 0;
}

bool MiscRoutines::GetCSIDLPath(CZString& path, int csidl) {
    WCHAR buffer[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK) return false;
    path = buffer;
    return true;
}

bool MiscRoutines::LaunchBinary(const CZString& application, const CZString& commandLine, WaitTypeEnum wait,
                                HANDLE* processOut, const STARTUPINFOW* startup) {
    STARTUPINFOW startupInfo = {};
    startupInfo.cb = sizeof(startupInfo);
    if (startup != nullptr) startupInfo = *startup;
    std::vector<WCHAR> applicationText = WritableText(application);
    std::vector<WCHAR> commandText = WritableText(commandLine);
    PROCESS_INFORMATION processInfo = {};
    if (!CreateProcessW(application.IsBlank() ? nullptr : applicationText.data(),
                        commandLine.IsBlank() ? nullptr : commandText.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startupInfo, &processInfo)) {
        return false;
    }
    if (wait == WaitForInputIdle) {
        ::WaitForInputIdle(processInfo.hProcess, INFINITE);
    } else if (wait == WaitForThreadEnd) {
        WaitForSingleObject(processInfo.hThread, INFINITE);
    }
    if (processOut != nullptr) {
        *processOut = processInfo.hProcess;
    } else {
        CloseHandle(processInfo.hProcess);
    }
    CloseHandle(processInfo.hThread);
    return true;
}

bool MiscRoutines::ZlrFindProcess(const CZString& name, DWORD& processId) {
    return FindProcess(name, false, processId);
}

int MiscRoutines::ZlrKillProcess(const CZString& name, DWORD timeout, bool force, bool all) {
    int result = 0;
    for (int round = 0; round < kKillRounds; ++round) {
        DWORD processId = 0;
        if (!FindProcess(name, true, processId)) break;
        SetTokenPrivs(SE_DEBUG_NAME);
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId);
        if (process == nullptr) {
            result = 0;
            break;
        }
        if (force) {
            result = EndByForce(process);
        } else {
            EnumWindows(&MiscRoutines::TerminateAppEnum, static_cast<LPARAM>(processId));
            switch (WaitForSingleObject(process, timeout)) {
                case WAIT_OBJECT_0:
                    result = 1;
                    break;
                case WAIT_TIMEOUT:
                    result = EndByForce(process);
                    break;
                case WAIT_ABANDONED:
                    CloseHandle(process);
                    process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId);
                    result = process == nullptr ? 1 : EndByForce(process);
                    break;
                default:
                    result = 0;
                    break;
            }
        }
        if (process != nullptr) CloseHandle(process);
        if (!all) break;
    }
    return result;
}

BOOL MiscRoutines::TerminateAppEnum(HWND window, LPARAM processId) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(processId)) PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

void MiscRoutines::SetTokenPrivs(const CZString& privilege) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueW(nullptr, privilege.c_str(), &privileges.Privileges[0].Luid)) {
        AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(privileges), nullptr, nullptr);
    }
    CloseHandle(token);
}

void MiscRoutines::ZlrRebootDlg(const CZString& message, const CZString& title) {
    SetTokenPrivs(SE_SHUTDOWN_NAME);
    const CZString text = message.IsBlank() ? TextResourceLoader::LoadStringW(kRestartQuestionText) : message;
    const CZString caption = title.IsBlank() ? TextResourceLoader::LoadStringW(kRestartTitleText) : title;
    if (MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_YESNO) == IDYES) ExitWindowsEx(EWX_REBOOT, 0);
}

bool MiscRoutines::GetULLVersionFromStringVersion(const CZString& text, ULONGLONG& version) {
    version = 0;
    if (text.IsBlank()) return false;
    std::vector<CZString> parts;
    for (int start = 0;;) {
        int dot = text.Find(u'.', start);
        if (dot < 0) {
            parts.push_back(text.Mid(start));
            break;
        }
        parts.push_back(text.Mid(start, dot - start));
        start = dot + 1;
    }
    if (parts.empty() || parts.size() > 4) return false;
    ULONGLONG result = 0;
    for (size_t index = 0; index < 4; ++index) {
        result *= 65536;
        if (index < parts.size()) result += static_cast<ULONGLONG>(static_cast<long long>(_wtoi(parts[index].c_str())));
    }
    version = result;
    return true;
}

MiscRoutines::VersionEnum MiscRoutines::CompareFileVersionStrings(const CZString& first, const CZString& second) {
    ULONGLONG firstVersion = 0;
    ULONGLONG secondVersion = 0;
    if (!GetULLVersionFromStringVersion(first, firstVersion) || !GetULLVersionFromStringVersion(second, secondVersion)) {
        return VersionInvalid;
    }
    if (firstVersion > secondVersion) return VersionFirstNewer;
    if (firstVersion < secondVersion) return VersionSecondNewer;
    return VersionEqual;
}
