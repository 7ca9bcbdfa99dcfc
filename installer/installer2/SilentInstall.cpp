#include "installer/installer2/SilentInstall.h"

#include "communications/commdll/CErrorMap.h"
#include "communications/commdll/CSNMPTransaction.h"
#include "installer/installer2/InstallerDataModule.h"
#include "installer/installer2/InstallerTexts.h"
#include "installer/installer2/InvalidPrinterDlg.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace {

// Why the printer of a silent run is not installed without the search page:
// the medium has no product data or damaged product data, the printer did
// not answer or answered with an error, gave no model, or is no model of the
// medium.
CZString IdentificationFailure(const InstallerDataModule& module, const PrintingDevice& device, bool answered,
                               bool productDataRead, bool answeredWithError) {
    const CZString address = module.silentDeviceAddress;
    const CZString cabinet = module.pathVariables.GetValue(CZString(u"!INSTALLERDIR!")) + u"\\ProductData.cab";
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

bool PrepareSilentInstall(InstallerDataModule& module) {
    if (!module.silentInstall) return false;
    const bool productDataRead = module.UnpackMediumProductData();

    PrintingDevice device;
    module.identificationFailure.Empty();
    if (device.GetIdentification(module.silentDeviceAddress, true, false, true, CZString())) {
        device.m_DiscoveryType = PrintingDevice::SNMP_BROADCAST;
    } else {
        // The identification's reason: an answer that was of no use (an
        // error status among them) is not silence.
        SXError reason;
        CSNMPTransaction::GetLastError(reason);
        const bool answeredWithError = reason.code == ZLR_SNMP_NO_USABLE_RESPONSE;
        const bool scannerType = module.installType == 2 || module.installType == 3 || module.installType == 5 ||
                                 module.installType == 6;
        if ((module.InstallTypeIncludesPrinters() && module.forcePrinterDetection) ||
            (scannerType && module.forceScannerDetection)) {
            module.identificationFailure =
                IdentificationFailure(module, device, false, productDataRead, answeredWithError);
            return false;
        }
        InvalidPrinterDlg page(module.pageResources, module.instance);
        page.SetModelNames(InvalidPrinterDlg::ModelNamesOf(module.modelsToDiscover));
        if (page.Show(nullptr) != 1) return false;
        const CZString model = page.GetSelectedModel();
        if (model.IsEmpty()) return false;
        device = PrintingDevice();
        device.m_IPAddress = module.silentDeviceAddress;
        device.m_Model = model;
        device.m_DiscoveryType = PrintingDevice::SNMP_BROADCAST;
        device.m_SysObjectID = module.FindSysObjectIdOfModel(model);
    }
    module.searchMode = 1;
    module.selectedDevices = {device};
    if (module.BuildDefaultDriverLists()) return true;
    module.identificationFailure = IdentificationFailure(module, device, true, productDataRead, false);
    return false;
}
