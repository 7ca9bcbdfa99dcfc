#include "installer/installer2/InstallerWizard.h"

#include "installer/installer2/InstallerDataModule.h"
#include "installer/installer2/LaunchConfiguredExecutable.h"
#include "platform/WinThread.h"

namespace {

// A step this build does not have yet ends the run, naming the step;
// nothing is done in its place.
void EndAtMissingStep(const WCHAR* step) {
    CZString line(u"ZDriverInstaller: the wizard ends before ");
    line += step;
    line += u", which this build does not have";
    OutputDebugStringW(line.c_str());
}

}  // namespace

void RunInstallWizard(InstallerDataModule& module) {
    LaunchConfiguredExecutable(module, 4);
    EndAtMissingStep(u"the administrator and operating-system check");
}
