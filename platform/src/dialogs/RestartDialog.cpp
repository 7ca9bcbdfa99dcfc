// The shell's restart prompt: a box, and on Yes the restart recorded as
// ExitWindowsEx records one.
#include <cstdio>
#include <fstream>
#include <string>
#include "platform/system/MachineRoot.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/process/WinShutdown.h"
#include "platform/system/WinString.h"

int RestartDialog(HWND owner, LPCWSTR prompt, DWORD flags) {
    std::u16string text = prompt != nullptr ? std::u16string(prompt) : std::u16string();
    if (!text.empty()) text += u"\n\n";
    text += u"You must restart your computer before the new settings will take effect.\n\n"
            u"Do you want to restart your computer now?";
    const int answer = MessageBoxW(owner, text.c_str(), u"System Settings Change", MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES) {
        char line[64];
        std::snprintf(line, sizeof(line), "0x%X 0x%X\n", static_cast<unsigned>(flags), 0u);
        std::ofstream(PlatformMachineRoot() + "/shutdown-requests", std::ios::app) << line;
    }
    return answer;
}
