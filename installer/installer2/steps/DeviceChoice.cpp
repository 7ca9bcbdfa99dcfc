#include "installer/installer2/steps/DeviceChoice.h"

#include "installer/installer2/devices/DriverLists.h"
#include "installer/installer2/pages/MainDlg.h"
#include "installer/installer2/pages/OptionsDlg.h"
#include "installer/installer2/steps/SilentInstall.h"
#include "installer/installer2/pages/VantraHDInstallDlg.h"
#include "installer/installer2/devices/WebInstallCookies.h"

WebInstallPageRecord::WebInstallPageRecord()
    : webInstallPage(std::make_unique<VantraHDInstallDlg>(GetModuleHandleW(nullptr))) {}

WebInstallPageRecord::~WebInstallPageRecord() = default;

namespace {

SearchParameters SearchParametersFor(const InstallerSettings& settings, bool scanners) {
    const bool netSearch = scanners ? settings.scanNetSearch : settings.printNetSearch;
    const bool netInstall = scanners ? settings.scanNetInstall : settings.printNetInstall;
    const bool usbSearch = scanners ? settings.scanUsbSearch : settings.printUsbSearch;
    const bool usbInstall = scanners ? settings.scanUsbInstall : settings.printUsbInstall;
    SearchParameters parameters;
    if (netSearch && netInstall) {
        if (settings.qorDiscovery) parameters.discoveryMethods |= 0x100;
        if (settings.snmpDiscovery) parameters.discoveryMethods |= 0x200;
    }
    if (usbSearch && usbInstall) parameters.discoveryMethods |= 0x400;
    parameters.featureFlags = netInstall && settings.walkupInstall ? 22 : 18;
    parameters.hideExtendedSearch = settings.hideExtendedSearch;
    parameters.portValue = settings.portValue;
    parameters.gatewayAndSubnet = settings.gatewayAndSubnet;
    parameters.forcePrinterDetection = scanners ? settings.forceScannerDetection : settings.forcePrinterDetection;
    parameters.installScreen = settings.installScreen;
    parameters.walkupHtmlFile = settings.walkupHtmlFile;
    parameters.scanDriverSupportsIPv6 = settings.scanDriverSupportsIPv6;
    parameters.communityName = settings.communityName;
    return parameters;
}

// False when the user cancelled the page.
bool RunSearchPage(DeviceChoiceRecords records, SearchParameters& parameters) {
    MainDlg page(records, parameters);
    return page.Show() == 1 && !page.Cancelled();
}

}  // namespace

bool ChooseDevices(DeviceChoiceRecords records, bool scanners) {
    InstallerSettings& settings = records.Get<InstallerSettings>();
    InstallerChoice& choice = records.Get<InstallerChoice>();
    bool& cancelled = records.Get<InstallerResults>().cancelled;
    if (PrepareSilentInstall(records)) return true;
    settings.silentInstall = false;
    SearchParameters parameters = SearchParametersFor(settings, scanners);
    if (settings.webInstallEnabled && settings.installType != InstallType::GlobalDriver) {
        PrintingDevice device;
        if (FindWebInstallCookie(records.Get<InstallerModelData>(), device)) {
            device.m_DiscoveryType = PrintingDevice::SNMP_BROADCAST;
            choice.searchMode = SearchMode::FromWebPage;
            InstallerEnvironment& environment = records.Get<InstallerEnvironment>();
            VantraHDInstallDlg& page = *records.Get<WebInstallPageRecord>().webInstallPage;
            page.Prepare(environment.pageResources, device, environment.pathVariables);
            page.Show();
            if (page.GetResult() == VantraHDInstallDlg::kCancelled) {
                cancelled = true;
                return false;
            }
            if (page.GetResult() == VantraHDInstallDlg::kInstall) {
                choice.selectedDevices.push_back(device);
                settings.installType = InstallType::WithDeviceFromWebPage(settings.installType, scanners);
            }
        }
    }
    const bool webChosen = InstallType::DeviceFromWebPage(settings.installType);
    if (!webChosen && !RunSearchPage(records, parameters)) {
        cancelled = true;
        return false;
    }
    if (choice.searchMode == SearchMode::WithoutOptionsPage && BuildDefaultDriverLists(records)) return true;
    for (;;) {
        OptionsDlg options(records);
        if (options.Show() == 0) {
            cancelled = true;
            return false;
        }
        if (options.Proceeds()) {
            choice.optionsScanUtility = options.ScanUtilityChosen();
            return true;
        }
        if (!RunSearchPage(records, parameters)) {
            cancelled = true;
            return false;
        }
    }
}
