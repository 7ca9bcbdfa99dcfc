// The registration program: its application object and WinMain.
#include "platform/windows/WinMain.h"
#include "platform/process/WinThread.h"
#include "platform/files/WinVersion.h"
#include "platform/afx/CWinApp.h"
#include "registration/channels/DeploymentHosts.h"
#include "registration/wizard/WizardResources.h"
#include "registration/wizard/ZelorRegApp.h"

namespace {

ZelorRegApp theApp;

// The program's own version block, as its file carries it.
void RegisterOwnVersion() {
    WCHAR path[MAX_PATH + 1] = {};
    if (GetModuleFileNameW(nullptr, path, MAX_PATH + 1) == 0) return;
    const PlatformVersionString strings[] = {{u"FileDescription", u"Registration Wizard"},
                                             {u"ProductVersion", u"5130.0.0.0"},
                                             {u"FileVersion", u"5130.0.0.0"}};
    PlatformRegisterFileVersionInfo(path, 5130u << 16, 0, 0x0409, 1200, strings, 3);
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    RegisterOwnVersion();
    RegisterWizardResources(instance);
    RegisterDeployedX25Dialogue(instance);
    RegisterDeployedFormTexts(instance);
    return AfxWinMain(instance, previous, commandLine, show);
}
