#include "installer/installer2/InstallSteps.h"

#include "installer/installer2/InstallerDataModule.h"
#include "installer/installer2/InstallerTexts.h"
#include "installer/installer2/MainDlg.h"
#include "installer/installer2/OptionsDlg.h"
#include "installer/installer2/SilentInstall.h"
#include "installer/installer2/VantraHDInstallDlg.h"
#include "installer/installer2/WebInstallCookies.h"
#include "platform/process/WinThread.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

ProgressStep MakeProgressStep(UINT first, LONG endPosition, const CZString* value) {
    auto text = [&](UINT id) { return value != nullptr ? TextWithValue(id, *value) : TextResourceLoader::LoadStringW(id); };
    ProgressStep step;
    step.label = text(first);
    step.key = step.label;
    step.inProgressText = text(first + 1);
    step.doneText = text(first + 2);
    step.failedText = text(first + 3);
    step.fourthText = text(first + 4);
    step.endPosition = endPosition;
    return step;
}

void PrepareFetcher(InstallerDataModule& module) {
    FilePackFetcher& fetcher = module.fetcher;
    fetcher.sources = DownloadSources{module.copyFromDisc, module.webInstallEnabled, module.downloadFromWeb};
    fetcher.progress = module.progressPage.get();
    fetcher.owner = module.mainWindow;
    fetcher.installType = module.installType;
    fetcher.installerTempDir = module.pathVariables.GetValue(CZString(u"!INSTALLERTEMPDIR!"));
}

namespace {

SearchParameters SearchParametersFor(const InstallerDataModule& module, bool scanners) {
    const bool netSearch = scanners ? module.scanNetSearch : module.printNetSearch;
    const bool netInstall = scanners ? module.scanNetInstall : module.printNetInstall;
    const bool usbSearch = scanners ? module.scanUsbSearch : module.printUsbSearch;
    const bool usbInstall = scanners ? module.scanUsbInstall : module.printUsbInstall;
    SearchParameters parameters;
    if (netSearch && netInstall) {
        if (module.qorDiscovery) parameters.discoveryMethods |= 0x100;
        if (module.snmpDiscovery) parameters.discoveryMethods |= 0x200;
    }
    if (usbSearch && usbInstall) parameters.discoveryMethods |= 0x400;
    parameters.featureFlags = netInstall && module.walkupInstall ? 22 : 18;
    parameters.hideExtendedSearch = module.hideExtendedSearch;
    parameters.portValue = module.portValue;
    parameters.gatewayAndSubnet = module.gatewayAndSubnet;
    parameters.forcePrinterDetection = scanners ? module.forceScannerDetection : module.forcePrinterDetection;
    parameters.installScreen = module.installScreen;
    parameters.walkupHtmlFile = module.walkupHtmlFile;
    parameters.scanDriverSupportsIPv6 = module.scanDriverSupportsIPv6;
    parameters.communityName = module.communityName;
    return parameters;
}

// False when the user cancelled the page.
bool RunSearchPage(InstallerDataModule& module, SearchParameters& parameters) {
    MainDlg page(module, parameters);
    return page.Show() == 1 && !page.Cancelled();
}

}  // namespace

bool ChooseDevices(InstallerDataModule& module, bool scanners) {
    if (PrepareSilentInstall(module)) return true;
    module.silentInstall = false;
    SearchParameters parameters = SearchParametersFor(module, scanners);
    if (module.webInstallEnabled && module.installType != InstallType::GlobalDriver) {
        PrintingDevice device;
        if (FindWebInstallCookie(module, device)) {
            device.m_DiscoveryType = PrintingDevice::SNMP_BROADCAST;
            module.searchMode = 3;
            VantraHDInstallDlg& page = *module.webInstallPage;
            page.Prepare(module.pageResources, device, module.pathVariables);
            page.Show();
            if (page.GetResult() == VantraHDInstallDlg::kCancelled) {
                module.cancelled = true;
                return false;
            }
            if (page.GetResult() == VantraHDInstallDlg::kInstall) {
                module.selectedDevices.push_back(device);
                module.installType = InstallType::WithDeviceFromWebPage(module.installType, scanners);
            }
        }
    }
    const bool webChosen = InstallType::DeviceFromWebPage(module.installType);
    if (!webChosen && !RunSearchPage(module, parameters)) {
        module.cancelled = true;
        return false;
    }
    if (module.searchMode == 2 && module.BuildDefaultDriverLists()) return true;
    for (;;) {
        OptionsDlg options(module);
        if (options.Show() == 0) {
            module.cancelled = true;
            return false;
        }
        if (options.Proceeds()) {
            module.optionsScanUtility = options.ScanUtilityChosen();
            return true;
        }
        if (!RunSearchPage(module, parameters)) {
            module.cancelled = true;
            return false;
        }
    }
}

void StartElementProgress(InstallerDataModule& module, const CZString& title, const CZString& subtitle,
                          std::vector<ProgressStep> steps) {
    module.progressData.Set(module.pageResources, title, subtitle, steps);
    module.progressPage->Initialize(&module.progressData);
    module.progressPage->Start();
    module.progressPage->AdvanceToStep(CZString());
}

void PreparePackagePaths(InstallerDataModule& module, ElementToInstall& element) {
    PathVariableTable& variables = module.pathVariables;
    const ModelDescription& model = element.modelInfo;
    const struct {
        const WCHAR* name;
        const CZString& value;
    } models[] = {{u"!ProjectModel!", model.projectModel},          {u"!FullModel!", model.fullModel},
                  {u"!FullURLModel!", model.fullUrlModel},          {u"!ShortcutsModel!", model.shortcutsModel},
                  {u"!FileDownloadModel!", model.fileDownloadModel}, {u"!RegistrationModel!", model.registrationModel},
                  {u"!VantraHDCookieModel!", model.webInstallCookieModel}};
    for (const auto& entry : models) variables.Set(CZString(entry.name), entry.value);
    TargetEnvironment& target = element.target;
    for (CZString* path : {&target.cdPath, &target.tempPath, &target.webInstallPath, &target.webPath})
        variables.Expand(*path);
    if (InstallType::DeviceFromWebPage(module.installType))
        target.webInstallPath = CZString(u"http://") + element.address + target.webInstallPath;
}

void UpdateInstallOutcome(InstallerDataModule& module, bool succeeded) {
    int& outcome = module.installOutcome;
    if (succeeded) outcome = outcome == 0 ? 1 : outcome == 3 ? 2 : outcome;
    else outcome = outcome == 0 ? 3 : outcome == 1 ? 2 : outcome;
}

void EndElementProgress(InstallerDataModule& module, int index, LONG state) {
    if (state == ProgressData::kSucceeded) {
        module.progressData.result = ProgressData::kSucceeded;
        module.progressPage->ShowStepState(-1);
    }
    if (index < module.elementsToInstall.GetCount() - 1) module.progressPage->Stop(state);
    else module.finalProgressState = state;
}

void FailElement(InstallerDataModule& module, int index, const CZString& resultText, const DWORD* errorCode) {
    ElementToInstall& element = module.elementsToInstall.At(index);
    element.result = ElementResult::Failed;
    element.resultText = resultText;
    if (errorCode != nullptr) element.errorText = ZelorUtilities::FormatLastErrorDisplayString(*errorCode);
    module.progressPage->FailCurrentStep();
    module.progressData.result = ProgressData::kFailed;
    module.progressPage->ShowStepState(-1);
    UpdateInstallOutcome(module, false);
    EndElementProgress(module, index, ProgressData::kFailed);
}

bool EndInstallStep(InstallerDataModule& module) {
    if (module.installOutcome == 0) module.installOutcome = 3;
    return module.installOutcome != 3;
}
