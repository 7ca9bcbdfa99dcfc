#include "installer/installer2/steps/SilentInstall.h"

#include "communications/commdll/CErrorMap.h"
#include "communications/commdll/CSNMPTransaction.h"
#include "installer/installer2/devices/DriverLists.h"
#include "installer/installer2/texts/InstallerTexts.h"
#include "installer/installer2/pages/InvalidPrinterDlg.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace {

// Why the printer of a silent run is not installed without the search page:
// the medium has no product data or damaged product data, the printer did
// not answer or answered with an error, gave no model, or is no model of the
// medium.
CZString IdentificationFailure(SilentInstallRecords records, const PrintingDevice& device, bool answered,
                               bool productDataRead, bool answeredWithError) {
    const CZString address = records.Get<InstallerSettings>().silentDeviceAddress;
    const CZString cabinet = records.Get<const InstallerEnvironment>().pathVariables.GetValue(CZString(u"!INSTALLERDIR!")) + u"\\ProductData.cab";
    if (!OperatingSystem::FileExists(cabinet)) {
        return WithValue(LanguageTextOr(49703, u"The installation has no product data (ProductData.cab), so the "
                                               u"printer at %s could not be identified. Choose the printer here."),
                         address);
    }
    if (!productDataRead) {
        return WithValue(WithValue(LanguageTextOr(49720, u"The installation's product data %s is damaged, so the "
                                                         u"printer at %s could not be identified. Choose the "
                                                         u"printer here."),
                                   cabinet),
                         address);
    }
    if (device.m_SysObjectID.IsBlank()) {
        if (answeredWithError) {
            return WithValue(LanguageTextOr(49721, u"The printer at %s answered with an error, so it could not be "
                                                   u"identified. Choose the printer here."),
                             address);
        }
        return WithValue(LanguageTextOr(49700, u"The printer at %s did not answer. Choose the printer here."), address);
    }
    if (!answered || device.m_Model.IsBlank()) {
        return WithValue(LanguageTextOr(49701, u"The printer at %s did not give its model. Choose the printer here."),
                         address);
    }
    return WithValue(LanguageTextOr(49702, u"The printer at %s is not a model this installation installs. Choose the "
                                           u"printer here."),
                     address + u" (" + device.m_Model + u")");
}

}  // namespace

bool PrepareSilentInstall(SilentInstallRecords records) {
    const InstallerEnvironment& environment = records.Get<const InstallerEnvironment>();
    const InstallerSettings& settings = records.Get<InstallerSettings>();
    InstallerChoice& choice = records.Get<InstallerChoice>();
    if (!settings.silentInstall) return false;
    const bool productDataRead = UnpackMediumProductData(environment.pathVariables);

    PrintingDevice device;
    choice.identificationFailure.Empty();
    if (device.GetIdentification(settings.silentDeviceAddress, true, false, true, CZString())) {
        device.m_DiscoveryType = PrintingDevice::SNMP_BROADCAST;
    } else {
        // The identification's reason: an answer that was of no use (an
        // error status among them) is not silence.
        SXError reason;
        CSNMPTransaction::GetLastError(reason);
        const bool answeredWithError = reason.code == ZLR_SNMP_NO_USABLE_RESPONSE;
        const bool scannerType = settings.InstallTypeIncludesScanners();
        if ((settings.InstallTypeIncludesPrinters() && settings.forcePrinterDetection) ||
            (scannerType && settings.forceScannerDetection)) {
            choice.identificationFailure =
                IdentificationFailure(records, device, false, productDataRead, answeredWithError);
            return false;
        }
        InvalidPrinterDlg page(environment.pageResources, environment.instance);
        page.SetModelNames(InvalidPrinterDlg::ModelNamesOf(records.Get<InstallerModelData>().modelsToDiscover));
        if (page.Show(nullptr) != 1) return false;
        const CZString model = page.GetSelectedModel();
        if (model.IsEmpty()) return false;
        device = PrintingDevice();
        device.m_IPAddress = settings.silentDeviceAddress;
        device.m_Model = model;
        device.m_DiscoveryType = PrintingDevice::SNMP_BROADCAST;
        device.m_SysObjectID = FindSysObjectIdOfModel(records.Get<InstallerModelData>(), model);
    }
    choice.searchMode = SearchMode::ByIpAddress;
    choice.selectedDevices = {device};
    if (BuildDefaultDriverLists(records)) return true;
    choice.identificationFailure = IdentificationFailure(records, device, true, productDataRead, false);
    return false;
}
