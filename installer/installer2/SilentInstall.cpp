#include "installer/installer2/SilentInstall.h"

#include "installer/installer2/InstallerDataModule.h"
#include "installer/installer2/InvalidPrinterDlg.h"

bool PrepareSilentInstall(InstallerDataModule& module) {
    if (!module.silentInstall) return false;
    module.UnpackMediumProductData();

    PrintingDevice device;
    if (device.GetIdentification(module.silentDeviceAddress, true, false, true, CZString())) {
        device.m_DiscoveryType = PrintingDevice::SNMP_BROADCAST;
    } else {
        const bool scannerType = module.installType == 2 || module.installType == 3 || module.installType == 5 ||
                                 module.installType == 6;
        if ((module.InstallTypeIncludesPrinters() && module.forcePrinterDetection) ||
            (scannerType && module.forceScannerDetection))
            return false;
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
    return module.BuildDefaultDriverLists();
}
