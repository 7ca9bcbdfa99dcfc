// The autorun launcher's WinMain, on the platform's main: no window, no
// arguments read; the launch result is the exit status.
#include "autorun/AutorunLauncher.h"
#include "platform/windows/WinMain.h"
#include "platform/process/WinThread.h"
#include "platform/files/WinVersion.h"

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The program's version block, as its resources carry it.
    WCHAR path[MAX_PATH + 1] = {};
    if (GetModuleFileNameW(instance, path, MAX_PATH + 1) != 0) {
        const PlatformVersionString strings[] = {{u"FileDescription", u"Zelor Windows Common Autorun Utility"},
                                                 {u"ProductName", u"Zelor Windows Common Autorun Utility"}};
        PlatformRegisterFileVersionInfo(path, 0x000500A7, 0x000C0000, 0x0409, 1200, strings, 2);
    }
    return LaunchFromCurrentFolder();
}
