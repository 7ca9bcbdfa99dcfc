#include "installer/installer2/steps/ScannerSoftwareInstallation.h"

#include "installer/installer2/steps/DeviceChoice.h"
#include "installer/installer2/steps/InstallSteps.h"
#include "installer/installer2/texts/InstallerTexts.h"
#include "installer/installer2/devices/ScannerDevice.h"
#include "platform/system/WinError.h"
#include "platform/process/WinProcess.h"
#include "platform/registry/WinRegistry.h"
#include "platform/windows/WinUser.h"
#include "utilities/utilitiesdll/machine/MiscRoutines.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {

CZString Cut(const CZString& text) { return text.GetLength() > 259 ? text.Left(259) : text; }

void InstallScanner(ElementRecords records, int index) {
    const ElementsToInstall& elements = records.Get<InstallerChoice>().elementsToInstall;
    ElementToInstall& element = records.Get<InstallerChoice>().elementsToInstall.At(index);
    InstallProgress& run = records.Get<InstallProgress>();
    ProgressDlg& progress = *run.progressPage;
    const int installType = records.Get<const InstallerSettings>().installType;
    StartElementProgress(records, LanguageText(installType == InstallType::PrintersAndScanners ? 42200 : 41439), LanguageText(41440),
                         {MakeProgressStep(41441, 100), MakeProgressStep(41446, 200)});
    if (!FetchElementPackage(records, element)) {
        const DWORD error = GetLastError();
        const int finalState = run.finalProgressState;
        FailElement(records, index, LanguageText(41402), &error);
        // With printers and scanners the page of a last scanner goes too,
        // and the state the printers left stays.
        if (installType == InstallType::PrintersAndScanners && index == elements.GetCount() - 1) {
            run.finalProgressState = finalState;
            progress.Stop(ProgressData::kFailed);
        }
        return;
    }
    progress.AdvanceToStep(CZString());
    ScannerInstallRequest request;
    request.infPath = Cut(element.target.tempPath + u"\\" + element.target.inf);
    request.hardwareId = Cut(element.driver.name);
    request.element = &element;
    request.installScanUtility = records.Get<InstallerChoice>().installScanUtility;
    // 3 (nothing to install from) fails as 2 does.
    const int installed = InstallScannerDevice(request);
    if (installed != kDeviceInstalled && installed != kDeviceInstalledRestart) {
        const DWORD error = GetLastError();
        FailElement(records, index, LanguageText(41405), &error);
        return;
    }
    bool& rebootRequired = records.Get<InstallerResults>().rebootRequired;
    if (!rebootRequired) rebootRequired = request.restartNeeded;
    element.result = ElementResult::Installed;
    element.queueName = request.displayName;
    progress.AdvanceToStep(CZString());
    SucceedElement(records, index);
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

void InstallSoftware(ElementRecords records, int index) {
    ElementToInstall& element = records.Get<InstallerChoice>().elementsToInstall.At(index);
    ProgressDlg& progress = *records.Get<InstallProgress>().progressPage;
    const CZString& name = element.driver.name;
    auto fail = [&](UINT text) {
        const DWORD error = GetLastError();
        FailElement(records, index, TextWithValue(text, name), &error);
    };
    StartElementProgress(records, TextWithValue(42301, name), TextWithValue(42302, name),
                         {MakeProgressStep(42303, 100, &name), MakeProgressStep(42313, 200, &name)});
    if (!FetchElementPackage(records, element)) return fail(42306);
    progress.AdvanceToStep(CZString());
    // An old success value never counts.
    if (!element.driver.regKey.IsBlank())
        RegDeleteKeyW(HKEY_CURRENT_USER, (CZString(kSoftwarePackagesKey) + u"\\" + element.driver.regKey).c_str());
    MiscRoutines routines;
    if (!OperatingSystem::FileExists(element.target.tempPath) || !routines.IsFileValidExe(element.target.tempPath))
        return fail(42316);
    RunPackage(element);
    if (!element.driver.regKey.IsBlank() && InstallStatusOf(element.driver.regKey) == 0) return fail(42316);
    element.result = ElementResult::Installed;
    progress.AdvanceToStep(CZString());
    SucceedElement(records, index);
}

}  // namespace

bool InstallScannerElements(PrinterStepRecords records) {
    InstallerChoice& choice = records.Get<InstallerChoice>();
    if (InstallType::ScannersAlone(records.Get<InstallerSettings>().installType) && !ChooseDevices(records, true))
        return false;
    PrepareFetcher(records.Get<InstallProgress>(), records.Get<InstallerEnvironment>(),
                   records.Get<InstallerSettings>());
    choice.installScanUtility = choice.optionsScanUtility;
    for (int index = 0; index < choice.elementsToInstall.GetCount(); ++index)
        if (choice.elementsToInstall.At(index).driver.kind == DriverKind::ScanDriver) InstallScanner(records, index);
    return EndInstallStep(records.Get<InstallerResults>());
}

bool InstallSoftwareElements(ElementRecords records) {
    PrepareFetcher(records.Get<InstallProgress>(), records.Get<InstallerEnvironment>(),
                   records.Get<const InstallerSettings>());
    const ElementsToInstall& elements = records.Get<InstallerChoice>().elementsToInstall;
    for (int index = 0; index < elements.GetCount(); ++index)
        if (elements.At(index).driver.kind == DriverKind::Software) InstallSoftware(records, index);
    return EndInstallStep(records.Get<InstallerResults>());
}
