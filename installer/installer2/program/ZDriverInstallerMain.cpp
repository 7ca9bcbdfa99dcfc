// The driver installer's WinMain, on the platform's main.
#include "installer/installer2/wizard/InstallerEntry.h"
#include "installer/installer2/texts/InstallerResources.h"
#include "platform/windows/WinMain.h"

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    RegisterInstallerResources(instance);
    RegisterDialogTemplatesInstaller(instance);
    return RunInstaller(commandLine);
}
