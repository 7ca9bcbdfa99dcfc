// main for the programs built on the platform (see platform/windows/WinMain.h).
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/system/PlatformRecords.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/PlatformUserScript.h"
#include "platform/windows/WinMain.h"
#include "platform/shell/WinShell.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"
#include "platform/files/WinVersion.h"

// Turns a console-style start into a WinMain call: the wide command line is cut to its arguments,
// converted to the ANSI code page and handed over as a narrow string.
int main() {
    PlatformRecordToMachineRoot(TRUE);
    if (const char* name = std::getenv("KQ_SCREENSHOT_NAME")) PlatformSetRunningTestName(name);
    PlatformStartUserScript();
    const std::u16string arguments = PathGetArgsW(GetCommandLineW());
    // The length -1 makes the count include the closing zero, so "ab" gives 3. A result of 0 means
    // failure, and the one-byte buffer then passes an empty string.
    const int size = WideCharToMultiByte(CP_ACP, 0, arguments.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::vector<char> narrow(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    if (size > 0) WideCharToMultiByte(CP_ACP, 0, arguments.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    return WinMain(GetModuleHandleW(nullptr), nullptr, narrow.data(), SW_SHOWDEFAULT);
}
