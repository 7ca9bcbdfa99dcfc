// The startup utility's WinMain, on the platform's main. The command line
// is not read.
#include "platform/windows/WinMain.h"
#include "startup/StartupWindow.h"

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) { return RunStartupUtility(instance, show); }
