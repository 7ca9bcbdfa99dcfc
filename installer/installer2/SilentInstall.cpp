#include "installer/installer2/SilentInstall.h"

#include <algorithm>
#include <vector>

#include "environment/ProductData.h"
#include "installer/installer2/InstallerDataModule.h"
#include "installer/installer2/InvalidPrinterDlg.h"
#include "utilities/utilitiesdll/OperatingSystem.h"

namespace {

// The distinct model names of the discovery filter, in order.
std::vector<CZString> DistinctModelNames(const ModelsToDiscover& models) {
    std::vector<CZString> names;
    for (const _ModelToDiscover& model : models.GetModels())
        if (std::find(names.begin(), names.end(), model.m_Printer) == names.end()) names.push_back(model.m_Printer);
    return names;
}

}  // namespace

bool PrepareSilentInstall(InstallerDataModule& module) {
    if (!module.silentInstall) return false;
    const CZString cabinet = module.pathVariables.GetValue(CZString(u"!INSTALLERDIR!")) + u"\\ProductData.cab";
    if (OperatingSystem::FileExists(cabinet)) {
        // A failed unpacking is passed over: the drivers then match nothing.
        ProductData product;
        product.UnpackProductCabFile(cabinet, module.pathVariables.GetValue(CZString(u"!INSTALLERTEMPDIR!")));
    }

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
        page.SetModelNames(DistinctModelNames(module.modelsToDiscover));
        if (page.Show(nullptr) != 1) return false;
        const CZString model = page.GetSelectedModel();
        if (model.IsEmpty()) return false;
        device = PrintingDevice();
        device.m_IPAddress = module.silentDeviceAddress;
        device.m_Model = model;
        device.m_DiscoveryType = PrintingDevice::SNMP_BROADCAST;
        for (const _ModelToDiscover& entry : module.modelsToDiscover.GetModels()) {
            if (entry.m_Printer != model || entry.m_SysObjectID.IsBlank()) continue;
            device.m_SysObjectID = entry.m_SysObjectID;
            break;
        }
    }
    module.searchMode = 1;
    module.selectedDevices = {device};
    return module.BuildDefaultDriverLists();
}
