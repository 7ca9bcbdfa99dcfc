#include "autorun/AutorunLauncher.h"

#include <cstdio>
#include <string>

#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinFormatMessage.h"
#include "platform/process/WinLibrary.h"
#include "platform/process/WinProcess.h"
#include "platform/shell/WinShell.h"
#include "platform/windows/WinUser.h"
#include "platform/files/WinVersion.h"

namespace {

bool AutorunFileExists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string AutorunNarrow(const std::u16string& text) {
    std::string narrow;
    for (char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

// The launcher has no window: why nothing started goes to standard error.
void TellWhy(const std::string& line) { std::fprintf(stderr, "Setup: %s\n", line.c_str()); }

// The system's text of an error, on one line.
std::string SystemText(DWORD error) {
    WCHAR text[512] = {};
    if (FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, 512,
                       nullptr) == 0)
        return std::string();
    std::string line = AutorunNarrow(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

int OpenThroughShell(const std::u16string& path) {
    const HINSTANCE result = ShellExecuteW(nullptr, u"open", path.c_str(), u"", nullptr, SW_SHOWNORMAL);
    const int status = static_cast<int>(reinterpret_cast<INT_PTR>(result));
    if (status <= 32) TellWhy("\"" + AutorunNarrow(path) + "\" could not be opened.");
    return status;
}

int StartAndWait(const std::u16string& path, bool showNormal) {
    if (RunProgramAndWait(path.c_str(), showNormal)) return 1;
    const std::string cause = SystemText(GetLastError());
    TellWhy("\"" + AutorunNarrow(path) + "\" could not be started" + (cause.empty() ? "." : ": " + cause));
    return 0;
}

int NothingToStart(const std::u16string& installers) {
    TellWhy("this folder holds no installer for this computer (\"" +
            AutorunNarrow(installers.substr(0, installers.size() - 1)) + "\").");
    return -1;
}

}  // namespace

bool Is64BitWindows() {
    typedef void (*NativeSystemInfo)(LPSYSTEM_INFO);
    SYSTEM_INFO info = {};
    const HMODULE kernel = GetModuleHandleW(u"kernel32.dll");
    const FARPROC native = kernel != nullptr ? GetProcAddress(kernel, "GetNativeSystemInfo") : nullptr;
    if (native != nullptr)
        PlatformProcAs<NativeSystemInfo>(native)(&info);
    else
        GetSystemInfo(&info);
    return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
           info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
}

bool RunProgramAndWait(LPCWSTR program, bool showNormal) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    if (showNormal) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWNORMAL;
    }
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program, nullptr, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        return false;
    }
    WaitForSingleObject(process.hThread, INFINITE);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return true;
}

int LaunchFromCurrentFolder() {
    const bool autorun = AutorunFileExists(u"autorun.inf");
    const bool wide = Is64BitWindows();
    const std::u16string installers = wide ? u"Windows Utilities\\Installer64\\" : u"Windows Utilities\\Installer32\\";
    const std::u16string support = wide ? u"ZSV64\\ZSVInstaller.exe" : u"ZSV32\\ZSVInstaller.exe";
    const std::u16string manager = installers + u"Orchelan.exe";
    const std::u16string driver = installers + u"ZDriverInstaller.exe";
    const std::u16string relay = installers + u"ZWRDriverInstaller.exe";
    if (autorun) {
        const std::u16string menu = installers + u"Install.exe";
        if (AutorunFileExists(manager) || AutorunFileExists(driver)) return OpenThroughShell(menu);
        if (AutorunFileExists(relay)) return OpenThroughShell(relay);
        return NothingToStart(installers);
    }
    for (const std::u16string* installer : {&manager, &driver, &relay}) {
        if (AutorunFileExists(*installer)) return StartAndWait(*installer, false);
    }
    if (AutorunFileExists(support)) return StartAndWait(support, true);
    return NothingToStart(installers);
}
