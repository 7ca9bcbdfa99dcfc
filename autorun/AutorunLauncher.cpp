#include "autorun/AutorunLauncher.h"

#include <string>

#include "platform/files/WinFile.h"
#include "platform/process/WinLibrary.h"
#include "platform/process/WinProcess.h"
#include "platform/shell/WinShell.h"
#include "platform/windows/WinUser.h"
#include "platform/files/WinVersion.h"

namespace {

bool AutorunFileExists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

int OpenThroughShell(const std::u16string& path) {
    const HINSTANCE result = ShellExecuteW(nullptr, u"open", path.c_str(), u"", nullptr, SW_SHOWNORMAL);
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

int StartAndWait(const std::u16string& path, bool showNormal) {
    return RunProgramAndWait(path.c_str(), showNormal) ? 1 : 0;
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
        return -1;
    }
    for (const std::u16string* installer : {&manager, &driver, &relay}) {
        if (AutorunFileExists(*installer)) return StartAndWait(*installer, false);
    }
    if (AutorunFileExists(support)) return StartAndWait(support, true);
    return -1;
}
