#include "installer/installer2/ScannerSoftwareInstallation.h"

#include "installer/installer2/InstallSteps.h"
#include "installer/installer2/InstallerDataModule.h"
#include "installer/installer2/InstallerTexts.h"
#include "installer/installer2/ScannerDevice.h"
#include "platform/system/WinError.h"
#include "platform/process/WinProcess.h"
#include "platform/registry/WinRegistry.h"
#include "platform/windows/WinUser.h"
#include "utilities/utilitiesdll/machine/MiscRoutines.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {

CZString Cut(const CZString& text) { return text.GetLength() > 259 ? text.Left(259) : text; }

void InstallScanner(InstallerDataModule& module, int index) {
    ElementToInstall& element = module.elementsToInstall.At(index);
    ProgressDlg& progress = *module.progressPage;
    StartElementProgress(module, LanguageText(module.installType == InstallType::PrintersAndScanners ? 42200 : 41439), LanguageText(41440),
                         {MakeProgressStep(41441, 100), MakeProgressStep(41446, 200)});
    PreparePackagePaths(module, element);
    if (!module.fetcher.Fetch(&element.driver, &element.target)) {
        const DWORD error = GetLastError();
        const int finalState = module.finalProgressState;
        FailElement(module, index, LanguageText(41402), &error);
        // With printers and scanners the page of a last scanner goes too,
        // and the state the printers left stays.
        if (module.installType == InstallType::PrintersAndScanners && index == module.elementsToInstall.GetCount() - 1) {
            module.finalProgressState = finalState;
            module.progressPage->Stop(ProgressData::kFailed);
        }
        return;
    }
    progress.AdvanceToStep(CZString());
    ScannerInstallRequest request;
    request.infPath = Cut(element.target.tempPath + u"\\" + element.target.inf);
    request.hardwareId = Cut(element.driver.name);
    request.element = &element;
    request.installScanUtility = module.installScanUtility;
    // 3 (nothing to install from) fails as 2 does.
    const int installed = InstallScannerDevice(request);
    if (installed != kDeviceInstalled && installed != kDeviceInstalledRestart) {
        const DWORD error = GetLastError();
        FailElement(module, index, LanguageText(41405), &error);
        return;
    }
    if (!module.rebootRequired) module.rebootRequired = request.restartNeeded;
    element.result = ElementResult::Installed;
    element.queueName = request.displayName;
    progress.AdvanceToStep(CZString());
    UpdateInstallOutcome(module, true);
    EndElementProgress(module, index, ProgressData::kSucceeded);
}

HKEY UserKey(const CZString& path, bool create) {
    HKEY key = nullptr;
    const LSTATUS status =
        create ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
               : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key);
    return status == ERROR_SUCCESS ? key : nullptr;
}

DWORD InstallStatusOf(const CZString& regKey) {
    HKEY key = UserKey(CZString(kSoftwarePackagesKey) + u"\\" + regKey, false);
    if (key == nullptr) return 0;
    DWORD value = 0, type = 0, size = sizeof(value);
    if (RegQueryValueExW(key, u"InstallStatus", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        value = 0;
    RegCloseKey(key);
    return value;
}

// Runs the package hidden with "PrinterName" present, and waits for it.
void RunPackage(const ElementToInstall& element) {
    if (HKEY key = UserKey(CZString(kSorvaneInstallKey), true)) {
        const CZString& name = element.modelInfo.modelName;
        RegSetValueExW(key, u"PrinterName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                       static_cast<DWORD>((name.GetLength() + 1) * sizeof(WCHAR)));
        RegCloseKey(key);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    MiscRoutines routines;
    routines.LaunchBinary(element.target.tempPath, CZString(), MiscRoutines::WaitForThreadEnd, nullptr, &startup);
    if (HKEY key = UserKey(CZString(kSorvaneInstallKey), false)) {
        RegDeleteValueW(key, u"PrinterName");
        RegCloseKey(key);
    }
}

void InstallSoftware(InstallerDataModule& module, int index) {
    ElementToInstall& element = module.elementsToInstall.At(index);
    const CZString& name = element.driver.name;
    auto fail = [&](UINT text) {
        const DWORD error = GetLastError();
        FailElement(module, index, TextWithValue(text, name), &error);
    };
    StartElementProgress(module, TextWithValue(42301, name), TextWithValue(42302, name),
                         {MakeProgressStep(42303, 100, &name), MakeProgressStep(42313, 200, &name)});
    PreparePackagePaths(module, element);
    if (!module.fetcher.Fetch(&element.driver, &element.target)) return fail(42306);
    module.progressPage->AdvanceToStep(CZString());
    // An old success value never counts.
    if (!element.driver.regKey.IsBlank())
        RegDeleteKeyW(HKEY_CURRENT_USER, (CZString(kSoftwarePackagesKey) + u"\\" + element.driver.regKey).c_str());
    MiscRoutines routines;
    if (!OperatingSystem::FileExists(element.target.tempPath) || !routines.IsFileValidExe(element.target.tempPath))
        return fail(42316);
    RunPackage(element);
    if (!element.driver.regKey.IsBlank() && InstallStatusOf(element.driver.regKey) == 0) return fail(42316);
    element.result = ElementResult::Installed;
    module.progressPage->AdvanceToStep(CZString());
    UpdateInstallOutcome(module, true);
    EndElementProgress(module, index, ProgressData::kSucceeded);
}

}  // namespace

bool InstallScannerElements(InstallerDataModule& module) {
    PrepareFetcher(module);
    if (InstallType::ScannersAlone(module.installType)) {
        if (!ChooseDevices(module, true)) return false;
        PrepareFetcher(module);
    }
    module.installScanUtility = module.optionsScanUtility;
    for (int index = 0; index < module.elementsToInstall.GetCount(); ++index)
        if (module.elementsToInstall.At(index).driver.kind == DriverKind::ScanDriver) InstallScanner(module, index);
    return EndInstallStep(module);
}

bool InstallSoftwareElements(InstallerDataModule& module) {
    PrepareFetcher(module);
    for (int index = 0; index < module.elementsToInstall.GetCount(); ++index)
        if (module.elementsToInstall.At(index).driver.kind == DriverKind::Software) InstallSoftware(module, index);
    return EndInstallStep(module);
}
