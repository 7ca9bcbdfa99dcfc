#include "communications/commdll/ModelsToDiscover.h"

#include "environment/MappingData.h"

namespace {

bool Same(const _ModelToDiscover& a, const _ModelToDiscover& b) {
    return a.m_Printer.Compare(b.m_Printer) == 0 && a.m_PnpID.Compare(b.m_PnpID) == 0 &&
           a.m_USBVendor.Compare(b.m_USBVendor) == 0 && a.m_USBProductID.Compare(b.m_USBProductID) == 0 &&
           a.m_SysObjectID.Compare(b.m_SysObjectID) == 0;
}

void FillBlank(CZString& field, const CZString& value) {
    if (field.IsBlank()) field = value;
}

}  // namespace

ModelsToDiscover::ModelsToDiscover() = default;
ModelsToDiscover::~ModelsToDiscover() = default;

void ModelsToDiscover::AddModelIfUnique(const _ModelToDiscover& entry) {
    for (const _ModelToDiscover& model : m_Models)
        if (Same(model, entry)) return;
    m_Models.push_back(entry);
}

bool ModelsToDiscover::Matches(const _ModelToDiscover& entry, PrintingDevice& device) const {
    switch (device.m_DiscoveryType) {
        case PrintingDevice::USB:
            if (device.m_USBProductID.CompareNoCase(entry.m_USBProductID) != 0 ||
                device.m_USBVendor.CompareNoCase(entry.m_USBVendor) != 0 ||
                entry.m_Printer.Find(device.m_Model.c_str()) < 0)
                return false;
            FillBlank(device.m_Model, entry.m_Printer);
            FillBlank(device.m_PnpID, entry.m_PnpID);
            FillBlank(device.m_SysObjectID, entry.m_SysObjectID);
            return true;
        case PrintingDevice::MANUAL:
        case PrintingDevice::SNMP_BROADCAST:
        case PrintingDevice::NETWORK_SWEEP:
        case PrintingDevice::WALKUP: {
            CZString key;
            key.Format(u"%s,%s", entry.m_Printer.c_str(), entry.m_SysObjectID.c_str());
            MappingData mapping(key, CZString());
            return mapping.MatchesModel(device.m_Model) || mapping.MatchesSysObjectId(device.m_SysObjectID);
        }
        default:
            return false;
    }
}

void ModelsToDiscover::ValidateDiscoveredPrintingDevices(std::vector<PrintingDevice>& devices) const {
    if (m_Models.empty()) return;
    std::vector<PrintingDevice> kept;
    for (PrintingDevice& device : devices) {
        for (const _ModelToDiscover& entry : m_Models) {
            if (Matches(entry, device)) {
                kept.push_back(device);
                break;
            }
        }
    }
    devices.swap(kept);
}
