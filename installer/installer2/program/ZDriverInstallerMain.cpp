// The driver installer's WinMain, on the platform's main.
#include "installer/installer2/InstallerEntry.h"
#include "platform/WinMain.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) { return RunInstaller(commandLine); }
