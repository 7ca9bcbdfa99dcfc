#include "installer/installer2/steps/LaunchConfiguredExecutable.h"

#include <vector>

#include "installer/installer2/records/InstallerContext.h"
#include "installer/installer2/records/PathVariableTable.h"
#include "utilities/utilitiesdll/machine/MiscRoutines.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace {

bool ConditionHolds(const InstallerSettings& settings, const InstallerResults& results,
                    const LaunchExecutableEntry& entry) {
    if (entry.stage == 4) return true;
    switch (entry.condition) {
    case 0:
        if (settings.InstallTypeIncludesPrinters() && !results.printersInstalled) return false;
        if (settings.InstallTypeIncludesScanners() && !results.scannersInstalled) return false;
        return true;
    case 1:
        return results.printersInstalled;
    case 2:
        return results.scannersInstalled;
    default:
        return true;
    }
}

}  // namespace

void LaunchConfiguredExecutable(InstallerSettings& settings, const InstallerResults& results,
                                const PathVariableTable& variables, int stage) {
    std::vector<const LaunchExecutableEntry*> selected;
    for (LaunchExecutableEntry& entry : settings.launchExecutables) {
        if (entry.stage != stage) continue;
        variables.Expand(entry.path);
        if (OperatingSystem::FileExists(entry.path) && ConditionHolds(settings, results, entry)) selected.push_back(&entry);
    }
    MiscRoutines routines;
    for (const LaunchExecutableEntry* entry : selected) {
        CZString commandLine = entry->path;
        if (!entry->params.IsBlank()) commandLine.Format(u"\"%s\" %s", entry->path.c_str(), entry->params.c_str());
        routines.LaunchBinary(entry->path, commandLine, static_cast<MiscRoutines::WaitTypeEnum>(entry->waitMode),
                              nullptr, nullptr);
    }
}
