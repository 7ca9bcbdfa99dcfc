#include "installer/installer2/InstallerWizard.h"

#include "installer/installer2/InstallerDataModule.h"
#include "installer/installer2/LaunchConfiguredExecutable.h"
#include "installer/installer2/LicenseDlg.h"
#include "installer/installer2/StartCheck.h"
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
    if (!CheckAdministratorAndOS(module.installType, module.supportedPrintOSList, module.supportedScanOSList)) return;
    if (!module.silentInstall) {
        LicenseDlg licence(module.pageResources, module.installedLanguages, module.pathVariables, module.eulaFormat);
        if (licence.Show(module.instance) != 1) return;
    }
    if (module.InstallTypeIncludesPrinters()) return EndAtMissingStep(u"the printer step");
    if (module.cancelled) return;
    LaunchConfiguredExecutable(module, 1);
    if (module.installType == 2 || module.installType == 5) return EndAtMissingStep(u"the scanner step");
    LaunchConfiguredExecutable(module, 2);
    // No printer was installed, so the software step does not run.
    EndAtMissingStep(u"the installation report");
}
