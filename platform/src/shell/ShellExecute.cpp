// ShellExecuteExW on CreateProcessW: programs only, no associations.
// ShellExecuteW also takes http and https URLs, which are recorded for tests
// and never opened.
#include <string>
#include "platform/src/shell/ShellRecords.h"
#include "platform/src/shell/ShellVerbs.h"
#include "platform/system/WinError.h"
#include "platform/process/WinProcess.h"
#include "platform/shell/WinShell.h"
#include "platform/system/WinString.h"

namespace {

// Starts programs through CreateProcessW and records web addresses without opening them.
// ShellExecuteW first looks for a web address with the open verb, then offers the call to
// ShellExecuteRecordedVerb, and otherwise passes it to ShellExecuteExW. The outcome travels in
// hInstApp, where values above 32 mean success; Fail stores a lower code there and sets the last
// error to match.
bool IsOpenVerb(LPCWSTR verb) {
    if (verb == nullptr || verb[0] == 0) return true;
    static const WCHAR open[] = u"open";
    for (int i = 0;; ++i) {
        const WCHAR c = verb[i] >= u'A' && verb[i] <= u'Z' ? static_cast<WCHAR>(verb[i] + 32) : verb[i];
        // The terminating null is compared like any other character, so "op" and "opens" both fail
        // and neither string is read past its end.
        if (c != open[i]) return false;
        if (c == 0) return true;
    }
}

// "http://" or "https://" followed by something, in any case.
bool IsWebUrl(const std::u16string& file) {
    auto startsWith = [&](const char* prefix) {
        size_t i = 0;
        for (; prefix[i] != 0; ++i) {
            if (i >= file.size()) return false;
            const char16_t c = file[i] >= u'A' && file[i] <= u'Z' ? static_cast<char16_t>(file[i] + 32) : file[i];
            if (c != static_cast<char16_t>(prefix[i])) return false;
        }
        return file.size() > i;
    };
    return startsWith("http://") || startsWith("https://");
}

INT_PTR ShellCode(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
        return SE_ERR_PNF;
    case ERROR_ACCESS_DENIED:
        return SE_ERR_ACCESSDENIED;
    case ERROR_NOT_ENOUGH_MEMORY:
        return SE_ERR_OOM;
    default:
        // Errors without a shell code of their own are reported as a missing association; the
        // exact error is still available from GetLastError.
        return SE_ERR_NOASSOC;
    }
}

BOOL Fail(LPSHELLEXECUTEINFOW info, DWORD error) {
    info->hInstApp = reinterpret_cast<HINSTANCE>(ShellCode(error));
    SetLastError(error);
    return FALSE;
}

}  // namespace

BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info) {
    // The size is checked before any other field is touched. On a mismatch the layout is unknown,
    // so hInstApp is not written and only the last error tells.
    if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Cleared first, so the later failures leave no stale handle for the caller to close.
    info->hProcess = nullptr;
    if (info->lpFile == nullptr || info->lpFile[0] == 0) return Fail(info, ERROR_INVALID_PARAMETER);
    if (!IsOpenVerb(info->lpVerb)) return Fail(info, ERROR_NO_ASSOCIATION);
    std::u16string commandLine;
    const std::u16string file(info->lpFile);
    // The name is put in quotes below, and a quote inside it would end the name early and turn the
    // rest into arguments.
    if (file.find(u'"') != std::u16string::npos) return Fail(info, ERROR_INVALID_PARAMETER);
    commandLine = u"\"" + file + u"\"";
    if (info->lpParameters != nullptr && info->lpParameters[0] != 0) {
        commandLine += u' ';
        commandLine += info->lpParameters;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(info->nShow);
    PROCESS_INFORMATION process = {};
    const LPCWSTR directory = info->lpDirectory != nullptr && info->lpDirectory[0] != 0 ? info->lpDirectory : nullptr;
    // With no application name given, the program is the first item of the command line, and the
    // quotes hold a path such as C:\My App\a.exe together. CreateProcessW may write to this text,
    // so it has to be a modifiable string.
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, directory,
                        &startup, &process)) {
        const DWORD error = GetLastError();
        // A file that is no program has nothing registered to open it, so the format error is
        // reported as a missing association.
        return Fail(info, error == static_cast<DWORD>(ERROR_BAD_EXE_FORMAT) ? static_cast<DWORD>(ERROR_NO_ASSOCIATION)
                                                                            : error);
    }
    // The thread handle is not passed on and is closed here. The process handle goes to the
    // caller, who must close it, when the mask asks for it.
    CloseHandle(process.hThread);
    if ((info->fMask & SEE_MASK_NOCLOSEPROCESS) != 0)
        info->hProcess = process.hProcess;
    else
        CloseHandle(process.hProcess);
    // The smallest value that callers read as success.
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show) {
    if (file != nullptr && IsOpenVerb(verb) && IsWebUrl(file)) {
        kqplatform::RecordShellOpen(owner, file, show);
        SetLastError(ERROR_SUCCESS);
        return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
    }
    HINSTANCE recorded = nullptr;
    if (kqplatform::ShellExecuteRecordedVerb(verb, file, parameters, directory, show, recorded)) return recorded;
    // The mask stays zero, so ShellExecuteExW closes the process handle itself and nothing is left
    // to release here.
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.hwnd = owner;
    info.lpVerb = verb;
    info.lpFile = file;
    info.lpParameters = parameters;
    info.lpDirectory = directory;
    info.nShow = show;
    // Callers of this function judge by the returned value alone, so a failed start must not give
    // one above 32.
    if (!ShellExecuteExW(&info) && reinterpret_cast<INT_PTR>(info.hInstApp) > 32) {
        info.hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_NOASSOC));
    }
    return info.hInstApp;
}
