#include "installer/installer2/LaunchConfiguredExecutable.h"

#include <vector>

#include "installer/installer2/InstallerDataModule.h"
#include "utilities/utilitiesdll/machine/MiscRoutines.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace {

bool ConditionHolds(const InstallerDataModule& module, const LaunchExecutableEntry& entry) {
    if (entry.stage == 4) return true;
    switch (entry.condition) {
    case 0:
        if (module.InstallTypeIncludesPrinters() && !module.printersInstalled) return false;
        if (module.InstallTypeIncludesScanners() && !module.scannersInstalled) return false;
        return true;
    case 1:
        return module.printersInstalled;
    case 2:
        return module.scannersInstalled;
    default:
        return true;
    }
}

}  // namespace

void LaunchConfiguredExecutable(InstallerDataModule& module, int stage) {
    std::vector<const LaunchExecutableEntry*> selected;
    for (LaunchExecutableEntry& entry : module.launchExecutables) {
        if (entry.stage != stage) continue;
        module.pathVariables.Expand(entry.path);
        if (OperatingSystem::FileExists(entry.path) && ConditionHolds(module, entry)) selected.push_back(&entry);
    }
    MiscRoutines routines;
    for (const LaunchExecutableEntry* entry : selected) {
        CZString commandLine = entry->path;
        if (!entry->params.IsBlank()) commandLine.Format(u"\"%s\" %s", entry->path.c_str(), entry->params.c_str());
        routines.LaunchBinary(entry->path, commandLine, static_cast<MiscRoutines::WaitTypeEnum>(entry->waitMode),
                              nullptr, nullptr);
    }
}
