// The driver installer's WinMain, on the platform's main.
#include "installer/installer2/InstallerEntry.h"
#include "installer/installer2/InstallerResources.h"
#include "platform/windows/WinMain.h"

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    RegisterInstallerResources(instance);
    RegisterDialogTemplatesInstaller(instance);
    return RunInstaller(commandLine);
}
